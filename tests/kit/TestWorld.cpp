/*
 * Resets the engine's shared state before a scene is built, then drives that scene in equal time
 * steps; on destruction the scene goes first and the time scale is restored after it.
 */
#include "TestWorld.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/assets/AssetStore.h"
#include "engine/platform/MainThread.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"

namespace testkit {

void ResetRun(uint64_t seed) {
    eng::Log::SetConsole(false);
    eng::Log::ClearCapture();
    eng::Time::Reset();
    eng::Random::Seed(seed);
    eng::MainThread::Clear();
    eng::AssetStore::Get().SetRoot(SNOOZE_TEST_ASSETS);
    eng::RegisterEngineComponents();
}

void EndRun() { eng::Time::SetTimeScale(1); }

TestWorld::TestWorld(float frameTime, uint64_t seed) : frameTime_(frameTime) {
    ResetRun(seed);
    scene_ = std::make_unique<eng::Scene>();
}

TestWorld::~TestWorld() {
    scene_.reset();
    EndRun();
}

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) scene_->Step(frameTime_);
}

// The small subtraction absorbs float error: a quotient of 30.00001 gives 30 frames, not 31, while
// 30.5 still gives 31.
void TestWorld::StepSeconds(float seconds) { Step(static_cast<int>(std::ceil(seconds / frameTime_ - 1e-4))); }

}  // namespace testkit
