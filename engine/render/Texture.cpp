#include "engine/render/Texture.h"

#include <SDL_image.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/platform/Log.h"
#include "engine/render/RenderDevice.h"

namespace eng {
namespace {
SDL_Surface* ToRgba(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return c;
}

SDL_Surface* DecodeSvg(std::string_view bytes, float scale) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* s = IMG_LoadSVG_RW(rw);
    SDL_RWclose(rw);
    if (!s || scale == 1.f) return s;
    int w = std::max(1, static_cast<int>(s->w * scale + 0.5f)), h = std::max(1, static_cast<int>(s->h * scale + 0.5f));
    SDL_FreeSurface(s);
    rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    return s;
}
}  // namespace

Texture::Texture(SDL_Surface* surface) : surface_(ToRgba(surface)) {
    if (surface_) {
        w_ = surface_->w;
        h_ = surface_->h;
    }
}

Texture::Texture(RenderDevice& device, int w, int h) : w_(w), h_(h), target_(true) {
    if (!device.sdl()) return;
    tex_ = SDL_CreateTexture(device.sdl(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!tex_) {
        Log::Error("cannot make a {}x{} render target: {}", w, h, SDL_GetError());
        return;
    }
    SDL_SetTextureBlendMode(tex_, SDL_BLENDMODE_BLEND);
    deviceGen_ = device.generation();
}

Texture::~Texture() {
    if (tex_ && RenderDevice::IsAliveGeneration(deviceGen_)) SDL_DestroyTexture(tex_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool Texture::IsLiveOn(const RenderDevice& device) const { return tex_ && deviceGen_ == device.generation(); }

SDL_Texture* Texture::Acquire(RenderDevice& device) const {
    if (tex_ && deviceGen_ == device.generation()) return tex_;
    if (!device.sdl() || !surface_) return nullptr;  // null device, or a target of a gone device
    if (tex_ && RenderDevice::IsAliveGeneration(deviceGen_)) SDL_DestroyTexture(tex_);
    tex_ = SDL_CreateTextureFromSurface(device.sdl(), surface_);
    if (!tex_) {
        Log::Error("cannot upload a {}x{} texture: {}", w_, h_, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex_, SDL_BLENDMODE_BLEND);
    deviceGen_ = device.generation();
    return tex_;
}

std::shared_ptr<Texture> Texture::LoadMemory(std::string_view bytes, bool svg, float svgScale) {
    SDL_Surface* s = nullptr;
    if (svg) {
        s = DecodeSvg(bytes, svgScale);
    } else {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        s = IMG_Load_RW(rw, 1);
    }
    if (!s) {
        Log::Error("image could not be decoded: {}", IMG_GetError());
        return nullptr;
    }
    auto t = std::make_shared<Texture>(s);
    if (!t->surface()) return nullptr;
    return t;
}

std::shared_ptr<Texture> Texture::LoadFile(const std::filesystem::path& file, float svgScale) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("image file cannot be read: {}", file.string());
        return nullptr;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string bytes = ss.str();
    bool svg = file.extension() == ".svg";
    auto t = LoadMemory(bytes, svg, svgScale);
    if (!t) Log::Error("image file could not be decoded: {}", file.string());
    return t;
}

}  // namespace eng
