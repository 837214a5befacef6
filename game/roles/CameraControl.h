#pragma once
// CameraControl: once the player lies down, one finger drags the view, within fixed bounds
// per map; before that the following camera tracks the character.
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

class CameraControl : public eng::Component {
public:
    int xMax = 40, xMin = 0, yMax = 45, yMin = 0;
    float xMaxWuJing = 28, xMinWuJing = 0, yMaxWuJing = 20, yMinWuJing = 0;
    eng::Ref<eng::GameObject> m_cam;

    /// One finger went down at screen point p.
    void BeginDrag(eng::Vec2 p);
    void HandleFingerDragMove(eng::Vec2 p);
    eng::Vec2 GetWorldPos(eng::Vec2 p) const;
    void Load(const nlohmann::json& data, const eng::TemplateContext& ctx) override;

private:
    void Update() override;
    eng::Vec2 m_oneFingerDragStartPos;
};
