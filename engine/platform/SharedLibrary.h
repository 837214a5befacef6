#pragma once
// A system library opened at run time, for the media libraries a headless run never uses:
// a process that neither draws nor plays sound does not pay for loading them (and the
// dozens of libraries they bring) at start-up. The browser build links them statically and
// never opens anything here.
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/Log.h"

namespace eng {

class SharedLibrary {
public:
    /// The first of `files` that opens, or null with one error line naming `what` and why.
    static std::unique_ptr<SharedLibrary> Open(std::string_view what, std::initializer_list<const char*> files);
    /// The library stays loaded for the rest of the process: assets freed by static destructors
    /// at exit may still call into it.
    ~SharedLibrary() = default;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    /// The address of `name`, or null (logged) when the library has no such symbol.
    void* Symbol(const char* name) const;
    const std::string& file() const { return file_; }

private:
    SharedLibrary(void* handle, std::string file) : handle_(handle), file_(std::move(file)) {}
    void* handle_;
    std::string file_;
};

/// Sets `slot` to `name`'s address in `lib`: true when found.
template <class Fn>
bool LoadSymbol(const SharedLibrary& lib, const char* name, Fn& slot) {
    slot = reinterpret_cast<Fn>(lib.Symbol(name));
    return slot != nullptr;
}

}  // namespace eng

// A table of a library's calls is a struct of typed pointers named as the functions are,
// declared with SNOOZE_CALL_SLOT over a list of names and filled by SNOOZE_FILL_CALL, which
// takes the addresses from the link in the browser build and from `lib` elsewhere.
#define SNOOZE_CALL_SLOT(fn) decltype(&::fn) fn = nullptr;
#ifdef __EMSCRIPTEN__
#define SNOOZE_FILL_CALL(fn) table.fn = &::fn;
#else
#define SNOOZE_FILL_CALL(fn) found = ::eng::LoadSymbol(*lib, #fn, table.fn) && found;
#endif

namespace eng {
/// The table `Table` (filled by `fill(lib, table, found)`) of the library `what`, opened from the
/// first of `files` that exists; null when it is missing or lacks a call (logged once).
template <class Table, class Fill>
const Table* OpenCalls(std::string_view what, std::initializer_list<const char*> files, Fill fill) {
    static Table table;
#ifdef __EMSCRIPTEN__
    (void)what, (void)files;
    bool found = true;
    fill(static_cast<const SharedLibrary*>(nullptr), table, found);
    return &table;
#else
    std::unique_ptr<SharedLibrary> lib = SharedLibrary::Open(what, files);
    if (!lib) return nullptr;
    bool found = true;
    fill(lib.get(), table, found);
    if (!found) {
        Log::Error("{} ({}) lacks calls this game needs; going on without it", what, lib->file());
        return nullptr;
    }
    static std::unique_ptr<SharedLibrary> kept;  // the library itself stays loaded: see ~SharedLibrary
    kept = std::move(lib);
    return &table;
#endif
}
}  // namespace eng
