// The round clock on its own: the 30-second countdown, then a 6-second approach and a 15-second
// lull in turn; the held monster's release, the wave sizes of both modes, the loss of a player
// who never lay down, and a clock stopped and started again for the next match.
#include <gtest/gtest.h>

#include <cstdio>

#include "MatchRulesKit.h"
#include "engine/time/Time.h"
#include "game/roles/MonsterRole.h"
#include "game/ui/match/RoundClock.h"

namespace {

using matchkit::MatchRulesTest;

// An event of the clock with the time it was heard, in seconds of Now(), so the times start from
// zero again whenever a test resets `frames`.
struct Stamp {
    double at;
    std::string what;
};

/// Steps its clock once a frame, as the match panel does.
struct ClockHost : eng::Component {
    RoundClock clock;
    void Update() override { clock.Step(eng::Time::DeltaTime()); }
};

class RoundClockTest : public MatchRulesTest {
protected:
    // `events` is a static hook whose lambda captures this fixture, so it is emptied before the
    // fixture goes; left set, a later clock would call into a dead object.
    void TearDown() override {
        RoundClock::events = nullptr;
        MatchRulesTest::TearDown();
    }
    // A clock on an object of `world`, started in a mode as a match starts it.
    RoundClock& Open(testkit::TestWorld& world, const char* mode) {
        // Set first, because Now() reads the frame length through it. The mode and the event hook
        // are also in place before Start, so whatever the clock raises from its start on is
        // recorded.
        world_ = &world;
        Prepare(mode);
        host_ = world.Create("Clock")->AddComponent<ClockHost>();
        RoundClock::events = [this](const std::string& e) { events.push_back({Now(), e}); };
        host_->clock.Start(*host_);
        return host_->clock;
    }
    void Prepare(const char* mode) {
        DataCenter::Ins().SelectPattern = mode;
        DataCenter::Ins().isCheckWin = std::string(mode) == "Planetxt";
        RoleManager::Ins().TrueWuJing = !DataCenter::Ins().isCheckWin;
        DataCenter::Ins().pointMonster = {{20, 20}, {-20, 20}};
    }
    // The match's tear-down as far as the clock and the monsters' books go.
    void EndMatch() {
        // The host lives in the world given to Open, so a test that makes its world inside a loop
        // has to call this before that world goes out of scope.
        host_->clock.Stop();
        RoleManager::Ins().RoleClear();
        DataCenter::Ins().ClearData();
    }
    // Whole frames times the frame length, with no running sum, so no error builds up. Run counts
    // a frame after its step, so an event inside the n-th step is stamped with n - 1 frames.
    double Now() const { return static_cast<double>(frames) * world_->frameTime(); }
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame instead of cutting down: 0.35 s at 60
        // frames a second stays 21 frames even if the division gives 20.999.
        const long n = static_cast<long>(seconds / world_->frameTime() + 0.5);
        for (long i = 0; i < n; ++i) {
            world_->Step();
            ++frames;
        }
    }
    void Sit() { host_->clock.PlayerLayDown(); }
    std::vector<std::string> Waves() const {
        std::vector<std::string> out;
        for (auto& e : events)
            if (e.what.rfind("wave", 0) == 0) out.push_back(e.what);
        return out;
    }
    // The pointer leads into `events`, so it is good only until the vector grows or is cleared.
    // Null means that no event begins with `what`.
    const Stamp* First(const std::string& what) const {
        for (auto& e : events)
            if (e.what.rfind(what, 0) == 0) return &e;
        return nullptr;
    }
    testkit::TestWorld* world_ = nullptr;
    ClockHost* host_ = nullptr;
    long frames = 0;
    std::vector<Stamp> events;
};

