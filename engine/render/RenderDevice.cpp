#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/render/PictureRasters.h"

namespace eng {
namespace {
std::vector<RenderDevice*>& Alive() {
    static auto* alive = new std::vector<RenderDevice*>();  // outlives every cached texture at exit
    return *alive;
}
// Numbers are handed out in rising order, so a new device at a freed device's address can still be
// told from the old one.
unsigned long g_nextGeneration = 1;

// Adding 0.5 rounds to the nearest value: 0.5 becomes 127.5 + 0.5 = 128. Clamping first keeps
// out-of-range colours from leaving the byte's range.
Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }
SDL_FRect ToSdl(const ScreenRect& r) { return {r.x, r.y, r.w, r.h}; }
}  // namespace

RenderDevice::RenderDevice(Kind kind, SDL_Renderer* r, SDL_Surface* s, SDL_Window* w)
    : kind_(kind), renderer_(r), surface_(s), window_(w), generation_(g_nextGeneration++) {
    if (s) {
        width_ = s->w;
        height_ = s->h;
    }
    if (renderer_) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_RendererInfo info{};
        if (kind == Kind::Offscreen ||
            (SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)))
            copies_ = std::make_unique<PreparedCopies>(kind == Kind::Offscreen);
    }
    Alive().push_back(this);
}

RenderDevice::~RenderDevice() {
    auto& alive = Alive();
    alive.erase(std::remove(alive.begin(), alive.end(), this), alive.end());
    copies_.reset();                                // before the renderer that holds their textures
    if (renderer_) SDL_DestroyRenderer(renderer_);  // frees every texture made on it
    if (surface_) SDL_FreeSurface(surface_);
}

// Devices are appended as they are built, so the last one is the newest still alive.
RenderDevice* RenderDevice::Current() { return Alive().empty() ? nullptr : Alive().back(); }

bool RenderDevice::IsAliveGeneration(unsigned long gen) {
    for (auto* d : Alive())
        if (d->generation_ == gen) return true;
    return false;
}

std::unique_ptr<RenderDevice> RenderDevice::CreateForWindow(SDL_Window* window, bool vsync) {
    if (!window) return nullptr;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Should drawing fall back to software, its frames go to the window as they are (X11's shared
    // memory), not through an OpenGL texture: without a GPU that is Mesa's software rasteriser,
    // which costs more than the frame itself. (SDL_FRAMEBUFFER_ACCELERATION in the environment wins.)
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
    if (!r) {
        Log::Warning("no accelerated renderer ({}), drawing in software", SDL_GetError());
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) {
        Log::Error("cannot make a renderer for the window: {}", SDL_GetError());
        return nullptr;
    }
    SDL_RenderSetLogicalSize(r, kLogicalWidth, kLogicalHeight);  // letterboxed portrait
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    Log::Info("renderer: {}{}", info.name ? info.name : "?",
              (info.flags & SDL_RENDERER_PRESENTVSYNC) ? " (vsync)" : "");
    return std::unique_ptr<RenderDevice>(new RenderDevice(Kind::Window, r, nullptr, window));
}

float RenderDevice::OutputScale() const {
    if (kind_ != Kind::Window || !renderer_) return 1.f;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return 1.f;
    const float s = std::min(static_cast<float>(w) / kLogicalWidth, static_cast<float>(h) / kLogicalHeight);
    return std::max(1.f, s);
}

std::unique_ptr<RenderDevice> RenderDevice::CreateOffscreen(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Error("cannot make an off-screen surface: {}", SDL_GetError());
        // The caller gets a device that draws nothing, unlike CreateForWindow, which returns
        // nullptr on failure.
        return CreateNull();
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        Log::Error("cannot make a software renderer: {}", SDL_GetError());
        SDL_FreeSurface(s);
        return CreateNull();
    }
    return std::unique_ptr<RenderDevice>(new RenderDevice(Kind::Offscreen, r, s, nullptr));
}

std::unique_ptr<RenderDevice> RenderDevice::CreateNull() {
    return std::unique_ptr<RenderDevice>(new RenderDevice(Kind::Null, nullptr, nullptr, nullptr));
}

