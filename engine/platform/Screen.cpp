#include "engine/platform/Screen.h"

#include <SDL.h>

#include "engine/platform/App.h"

namespace eng {

namespace {
std::optional<Vec2>& ScreenOverride() {
    static std::optional<Vec2> size;
    return size;
}
}  // namespace

Vec2 Screen::Size() {
    if (ScreenOverride()) return *ScreenOverride();
    if (App* app = App::Current()) {
        if (SDL_Window* w = app->window()) {
            int width = 0, height = 0;
            SDL_GetWindowSizeInPixels(w, &width, &height);
            if (width > 0 && height > 0) return {static_cast<float>(width), static_cast<float>(height)};
        }
        return {static_cast<float>(app->config().logicalWidth), static_cast<float>(app->config().logicalHeight)};
    }
    return {720, 1280};
}

void Screen::SetOverride(std::optional<Vec2> size) { ScreenOverride() = size; }

}  // namespace eng
