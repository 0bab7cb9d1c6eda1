#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace monoslate {

// One value of an enumeration with its words: the name monoslate-cli takes
// and the log writes ("floyd-steinberg"), and the label the window shows
// ("Floyd–Steinberg"; the name where it has none).
template <typename E>
struct NamedValue {
    E value;
    std::string_view name;
    std::string_view label = {};
};

// An enumeration's values in the order they are offered, with their words:
// the one place each is spelled.
template <typename E, std::size_t N>
struct NameTable {
    std::array<NamedValue<E>, N> rows;

    // The row of a value; none for a value the table does not name (a
    // layout of the user's own).
    constexpr const NamedValue<E>* of(E value) const
    {
        for (const NamedValue<E>& row : rows) {
            if (row.value == value)
                return &row;
        }
        return nullptr;
    }
    // The value's name and label; empty for a value without a row.
    constexpr std::string_view name(E value) const
    {
        const NamedValue<E>* row = of(value);
        return row ? row->name : std::string_view();
    }
    constexpr std::string_view label(E value) const
    {
        const NamedValue<E>* row = of(value);
        return !row ? std::string_view() : row->label.empty() ? row->name : row->label;
    }
    // The value of a name; none for a name no value has.
    constexpr std::optional<E> named(std::string_view name) const
    {
        for (const NamedValue<E>& row : rows) {
            if (row.name == name)
                return row.value;
        }
        return std::nullopt;
    }
    // The names as a sentence lists them: "none, floyd-steinberg or dbs".
    std::string choices() const
    {
        std::string text;
        for (std::size_t i = 0; i < N; ++i)
            text += std::string(i == 0 ? "" : i + 1 == N ? " or " : ", ") + std::string(rows[i].name);
        return text;
    }
    // The names joined by `between`: "rows|columns|pages".
    std::string joined(std::string_view between) const
    {
        std::string text;
        for (std::size_t i = 0; i < N; ++i)
            text += std::string(i == 0 ? "" : between) + std::string(rows[i].name);
        return text;
    }
    // The values, in order.
    constexpr std::array<E, N> values() const
    {
        std::array<E, N> all{};
        for (std::size_t i = 0; i < N; ++i)
            all[i] = rows[i].value;
        return all;
    }
    constexpr auto begin() const { return rows.begin(); }
    constexpr auto end() const { return rows.end(); }
};

// Each named enumeration's table, where the enumeration is declared:
//   template <> inline constexpr NameTable<Gamma, 3> kNames<Gamma>{...};
template <typename E>
inline constexpr NameTable<E, 0> kNames{};

// An enumeration's values, in the order they are offered.
template <typename E>
inline constexpr auto kValues = kNames<E>.values();

template <typename E>
constexpr std::string_view NameOf(E value)
{
    return kNames<E>.name(value);
}

template <typename E>
constexpr std::string_view LabelOf(E value)
{
    return kNames<E>.label(value);
}

template <typename E>
constexpr std::optional<E> Named(std::string_view name)
{
    return kNames<E>.named(name);
}

} // namespace monoslate
