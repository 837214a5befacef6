// A normal match with its five rivals, headless at a fixed 60 frames per second without
// drawing, through the sandbox's set-up (shipped maps, tables, templates; the player walked to
// a bed, then building, by the building autopilot). Every door holds once its owner lies down, so
// the rivals live and build for the whole run and the monsters crowd at the doors: the clock
// start to the fifteenth wave.
//   FifteenWaves/rivals:1  the five rivals lie down and build every 0.8 s of game time
//   FifteenWaves/rivals:0  the same match with the rivals taken out before they move
// Counters: sim_per_wall = simulated seconds per wall second; median_frame_us; waves;
// rival_levels = door and bed levels the rivals bought; rivals_alive at the end. (Without their
// doors held the rivals die before the fifteenth wave and the match is won: all doors hold.)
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
#include "game/builds/Chair_C.h"
#include "game/builds/Door_D.h"
#include "game/core/MessageManager.h"
#include "game/core/TimeManager.h"
#include "game/roles/NPCControl.h"
#include "game/roles/RoleBlood.h"
#include "game/roles/RoleManager.h"
#include "game/sandbox/AutopilotStrategies.h"
#include "game/sandbox/MatchSandbox.h"
#include "game/world/DataCenter.h"

namespace {

using benchrun::Clock;
using benchrun::kDt;
using benchrun::Match;
using benchrun::MeasuredStep;

void Open(Match& m) {
    benchrun::FreshRun();
    m.scene = std::make_unique<eng::Scene>();
    eng::InstallUi(*m.scene);
    MatchSandbox::Options o;
    o.holdPlayerDoor = true;
    o.seed = benchrun::kMatchSeed;
    m.driver = MatchSandbox::Create(o, [&m](double, const std::string& e) {
        if (e.rfind("wave", 0) == 0) ++m.waves;
    });
    MatchSandbox::AddAutopilot(m.driver->gameObject(), MatchSandbox::Strategy::Builder);
    const auto until = Clock::now() + std::chrono::seconds(120);
    while (!m.driver->ClockStarted() && !m.driver->Over() && Clock::now() < until) m.scene->Step(kDt);
}

/// Takes the rivals out of the match before they move (and with them the win check's reason to end it).
void RemoveRivals() {
    RoleManager& rm = RoleManager::Ins();
    std::vector<eng::GameObject*> rivals;
    for (auto& r : rm.Role_list)
        if (r && r.get() != rm.RoleMain()) rivals.push_back(r.get());
    std::erase_if(rm.Role_list, [&](const eng::Ref<eng::GameObject>& r) { return r.get() != rm.RoleMain(); });
    for (eng::GameObject* r : rivals) eng::DestroyImmediate(r);
    rm.rivalsMade = 0;
}

/// The map's doors, found once.
std::vector<eng::Ref<Door_D>> Doors() {
    std::vector<eng::Ref<Door_D>> doors;
    if (eng::GameObject* map = DataCenter::Ins()._grid.get())
        for (auto* d : map->GetComponentsInChildren<Door_D>()) doors.emplace_back(d);
    return doors;
}

/// Every closed door holds from now on.
void HoldClosedDoors(const std::vector<eng::Ref<Door_D>>& doors) {
    for (auto& d : doors)
        if (d && d->IsClose() && d->Blood()) d->Blood()->SetInv(true);
}

int RivalLevels() {
    int n = 0;
    eng::GameObject* map = DataCenter::Ins()._grid.get();
    if (!map) return 0;
    for (auto* c : map->GetComponentsInChildren<Role::NPCControl>())
        if (Chair_C* bed = c->setChair.get()) n += bed->Leven();
    for (auto* d : map->GetComponentsInChildren<Door_D>())
        if (eng::Transform* master = d->MasterTrs(); master && master->gameObject().CompareTag("npc")) n += d->Leven();
    return n;
}

void FifteenWaves(benchmark::State& state) {
    const bool rivals = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        Match m;
        Open(m);
        if (!m.driver->ClockStarted()) {
            state.SkipWithError("the match did not open");
            return;
        }
        if (!rivals) RemoveRivals();
        const std::vector<eng::Ref<Door_D>> doors = Doors();
        state.ResumeTiming();
        benchrun::FrameTimes frames;
        int frame = 0;
        while (m.waves < 15 && !m.driver->Over() && m.driver->ClockTime() < 600) {
            frames.Step(*m.scene);
            if (++frame % 30 == 0) HoldClosedDoors(doors);
        }
        frames.Report(state);
        state.counters["waves"] = m.waves;
        state.counters["monsters_alive"] = RoleManager::Ins().MonsterNum;
        state.counters["rival_levels"] = RivalLevels();
        state.counters["rivals_alive"] =
            static_cast<double>(RoleManager::Ins().Role_list.size()) - RoleManager::Ins().selfCount;
        state.PauseTiming();
        m.scene.reset();
        TimeManager::Ins().StopTicking();
        state.ResumeTiming();
    }
}
BENCHMARK(FifteenWaves)->ArgName("rivals")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
