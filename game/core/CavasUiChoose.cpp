/*
 * Picks the canvas scaling once, when the component starts; a later change of screen size is not
 * followed here.
 */
#include "game/core/CavasUiChoose.h"

#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"

void CavasUiChoose::Start() {
    canvasScaler = GetComponent<eng::CanvasScaler>();
    // Adds a missing scaler, since both branches below write through the pointer.
    if (!canvasScaler) canvasScaler = gameObject().AddComponent<eng::CanvasScaler>();
    eng::Vec2 screen = eng::Screen::Size();
    screenWidth = screen.x;
    screenHeight = screen.y;
    // Both sides must match exactly, so 3200 x 1440 expands.
    if (screenHeight == 3200 && screenWidth == 1440) {
        canvasScaler->screenMatchMode = eng::CanvasScaler::ScreenMatchMode::Shrink;
        eng::Log::Info("canvas: shrunk to fit the 1440 x 3200 screen");
    } else {
        canvasScaler->screenMatchMode = eng::CanvasScaler::ScreenMatchMode::Expand;
        eng::Log::Info("canvas: expanded to fit the screen");
    }
}
