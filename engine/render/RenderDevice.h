#pragma once
// The render device: one SDL_Renderer (a window's, or a software renderer drawing into an
// off-screen 720x1280 surface) or a null device that draws nothing. Everything is drawn in
// logical screen pixels: 720 x 1280, origin top-left, y down; a window letterboxes that.
//
/// This is also the draw API that UI and other render layers use (see Renderer::AddLayer):
/// DrawTexture / FillRect / DrawRect / DrawLine, with colour tint and alpha.
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/render/PreparedCopies.h"
#include "engine/render/Texture.h"
#include "engine/scene/Math.h"

namespace eng {

/// A rectangle in logical screen pixels: x, y of the top-left corner.
struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
};

enum class Flip { None = 0, X = 1, Y = 2, XY = 3 };

class RenderDevice {
public:
    enum class Kind { Window, Offscreen, Null };
    static constexpr int kLogicalWidth = 720;
    static constexpr int kLogicalHeight = 1280;

    /// A renderer for `window`: accelerated with vsync when available, else software.
    /// nullptr (and a log line) when none can be made.
    static std::unique_ptr<RenderDevice> CreateForWindow(SDL_Window* window, bool vsync = true);
    /// A software renderer into a w x h surface: needs no display and no video subsystem.
    static std::unique_ptr<RenderDevice> CreateOffscreen(int w = kLogicalWidth, int h = kLogicalHeight);
    /// Draws nothing, loads nothing to a device (pure logic tests).
    static std::unique_ptr<RenderDevice> CreateNull();
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    /// The device most recently created that still exists (nullptr when none).
    static RenderDevice* Current();

    Kind kind() const { return kind_; }
    /// Output pixels per logical pixel: a window on a high-density screen (a phone's browser
    /// canvas at 3 device pixels per CSS pixel) has more than one; never less than 1, and 1 for
    /// off-screen and null devices.
    float OutputScale() const;
    SDL_Renderer* sdl() const { return renderer_; }
    /// Unique per device for the run; textures use it to know when to upload again.
    unsigned long generation() const { return generation_; }
    static bool IsAliveGeneration(unsigned long gen);
    int width() const { return width_; }    ///< logical width (720)
    int height() const { return height_; }  ///< logical height (1280)

    // Frame -------------------------------------------------------------------
    /// A frame begins: the draw count restarts and prepared pictures age.
    void StartFrame();
    /// StartFrame, then the whole target painted `c`.
    void Clear(Color c);
    /// True when this is SDL's software renderer (off screen, or a window without a GPU).
    bool software() const { return copies_ != nullptr; }
    void Present();

    // Draw API (logical screen pixels) ------------------------------------------
    /// `src`: nullptr for the whole texture. `pivot`: rotation centre in dst pixels
    /// (nullptr: the centre). `rotation`: degrees clockwise on screen.
    void DrawTexture(const Texture& tex, const IntRect* src, const ScreenRect& dst, Color tint = Color::White(),
                     float rotation = 0, Flip flip = Flip::None, const Vec2* pivot = nullptr);
    void FillRect(const ScreenRect& r, Color c);
    void DrawRect(const ScreenRect& r, Color c);
    void DrawLine(Vec2 a, Vec2 b, Color c);
    /// Clip drawing to `r` (scroll views), or no clip with std::nullopt.
    void SetClip(std::optional<ScreenRect> r);
    /// Draws into `target` (nullptr: back to the screen). Logical size is suspended for targets.
    bool SetTarget(Texture* target);
    Texture* target() const { return target_; }
    /// Draw calls issued since the last Clear (for tests and benchmarks).
    int drawCalls() const { return drawCalls_; }

    // Pictures ------------------------------------------------------------------
    /// Reads the current target's pixels into a new RGBA32 surface (caller frees). nullptr on the null device.
    SDL_Surface* ReadPixels(int w, int h) const;
    /// The off-screen surface (Offscreen kind only).
    SDL_Surface* offscreenSurface() const { return surface_; }

    // Coordinates -------------------------------------------------------------
    /// Note: with a logical size set, SDL's renderer already rewrites mouse events into logical
    /// pixels and finger events into 0..1 of the letterboxed viewport.
    /// A raw window position (SDL_GetMouseState, window events) to logical pixels, accounting
    /// for the letterbox. The identity off-screen.
    Vec2 WindowToLogical(Vec2 windowPoint) const;
    /// A finger event's position (0..1, as SDL delivers it with a logical size) to logical pixels.
    Vec2 NormalizedToLogical(Vec2 normalized) const;

private:
    /// Moves a picture drawn one texel per output pixel onto whole output pixels (a text label
    /// between pixels is smeared over two by the filtering).
    void SnapToOutputPixels(SDL_FRect& d, int texelsWide, int texelsHigh) const;
    RenderDevice(Kind kind, SDL_Renderer* r, SDL_Surface* s, SDL_Window* w);
    /// A stretched, mirrored or tinted unrotated draw through a prepared copy; false: not drawn.
    bool DrawPrepared(const Texture& tex, const IntRect* src, const ScreenRect& dst, Color tint, Flip flip);
    Kind kind_;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Window* window_ = nullptr;
    unsigned long generation_ = 0;
    int width_ = kLogicalWidth, height_ = kLogicalHeight;
    int drawCalls_ = 0;
    Texture* target_ = nullptr;
    std::unique_ptr<PreparedCopies> copies_;  ///< software renderers only

public:
    /// The pictures kept at their drawn size (nullptr unless software()), for tests.
    const PreparedCopies* preparedCopies() const { return copies_.get(); }
};

}  // namespace eng
