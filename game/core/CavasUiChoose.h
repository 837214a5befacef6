#pragma once
// CavasUiChoose: on the main canvas; at start picks how the canvas scales to the screen
// (shrink to fit on a 1440 x 3200 screen, expand on every other).
#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"

class CavasUiChoose : public eng::Component {
public:
    float screenWidth = 0, screenHeight = 0;
    eng::CanvasScaler* canvasScaler = nullptr;
    eng::Transform* rectTransform = nullptr;  // never used

private:
    void Start() override;
};
