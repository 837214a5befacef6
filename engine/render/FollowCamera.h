#pragma once
// FollowCamera: drives the Camera on its own object. Each LateUpdate it moves towards its
// target (stays put without one), keeps the camera's view rectangle inside a bounding
// polygon (the confiner), and adds a decaying shake.
//
/// Confiner: SetBoundsPolygon takes the polygon's points in world units (e.g. a map's
/// PolygonCollider2D world points). The view is clamped into the polygon's bounding box
/// (exact for a rectangle); for any other shape it is then nudged until its corners are
/// inside (exact for convex shapes the view fits in). A view larger than the bounds is centred.
///
/// Shake: each GenerateImpulse() call is one impulse of `impulseStrength` world units, which
/// decays by exp(-shakeDecay * t). The shake moves only what is drawn (Camera::shakeOffset),
/// never the camera's transform, so following and conversions stay steady; the shaken view
/// stays inside the bounds too.
///
/// Template data: "target": path in the template, "damping": 0.15, "offset": [x, y],
/// "impulseStrength": 0.3, "shakeDecay": 6.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace eng {

class Camera;

class FollowCamera : public Component {
public:
    Ref<GameObject> target;
    Vec2 offset;            ///< added to the target's position
    float damping = 0.15f;  ///< seconds to close ~63% of the gap; 0 snaps
    float impulseStrength = 0.3f;
    float shakeDecay = 6.f;  ///< per second

    void SetTarget(GameObject* t) { target = t; }
    void SetBoundsPolygon(std::vector<Vec2> worldPoints);
    void ClearBounds() { bounds_.clear(); }
    const std::vector<Vec2>& boundsPolygon() const { return bounds_; }

    /// One impulse (strength <= 0: impulseStrength).
    void GenerateImpulse(float strength = 0);
    float shakeAmplitude() const { return shake_; }

    /// Jumps straight to the target (clamped), e.g. after a scene load.
    void SnapToTarget();
    /// Where a camera centred at `centre` with view half extents `half` is allowed to be.
    Vec2 Confine(Vec2 centre, Vec2 half) const;

    void Load(const nlohmann::json& data, const TemplateContext& ctx) override;
    void Start() override { SnapToTarget(); }
    void LateUpdate() override;
    void OnDisable() override;

private:
    Camera* camera() const;
    std::vector<Vec2> bounds_;
    bool boundsIsRect_ = false;
    float shake_ = 0;
    uint32_t rng_ = 0x9E3779B9u;  // its own jitter source: shaking must not shift the game's random draws
};

/// Even-odd point-in-polygon test (points on the edge count as inside).
bool PointInPolygon(Vec2 p, const std::vector<Vec2>& poly);

}  // namespace eng
