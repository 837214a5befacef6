/*
 * Prepares the log, asset root and component registries once per process, and clears captured log
 * lines between inputs.
 */
#include "FuzzKit.h"

#include "engine/Engine.h"
#include "engine/assets/AssetStore.h"
#include "engine/platform/Log.h"
#include "game/GameModules.h"

namespace fuzzkit {

void SetUpOnce() {
    // The static's initialiser runs on the first call; later calls cost almost nothing.
    static const bool done = [] {
        eng::Log::SetConsole(false);
        eng::AssetStore::Get().SetRoot(SNOOZE_FUZZ_ASSETS);
        eng::RegisterEngineComponents();
        game::RegisterGameComponents();
        return true;
    }();
    (void)done;
}

void NextInput() { eng::Log::ClearCapture(); }

}  // namespace fuzzkit
