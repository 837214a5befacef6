#pragma once
// Cameras. A world Camera is orthographic: `orthographicSize` is half the screen height in
// world units, its position comes from its transform, and it clears to `backgroundColor`.
// The UICamera is screen space at the 720 x 1280 reference resolution.
//
/// Coordinate systems:
///   world  — world units, y up (one unit = one map tile)
///   screen — logical pixels 720 x 1280, origin top-left, y down (what RenderDevice draws in)
///   canvas — UI units = reference pixels, origin bottom-left, y up (UICamera)
///
/// Template data: Camera {"orthographicSize": 8, "backgroundColor": "#202030"};
/// UICamera {"referenceWidth": 720, "referenceHeight": 1280}.
#include "engine/render/Drawable.h"
#include "engine/scene/Component.h"

namespace eng {

class Camera : public Component {
public:
    float orthographicSize = 5;
    Color backgroundColor{0.1f, 0.1f, 0.12f, 1};

    /// The first enabled camera of the active scene (enable order), or nullptr.
    static Camera* Main();

    float PixelsPerUnit() const;
    /// Half the visible width and height in world units.
    Vec2 HalfExtents() const;
    /// The world rectangle the camera sees (shake offset excluded).
    Rect ViewRect() const;
    Vec2 WorldToScreenPoint(Vec2 world) const;
    Vec2 ScreenToWorldPoint(Vec2 screen) const;
    /// The mapping the world pass uses (position plus shake offset).
    WorldView MakeView(RenderDevice& device) const;

    /// Added to the position when drawing only (FollowCamera's shake).
    Vec2 shakeOffset;

    void Load(const nlohmann::json& data, const TemplateContext& ctx) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

class UICamera : public Component {
public:
    float referenceWidth = 720, referenceHeight = 1280;

    static UICamera* Main();
    /// Canvas units (origin bottom-left, y up) to screen pixels (origin top-left) and back.
    Vec2 CanvasToScreen(Vec2 canvas) const;
    Vec2 ScreenToCanvas(Vec2 screen) const;
    /// A world point under `world` camera to canvas units (health bars over characters).
    Vec2 WorldToCanvas(const Camera& world, Vec2 p) const { return ScreenToCanvas(world.WorldToScreenPoint(p)); }

    void Load(const nlohmann::json& data, const TemplateContext& ctx) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace eng
