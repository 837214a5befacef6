/*
 * Registers the loader for sound clips and reports the screen size from the first source that has
 * one: the override, the window's pixels, the app's logical size, then 720 x 1280.
 */
#include "game/core/StandIns.h"

#include <SDL.h>

#include "engine/assets/AssetStore.h"
#include "engine/platform/App.h"

namespace standin {

namespace {
std::optional<eng::Vec2>& ScreenOverride() {
    static std::optional<eng::Vec2> size;
    return size;
}
}  // namespace

void RegisterAssetKinds() {
    // The loader keeps only the file's path; it neither opens nor decodes the sound.
    eng::AssetStore::Get().RegisterLoader<AudioClip>({".wav", ".ogg"}, [](const std::filesystem::path& f) {
        return std::make_shared<AudioClip>(AudioClip{f});
    });
}

eng::Vec2 Screen::Size() {
    if (ScreenOverride()) return *ScreenOverride();
    if (eng::App* app = eng::App::Current()) {
        if (SDL_Window* w = app->window()) {
            int width = 0, height = 0;
            SDL_GetWindowSizeInPixels(w, &width, &height);
            // A zero width or height falls through to the logical size.
            if (width > 0 && height > 0) return {static_cast<float>(width), static_cast<float>(height)};
        }
        return {static_cast<float>(app->config().logicalWidth), static_cast<float>(app->config().logicalHeight)};
    }
    return {720, 1280};
}

void Screen::SetOverride(std::optional<eng::Vec2> size) { ScreenOverride() = size; }

}  // namespace standin
