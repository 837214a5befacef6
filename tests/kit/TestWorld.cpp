#include "TestWorld.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/assets/AssetStore.h"
#include "engine/platform/MainThread.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"

namespace testkit {

TestWorld::TestWorld(float frameTime, uint64_t seed) : frameTime_(frameTime) {
    eng::Log::SetConsole(false);
    eng::Log::ClearCapture();
    eng::Time::Reset();
    eng::Random::Seed(seed);
    eng::MainThread::Clear();
    eng::AssetStore::Get().SetRoot(SNOOZE_TEST_ASSETS);
    eng::RegisterEngineComponents();
    scene_ = std::make_unique<eng::Scene>();
}

TestWorld::~TestWorld() {
    scene_.reset();
    eng::Time::SetTimeScale(1);
}

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) scene_->Step(frameTime_);
}

void TestWorld::StepSeconds(float seconds) { Step(static_cast<int>(std::ceil(seconds / frameTime_ - 1e-4))); }

}  // namespace testkit
