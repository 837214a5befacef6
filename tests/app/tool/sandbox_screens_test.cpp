// snooze-tool sandbox and the match's screens: pre-game props noted with --prop take effect when
// the player lies down, every floating tip is a line, and the autopilot takes the plain reward
// once the game-over screen's animation has run, which opens a fresh match.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "kit/ProfileFolder.h"
#include "kit/ToolRun.h"

namespace {

namespace fs = std::filesystem;

using Line = testkit::TimedLine;

int IndexOf(const std::vector<Line>& lines, const std::string& prefix, int from = 0) {
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
        if (lines[static_cast<size_t>(i)].what.rfind(prefix, 0) == 0) return i;
    return -1;
}

class SandboxScreens : public ::testing::Test {
protected:
    // The profile goes to a folder of the test's own.
    std::string Env() const {
        return "SNOOZE_ASSETS_DIR='" SNOOZE_TEST_ASSETS "' XDG_DATA_HOME='" + home.string() + "'";
    }
    testkit::ProfileFolder folder{"snooze-sandbox-screens"};
    const fs::path& home = folder.path();
};

TEST_F(SandboxScreens, PropsTakeEffectOnLyingDownTipsAreToldAndTheRewardOpensAFreshMatch) {
    // Seed 1's player outlasts five minutes: the match is ended lost at 100 s, after the
    // "好像有什么东西" tip at 30 s.
    const auto run = testkit::RunTool(
        "sandbox --headless --autopilot --seconds 120 --prop 0:50 --prop 4:20 --send-at 100 lost", Env());
    ASSERT_EQ(run.status, 0) << run.out;
    const std::vector<Line> lines = testkit::TimedLines(run.out);
    const int sit = IndexOf(lines, "sit ");
    ASSERT_GE(sit, 0) << run.out;
    // Both props, in slot order, at the moment the player lies down.
    ASSERT_GE(lines.size(), static_cast<size_t>(sit + 3));
    EXPECT_EQ(lines[static_cast<size_t>(sit + 1)].what, "prop 0 50");
    EXPECT_EQ(lines[static_cast<size_t>(sit + 2)].what, "prop 4 20");
    EXPECT_EQ(lines[static_cast<size_t>(sit + 1)].t, lines[static_cast<size_t>(sit)].t);
    EXPECT_EQ(IndexOf(lines, "tip 等待"), 0) << "the clock's first tip";
    EXPECT_GE(IndexOf(lines, "tip 好像有什么东西"), 0);
    // Over (lost, or won if the five rivals died first), then the plain reward after the
    // screen's animation (about 2.3 s), then a new match.
    const int over = IndexOf(lines, "gameover ");
    ASSERT_GE(over, 0) << run.out;
    const int reward = IndexOf(lines, "reward ", over);
    ASSERT_GT(reward, over) << run.out;
    if (lines[static_cast<size_t>(over)].what == "gameover lost") {
        EXPECT_EQ(lines[static_cast<size_t>(reward)].what, "reward 200 0");
        EXPECT_NEAR(lines[static_cast<size_t>(reward)].t - lines[static_cast<size_t>(over)].t, 2.3, 0.2);
    }
    EXPECT_GT(IndexOf(lines, "tip 等待", reward), reward) << "a fresh match's clock";
    EXPECT_TRUE(fs::exists(home / "snooze-siege" / "sandbox" / "MyData")) << "the reward saved the sandbox's profile";
    EXPECT_FALSE(fs::exists(home / "snooze-siege" / "MyData")) << "the player's own save is left alone";
}

TEST_F(SandboxScreens, AWonMatchsPlainRewardPaysFiveToNineTokensAndTheGiftOfferIsTold) {
    const auto run =
        testkit::RunTool("sandbox --headless --autopilot --seconds 30 --send-at 6 gift --send-at 8 won", Env());
    ASSERT_EQ(run.status, 0) << run.out;
    const std::vector<Line> lines = testkit::TimedLines(run.out);
    EXPECT_GE(IndexOf(lines, "offer gift"), 0) << run.out;
    const int over = IndexOf(lines, "gameover won");
    ASSERT_GE(over, 0) << run.out;
    const int reward = IndexOf(lines, "reward ", over);
    ASSERT_GT(reward, over) << run.out;
    std::smatch m;
    const std::string& what = lines[static_cast<size_t>(reward)].what;
    ASSERT_TRUE(std::regex_match(what, m, std::regex(R"(reward 200 (\d+))"))) << what;
    EXPECT_GE(std::stoi(m[1]), 5);
    EXPECT_LE(std::stoi(m[1]), 9);
}

TEST_F(SandboxScreens, TheBuildingPropAndATakenGiftEachPlaceARandomBuildingInThePlayersRoom) {
    const auto run =
        testkit::RunTool("sandbox --headless --autopilot --seconds 14 --prop 6:3 --send-at 10 gift", Env());
    ASSERT_EQ(run.status, 0) << run.out;
    const std::vector<Line> lines = testkit::TimedLines(run.out);
    const int prop = IndexOf(lines, "prop 6 3");
    ASSERT_GE(prop, 0) << run.out;
    const int first = IndexOf(lines, "build random 3 ", prop);
    ASSERT_GT(first, prop) << "the prop's row, placed when the player lies down\n" << run.out;
    EXPECT_EQ(lines[static_cast<size_t>(first)].t, lines[static_cast<size_t>(prop)].t);
    const int offer = IndexOf(lines, "offer gift");
    ASSERT_GE(offer, 0) << run.out;
    const int second = IndexOf(lines, "build random ", offer);
    ASSERT_GT(second, offer) << run.out;
    EXPECT_NEAR(lines[static_cast<size_t>(second)].t, 10, 0.1) << "the gift is granted at once";
    EXPECT_EQ(run.out.find("otherBuild_obj"), std::string::npos) << "no missing template or component";
}

// With --seconds a headless run plays on past the game over, so a scripted tap on the plain
// reward (at 6.5 s, once the screen's animation has run) is played and opens a fresh match;
// without it the run ends half a second after the game over. The trace's player lines show
// where each run stopped.
TEST_F(SandboxScreens, AGameOverEndsTheRunOnlyWhenNoSecondsAreGiven) {
    const fs::path script = home / "reward.txt";
    std::ofstream(script) << "390 tap 360 925\n";  // the plain reward, "领取"
    struct Case {
        const char* seconds;
        double lastPlayerLine;  // at least / at most
        bool rewardTaken;
    } cases[] = {{"--seconds 12", 11.75, true}, {"", 3.5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        const auto run =
            testkit::RunTool(fmt::format("sandbox --headless {} --trace 0.25 --send-at 3 lost --script '{}'", c.seconds,
                                         script.string()),
                             Env());
        ASSERT_EQ(run.status, 0) << run.out;
        const std::vector<Line> lines = testkit::TimedLines(run.out);
        const int over = IndexOf(lines, "gameover lost");
        ASSERT_GE(over, 0) << run.out;
        double last = 0;
        for (const Line& l : lines)
            if (l.what.rfind("player ", 0) == 0) last = l.t;
        const int reward = IndexOf(lines, "reward ", over);
        if (c.rewardTaken) {
            EXPECT_GE(last, c.lastPlayerLine) << run.out;
            ASSERT_GT(reward, over) << run.out;
            EXPECT_EQ(lines[static_cast<size_t>(reward)].what, "reward 200 0");
            EXPECT_GT(IndexOf(lines, "tip 等待", reward), reward) << "a fresh match's clock";
        } else {
            EXPECT_LE(last, c.lastPlayerLine) << run.out;
            EXPECT_EQ(reward, -1) << run.out;
        }
    }
}

TEST_F(SandboxScreens, APropArgumentMustNameASlot) {
    for (const char* bad : {"--prop 7:1", "--prop x", "--prop 2:3:4", "--prop -1:5"}) {
        const auto run = testkit::RunTool(std::string("sandbox --headless --seconds 1 ") + bad, Env());
        EXPECT_EQ(run.status, 2) << bad << "\n" << run.out;
    }
}

}  // namespace
