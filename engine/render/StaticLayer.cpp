/*
 * Draws the sprites beneath its object as a grid of pre-rendered textures. Draw decides whether
 * the bake is still valid; Bake gathers and sorts the sprites and lays out empty chunks;
 * RenderChunk fills a chunk the first time it comes on screen. sprites_ and bounds_ are parallel
 * arrays in draw order, shared by the last two steps. A new bake discards every chunk, so textures
 * are then made again as they are needed.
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

namespace eng {

void StaticLayer::Load(const nlohmann::json& data, const TemplateContext& ctx) {
    Component::Load(data, ctx);
    if (auto it = data.find("sortingLayer"); it != data.end())
        sortingLayer = SortingLayers::FromJson(*it, sortingLayer);
    if (auto it = data.find("sortingOrder"); it != data.end()) ctx.reader().Read(data, "sortingOrder", sortingOrder);
    ctx.reader().Read(data, "pixelsPerUnit", pixelsPerUnit);
}

namespace {
// True when every pixel of the device's current target (w x h) is opaque: such a chunk is
// copied, not blended, which the software renderer does several times faster.
bool TargetIsOpaque(RenderDevice& device, int w, int h) {
    SDL_Surface* s = device.ReadPixels(w, h);
    // An unreadable target counts as not opaque, which keeps blending on and the picture correct.
    if (!s) return false;
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        // Rows are stepped by pitch, which may exceed w * 4; in RGBA32 the alpha is the fourth
        // byte of each pixel.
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
    sprites_.clear();
    bounds_.clear();
    // These are recorded before the early return below, so a layer with no sprites does not bake
    // again every frame.
    dirty_ = false;
    bakedOn_ = device.generation();
    if (ppu <= 0) ppu = pixelsPerUnit > 0 ? pixelsPerUnit : Sprite::kPixelsPerUnit;
    bakedPpu_ = ppu;
    auto sprites = gameObject().GetComponentsInChildren<SpriteRenderer>();
    sprites.erase(std::remove_if(sprites.begin(), sprites.end(), [](SpriteRenderer* s) { return !s->WantsDraw(); }),
                  sprites.end());
    if (sprites.empty() || !device.sdl()) return;
    // Stable, so sprites equal in layer and order keep the order in which they were gathered.
    std::stable_sort(sprites.begin(), sprites.end(), [](SpriteRenderer* a, SpriteRenderer* b) {
        return std::tie(a->sortingLayer, a->sortingOrder) < std::tie(b->sortingLayer, b->sortingOrder);
    });
    // Inverted limits, so the first sprite's bounds replace all four.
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
    // World width of a full chunk. If chunks were 512 px at 64 per unit, each would cover 8 units,
    // and a 20-unit-wide layer would get 3 columns, the last 4 units wide.
    float chunkWorld = kChunkPixels / ppu;
    int cols = std::max(1, static_cast<int>(std::ceil((x1 - x0) / chunkWorld)));
    int rows = std::max(1, static_cast<int>(std::ceil((y1 - y0) / chunkWorld)));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            Rect w{x0 + c * chunkWorld, y0 + r * chunkWorld, std::min(chunkWorld, x1 - x0 - c * chunkWorld),
                   std::min(chunkWorld, y1 - y0 - r * chunkWorld)};
            // Rounded up so no edge is cut: 3.01 units at 64 is 192.64, so 193 px, and the width
            // becomes 193 / 64. The minimum of 1 keeps a zero-sized area a valid texture.
            int pw = std::max(1, static_cast<int>(std::ceil(w.w * ppu)));
            int ph = std::max(1, static_cast<int>(std::ceil(w.h * ppu)));
            w.w = pw / ppu;  // whole pixels: the chunk draws without stretching
            w.h = ph / ppu;
            chunks_.push_back({w, pw, ph, nullptr});
        }
    }
}

void StaticLayer::RenderChunk(RenderDevice& device, Chunk& chunk) {
    // Restored at the end because the layer may itself be drawing into a texture, as in a window
    // capture; resetting to the screen would send the rest of that frame to the wrong place.
    Texture* previousTarget = device.target();
    auto tex = std::make_unique<Texture>(device, chunk.pw, chunk.ph);
    // On failure chunk.tex stays null, so Draw skips the chunk and tries again next frame.
    if (!device.SetTarget(tex.get())) return;
    // Cleared to transparent so gaps show what lies behind. Going through SDL directly leaves the
    // device's draw call count running, which Clear would restart.
    SDL_SetRenderDrawColor(device.sdl(), 0, 0, 0, 0);
    SDL_RenderClear(device.sdl());
    const Rect& w = chunk.world;
    // A view centred on the chunk at the baked scale, so sprites land at the same relative
    // positions as in the world.
    WorldView bake{device,
                   {w.x + w.w * 0.5f, w.y + w.h * 0.5f},
                   bakedPpu_,
                   static_cast<float>(chunk.pw),
                   static_cast<float>(chunk.ph)};
    for (size_t i = 0; i < sprites_.size(); ++i) {
        const Rect& b = bounds_[i];
        // A sprite crossing a chunk border is drawn into each chunk it touches, and each texture
        // clips its own part.
        if (b.x > w.x + w.w || b.x + b.w < w.x || b.y > w.y + w.h || b.y + b.h < w.y) continue;
        if (SpriteRenderer* s = sprites_[i].get()) s->Draw(bake);  // one destroyed since: left out
    }
    // Must run before the target is restored, since the opacity test reads whatever is bound.
    if (SDL_Texture* t = tex->Acquire(device); t && TargetIsOpaque(device, chunk.pw, chunk.ph))
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    device.SetTarget(previousTarget);
    chunk.tex = std::move(tex);
}

// Counts chunks rendered since the last bake, including those now off screen.
int StaticLayer::drawnChunkCount() const {
    return static_cast<int>(
        std::count_if(chunks_.begin(), chunks_.end(), [](const Chunk& c) { return c.tex != nullptr; }));
}

void StaticLayer::Draw(const WorldView& view) {
    // Baked at the screen's resolution unless told otherwise; a changed zoom bakes again.
    const float want = pixelsPerUnit > 0 ? pixelsPerUnit : view.pixelsPerUnit;
    // The tolerance is relative, 0.1%: at 64 pixels per unit, differences up to 0.064 do not cause
    // a new bake.
    const bool zoomChanged = std::abs(want - bakedPpu_) > 1e-3f * want;
    bool lost = false;  // a device reset takes the pictures with it
    for (auto& ch : chunks_)
        if (ch.tex && !ch.tex->IsLiveOn(view.device)) lost = true;
    if (dirty_ || zoomChanged || lost || bakedOn_ != view.device.generation()) Bake(view.device, want);
    // False when a fixed pixelsPerUnit differs from the view's; chunks are then stretched to fit.
    const bool native = std::abs(view.pixelsPerUnit - bakedPpu_) <= 1e-3f * bakedPpu_;
    for (auto& ch : chunks_) {
        // World y runs up, so the screen's top-left corner comes from the chunk's y + h.
        Vec2 tl = view.WorldToScreen({ch.world.x, ch.world.y + ch.world.h});
        Vec2 br = view.WorldToScreen({ch.world.x + ch.world.w, ch.world.y});
        // Corners are rounded rather than sizes, so stretched neighbours that share a world edge
        // get the same pixel and leave no seam: 100.4 becomes 100 for both.
        float l = std::floor(tl.x + 0.5f), t = std::floor(tl.y + 0.5f);
        float r = std::floor(br.x + 0.5f), b = std::floor(br.y + 0.5f);
        if (native) {  // exactly the texture's size: a plain copy, clipped cheaply at the screen's edge
            r = l + static_cast<float>(ch.pw);
            b = t + static_cast<float>(ch.ph);
        }
        // Culling comes before RenderChunk, so chunks that never come into view cost no texture.
        if (r < 0 || l > view.viewW || b < 0 || t > view.viewH) continue;
        if (!ch.tex) RenderChunk(view.device, ch);
        if (!ch.tex) continue;
        view.device.DrawTexture(*ch.tex, nullptr, {l, t, r - l, b - t});
    }
}

}  // namespace eng
