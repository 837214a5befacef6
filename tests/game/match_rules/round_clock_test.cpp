// The round clock of the match panel: the 30-second countdown, then a 6-second approach and a
// 15-second lull in turn; the held monster's release, the wave sizes of both modes, and the
// loss of a player who never lay down.
#include <gtest/gtest.h>

#include <cstdio>

#include "MatchRulesKit.h"
#include "engine/scene/Template.h"
#include "game/roles/MonsterRole.h"
#include "game/ui/match/GamePanel.h"

namespace {

using matchkit::MatchRulesTest;

// A clock event with the time it was heard, in seconds since the panel was opened.
struct Stamp {
    double at;
    std::string what;
};

// Opens the real panel in a test world, steps that world by hand and records what the clock
// reports, so that times and wave sizes can be compared afterwards.
class RoundClockTest : public MatchRulesTest {
protected:
    void TearDown() override {
        // The hook is static and its lambda holds this fixture, so it must be dropped before the
        // fixture goes; otherwise a later event would write into a dead object.
        GamePanel::clockEvents = nullptr;
        MatchRulesTest::TearDown();
    }
    // The panel from its template, opened in a mode; the clock starts as it is shown.
    GamePanel* Open(testkit::TestWorld& world, const char* mode) {
        // Some tests make their own world with longer frames, so the world to step and to measure
        // time by is remembered here.
        clock = &world;
        DataCenter::Ins().SelectPattern = mode;
        // "Planetxt" is the normal mode, which can be won; any other mode name is treated as
        // endless.
        DataCenter::Ins().isCheckWin = std::string(mode) == "Planetxt";
        RoleManager::Ins().TrueWuJing = !DataCenter::Ins().isCheckWin;
        DataCenter::Ins().pointMonster = {{20, 20}, {-20, 20}};
        eng::GameObject* obj = eng::Instantiate("UIPanel/GamePanel");
        auto* panel = obj ? obj->GetComponent<GamePanel>() : nullptr;
        if (!panel) return nullptr;
        // Installed before the panel is set up and shown, so that no event of the clock's first
        // moments is lost.
        GamePanel::clockEvents = [this](const std::string& e) { events.push_back({Now(), e}); };
        panel->InitPanel();
        panel->Show();
        return panel;
    }
    // Frames are counted and multiplied instead of adding up frame times, which keeps rounding
    // errors from growing. A test that opens a second world must set frames back to 0.
    double Now() const { return static_cast<double>(frames) * clock->frameTime(); }
    void Run(double seconds) {
        // Adding a half rounds to the nearest whole frame, so a quotient a hair below a whole
        // number does not lose one. The counter goes up after the step, so an event raised inside
        // a step is stamped with the time at which that step began.
        const long n = static_cast<long>(seconds / clock->frameTime() + 0.5);
        for (long i = 0; i < n; ++i) {
            clock->Step();
            ++frames;
        }
    }
    void Sit() { MessageManager::Ins().BroadCast(LocalMsg::PlayerSit, 0); }
    // The texts of the wave events, in order; other events are left out by their prefix.
    std::vector<std::string> Waves() const {
        std::vector<std::string> out;
        for (auto& e : events)
            if (e.what.rfind("wave", 0) == 0) out.push_back(e.what);
        return out;
    }
    // Finds the earliest event that begins with the given text, or null. The pointer leads into
    // events and is void once another event is added.
    const Stamp* First(const std::string& what) const {
        for (auto& e : events)
            if (e.what.rfind(what, 0) == 0) return &e;
        return nullptr;
    }
    testkit::TestWorld* clock = nullptr;
    long frames = 0;
    std::vector<Stamp> events;
};

TEST_F(RoundClockTest, CountdownReleaseAndWavesComeOnTheirSeconds) {
    GamePanel* panel = Open(w, "Planetxt");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->TimeText(), "30");
    EXPECT_EQ(panel->RoundText(), "当前波次：1");
    EXPECT_EQ(ear.tips.back(), "等待");
    // 20.5 seconds are left at this point, and the label rounds them up to 21.
    Run(9.5);
    EXPECT_EQ(panel->TimeText(), "21") << "the seconds left, rounded up";
    Run(0.5);
    Sit();
    ASSERT_NE(panel->HeldMonster(), nullptr);
    EXPECT_EQ(panel->HeldMonster()->_state, MonsterState::NoMove);
    EXPECT_EQ(RoleManager::Ins().MonsterNum, 1);
    // 15.5 seconds in: lying down early does not cut the countdown short.
    Run(5.5);
    EXPECT_EQ(panel->NowType(), TimeType::FreeTime);
    Run(100 - 15.5);  // a second past the third wave

    const double frame = w.frameTime();
    struct Expect {
        const char* what;
        // The countdown ends at 30 and the 6-second approach releases the monster at 36. Each wave
        // then needs a lull and an approach, 15 + 6 = 21 seconds: 57, 78 and 99. The text gives
        // the number of the wave, then its size.
        double at;
    } expected[] = {{"countdown-end", 30}, {"release", 36}, {"wave 1 2", 57}, {"wave 2 3", 78}, {"wave 3 4", 99}};
    for (const Expect& e : expected) {
        const Stamp* s = First(e.what);
        ASSERT_NE(s, nullptr) << e.what << " (" << events.size() << " events, the last "
                              << (events.empty() ? "" : events.back().what) << ")";
        // One and a half frames allow for the stamp taken at the start of a step and for the float
        // sums of the clock.
        EXPECT_NEAR(s->at, e.at, 1.5 * frame) << e.what;
    }
    EXPECT_EQ(panel->TimeText(), "0");
    EXPECT_FALSE(panel->TimeShown());
    // The label already shows the coming wave: after the third it reads 4.
    EXPECT_EQ(panel->RoundText(), "当前波次：4");
    EXPECT_EQ(RoleManager::Ins().MonsterNum, 1 + 2 + 3 + 4);
    EXPECT_EQ(panel->NowType(), TimeType::WaitTime);
    EXPECT_TRUE(ear.gameOver.empty());
}