TEST_F(RoundClockTest, CountdownReleaseAndWavesComeOnTheirSeconds) {
    RoundClock& clock = Open(w, "Planetxt");
    EXPECT_EQ(clock.TimeLabel(), "30");
    EXPECT_TRUE(clock.TimeLabelShown());
    EXPECT_EQ(clock.RoundLabel(), "当前波次：1");
    EXPECT_EQ(ear.tips.back(), "等待");
    Run(9.5);
    EXPECT_EQ(clock.TimeLabel(), "21") << "the seconds left, rounded up";
    Run(0.5);
    Sit();
    ASSERT_NE(clock.HeldMonster(), nullptr);
    EXPECT_EQ(clock.HeldMonster()->_state, MonsterState::NoMove);
    EXPECT_EQ(RoleManager::Ins().MonsterNum, 1);
    // This makes 15.5 s: the countdown is still running, but the type has already gone from
    // RidTime to FreeTime.
    Run(5.5);
    EXPECT_EQ(clock.NowType(), TimeType::FreeTime);
    Run(100 - 15.5);  // a second past the third wave

    // The times add up: 30 + 6 = 36 for the release, then a lull and an approach, 15 + 6 = 21,
    // before each wave: 57, 78, 99. In "wave 1 2" the first number is the wave and the second its
    // size.
    const double frame = w.frameTime();
    struct Expect {
        const char* what;
        double at;
    } expected[] = {{"countdown-end", 30}, {"release", 36}, {"wave 1 2", 57}, {"wave 2 3", 78}, {"wave 3 4", 99}};
    for (const Expect& e : expected) {
        const Stamp* s = First(e.what);
        ASSERT_NE(s, nullptr) << e.what << " (" << events.size() << " events, the last "
                              << (events.empty() ? "" : events.back().what) << ")";
        EXPECT_NEAR(s->at, e.at, 1.5 * frame) << e.what;
    }
    EXPECT_EQ(clock.TimeLabel(), "0");
    EXPECT_FALSE(clock.TimeLabelShown());
    EXPECT_EQ(clock.RoundLabel(), "当前波次：4");
    // The held monster counts as one, so three waves bring the total to 10.
    EXPECT_EQ(RoleManager::Ins().MonsterNum, 1 + 2 + 3 + 4);
    EXPECT_EQ(clock.NowType(), TimeType::WaitTime);
    EXPECT_TRUE(ear.gameOver.empty());
}

TEST_F(RoundClockTest, TheLabelCountsThirtyDownToOneAndReadsZeroOnTheFrameTheCountdownEnds) {
    struct Case {
        float elapsed;
        const char* text;
    } cases[] = {{0, "30"},    {0.01f, "30"}, {0.99f, "30"},  {1, "29"},
                 {28.5f, "2"}, {29, "1"},     {29.999f, "1"}, {30.001f, "1"}};
    // The seconds left are rounded up and never fall below 1 here: 28.5 elapsed leaves 1.5, shown
    // as 2, and 30.001 still reads 1.
    for (const Case& c : cases) EXPECT_EQ(RoundClock::CountdownText(30, c.elapsed), c.text) << c.elapsed;

    // Frame by frame at 60 fps, where the float sums end a hair away from 30: every label seen
    // while the countdown runs is 1..30, each second shows, and "0" comes with countdown-end.
    RoundClock& clock = Open(w, "Planetxt");
    Sit();
    std::vector<std::string> seen{clock.TimeLabel()};
    while (!First("countdown-end") && Now() < 31) {
        // One frame length rounds to exactly one step. The bound of 31 s above ends the loop if
        // the event never comes.
        Run(w.frameTime());
        if (seen.back() != clock.TimeLabel()) seen.push_back(clock.TimeLabel());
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
        // With steps of 0.25 s the 247 s below take 988 frames, and 0.25 is exact in binary, so
        // sums of it do not drift.
        testkit::TestWorld coarse(0.25f);
        events.clear();
        frames = 0;
        RoundClock& clock = Open(coarse, c.mode);
        Sit();
        // The first wave at 57, nine more 21 s apart, and a second to spare: ten waves.
        Run(57 + 21 * 9 + 1);
        std::vector<std::string> want;
        for (size_t i = 0; i < c.sizes.size(); ++i)
            want.push_back("wave " + std::to_string(i + 1) + " " + std::to_string(c.sizes[i]));
        EXPECT_EQ(Waves(), want);
        // Starts at one for the held monster: the normal sizes then give 60 and the endless ones
        // 66.
        int made = 1;
        for (int s : c.sizes) made += s;
        EXPECT_EQ(RoleManager::Ins().MonsterNum, made);
        EXPECT_EQ(RoleManager::Ins().Round(), 11);
        EndMatch();  // clock stopped, books cleared
        EXPECT_FALSE(clock.IsStart());
        EXPECT_EQ(clock.MCountNext(), 2);
    }
}

