#pragma once
// ParticleSystem: a burst (and optionally a steady stream) of sprites that fly off with a
// velocity, fall with gravity, and fade out over their lifetime. Particles live in world
// space: moving the emitter does not drag the ones already out. Drawn in the world pass.
//
/// Template data (all optional):
///   "sprite": "Img/Spark"  (or "texture": "Texture2DS/Num" — drawn at its pixel size / 64)
///   "count": 20            particles per Play() burst
///   "rate": 0              particles per second while playing (0: burst only)
///   "duration": 1          seconds a looping/streaming system emits; "loop": false
///   "lifetime": [0.5, 1]   seconds, "speed": [1, 3] units/s, "direction": 90, "spread": 360 (degrees)
///   "gravity": [0, 0]      units/s², "size": [1, 1] start and end scale
///   "color": "#ffffffff", "fade": true (alpha to 0 over the lifetime)
///   "playOnAwake": false, "sortingLayer", "sortingOrder"
#include <memory>
#include <vector>

#include "engine/render/Drawable.h"
#include "engine/scene/Component.h"

namespace eng {

class ParticleSystem : public Component, public Drawable {
public:
    std::shared_ptr<Sprite> sprite;
    /// The bounds a template's numbers must keep (beyond them it is refused by name): particles
    /// alive at once (also the largest burst), particles a second, seconds of emission.
    static constexpr int kMaxParticles = 2000;
    static constexpr float kMaxRate = 10000.f, kMaxDuration = 3600.f;

    int count = 20;
    float rate = 0, duration = 1;
    bool loop = false;
    float lifetimeMin = 0.5f, lifetimeMax = 1.f;
    float speedMin = 1, speedMax = 3;
    float direction = 90, spread = 360;
    Vec2 gravity;
    float startSize = 1, endSize = 1;
    Color color = Color::White();
    bool fade = true;
    bool playOnAwake = false;
    int sortingLayer = 0, sortingOrder = 0;

    /// Emits a burst of `count` now and starts the stream (rate > 0) for `duration` (forever when loop).
    void Play();
    /// Stops emitting; particles already out live on.
    void Stop();
    /// Removes every particle (emission state unchanged).
    void Clear();
    /// True while emitting or while any particle is alive.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    size_t particleCount() const { return particles_.size(); }

    void Load(const nlohmann::json& data, const TemplateContext& ctx) override;
    void Awake() override;
    void Update() override;
    int drawLayer() const override { return sortingLayer; }
    int drawOrder() const override { return sortingOrder; }
    bool WantsDraw() const override { return enabled() && sprite && !particles_.empty(); }
    void Draw(const WorldView& view) override;

private:
    struct Particle {
        Vec2 pos, vel;
        float age = 0, life = 1, rot = 0;
    };
    void Emit(int n);
    float Rand(float lo, float hi);
    std::vector<Particle> particles_;
    bool emitting_ = false;
    float emitTime_ = 0, emitCarry_ = 0;
    uint32_t rng_ = 0x2545F491u;  // its own source: effects must not shift the game's random draws
};

}  // namespace eng
