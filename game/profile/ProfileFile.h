#pragma once
// The profile file on disk: <persistent data folder>/MyData/UserData.json.
//
// Loading never loses the player's data: a file that cannot be used (not JSON, the literal null,
// an unknown key, a value of the wrong kind) is moved aside under a name with a time stamp and
// a new player is made. Saving writes a temporary file beside the profile, flushes it to disk
// and renames it over the old one, so an interrupted or failed save leaves the old file whole.
#include <filesystem>
#include <memory>
#include <string>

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

/// Reads a whole file as bytes; nullopt when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

}  // namespace profile_file
