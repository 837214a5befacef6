// The defence at speed, headless at a fixed 60 frames per second, through the sandbox's set-up.
//   TurretsUnderFire/1: an endless match, 100 monsters (30 of them held 1.2 from a turret, unkillable,
//                       the rest walking their way and hitting unbreakable doors) and 30 turrets spread
//                       over the map. A turret engages only the first monster its search returns, so
//                       those near the walkers' way keep searching instead (turrets_that_fired says
//                       how many shot; the others pay for a search every frame). TurretsUnderFire/0: the same scene
//                       with the turrets switched off; the difference of the medians is the turrets' share.
//   TurretsUnderFireHeadless: TurretsUnderFire/1 as the simulator plays it, under a renderer on the
//                       null device (nothing drawn, and nothing that only shows is worked out).
//   BuilderWaves15:     a normal match from the clock start to the fifteenth wave with the building
//                       autopilot (its door made unbreakable once it lies down, so the match lasts).
//   BuildMenuOpen:      a tap on an empty tile of the player's room to the frame that draws the menu
//                       (input, layout and drawing of that frame; closing it again is not timed).
// Counters: sim_per_wall = simulated seconds per wall second; median_frame_us; shots.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BenchRun.h"
#include "engine/Engine.h"
#include "engine/assets/AssetStore.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiSystem.h"
#include "game/GameModules.h"
#include "game/builds/Battery_B.h"
#include "game/builds/ClickTipsPanel.h"
#include "game/builds/Door_D.h"
#include "game/builds/Floor_F.h"
#include "game/config/ConfigTools.h"
#include "game/core/MessageManager.h"
#include "game/core/TimeManager.h"
#include "game/roles/MonsterRole.h"
#include "game/roles/RoleBlood.h"
#include "game/roles/RoleManager.h"
#include "game/roles/SelfRole.h"
#include "game/sandbox/AutopilotStrategies.h"
#include "game/sandbox/MatchSandbox.h"
#include "game/world/DataCenter.h"
#include "game/world/WorldLayers.h"

