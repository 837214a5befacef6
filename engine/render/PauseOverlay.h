#pragma once
// The paused screen: while the app is paused (focus lost, minimised) a veil dims the last frame
// and a label says so. The engine draws it; the words are the game's.
#include <string>

#include "engine/scene/Math.h"

namespace eng {

class App;
class Renderer;

struct PauseOverlayStyle {
    std::string text;           ///< the label (none: the veil alone)
    Color veil{0, 0, 0, 0.6f};  ///< drawn over the whole screen
    Color textColor{1, 1, 1, 1};
    int fontSize = 64;  ///< screen pixels
};

/// Adds the overlay as a render layer above everything (order 5000). It draws only while
/// `app` is paused. Returns the layer id (Renderer::RemoveLayer).
int InstallPauseOverlay(Renderer& renderer, const App& app, PauseOverlayStyle style);

}  // namespace eng
