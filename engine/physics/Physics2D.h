#pragma once
// The queries and settings game code uses: the layer collision matrix, circle and point
// overlaps, ray casts. They act on the physics world of the active scene (none: no hits).
//
/// Layers: 32 named layers (eng::Layers). Box2D filters have only 16 category bits, so we do
/// not use them as bits: our b2ContactFilter asks the full 32 x 32 matrix below with the two
/// objects' layers, and a fixture's categoryBits only hold its object's layer index (0..31) as a
/// cache for the filter and the queries. A change of the matrix, or of an object's layer,
/// re-filters its contacts before the next step (queries, too, see a new layer from then on).
#include <cstdint>
#include <span>

#include "engine/scene/Layers.h"
#include "engine/scene/Math.h"

namespace eng {

class Collider2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    float fraction = 0;
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
public:
    /// Whether layers a and b collide (and report contacts); symmetric; all pairs collide at first.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    /// The layers that collide with `layer`, as a mask.
    static uint32_t GetLayerCollisionMask(int layer);
    static void ResetCollisionMatrix();
    /// Whether ray casts and overlap queries see triggers (default true).
    static bool queriesHitTriggers;

    /// Colliders overlapping the circle whose object's layer is in `layerMask`; fills at most
    /// buffer.size() entries (each collider once) and returns how many it filled.
    static int OverlapCircle(Vec2 centre, float radius, uint32_t layerMask, std::span<Collider2D*> buffer);
    static int OverlapCircle(Vec2 centre, float radius, std::span<Collider2D*> buffer) {
        return OverlapCircle(centre, radius, Layers::kAllLayers, buffer);
    }
    /// The first collider found at `point` on `layerMask`, or nullptr.
    static Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask = Layers::kAllLayers);
    /// The nearest collider along the ray (origin + dir * t, t in 0..distance); `dir` need not be unit.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 dir, float distance, uint32_t layerMask = Layers::kAllLayers);
};

}  // namespace eng
