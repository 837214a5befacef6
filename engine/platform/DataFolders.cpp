/*
 * Works out where the game reads its shipped data and where it keeps its own. A folder set through
 * the setters wins unchecked; otherwise the environment and the executable's place are looked at
 * afresh on every call, as nothing found is cached. Failures are logged and a path is still
 * returned, so callers must cope with a folder that isn't there.
 */
#include "engine/platform/DataFolders.h"

#include <SDL.h>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fmt/format.h>

#include "engine/platform/Log.h"

namespace eng {
namespace fs = std::filesystem;
namespace {
// Empty means not set, so setting an empty path brings back the lookup.
fs::path g_shipped, g_persistent;

fs::path ExecutableDir() {
    std::error_code ec;
    // The link names the real binary whatever the working directory.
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

// An empty result means no problem, which includes the variable being unset or empty.
std::string DataFolders::AssetsOverrideProblem() {
    const char* env = std::getenv("SNOOZE_ASSETS_DIR");
    if (!env || !*env) return {};
    std::error_code ec;
    const fs::file_status st = fs::status(env, ec);
    if (ec || !fs::exists(st)) return fmt::format("SNOOZE_ASSETS_DIR names no such folder: {}", env);
    if (!fs::is_directory(st)) return fmt::format("SNOOZE_ASSETS_DIR is not a folder: {}", env);
    // Listing a folder needs read permission, and opening what is inside needs execute permission.
    if (access(env, R_OK | X_OK) != 0)
        return fmt::format("SNOOZE_ASSETS_DIR cannot be read: {}: {}", env, std::strerror(errno));
    return {};
}

fs::path DataFolders::Shipped() {
    if (!g_shipped.empty()) return g_shipped;
    std::error_code ec;
    if (const char* env = std::getenv("SNOOZE_ASSETS_DIR"); env && *env) {
        if (AssetsOverrideProblem().empty()) return env;
        Log::Error("{}; the shipped data folder is used", AssetsOverrideProblem());
    }
    fs::path exeDir = ExecutableDir();
    // For /opt/bin/game this tries /opt/bin/assets, then /opt/share/snooze-siege/assets, with the
    // ".." resolved.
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
    // A folder that already exists is no error.
    fs::create_directories(p, ec);
    if (ec) Log::Error("cannot create the data folder {}: {}", p.string(), ec.message());
    return p;
}

void DataFolders::SetShipped(fs::path p) { g_shipped = std::move(p); }
void DataFolders::SetPersistent(fs::path p) { g_persistent = std::move(p); }

}  // namespace eng
