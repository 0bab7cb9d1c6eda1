#pragma once

// Inside reading: libraries opened the first time a picture needs them.

#include <string>

namespace monoslate {

// A shared library opened when it is first needed rather than when the
// program starts, so that starting costs nothing for libraries most pictures
// never use (librsvg brings cairo, Pango and GLib; libheif its codecs). It
// stays open for the rest of the run: the functions taken from it stay in
// use.
class LoadedLibrary {
public:
    // `soname` as the system's loader finds it ("librsvg-2.so.2").
    explicit LoadedLibrary(const char* soname);

    bool isOpen() const { return m_handle != nullptr; }
    // Why it could not be opened, or why a function was missing from it.
    const std::string& error() const { return m_error; }

    // Takes the function named `name` into `function`; whether it is there.
    template <class Function>
    bool take(Function*& function, const char* name)
    {
        function = reinterpret_cast<Function*>(symbol(name));
        return function != nullptr;
    }

private:
    void* symbol(const char* name);

    void* m_handle = nullptr;
    std::string m_error;
};

} // namespace monoslate