namespace {
uint64_t Mix(uint64_t h, uint64_t v) {
    // splitmix64 over the running value: a cheap mix in which order matters
    uint64_t z = (h ^ v) + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
// What each noted call starts with, so two kinds of call with the same numbers differ.
enum NoteKind : uint64_t { kStart = 1, kClear, kTexture, kFill, kRect, kLine, kClip, kTarget };
// Pixels around a draw's rectangle that it may still touch (filtering, snapping to output pixels).
constexpr int kBleed = 2;

SDL_Rect Bounds(float l, float t, float r, float b) {
    const int x0 = static_cast<int>(std::floor(l)) - kBleed, y0 = static_cast<int>(std::floor(t)) - kBleed;
    const int x1 = static_cast<int>(std::ceil(r)) + kBleed, y1 = static_cast<int>(std::ceil(b)) + kBleed;
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}
SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{};
    if (!SDL_IntersectRect(&a, &b, &out)) return {0, 0, 0, 0};
    return out;
}
}  // namespace

void RenderDevice::Note(uint64_t v) { drawHash_ = Mix(drawHash_, v); }
void RenderDevice::Note(float v) {
    uint32_t bits = 0;  // the float's bits (the browser build's C++ library has no std::bit_cast)
    std::memcpy(&bits, &v, sizeof bits);
    Note(static_cast<uint64_t>(bits));
}
void RenderDevice::Note(const ScreenRect& r) {
    Note(r.x);
    Note(r.y);
    Note(r.w);
    Note(r.h);
}
void RenderDevice::Note(Color c) {
    Note(c.r);
    Note(c.g);
    Note(c.b);
    Note(c.a);
}

void RenderDevice::BeginNote(uint64_t kind) { drawHash_ = Mix(clipHash_, kind); }

bool RenderDevice::EndNote(const SDL_Rect& bounds) {
    if (target_) return true;  // a texture's own drawing (a bake) is not the screen's, and always happens
    SDL_Rect on = bounds;
    if (clip_) on = Intersect(on, *clip_);
    noted_.push_back({drawHash_, on});
    fingerprint_ = Mix(fingerprint_, drawHash_);
    if (noting_) return false;
    return !damage_ || SDL_HasIntersection(&on, &*damage_);
}

void RenderDevice::StartFrame() {
    drawCalls_ = 0;
    fingerprint_ = 0;
    noted_.clear();
    clip_.reset();
    clipHash_ = 0;
    BeginNote(kStart);
    EndNote({0, 0, width_, height_});
    // A frame only noted leaves the prepared pictures as they were: it draws none of them.
    if (copies_ && !noting_) copies_->NextFrame();
}

void RenderDevice::Clear(Color c) {
    StartFrame();
    BeginNote(kClear);
    Note(c);
    if (!EndNote({0, 0, width_, height_}) || !renderer_) return;
    SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    if (!damage_ || target_) {
        SDL_RenderClear(renderer_);
        return;
    }
    // Only the part drawn again is cleared (a clear ignores the clip).
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawBlendMode(renderer_, &mode);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer_, &*damage_);
    SDL_SetRenderDrawBlendMode(renderer_, mode);
}

void RenderDevice::SetDamage(std::optional<SDL_Rect> area) {
    damage_ = area;
    if (renderer_ && !target_) SDL_RenderSetClipRect(renderer_, damage_ ? &*damage_ : nullptr);
}

std::optional<SDL_Rect> RenderDevice::Changed(const std::vector<NotedDraw>& before, const std::vector<NotedDraw>& now) {
    // The draws alike at the start and at the end stay; what lies between, before and now, changed.
    size_t head = 0;
    while (head < before.size() && head < now.size() && before[head] == now[head]) ++head;
    size_t tail = 0;
    while (tail < before.size() - head && tail < now.size() - head &&
           before[before.size() - 1 - tail] == now[now.size() - 1 - tail])
        ++tail;
    std::optional<SDL_Rect> area;
    auto add = [&area](const SDL_Rect& r) {
        if (r.w <= 0 || r.h <= 0) return;
        if (!area) area = r;
        else SDL_UnionRect(&*area, &r, &*area);
    };
    for (size_t i = head; i + tail < before.size(); ++i) add(before[i].bounds);
    for (size_t i = head; i + tail < now.size(); ++i) add(now[i].bounds);
    return area;
}

void RenderDevice::Present() {
    if (renderer_ && kind_ == Kind::Window) SDL_RenderPresent(renderer_);
}

