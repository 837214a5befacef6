#pragma once
// A folder of this test's own for the profile and whatever else the game saves: a test that
// saves must never touch the player's real data or another test's files.
#include <filesystem>
#include <string>

namespace testkit {

/// An empty folder under the system's temporary folder, named "<tag>-<pid>-<n>" so parallel
/// and repeated tests never share one; emptied when made and removed when it goes.
class ProfileFolder {
public:
    explicit ProfileFolder(const std::string& tag = "snooze-profile");
    ~ProfileFolder();
    ProfileFolder(const ProfileFolder&) = delete;
    ProfileFolder& operator=(const ProfileFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    /// Makes it the game's persistent folder (the profile is read from it, saves go there).
    void UseAsPersistent() const;

private:
    std::filesystem::path path_;
};

}  // namespace testkit
