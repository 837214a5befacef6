#pragma once
// What the UI draws with. A painter puts textured or plain quads on the screen; DevicePainter
// draws through the render device (engine/render), NullUiPainter only counts (benchmarks of
// the UI's own work), tests record.
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/scene/Math.h"

namespace eng {

/// Corners of a quad in screen pixels, in the order top-left, top-right, bottom-right, bottom-left.
struct UiQuad {
    Vec2 corners[4];
    Rect uv{0, 0, 1, 1};  ///< part of the texture (or of `src` when set), 0..1, y down from the top
    Color color;          ///< multiplies the texture (or the plain colour when there is none)
    const Texture* texture = nullptr;
    const IntRect* src = nullptr;  ///< the sprite's pixels in its texture (nullptr: all of it)
};

class UiPainter {
public:
    virtual ~UiPainter() = default;
    /// The size of the screen in pixels.
    virtual Vec2 screenSize() const = 0;
    virtual void Draw(const UiQuad& quad) = 0;
    /// Limits drawing to a rectangle of screen pixels (x, y: top-left); nullptr lifts the limit.
    virtual void SetClip(const Rect* screenRect) = 0;
};

/// Draws on a RenderDevice. A quad becomes one DrawTexture / FillRect (rotated rectangles
/// keep their rotation; a mirrored scale becomes a flip).
class DevicePainter : public UiPainter {
public:
    explicit DevicePainter(RenderDevice& device) : device_(device) {}
    Vec2 screenSize() const override {
        return {static_cast<float>(device_.width()), static_cast<float>(device_.height())};
    }
    void Draw(const UiQuad& quad) override;
    void SetClip(const Rect* screenRect) override;

private:
    RenderDevice& device_;
};

class NullUiPainter : public UiPainter {
public:
    explicit NullUiPainter(Vec2 size = {720, 1280}) : size_(size) {}
    Vec2 screenSize() const override { return size_; }
    void Draw(const UiQuad&) override { ++quads; }
    void SetClip(const Rect*) override {}
    int quads = 0;

private:
    Vec2 size_;
};

}  // namespace eng
