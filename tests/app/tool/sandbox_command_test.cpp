// snooze-tool sandbox, run as a program: the trace a designer follows a match by, and runs
// that cannot open a match (a broken map, unreadable tables) ending at once with an error.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/config/CsvTables.h"
#include "kit/ToolRun.h"

namespace {

namespace fs = std::filesystem;
using testkit::RunTool;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

std::string Env(const std::string& assets) { return "SNOOZE_ASSETS_DIR='" + assets + "'"; }

TEST(SandboxTrace, PlayerEveryIntervalAndHealthWhenItChanges) {
    const auto run =
        RunTool("sandbox --headless --autopilot --seconds 84 --trace 0.5 --seed 1", Env(SNOOZE_TEST_ASSETS));
    ASSERT_EQ(run.status, 0) << run.out;
    const std::regex player(R"((\d+\.\d\d) player (-?\d+\.\d\d) (-?\d+\.\d\d))");
    const std::regex health(R"((\d+\.\d\d) health door (\d+) room (\d+) (\d+) (\d+))");
    const std::regex sit(R"(\d+\.\d\d sit \d+ room (\d+))");
    std::vector<double> times;
    std::vector<std::string> places;
    std::string sitRoom;
    std::map<std::string, std::vector<int>> doorHealth;  // by door, as reported once the player lies
    std::set<std::string> doorsSeen;
    // Every door starts at the door table's first row (the rivals' doors grow as their rivals
    // upgrade them).
    std::ifstream table(std::string(SNOOZE_TEST_ASSETS) + "/Config/AllData.csv", std::ios::binary);
    const std::string tableText{std::istreambuf_iterator<char>(table), std::istreambuf_iterator<char>()};
    const auto rows = csv::ParseAllData(tableText);
    ASSERT_FALSE(rows.door.empty());
    const std::string startHealth = std::to_string(static_cast<int>(rows.door.front()->blood));
    std::smatch m;
    for (const std::string& l : Lines(run.out)) {
        if (std::regex_match(l, m, player)) {
            times.push_back(std::stod(m[1]));
            places.push_back(m[2].str() + " " + m[3].str());
        } else if (std::regex_match(l, m, sit)) {
            sitRoom = m[1];
        } else if (std::regex_match(l, m, health)) {
            if (doorsSeen.insert(m[2]).second) {
                EXPECT_EQ(m[5], startHealth) << l;
            }
            if (!sitRoom.empty()) doorHealth[m[2]].push_back(std::stoi(m[4]));
        }
    }
    ASSERT_GE(times.size(), 100u) << run.out;
    EXPECT_DOUBLE_EQ(times[0], 0);
    for (size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 0.5, 0.02) << i;
    EXPECT_NE(places[0], places[4]) << "the autopilot walks";
    ASSERT_FALSE(sitRoom.empty()) << run.out;
    // The held monster reaches its victim's door (on seed 1 a rival's, which its rival has
    // upgraded, at about 80 s) and hits it: that door's health falls, line by line, blow after blow.
    size_t longestFall = 0;
    for (auto& [door, values] : doorHealth)
        for (size_t i = 1, fall = 0; i < values.size(); ++i) {
            fall = values[i] < values[i - 1] ? fall + 1 : 0;
            longestFall = std::max(longestFall, fall);
        }
    EXPECT_GE(longestFall, 3u) << run.out;

    EXPECT_EQ(RunTool("sandbox --headless --trace 0", Env(SNOOZE_TEST_ASSETS)).status, 2);
    EXPECT_EQ(RunTool("sandbox --headless --trace", Env(SNOOZE_TEST_ASSETS)).status, 2);
}

// The shipped assets with one file replaced (or removed), copied.
fs::path HostileAssets(const std::string& name, const std::string& file, const std::string* text) {
    const fs::path root = fs::temp_directory_path() / ("snooze_hostile_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(root);
    const fs::path shipped = SNOOZE_TEST_ASSETS;
    const fs::path folder = fs::path(file).parent_path();
    fs::create_directories(root / folder);
    // Copied, not linked: a link out of the data folder is refused.
    for (const auto& e : fs::directory_iterator(shipped))
        if (e.path().filename() != folder) fs::copy(e.path(), root / e.path().filename(), fs::copy_options::recursive);
    for (const auto& e : fs::directory_iterator(shipped / folder))
        if (e.path().filename() != fs::path(file).filename())
            fs::copy(e.path(), root / folder / e.path().filename(), fs::copy_options::recursive);
    if (text) std::ofstream(root / file) << *text;
    return root;
}

TEST(SandboxHostile, AMatchThatCannotOpenEndsTheRunWithAnError) {
    const std::string brokenJson = "{ \"width\": 40, \"layers\": [";
    const std::string garbage = "this is not a table\n\x01\x02\n";
    struct Case {
        const char* name;
        const char* file;
        const std::string* text;  // nullptr: the file is missing
        const char* says;
    } cases[] = {
        {"map", "MapGrid/Planetxt.tmj", &brokenJson, "the map Planetxt could not be built"},
        {"nomap", "MapGrid/Planetxt.tmj", nullptr, "the map Planetxt could not be built"},
        {"tables", "Config/AllData.csv", nullptr, "the balance tables are unreadable"},
        {"garbage", "Config/AllData.csv", &garbage, "balance tables"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path root = HostileAssets(c.name, c.file, c.text);
        for (const char* extra : {"--headless --seconds 5", "--headless --autopilot --seconds 500"}) {
            const auto run = RunTool(std::string("sandbox ") + extra, Env(root.string()));
            EXPECT_EQ(run.status, 1) << run.out;
            EXPECT_NE(run.out.find("sandbox: the match could not open"), std::string::npos) << run.out;
            EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
        }
        fs::remove_all(root);
    }
}

// The game refuses at start what check-data refuses (the same check), rather than open a
// match with no doors and an index error every frame.
TEST(SandboxHostile, TheGameRefusesTheTablesTheSandboxRefuses) {
    std::ifstream shipped(std::string(SNOOZE_TEST_ASSETS) + "/Config/AllData.csv", std::ios::binary);
    const std::string whole{std::istreambuf_iterator<char>(shipped), std::istreambuf_iterator<char>()};
    const std::string empty;
    const std::string cutShort = whole.substr(0, whole.size() / 2 + 3);  // ends inside a row
    struct Case {
        const char* name;
        const std::string* text;  // nullptr: the file is missing
        const char* says;
    } cases[] = {
        {"empty", &empty, "AllData.csv"},
        {"cut", &cutShort, "AllData.csv"},
        {"missing", nullptr, "AllData.csv: cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path root = HostileAssets(std::string("game_") + c.name, "Config/AllData.csv", c.text);
        const auto run = testkit::RunGame("--headless --demo --seconds 30", Env(root.string()));
        EXPECT_EQ(run.status, 2) << run.out;
        EXPECT_NE(run.out.find("the balance tables in"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
        fs::remove_all(root);
    }
}

}  // namespace

namespace {

TEST(SandboxAutopilot, TheBuilderBuildsByTapsAndEachLineNamesTheRoom) {
    const auto run = RunTool("sandbox --headless --autopilot builder --seconds 13", Env(SNOOZE_TEST_ASSETS));
    ASSERT_EQ(run.status, 0) << run.out;
    const std::regex sit(R"(\d+\.\d\d sit (\d+ room \d+))");
    const std::regex build(R"(\d+\.\d\d build turret 0 (\d+ room \d+))");
    std::string sitRoom, builtIn;
    std::smatch m;
    for (const std::string& l : Lines(run.out)) {
        if (std::regex_match(l, m, sit)) sitRoom = m[1];
        if (std::regex_match(l, m, build) && builtIn.empty()) builtIn = m[1];
    }
    ASSERT_FALSE(sitRoom.empty()) << run.out;
    EXPECT_EQ(builtIn, sitRoom) << run.out;
}

TEST(SandboxAutopilot, AnUnknownStrategyIsNamedWithTheOnesThereAre) {
    const auto run = RunTool("sandbox --headless --autopilot sleepy --seconds 1", Env(SNOOZE_TEST_ASSETS));
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find("sleepy"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("builder, passive"), std::string::npos) << run.out;
}

// Headless, a run that saves no picture draws nothing and decodes no image; one that saves
// pictures draws those frames alone. Either way the match is the same, line for line.
TEST(SandboxPictures, SavingPicturesChangesNothingInTheMatch) {
    const fs::path dir = fs::temp_directory_path() / ("sandbox_pictures_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string match = "sandbox --headless --autopilot --seconds 30 --seed 2";
    const auto plain = RunTool(match, Env(SNOOZE_TEST_ASSETS));
    const auto pictured = RunTool(match + " --screenshot-at 25 '" + (dir / "at25.png").string() +
                                      "' --frames-at 27 2 '" + (dir / "run").string() + "'",
                                  Env(SNOOZE_TEST_ASSETS));
    ASSERT_EQ(plain.status, 0) << plain.out;
    ASSERT_EQ(pictured.status, 0) << pictured.out;
    auto events = [](const std::string& out) {
        std::string kept;
        for (const std::string& l : Lines(out))
            if (!l.empty() && l[0] != '[') kept += l + "\n";
        return kept;
    };
    EXPECT_NE(events(plain.out).find(" sit "), std::string::npos) << plain.out;
    EXPECT_EQ(events(plain.out), events(pictured.out));
    for (const char* name : {"at25.png", "run-00.png", "run-01.png"}) {
        std::ifstream png(dir / name, std::ios::binary);
        std::string head(24, '\0');
        png.read(head.data(), 24);
        ASSERT_TRUE(png) << name;
        // The IHDR chunk: width and height, big-endian, at bytes 16 and 20.
        auto be32 = [&head](size_t at) {
            uint32_t v = 0;
            for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(head[at + i]);
            return v;
        };
        EXPECT_EQ(be32(16), 720u) << name;
        EXPECT_EQ(be32(20), 1280u) << name;
        EXPECT_GT(fs::file_size(dir / name), 20000u) << name << ": a drawn match, not an empty screen";
    }
    fs::remove_all(dir);
}

TEST(SandboxScript, ATapAtAWorldPointReachesWhatLiesThere) {
    // The first floor tile of the room the autopilot walks to (room 5 of the shipped map, just
    // inside its door): a tap there opens the build menu, a tap on its first button (once the
    // fresh menu takes taps) builds. The room's door is below the bed, so the menu's sheet stands
    // at the top of the screen.
    const fs::path script = fs::temp_directory_path() / "sandbox_world_taps.txt";
    std::ofstream(script) << "700 tap-world 13.5 26.5\n730 tap 578 168\n800 tap-world x y\n";
    const auto run = RunTool("sandbox --headless --autopilot passive --seconds 13 --script " + script.string(),
                             Env(SNOOZE_TEST_ASSETS));
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("build turret 0"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("script line 3"), std::string::npos) << "a malformed line is named: " << run.out;
}

}  // namespace
