#pragma once
// What the Renderer's world pass draws: components that implement Drawable.
// They are sorted by (sorting layer, sorting order, hierarchy order) and drawn back to front.
#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Math.h"

namespace eng {

class Camera;

/// The world pass's view: the device and the camera's mapping from world to screen.
struct WorldView {
    RenderDevice& device;
    Vec2 cameraPos;            ///< world point at the screen centre (shake included)
    float pixelsPerUnit = 64;  ///< screen pixels per world unit
    float viewW = 720, viewH = 1280;

    Vec2 WorldToScreen(Vec2 w) const {
        return {viewW * 0.5f + (w.x - cameraPos.x) * pixelsPerUnit, viewH * 0.5f - (w.y - cameraPos.y) * pixelsPerUnit};
    }
    /// True when a world-space box around `center` with half extents `half` may be on screen.
    bool MayBeVisible(Vec2 center, Vec2 half) const {
        Vec2 s = WorldToScreen(center);
        float hx = half.x * pixelsPerUnit, hy = half.y * pixelsPerUnit;
        return s.x + hx >= 0 && s.x - hx <= viewW && s.y + hy >= 0 && s.y - hy <= viewH;
    }
    /// Draws `sprite` placed by `world` (position, rotation, scale; negative scale mirrors).
    void DrawSprite(const Sprite& sprite, const Affine2& world, Color tint, bool flipX = false,
                    bool flipY = false) const;
};

class Drawable {
public:
    virtual ~Drawable() = default;
    virtual int drawLayer() const = 0;
    virtual int drawOrder() const = 0;
    /// False skips this frame's draw (disabled, nothing to show).
    virtual bool WantsDraw() const = 0;
    virtual void Draw(const WorldView& view) = 0;
    /// True when this drawable already shows its object's descendants (a baked static layer):
    /// the world pass then skips them.
    virtual bool CoversChildren() const { return false; }
    /// True when this frame's draw will paint every pixel of `view` opaquely (a baked map under the
    /// whole screen): the frame then need not be cleared first.
    virtual bool CoversView(const WorldView& /*view*/) const { return false; }
};

}  // namespace eng
