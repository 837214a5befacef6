// Timed actions: ids, close semantics, counted and endless actions, stalls, RefreshAll.
// The exact cases run on a main-thread tick source over a test clock; the thread cases run on
// the real tick thread.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/time/Time.h"
#include "game/core/TimeManager.h"

namespace {

class TimedActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        tm.ResetForTests();
        auto source = std::make_unique<MainThreadTickSource>();
        tm.SetTickSource(std::move(source));
        tm.SetClock([this] { return now; });
        tm.Init();
    }
    void TearDown() override { tm.ResetForTests(); }
    /// One frame at `ms` on the test clock.
    void FrameAt(double ms) {
        now = ms;
        tm.UpdateTimer();
    }
    TimeManager& tm = TimeManager::Ins();
    double now = 1'000'000;
    std::vector<std::string> log;
    TimeManager::Handler Record(std::string what) {
        return [this, what](int id) { log.push_back(what + ":" + std::to_string(id)); };
    }
};

}  // namespace

TEST_F(TimedActionsTest, IdsAreDistinctAndClosingOneLeavesTheOtherFiring) {
    int a = tm.StartActionToTick(100, Record("a"), nullptr, 0, true);
    int b = tm.StartActionToTick(100, Record("b"), nullptr, 0, true);
    EXPECT_NE(a, b);
    EXPECT_EQ(a, 1);
    FrameAt(now + 100);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:2"}));

    int closing = a;
    tm.CloseToTime(closing);
    EXPECT_EQ(closing, -1);
    log.clear();
    FrameAt(now + 100);
    EXPECT_EQ(log, (std::vector<std::string>{"b:2"}));

    // An id that is not live leaves the variable alone.
    int stale = a;
    tm.CloseToTime(stale);
    EXPECT_EQ(stale, a);
    int never = 12345;
    tm.CloseToTime(never);
    EXPECT_EQ(never, 12345);
}

TEST_F(TimedActionsTest, IdsWrapAroundAndSkipLiveOnes) {
    tm.SetIdCounterForTests(2147483645);
    EXPECT_EQ(tm.StartActionToTick(10, Record("x"), nullptr, 0, true), 2147483646);
    EXPECT_EQ(tm.StartActionToTick(10, Record("x"), nullptr, 0, true), 0);
    EXPECT_EQ(tm.StartActionToTick(10, Record("x"), nullptr, 0, true), 1);
    tm.SetIdCounterForTests(2147483645);  // 2147483646, 0 and 1 are live: skipped
    EXPECT_EQ(tm.StartActionToTick(10, Record("x"), nullptr, 0, true), 2);
}

TEST_F(TimedActionsTest, EndlessActionKeepsItsPeriodsAndAStallDeliversEveryMissedOne) {
    double t = now;
    tm.StartActionToTick(1000, Record("tick"), nullptr, 0, true);
    FrameAt(t + 999);
    EXPECT_TRUE(log.empty());
    FrameAt(t + 1000);
    EXPECT_EQ(log.size(), 1u);
    // The main thread stalls for 3.5 s: the next frame delivers the three periods it missed.
    FrameAt(t + 4500);
    EXPECT_EQ(log.size(), 4u);
    FrameAt(t + 4999);
    EXPECT_EQ(log.size(), 4u);  // due times stay multiples of the period from the start
    FrameAt(t + 5000);
    EXPECT_EQ(log.size(), 5u);
}

TEST_F(TimedActionsTest, CountedActionFiresExactlyThatOftenAndThenClosesWithoutCancel) {
    int id = tm.StartActionToTick(100, Record("tick"), Record("cancel"), 3, true);
    for (int i = 1; i <= 10; ++i) FrameAt(now + 100);
    EXPECT_EQ(log, (std::vector<std::string>{"tick:1", "tick:1", "tick:1"}));
    EXPECT_EQ(tm.dic_Time.count(id), 1u);  // still there until closed
    // Finished by itself: closing it now calls no cancel callback.
    tm.CloseToTime(id);
    FrameAt(now + 100);
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(id, -1);
}

