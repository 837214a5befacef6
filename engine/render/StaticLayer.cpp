/*
 * Turns the sprites below an object into a grid of render-target textures and draws those. Bake
 * only collects, sorts and measures the sprites and lays out empty chunks; Draw bakes again when
 * NeedsBake says so, then fills a chunk through RenderChunk the first time it lands on the screen.
 * Place gives the whole-pixel position of a chunk to both Draw and CoversView, so coverage is
 * judged from the positions that drawing uses.
 */
#include "engine/render/StaticLayer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"

namespace eng {

void StaticLayer::Load(const nlohmann::json& data, const TemplateContext& ctx) {
    Component::Load(data, ctx);
    if (auto it = data.find("sortingLayer"); it != data.end())
        sortingLayer = SortingLayers::FromJson(*it, sortingLayer);
    if (auto it = data.find("sortingOrder"); it != data.end()) ctx.reader().Read(data, "sortingOrder", sortingOrder);
    ctx.reader().Read(data, "pixelsPerUnit", pixelsPerUnit);
    ctx.reader().Read(data, "drawAhead", drawAhead);
}

namespace {
// True when every pixel of the device's current target (w x h) is opaque: such a chunk is
// copied, not blended, which the software renderer does several times faster.
bool TargetIsOpaque(RenderDevice& device, int w, int h) {
    SDL_Surface* s = device.ReadPixels(w, h);
    // A failed readback counts as not opaque, which only means the chunk is blended.
    if (!s) return false;
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        // Rows are stepped by pitch, which may be wider than w * 4; the fourth byte of a pixel is
        // its alpha.
        const Uint8* row = static_cast<const Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
        for (int x = 0; x < s->w; ++x)
            if (row[x * 4 + 3] != 255) {
                opaque = false;
                break;
            }
    }
    SDL_FreeSurface(s);
    return opaque;
}
}  // namespace

void StaticLayer::Bake(RenderDevice& device, float ppu) {
    chunks_.clear();
    cols_ = 0;
    sprites_.clear();
    bounds_.clear();
    // Marked done before the early return below, so a layer with nothing to draw counts as baked
    // and does not collect its sprites again every frame.
    dirty_ = false;
    bakedOn_ = device.generation();
    if (ppu <= 0) ppu = pixelsPerUnit > 0 ? pixelsPerUnit : Sprite::kPixelsPerUnit;
    bakedPpu_ = ppu;
    auto sprites = gameObject().GetComponentsInChildren<SpriteRenderer>();
    // Sprites that are disabled or fully transparent at this moment stay out until the next bake.
    sprites.erase(std::remove_if(sprites.begin(), sprites.end(), [](SpriteRenderer* s) { return !s->WantsDraw(); }),
                  sprites.end());
    if (sprites.empty() || !device.sdl()) return;
    // The stable sort keeps the collected order for sprites with equal layer and order.
    std::stable_sort(sprites.begin(), sprites.end(), [](SpriteRenderer* a, SpriteRenderer* b) {
        return std::tie(a->sortingLayer, a->sortingOrder) < std::tie(b->sortingLayer, b->sortingOrder);
    });
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (auto* s : sprites) {
        Rect r = s->WorldBounds();
        sprites_.emplace_back(s);
        bounds_.push_back(r);
        x0 = std::min(x0, r.x);
        y0 = std::min(y0, r.y);
        x1 = std::max(x1, r.x + r.w);
        y1 = std::max(y1, r.y + r.h);
    }
    // At 64 pixels per unit a chunk spans 1024 / 64 = 16 units, so an area of 41 x 46 units takes
    // ceil(2.56) = 3 columns and ceil(2.88) = 3 rows. The minimum of 1 keeps a chunk even when the
    // bounds have no area.
    float chunkWorld = kChunkPixels / ppu;
    int cols = std::max(1, static_cast<int>(std::ceil((x1 - x0) / chunkWorld)));
    int rows = std::max(1, static_cast<int>(std::ceil((y1 - y0) / chunkWorld)));
    cols_ = cols;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // The last column and row take what is left: of 41 units, the third column gets 41 -
            // 32 = 9, which is 576 pixels at 64 per unit.
            Rect w{x0 + c * chunkWorld, y0 + r * chunkWorld, std::min(chunkWorld, x1 - x0 - c * chunkWorld),
                   std::min(chunkWorld, y1 - y0 - r * chunkWorld)};
            int pw = std::max(1, static_cast<int>(std::ceil(w.w * ppu)));
            int ph = std::max(1, static_cast<int>(std::ceil(w.h * ppu)));
            w.w = pw / ppu;  // whole pixels: the chunk draws without stretching
            w.h = ph / ppu;
            chunks_.push_back({w, pw, ph, nullptr});
        }
    }
}

