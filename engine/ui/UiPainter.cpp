#include "engine/ui/UiPainter.h"

#include <cmath>
#include <memory>

namespace eng {

void DevicePainter::Draw(const UiQuad& q) {
    if (q.color.a <= 0.001f) return;
    const Vec2 right = q.corners[1] - q.corners[0];  // along the quad's top edge
    const Vec2 down = q.corners[3] - q.corners[0];   // along its left edge
    const float w = right.Magnitude(), h = down.Magnitude();
    if (w < 1e-3f || h < 1e-3f) return;
    const Vec2 centre = (q.corners[0] + q.corners[2]) * 0.5f;
    // Screen y points down, so atan2 on screen axes gives the clockwise angle DrawTexture wants.
    const float rotation = std::atan2(right.y, right.x) * kRadToDeg;
    // A mirrored quad: its left edge points up the screen once the rotation is undone.
    const bool mirrored = (right.x * down.y - right.y * down.x) < 0;
    ScreenRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    const bool axisAligned = std::abs(rotation) < 0.01f && !mirrored;
    if (!q.texture && axisAligned) {
        // An opaque fill needs no blending; the software renderer blends a screenful in ~6 ms
        // but copies it in 0.2 ms.
        const bool opaque = q.color.a >= 0.999f;
        if (opaque && device_.sdl()) SDL_SetRenderDrawBlendMode(device_.sdl(), SDL_BLENDMODE_NONE);
        device_.FillRect(dst, q.color);
        if (opaque && device_.sdl()) SDL_SetRenderDrawBlendMode(device_.sdl(), SDL_BLENDMODE_BLEND);
        return;
    }
    const Texture* tex = q.texture;
    if (!tex) {  // a turned plain rectangle: a white pixel stretched and turned
        static const std::shared_ptr<Texture> kWhite = [] {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
            if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
            return std::make_shared<Texture>(s);
        }();
        tex = kWhite.get();
    }
    IntRect whole{0, 0, tex->width(), tex->height()};
    const IntRect& base = q.src && q.texture ? *q.src : whole;
    IntRect src{base.x + static_cast<int>(std::lround(q.uv.x * base.w)),
                base.y + static_cast<int>(std::lround(q.uv.y * base.h)), static_cast<int>(std::lround(q.uv.w * base.w)),
                static_cast<int>(std::lround(q.uv.h * base.h))};
    if (src.w <= 0 || src.h <= 0) return;
    if (axisAligned) {
        // Whole pixels keep labels crisp.
        dst = {std::round(dst.x), std::round(dst.y), std::round(dst.w), std::round(dst.h)};
    }
    device_.DrawTexture(*tex, &src, dst, q.color, rotation, mirrored ? Flip::Y : Flip::None);
}

void DevicePainter::SetClip(const Rect* r) {
    if (!r) {
        device_.SetClip(std::nullopt);
        return;
    }
    device_.SetClip(ScreenRect{r->x, r->y, r->w, r->h});
}

}  // namespace eng