TEST_F(RoundClockTest, TheLabelCountsThirtyDownToOneAndReadsZeroOnTheFrameTheCountdownEnds) {
    struct Case {
        float elapsed;
        const char* text;
    } cases[] = {{0, "30"},    {0.01f, "30"}, {0.99f, "30"},  {1, "29"},
                 {28.5f, "2"}, {29, "1"},     {29.999f, "1"}, {30.001f, "1"}};
    for (const Case& c : cases) EXPECT_EQ(GamePanel::CountdownText(30, c.elapsed), c.text) << c.elapsed;

    // Frame by frame at 60 fps, where the float sums end a hair away from 30: every label seen
    // while the countdown runs is 1..30, each second shows, and "0" comes with countdown-end.
    GamePanel* panel = Open(w, "Planetxt");
    ASSERT_NE(panel, nullptr);
    Sit();
    std::vector<std::string> seen{panel->TimeText()};
    // The second condition stops the loop if the event does not come, so the test fails instead of
    // hanging.
    while (!First("countdown-end") && Now() < 31) {
        Run(w.frameTime());
        if (seen.back() != panel->TimeText()) seen.push_back(panel->TimeText());
    }
    ASSERT_TRUE(First("countdown-end"));
    ASSERT_EQ(seen.size(), 31u);
    for (int i = 0; i <= 30; ++i) EXPECT_EQ(seen[static_cast<size_t>(i)], std::to_string(30 - i));
}

TEST_F(RoundClockTest, WaveSizesCapAtEightInNormalModeAndGrowForEverInEndless) {
    struct Case {
        const char* mode;
        std::vector<int> sizes;
    } cases[] = {{"Planetxt", {2, 3, 4, 5, 6, 7, 8, 8, 8, 8}}, {"Plane2", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Quarter-second frames keep the four-minute matches short, and 0.25 has no rounding error
        // in binary.
        testkit::TestWorld coarse(0.25f);
        events.clear();
        frames = 0;
        GamePanel* panel = Open(coarse, c.mode);
        ASSERT_NE(panel, nullptr);
        Sit();
        // The first wave comes at 57 and the tenth 9 x 21 seconds later, at 246; one more second
        // lets it arrive.
        Run(57 + 21 * 9 + 1);
        std::vector<std::string> want;
        for (size_t i = 0; i < c.sizes.size(); ++i)
            want.push_back("wave " + std::to_string(i + 1) + " " + std::to_string(c.sizes[i]));
        EXPECT_EQ(Waves(), want);
        // Starts at 1 for the monster held since the countdown: 60 in all for the normal mode and
        // 66 for the endless one.
        int made = 1;
        for (int s : c.sizes) made += s;
        EXPECT_EQ(RoleManager::Ins().MonsterNum, made);
        EXPECT_EQ(RoleManager::Ins().Round(), 11);
        panel->Hide();  // the match ends: clock stopped, books cleared
        EXPECT_FALSE(panel->IsStart());
        EXPECT_EQ(panel->MCountNext(), 2);
    }
}

TEST_F(RoundClockTest, NoEarthquakeOnTheFirstNormalWave) {
    int quakesOnFirst = 0;
    // Twelve seeds are tried, since a single one could pass by luck. Each match stops at 57.5
    // seconds, just after its first wave.
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        testkit::TestWorld coarse(0.25f, seed);
        events.clear();
        frames = 0;
        GamePanel* panel = Open(coarse, "Planetxt");
        Sit();
        Run(57.5);
        ASSERT_EQ(Waves().size(), 1u);
        for (auto& e : events) quakesOnFirst += e.what == "earthquake";
        panel->Hide();
    }
    EXPECT_EQ(quakesOnFirst, 0);
}

TEST_F(RoundClockTest, APlayerWhoNeverLayDownLosesAThirdOfASecondAfterTheCountdown) {
    GamePanel* panel = Open(w, "Planetxt");
    ASSERT_NE(panel, nullptr);
    Run(30.1);
    EXPECT_EQ(ear.tips.back(), "地震吞噬了你");
    // The player lies down between the end of the countdown and the reported loss, and the result
    // must not change.
    Sit();  // too late: the loss stands
    EXPECT_TRUE(ear.gameOver.empty());
    Run(0.35);
    ASSERT_EQ(ear.gameOver.size(), 1u);
    EXPECT_FALSE(ear.gameOver[0]);
    EXPECT_EQ(First("release"), nullptr);
    EXPECT_TRUE(Waves().empty());
}

TEST_F(RoundClockTest, LyingDownJustBeforeTheEndIsSafe) {
    GamePanel* panel = Open(w, "Plane2");
    ASSERT_NE(panel, nullptr);
    Run(29.9);
    Sit();
    // Runs to 30.9, past the moment about a third of a second after 30 at which the loss would
    // have been reported.
    Run(1);
    EXPECT_TRUE(ear.gameOver.empty());
    EXPECT_EQ(ear.tips.back(), "好像有什么东西");
    EXPECT_EQ(panel->NowType(), TimeType::PlayTime);
}

}  // namespace
