// Whole matches, headless, through the same set-up as `snooze-tool sandbox`: the shipped maps,
// tables and templates, the player walked by keys (the autopilot holds W/A/S/D through Input).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/UiSystem.h"
#include "game/GameModules.h"
#include "game/builds/Door_D.h"
#include "game/roles/RoleBlood.h"
#include "game/core/MessageManager.h"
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
        // A fresh run of the services, as each test is a new start of the game.
        MessageManager::Ins().ResetForTests();
        RoleManager::Ins().ResetForTests();
        DataCenter::Ins().ClearData();
        eng::InstallUi(w.scene());
        MatchSandbox::Options o;
        o.endless = endless;
        driver = MatchSandbox::Create(o, [this](double t, const std::string& e) {
            if (e.rfind("gameover", 0) == 0) aliveAtGameOver = RoleManager::Ins().MonsterNum;
            events.push_back({t, e});
        });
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
    void TearDown() override { TimeManager::Ins().StopTicking(); }

    std::vector<Event> events;  // before the world: the match reports into it while it is torn down
    int aliveAtGameOver = -1;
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
    // The player's room's door is among the broken ones (rivals' doors may go too), before the end.
    const std::string sit = events[0].what;
    ASSERT_EQ(sit.rfind("sit ", 0), 0u);
    std::optional<double> playersDoor;
    for (auto& e : events)
        if (e.what.rfind("door-broken", 0) == 0 && e.what.substr(12) == sit.substr(4) && !playersDoor) playersDoor = e.t;
    ASSERT_TRUE(playersDoor);
    EXPECT_FALSE(driver->Won());
    EXPECT_EQ(driver->GameOverCount(), 1);
    ASSERT_TRUE(First("gameover"));
    EXPECT_GT(*First("gameover"), *playersDoor);
    // A few seconds more: the game over stays single, every monster still alive dies with the
    // match, and the match is torn down.
    for (int i = 0; i < 180; ++i) w.Step();
    ASSERT_GT(aliveAtGameOver, 0);
    auto over = std::find_if(events.begin(), events.end(), [](const Event& e) { return e.what == "gameover lost"; });
    for (auto it = std::next(over); it != events.end(); ++it) EXPECT_EQ(it->what, "monster-died");
    EXPECT_EQ(events.end() - over, aliveAtGameOver + 1);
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
    std::erase_if(events, [](const Event& e) { return e.what.rfind("rival-sit", 0) == 0; });  // they do lie down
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

TEST_F(MatchE2E, ANormalMatchIsWonWhenTheLastOfTheFiveRivalsDies) {
    // The player's door holds, so the monsters kill the rivals one by one.
    Open(false, true);
    bool held = false;
    while (!driver->Over() && driver->ClockTime() < 900) {
        w.Step();
        if (!held && DataCenter::Ins().CityPlayer) {
            held = true;
            for (auto* d : DataCenter::Ins().CityPlayer->GetComponentsInChildren<Door_D>())
                if (d->Blood()) d->Blood()->SetInv(true);
        }
    }
    ASSERT_TRUE(driver->Over());
    EXPECT_TRUE(driver->Won());
    EXPECT_EQ(driver->GameOverCount(), 1);
    // Five rivals lay down in five rooms, none of them the player's, and died in them.
    std::set<std::string> sat, died;
    const std::string player = events[static_cast<size_t>(std::find_if(events.begin(), events.end(), [](const Event& e) {
                                                               return e.what.rfind("sit ", 0) == 0;
                                                           }) - events.begin())]
                                   .what.substr(4);
    for (auto& e : events) {
        if (e.what.rfind("rival-sit ", 0) == 0) sat.insert(e.what.substr(10));
        if (e.what.rfind("rival-died ", 0) == 0) died.insert(e.what.substr(11));
    }
    EXPECT_EQ(Count("rival-sit"), 5);
    EXPECT_EQ(Count("rival-died"), 5);
    EXPECT_EQ(sat.size(), 5u);
    EXPECT_EQ(died, sat);
    for (auto& room : sat) {
        EXPECT_NE(room.substr(0, room.find(' ')), player);
        EXPECT_NE(room.find(" room "), std::string::npos) << room;
    }
    // Won in the frame after the last rival died.
    auto last = std::find_if(events.rbegin(), events.rend(), [](const Event& e) { return e.what.rfind("rival-died", 0) == 0; });
    ASSERT_TRUE(First("gameover won"));
    EXPECT_NEAR(*First("gameover won") - last->t, 0.0, 1.5 / 60);
    EXPECT_EQ(Count("gameover lost"), 0);
}

TEST_F(MatchE2E, AnEndlessMatchHasNoRivals) {
    Open(true, true);
    RunUntilOver(40);
    EXPECT_EQ(RoleManager::Ins().rivalsMade, 0);
    EXPECT_EQ(Count("rival-sit"), 0);
    for (auto& r : RoleManager::Ins().Role_list) EXPECT_EQ(r.get(), RoleManager::Ins().RoleMain()) << "only the player is hunted";
}

}  // namespace
