/*
 * Works out folder paths from the overrides, the environment and the executable's place. Without
 * an override the lookup is repeated at each call, because only the overrides are kept in the two
 * globals.
 */
#include "engine/platform/DataFolders.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/platform/Log.h"

namespace eng {
namespace fs = std::filesystem;
namespace {
fs::path g_shipped, g_persistent;

fs::path ExecutableDir() {
    std::error_code ec;
    // On Linux this link names the running binary. Where it cannot be read, ec is set and SDL's
    // base path is tried, then the working directory.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) return exe.parent_path();
    if (char* base = SDL_GetBasePath()) {
        fs::path p(base);
        SDL_free(base);
        return p;
    }
    return fs::current_path(ec);
}
}  // namespace

fs::path DataFolders::Shipped() {
    if (!g_shipped.empty()) return g_shipped;
    std::error_code ec;
    if (const char* env = std::getenv("SNOOZE_ASSETS_DIR"); env && *env && fs::is_directory(env, ec)) return env;
    fs::path exeDir = ExecutableDir();
    // For an executable in /usr/bin, the second candidate becomes /usr/share/snooze-siege/assets
    // once weakly_canonical has resolved the "..".
    for (fs::path candidate : {exeDir / "assets", exeDir / ".." / "share" / "snooze-siege" / "assets"})
        if (fs::is_directory(candidate, ec)) return fs::weakly_canonical(candidate, ec);
    Log::Error("no shipped data folder next to {}", exeDir.string());
    return exeDir / "assets";
}

fs::path DataFolders::Persistent() {
    fs::path p = g_persistent;
    if (p.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        if (xdg && *xdg) p = fs::path(xdg) / "snooze-siege";
        else if (home && *home) p = fs::path(home) / ".local" / "share" / "snooze-siege";
        else p = fs::temp_directory_path() / "snooze-siege";
    }
    std::error_code ec;
    fs::create_directories(p, ec);
    // A failure is only logged: the caller still gets the path, so later writes there can fail.
    if (ec) Log::Error("cannot create the data folder {}: {}", p.string(), ec.message());
    return p;
}

void DataFolders::SetShipped(fs::path p) { g_shipped = std::move(p); }
void DataFolders::SetPersistent(fs::path p) { g_persistent = std::move(p); }

}  // namespace eng
