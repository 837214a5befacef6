/*
 * Picks the size from the first source that has one, in the order override, window, logical size,
 * default.
 */
#include "engine/platform/Screen.h"

#include <SDL.h>

namespace eng {

namespace {
struct ScreenState {
    std::optional<Vec2> override, appLogical;
    SDL_Window* window = nullptr;
};
ScreenState& State() {
    static ScreenState state;
    return state;
}
}  // namespace

Vec2 Screen::Size() {
    const ScreenState& s = State();
    if (s.override) return *s.override;
    if (s.window) {
        int width = 0, height = 0;
        SDL_GetWindowSizeInPixels(s.window, &width, &height);
        // A window that reports a zero side is passed over, and the next source answers.
        if (width > 0 && height > 0) return {static_cast<float>(width), static_cast<float>(height)};
    }
    if (s.appLogical) return *s.appLogical;
    return {720, 1280};
}

void Screen::SetOverride(std::optional<Vec2> size) { State().override = size; }

void Screen::SetApp(std::optional<Vec2> logicalSize, SDL_Window* window) {
    State().appLogical = logicalSize;
    // Clearing the logical size also drops the window pointer, so Size stops querying that window.
    State().window = logicalSize ? window : nullptr;
}

bool Screen::HasWindow() { return State().window != nullptr; }

}  // namespace eng
