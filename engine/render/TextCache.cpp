/*
 * Draws text through cached white label textures. Label looks a text up by its size and wrap width
 * in output pixels, and on a miss opens the font, renders and stores the texture. Measure and Draw
 * go through Label and divide the texture's size by the output scale to get back to logical
 * pixels. Each use stamps the entry with the frame counter that EndFrame advances, and old stamps
 * are dropped there.
 */
#include "engine/render/TextCache.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/AssetStore.h"
#include "engine/platform/Log.h"
#include "engine/render/FontCalls.h"

namespace eng {

TextCache& TextCache::Get() {
    static TextCache cache;
    return cache;
}

TextCache::~TextCache() { Clear(); }

void TextCache::Clear() {
    labels_.clear();
    // A font was opened only with the library loaded: an empty cache never loads it.
    if (!fonts_.empty() && Fonts()->TTF_WasInit())
        for (auto& [size, f] : fonts_) Fonts()->TTF_CloseFont(f);
    fonts_.clear();
    fontFailed_ = false;
}

void TextCache::SetFontPath(std::string path) {
    // Fonts and labels of the old file would otherwise still be found under the same sizes. This
    // also resets the failure flag, so the new path gets a try.
    Clear();
    fontPath_ = std::move(path);
}

TTF_Font* TextCache::Font(int pixelSize) {
    if (pixelSize <= 0) pixelSize = 1;
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    // Sizes opened earlier are still served above; after one failure no new size is tried until
    // Clear, which keeps the log to one line.
    if (fontFailed_) return nullptr;
    const FontCalls* ttf = Fonts();
    if (!ttf) {
        Log::Error("no text can be drawn without the font library");
        fontFailed_ = true;
        return nullptr;
    }
    if (!ttf->TTF_WasInit() && ttf->TTF_Init() != 0) {
        Log::Error("cannot start the font system: {}", TTF_GetError());
        fontFailed_ = true;
        return nullptr;
    }
    auto file = AssetStore::ConfinedPath(AssetStore::Get().Root(), fontPath_);
    TTF_Font* f = file ? ttf->TTF_OpenFont(file->string().c_str(), pixelSize) : nullptr;
    if (!f) {
        Log::Error("font not found: {} ({})", fontPath_, TTF_GetError());
        fontFailed_ = true;
        return nullptr;
    }
    fonts_[pixelSize] = f;
    return f;
}

std::shared_ptr<Texture> TextCache::Label(std::string_view utf8, int pixelSize, int wrapWidth) {
    if (utf8.empty()) return nullptr;
    // At scale 1.5, size 16 with wrap 200 becomes 24 and 300. A wrap of 0 stays 0, as it means no
    // wrapping.
    if (outputScale_ != 1.f) {
        pixelSize = std::max(1, static_cast<int>(std::lround(pixelSize * outputScale_)));
        if (wrapWidth > 0) wrapWidth = std::max(1, static_cast<int>(std::lround(wrapWidth * outputScale_)));
    }
    auto key = std::make_tuple(std::string(utf8), pixelSize, wrapWidth);
    if (auto it = labels_.find(key); it != labels_.end()) {
        it->second.lastUsed = frame_;
        return it->second.tex;
    }
    TTF_Font* f = Font(pixelSize);
    if (!f) return nullptr;
    // The key's copy ends in a null character, which the view need not do. It lives inside the
    // key, so the key is moved only after rendering.
    const std::string& text = std::get<0>(key);
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s =
        wrapWidth > 0 ? Fonts()->TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, static_cast<Uint32>(wrapWidth))
                      : Fonts()->TTF_RenderUTF8_Blended(f, text.c_str(), white);
    if (!s) {
        Log::Error("text could not be drawn: {}", TTF_GetError());
        return nullptr;
    }
    auto tex = std::make_shared<Texture>(s);
    labels_.emplace(std::move(key), Entry{tex, frame_});
    return tex;
}

Vec2 TextCache::Measure(std::string_view utf8, int pixelSize, int wrapWidth) {
    auto t = Label(utf8, pixelSize, wrapWidth);
    return t ? Vec2{static_cast<float>(t->width()) / outputScale_, static_cast<float>(t->height()) / outputScale_}
             : Vec2{};
}

void TextCache::Draw(RenderDevice& device, std::string_view utf8, int pixelSize, Vec2 pos, Color color, Vec2 anchor,
                     int wrapWidth) {
    auto t = Label(utf8, pixelSize, wrapWidth);
    if (!t) return;
    const float w = static_cast<float>(t->width()) / outputScale_, h = static_cast<float>(t->height()) / outputScale_;
    device.DrawTexture(*t, nullptr, {pos.x - anchor.x * w, pos.y - anchor.y * h, w, h}, color);
}

void TextCache::EndFrame(int keepFrames) {
    ++frame_;
    for (auto it = labels_.begin(); it != labels_.end();) {
        // With keepFrames 120, a label last used in frame 10 goes when the counter reaches 131.
        if (frame_ - it->second.lastUsed > keepFrames) it = labels_.erase(it);
        else ++it;
    }
}

}  // namespace eng
