// Whole normal matches on a fixed seed, headless, through the sandbox's set-up: the building
// autopilot (turrets, the bed, repairs, all by taps through the app's input) against the passive
// one (lies down and never builds).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/ui/UiSystem.h"
#include "game/GameModules.h"
#include "game/core/MessageManager.h"
#include "game/core/TimeManager.h"
#include "game/roles/RoleManager.h"
#include "game/sandbox/AutopilotStrategies.h"
#include "game/sandbox/MatchSandbox.h"
#include "game/world/DataCenter.h"
#include "kit/TestWorld.h"
#include "kit/ToolRun.h"

namespace {

// What one match leaves behind: its event lines in order, and the number from the latest "wave "
// line, which stays 0 if none came.
struct Played {
    int lastWave = 0;
    std::vector<std::string> events;
    // Matches only at the start of a line, so "build" also counts "build turret 0", while "upgrade
    // bed" leaves out other upgrades.
    int Count(const std::string& prefix) const {
        return static_cast<int>(
            std::count_if(events.begin(), events.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
    }
};

// Both strategies get the same step and seed, so they differ only in what the autopilot does. The
// inner block destroys the world before the closing resets clear the singletons.
Played Play(MatchSandbox::Strategy strategy, double seconds) {
    Played p;
    {
        MessageManager::Ins().ResetForTests();
        RoleManager::Ins().ResetForTests();
        DataCenter::Ins().ClearData();
        testkit::TestWorld w(1.f / 60.f, 11);
        game::RegisterGameComponents();
        eng::InstallUi(w.scene());
        // The callback holds p by reference, so p is declared outside the block and outlives the
        // world. For "wave 7", substr(5) leaves "7".
        auto* driver = MatchSandbox::Create({}, [&p](double, const std::string& e) {
            p.events.push_back(e);
            if (e.rfind("wave ", 0) == 0) p.lastWave = std::stoi(e.substr(5));
        });
        if (!driver) return p;
        MatchSandbox::AddAutopilot(driver->gameObject(), strategy);
        // This real-time limit covers only the wait for the clock to start; the match loop after
        // it stops on the match's own clock.
        const auto until = std::chrono::steady_clock::now() + testkit::kHangGuard;
        while (!driver->ClockStarted() && !driver->Over() && std::chrono::steady_clock::now() < until) w.Step();
        while (driver->ClockStarted() && !driver->Over() && driver->ClockTime() < seconds) w.Step();
        TimeManager::Ins().StopTicking();
    }
    // The next test of this program starts from a clean run too.
    MessageManager::Ins().ResetForTests();
    RoleManager::Ins().ResetForTests();
    DataCenter::Ins().ClearData();
    return p;
}

TEST(DefenceE2E, TheBuildingAutopilotReachesALaterWaveThanThePassiveOne) {
    const Played passive = Play(MatchSandbox::Strategy::Passive, 600);
    const Played builder = Play(MatchSandbox::Strategy::Builder, 600);
    EXPECT_EQ(passive.Count("build") + passive.Count("upgrade"), 0) << "the passive one never builds";
    EXPECT_GE(builder.Count("build turret 0"), 1);
    EXPECT_GE(builder.Count("upgrade bed"), 1);
    EXPECT_GE(builder.Count("repair"), 1);
    // The margin is strict: if the passive run reached wave 4, the builder must reach at least 7.
    EXPECT_GT(builder.lastWave, passive.lastWave + 2)
        << "passive reached wave " << passive.lastWave << ", builder " << builder.lastWave;
}

}  // namespace
