#pragma once
// The screen's drawable size in pixels: the window's when there is one, the app's logical
// size when headless, 720 x 1280 with no app. Tests can fix it.
#include <optional>

#include "engine/scene/Math.h"

namespace eng {

struct Screen {
    /// The drawable size in pixels (never zero).
    static Vec2 Size();
    /// Fixes the answer of Size() (tests); nullopt returns to the real size.
    static void SetOverride(std::optional<Vec2> size);
};

}  // namespace eng
