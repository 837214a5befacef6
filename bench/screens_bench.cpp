// A whole match frame as the player sees it, drawn by the software renderer off screen (720 x 1280):
// the sandbox's normal match with the match panel (portraits, purse, countdown, props bar), the
// tips overlay with a tip rising all the time, the click effect of the slow-down prop, the bed's
// coin bursts and the doors' sparks, 20 turrets on the screen each firing at a monster held before
// it, and 40 more monsters walking and hitting the doors (which hold): 60 monsters in all.
// Counters: median_ms, p95_ms and p99_ms of one frame (scene step and drawing), monsters_alive. The
// measured frames go through benchrun::MeasuredStep, so callgrind can count them alone.
// SNOOZE_BENCH_HIDE=GamePanel (or TryTipsPanel) leaves a panel out, SNOOZE_BENCH_HIDE_PART=<control>
// one control of the match panel (e.g. obj_Roles), to see what each costs; SNOOZE_BENCH_EVENTS=1
// prints the match's event lines; SNOOZE_BENCH_SHOT=<file.png> saves the last frame (to compare
// pictures before and after a drawing change).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchRun.h"
#include "engine/Engine.h"
#include "engine/assets/AssetStore.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "engine/ui/UiSystem.h"
#include "game/GameModules.h"
#include "game/builds/Battery_B.h"
#include "game/builds/Door_D.h"
#include "game/config/ConfigTools.h"
#include "game/core/MessageManager.h"
#include "game/core/PanelParts.h"
#include "game/core/TimeManager.h"
#include "game/core/UiManager.h"
#include "game/roles/MonsterRole.h"
#include "game/roles/RoleBlood.h"
#include "game/roles/RoleManager.h"
#include "game/roles/SelfRole.h"
#include "game/sandbox/MatchSandbox.h"
#include "game/ui/match/GamePanel.h"
#include "game/world/DataCenter.h"

namespace {

using benchrun::Clock;
using benchrun::kDt;

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

void MatchFrameWithScreens(benchmark::State& state) {
    benchrun::FreshRun(false);
    eng::Scene scene;
    eng::Renderer* renderer = eng::InstallRenderer(scene, eng::RenderDevice::CreateOffscreen());
    renderer->skipUnchangedFrames = false;  // what is measured is the drawing, so every frame is drawn
    eng::InstallUi(scene);
    MatchSandbox::Options options;
    options.seed = benchrun::kMatchSeed;
    MatchSandbox::MatchDriver* driver = MatchSandbox::Create(options, [](double t, const std::string& e) {
        if (std::getenv("SNOOZE_BENCH_EVENTS")) std::fprintf(stderr, "%.2f %s\n", t, e.c_str());
    });
    if (!driver) {
        state.SkipWithError("no main scene");
        return;
    }
    driver->gameObject().AddComponent<MatchSandbox::Autopilot>();
    const auto until = Clock::now() + std::chrono::seconds(120);
    while (!driver->ClockStarted() && !driver->Over() && Clock::now() < until) scene.Step(kDt);
    for (int i = 0; i < 60 * 30 && !(driver->Player() && driver->Player()->CityTarget()); ++i) scene.Step(kDt);
    if (!driver->Player() || !driver->Player()->CityTarget()) {
        state.SkipWithError("the player did not reach a bed");
        return;
    }
    scene.Step(kDt);
    for (auto* d : DataCenter::Ins()._grid->GetComponentsInChildren<Door_D>())
        if (d->Blood()) d->Blood()->SetInv(true);
    RoleManager& rm = RoleManager::Ins();
    // Past the clock's release of the held monster, so the ones held here stay put.
    while (driver->ClockTime() < 37) scene.Step(kDt);
    // 20 turrets on the screen around the player, each firing at a monster held 1.2 above it that
    // never dies; the other 40 monsters walk their way and hit the doors.
    const eng::Vec2 me = driver->Player()->transform().position();
    eng::Transform* map = &DataCenter::Ins()._grid->transform();
    int turrets = 0;
    std::vector<eng::Ref<Battery_B>> placed;
    for (int gy = 0; gy < 5; ++gy)
        for (int gx = 0; gx < 4; ++gx) {
            const eng::Vec2 at =
                me + eng::Vec2{-4.5f + 3.f * static_cast<float>(gx), -8.f + 3.6f * static_cast<float>(gy)};
            eng::GameObject* obj = eng::Instantiate("Prefab/battery_obj", map);
            auto* b = obj ? obj->GetComponent<Battery_B>() : nullptr;
            if (!b) continue;
            obj->transform().SetPosition(at);
            b->Init(ConfigTools::Ins().GetBatteryData(0), 0);
            ++turrets;
            placed.push_back(b);
            auto* held = rm.CreatMonster(false)->GetComponent<Role::MonsterRole>();
            held->_state = MonsterState::NoMove;
            held->transform().SetPosition(at + eng::Vec2{0, 1.2f});
            if (held->Blood()) held->Blood()->SetInv(true);
        }
    while (rm.MonsterNum < 60) rm.CreatMonster(true);
    for (int i = 0; i < 120; ++i) scene.Step(kDt);  // on their way, the props bar shown
    auto* panel = dynamic_cast<GamePanel*>(UiManager::Ins().uidic[PanelName::GamePanel].get());

    // SNOOZE_BENCH_HIDE=GamePanel|TryTipsPanel: that panel is left out (to see what it costs).
    if (const char* hide = std::getenv("SNOOZE_BENCH_HIDE"))
        for (auto& [name, p] : UiManager::Ins().uidic)
            if (p && p->gameObject().name().rfind(hide, 0) == 0) p->gameObject().SetActive(false);
    if (const char* part = std::getenv("SNOOZE_BENCH_HIDE_PART"))
        if (panel)
            if (eng::Transform* t = panel->transform().FindDeep(part)) t->gameObject().SetActive(false);
    std::vector<double> ms;
    long frame = 0;
    for (auto _ : state) {
        // A new tip every half second, and the slow-down prop's click effect (one use a match).
        if (frame % 30 == 0) MessageManager::Ins().BroadCast(LocalMsg::ShowTipsText, std::string("大地都在颤抖"));
        if (frame % 45 == 0 && panel && panel->PropCount(0) > 0) panel->OnPropButton(0);
        ++frame;
        const auto t0 = Clock::now();
        benchrun::MeasuredStep(scene);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    if (const char* shot = std::getenv("SNOOZE_BENCH_SHOT")) renderer->SaveScreenshot(shot);
    state.counters["median_ms"] = Percentile(ms, 0.5);
    state.counters["p95_ms"] = Percentile(ms, 0.95);
    state.counters["p99_ms"] = Percentile(ms, 0.99);
    state.counters["monsters_alive"] = static_cast<double>(rm.monster_List.size());
    state.counters["draws"] = renderer->lastDrawCalls();
    if (const eng::PreparedCopies* copies = renderer->device().preparedCopies())  // pictures kept at their drawn size
        state.counters["prepared_mpx"] = static_cast<double>(copies->preparedPixels()) / 1e6;
    state.counters["turrets"] = turrets;
    int shots = 0;
    for (auto& b : placed) shots += b ? b->Shots() : 0;
    state.counters["shots"] = shots;
    TimeManager::Ins().StopTicking();
}
BENCHMARK(MatchFrameWithScreens)->Iterations(60 * 20)->Unit(benchmark::kMillisecond);

}  // namespace