void RenderDevice::DrawTexture(const Texture& picture, const IntRect* src, const ScreenRect& dst, Color tint,
                               float rotation, Flip flip, const Vec2* pivot) {
    if (!renderer_) return;
    // A picture from an SVG is drawn from a raster of about the output pixels it covers.
    IntRect rasterSrc;
    const Texture& tex = RasterFor(picture, src, dst, rasterSrc);
    if (&tex != &picture && src) src = &rasterSrc;
    BeginNote(kTexture);
    Note(tex.serial());
    if (src)
        for (int v : {src->x, src->y, src->w, src->h}) Note(static_cast<uint64_t>(static_cast<uint32_t>(v)));
    Note(dst);
    Note(tint);
    Note(rotation);
    Note(static_cast<uint64_t>(flip));
    if (pivot) {
        Note(pivot->x);
        Note(pivot->y);
    }
    SDL_Rect bounds = Bounds(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
    if (rotation != 0) {  // the turned rectangle's corners
        const Vec2 c = pivot ? Vec2{dst.x + pivot->x, dst.y + pivot->y} : Vec2{dst.x + dst.w / 2, dst.y + dst.h / 2};
        const float rad = rotation * 3.14159265f / 180.f, cs = std::cos(rad), sn = std::sin(rad);
        float l = c.x, t = c.y, r = c.x, b = c.y;
        for (Vec2 p : {Vec2{dst.x, dst.y}, Vec2{dst.x + dst.w, dst.y}, Vec2{dst.x, dst.y + dst.h},
                       Vec2{dst.x + dst.w, dst.y + dst.h}}) {
            const float x = c.x + (p.x - c.x) * cs - (p.y - c.y) * sn, y = c.y + (p.x - c.x) * sn + (p.y - c.y) * cs;
            l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
        }
        bounds = Bounds(l, t, r, b);
    }
    if (!EndNote(bounds)) {
        ++drawCalls_;
        return;
    }
    if (copies_ && rotation == 0 && !target_ && DrawPrepared(tex, src, dst, tint, flip)) return;
    SDL_Texture* t = tex.Acquire(*this);
    if (!t) return;
    SDL_SetTextureColorMod(t, Byte(tint.r), Byte(tint.g), Byte(tint.b));
    SDL_SetTextureAlphaMod(t, Byte(tint.a));
    SDL_Rect s;
    if (src) s = {src->x, src->y, src->w, src->h};
    SDL_FRect d = ToSdl(dst);
    ++drawCalls_;
    if (rotation == 0 && flip == Flip::None) {
        SnapToOutputPixels(d, src ? s.w : tex.width(), src ? s.h : tex.height());
        SDL_RenderCopyF(renderer_, t, src ? &s : nullptr, &d);
        return;
    }
    SDL_FPoint c{};
    if (pivot) c = {pivot->x, pivot->y};
    SDL_RenderCopyExF(renderer_, t, src ? &s : nullptr, &d, rotation, pivot ? &c : nullptr,
                      static_cast<SDL_RendererFlip>((flip == Flip::X || flip == Flip::XY ? SDL_FLIP_HORIZONTAL : 0) |
                                                    (flip == Flip::Y || flip == Flip::XY ? SDL_FLIP_VERTICAL : 0)));
}

const Texture& RenderDevice::RasterFor(const Texture& picture, const IntRect* src, const ScreenRect& dst,
                                       IntRect& rasterSrc) const {
    if (!picture.svgSource()) return picture;
    const IntRect whole = src ? *src : IntRect{0, 0, picture.width(), picture.height()};
    if (whole.w <= 0 || whole.h <= 0) return picture;
    // A texture drawn into is drawn one texel a pixel; the screen at the output's density.
    PictureRasters& rasters = PictureRasters::Get();
    const float k = target_ ? 1.f : rasters.outputScale();
    const float deviceW = std::abs(dst.w) * k * static_cast<float>(picture.width()) / static_cast<float>(whole.w);
    const float deviceH = std::abs(dst.h) * k * static_cast<float>(picture.height()) / static_cast<float>(whole.h);
    const Texture& raster = rasters.ForDrawn(picture, deviceW, deviceH, !target_);
    if (&raster == &picture || !src) return raster;
    // The same part of the picture in the raster's texels.
    const float kx = static_cast<float>(raster.width()) / static_cast<float>(picture.width());
    const float ky = static_cast<float>(raster.height()) / static_cast<float>(picture.height());
    const int x0 = static_cast<int>(std::lround(whole.x * kx)), y0 = static_cast<int>(std::lround(whole.y * ky));
    const int x1 = static_cast<int>(std::lround((whole.x + whole.w) * kx));
    const int y1 = static_cast<int>(std::lround((whole.y + whole.h) * ky));
    rasterSrc = {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
    return raster;
}

void RenderDevice::SnapToOutputPixels(SDL_FRect& d, int texelsWide, int texelsHigh) const {
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    // Only a picture drawn one texel to one output pixel (text): anything scaled is filtered anyway.
    if (std::abs(d.w * sx - static_cast<float>(texelsWide)) > 0.5f ||
        std::abs(d.h * sy - static_cast<float>(texelsHigh)) > 0.5f)
        return;
    SDL_Rect vp{};
    SDL_RenderGetViewport(renderer_, &vp);
    d.x = std::round((static_cast<float>(vp.x) + d.x) * sx) / sx - static_cast<float>(vp.x);
    d.y = std::round((static_cast<float>(vp.y) + d.y) * sy) / sy - static_cast<float>(vp.y);
    d.w = static_cast<float>(texelsWide) / sx;
    d.h = static_cast<float>(texelsHigh) / sy;
}

bool RenderDevice::DrawPrepared(const Texture& tex, const IntRect* src, const ScreenRect& dst, Color tint, Flip flip) {
    PreparedCopies::Request r;
    r.src = src ? *src : IntRect{0, 0, tex.width(), tex.height()};
    // Whole pixels as the software renderer takes them (it truncates), when it does not scale.
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    if (sx != 1 || sy != 1 || dst.w <= 0 || dst.h <= 0) return false;
    r.w = static_cast<int>(dst.w);
    r.h = static_cast<int>(dst.h);
    r.flip = static_cast<int>(flip);
    r.tint = {Byte(tint.r), Byte(tint.g), Byte(tint.b), Byte(tint.a)};
    const bool plain = r.w == r.src.w && r.h == r.src.h && r.flip == 0 && r.tint.r == 255 && r.tint.g == 255 &&
                       r.tint.b == 255 && r.tint.a == 255;
    // SDL's own path is fast enough for a plain draw onto a texture; off screen a run-length
    // coded copy is faster still.
    if (plain && !copies_->surfaces()) return false;
    if (r.tint.a == 0) {  // nothing to see
        ++drawCalls_;
        return true;
    }
    const PreparedCopies::Prepared p = copies_->Find(renderer_, tex, r);
    if (!p) return false;
    ++drawCalls_;
    if (p.texture) {
        SDL_FRect d{dst.x, dst.y, static_cast<float>(r.w), static_cast<float>(r.h)};
        SDL_RenderCopyF(renderer_, p.texture, nullptr, &d);
        return true;
    }
    // Straight onto the off-screen surface, after what the renderer still has queued, within its clip.
    SDL_RenderFlush(renderer_);
    SDL_Rect clip{0, 0, surface_->w, surface_->h};
    if (SDL_RenderIsClipEnabled(renderer_)) SDL_RenderGetClipRect(renderer_, &clip);
    SDL_SetClipRect(surface_, &clip);
    SDL_Rect d{static_cast<int>(dst.x), static_cast<int>(dst.y), r.w, r.h};
    SDL_BlitSurface(p.surface, nullptr, surface_, &d);
    SDL_SetClipRect(surface_, nullptr);
    return true;
}

void RenderDevice::FillRect(const ScreenRect& r, Color c) {
    if (!renderer_) return;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer_, &blend);  // an opaque fill may be asked to overwrite, not blend
    BeginNote(kFill);
    Note(static_cast<uint64_t>(blend));
    Note(r);
    Note(c);
    if (!EndNote(Bounds(r.x, r.y, r.x + r.w, r.y + r.h))) {
        ++drawCalls_;
        return;
    }
    // A see-through fill blends pixel by pixel in the software renderer's slowest loop; a white
    // pixel prepared at the rectangle's size and colour draws through its fast blitter instead.
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    if (copies_ && !target_ && c.a < 1 && SDL_GetRenderDrawBlendMode(renderer_, &mode) == 0 &&
        mode == SDL_BLENDMODE_BLEND) {
        static const Texture* white = [] {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
            if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
            return new Texture(s);  // kept for the run, like the devices' list
        }();
        if (white->surface() && DrawPrepared(*white, nullptr, r, c, Flip::None)) return;
    }
    ++drawCalls_;
    SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    SDL_FRect d = ToSdl(r);
    SDL_RenderFillRectF(renderer_, &d);
}

void RenderDevice::DrawRect(const ScreenRect& r, Color c) {
    if (!renderer_) return;
    ++drawCalls_;
    BeginNote(kRect);
    Note(r);
    Note(c);
    if (!EndNote(Bounds(r.x, r.y, r.x + r.w, r.y + r.h))) return;
    SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    SDL_FRect d = ToSdl(r);
    SDL_RenderDrawRectF(renderer_, &d);
}

void RenderDevice::DrawLine(Vec2 a, Vec2 b, Color c) {
    if (!renderer_) return;
    ++drawCalls_;
    BeginNote(kLine);
    Note(ScreenRect{a.x, a.y, b.x, b.y});
    Note(c);
    if (!EndNote(Bounds(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)))) return;
    SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    SDL_RenderDrawLineF(renderer_, a.x, a.y, b.x, b.y);
}

