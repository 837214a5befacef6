// snooze-tool sandbox with the rivals, run as a program: a headless normal match prints where
// each of the five rivals lay down, and a seed replays the same match line for line.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "kit/ToolRun.h"

namespace {

using testkit::RunTool;

std::string Env() { return "SNOOZE_ASSETS_DIR='" SNOOZE_TEST_ASSETS "' timeout 110"; }

/// The match's event lines (log lines start with '[').
std::string Events(const std::string& out) {
    std::istringstream in(out);
    std::string kept;
    for (std::string l; std::getline(in, l);)
        if (!l.empty() && l[0] != '[') kept += l + "\n";
    return kept;
}

TEST(SandboxRivals, FiveRivalsLieDownAndASeedReplaysTheMatch) {
    const auto a = RunTool("sandbox --headless --autopilot --seconds 31 --seed 3", Env());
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

    const auto again = RunTool("sandbox --headless --autopilot --seconds 31 --seed 3", Env());
    EXPECT_EQ(Events(again.out), Events(a.out)) << "the same seed, the same match";
    const auto other = RunTool("sandbox --headless --autopilot --seconds 31 --seed 4", Env());
    EXPECT_NE(Events(other.out), Events(a.out));
}

}  // namespace
