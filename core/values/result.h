#pragma once

#include <string>
#include <utility>
#include <variant>

namespace monoslate {

// Why something could not be done, as a sentence or phrase for the user:
// "is not a picture Monoslate reads", "A panel's sides must be 8 to 4096 pixels
// each.".
struct Failure {
    std::string message;
};

// What a fallible function gives: its value, or the failure that stopped it.
// The one way errors travel in Monoslate: no empty text for success, no
// out-parameters, no sentinels.
//
//   Result<Frame> frame = ...;
//   if (!frame)
//       return Failure{frame.error()};
//   use(*frame);
template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : m_state(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    // The value; only when ok().
    T& operator*() & { return std::get<0>(m_state); }
    const T& operator*() const& { return std::get<0>(m_state); }
    T&& operator*() && { return std::get<0>(std::move(m_state)); }
    T* operator->() { return &std::get<0>(m_state); }
    const T* operator->() const { return &std::get<0>(m_state); }

    // Why there is no value; empty when there is one.
    const std::string& error() const
    {
        static const std::string none;
        return ok() ? none : std::get<1>(m_state).message;
    }

private:
    std::variant<T, Failure> m_state;
};

// A fallible step that gives nothing but its success.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : m_failure(std::move(failure)), m_failed(true) {}

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return m_failure.message; }

private:
    Failure m_failure;
    bool m_failed = false;
};

} // namespace monoslate
