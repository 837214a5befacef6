#pragma once
// SpriteRenderer: draws a sprite at its object's transform in the world pass.
//
/// Template data (all optional):
///   "sprite": "Img/Door0"           asset path (Sprite kind; .svg then .png)
///   "color": "#rrggbbaa" | [r,g,b,a]  tint with alpha, components 0..1 in the array form
///   "flipX": false, "flipY": false
///   "sortingLayer": "Default" | 3     a SortingLayers name or its value
///   "sortingOrder": 0
///   "enabled": true
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

namespace eng {

class SpriteRenderer : public Component, public Drawable {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false, flipY = false;
    int sortingLayer = 0;  ///< a SortingLayers value
    int sortingOrder = 0;

    /// Loads the sprite at `path` (nullptr sprite and a log line when missing).
    void SetSprite(std::string_view path);
    void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
    /// The sprite's world-space bounding box (zero size without a sprite).
    Rect WorldBounds() const;

    void Load(const nlohmann::json& data, const TemplateContext& ctx) override;
    int drawLayer() const override { return sortingLayer; }
    int drawOrder() const override { return sortingOrder; }
    bool WantsDraw() const override { return enabled() && sprite && color.a > 0; }
    void Draw(const WorldView& view) override;
};

/// Reads a colour written as "#rrggbb[aa]" or [r,g,b(,a)] (0..1, or 0..255 when any exceeds 1).
bool ColorFromJson(const nlohmann::json& v, Color& out);

}  // namespace eng
