#include "game/core/CavasUiChoose.h"

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"

void CavasUiChoose::Start() {
    canvasScaler = GetComponent<parts::CanvasScaler>();
    if (!canvasScaler) canvasScaler = gameObject().AddComponent<parts::CanvasScaler>();
    eng::Vec2 screen = parts::Screen::Size();
    screenWidth = screen.x;
    screenHeight = screen.y;
    if (screenHeight == 3200 && screenWidth == 1440) {
        canvasScaler->screenMatchMode = parts::CanvasScaler::ScreenMatchMode::Shrink;
        eng::Log::Info("进");
    } else {
        canvasScaler->screenMatchMode = parts::CanvasScaler::ScreenMatchMode::Expand;
        eng::Log::Info("进+1");
    }
}