void RenderDevice::SetClip(std::optional<ScreenRect> r) {
    if (!renderer_) return;
    std::optional<SDL_Rect> c;
    if (r)
        c = SDL_Rect{static_cast<int>(r->x), static_cast<int>(r->y), static_cast<int>(r->w + 0.5f),
                     static_cast<int>(r->h + 0.5f)};
    if (!target_) {  // what follows on the screen is clipped: its draws are noted with the clip
        clip_ = c;
        clipHash_ = c ? Mix(Mix(Mix(Mix(kClip, static_cast<uint64_t>(c->x)), static_cast<uint64_t>(c->y)),
                                static_cast<uint64_t>(c->w)),
                            static_cast<uint64_t>(c->h))
                      : 0;
        if (noting_) return;
        if (damage_) c = c ? Intersect(*c, *damage_) : *damage_;
    }
    SDL_RenderSetClipRect(renderer_, c ? &*c : nullptr);
}

bool RenderDevice::SetTarget(Texture* target) {
    if (!renderer_) return false;
    if (!target) {
        SDL_SetRenderTarget(renderer_, nullptr);
        target_ = nullptr;
        if (kind_ == Kind::Window) SDL_RenderSetLogicalSize(renderer_, kLogicalWidth, kLogicalHeight);
        return true;
    }
    if (!target_) {  // a texture drawn into this frame (a map baked): the whole frame is new
        BeginNote(kTarget);
        Note(target->serial());
        EndNote({0, 0, width_, height_});
    }
    SDL_Texture* t = target->Acquire(*this);
    if (!t || SDL_SetRenderTarget(renderer_, t) != 0) {
        Log::Error("cannot draw into a texture: {}", SDL_GetError());
        return false;
    }
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    SDL_RenderSetScale(renderer_, 1, 1);
    SDL_RenderSetViewport(renderer_, nullptr);
    target_ = target;
    return true;
}

