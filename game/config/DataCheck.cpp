/*
 * Runs one pass over six CSV tables: each file is read into a string, parsed, counted in the
 * output and then measured against what the game relies on. Every finding goes into a single list,
 * in the order parser reports, row counts, fixed keys, number ranges, and is printed only after
 * the last check. The result depends on that list alone, so a warning fails the check just as an
 * error does. The one piece of state kept between calls is the list of wanted row counts, which
 * has to be set before the check for building tables to be counted.
 */
#include "game/config/DataCheck.h"

#include <fmt/format.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/WholeFile.h"
#include "game/config/ConfigTools.h"
#include "game/config/CsvTables.h"

namespace config_check {

namespace {

// Collects finished text lines in the order found. TableWatch::Poll recognises a file's problems
// by a line starting with the file name and a colon, with or without "warning: " before it, so a
// change to these formats must be made there too.
struct Problems {
    std::vector<std::string> lines;
    void Add(const std::string& file, const csv::Issue& issue, bool warning) {
        std::string where = issue.field >= 0 ? fmt::format("{}:{}: field {}", file, issue.line, issue.field)
                                             : fmt::format("{}:{}", file, issue.line);
        lines.push_back(fmt::format("{}{}: {}", warning ? "warning: " : "", where, issue.what));
    }
    void Report(const std::string& file, const csv::Report& r) {
        // The stop goes in ahead of the file's warnings, so a reader that takes only the first
        // problem of a file gets the parser's stop before its warnings.
        if (r.stop) Add(file, *r.stop, false);
        for (const auto& w : r.warnings) Add(file, w, true);
    }
    void Table(const std::string& file, const std::string& what) {
        lines.push_back(fmt::format("warning: {}: {}", file, what));
    }
};

// The list is a static inside a function so that it is built on first use. SetBuildingRows can
// then be called while other files' globals are still being initialised, whatever their order.
std::vector<RowsWanted>& BuildingRows() {
    static std::vector<RowsWanted> wanted;
    return wanted;
}

}  // namespace

// Replaces the whole list, so a second call drops what the first one set. RowsWanted holds string
// views, so the characters behind them must outlive every later CheckData.
void SetBuildingRows(std::vector<RowsWanted> wanted) { BuildingRows() = std::move(wanted); }

int CheckData(const std::filesystem::path& folder, std::ostream& out) {
    Problems problems;
    // An unreadable file becomes one problem and an empty text, and the run goes on, so the other
    // files are still checked in the same pass.
    auto read = [&](const char* name) {
        auto text = eng::ReadWholeFile(folder / name);
        if (!text) problems.lines.push_back(fmt::format("{}: cannot be read in {}", name, folder.string()));
        return text.value_or("");
    };
    std::string skinText = read(ConfigTools::kRoleSkinData);
    std::string allText = read(ConfigTools::kAllData);
    std::string dayText = read(ConfigTools::kDayData);
    std::string specialText = read(ConfigTools::kSpecialData);
    std::string otherText = read(ConfigTools::kOtherBuildData);
    std::string warText = read(ConfigTools::kWarConfig);

    auto skins = csv::ParseRoleSkinData(skinText);
    auto all = csv::ParseAllData(allText);
    auto days = csv::ParseDayData(dayText);
    auto special = csv::ParseSpecialData(specialText);
    auto other = csv::ParseOtherBuildData(otherText);
    auto war = csv::ParseWarData(warText);

    out << "RoleSkin " << skins.rows.size() << '\n'
        << "Battery " << all.battery.size() << '\n'
        << "Cassette " << all.cassette.size() << '\n'
        << "Chair " << all.chair.size() << '\n'
        << "Door " << all.door.size() << '\n'
        << "Monster " << all.monster.size() << '\n'
        << "Day " << days.rows.size() << '\n'
        << "Special " << special.rows.size() << '\n'
        << "OtherBuild " << other.rows.size() << '\n'
        << "War " << war.rows.size() << '\n';

    problems.Report(ConfigTools::kRoleSkinData, skins.report);
    problems.Report(ConfigTools::kAllData, all.report);
    problems.Report(ConfigTools::kDayData, days.report);
    problems.Report(ConfigTools::kSpecialData, special.report);
    problems.Report(ConfigTools::kOtherBuildData, other.report);
    problems.Report(ConfigTools::kWarConfig, war.report);

    // What the rest of the game takes for granted about the tables.
    auto expect = [&](const char* file, const char* table, size_t have, size_t want) {
        if (have != want) problems.Table(file, fmt::format("{} has {} rows, the game expects {}", table, have, want));
    };
    expect(ConfigTools::kRoleSkinData, "RoleSkin", skins.rows.size(), 10);
    // A table name not listed here counts as 0 rows, so a new building table needs its own line or
    // its wanted rows will be reported as missing.
    auto rowsOf = [&](std::string_view table) -> size_t {
        if (table == "Battery") return all.battery.size();
        if (table == "Cassette") return all.cassette.size();
        if (table == "Chair") return all.chair.size();
        if (table == "Door") return all.door.size();
        if (table == "OtherBuild") return other.rows.size();
        return 0;
    };
    // The views are copied into strings because a view need not end in a zero character; the
    // temporaries last until expect returns.
    for (const RowsWanted& w : BuildingRows())
        if (w.exact) expect(std::string(w.file).c_str(), std::string(w.table).c_str(), rowsOf(w.table), w.rows);
    if (all.monster.empty()) problems.Table(ConfigTools::kAllData, "Monster has no rows");
    expect(ConfigTools::kDayData, "Day", days.rows.size(), 7);
    expect(ConfigTools::kSpecialData, "Special", special.rows.size(), 7);
    // Here extra rows are fine. With 4 wanted and 3 present the message says rows 0 to 3. A want
    // of 0 never gets as far as the subtraction, since no count is below 0.
    for (const RowsWanted& w : BuildingRows())
        if (!w.exact && rowsOf(w.table) < w.rows)
            problems.Table(std::string(w.file), fmt::format("{} has {} rows, the building prop draws rows 0 to {}",
                                                            w.table, rowsOf(w.table), w.rows - 1));
    if (war.rows.size() > 10)
        problems.Table(ConfigTools::kWarConfig,
                       fmt::format("War has {} rows, a profile tracks at most 10", war.rows.size()));
    // Prop slots find their row by position, so the order of the first six rows matters as well as
    // their keys. The seventh row is not compared, and the size test keeps a short table from
    // being read past its end.
    static const char* kSlotKeys[] = {"phone", "nail", "part", "boom", "God2", "box"};
    for (size_t i = 0; i < special.rows.size() && i < 6; ++i)
        if (special.rows[i]->path != kSlotKeys[i])
            problems.Table(ConfigTools::kSpecialData, fmt::format("row {} is \"{}\", prop slot {} expects \"{}\"", i,
                                                                  special.rows[i]->path, i, kSlotKeys[i]));
    // Skin numbers start at 1 while rows start at 0, so row 0 must hold 1 and row 9 must hold 10.
    // Numbers 1, 2, 2 report row 2, where 3 was expected.
    for (size_t i = 0; i < skins.rows.size(); ++i)
        if (skins.rows[i]->Path != static_cast<int>(i) + 1)
            problems.Table(ConfigTools::kRoleSkinData,
                           fmt::format("row {} has skin number {}, expected {}", i, skins.rows[i]->Path, i + 1));

    // Every number the game uses as it is has a range a designer's values fit many times over;
    // past it a table is refused (a negative price pays the player for building, a bed of
    // 2147483647 coins a second overflows the purse, a range of 3.4e38 covers every map).
    constexpr double kMaxPrice = 10'000'000, kMaxIncome = 1'000'000, kMaxHealth = 100'000'000;
    // kMaxTiles bounds both the battery range and the monster speed, so changing it moves both
    // limits.
    constexpr double kMaxDamage = 1'000'000, kMaxTiles = 100, kMaxReward = 10'000'000;
    // Zero and the limit itself pass. The second test is written as a negation because a NaN fails
    // every comparison: it slips past value < 0 but is caught by !(value <= hi).
    auto within = [&](const char* file, const char* table, size_t row, const char* what, double value, double hi) {
        if (value < 0)
            problems.Table(file, fmt::format("{} row {}: {} is {}, it must not be negative", table, row, what, value));
        else if (!(value <= hi))
            problems.Table(file, fmt::format("{} row {}: {} is {}, more than {}", table, row, what, value, hi));
    };
    // Takes any table whose rows have money and power, so one lambda serves five different row
    // types.
    auto prices = [&](const char* file, const char* table, const auto& rows) {
        for (size_t i = 0; i < rows.size(); ++i) {
            within(file, table, i, "the coin price", rows[i]->money, kMaxPrice);
            within(file, table, i, "the power price", rows[i]->power, kMaxPrice);
        }
    };
    prices(ConfigTools::kAllData, "Battery", all.battery);
    prices(ConfigTools::kAllData, "Cassette", all.cassette);
    prices(ConfigTools::kAllData, "Chair", all.chair);
    prices(ConfigTools::kAllData, "Door", all.door);
    prices(ConfigTools::kOtherBuildData, "OtherBuild", other.rows);
    for (size_t i = 0; i < all.battery.size(); ++i) {
        within(ConfigTools::kAllData, "Battery", i, "the range", all.battery[i]->scope, kMaxTiles);
        within(ConfigTools::kAllData, "Battery", i, "the attack", all.battery[i]->attack, kMaxDamage);
    }
    for (size_t i = 0; i < all.cassette.size(); ++i)
        within(ConfigTools::kAllData, "Cassette", i, "the power a second", all.cassette[i]->PdPower(), kMaxIncome);
    for (size_t i = 0; i < all.chair.size(); ++i)
        within(ConfigTools::kAllData, "Chair", i, "the coins a second", all.chair[i]->PdMoney(), kMaxIncome);
    for (size_t i = 0; i < all.door.size(); ++i)
        within(ConfigTools::kAllData, "Door", i, "the health", all.door[i]->blood, kMaxHealth);
    // Zero passes the range check above, so the starting door needs this test of its own; the
    // emptiness test must come first because row 0 may not exist.
    if (!all.door.empty() && all.door[0]->blood == 0)
        problems.Table(ConfigTools::kAllData, "Door row 0: the starting health is 0");
    for (size_t i = 0; i < all.monster.size(); ++i) {
        within(ConfigTools::kAllData, "Monster", i, "the health", all.monster[i]->blood, kMaxHealth);
        within(ConfigTools::kAllData, "Monster", i, "the attack", all.monster[i]->attack, kMaxDamage);
        within(ConfigTools::kAllData, "Monster", i, "the speed", all.monster[i]->MoveSpeed, kMaxTiles);
        // Unlike doors, where only row 0 is tested, every monster row must have health above zero.
        if (all.monster[i]->blood == 0)
            problems.Table(ConfigTools::kAllData, fmt::format("Monster row {}: the health is 0", i));
    }
    for (size_t i = 0; i < special.rows.size(); ++i) {
        within(ConfigTools::kSpecialData, "Special", i, "the price", special.rows[i]->money, kMaxPrice);
        within(ConfigTools::kSpecialData, "Special", i, "the strength", special.rows[i]->hurt, kMaxDamage);
    }
    // Together with the limit of 10 further up, this accepts 1 to 10 War rows.
    if (war.rows.empty()) problems.Table(ConfigTools::kWarConfig, "War has no rows");
    for (size_t i = 0; i < war.rows.size(); ++i) {
        within(ConfigTools::kWarConfig, "War", i, "the experience mark", war.rows[i]->countEx, kMaxReward);
        within(ConfigTools::kWarConfig, "War", i, "the reward", war.rows[i]->num, kMaxReward);
    }
    for (size_t i = 0; i < days.rows.size(); ++i)
        within(ConfigTools::kDayData, "Day", i, "the reward", days.rows[i]->Count(), kMaxReward);

    for (const auto& line : problems.lines) out << line << '\n';
    return problems.lines.empty() ? 0 : 1;
}

}  // namespace config_check