TEST_F(RoundClockTest, NoEarthquakeOnTheFirstNormalWave) {
    int quakesOnFirst = 0;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        testkit::TestWorld coarse(0.25f, seed);
        events.clear();
        frames = 0;
        Open(coarse, "Planetxt");
        Sit();
        // Half a second past the first wave at 57 and far from the second at 78, so any earthquake
        // heard belongs to the first.
        Run(57.5);
        ASSERT_EQ(Waves().size(), 1u);
        for (auto& e : events) quakesOnFirst += e.what == "earthquake";
        EndMatch();
    }
    EXPECT_EQ(quakesOnFirst, 0);
}

TEST_F(RoundClockTest, APlayerWhoNeverLayDownLosesAThirdOfASecondAfterTheCountdown) {
    Open(w, "Planetxt");
    Run(30.1);
    EXPECT_EQ(ear.tips.back(), "地震吞噬了你");
    Sit();  // too late: the loss stands
    EXPECT_TRUE(ear.gameOver.empty());
    // Now at 30.45 s, past the third of a second that began at 30; at 30.1 the tip was up but the
    // match not yet lost.
    Run(0.35);
    ASSERT_EQ(ear.gameOver.size(), 1u);
    EXPECT_FALSE(ear.gameOver[0]);
    EXPECT_EQ(First("release"), nullptr);
    EXPECT_TRUE(Waves().empty());
}

TEST_F(RoundClockTest, LyingDownJustBeforeTheEndIsSafe) {
    RoundClock& clock = Open(w, "Plane2");
    Run(29.9);
    Sit();
    Run(1);
    EXPECT_TRUE(ear.gameOver.empty());
    EXPECT_EQ(ear.tips.back(), "好像有什么东西");
    EXPECT_EQ(clock.NowType(), TimeType::PlayTime);
}

TEST_F(RoundClockTest, AHeldMonsterThatDiesBeforeItsReleaseMakesThatApproachAWave) {
    testkit::TestWorld coarse(0.25f);
    RoundClock& clock = Open(coarse, "Planetxt");
    Sit();
    ASSERT_NE(clock.HeldMonster(), nullptr);
    Run(33);
    // Destroyed at once, halfway through the approach from 30 to 36, so that the very next line
    // can see the clock without its monster.
    coarse.scene().DestroyImmediate(&clock.HeldMonster()->gameObject());
    EXPECT_EQ(clock.HeldMonster(), nullptr);
    Run(3.5);
    EXPECT_EQ(First("release"), nullptr);
    ASSERT_EQ(Waves(), std::vector<std::string>{"wave 1 2"});
    EXPECT_NEAR(First("wave")->at, 36, 0.25);
    EXPECT_EQ(clock.RoundLabel(), "当前波次：2");
}

TEST_F(RoundClockTest, AStoppedClockStandsStillAndTheNextMatchStartsAfresh) {
    testkit::TestWorld coarse(0.25f);
    RoundClock& clock = Open(coarse, "Plane2");
    Sit();
    Run(60);  // stopped between waves, part-way into an approach
    ASSERT_EQ(Waves().size(), 1u);
    EndMatch();
    events.clear();
    Run(30);
    EXPECT_TRUE(events.empty()) << "a stopped clock makes nothing happen";
    EXPECT_EQ(clock.TimeLabel(), "0");

    // The next match: the same clock, started again, runs the same timeline from its start.
    frames = 0;
    // EndMatch cleared the data centre, so the mode and the monster points are written again
    // before the clock starts.
    Prepare("Plane2");
    clock.Start(*host_);
    EXPECT_EQ(clock.TimeLabel(), "30");
    EXPECT_TRUE(clock.TimeLabelShown());
    EXPECT_EQ(clock.NowType(), TimeType::RidTime);
    EXPECT_EQ(clock.RoundLabel(), "当前波次：1");
    EXPECT_EQ(clock.HeldMonster(), nullptr);
    Sit();
    Run(58);
    ASSERT_NE(First("countdown-end"), nullptr);
    EXPECT_NEAR(First("countdown-end")->at, 30, 0.25);
    EXPECT_NEAR(First("release")->at, 36, 0.25);
    EXPECT_EQ(Waves(), std::vector<std::string>{"wave 1 2"});
}

}  // namespace