SDL_Surface* RenderDevice::ReadPixels(int w, int h) const {
    if (!renderer_) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    // The null rectangle reads the whole viewport, so w and h must cover it: SDL writes that many
    // pixels into s.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) {
        Log::Error("cannot read the frame's pixels: {}", SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    // The caller owns the surface and must release it with SDL_FreeSurface.
    return s;
}

Vec2 RenderDevice::WindowToLogical(Vec2 p) const {
    if (kind_ != Kind::Window || !window_) return p;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (ww <= 0 || wh <= 0) return p;
    // Repeats the letterbox arithmetic. For a 1440 x 1280 window and a 720 x 1280 logical area,
    // scale is min(2, 1) = 1 and ox is 360, so window x 360 maps to 0. Points on the bars come out
    // negative or beyond the logical size.
    float scale = std::min(static_cast<float>(ww) / width_, static_cast<float>(wh) / height_);
    float ox = (ww - width_ * scale) * 0.5f, oy = (wh - height_ * scale) * 0.5f;
    return {(p.x - ox) / scale, (p.y - oy) / scale};
}

Vec2 RenderDevice::NormalizedToLogical(Vec2 n) const {
    // SDL's renderer has already rewritten finger events relative to the letterboxed viewport.
    return {n.x * width_, n.y * height_};
}

}  // namespace eng
