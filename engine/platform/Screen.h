#pragma once
// The screen's drawable size in pixels: the window's when there is one, the app's logical
// size when headless, 720 x 1280 with no app. Tests can fix it.
#include <optional>

#include "engine/scene/Math.h"

struct SDL_Window;

namespace eng {

struct Screen {
    /// The drawable size in pixels (never zero).
    static Vec2 Size();
    /// Fixes the answer of Size() (tests); nullopt returns to the real size.
    static void SetOverride(std::optional<Vec2> size);
    /// The running app's window (null when headless) and logical size; the app sets them while
    /// it runs and clears them (nullopt) when it goes.
    static void SetApp(std::optional<Vec2> logicalSize, SDL_Window* window = nullptr);
    /// A running app with a window (false headless and with no app).
    static bool HasWindow();
};

}  // namespace eng
