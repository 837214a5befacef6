#pragma once
// PlayerHands: a test plays as a player does. Taps go into the app's input (eng::Input, the
// same path a finger on the screen takes), at screen points, at world points through the world
// camera, or on an interface element; what the player sees is read back from the labels that
// are drawn (active, enabled, not faded out by a canvas group).
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "kit/TestWorld.h"

namespace eng {
class RectTransform;
}

namespace testkit {

class PlayerHands {
public:
    explicit PlayerHands(TestWorld& w, int finger = 3) : w_(w), finger_(finger) {}

    /// Finger down, a frame, finger up, a frame.
    void TapScreen(eng::Vec2 screen);
    /// The same at the screen point of a world point (through the world camera). False when
    /// there is no camera or the point is off the screen (nothing is tapped then).
    bool TapWorld(eng::Vec2 world);
    /// The same at the centre of an interface element. False when it has no screen place.
    bool TapUi(const eng::RectTransform& rect);
    bool TapUi(eng::GameObject* obj);

private:
    TestWorld& w_;
    int finger_;
};

/// The texts of the labels under `root` that are drawn: active, enabled, with something to
/// show and not faded out (every canvas group above lets them show), in hierarchy order.
std::vector<std::string> DrawnTexts(eng::GameObject* root);
/// True when `obj` is drawn as far as activity, enabling and canvas-group fading go.
bool IsDrawn(eng::GameObject* obj);

}  // namespace testkit
