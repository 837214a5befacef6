#pragma once
// Parsing the six balance files: pure functions from file text to records.
//
// The format is deliberately plain: lines are cut at every line feed (a carriage return before
// it stays at the end of the line's last field), fields at every comma, with no quoting and no
// trimming. Integers are signed 32-bit decimals that tolerate surrounding white space; the one
// decimal field (a turret's range) uses a point; a flag is true only when it is exactly "1".
// A record line that is too short or holds a number that does not parse ends the file: the rows
// before it are kept, the rest is ignored.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/config/ConfigData.h"

namespace csv {

/// Where a file stopped being read, or a row the game would misread.
/// `line` counts from 1 as an editor does; `field` counts from 0 (-1: the line as a whole).
struct Issue {
    int line = 0;
    int field = -1;
    std::string what;
};

/// What every parse reports besides its rows.
struct Report {
    /// The line that ended the reading, if one did. A file that simply ends with a line feed
    /// stops on its empty last line; that is normal and not reported here.
    std::optional<Issue> stop;
    /// Rows that were read but that the game would misread (a carriage return in a text or flag
    /// field, an asset name that leaves the asset folder ...).
    std::vector<Issue> warnings;
    /// True when the reading ran to the end of the text (the empty last line included).
    bool complete() const { return !stop.has_value(); }
};

struct AllDataRows {
    std::vector<std::shared_ptr<BatteryData>> battery;
    std::vector<std::shared_ptr<CassetteData>> cassette;
    std::vector<std::shared_ptr<ChairData>> chair;
    std::vector<std::shared_ptr<DoorData>> door;
    std::vector<std::shared_ptr<MonsterData>> monster;
    /// The game treats the main table as ready only when no line ended its reading early.
    bool endedEarly = false;
    Report report;
};

template <class T>
struct Rows {
    std::vector<std::shared_ptr<T>> rows;
    Report report;
};

/// AllData.csv: every line is looked at; the text before the first comma names the kind
/// ("Battery", "Cassette", "Chair", "Door", "Monster"); other lines (titles, blanks) are skipped.
AllDataRows ParseAllData(std::string_view text);
/// The five files below skip their first line (a header) and read every later line as a record.
Rows<DayData> ParseDayData(std::string_view text);
Rows<SpecialData> ParseSpecialData(std::string_view text);
Rows<OtherBuildData> ParseOtherBuildData(std::string_view text);
Rows<WarData> ParseWarData(std::string_view text);
Rows<RoleSkinData> ParseRoleSkinData(std::string_view text);

// The field rules, exposed for the tests and the designer tool.
std::vector<std::string_view> SplitLines(std::string_view text);
std::vector<std::string_view> SplitFields(std::string_view line);
std::optional<int> ParseInt(std::string_view field);
std::optional<float> ParseDecimal(std::string_view field);
inline bool ParseFlag(std::string_view field) { return field == "1"; }
/// True when `name` is a plain asset name inside the asset folder: not empty, not absolute,
/// no ".." step, no backslash, colon or control character.
bool IsSafeAssetName(std::string_view name);

}  // namespace csv
