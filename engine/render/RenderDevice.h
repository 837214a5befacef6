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
#include <vector>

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
    /// (nullptr: the centre). `rotation`: degrees clockwise on screen. A picture from an SVG is
    /// drawn from a raster at about the size it covers on the output (PictureRasters).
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

    // Fingerprints --------------------------------------------------------------
    /// While noting, the draw API leaves the screen alone and only folds what it is asked to draw
    /// into the frame's fingerprint; drawing into a target texture (a map's bake) still happens.
    /// The Renderer notes a frame first and draws it only when it would look different.
    void SetNoting(bool on) { noting_ = on; }
    bool noting() const { return noting_; }
    /// What the frame asked for since it began (Clear / StartFrame): every draw with its picture,
    /// place, tint, turn, mirroring, clip and blending. Equal fingerprints draw the same picture.
    uint64_t fingerprint() const { return fingerprint_; }
    /// One draw on the screen as noted: its fingerprint and the pixels it may touch.
    struct NotedDraw {
        uint64_t hash = 0;
        SDL_Rect bounds{};
        bool operator==(const NotedDraw& o) const {
            return hash == o.hash && bounds.x == o.bounds.x && bounds.y == o.bounds.y && bounds.w == o.bounds.w &&
                   bounds.h == o.bounds.h;
        }
    };
    /// This frame's draws on the screen, in order.
    const std::vector<NotedDraw>& noted() const { return noted_; }
    /// The pixels two frames' draws differ on (nothing when they are alike): the draws that
    /// differ between the ones alike at the start and at the end, where they were and where they are.
    static std::optional<SDL_Rect> Changed(const std::vector<NotedDraw>& before, const std::vector<NotedDraw>& now);
    /// Draws on the screen only within `area` (nullopt: everywhere): a clear paints only it and a
    /// draw wholly outside it is left out. Only for a device whose screen keeps its pixels from
    /// frame to frame (software()).
    void SetDamage(std::optional<SDL_Rect> area);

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
    /// What `picture` is drawn from over `dst`: itself, or for an SVG a raster of about the output
    /// pixels it covers (PictureRasters), with `src` in that raster's texels put in `rasterSrc`.
    const Texture& RasterFor(const Texture& picture, const IntRect* src, const ScreenRect& dst,
                             IntRect& rasterSrc) const;
    /// A stretched, mirrored or tinted unrotated draw through a prepared copy; false: not drawn.
    bool DrawPrepared(const Texture& tex, const IntRect* src, const ScreenRect& dst, Color tint, Flip flip);
    /// A draw call's note begins (its kind, the clip it is drawn in), takes its numbers, then
    /// EndNote adds it to the frame with the pixels it may touch; true when it is to be drawn.
    void BeginNote(uint64_t kind);
    bool EndNote(const SDL_Rect& bounds);
    void Note(uint64_t v);
    void Note(float v);
    void Note(const ScreenRect& r);
    void Note(Color c);
    Kind kind_;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Window* window_ = nullptr;
    unsigned long generation_ = 0;
    int width_ = kLogicalWidth, height_ = kLogicalHeight;
    int drawCalls_ = 0;
    bool noting_ = false;
    uint64_t fingerprint_ = 0, drawHash_ = 0, clipHash_ = 0;
    std::vector<NotedDraw> noted_;
    std::optional<SDL_Rect> clip_, damage_;  // the screen's clip as asked; the area drawn again
    Texture* target_ = nullptr;
    std::unique_ptr<PreparedCopies> copies_;  ///< software renderers only

public:
    /// The pictures kept at their drawn size (nullptr unless software()), for tests.
    const PreparedCopies* preparedCopies() const { return copies_.get(); }
};

}  // namespace eng
