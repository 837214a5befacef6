#pragma once
// Textures: decoded images (PNG, or SVG rasterised) kept as pixels, uploaded to the
// render device on first draw. A texture outlives any device: when the device is replaced
// (window re-created, a test's off-screen device) it is uploaded again on its next draw.
#include <SDL.h>

#include <cstdint>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class RenderDevice;

/// A rectangle of whole pixels (texture source rectangles).
struct IntRect {
    int x = 0, y = 0, w = 0, h = 0;
};

class Texture {
public:
    /// Takes ownership of `surface` (converted to RGBA32). nullptr surface: an empty texture.
    explicit Texture(SDL_Surface* surface);
    /// A render-target texture on `device` (StaticLayer bakes); its pixels live on the device only.
    Texture(RenderDevice& device, int w, int h);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Unique for the run: a cache keyed on it never mistakes a new texture for a freed one.
    uint64_t serial() const { return serial_; }
    int width() const { return w_; }
    int height() const { return h_; }
    /// Texels per logical pixel: an SVG rasterised at the screen's pixel density has more texels
    /// than its own size; layout goes by logicalWidth/Height, the same at every density.
    float rasterScale() const { return rasterScale_; }
    int logicalWidth() const { return logicalW_; }
    int logicalHeight() const { return logicalH_; }
    /// The decoded pixels (nullptr for render targets).
    SDL_Surface* surface() const { return surface_; }
    /// The SVG document this picture was rasterised from (nullptr for a PNG, a label or a target):
    /// kept so it can be rasterised again at the size it is drawn (PictureRasters).
    const std::shared_ptr<const std::string>& svgSource() const { return svg_; }
    /// Where it came from, for log lines ("Img/Door0.svg"); empty when made in memory.
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    /// The device texture, uploading on first use for this device. nullptr on the null device.
    SDL_Texture* Acquire(RenderDevice& device) const;
    /// True when this texture holds device pixels for `device` (a render target still valid).
    bool IsLiveOn(const RenderDevice& device) const;

    /// Decodes a PNG / an SVG file. nullptr (and a log line naming the file) on failure.
    /// SVGs are rasterised at their own pixel size times `svgScale`.
    static std::shared_ptr<Texture> LoadFile(const std::filesystem::path& file, float svgScale = 1.f);
    /// Decodes an image held in memory (e.g. an SVG document written in code).
    static std::shared_ptr<Texture> LoadMemory(std::string_view bytes, bool svg, float svgScale = 1.f);
    /// `svg`, whose own size is `ownW` x `ownH`, rasterised at that size times `scale` (its
    /// logical size stays the own size). nullptr, with a log line, when it is refused or fails.
    static std::shared_ptr<Texture> RasterizeSvg(const std::shared_ptr<const std::string>& svg, int ownW, int ownH,
                                                 float scale);
    /// The texels `svg` gets at `ownW` x `ownH` times `scale` (rounded up, as RasterizeSvg makes them).
    static IntRect RasterSize(int ownW, int ownH, float scale);
    /// Rows `y0` to `y0 + rows` of `svg` rasterised at `w` x `h` (a large picture made a band a
    /// frame). nullptr when its root element is not the plain `<svg xmlns width height viewBox>`
    /// this needs, or the rasteriser fails; RasterizeSvg then makes it whole.
    static SDL_Surface* RasterizeSvgRows(std::string_view svg, int w, int h, int y0, int rows);
    /// A texture of `surface` (taken over), rasterised at `scale` times its own size `ownW` x `ownH`.
    static std::shared_ptr<Texture> FromRaster(SDL_Surface* surface, float scale, int ownW, int ownH);

    /// The largest picture decoded or measured: a side of at most kMaxSide pixels and at most
    /// kMaxPixels in all (64 MB of RGBA); an SVG's text at most kMaxSvgBytes. A picture beyond
    /// them is refused before any pixel is made.
    static constexpr int kMaxSide = 4096;
    static constexpr long long kMaxPixels = 16LL * 1024 * 1024;
    static constexpr size_t kMaxSvgBytes = 512 * 1024;

    /// Why these bytes would not decode to a picture of ours, from their size and header alone
    /// (empty, not a PNG, an SVG without a pixel size, too large); "" when they may be decoded.
    static std::string Refusal(std::string_view bytes, bool svg, float svgScale = 1.f);

    /// A small magenta and black checkerboard drawn where a picture could not be loaded, so the
    /// hole is seen on screen rather than left empty.
    static std::shared_ptr<Texture> Placeholder();

    /// False: images loaded from now on are only measured, not decoded (no pixels, the same size),
    /// for a process that never draws (the simulator's headless matches spend half their start-up
    /// rasterising SVGs otherwise). An image whose size cannot be read from its header is decoded.
    static void SetDecodePixels(bool decode);
    /// The pixel size an image decodes to, read from its header alone (PNG, or an SVG whose root
    /// element gives a plain pixel width and height); nothing when it cannot tell.
    static std::optional<IntRect> MeasureImage(std::string_view bytes, bool svg, float svgScale = 1.f);

private:
    struct SizeOnly {};
    Texture(SizeOnly, int w, int h) : w_(w), h_(h), logicalW_(w), logicalH_(h) {}
    void SetRasterScale(float scale, int logicalW, int logicalH);

    static uint64_t NextSerial();
    const uint64_t serial_ = NextSerial();
    SDL_Surface* surface_ = nullptr;
    std::shared_ptr<const std::string> svg_;
    std::string name_;
    int w_ = 0, h_ = 0;
    int logicalW_ = 0, logicalH_ = 0;
    float rasterScale_ = 1.f;
    bool target_ = false;
    mutable SDL_Texture* tex_ = nullptr;
    mutable unsigned long deviceGen_ = 0;
};

}  // namespace eng
