/*
 * Opens a shared library with dlopen and finds its functions by name, keeping the reason for the
 * latest failure as text.
 */
#include "read/loaded_library.h"

#include <dlfcn.h>

namespace monoslate {

LoadedLibrary::LoadedLibrary(const char* soname) : m_handle(::dlopen(soname, RTLD_NOW | RTLD_LOCAL))
{
    if (!m_handle) {
        const char* why = ::dlerror();
        m_error = why ? why : std::string(soname) + " cannot be opened";
    }
}

void* LoadedLibrary::symbol(const char* name)
{
    // Leaves m_error alone, so the reason the open failed is still there afterwards.
    if (!m_handle)
        return nullptr;
    void* found = ::dlsym(m_handle, name);
    if (!found)
        m_error = std::string(name) + " is missing from the library";
    return found;
}

} // namespace monoslate
