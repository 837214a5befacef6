/*
 * Keeps the game state that lives beside the profile: its JSON form, its loading and saving
 * through the profile_file helpers, and the copying of bought props to and from a Pre_PropData
 * table. The two prop lists run in parallel, slot by slot, and the code keeps them the same length
 * or empties both. NoteWaitingProps copies from the table into a Progress for Save to store; after
 * Load, RestoreWaitingProps copies the other way.
 */
#include "game/profile/Progress.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonRead.h"
#include "engine/platform/Log.h"
#include "game/profile/Pre_PropData.h"
#include "game/profile/ProfileFile.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace progress_file {

namespace {
// Write and Read share these names. Renaming one makes the value in existing files look missing,
// so it silently falls back to its default.
constexpr const char* kHasLainDown = "HasLainDown";
constexpr const char* kPropsBought = "PropsBought";
constexpr const char* kPropsNum = "PropsNum";
// The shop has seven slots; a longer list in the file is cut there.
constexpr size_t kMaxPropSlots = 16;
}  // namespace

fs::path ProgressPath(const fs::path& persistentFolder) { return persistentFolder / "MyData" / "Progress.json"; }

std::string Write(const Progress& progress) {
    json j = json::object();
    j[kHasLainDown] = progress.hasLainDown;
    json bought = json::array();
    for (bool b : progress.propsBought) bought.push_back(b);
    j[kPropsBought] = bought;
    j[kPropsNum] = progress.propsNum;
    return j.dump(2) + "\n";
}

// Works on a local Progress and moves it into `out` at the end, so a false return leaves `out`
// untouched.
bool Read(const std::string& text, Progress& out) {
    json j = eng::json_read::ParseBounded(text);  // refused past 64 levels, like every data file
    if (j.is_discarded() || !j.is_object()) return false;
    Progress read;
    // A missing key is accepted silently and a wrong type only warns; neither makes the file
    // unusable.
    if (auto it = j.find(kHasLainDown); it != j.end()) {
        if (it->is_boolean()) read.hasLainDown = it->get<bool>();
        else eng::Log::Warning("Progress.json: {} is not true or false, taken as false", kHasLainDown);
    }
    auto bought = j.find(kPropsBought);
    auto num = j.find(kPropsNum);
    // The end() tests must come first, as the later ones dereference the iterators. Unequal
    // lengths or more than kMaxPropSlots entries reject both lists together.
    bool propsOk = bought != j.end() && num != j.end() && bought->is_array() && num->is_array() &&
                   bought->size() == num->size() && bought->size() <= kMaxPropSlots;
    if (propsOk) {
        for (size_t i = 0; i < bought->size() && propsOk; ++i) {
            const json& b = (*bought)[i];
            const json& n = (*num)[i];
            if (!b.is_boolean() || !n.is_number_integer()) {
                propsOk = false;
                break;
            }
            long long value = n.get<long long>();
            // The bound also keeps the value well inside int, so the cast below loses nothing.
            if (value < -1000000 || value > 1000000) {
                propsOk = false;
                break;
            }
            read.propsBought.push_back(b.get<bool>());
            read.propsNum.push_back(static_cast<int>(value));
        }
    }
    // A bad third slot leaves two already pushed; clearing both lists prevents a partial restore.
    // The warning is skipped when neither key was present.
    if (!propsOk) {
        read.propsBought.clear();
        read.propsNum.clear();
        if (bought != j.end() || num != j.end())
            eng::Log::Warning("Progress.json: the waiting props are not two lists of the same length, ignored");
    }
    out = std::move(read);
    return true;
}

Progress Load(const fs::path& path) {
    Progress progress;
    std::error_code ec;
    if (!fs::exists(path, ec)) return progress;
    auto text = profile_file::ReadWholeFile(path);
    if (!text || !Read(*text, progress)) {
        eng::Log::Error("Progress.json 无法使用，已用默认值: {}",  // "Progress.json unusable, defaults used: {}"
                        path.string());                            // "Progress.json unusable, defaults used: {}"
        // Moved away before defaults are returned, so a later Save to this path does not overwrite
        // the unusable file.
        profile_file::MoveAside(path);
        return Progress{};
    }
    return progress;
}

bool Save(const fs::path& path, const Progress& progress) {
    return profile_file::WriteWhole(path, Write(progress), "游戏进度");
}

}  // namespace progress_file

Progress& CurrentProgress() {
    // Built with defaults on the first call; every caller then shares this one object.
    static Progress slot;
    return slot;
}

// Goes by the flags, not the list's size: a list of only false entries counts as nothing waiting.
bool PropsWaiting(const Progress& progress) {
    for (bool b : progress.propsBought)
        if (b) return true;
    return false;
}

void NoteWaitingProps(Progress& progress, const Pre_PropData& table) {
    // Cleared before the early return, so a table with nothing bought also erases props noted
    // earlier.
    progress.propsBought.clear();
    progress.propsNum.clear();
    bool any = false;
    for (bool b : table.bool_list) any = any || b;
    if (!any) return;
    // Cuts both lists to the shorter one, because Read rejects unequal lengths: seven flags with
    // five strengths store five of each.
    const size_t n = std::min(table.bool_list.size(), table.num_list.size());
    progress.propsBought.assign(table.bool_list.begin(), table.bool_list.begin() + static_cast<std::ptrdiff_t>(n));
    progress.propsNum.assign(table.num_list.begin(), table.num_list.begin() + static_cast<std::ptrdiff_t>(n));
}

// Writes only the slots marked as bought, leaving the table's others as they are. `progress` is
// not cleared, so the props still count as waiting afterwards.
bool RestoreWaitingProps(const Progress& progress, Pre_PropData& table) {
    bool restored = false;
    // The smallest of the four sizes keeps every index below in range.
    const size_t n = std::min(
        {progress.propsBought.size(), progress.propsNum.size(), table.bool_list.size(), table.num_list.size()});
    for (size_t i = 0; i < n; ++i) {
        if (!progress.propsBought[i]) continue;
        table.bool_list[i] = true;
        table.num_list[i] = progress.propsNum[i];
        restored = true;
    }
    if (progress.propsBought.size() > table.bool_list.size())
        eng::Log::Warning("Progress.json: {} prop slots kept, the shop has {}; the rest dropped",
                          progress.propsBought.size(), table.bool_list.size());
    return restored;
}
