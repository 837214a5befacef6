#pragma once
// The start of every match benchmark: headless drivers (unless told otherwise), a quiet log,
// a reset clock and seed, the shipped assets, every component type registered, and the match
// services emptied (one process runs several benchmarks, each on a fresh run).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/assets/AssetStore.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "game/GameModules.h"
#include "game/core/MessageManager.h"
#include "game/roles/RoleManager.h"
#include "game/sandbox/MatchSandbox.h"
#include "game/world/DataCenter.h"

namespace benchrun {

constexpr float kDt = 1.f / 60.f;  ///< every benchmark steps fixed 1/60 s frames
/// Every match benchmark opens its match on this seed (MatchSandbox::Options::seed), so each run
/// measures the same match, whatever pace the table reader kept.
constexpr uint64_t kMatchSeed = 7;
using Clock = std::chrono::steady_clock;

/// The measured frames go through here, so a profiler can be told to look at them alone
/// (valgrind --tool=callgrind --fair-sched=yes --toggle-collect='*MeasuredStep*'; fair scheduling lets
/// the table reader's thread finish while the main thread waits for it).
[[gnu::noinline]] inline void MeasuredStep(eng::Scene& scene) { scene.Step(kDt); }

/// The measured frames of a benchmark and what they come to: the median frame, game seconds per
/// wall second, and how many frames.
struct FrameTimes {
    std::vector<double> us;
    double wall = 0;  ///< seconds
    /// One measured frame.
    void Step(eng::Scene& scene) {
        const auto t0 = Clock::now();
        MeasuredStep(scene);
        const double frame = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        us.push_back(frame);
        wall += frame / 1e6;
    }
    void Report(benchmark::State& state) {
        std::sort(us.begin(), us.end());
        state.counters["median_frame_us"] = us.empty() ? 0 : us[us.size() / 2];
        state.counters["sim_per_wall"] = wall > 0 ? static_cast<double>(us.size()) * kDt / wall : 0;
        state.counters["frames"] = static_cast<double>(us.size());
    }
};

/// A sandbox match a benchmark plays, and the waves it has seen.
struct Match {
    std::unique_ptr<eng::Scene> scene;
    MatchSandbox::MatchDriver* driver = nullptr;
    int waves = 0;
};

inline void FreshRun(bool resetServices = true) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    eng::Log::SetConsole(false);
    eng::Time::Reset();
    eng::Random::Seed(7);
    eng::AssetStore::Get().SetRoot(SNOOZE_BENCH_ASSETS);
    eng::RegisterEngineComponents();
    game::RegisterGameComponents();
    if (!resetServices) return;
    MessageManager::Ins().ResetForTests();
    RoleManager::Ins().ResetForTests();
    DataCenter::Ins().ClearData();
}

}  // namespace benchrun
