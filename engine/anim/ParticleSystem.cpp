/*
 * Emits, moves and draws short-lived sprites. Play fires a burst through Emit and may start a
 * stream, which Update feeds through the same Emit before it moves, ages and removes particles;
 * Draw derives size and alpha from age alone. Emission depends on the scene being seen, and an
 * idle system in an unseen scene leaves the update step until Emit puts it back.
 */
#include "engine/anim/ParticleSystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"

namespace eng {
namespace {
// A single number sets both ends, so "speed": 2 makes every particle equally fast; a list needs
// exactly two numbers. Anything else returns false with lo and hi untouched, which keeps the
// caller's defaults.
bool Pair(const nlohmann::json& d, const char* key, float& lo, float& hi) {
    auto it = d.find(key);
    if (it == d.end()) return false;
    if (auto one = json_read::As<float>(*it)) {
        lo = hi = *one;
        return true;
    }
    const auto a = it->is_array() && it->size() == 2 ? json_read::As<float>((*it)[0]) : std::nullopt;
    const auto b = it->is_array() && it->size() == 2 ? json_read::As<float>((*it)[1]) : std::nullopt;
    if (a && b) {
        lo = *a;
        hi = *b;
        return true;
    }
    return false;
}
}  // namespace

// A xorshift generator; its low 24 bits, which a float holds exactly, are scaled so that 0 gives
// lo and 0xFFFFFF gives hi.
float ParticleSystem::Rand(float lo, float hi) {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return lo + (hi - lo) * ((rng_ & 0xFFFFFF) / float(0xFFFFFF));
}

void ParticleSystem::Awake() {
    rng_ ^= static_cast<uint32_t>(GetInstanceID()) * 2654435761u;
    // Xorshift never leaves zero, so every draw would return lo.
    if (rng_ == 0) rng_ = 1;
    if (playOnAwake) Play();
}

// Playing again restarts the stream's clock but keeps the particles already out.
void ParticleSystem::Play() {
    if (!scene().seen()) return;  // nobody would see a particle: none is made
    Emit(count);
    emitting_ = rate > 0;
    emitTime_ = 0;
    emitCarry_ = 0;
}

void ParticleSystem::Stop() { emitting_ = false; }
void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int n) {
    if (!scene().seen()) return;
    SetStepping(kUpdateStep, true);             // back in the frame, if it had rested
    Vec2 origin = transform().drawnPosition();  // from where its emitter is seen
    // However it was set (a template, code), a system never holds more than kMaxParticles.
    n = std::min(n, kMaxParticles - static_cast<int>(particles_.size()));
    for (int i = 0; i < n; ++i) {
        Particle p;
        p.pos = origin;
        // Spread is centred on direction: 90 with a spread of 30 gives angles from 75 to 105
        // degrees.
        float a = (direction + Rand(-spread * 0.5f, spread * 0.5f)) * kDegToRad;
        float s = Rand(speedMin, speedMax);
        p.vel = {std::cos(a) * s, std::sin(a) * s};
        // The floor keeps Draw from dividing by a zero life.
        p.life = std::max(1e-3f, Rand(lifetimeMin, lifetimeMax));
        particles_.push_back(p);
    }
}

void ParticleSystem::Update() {
    if (!emitting_ && particles_.empty()) {
        // Idle where nobody sees it: out of the frame until Play or Emit (most systems wait
        // for their moment all match). A seen one stays, as taking part again costs a gathering.
        if (!scene().seen()) SetStepping(kUpdateStep, false);
        return;
    }
    float dt = Time::DeltaTime();
    if (emitting_) {
        emitTime_ += dt;
        // The carry saves fractions of a particle between frames: rate 20 at 0.016 s adds 0.32, so
        // the fourth frame reaches 1.28, emits one and keeps 0.28.
        emitCarry_ = std::min(emitCarry_ + std::clamp(rate, 0.f, kMaxRate) * dt, static_cast<float>(kMaxParticles));
        int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        Emit(n);
        if (!loop && emitTime_ >= duration) emitting_ = false;
    }
    for (auto& p : particles_) {
        p.vel += gravity * dt;
        p.pos += p.vel * dt;
        p.age += dt;
    }
    // Removal keeps the order, so older particles are still drawn first.
    particles_.erase(
        std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.life; }),
        particles_.end());
}

// Needs a sprite, which WantsDraw checks. With size 1 to 0, a quarter of the life gone gives size
// 0.75 and, when fading, 0.75 of the alpha.
void ParticleSystem::Draw(const WorldView& view) {
    for (auto& p : particles_) {
        float t = std::clamp(p.age / p.life, 0.f, 1.f);
        float size = startSize + (endSize - startSize) * t;
        Color c = color;
        if (fade) c.a *= 1 - t;
        view.DrawSprite(*sprite, Affine2::TRS(p.pos, p.rot, {size, size}), c);
    }
}

void ParticleSystem::Load(const nlohmann::json& data, const TemplateContext& ctx) {
    Component::Load(data, ctx);
    if (auto it = data.find("sprite"); it != data.end() && it->is_string()) sprite = LoadSprite(it->get<std::string>());
    // A texture replaces the sprite when both are given.
    if (auto it = data.find("texture"); it != data.end() && it->is_string())
        sprite = Sprite::FromTexture(LoadTexture(it->get<std::string>()));
    JsonReader& r = ctx.reader();
    r.ReadWithin(data, "count", count, 0, kMaxParticles);
    r.ReadWithin(data, "rate", rate, 0.f, kMaxRate);
    r.ReadWithin(data, "duration", duration, 0.f, kMaxDuration);
    r.Read(data, "loop", loop);
    Pair(data, "lifetime", lifetimeMin, lifetimeMax);
    Pair(data, "speed", speedMin, speedMax);
    Pair(data, "size", startSize, endSize);
    r.Read(data, "direction", direction);
    r.Read(data, "spread", spread);
    // Here a single number sets both axes, so -5 pulls along x as well as y.
    float gx = gravity.x, gy = gravity.y;
    if (Pair(data, "gravity", gx, gy)) gravity = {gx, gy};
    if (auto it = data.find("color"); it != data.end() && !ColorFromJson(*it, color))
        r.Wrong("color", "\"#rrggbb(aa)\" or [r, g, b(, a)]", *it);
    r.Read(data, "fade", fade);
    r.Read(data, "playOnAwake", playOnAwake);
    if (auto it = data.find("sortingLayer"); it != data.end())
        sortingLayer = SortingLayers::FromJson(*it, sortingLayer);
    if (auto it = data.find("sortingOrder"); it != data.end()) r.Read(data, "sortingOrder", sortingOrder);
}

}  // namespace eng
