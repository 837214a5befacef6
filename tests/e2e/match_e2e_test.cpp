// Whole matches, headless, through the same set-up as `snooze-tool sandbox`: the shipped maps,
// tables and templates, the player walked by keys (the autopilot holds W/A/S/D through Input).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/UiSystem.h"
#include "game/GameModules.h"
#include "game/builds/Door_D.h"
#include "game/config/ConfigTools.h"
#include "game/roles/RoleBlood.h"
#include "game/core/TimeManager.h"
#include "game/roles/RoleManager.h"
#include "game/sandbox/MatchSandbox.h"
#include "game/world/DataCenter.h"
#include "kit/TestWorld.h"

namespace {

struct Event {
    double t;
    std::string what;
};

class MatchE2E : public ::testing::Test {
protected:
    void Open(bool endless, bool walk) {
        game::RegisterGameComponents();
        eng::InstallUi(w.scene());
        MatchSandbox::Options o;
        o.endless = endless;
        driver = MatchSandbox::Create(o, [this](double t, const std::string& e) { events.push_back({t, e}); });
        ASSERT_NE(driver, nullptr);
        if (walk) pilot = driver->gameObject().AddComponent<MatchSandbox::Autopilot>();
        // The tables are read on a background thread: wait for them by the wall clock.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!driver->ClockStarted() && !driver->Over() && std::chrono::steady_clock::now() < until) w.Step();
        ASSERT_TRUE(driver->ClockStarted());
    }
    /// Steps until the match is over or `seconds` of clock time have passed.
    void RunUntilOver(double seconds) {
        while (!driver->Over() && driver->ClockTime() < seconds) w.Step();
    }
    std::optional<double> First(const std::string& what) const {
        for (auto& e : events)
            if (e.what == what || e.what.rfind(what + " ", 0) == 0) return e.t;
        return std::nullopt;
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (auto& e : events)
            if (e.what == what || e.what.rfind(what + " ", 0) == 0) ++n;
        return n;
    }
    void TearDown() override {
        TimeManager::Ins().StopTicking();
        CutOff();
    }
    // A match cut off before its game over (the endless one never ends) leaves its monsters
    // counted (closing the scene is no death), its match state and its timed actions queued:
    // the next test starts clean.
    static void CutOff() {
        TimeManager::Ins().ResetForTests();
        DataCenter::Ins().ClearData();
        RoleManager::Ins().ResetForTests();
    }

