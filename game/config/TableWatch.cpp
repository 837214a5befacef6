/*
 * Turns edits of the table files into a two-step reload. Poll compares each file with its
 * remembered stamp, runs the full data check when a text has changed, and parks accepted texts in
 * pending_. Apply later hands those texts to ConfigTools, so the caller decides when the numbers
 * change.
 */
#include "game/config/TableWatch.h"

#include <functional>
#include <sstream>

#include "engine/platform/Log.h"
#include "engine/platform/WholeFile.h"
#include "game/config/ConfigTools.h"
#include "game/config/DataCheck.h"

const std::vector<std::string>& TableWatch::Files() {
    static const std::vector<std::string> kFiles{ConfigTools::kRoleSkinData,   ConfigTools::kAllData,
                                                 ConfigTools::kDayData,        ConfigTools::kSpecialData,
                                                 ConfigTools::kOtherBuildData, ConfigTools::kWarConfig};
    return kFiles;
}

// A missing file gets a stamp too, with exists false, so its later appearance counts as a change.
TableWatch::TableWatch(std::filesystem::path configFolder) : folder_(std::move(configFolder)) {
    for (const std::string& f : Files()) stamps_[f] = StampOf(f);
}

TableWatch::Stamp TableWatch::StampOf(const std::string& file) const {
    Stamp s;
    std::error_code ec;
    const auto path = folder_ / file;
    s.size = std::filesystem::file_size(path, ec);
    if (ec) return s;
    s.time = std::filesystem::last_write_time(path, ec);
    if (ec) return s;
    s.exists = true;
    // A file that is there but cannot be read keeps hash 0.
    if (auto text = eng::ReadWholeFile(path)) s.textHash = std::hash<std::string>{}(*text);
    return s;
}

std::vector<TableWatch::Seen> TableWatch::Poll() {
    std::vector<std::string> changed;
    for (const std::string& f : Files()) {
        Stamp& old = stamps_[f];
        std::error_code ec;
        const auto path = folder_ / f;
        const auto size = std::filesystem::file_size(path, ec);
        const bool exists = !ec;
        const auto time = exists ? std::filesystem::last_write_time(path, ec) : std::filesystem::file_time_type{};
        // Size and time are compared first so that an idle poll reads no file text; a file missing
        // both times is skipped as well.
        if (exists == old.exists && (!exists || (size == old.size && time == old.time))) continue;
        const Stamp now = StampOf(f);
        // A save that leaves the text as it was (an editor touching the file) changes nothing.
        const bool same = now.exists == old.exists && now.textHash == old.textHash && now.size == old.size;
        // Stored even when the text is the same or is refused later, so one save is looked at once
        // and not on every poll.
        old = now;
        if (!same) changed.push_back(f);
    }
    std::vector<Seen> seen;
    if (changed.empty()) return seen;

    // The six read again, with the checks of `snooze-tool check-data`; a changed file is refused
    // for any problem that names it.
    std::ostringstream report;
    // The return value is not used because it covers all six files, and a problem in an unchanged
    // file must not refuse a changed one.
    config_check::CheckData(folder_, report);
    std::vector<std::string> problems;
    std::istringstream lines(report.str());
    for (std::string line; std::getline(lines, line);) problems.push_back(line);
    for (const std::string& f : changed) {
        Seen s{f, {}};
        for (const std::string& p : problems)
            if (p.rfind(f + ":", 0) == 0 || p.rfind("warning: " + f + ":", 0) == 0) {
                // Only the first matching line is kept as the file's error.
                s.error = p;
                break;
            }
        std::optional<std::string> text = s.error.empty() ? eng::ReadWholeFile(folder_ / f) : std::nullopt;
        if (s.error.empty() && !text) s.error = f + ": cannot be read";
        if (s.error.empty()) {
            // A newer accepted save overwrites one still waiting, so Apply uses the latest.
            pending_[f] = std::move(*text);
            eng::Log::Info("tables: read Config/{} again; it applies from the next match", f);
        } else {
            // A refused save also withdraws an earlier accepted text of the same file that was
            // still waiting.
            pending_.erase(f);
            eng::Log::Error("tables: Config/{} refused, the tables in use stay: {}", f, s.error);
        }
        seen.push_back(std::move(s));
    }
    return seen;
}

// Works from the stored texts without touching the disk, in file name order; a second call with
// nothing new returns an empty list.
std::vector<std::string> TableWatch::Apply() {
    std::vector<std::string> applied;
    for (auto& [file, text] : pending_) {
        ConfigTools::Ins().ReplaceFromText(file, text);
        eng::Log::Info("tables: Config/{} in use from this match", file);
        applied.push_back(file);
    }
    pending_.clear();
    return applied;
}
