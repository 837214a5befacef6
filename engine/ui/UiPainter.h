#pragma once
// What the UI draws with: textures (sprites and label images) and a painter that puts
// textured or plain quads on the screen. SdlUiPainter draws through an SDL_Renderer;
// NullUiPainter only counts (headless runs and benchmarks of the UI's own work).
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/scene/Math.h"

namespace eng {

/// A picture in memory (RGBA), uploaded to a painter's renderer when first drawn.
class UiTexture {
public:
    /// Takes ownership of `surface` (converted to 32-bit RGBA when needed).
    explicit UiTexture(SDL_Surface* surface);
    ~UiTexture();
    UiTexture(const UiTexture&) = delete;
    UiTexture& operator=(const UiTexture&) = delete;

    int width() const { return w_; }
    int height() const { return h_; }
    SDL_Surface* surface() const { return surface_; }
    /// The texture on `renderer`, made on first use.
    SDL_Texture* TextureFor(SDL_Renderer* renderer, unsigned rendererGeneration) const;

private:
    SDL_Surface* surface_ = nullptr;
    int w_ = 0, h_ = 0;
    mutable SDL_Texture* texture_ = nullptr;
    mutable SDL_Renderer* owner_ = nullptr;
    mutable unsigned generation_ = 0;
};

/// A sprite for UI images: a texture (loaded from the asset store: .png or .svg).
struct UiSprite {
    std::shared_ptr<UiTexture> texture;
    std::string path;
    int width() const { return texture ? texture->width() : 0; }
    int height() const { return texture ? texture->height() : 0; }
    /// The sprite at asset path `path` ("Img/Photo1"), cached; nullptr (and a log line) when missing.
    static std::shared_ptr<UiSprite> Load(std::string_view path);
};

/// Corners of a quad in screen pixels, in the order top-left, top-right, bottom-right, bottom-left.
struct UiQuad {
    Vec2 corners[4];
    Rect uv{0, 0, 1, 1};  ///< part of the texture, 0..1, y down from the top
    Color color;          ///< multiplies the texture (or the plain colour when there is none)
    const UiTexture* texture = nullptr;
};

class UiPainter {
public:
    virtual ~UiPainter() = default;
    /// The size of the screen in pixels.
    virtual Vec2 screenSize() const = 0;
    virtual void Draw(const UiQuad& quad) = 0;
    /// Limits drawing to a rectangle of screen pixels (x, y: top-left); nullptr lifts the limit.
    virtual void SetClip(const Rect* screenRect) = 0;
};

class SdlUiPainter : public UiPainter {
public:
    explicit SdlUiPainter(SDL_Renderer* renderer);
    ~SdlUiPainter() override;
    Vec2 screenSize() const override;
    void Draw(const UiQuad& quad) override;
    void SetClip(const Rect* screenRect) override;
    SDL_Renderer* renderer() const { return renderer_; }

private:
    SDL_Renderer* renderer_;
    unsigned generation_;
};

class NullUiPainter : public UiPainter {
public:
    explicit NullUiPainter(Vec2 size = {720, 1280}) : size_(size) {}
    Vec2 screenSize() const override { return size_; }
    void Draw(const UiQuad&) override { ++quads; }
    void SetClip(const Rect*) override {}
    int quads = 0;

private:
    Vec2 size_;
};

}  // namespace eng
