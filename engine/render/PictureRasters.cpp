#include "engine/render/PictureRasters.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/platform/Log.h"

namespace eng {
namespace {
// The texels a side gets at `scale` (as Texture::RasterizeSvg makes it).
int ScaledSide(int side, float scale) { return Texture::RasterSize(side, side, scale).w; }
}  // namespace

PictureRasters& PictureRasters::Get() {
    static PictureRasters rasters;
    return rasters;
}

void PictureRasters::Clear() {
    rasters_.clear();
    drawn_.clear();
    pixels_ = 0;
    outputScale_ = 1.f;
    enabled_ = true;
    budgetFullLogged_ = false;
}

size_t PictureRasters::rasterCount() const {
    size_t n = 0;
    for (const auto& [key, r] : rasters_) n += r.texture ? 1 : 0;
    return n;
}

size_t PictureRasters::waiting() const {
    size_t n = 0;
    for (const auto& [key, r] : rasters_) n += !r.texture && !r.failed ? 1 : 0;
    return n;
}

const Texture& PictureRasters::ForDrawn(const Texture& picture, float deviceW, float deviceH, bool ask) {
    const int ownW = picture.logicalWidth(), ownH = picture.logicalHeight();
    if (!picture.svgSource() || ownW <= 0 || ownH <= 0 || !(deviceW > 0) || !(deviceH > 0)) return picture;
    // Output pixels per pixel of its own, rounded up to an eighth of the output scale. A give of
    // one pixel of its own (at most 6 %: half an eighth at its own size, less below it) keeps a
    // picture drawn a pixel larger than itself, as whole-pixel layout does, on its own texels.
    const float perOwn = std::max(deviceW / static_cast<float>(ownW), deviceH / static_cast<float>(ownH));
    const float wanted = perOwn / outputScale_ * 8.f;
    const float give = std::min(0.5f * std::min(1.f, wanted / 8.f), 8.f / static_cast<float>(std::max(ownW, ownH)));
    const float eighths = std::max(1.f, std::ceil(wanted - give - 1e-4f));
    float scale = outputScale_ * eighths / 8.f;
    const float largestSide = static_cast<float>(Texture::kMaxSide) / static_cast<float>(std::max(ownW, ownH));
    const float largestArea =
        static_cast<float>(std::sqrt(static_cast<double>(kMaxRasterPixels) / (static_cast<double>(ownW) * ownH)));
    scale = std::min({scale, largestSide, largestArea});
    // The loaded texels serve a picture drawn at their size or down to half of it.
    const float loaded = picture.rasterScale();
    if (!enabled_ || (scale <= loaded && scale >= loaded / 2)) {
        if (ask) Note(picture, picture, deviceW, deviceH, true);
        return picture;
    }
    int w = ScaledSide(ownW, scale), h = ScaledSide(ownH, scale);
    while (static_cast<long long>(w) * h > kMaxRasterPixels || std::max(w, h) > Texture::kMaxSide) {
        scale *= 0.99f;  // the sides rounded up went past the cap
        w = ScaledSide(ownW, scale);
        h = ScaledSide(ownH, scale);
    }
    const Key key{picture.serial(), w, h};
    auto it = rasters_.find(key);
    if (it == rasters_.end()) {
        if (!ask) return *Nearest(picture, w);
        Raster r;
        r.svg = picture.svgSource();
        r.name = picture.name();
        r.ownW = ownW;
        r.ownH = ownH;
        r.scale = scale;
        r.firstAsked = r.lastAsked = frame_;
        it = rasters_.emplace(key, std::move(r)).first;
    } else if (ask && it->second.lastAsked != frame_) {
        // Asked on consecutive frames, or the count starts again.
        if (it->second.lastAsked != frame_ - 1) it->second.firstAsked = frame_;
        it->second.lastAsked = frame_;
    }
    const Raster& r = it->second;
    const Texture& drawn = r.texture ? *r.texture : *Nearest(picture, w);
    if (ask) Note(picture, drawn, deviceW, deviceH, r.texture || r.failed);
    return drawn;
}

const Texture* PictureRasters::Nearest(const Texture& picture, int w) const {
    // The smallest at least as wide as wanted, else the widest: better shrunk than stretched.
    const Texture* best = &picture;
    auto better = [w](int candidate, int current) {
        if ((candidate >= w) != (current >= w)) return candidate >= w;
        return candidate >= w ? candidate < current : candidate > current;
    };
    for (auto it = rasters_.lower_bound({picture.serial(), 0, 0});
         it != rasters_.end() && std::get<0>(it->first) == picture.serial(); ++it)
        if (it->second.texture && better(it->second.texture->width(), best->width())) best = it->second.texture.get();
    return best;
}

void PictureRasters::Note(const Texture& picture, const Texture& drawn, float deviceW, float deviceH, bool settled) {
    Drawn& d = drawn_[picture.serial()];
    if (d.ownW == 0) {
        d.name = picture.name();
        d.ownW = picture.logicalWidth();
        d.ownH = picture.logicalHeight();
    }
    d.texelW = drawn.width();
    d.texelH = drawn.height();
    auto stretch = [&](const Texture& t) {
        return std::max(deviceW / static_cast<float>(std::max(1, t.width())),
                        deviceH / static_cast<float>(std::max(1, t.height())));
    };
    d.lastStretch = stretch(drawn);
    d.maxUnrasterised = std::max(d.maxUnrasterised, stretch(picture));
    if (settled) d.maxSettled = std::max(d.maxSettled, d.lastStretch);
}

void PictureRasters::StartFrame() {
    ++frame_;
    // Those asked for on every one of the last kSettleFrames frames.
    std::vector<Key> due;
    for (auto it = rasters_.begin(); it != rasters_.end();) {
        Raster& r = it->second;
        const bool askedLastFrame = r.lastAsked == frame_ - 1;
        if (!r.texture && !askedLastFrame) {  // a wish that lapsed (a size passed through)
            if (r.partial) pixels_ -= static_cast<long long>(r.partial->w) * r.partial->h;
            it = rasters_.erase(it);
            continue;
        }
        if (r.texture && r.lastAsked < frame_ - kKeepFrames) {
            pixels_ -= static_cast<long long>(r.texture->width()) * r.texture->height();
            it = rasters_.erase(it);
            continue;
        }
        if (!r.texture && !r.failed && frame_ - r.firstAsked >= kSettleFrames) due.push_back(it->first);
        ++it;
    }
    // The smallest first: many pictures are sharp within a frame or two, a screen's background
    // follows a band at a time.
    std::stable_sort(due.begin(), due.end(), [](const Key& a, const Key& b) {
        return static_cast<long long>(std::get<1>(a)) * std::get<2>(a) <
               static_cast<long long>(std::get<1>(b)) * std::get<2>(b);
    });
    const auto start = std::chrono::steady_clock::now();
    bool stepped = false;
    for (const Key& key : due) {
        Raster& r = rasters_.at(key);
        while (!r.texture && !r.failed) {
            if (stepped &&
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() >= kSliceMs)
                return;
            stepped = true;
            if (!Step(r)) break;  // asked again next frame; drawn from the nearest raster meanwhile
        }
    }
}

bool PictureRasters::Room(long long texels, const std::string& name) {
    if (pixels_ + texels <= kPixelBudget) return true;
    // Room from the rasters not drawn last frame, the longest unused first.
    std::vector<std::map<Key, Raster>::iterator> idle;
    for (auto it = rasters_.begin(); it != rasters_.end(); ++it)
        if (it->second.texture && it->second.lastAsked < frame_ - 1) idle.push_back(it);
    std::sort(idle.begin(), idle.end(), [](auto a, auto b) { return a->second.lastAsked < b->second.lastAsked; });
    for (auto it : idle) {
        if (pixels_ + texels <= kPixelBudget) break;
        pixels_ -= static_cast<long long>(it->second.texture->width()) * it->second.texture->height();
        rasters_.erase(it);
    }
    if (pixels_ + texels <= kPixelBudget) return true;
    if (!budgetFullLogged_)
        Log::Warning("pictures on the screen fill the {} texels kept for sharp copies; {} stays stretched",
                     kPixelBudget, name.empty() ? "a picture" : name);
    budgetFullLogged_ = true;
    return false;
}

bool PictureRasters::Step(Raster& r) {
    const IntRect size = Texture::RasterSize(r.ownW, r.ownH, r.scale);
    const long long texels = static_cast<long long>(size.w) * size.h;
    if (!r.partial) {
        if (!Room(texels, r.name)) return false;
        if (texels > kBandTexels) {
            r.partial.reset(SDL_CreateRGBSurfaceWithFormat(0, size.w, size.h, 32, SDL_PIXELFORMAT_RGBA32));
            r.rowsDone = 0;
            if (r.partial) pixels_ += texels;  // its room taken now, its pixels come band by band
        }
    }
    if (r.partial) {
        const int rows = std::min(size.h - r.rowsDone, std::max(1, static_cast<int>(kBandTexels / size.w)));
        if (SDL_Surface* band = Texture::RasterizeSvgRows(*r.svg, size.w, size.h, r.rowsDone, rows)) {
            SDL_SetSurfaceBlendMode(band, SDL_BLENDMODE_NONE);
            SDL_Rect at{0, r.rowsDone, size.w, rows};
            SDL_BlitSurface(band, nullptr, r.partial.get(), &at);
            SDL_FreeSurface(band);
            r.rowsDone += rows;
            if (r.rowsDone < size.h) return true;
            r.texture = Texture::FromRaster(r.partial.release(), r.scale, r.ownW, r.ownH);
            if (r.texture) {
                r.texture->SetName(r.name);
                return true;
            }
            pixels_ -= texels;
            r.failed = true;
            Log::Warning("{} stays stretched: its raster could not be kept", r.name.empty() ? "a picture" : r.name);
            return true;
        }
        // A picture that cannot be cut into bands is made whole.
        r.partial.reset();
        pixels_ -= texels;
    }
    r.texture = Texture::RasterizeSvg(r.svg, r.ownW, r.ownH, r.scale);
    if (!r.texture) {
        r.failed = true;  // drawn from the nearest raster for as long as it is asked for
        Log::Warning("{} stays stretched: no raster of it at {:.2f} times its size",
                     r.name.empty() ? "a picture" : r.name, r.scale);
        return true;
    }
    r.texture->SetName(r.name);
    pixels_ += static_cast<long long>(r.texture->width()) * r.texture->height();
    return true;
}

std::vector<PictureRasters::Drawn> PictureRasters::DrawnPictures() const {
    std::vector<Drawn> out;
    out.reserve(drawn_.size());
    for (const auto& [serial, d] : drawn_) out.push_back(d);
    return out;
}

const PictureRasters::Drawn* PictureRasters::DrawnPicture(const Texture& picture) const {
    auto it = drawn_.find(picture.serial());
    return it == drawn_.end() ? nullptr : &it->second;
}

}  // namespace eng
