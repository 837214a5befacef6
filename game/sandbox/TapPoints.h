#pragma once
// Where a finger goes to touch something: the screen pixel (720 x 1280, origin top-left) of a
// world point through the world camera, and the centre of an interface element. Used by the
// sandbox's input scripts and autopilot and by the tests that play as a player does.
#include <optional>

#include "engine/scene/Math.h"

namespace eng {
class RectTransform;
class Input;
}  // namespace eng

namespace tap_points {

/// The screen pixel of a world point (nullopt without a world camera).
std::optional<eng::Vec2> OfWorld(eng::Vec2 world);
/// The screen pixel of the centre of an interface element (nullopt when it has no canvas).
std::optional<eng::Vec2> OfUi(const eng::RectTransform& rect);

/// A tap through the app's input: down at the next frame begin, up at the one after.
/// Give a finger id that no one else holds (the joystick's thumb may be down).
class Tapper {
public:
    explicit Tapper(int fingerId = 7) : finger_(fingerId) {}
    /// Starts a tap at `screen` (ignored while one is under way).
    bool Tap(eng::Input& input, eng::Vec2 screen);
    /// Call once per frame: lifts the finger the frame after it went down.
    void Update(eng::Input& input);
    bool Busy() const { return downFrames_ > 0; }

private:
    int finger_;
    int downFrames_ = 0;
    eng::Vec2 at_;
};

}  // namespace tap_points
