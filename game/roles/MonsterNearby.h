#pragma once
// MonsterNearby: whether any living monster stands near a point. The monsters' positions are
// taken at most once a frame (and again whenever a monster comes or goes), so the many turrets
// of a match can tell from a hundred points that nothing is close before they ask the physics
// world, whose search walks every floor and wall shape in the area.
#include "engine/scene/Math.h"

namespace monster_nearby {

/// How far a monster may have walked since its position was taken this frame (more than a
/// frame's walk at any monster's speed): callers widen their radius by it.
constexpr float kStale = 0.25f;

/// True when some living monster's position, as taken this frame, is within `radius` of `at`.
bool Any(eng::Vec2 at, float radius);

}  // namespace monster_nearby
