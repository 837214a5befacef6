/*
 * Wraps dlopen and dlsym: Open tries the candidate names in order and gives the first handle that
 * loads to a SharedLibrary, whose Symbol looks names up in it. In the browser build both methods
 * just answer null.
 */
#include "engine/platform/SharedLibrary.h"

#include "engine/platform/Log.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace eng {

#ifdef __EMSCRIPTEN__
std::unique_ptr<SharedLibrary> SharedLibrary::Open(std::string_view what, std::initializer_list<const char*>) {
    Log::Error("{}: this build opens no libraries at run time", what);
    return nullptr;
}
void* SharedLibrary::Symbol(const char*) const {
    (void)handle_;  // never set here: nothing is opened
    return nullptr;
}
#else
std::unique_ptr<SharedLibrary> SharedLibrary::Open(std::string_view what, std::initializer_list<const char*> files) {
    std::string why;
    for (const char* file : files) {
        // Symbols stay local: the library's own dependencies still resolve, nothing else sees them.
        if (void* h = dlopen(file, RTLD_NOW | RTLD_LOCAL))
            return std::unique_ptr<SharedLibrary>(new SharedLibrary(h, file));
        // dlerror hands out its message once, so it is read before the next dlopen; the reasons
        // join as "a; b" for the single error line.
        const char* err = dlerror();
        if (!why.empty()) why += "; ";
        why += err ? err : file;
    }
    Log::Error("{} is not installed ({})", what, why);
    return nullptr;
}

void* SharedLibrary::Symbol(const char* name) const {
    void* p = dlsym(handle_, name);
    if (!p) Log::Error("{} has no {}", file_, name);
    return p;
}
#endif

}  // namespace eng
