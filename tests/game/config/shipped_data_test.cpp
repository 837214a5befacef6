// The shipped balance: the tables hold together as a game, and the designer's check is clean.
#include <gtest/gtest.h>

#include "kit/ToolRun.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "game/config/CsvTables.h"

namespace {

// Holds the shipped config tables to balance rules, then runs the check-data tool on good and
// spoiled folders. The balance tests read a file whole, parse it with the csv functions and
// compare neighbouring rows; the tool tests start check-data through RunTool and look at its exit
// status and output. ReadShipped returns an empty string for a file that cannot be opened, so the
// row counts asserted after it are what catch a missing file. Spoiled folders carry the process id
// in their names, so test processes running side by side do not share one.
std::string ReadShipped(const std::string& name) {
    std::ifstream in(std::string(SNOOZE_TEST_ASSETS) + "/Config/" + name, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

using testkit::RunTool;

}  // namespace

TEST(ShippedBalance, LevelsGrowAndPayForThemselves) {
    auto all = csv::ParseAllData(ReadShipped("AllData.csv"));
    // Fatal checks come first, because the code below indexes row 0 and calls front and back,
    // which need rows to exist.
    ASSERT_FALSE(all.endedEarly);
    ASSERT_EQ(all.battery.size(), 10u);
    ASSERT_EQ(all.chair.size(), 10u);
    ASSERT_EQ(all.cassette.size(), 7u);
    ASSERT_EQ(all.door.size(), 11u);
    ASSERT_GE(all.monster.size(), 30u);

    // The first turret: the starting 50 coins plus a few seconds of the first bed.
    int bed0 = all.chair[0]->PdMoney();
    int turret0 = all.battery[0]->money;
    // With a first bed that pays 1 coin a second the price may be 51 to 60: out of reach at the
    // start, affordable after ten seconds at the latest.
    EXPECT_GT(turret0, 50);
    EXPECT_LE(turret0, 50 + 10 * bed0);

    for (size_t i = 0; i < all.battery.size(); ++i) {
        // Levels count from zero and equal the row index, so two rows swapped without renumbering
        // fail here.
        EXPECT_EQ(all.battery[i]->Lv, static_cast<int>(i));
        EXPECT_LE(all.battery[i]->scope, 2.f);  // a turret lets go of targets beyond 2 tiles
        if (i) {
            EXPECT_GT(all.battery[i]->attack, all.battery[i - 1]->attack);
            EXPECT_GT(all.battery[i]->money, all.battery[i - 1]->money);
        }
    }
    // A bed upgrade costs the row it leaves and pays for itself within two minutes.
    for (size_t i = 0; i + 1 < all.chair.size(); ++i) {
        int gain = all.chair[i + 1]->PdMoney() - all.chair[i]->PdMoney();
        // Fatal, since a gain of zero would make the next line divide by zero. That division drops
        // the remainder: with a gain of 5, a price of 604 gives 120 and passes, while 605 gives
        // 121 and fails.
        ASSERT_GT(gain, 0);
        EXPECT_LE(all.chair[i]->money / gain, 120) << "bed level " << i;
    }
    // A generator upgrade costs the row it reaches; generators are priced in coins only.
    for (size_t i = 1; i < all.cassette.size(); ++i) {
        EXPECT_GT(all.cassette[i]->PdPower(), all.cassette[i - 1]->PdPower());
        EXPECT_EQ(all.cassette[i]->power, 0);
    }
    // Equal neighbours are allowed, unlike the strict growth of turrets, so a level may raise just
    // one of the three values. The check after the loop keeps health from staying flat: a first
    // monster with 60 needs a last one above 1200.
    for (size_t i = 1; i < all.monster.size(); ++i) {
        EXPECT_GE(all.monster[i]->blood, all.monster[i - 1]->blood);
        EXPECT_GE(all.monster[i]->attack, all.monster[i - 1]->attack);
        EXPECT_GE(all.monster[i]->MoveSpeed, all.monster[i - 1]->MoveSpeed);
    }
    EXPECT_GT(all.monster.back()->blood, 20 * all.monster.front()->blood);
}

TEST(ShippedBalance, BattlePassRunsFromZeroTo3250) {
    auto war = csv::ParseWarData(ReadShipped("WarConfig.csv"));
    ASSERT_EQ(war.rows.size(), 10u);
    EXPECT_EQ(war.rows.front()->countEx, 0);
    EXPECT_EQ(war.rows.back()->countEx, 3250);
    for (size_t i = 1; i < war.rows.size(); ++i) EXPECT_GT(war.rows[i]->countEx, war.rows[i - 1]->countEx);
}

// Rows of one kind in AllData.csv, counted by the line's first field alone.
static size_t LinesOfKind(const std::string& text, const std::string& kind) {
    std::istringstream in(text);
    size_t n = 0;
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // prefix test. The comma keeps a longer kind with the same beginning from counting, and a row
    // with a bad number still counts, unlike in a parser that stops there.
    for (std::string l; std::getline(in, l);) n += l.rfind(kind + ",", 0) == 0;
    return n;
}

TEST(CheckDataTool, TheShippedFilesAreClean) {
    auto r = RunTool("check-data");
    EXPECT_EQ(r.status, 0) << r.out;
    // The levels are fixed by the buildings; the monster table grows with the balance, so the
    // tool must report every monster line the file holds.
    const std::string all = ReadShipped("AllData.csv");
    ASSERT_GE(LinesOfKind(all, "Monster"), 30u);
    // The whole output is compared, so one extra warning line fails the test just as a wrong count
    // does.
    EXPECT_EQ(r.out, "RoleSkin 10\nBattery 10\nCassette 7\nChair 10\nDoor 11\nMonster " +
                         std::to_string(LinesOfKind(all, "Monster")) + "\nDay 7\nSpecial 7\nOtherBuild 8\nWar 10\n");
}

TEST(CheckDataTool, PointsAtTheBadLinesOfEachFile) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("snooze-check-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::copy(fs::path(SNOOZE_TEST_ASSETS) / "Config", dir, fs::copy_options::overwrite_existing);
    {
        std::ofstream(dir / "WarConfig.csv", std::ios::binary) << "h\n1,x,0,100,1,0\n2,y,abc,5,0,0\n";
        // Only the first data row ends in a carriage return and a line feed. Split at the line
        // feed, it keeps the carriage return in its last field, number 6.
        std::ofstream(dir / "OtherBuildData.csv", std::ios::binary)
            << "h\nOther0,a,d,3,0,1,1\r\nOther1,b,d,3,0,1,1\nOther2,c,d,3,0,1,1\nOther3,d,d,3,0,1,1\n"
               "Other4,e,d,3,0,1,1\nOther5,f,d,3,0,1,1\nOther6,g,d,3,0,1,1\nOther7,h,d,3,0,1,1\n";
        fs::remove(dir / "DayData.csv");
    }
    auto r = RunTool("check-data " + dir.string());
    EXPECT_NE(r.status, 0);
    // The newline belongs to the search: without it, War 10 would match too.
    EXPECT_NE(r.out.find("War 1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("WarConfig.csv:3: field 2:"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("warning: OtherBuildData.csv:2: field 6:"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("DayData.csv: cannot be read"), std::string::npos) << r.out;
    fs::remove_all(dir);
}

TEST(CheckDataTool, RefusesFoldersAndNumbersOutsideTheirRanges) {
    // Each case spoils one thing in a copy of the shipped files; check-data must fail and say so.
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        const char* file;  // written with `text`, or made a folder when text is null
        const char* text;
        const char* expected;  // in the output
    };
    const std::string allHead = "#Battery,n,lv,d,range,coins,attack,power,img\n";
    const std::string battery = "Battery,b,0,d,1.5,60,10,0,Battery0\n";
    const std::string door = "Door,d,0,d,30,300,0,DoorV0,Door0\n";
    const std::string monster = "Monster,m,1,60,8,2\n";
    const std::string negPrice = allHead + "Battery,b,0,d,1.5,-60,10,0,Battery0\n" + door + monster;
    const std::string negRange = allHead + "Battery,b,0,d,-1.5,60,10,0,Battery0\n" + door + monster;
    const std::string negDoor = allHead + battery + "Door,d,0,d,30,-300,0,DoorV0,Door0\n" + monster;
    const std::string negMonster = allHead + battery + door + "Monster,m,1,-60,8,2\n";
    const std::string chairHead = "#Chair,n,lv,d,coins,income,power,img\n";
    const std::string bedIncome =
        allHead + battery + door + monster + chairHead + "Chair,c,0,d,40,2147483647,0,Chair0\n";
    // This still fits a float, but the nearest float is slightly smaller, so the expected message
    // shows the digits of the stored value, not the 3.4 written here.
    const std::string hugeRange = allHead + "Battery,b,0,d,3.4e38,60,10,0,Battery0\n" + door + monster;
    const Case cases[] = {
        {"folder", "DayData.csv", nullptr, "DayData.csv: cannot be read"},
        {"price", "AllData.csv", negPrice.c_str(), "Battery row 0: the coin price is -60"},
        {"range", "AllData.csv", negRange.c_str(), "Battery row 0: the range is -1.5"},
        {"door", "AllData.csv", negDoor.c_str(), "Door row 0: the health is -300"},
        {"monster", "AllData.csv", negMonster.c_str(), "Monster row 0: the health is -60"},
        {"special", "SpecialData.csv", "h\nphone,phone,d,d2,1,-5\n", "Special row 0: the price is -5"},
        {"bed_income", "AllData.csv", bedIncome.c_str(), "Chair row 0: the coins a second is 2147483647, more than"},
        {"huge_range", "AllData.csv", hugeRange.c_str(), "Battery row 0: the range is 3.39999995214436"},
        {"empty_war", "WarConfig.csv", "", "War has no rows"},
    };
    for (const Case& c : cases) {
        fs::path dir = fs::temp_directory_path() / ("snooze-check-" + std::to_string(::getpid()) + "-" + c.name);
        // A folder left under the same name by an earlier run would mix its files into this case.
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(fs::path(SNOOZE_TEST_ASSETS) / "Config", dir,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // The shipped file has to go first, as a folder cannot be created where a file of that
        // name stands.
        fs::remove(dir / c.file);
        // An empty text is still a non-null pointer, so empty_war writes a file of zero bytes and
        // only the folder case takes the other branch.
        if (c.text) std::ofstream(dir / c.file, std::ios::binary) << c.text;
        else fs::create_directories(dir / c.file);
        auto r = RunTool("check-data " + dir.string());
        EXPECT_NE(r.status, 0) << c.name << "\n" << r.out;
        // A nonzero status alone would not show which check fired, so the message is required as
        // well.
        EXPECT_NE(r.out.find(c.expected), std::string::npos) << c.name << "\n" << r.out;
        fs::remove_all(dir);
    }
}
