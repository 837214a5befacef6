#pragma once
// The start of every match benchmark: headless drivers (unless told otherwise), a quiet log,
// a reset clock and seed, the shipped assets, every component type registered, and the match
// services emptied (one process runs several benchmarks, each on a fresh run).
#include <cstdlib>

#include "engine/Engine.h"
#include "engine/assets/AssetStore.h"
#include "engine/platform/Log.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "game/GameModules.h"
#include "game/core/MessageManager.h"
#include "game/roles/RoleManager.h"
#include "game/world/DataCenter.h"

namespace benchrun {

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
