#pragma once
// The profile file on disk: <persistent data folder>/MyData/UserData.json.
//
// Loading never loses the player's data: a file that cannot be used (not JSON, the literal null,
// an unknown key, a value of the wrong kind) is moved aside under a name with a time stamp and
// a new player is made. Saving writes a temporary file of its own beside the profile (a fresh
// name each time, created exclusively, so never a link someone left there), flushes it to disk
// and renames it over the old one, so an interrupted or failed save leaves the old file whole
// and two saves at once leave one of them whole. One game at a time owns the profile: it holds
// a ProfileLock for its whole run, and a second game started meanwhile runs without saving.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/WholeFile.h"
#include "game/profile/PlayerData.h"

namespace profile_file {

/// <persistent>/MyData/UserData.json
std::filesystem::path ProfilePath(const std::filesystem::path& persistentFolder);

/// Loads the profile at `path`, writing the game's log lines. Always returns a profile:
/// the stored one, or a new player (Init) when there is no usable file.
std::shared_ptr<PlayerData> Load(const std::filesystem::path& path);

/// Writes `data` to `path` whole. Returns false (and logs) when it could not; the old file
/// then stays as it was. A null profile is never written.
bool Save(const std::filesystem::path& path, const PlayerData* data);

/// Writes `text` to `path` whole, the way the profile is saved: a temporary file of this
/// write's own beside it, flushed, then renamed over the old one. Returns false (and logs,
/// naming `what`) when it could not; the old file then stays as it was.
bool WriteWhole(const std::filesystem::path& path, const std::string& text, const char* what);

/// Keeps a file the game cannot use: renames it to <name>.broken-<local time stamp>.
void MoveAside(const std::filesystem::path& path);

/// The largest profile read; a larger file is kept aside like a broken one (a real profile is
/// a few kilobytes).
inline constexpr long long kMaxProfileBytes = 16LL * 1024 * 1024;
/// How much of the profile's text the log shows at a start.
inline constexpr size_t kLogExcerptBytes = 200;

/// Reads a whole regular file as bytes, at most kMaxProfileBytes; nullopt when it cannot be
/// opened or read, is not a regular file (a FIFO or a device is refused before any byte is
/// read) or is larger, with the reason in `why`.
inline std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string* why = nullptr) {
    return eng::ReadWholeFile(path, why, kMaxProfileBytes);
}

/// The first kLogExcerptBytes of a profile's text for the log, whole characters only, control
/// bytes as '?', and the full size when it was cut.
std::string ProfileExcerpt(std::string_view text);

/// The claim of one running game on a profile: an advisory lock (flock) on "<profile>.lock",
/// held until it is destroyed (or the process ends, however it ends). The lock file is opened
/// without following a link.
class ProfileLock {
public:
    /// Takes the lock without waiting. held() is false when another game holds it, or when
    /// the lock file cannot be opened (a link, no permission); either is logged.
    explicit ProfileLock(const std::filesystem::path& profile);
    ~ProfileLock();
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;
    bool held() const { return fd_ >= 0; }
    /// True when the lock was refused because another game holds it.
    bool busy() const { return busy_; }
    const std::filesystem::path& profile() const { return profile_; }

private:
    std::filesystem::path profile_;
    int fd_ = -1;
    bool busy_ = false;
};

/// Removes temporary files that saves killed half-way left beside the profile. Only for the
/// holder of the ProfileLock: another game's save in progress would look the same.
void RemoveStaleTemporaries(const std::filesystem::path& profile);

}  // namespace profile_file
