// snooze-tool sandbox with the rivals, run as a program: a headless normal match prints where
// each of the five rivals lay down, and a seed replays the same match line for line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "kit/ToolRun.h"

namespace {

namespace fs = std::filesystem;
using testkit::RunTool;

/// Each run with a fresh profile folder of its own (a run may save what it earned).
std::string Env() {
    static int runs = 0;
    const fs::path home = fs::temp_directory_path() /
                          ("snooze-sandbox-rivals-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
    fs::remove_all(home);
    fs::create_directories(home);
    return "SNOOZE_ASSETS_DIR='" SNOOZE_TEST_ASSETS "' XDG_DATA_HOME='" + home.string() + "'";
}

/// The match's event lines (log lines start with '['); `timed` false drops their times. The
/// first-match guidance's "hint" lines are left out: they follow the profile's progress (the first
/// run lies down and the next one is no first match), not the match.
std::string Events(const std::string& out, bool timed = true) {
    std::istringstream in(out);
    std::string kept;
    for (std::string l; std::getline(in, l);) {
        if (l.empty() || l[0] == '[') continue;
        const std::string what = l.substr(l.find(' ') + 1);
        if (what.rfind("hint ", 0) == 0) continue;
        kept += (timed ? l : what) + "\n";
    }
    return kept;
}

TEST(SandboxRivals, FiveRivalsLieDownAndASeedReplaysTheMatch) {
    const auto a = RunTool("sandbox --headless --autopilot --seconds 40 --seed 3", Env());
    ASSERT_EQ(a.status, 0) << a.out;
    const std::regex sit(R"(\d+\.\d\d rival-sit (\d+) room (\d+))");
    std::set<std::string> rooms;
    std::istringstream in(Events(a.out));
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        if (std::regex_match(l, m, sit)) {
            rooms.insert(m[2]);
            EXPECT_GE(std::stoi(m[2]), 1) << l;
            EXPECT_LE(std::stoi(m[2]), 10) << l;
        }
    }
    EXPECT_EQ(rooms.size(), 5u) << a.out;

    const auto again = RunTool("sandbox --headless --autopilot --seconds 40 --seed 3", Env());
    EXPECT_EQ(Events(again.out), Events(a.out)) << "the same seed, the same match, to the frame";
    const auto other = RunTool("sandbox --headless --autopilot --seconds 40 --seed 4", Env());
    EXPECT_NE(Events(other.out, false), Events(a.out, false));
}

}  // namespace