void StaticLayer::RenderChunk(RenderDevice& device, Chunk& chunk) {
    Texture* previousTarget = device.target();
    auto tex = std::make_unique<Texture>(device, chunk.pw, chunk.ph);
    // On failure the chunk keeps a null picture, so Draw skips it and tries again at the next draw
    // that has it in view.
    if (!device.SetTarget(tex.get())) return;
    // Cleared to full transparency, so places without a sprite let the layers behind show through.
    SDL_SetRenderDrawColor(device.sdl(), 0, 0, 0, 0);
    SDL_RenderClear(device.sdl());
    const Rect& w = chunk.world;
    // The view covers just this chunk: the camera sits at its centre and the viewport is the
    // picture's size, so one screen pixel is one texel.
    WorldView bake{device,
                   {w.x + w.w * 0.5f, w.y + w.h * 0.5f},
                   bakedPpu_,
                   static_cast<float>(chunk.pw),
                   static_cast<float>(chunk.ph)};
    for (size_t i = 0; i < sprites_.size(); ++i) {
        const Rect& b = bounds_[i];
        // A sprite that spans several chunks is drawn into each of them, and each target clips it
        // to its own part.
        if (b.x > w.x + w.w || b.x + b.w < w.x || b.y > w.y + w.h || b.y + b.h < w.y) continue;
        if (SpriteRenderer* s = sprites_[i].get()) s->Draw(bake);  // one destroyed since: left out
    }
    // This has to run before the target is restored, because the opacity test reads the current
    // target.
    if (SDL_Texture* t = tex->Acquire(device); t && TargetIsOpaque(device, chunk.pw, chunk.ph)) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        chunk.opaque = true;
    }
    device.SetTarget(previousTarget);
    chunk.tex = std::move(tex);
}

int StaticLayer::drawnChunkCount() const {
    return static_cast<int>(
        std::count_if(chunks_.begin(), chunks_.end(), [](const Chunk& c) { return c.tex != nullptr; }));
}

StaticLayer::Placed StaticLayer::Place(const WorldView& view, const Chunk& ch, bool native) const {
    // World y grows upwards and screen y downwards, so the chunk's top is at y + h.
    Vec2 tl = view.WorldToScreen({ch.world.x, ch.world.y + ch.world.h});
    Vec2 br = view.WorldToScreen({ch.world.x + ch.world.w, ch.world.y});
    // Halves round the same way on both sides of zero: 2.5 gives 3 and -2.5 gives -2.
    Placed p{std::floor(tl.x + 0.5f), std::floor(tl.y + 0.5f), std::floor(br.x + 0.5f), std::floor(br.y + 0.5f)};
    if (native) {  // exactly the texture's size: a plain copy, clipped cheaply at the screen's edge
        p.r = p.l + static_cast<float>(ch.pw);
        p.b = p.t + static_cast<float>(ch.ph);
    }
    return p;
}

bool StaticLayer::NeedsBake(const WorldView& view) const {
    // Baked at the screen's resolution unless told otherwise; a changed zoom bakes again.
    const float want = pixelsPerUnit > 0 ? pixelsPerUnit : view.pixelsPerUnit;
    // The tolerance is 0.1 %: at 64 pixels per unit a difference of up to 0.064 does not bake
    // again.
    if (dirty_ || std::abs(want - bakedPpu_) > 1e-3f * want || bakedOn_ != view.device.generation()) return true;
    for (auto& ch : chunks_)  // a device reset takes the pictures with it
        if (ch.tex && !ch.tex->IsLiveOn(view.device)) return true;
    return false;
}

