#pragma once
// StaticLayer: bakes every sprite below its object into a few cached textures (chunks of at
// most 1024 x 1024 pixels) and draws those instead, so a 41 x 46 tile map costs a handful of
// draws a frame. While baked, the Renderer does not visit the sprites below it at all:
// put only sprites that do not change under a StaticLayer (a changed one: call MarkDirty).
//
/// The bake follows the camera's zoom: chunks hold screen pixels, so a frame copies them pixel for
/// pixel (no stretching) and a chunk with no transparent pixel is copied without blending.
/// A chunk's picture is drawn the first time the chunk comes into view: a match that stays in one
/// part of its map keeps only those chunks in memory (4 MB each at full size).
///
/// Template data: "sortingLayer", "sortingOrder" as for SpriteRenderer; "pixelsPerUnit" (0: the
/// screen's, rebaked when the zoom changes; a fixed number bakes at that and stretches when drawn);
/// "drawAhead" (false: a chunk's picture is drawn when it first comes into view).
#include <memory>
#include <vector>

#include "engine/render/Drawable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace eng {

class SpriteRenderer;

class StaticLayer : public Component, public Drawable {
public:
    int sortingLayer = 0, sortingOrder = 0;
    float pixelsPerUnit = 0;  ///< bake resolution (texture pixels per world unit); 0: the screen's
    /// Also draw one chunk out of view a frame (the nearest first) while none came into view, so
    /// a camera that moves later (or jumps) finds its chunks drawn: all of them stay in memory.
    bool drawAhead = false;
    static constexpr int kChunkPixels = 1024;

    /// Bake again before the next draw (sprites below changed).
    void MarkDirty() { dirty_ = true; }
    bool baked() const { return !dirty_ && !chunks_.empty(); }
    int chunkCount() const { return static_cast<int>(chunks_.size()); }
    /// Chunks whose picture has been drawn (those that came into view since the last bake).
    int drawnChunkCount() const;
    /// Lays the chunks out on `device` at `ppu` texture pixels per unit (0: `pixelsPerUnit`, else
    /// 64); each chunk's picture follows when it is first drawn. Done automatically at the first
    /// draw, at the screen's resolution.
    void Bake(RenderDevice& device, float ppu = 0);
    /// The resolution of the last bake (texture pixels per world unit).
    float bakedPixelsPerUnit() const { return bakedPpu_; }

    void Load(const nlohmann::json& data, const TemplateContext& ctx) override;
    int drawLayer() const override { return sortingLayer; }
    int drawOrder() const override { return sortingOrder; }
    bool WantsDraw() const override { return enabled(); }
    bool CoversChildren() const override { return enabled(); }
    void Draw(const WorldView& view) override;
    /// Every chunk on the screen already drawn, opaque and copied pixel for pixel, with no gap
    /// between them nor at the screen's edges.
    bool CoversView(const WorldView& view) const override;

private:
    struct Chunk {
        Rect world;
        int pw = 0, ph = 0;  ///< its picture's size in texture pixels
        std::unique_ptr<Texture> tex;
        bool opaque = false;  ///< no transparent pixel in its picture
    };
    /// Where a chunk lands on the screen: left, top, right, bottom in whole pixels.
    struct Placed {
        float l, t, r, b;
    };
    Placed Place(const WorldView& view, const Chunk& ch, bool native) const;
    /// True when a draw on `view` would bake again first.
    bool NeedsBake(const WorldView& view) const;
    /// Draws the picture of the undrawn chunk nearest the view's centre, if any.
    void DrawNearestAhead(const WorldView& view);
    /// Draws one chunk's picture from the sprites below (in bake order).
    void RenderChunk(RenderDevice& device, Chunk& chunk);
    std::vector<Chunk> chunks_;  ///< row by row from the bottom, `cols_` a row
    int cols_ = 0;
    std::vector<Ref<SpriteRenderer>> sprites_;  ///< sprites below, in drawing order, at the last bake
    std::vector<Rect> bounds_;                  ///< their world bounds, same order
    bool dirty_ = true;
    unsigned long bakedOn_ = 0;
    long aheadFrame_ = -1;  // the frame that last drew a chunk ahead
    float bakedPpu_ = 0;
};

}  // namespace eng
