#pragma once
// Sprites: a texture (or a part of one) with a size in world units and a pivot.
// Asset kinds: `Sprite` and `Texture`, files tried as .svg then .png ("Img/Door0").
// Pixels map to world units at Sprite::kPixelsPerUnit: a 64 px wide image is 1 unit wide.
#include <memory>
#include <string_view>

#include "engine/render/Texture.h"
#include "engine/scene/Math.h"

namespace eng {

struct Sprite {
    static constexpr float kPixelsPerUnit = 64.f;

    std::shared_ptr<Texture> texture;
    IntRect rect;            ///< source pixels in the texture (the whole texture by default)
    Vec2 size;               ///< world units (rect size / pixelsPerUnit)
    Vec2 pivot{0.5f, 0.5f};  ///< 0..1 across the sprite from its lower-left corner; default the centre
    float pixelsPerUnit = kPixelsPerUnit;

    /// Its size in logical (UI) pixels: the picture's own size, whatever density it was
    /// rasterised at. rect is in texels, which are denser for a scaled SVG.
    Vec2 NativeSize() const;

    /// A sprite showing all of `tex`. nullptr when tex is.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> tex, float ppu = kPixelsPerUnit,
                                               Vec2 pivot = {0.5f, 0.5f});
    /// A sprite decoded from an SVG or PNG held in memory.
    static std::shared_ptr<Sprite> FromMemory(std::string_view bytes, bool svg, float ppu = kPixelsPerUnit);
};

/// How SVGs are rasterised: their own pixel size times this (default 1), the screen's device
/// pixels per logical pixel. Set before loading; a change drops the cached pictures, so each is
/// loaded again at the new density (sizes in logical pixels and world units do not change).
void SetSvgRasterScale(float scale);
float SvgRasterScale();

/// Teaches the asset store the Sprite and Texture kinds. RegisterEngineComponents calls it.
void RegisterRenderAssetKinds();

/// The sprite at `path` from the asset store, or nullptr with the log line
/// "sprite not found: <path>". Loads are cached: call it when the sprite changes, not per frame.
std::shared_ptr<Sprite> LoadSprite(std::string_view path);
std::shared_ptr<Texture> LoadTexture(std::string_view path);

}  // namespace eng