void StaticLayer::Draw(const WorldView& view) {
    if (NeedsBake(view)) Bake(view.device, pixelsPerUnit > 0 ? pixelsPerUnit : view.pixelsPerUnit);
    // A fixed bake resolution also counts as native while the zoom happens to match it; otherwise
    // the chunk is stretched between its rounded corners.
    const bool native = std::abs(view.pixelsPerUnit - bakedPpu_) <= 1e-3f * bakedPpu_;
    bool drewAPicture = false;
    for (auto& ch : chunks_) {
        const Placed p = Place(view, ch, native);
        if (p.r < 0 || p.l > view.viewW || p.b < 0 || p.t > view.viewH) continue;
        if (!ch.tex) {
            RenderChunk(view.device, ch);
            drewAPicture = true;
        }
        if (!ch.tex) continue;
        view.device.DrawTexture(*ch.tex, nullptr, {p.l, p.t, p.r - p.l, p.b - p.t});
    }
    // Once a frame: a frame that changed is drawn twice (noted, then drawn).
    if (drawAhead && !drewAPicture && aheadFrame_ != Time::FrameCount()) {
        aheadFrame_ = Time::FrameCount();
        DrawNearestAhead(view);
    }
}

void StaticLayer::DrawNearestAhead(const WorldView& view) {
    Chunk* nearest = nullptr;
    float best = 0;
    for (auto& ch : chunks_) {
        if (ch.tex) continue;
        const float dx = ch.world.x + ch.world.w * 0.5f - view.cameraPos.x;
        const float dy = ch.world.y + ch.world.h * 0.5f - view.cameraPos.y;
        // Squared distances are enough for comparing, and a tie keeps the earlier chunk.
        if (!nearest || dx * dx + dy * dy < best) {
            nearest = &ch;
            best = dx * dx + dy * dy;
        }
    }
    if (nearest) RenderChunk(view.device, *nearest);
}

bool StaticLayer::CoversView(const WorldView& view) const {
    // When the next draw would bake again, its new chunks have no pictures yet, so nothing can be
    // promised.
    if (!enabled() || chunks_.empty() || cols_ <= 0 || NeedsBake(view)) return false;
    if (std::abs(view.pixelsPerUnit - bakedPpu_) > 1e-3f * bakedPpu_) return false;  // stretched: edges blend
    for (const auto& ch : chunks_) {
        const Placed p = Place(view, ch, true);
        // A chunk that only touches the screen's edge shows no pixel, so unlike in Draw it does
        // not count here.
        const bool onScreen = !(p.r <= 0 || p.l >= view.viewW || p.b <= 0 || p.t >= view.viewH);
        if (onScreen && (!ch.tex || !ch.opaque)) return false;
    }
    // The grid's columns share their left and right edges, its rows their top and bottom.
    const int rows = static_cast<int>(chunks_.size()) / cols_;
    const Chunk& first = chunks_.front();
    // The first chunk is the bottom left one: it gives the left and bottom edges, the end of its
    // row the right edge, and the start of the last row the top.
    if (Place(view, first, true).l > 0 || Place(view, chunks_[cols_ - 1], true).r < view.viewW) return false;
    if (Place(view, first, true).b < view.viewH || Place(view, chunks_[(rows - 1) * cols_], true).t > 0) return false;
    // A zoom within the tolerance can place full chunks 1025 pixels apart while each is drawn 1024
    // wide, which leaves a gap of one pixel.
    for (int c = 0; c + 1 < cols_; ++c)
        if (Place(view, chunks_[c], true).r < Place(view, chunks_[c + 1], true).l) return false;
    for (int r = 0; r + 1 < rows; ++r)
        if (Place(view, chunks_[r * cols_], true).t > Place(view, chunks_[(r + 1) * cols_], true).b) return false;
    return true;
}

}  // namespace eng
