#pragma once
// What the player reads on the screen, from the interface that is drawn: the texts of the labels
// that are shown (active, enabled, with something to show, not faded out by a canvas group). The
// pixels themselves come from Phone::Screen(); this names what a region of them says.
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"

namespace eng {
class RectTransform;
}

namespace testkit {

/// The texts of the labels under `root` that are drawn, in hierarchy order.
std::vector<std::string> DrawnTexts(eng::GameObject* root);
/// True when `obj` is drawn as far as activity, enabling and canvas-group fading go.
bool IsDrawn(eng::GameObject* obj);
/// The screen pixel (720 x 1280, origin top-left) of an interface element's centre; (-1, -1)
/// when it has no screen place.
eng::Vec2 CentreOf(const eng::RectTransform& rect);

}  // namespace testkit
