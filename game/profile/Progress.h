#pragma once
// What the game remembers beside the profile, in a small file of our own:
// <persistent data folder>/MyData/Progress.json. The profile (UserData.json) keeps exactly the
// keys and form it has always had; state we add lives here instead.
//
// A missing file is a fresh start. A file that cannot be used is moved aside like a broken
// profile and the defaults are used; a key of the wrong kind falls back to its default alone,
// and keys this build does not know are dropped, so an older game reads a newer file.
#include <filesystem>
#include <string>
#include <vector>

class Pre_PropData;

struct Progress {
    /// The player has lain down on a bed in a match at least once: the first-match guidance
    /// has done its job.
    bool hasLainDown = false;
    /// The pre-game props bought and not yet used, slot by slot as Pre_PropData holds them
    /// (bought flags and strengths); empty when none are waiting.
    std::vector<bool> propsBought;
    std::vector<int> propsNum;
};

namespace progress_file {

/// <persistent>/MyData/Progress.json
std::filesystem::path ProgressPath(const std::filesystem::path& persistentFolder);

/// The stored progress, or the defaults when there is no usable file (logged).
Progress Load(const std::filesystem::path& path);

/// Writes `progress` whole, as the profile is saved. False (logged) when it could not.
bool Save(const std::filesystem::path& path, const Progress& progress);

/// The file's text for `progress` (sorted keys, two-space indent).
std::string Write(const Progress& progress);
/// Reads a file's text; false when it is not a JSON object (the defaults are then left in `out`).
bool Read(const std::string& text, Progress& out);

}  // namespace progress_file

/// The run's progress: loaded with the profile, saved by MyTools::SaveProgress.
Progress& CurrentProgress();

/// Notes the props bought in `table` as waiting in `progress` (nothing bought: none wait).
void NoteWaitingProps(Progress& progress, const Pre_PropData& table);
/// Puts the props waiting in `progress` back into `table`, slot by slot; a slot the table does
/// not have is dropped. True when any prop was put back.
bool RestoreWaitingProps(const Progress& progress, Pre_PropData& table);
/// True when any prop waits.
bool PropsWaiting(const Progress& progress);