TEST_F(TimedActionsTest, CloseFromInsideItsOwnCallbackRunsTheCancelRightAfter) {
    int id = -1;
    int ticks = 0;
    id = tm.StartActionToTick(
        100,
        [&](int) {
            log.push_back("tick");
            if (++ticks == 2) {
                tm.CloseToTime(id);
                log.push_back("closed");
            }
        },
        [&](int) { log.push_back("cancel"); }, 0, true);
    int other = tm.StartActionToTick(100, Record("other"), nullptr, 0, true);
    FrameAt(now + 100);
    EXPECT_EQ(log, (std::vector<std::string>{"tick", "other:" + std::to_string(other)}));
    log.clear();
    // Two periods queued at once: the close in the first drops the second, the cancel runs
    // right after the closing callback, in the same frame.
    FrameAt(now + 200);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(log[0], "tick");
    EXPECT_EQ(log[1], "closed");
    EXPECT_EQ(log[2], "cancel");
    // The other action moved into the closed one's place: it waits for the next frame.
    EXPECT_EQ(log.size(), 3u);
    log.clear();
    FrameAt(now + 1);
    EXPECT_EQ(log.size(), 2u);  // its two queued periods
    EXPECT_EQ(log[0], "other:" + std::to_string(other));
    log.clear();
    FrameAt(now + 1000);
    for (const auto& e : log) EXPECT_EQ(e.rfind("other", 0), 0u) << e;
}

TEST_F(TimedActionsTest, CloseFromOutsideNeverRunsTheCancelAndDropsQueuedCallbacks) {
    int id = tm.StartActionToTick(100, Record("tick"), Record("cancel"), 0, true);
    now += 300;
    tm.tickSource().Poll();  // three periods queued, not yet delivered
    tm.CloseToTime(id);      // e.g. a button handler
    FrameAt(now);
    FrameAt(now + 1000);
    EXPECT_TRUE(log.empty());
}

TEST_F(TimedActionsTest, NothingIsDeliveredAfterRefreshAll) {
    tm.StartActionToTick(100, Record("a"), Record("cancel-a"), 0, true);
    tm.StartActionToTick(50, Record("b"), Record("cancel-b"), 2, true);
    now += 100;
    tm.tickSource().Poll();
    tm.RefreshAll();
    EXPECT_TRUE(tm.dic_Time.empty());
    EXPECT_TRUE(tm.list_Time.empty());
    FrameAt(now);
    FrameAt(now + 5000);
    EXPECT_TRUE(log.empty());

    // From inside an action's own callback, that action's cancel still runs after it.
    tm.StartActionToTick(
        100,
        [&](int) {
            log.push_back("tick");
            tm.RefreshAll();
        },
        Record("cancel"), 0, true);
    tm.StartActionToTick(100, Record("late"), Record("cancel-late"), 0, true);
    FrameAt(now + 100);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "tick");
    EXPECT_EQ(log[1].rfind("cancel:", 0), 0u);
}

TEST_F(TimedActionsTest, AnActionStartedByACallbackIsReachedInTheSamePass) {
    tm.StartActionToTick(
        100,
        [&](int) {
            log.push_back("outer");
            if (log.size() == 1) tm.StartActionToTick(0, Record("inner"), nullptr, 1, true);
        },
        nullptr, 1, true);
    FrameAt(now + 100);
    EXPECT_EQ(log, (std::vector<std::string>{"outer"}));
    FrameAt(now);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].rfind("inner", 0), 0u);
}

TEST_F(TimedActionsTest, TickThreadDeliveryCallsAtOnce) {
    tm.StartActionToTick(100, Record("direct"), Record("cancel"), 0, false);
    EXPECT_TRUE(tm.list_Time.empty());
    now += 100;
    tm.tickSource().Poll();
    EXPECT_EQ(log.size(), 1u);
    int id = 1;
    tm.CloseToTime(id);  // tick-thread delivery: the cancel runs on the closing thread, at once
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "cancel:1");
}

// On the real tick thread -------------------------------------------------------------------

namespace {
class TickThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        tm.ResetForTests();
        tm.Init();
    }
    void TearDown() override { tm.ResetForTests(); }
    /// Frames of ~1 ms until `done` or `seconds` pass.
    template <class F>
    void FramesUntil(F done, double seconds = 5) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < end) {
            tm.UpdateTimer();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    TimeManager& tm = TimeManager::Ins();
};
}  // namespace

