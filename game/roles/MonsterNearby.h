#pragma once
// MonsterNearby: the living monsters near a point, found in a grid of map cells. The grid is
// built at most once a frame, when a turret first asks (and again whenever a monster comes or
// goes), so a frame without monsters or without turrets builds nothing, and the many turrets of
// a match look only at the few cells around them instead of searching the physics world, whose
// search walks every floor and wall shape in the area.
#include "engine/scene/Math.h"

namespace Role {
class MonsterRole;
}

namespace monster_nearby {

/// How far a monster may have walked since its position was taken this frame (more than a
/// frame's walk at any monster's speed): the grid is read this much wider than asked.
constexpr float kStale = 0.25f;

/// The narrowest a grid cell is, in world units (two map tiles): a turret's engage circle spans
/// at most three cells each way.
constexpr float kCell = 2.f;

/// True when some living monster's position, as taken this frame, is within `radius` of `at`.
bool Any(eng::Vec2 at, float radius);

/// The living monster standing nearest to `at` within `radius` (measured where it stands now,
/// the edge included); of two at the same distance the one spawned first. Null when none is.
Role::MonsterRole* Nearest(eng::Vec2 at, float radius);

}  // namespace monster_nearby
