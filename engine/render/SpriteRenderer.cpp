/*
 * Loads a sprite and its tint from template data and draws it through a world view. Draw hands the
 * object's transform to WorldView::DrawSprite, which splits it into scale, rotation and mirroring,
 * culls what is off screen and issues one textured draw. WorldBounds gives the box that
 * StaticLayer uses to lay out its chunks.
 */
#include "engine/render/SpriteRenderer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/assets/JsonRead.h"
#include "engine/platform/Log.h"
#include "engine/render/SortingLayers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"

namespace eng {

bool ColorFromJson(const nlohmann::json& v, Color& out) {
    if (v.is_string()) return Color::FromHex(v.get<std::string>().c_str(), out);
    if (!v.is_array() || v.size() < 3 || v.size() > 4) return false;
    // Alpha starts at 1 and stays so for three components, since the byte division below touches
    // just the entries given.
    float c[4] = {1, 1, 1, 1};
    bool bytes = false;
    for (size_t i = 0; i < v.size(); ++i) {
        const auto f = json_read::As<float>(v[i]);
        if (!f) return false;
        c[i] = *f;
        if (c[i] > 1.f) bytes = true;
    }
    // One component above 1 makes the whole array bytes: [255, 128, 0] becomes about (1, 0.5, 0)
    // with alpha 1, and the 1 in [255, 1, 0] means 1/255.
    if (bytes)
        for (size_t i = 0; i < v.size(); ++i) c[i] /= 255.f;
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

void SpriteRenderer::SetSprite(std::string_view path) { sprite = LoadSprite(path); }

void SpriteRenderer::Load(const nlohmann::json& data, const TemplateContext& ctx) {
    Component::Load(data, ctx);
    if (auto it = data.find("sprite"); it != data.end() && it->is_string()) SetSprite(it->get<std::string>());
    if (auto it = data.find("color"); it != data.end())
        if (!ColorFromJson(*it, color)) ctx.reader().Wrong("color", "\"#rrggbb(aa)\" or [r, g, b(, a)]", *it);
    ctx.reader().Read(data, "flipX", flipX);
    ctx.reader().Read(data, "flipY", flipY);
    if (auto it = data.find("sortingLayer"); it != data.end())
        sortingLayer = SortingLayers::FromJson(*it, sortingLayer);
    if (auto it = data.find("sortingOrder"); it != data.end() && it->is_number_integer())
        ctx.reader().Read(data, "sortingOrder", sortingOrder);
}

Rect SpriteRenderer::WorldBounds() const {
    if (!sprite) return {};
    Affine2 m = transform().localToWorld();
    // Local corners relative to the pivot: a 2 x 1 sprite with a centred pivot spans (-1, -0.5) to
    // (1, 0.5). All four are transformed because rotation can make any of them the extreme.
    Vec2 lo{-sprite->pivot.x * sprite->size.x, -sprite->pivot.y * sprite->size.y};
    Vec2 hi = lo + sprite->size;
    Vec2 corners[4] = {m.Apply(lo), m.Apply({hi.x, lo.y}), m.Apply(hi), m.Apply({lo.x, hi.y})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (auto& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void SpriteRenderer::Draw(const WorldView& view) {
    // WantsDraw must have passed first, as it is what rules out a null sprite.
    view.DrawSprite(*sprite, transform().drawnLocalToWorld(), color, flipX, flipY);
}

void WorldView::DrawSprite(const Sprite& sprite, const Affine2& m, Color tint, bool flipX, bool flipY) const {
    if (!sprite.texture) return;
    // Decompose the world map into scale and rotation (no shear in our scenes).
    float sx = std::sqrt(m.a * m.a + m.b * m.b);
    float sy = std::sqrt(m.c * m.c + m.d * m.d);
    float det = m.a * m.d - m.b * m.c;
    // A collapsed axis shows nothing and would leave the rotation undefined.
    if (sx < 1e-6f || sy < 1e-6f) return;
    float rot = std::atan2(m.b, m.a) * kRadToDeg;
    // For an x scale of -1, a is -1 and d is 1, so the rotation comes out as 180 degrees; adding a
    // y flip to that equals the x mirror wanted.
    if (det < 0) flipY = !flipY;  // a mirrored map: one axis flipped (x kept, y mirrored)
    float w = sprite.size.x * sx * pixelsPerUnit, h = sprite.size.y * sy * pixelsPerUnit;
    Vec2 p = WorldToScreen({m.tx, m.ty});
    float radius = (w + h);  // generous: covers any rotation about any pivot
    if (p.x + radius < 0 || p.x - radius > viewW || p.y + radius < 0 || p.y - radius > viewH) return;
    // Pivot offset from the top-left in screen pixels. World y runs up and screen y down, hence 1
    // - pivot.y; a flip mirrors the offset so the image turns over about its pivot. With pivot
    // (0.25, 0), w 100 and h 40 it is (25, 40), or (75, 40) with flipX.
    float px = (flipX ? 1 - sprite.pivot.x : sprite.pivot.x) * w;
    float py = (flipY ? sprite.pivot.y : 1 - sprite.pivot.y) * h;
    ScreenRect dst{p.x - px, p.y - py, w, h};
    Vec2 pivot{px, py};
    // The bits match Flip's values: X is 1, Y is 2, both give XY.
    Flip f = static_cast<Flip>((flipX ? 1 : 0) | (flipY ? 2 : 0));
    // World angles run counter-clockwise with y up, while the device takes clockwise degrees, so
    // the sign is reversed.
    device.DrawTexture(*sprite.texture, &sprite.rect, dst, tint, -rot, f, &pivot);
}

}  // namespace eng
