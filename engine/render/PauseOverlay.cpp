/*
 * Registers a draw callback that stays in the layer list and checks the pause state at each call.
 */
#include "engine/render/PauseOverlay.h"

#include "engine/app/App.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextCache.h"

namespace eng {

int InstallPauseOverlay(Renderer& renderer, const App& app, PauseOverlayStyle style) {
    // The callback holds app by reference, so app must outlive the layer, while style is copied.
    return renderer.AddLayer("paused", 5000, [&app, style](RenderDevice& d, Scene&) {
        if (!app.paused()) return;
        const float w = static_cast<float>(d.width()), h = static_cast<float>(d.height());
        d.FillRect({0, 0, w, h}, style.veil);
        if (!style.text.empty()) TextCache::Get().Draw(d, style.text, style.fontSize, {w / 2, h / 2}, style.textColor);
    });
}

}  // namespace eng
