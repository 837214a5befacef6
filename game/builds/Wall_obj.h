#pragma once
// Wall_obj: a room's wall; its children are crack decorations, hidden at first. Every earthquake
// shows a random number of them (from the first on), so the visible cracks only grow.
#include "engine/scene/Component.h"

class Wall_obj : public eng::Component {
public:
    /// Shows children 0 .. c-1 with c drawn from 1 .. n-1 (c = 1 for a wall of one crack).
    void OnShowWallCraze();
};
