#pragma once
// The designer's live reload of the balance tables (`snooze-tool sandbox --watch`): watches
// the six CSV files of a Config folder and, when one changes on disk, reads the six again with
// the game's own parser and checks. A changed file that reads clean waits to be applied (at the
// next match: a match under way keeps the numbers it started with); one with errors is refused
// by name and the tables in use stay as they are.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

class TableWatch {
public:
    /// Remembers how the six files stand now: only later changes count.
    explicit TableWatch(std::filesystem::path configFolder);

    struct Seen {
        std::string file;   ///< "AllData.csv"
        std::string error;  ///< empty: read and checked, waiting for the next match
    };
    /// Looks at the files (size and modification time, then the text); one entry per file that
    /// changed since the last look.
    std::vector<Seen> Poll();
    /// Clean files read since the last Apply.
    bool Pending() const { return !pending_.empty(); }
    /// Puts the waiting files' tables in place of the ones in use (ConfigTools); their names.
    std::vector<std::string> Apply();

    static const std::vector<std::string>& Files();

private:
    struct Stamp {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time{};
        std::size_t textHash = 0;
        bool exists = false;
    };
    Stamp StampOf(const std::string& file) const;

    std::filesystem::path folder_;
    std::map<std::string, Stamp> stamps_;
    std::map<std::string, std::string> pending_;  // file -> its checked text
};
