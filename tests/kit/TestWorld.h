#pragma once
// TestWorld: a scene for tests, stepped with a fixed frame time, with a seeded random
// source, a reset clock and an empty log capture. One per test.
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

namespace testkit {

/// What every test starts from: the log captured and quiet, the clock reset, the random source
/// seeded, no queued main-thread tasks, the shipped assets as the asset root, the engine's
/// components registered. TestWorld and Phone call it; EndRun puts the time scale back.
void ResetRun(uint64_t seed);
void EndRun();

class TestWorld {
public:
    explicit TestWorld(float frameTime = 1.f / 60.f, uint64_t seed = 1);
    ~TestWorld();

    eng::Scene& scene() { return *scene_; }
    eng::GameObject* Create(std::string name, eng::Transform* parent = nullptr) {
        return scene_->CreateGameObject(std::move(name), parent);
    }
    /// N frames of the fixed frame time.
    void Step(int frames = 1);
    /// As many frames as `seconds` takes (rounded up).
    void StepSeconds(float seconds);
    float frameTime() const { return frameTime_; }

    static bool LogContains(std::string_view text) { return eng::Log::Contains(text); }
    static int LogCount(std::string_view text) { return eng::Log::Count(text); }

private:
    float frameTime_;
    std::unique_ptr<eng::Scene> scene_;
};

}  // namespace testkit
