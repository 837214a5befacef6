#pragma once
// A browser on a touch screen follows every tap with a mouse press of its own at the same spot
// (for pages that know no touches). The game reads fingers and the mouse alike, so that press
// would be a second tap. This filter drops mouse events that come from the window (not SDL's own
// copies of touches) while a finger is down and for a short while after the last one lifts; a
// mouse used on its own, far from any touch, passes.
#include <SDL.h>

namespace eng {

class TouchMouseFilter {
public:
    static constexpr Uint32 kQuietMs = 800;  ///< how long after a finger lifts its mouse copies may still come

    /// True when `e` should reach the game.
    bool Pass(const SDL_Event& e);

private:
    int fingersDown_ = 0;
    Uint32 lastTouch_ = 0;
    bool touched_ = false;
};

}  // namespace eng