    std::vector<Event> events;  // before the world: the match reports into it while it is torn down
    testkit::TestWorld w;
    MatchSandbox::MatchDriver* driver = nullptr;
    MatchSandbox::Autopilot* pilot = nullptr;
};

TEST_F(MatchE2E, WalkToABedThenTheMonstersBreakTheDoorAndKill) {
    Open(false, true);
    RunUntilOver(200);
    ASSERT_TRUE(driver->Over());
    ASSERT_TRUE(First("sit"));
    EXPECT_LT(*First("sit"), 30.0);
    ASSERT_TRUE(First("countdown-end"));
    EXPECT_NEAR(*First("countdown-end"), 30.0, 0.05);
    ASSERT_TRUE(First("release"));
    EXPECT_NEAR(*First("release"), 36.0, 0.05);
    ASSERT_TRUE(First("wave"));
    EXPECT_NEAR(*First("wave"), 57.0, 0.05);
    EXPECT_EQ(events[static_cast<size_t>(std::find_if(events.begin(), events.end(), [](const Event& e) { return e.what.rfind("wave", 0) == 0; }) - events.begin())].what,
              "wave 1 2");
    ASSERT_TRUE(First("door-broken"));
    EXPECT_GT(*First("door-broken"), 36.0);
    // The broken door is the player's room's.
    const std::string sit = events[0].what;
    ASSERT_EQ(sit.rfind("sit ", 0), 0u);
    for (auto& e : events)
        if (e.what.rfind("door-broken", 0) == 0) {
            EXPECT_EQ(e.what.substr(12), sit.substr(4));
        }
    EXPECT_FALSE(driver->Won());
    EXPECT_EQ(driver->GameOverCount(), 1);
    ASSERT_TRUE(First("gameover"));
    EXPECT_GT(*First("gameover"), *First("door-broken"));
    // A few seconds more: the game over stays single, every monster still alive dies with the
    // match, and the match is torn down.
    for (int i = 0; i < 180; ++i) w.Step();
    EXPECT_EQ(Count("monster-died"), 3);  // the held one and the first wave's two
    auto over = std::find_if(events.begin(), events.end(), [](const Event& e) { return e.what == "gameover lost"; });
    for (auto it = std::next(over); it != events.end(); ++it) EXPECT_EQ(it->what, "monster-died");
    EXPECT_EQ(events.end() - over, 4);
    EXPECT_EQ(driver->GameOverCount(), 1);
    EXPECT_FALSE(DataCenter::Ins()._grid);
    EXPECT_TRUE(RoleManager::Ins().monster_List.empty());
}

TEST_F(MatchE2E, NotLyingDownLosesAfterTheCountdownAndNoMonsterComes) {
    Open(false, false);
    int most = 0;
    while (!driver->Over() && driver->ClockTime() < 40) {
        w.Step();
        most = std::max(most, RoleManager::Ins().MonsterNum);
    }
    ASSERT_TRUE(driver->Over());
    EXPECT_EQ(most, 0);
    EXPECT_EQ(Count("release") + Count("wave") + Count("sit"), 0);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].what, "countdown-end");
    EXPECT_EQ(events[1].what, "gameover lost");
    EXPECT_NEAR(events[1].t, 30.35, 0.05);
    EXPECT_NEAR(events[1].t - events[0].t, 0.35, 0.02);
    EXPECT_EQ(driver->GameOverCount(), 1);
}

TEST_F(MatchE2E, EndlessClosesEveryOpenDoorOnLyingDown) {
    Open(true, true);
    std::vector<eng::Ref<Door_D>> doors;
    for (auto* d : DataCenter::Ins()._grid->GetComponentsInChildren<Door_D>()) doors.emplace_back(d);
    ASSERT_EQ(doors.size(), 4u);
    for (auto& d : doors) EXPECT_FALSE(d->IsClose());
    while (!First("sit") && driver->ClockTime() < 30) w.Step();
    ASSERT_TRUE(First("sit"));
    w.StepSeconds(0.5f);  // the slide takes 0.3 s
    for (auto& d : doors) {
        ASSERT_TRUE(d);
        EXPECT_TRUE(d->IsClose());
        EXPECT_EQ(d->MasterTrs(), &RoleManager::Ins().RoleMain()->transform());
    }
    // Endless mode has no win check: the clock runs on and releases the held monster.
    RunUntilOver(40);
    EXPECT_TRUE(First("release"));
    EXPECT_EQ(Count("gameover won"), 0);
}

}  // namespace

TEST_F(MatchE2E, ASecondMatchInOneProcessOpensAgainstFullTables) {
    // The simulator opens many matches per process: the second one must wait for its own read
    // of the tables, not open against the tables its start has just emptied.
    auto doorHealth = [] {
        std::vector<float> out;
        for (auto* d : DataCenter::Ins()._grid->GetComponentsInChildren<Door_D>())
            if (d->Blood()) out.push_back(d->Blood()->maxHealth);
        return out;
    };
    Open(false, false);
    w.Step();  // the doors take their health in Start
    const std::vector<float> first = doorHealth();
    ASSERT_FALSE(first.empty());
    EXPECT_GT(first[0], 1.f);
    RunUntilOver(40);  // nobody lies down: lost after the countdown
    ASSERT_TRUE(driver->Over());
    for (int i = 0; i < 60; ++i) w.Step();
    w.scene().DestroyImmediate(&driver->gameObject());
    driver = nullptr;
    for (int i = 0; i < 10; ++i) w.Step();
    events.clear();
    Open(false, false);
    w.Step();
    EXPECT_EQ(doorHealth(), first);
    EXPECT_EQ(ConfigTools::Ins().list_DoorDataList.size(), 11u);
}
