/*
 * Asks the physics engine for the colliders of the "Way" layer that touch a circle and keeps the
 * one whose transform position is nearest the centre, comparing squared distances.
 */
#include "game/world/WayTiles.h"

#include <limits>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/GameObject.h"
#include "game/world/WorldLayers.h"

namespace way_tiles {

int NearestWithin(eng::Vec2 at, float radius) {
    eng::Collider2D* found[16] = {};
    const int n = eng::Physics2D::OverlapCircle(at, radius, 1u << world_layers::Get("Way"), found);
    int nearest = 0;
    float best = std::numeric_limits<float>::max();
    for (int i = 0; i < n; ++i) {
        const eng::Vec2 d = found[i]->transform().position() - at;
        const float dd = d.x * d.x + d.y * d.y;
        // Strictly less, so of two tiles equally far away the one the query listed first is kept.
        if (dd < best) {
            best = dd;
            nearest = found[i]->gameObject().GetInstanceID();
        }
    }
    return nearest;
}

}  // namespace way_tiles
