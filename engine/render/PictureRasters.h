#pragma once
// Pictures from SVG drawn at the size they are shown. A picture is loaded once at its own size
// (times the screen's density); one drawn larger (a 64 px monster shown at 140, a button's icon
// at twice its size, any picture in a big window) would be stretched from those texels and look
// soft. So each draw of an SVG picture on the screen asks for a raster at the device pixels it
// covers, rounded up to an eighth of its own size at the output scale, so a small change of size
// asks for the same raster. A raster is made at the start of a frame once the same size has been
// asked for kSettleFrames frames running (a pop-in tween passes by without making any), a few
// milliseconds' worth a frame, the smallest first (a large one a band at a time); until then the
// nearest raster made so far is drawn. Rasters not
// drawn for kKeepFrames frames are dropped, and all of them together stay within kPixelBudget.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/Texture.h"

namespace eng {

class PictureRasters {
public:
    static PictureRasters& Get();

    /// Rasters are asked for at this many output pixels per logical pixel (RenderDevice::
    /// OutputScale; the Renderer sets it every frame).
    void SetOutputScale(float scale) { outputScale_ = scale >= 1.f ? scale : 1.f; }
    float outputScale() const { return outputScale_; }

    /// Off: every picture is drawn from its loaded texels, stretched as need be (to compare).
    void SetEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }

    /// What to draw for `picture` whose whole covers `deviceW` x `deviceH` output pixels: a raster
    /// of it made at about that size, else the nearest one made so far, else `picture` itself
    /// (a PNG, a label, a picture drawn at about its loaded size). `ask`: note the wish so the
    /// raster gets made (a frame's drawing on the screen asks; drawing into a texture only takes
    /// what is there). The returned texture lives at least until the next StartFrame.
    const Texture& ForDrawn(const Texture& picture, float deviceW, float deviceH, bool ask = true);

    /// Called by the Renderer before each frame is drawn (or only noted): makes the rasters asked
    /// for kSettleFrames frames running, within a slice of the frame, and drops unused ones.
    void StartFrame();
    /// Drops every raster and request, and puts the output scale back to 1 (and turns it on).
    void Clear();

    /// A raster is made once the same size is asked for this many frames running.
    static constexpr int kSettleFrames = 6;
    /// Rasters not drawn for this many frames are dropped (a screen left and opened again within
    /// it finds them).
    static constexpr int kKeepFrames = 600;
    /// At most this many texels of rasters in all (48 MB of RGBA).
    static constexpr long long kPixelBudget = 12LL * 1024 * 1024;
    /// One raster is at most this many texels: a picture drawn larger is stretched from that.
    static constexpr long long kMaxRasterPixels = 4LL * 1024 * 1024;
    /// Milliseconds of a frame spent rasterising (at least one band a frame is made).
    static constexpr double kSliceMs = 4.0;
    /// A raster larger than this is made a band of about this many texels at a time (a
    /// screen-filling background costs over 100 ms made whole).
    static constexpr long long kBandTexels = 64 * 1024;

    size_t rasterCount() const;
    long long rasterPixels() const { return pixels_; }
    /// Rasters asked for and not made yet.
    size_t waiting() const;

    /// How a picture was drawn, for checks and for the frame log's summary.
    struct Drawn {
        std::string name;
        int ownW = 0, ownH = 0;
        int texelW = 0, texelH = 0;  ///< the texture drawn last (the picture's own, or a raster)
        float lastStretch = 0;       ///< output pixels per texel on the last draw
        float maxUnrasterised = 0;   ///< the most its loaded texels were stretched (as without rasters)
        float maxSettled = 0;        ///< the most it was stretched with no raster waiting to be made
    };
    /// Every SVG picture drawn on the screen since the last Clear.
    std::vector<Drawn> DrawnPictures() const;
    /// The picture's entry in DrawnPictures (nullptr when it was not drawn on the screen).
    const Drawn* DrawnPicture(const Texture& picture) const;

private:
    PictureRasters() = default;
    struct FreeSurface {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    struct Raster {
        std::shared_ptr<Texture> texture;                   ///< null until made (or when making it failed)
        std::unique_ptr<SDL_Surface, FreeSurface> partial;  ///< the bands made so far
        int rowsDone = 0;
        std::shared_ptr<const std::string> svg;
        std::string name;
        int ownW = 0, ownH = 0;
        float scale = 1;
        long firstAsked = 0, lastAsked = 0;  ///< asked on every frame from first to last
        bool failed = false;
    };
    using Key = std::tuple<uint64_t, int, int>;  // picture serial, raster width and height
    /// The whole raster or its next band; false when there is no room for it in the budget.
    bool Step(Raster& r);
    /// Room for `texels` more, from rasters not drawn last frame; false when there is none.
    bool Room(long long texels, const std::string& name);
    const Texture* Nearest(const Texture& picture, int w) const;
    void Note(const Texture& picture, const Texture& drawn, float deviceW, float deviceH, bool settled);

    std::map<Key, Raster> rasters_;
    std::map<uint64_t, Drawn> drawn_;
    float outputScale_ = 1.f;
    bool enabled_ = true;
    long frame_ = 0;
    long long pixels_ = 0;
    bool budgetFullLogged_ = false;
};

}  // namespace eng
