/*
 * Answers the screen size from the first source that has one: the override, the window's drawable,
 * the app's logical size, then a fixed 720 x 1280 when no app exists.
 */
#include "game/core/EngineParts.h"

#include <SDL.h>

#include "engine/platform/App.h"

namespace standin {

namespace {
// A function-local static is built on first use, so the override can be set at any moment, even
// during static initialization.
std::optional<eng::Vec2>& ScreenOverride() {
    static std::optional<eng::Vec2> size;
    return size;
}
}  // namespace

eng::Vec2 Screen::Size() {
    if (ScreenOverride()) return *ScreenOverride();
    if (eng::App* app = eng::App::Current()) {
        if (SDL_Window* w = app->window()) {
            int width = 0, height = 0;
            SDL_GetWindowSizeInPixels(w, &width, &height);
            // Both stay 0 if the query fails, and a size with a zero side is passed over for the
            // logical size.
            if (width > 0 && height > 0) return {static_cast<float>(width), static_cast<float>(height)};
        }
        return {static_cast<float>(app->config().logicalWidth), static_cast<float>(app->config().logicalHeight)};
    }
    return {720, 1280};
}

// Passing nullopt drops the fixed size and returns to the live one.
void Screen::SetOverride(std::optional<eng::Vec2> size) { ScreenOverride() = size; }

}  // namespace standin