TEST_F(TickThreadTest, ThreadStartsStopsAndRestarts) {
    EXPECT_TRUE(tm.Ticking());
    tm.StopTicking();
    EXPECT_FALSE(tm.Ticking());
    tm.Init();
    EXPECT_TRUE(tm.Ticking());
    int n = 0;
    tm.StartActionToTick(
        5, [&](int) { ++n; }, nullptr, 3, true);
    FramesUntil([&] { return n >= 3; });
    EXPECT_EQ(n, 3);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    tm.UpdateTimer();
    EXPECT_EQ(n, 3);
}

TEST_F(TickThreadTest, AStallOfThreeAndAHalfSecondsDeliversThreeCallbacksInOneFrame) {
    int n = 0;
    tm.StartActionToTick(
        1000, [&](int) { ++n; }, nullptr, 0, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));  // the main thread is busy
    tm.UpdateTimer();
    EXPECT_EQ(n, 3);
}

TEST_F(TickThreadTest, CloseInsideVersusOutsideTheCallback) {
    int ticks = 0, cancels = 0;
    int self = -1;
    self = tm.StartActionToTick(
        5,
        [&](int) {
            if (++ticks == 2) tm.CloseToTime(self);
        },
        [&](int) { ++cancels; }, 0, true);
    FramesUntil([&] { return self == -1; });
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(cancels, 1);

    int otherTicks = 0, otherCancels = 0;
    int other = tm.StartActionToTick(
        5, [&](int) { ++otherTicks; }, [&](int) { ++otherCancels; }, 0, true);
    FramesUntil([&] { return otherTicks > 0; });
    tm.CloseToTime(other);
    int seen = otherTicks;
    FramesUntil([] { return false; }, 0.05);
    EXPECT_EQ(otherCancels, 0);
    EXPECT_EQ(otherTicks, seen);

    // Many actions started and closed while the thread runs (the sanitizer build checks this).
    std::vector<int> ids;
    int fired = 0;
    for (int i = 0; i < 50; ++i)
        ids.push_back(tm.StartActionToTick(
            1 + i % 3, [&](int) { ++fired; }, nullptr, 0, true));
    FramesUntil([&] { return fired > 200; });
    for (int& id : ids) tm.CloseToTime(id);
    tm.RefreshAll();
    int after = fired;
    FramesUntil([] { return false; }, 0.03);
    EXPECT_EQ(fired, after);
}

// Headless runs: the game's clock drives the actions, so frames far faster than real time still
// see an 800 ms action every 0.8 s of game time, and a time scale of 0 holds it.
TEST(TimedActionsGameClock, FollowsGameTimeNotTheWallClock) {
    TimeManager& tm = TimeManager::Ins();
    tm.ResetForTests();
    eng::Time::Reset();
    tm.UseGameClock();
    tm.Init();
    EXPECT_TRUE(tm.OnGameClock());
    std::vector<double> firedAt;
    tm.StartActionToTick(
        800, [&](int) { firedAt.push_back(eng::Time::TimeSinceStart()); }, nullptr, 0, true);
    for (int frame = 0; frame < 600; ++frame) {  // ten game seconds, in a few wall milliseconds
        eng::Time::BeginFrame(1.f / 60.f);
        tm.UpdateTimer();
    }
    ASSERT_EQ(firedAt.size(), 12u);
    for (size_t i = 0; i < firedAt.size(); ++i)
        EXPECT_NEAR(firedAt[i], 0.8 * static_cast<double>(i + 1), 1.0 / 60 + 1e-6);
    eng::Time::SetTimeScale(0);
    for (int frame = 0; frame < 120; ++frame) {
        eng::Time::BeginFrame(1.f / 60.f);
        tm.UpdateTimer();
    }
    EXPECT_EQ(firedAt.size(), 12u) << "paused game time pauses the actions";
    eng::Time::SetTimeScale(1);
    tm.UseWallClock();
    EXPECT_FALSE(tm.OnGameClock());
    EXPECT_FALSE(tm.Ticking());
    tm.ResetForTests();
}
