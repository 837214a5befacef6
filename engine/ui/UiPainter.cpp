#include "engine/ui/UiPainter.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>

#include "engine/assets/AssetStore.h"
#include "engine/platform/Log.h"

namespace eng {

namespace {
// Every painter gets a new generation; a texture made for an older (maybe freed) renderer
// is never touched again, only re-made.
std::atomic<unsigned> gGeneration{1};
unsigned gLiveGeneration = 0;

Uint8 ToByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }
}  // namespace

UiTexture::UiTexture(SDL_Surface* surface) {
    if (!surface) return;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* conv = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        surface = conv;
    }
    surface_ = surface;
    if (surface_) {
        w_ = surface_->w;
        h_ = surface_->h;
    }
}

UiTexture::~UiTexture() {
    if (texture_ && generation_ == gLiveGeneration) SDL_DestroyTexture(texture_);
    if (surface_) SDL_FreeSurface(surface_);
}

SDL_Texture* UiTexture::TextureFor(SDL_Renderer* renderer, unsigned generation) const {
    if (!surface_) return nullptr;
    if (texture_ && owner_ == renderer && generation_ == generation) return texture_;
    if (texture_ && generation_ == gLiveGeneration && generation_ != generation) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTextureFromSurface(renderer, surface_);
    if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    owner_ = renderer;
    generation_ = generation;
    return texture_;
}

std::shared_ptr<UiSprite> UiSprite::Load(std::string_view path) {
    auto& store = AssetStore::Get();
    static bool registered = false;
    if (!registered) {
        registered = true;
        store.RegisterLoader<UiSprite>({".png", ".svg"}, [](const std::filesystem::path& file) -> std::shared_ptr<UiSprite> {
            SDL_Surface* s = IMG_Load(file.string().c_str());
            if (!s) {
                Log::Error("UI sprite {}: {}", file.string(), IMG_GetError());
                return nullptr;
            }
            auto sprite = std::make_shared<UiSprite>();
            sprite->texture = std::make_shared<UiTexture>(s);
            sprite->path = file.stem().string();
            return sprite;
        });
    }
    auto sprite = store.Load<UiSprite>(path);
    if (!sprite) Log::Error("UI sprite missing: {}", path);
    return sprite;
}

SdlUiPainter::SdlUiPainter(SDL_Renderer* renderer) : renderer_(renderer), generation_(gGeneration++) {
    gLiveGeneration = generation_;
}

SdlUiPainter::~SdlUiPainter() {
    if (gLiveGeneration == generation_) gLiveGeneration = 0;
}

Vec2 SdlUiPainter::screenSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlUiPainter::Draw(const UiQuad& q) {
    if (q.color.a <= 0.001f) return;
    SDL_Color c{ToByte(q.color.r), ToByte(q.color.g), ToByte(q.color.b), ToByte(q.color.a)};
    SDL_Texture* tex = q.texture ? q.texture->TextureFor(renderer_, generation_) : nullptr;
    if (q.texture && !tex) return;
    const float u0 = q.uv.x, v0 = q.uv.y, u1 = q.uv.x + q.uv.w, v1 = q.uv.y + q.uv.h;
    SDL_Vertex v[4] = {
        {{q.corners[0].x, q.corners[0].y}, c, {u0, v0}},
        {{q.corners[1].x, q.corners[1].y}, c, {u1, v0}},
        {{q.corners[2].x, q.corners[2].y}, c, {u1, v1}},
        {{q.corners[3].x, q.corners[3].y}, c, {u0, v1}},
    };
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    if (!tex) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, tex, v, 4, kIndices, 6);
}

void SdlUiPainter::SetClip(const Rect* r) {
    if (!r) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect rc{static_cast<int>(std::floor(r->x)), static_cast<int>(std::floor(r->y)),
                static_cast<int>(std::ceil(r->w)), static_cast<int>(std::ceil(r->h))};
    if (rc.w <= 0 || rc.h <= 0) rc = {0, 0, 0, 0};
    SDL_RenderSetClipRect(renderer_, &rc);
}

}  // namespace eng