namespace {

using benchrun::Clock;
using benchrun::kDt;
using benchrun::Match;
using benchrun::MeasuredStep;

bool Open(Match& m, bool endless, MatchSandbox::Strategy strategy, bool nullDevice = false) {
    benchrun::FreshRun();
    m.scene = std::make_unique<eng::Scene>();
    if (nullDevice) eng::InstallRenderer(*m.scene, eng::RenderDevice::CreateNull());
    eng::InstallUi(*m.scene);
    MatchSandbox::Options o;
    o.endless = endless;
    o.seed = benchrun::kMatchSeed;
    m.driver = MatchSandbox::Create(o, [&m](double, const std::string& e) {
        if (e.rfind("wave", 0) == 0) ++m.waves;
    });
    if (!m.driver) return false;
    MatchSandbox::AddAutopilot(m.driver->gameObject(), strategy);
    const auto until = Clock::now() + std::chrono::seconds(120);
    while (!m.driver->ClockStarted() && !m.driver->Over() && Clock::now() < until) m.scene->Step(kDt);
    return m.driver->ClockStarted();
}

bool LieDown(Match& m) {
    for (int i = 0; i < 60 * 30 && !RoleManager::Ins().PlayerIsSet(); ++i) m.scene->Step(kDt);
    m.scene->Step(kDt);
    return RoleManager::Ins().PlayerIsSet();
}

void TurretsUnderFireOn(benchmark::State& state, bool turretsOn, bool nullDevice) {
    Match m;
    if (!Open(m, true, MatchSandbox::Strategy::Passive, nullDevice) || !LieDown(m)) {
        state.SkipWithError("the match did not open or the player found no bed");
        return;
    }
    for (auto* d : DataCenter::Ins()._grid->GetComponentsInChildren<Door_D>())
        if (d->Blood()) d->Blood()->SetInv(true);
    // Past the clock's release of the held monster, so the ones held here stay put.
    while (m.driver->ClockTime() < 37) m.scene->Step(kDt);
    // 30 turrets over the map, each with a monster held 1.2 above it that never dies; the grid
    // (3.9 across, 5.3 up) keeps every other turret's monster beyond the search radius of 4, so
    // each turret's search finds its own.
    RoleManager& rm = RoleManager::Ins();
    std::vector<eng::Ref<Battery_B>> turrets;
    eng::Transform* map = &DataCenter::Ins()._grid->transform();
    for (int gy = 0; gy < 4 && turrets.size() < 30; ++gy)
        for (int gx = 0; gx < 8 && turrets.size() < 30; ++gx) {
            const eng::Vec2 at{1.2f + 3.9f * static_cast<float>(gx), 1.5f + 5.3f * static_cast<float>(gy)};
            eng::GameObject* obj = eng::Instantiate("Prefab/battery_obj", map);
            auto* b = obj ? obj->GetComponent<Battery_B>() : nullptr;
            if (!b) continue;
            obj->transform().SetPosition(at);
            b->Init(ConfigTools::Ins().GetBatteryData(0), 0);
            turrets.push_back(b);
            auto* held = rm.CreatMonster(false)->GetComponent<Role::MonsterRole>();
            held->_state = MonsterState::NoMove;
            held->transform().SetPosition(at + eng::Vec2{0, 1.2f});
            if (held->Blood()) held->Blood()->SetInv(true);
        }
    while (rm.MonsterNum < 100) rm.CreatMonster(true);
    for (auto& b : turrets) b->SetEnabled(turretsOn);
    for (int i = 0; i < 60; ++i) m.scene->Step(kDt);
    int shotsBefore = 0;
    for (auto& b : turrets) shotsBefore += b ? b->Shots() : 0;
    benchrun::FrameTimes frames;
    for (auto _ : state) {
        frames.Step(*m.scene);
    }
    int shots = 0;
    for (auto& b : turrets) shots += b ? b->Shots() : 0;
    int standing = 0, firing = 0;
    for (auto& b : turrets)
        if (b) {
            ++standing;
            if (b->Shots() > 0) ++firing;
        }
    state.counters["turrets_standing"] = standing;
    state.counters["turrets_that_fired"] = firing;
    frames.Report(state);
    state.counters["turrets"] = static_cast<double>(turrets.size());
    state.counters["monsters"] = rm.MonsterNum;
    state.counters["shots"] = shots - shotsBefore;
    TimeManager::Ins().StopTicking();
}
void TurretsUnderFire(benchmark::State& state) { TurretsUnderFireOn(state, state.range(0) != 0, false); }
BENCHMARK(TurretsUnderFire)->Arg(0)->Arg(1)->Iterations(60 * 60)->Unit(benchmark::kMicrosecond);
void TurretsUnderFireHeadless(benchmark::State& state) { TurretsUnderFireOn(state, true, true); }
BENCHMARK(TurretsUnderFireHeadless)->Iterations(60 * 60)->Unit(benchmark::kMicrosecond);

void BuilderWaves15(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Match m;
        const bool opened = Open(m, false, MatchSandbox::Strategy::Builder);
        state.ResumeTiming();
        if (!opened) {
            state.SkipWithError("the match did not open");
            return;
        }
        benchrun::FrameTimes frames;
        bool held = false;
        while (m.waves < 15 && !m.driver->Over() && m.driver->ClockTime() < 600) {
            frames.Step(*m.scene);
            if (!held && RoleManager::Ins().PlayerIsSet() && DataCenter::Ins().CityPlayer) {
                held = true;
                for (auto* d : DataCenter::Ins().CityPlayer->GetComponentsInChildren<Door_D>())
                    if (d->Blood()) d->Blood()->SetInv(true);
            }
        }
        int turrets = 0;
        if (DataCenter::Ins()._grid)
            turrets = static_cast<int>(DataCenter::Ins()._grid->GetComponentsInChildren<Battery_B>().size());
        state.counters["waves"] = m.waves;
        state.counters["turrets"] = turrets;
        frames.Report(state);
        state.PauseTiming();
        m.scene.reset();
        TimeManager::Ins().StopTicking();
        state.ResumeTiming();
    }
}
BENCHMARK(BuilderWaves15)->Iterations(1)->Unit(benchmark::kMillisecond);

void BuildMenuOpen(benchmark::State& state) {
    Match m;
    if (!Open(m, false, MatchSandbox::Strategy::Passive) || !LieDown(m)) {
        state.SkipWithError("the match did not open or the player found no bed");
        return;
    }
    eng::NullUiPainter painter;
    eng::UiSystem::For(*m.scene).SetPainter(&painter);
    Floor_F* tile = DataCenter::Ins().CityPlayer->GetComponentInChildren<Floor_F>();
    eng::Camera* cam = eng::Camera::Main();
    if (!tile || !cam) {
        state.SkipWithError("no tile or camera");
        return;
    }
    const eng::Vec2 at = cam->WorldToScreenPoint(tile->transform().position());
    eng::Input& input = eng::Input::Of(*m.scene);
    int shown = 0, quads = 0;
    for (auto _ : state) {
        input.InjectTouch(eng::TouchAction::Down, 3, at);
        const int before = painter.quads;
        m.scene->Step(kDt);  // the tap lands, the menu fills, lays out and draws
        quads += painter.quads - before;
        state.PauseTiming();
        ClickTipsPanel* menu = ClickTipsPanel::Get();
        if (menu && menu->IsShown() && menu->EntryCount() == 2) ++shown;
        input.InjectTouch(eng::TouchAction::Up, 3, at);
        m.scene->Step(kDt);
        input.InjectTouch(eng::TouchAction::Down, 3, {360, 60});  // the blank area: closed again
        m.scene->Step(kDt);
        input.InjectTouch(eng::TouchAction::Up, 3, {360, 60});
        m.scene->Step(kDt);
        state.ResumeTiming();
    }
    state.counters["opened"] = shown;
    state.counters["quads_per_open"] =
        state.iterations() ? static_cast<double>(quads) / static_cast<double>(state.iterations()) : 0;
    TimeManager::Ins().StopTicking();
}
BENCHMARK(BuildMenuOpen)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
