// Whole matches, headless, at a fixed 60 frames per second and without drawing, through the
// sandbox's set-up (shipped maps, tables, templates; the player walked to a bed by the
// autopilot's finger on the on-screen joystick).
//   Endless100: an endless match, the player in its room, 100 monsters alive walking their way
//               and hitting doors (the doors hold, so the crowd stays).
//   TenWaves:   a normal match from the clock start to the tenth wave (the player's door holds).
// Counters: sim_per_wall = simulated seconds per wall second; median_frame_us.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchRun.h"
#include "engine/Engine.h"
#include "engine/assets/AssetStore.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "engine/ui/UiSystem.h"
#include "game/GameModules.h"
#include "game/builds/Door_D.h"
#include "game/core/MessageManager.h"
#include "game/core/TimeManager.h"
#include "game/roles/RoleBlood.h"
#include "game/roles/RoleManager.h"
#include "game/roles/SelfRole.h"
#include "game/sandbox/MatchSandbox.h"
#include "game/world/DataCenter.h"

namespace {

using benchrun::Clock;
using benchrun::kDt;
using benchrun::Match;
using benchrun::MeasuredStep;

Match& Open(Match& m, bool endless) {
    benchrun::FreshRun();
    m.scene = std::make_unique<eng::Scene>();
    eng::InstallUi(*m.scene);
    MatchSandbox::Options o;
    o.endless = endless;
    o.seed = benchrun::kMatchSeed;
    m.driver = MatchSandbox::Create(o, [&m](double, const std::string& e) {
        if (e.rfind("wave", 0) == 0) ++m.waves;
    });
    m.driver->gameObject().AddComponent<MatchSandbox::Autopilot>();
    // The tables are read on a background thread: wait for them by the wall clock.
    const auto until = Clock::now() + std::chrono::seconds(120);  // generous: profilers run slowly
    while (!m.driver->ClockStarted() && !m.driver->Over() && Clock::now() < until) m.scene->Step(kDt);
    return m;
}

/// Steps until the player lies down, then makes every door unbreakable.
bool LieDownAndHoldTheDoors(Match& m) {
    for (int i = 0; i < 60 * 30; ++i) {
        m.scene->Step(kDt);
        auto* p = m.driver->Player();
        if (p && p->CityTarget()) break;
    }
    auto* p = m.driver->Player();
    if (!p || !p->CityTarget()) return false;
    m.scene->Step(kDt);
    for (auto* d : DataCenter::Ins()._grid->GetComponentsInChildren<Door_D>())
        if (d->Blood()) d->Blood()->SetInv(true);
    return true;
}

void Endless100(benchmark::State& state) {
    Match m;
    Open(m, true);
    if (!m.driver->ClockStarted()) {
        state.SkipWithError("the match did not open");
        return;
    }
    if (!LieDownAndHoldTheDoors(m)) {
        state.SkipWithError("the player did not reach a bed");
        return;
    }
    RoleManager& rm = RoleManager::Ins();
    while (rm.MonsterNum < 100) rm.CreatMonster(true);
    for (int i = 0; i < 60; ++i) m.scene->Step(kDt);  // on their way
    benchrun::FrameTimes frames;
    int fewest = rm.MonsterNum;
    for (auto _ : state) {
        frames.Step(*m.scene);
        fewest = std::min(fewest, rm.MonsterNum);
    }
    frames.Report(state);
    state.counters["monsters_alive_min"] = fewest;
    TimeManager::Ins().StopTicking();
}
BENCHMARK(Endless100)->Iterations(60 * 60)->Unit(benchmark::kMicrosecond);

void TenWaves(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Match m;
        Open(m, false);
        state.ResumeTiming();
        benchrun::FrameTimes frames;
        bool held = false;
        while (m.waves < 10 && !m.driver->Over() && m.driver->ClockTime() < 400) {
            frames.Step(*m.scene);
            auto* p = m.driver->Player();
            if (!held && p && p->CityTarget() && DataCenter::Ins().CityPlayer) {
                held = true;
                if (auto* room = DataCenter::Ins().CityPlayer.get())
                    for (auto* d : room->GetComponentsInChildren<Door_D>())
                        if (d->Blood()) d->Blood()->SetInv(true);
            }
        }
        state.counters["waves"] = m.waves;
        state.counters["monsters_alive"] = RoleManager::Ins().MonsterNum;
        frames.Report(state);
        state.PauseTiming();
        m.scene.reset();
        TimeManager::Ins().StopTicking();
        state.ResumeTiming();
    }
}
BENCHMARK(TenWaves)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
