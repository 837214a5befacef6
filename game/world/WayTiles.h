#pragma once
// The way tiles of the current map (its walk grid's cells, colliders on the "Way" physics
// layer), found by place.
#include "engine/scene/Math.h"

namespace way_tiles {

/// The identity of the way tile nearest `at` among those whose collider reaches within
/// `radius` of it; 0 when there is none. A bed looks within 0.7 for the tile under it, a monster
/// within 0.8 for the tile it stands on.
int NearestWithin(eng::Vec2 at, float radius);

}  // namespace way_tiles
