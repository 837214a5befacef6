/*
 * Loads PNG and SVG pictures into RGBA surfaces and uploads them to a device when they are first
 * needed. LoadFile reads the bytes and passes them to LoadMemory; Refusal measures the header and
 * turns away empty or oversized pictures before a decoder sees them. A loaded texture keeps its
 * surface, so Acquire can upload it again for another device, while a render target has none and
 * is lost with its device.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "engine/platform/WholeFile.h"
#include "engine/render/ImageCalls.h"
#include "engine/render/RenderDevice.h"

namespace eng {
namespace {
// Takes ownership of the surface: it is either returned as it is or freed after conversion, so the
// caller may use only the result. A failed conversion gives nullptr.
SDL_Surface* ToRgba(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return c;
}

bool g_decodePixels = true;

// The size a scaled SVG is rasterised at, from its own size (DecodeSvg asks for the same).
int ScaledSide(int side, float scale) {
    // Rounds to the nearest pixel but never to none: side 5 at scale 1.5 gives 8, and side 1 at
    // 0.25 gives 1.
    return scale == 1.f ? side : std::max(1, static_cast<int>(side * scale + 0.5f));
}

// A root-element attribute holding a whole number of pixels ("64" or "64px"); anything else
// (a fraction, a unit, a percentage) is left to the decoder.
std::optional<int> PixelAttribute(std::string_view tag, std::string_view name) {
    // The search goes on past matches inside longer names: the "width" in "stroke-width" follows a
    // hyphen, not white space, and is skipped.
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        if (at == 0 || (tag[at - 1] != ' ' && tag[at - 1] != '\t' && tag[at - 1] != '\n' && tag[at - 1] != '\r'))
            continue;
        std::string_view rest = tag.substr(at + name.size());
        if (rest.size() < 2 || rest[0] != '=' || (rest[1] != '"' && rest[1] != '\'')) continue;
        const char quote = rest[1];
        rest.remove_prefix(2);
        const size_t end = rest.find(quote);
        if (end == std::string_view::npos) return std::nullopt;
        std::string_view value = rest.substr(0, end);
        if (value.ends_with("px")) value.remove_suffix(2);
        int n = 0;
        auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
        // The number must fill the whole value: "64.5" stops at the dot, so ptr is short of the
        // end and no size is returned.
        if (ec != std::errc() || ptr != value.data() + value.size() || n <= 0 || n > Texture::kMaxSide)
            return std::nullopt;
        return n;
    }
    return std::nullopt;
}

// The size an SVG without a pixel width and height is drawn at: its view box's, when the root
// element has one of plain numbers ("0 0 5 9").
std::optional<IntRect> ViewBoxSize(std::string_view bytes, float scale) {
    const size_t open = bytes.find("<svg");
    // Without an opening tag, close becomes npos too, so the one check below handles both cases.
    const size_t close = open == std::string_view::npos ? open : bytes.find('>', open);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view tag = bytes.substr(open, close - open);
    const size_t at = tag.find("viewBox=");
    if (at == std::string_view::npos || at + 9 >= tag.size()) return std::nullopt;
    // The eight characters of "viewBox=" end just before the quote, and the same kind of quote has
    // to close the value.
    const char quote = tag[at + 8];
    const size_t end = tag.find(quote, at + 9);
    if (end == std::string_view::npos) return std::nullopt;
    float v[4] = {};
    std::string_view rest = tag.substr(at + 9, end - at - 9);
    for (float& n : v) {
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == ',')) rest.remove_prefix(1);
        // strtof on a copy of the number's characters: the browser's C++ library has no
        // floating-point from_chars, and the game never changes the C locale.
        size_t len = 0;
        while (len < rest.size() && len < 32 && std::strchr("0123456789+-.eE", rest[len])) ++len;
        const std::string number(rest.substr(0, len));
        char* end = nullptr;
        errno = 0;
        n = std::strtof(number.c_str(), &end);
        if (len == 0 || end == number.c_str() || errno == ERANGE || !std::isfinite(n)) return std::nullopt;
        // Advances by what strtof used, not by len: in "0-5" all three characters are collected,
        // but only the 0 is read and "-5" is left for the next number.
        rest.remove_prefix(static_cast<size_t>(end - number.c_str()));
    }
    const float w = v[2] * scale, h = v[3] * scale;
    // The limits apply to the scaled size, so "0 0 5 9" at scale 2 is judged as 10 x 18. The
    // negated form also turns away NaN.
    if (!(w >= 1 && h >= 1 && w <= Texture::kMaxSide && h <= Texture::kMaxSide)) return std::nullopt;
    return IntRect{0, 0, static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h))};
}

// Only called on bytes Texture::Refusal let through (not empty, a measured size).
// `ownSize` gets the picture's size at scale 1 (its logical size whatever the scale).
SDL_Surface* DecodeSvg(std::string_view bytes, float scale, IntRect& ownSize) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    SDL_Surface* s = Image()->IMG_LoadSVG_RW(rw);
    SDL_RWclose(rw);
    if (s) ownSize = {0, 0, s->w, s->h};
    if (!s || scale == 1.f) return s;
    // With a scale other than 1 the first decode serves only to learn the picture's own size. It
    // is freed and the bytes are read again through a new stream at the scaled size, so a 64 px
    // side at scale 2 is rasterised at 128.
    const int w = ScaledSide(s->w, scale), h = ScaledSide(s->h, scale);
    SDL_FreeSurface(s);
    rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    s = Image()->IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    return s;
}
}  // namespace

uint64_t Texture::NextSerial() {
    // Atomic, so textures made on different threads get different numbers. Relaxed order is enough
    // because only uniqueness matters.
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// The texture owns the surface from here on. When the conversion fails surface() is null, which
// LoadMemory checks before it hands the texture out.
Texture::Texture(SDL_Surface* surface) : surface_(ToRgba(surface)) {
    if (surface_) {
        w_ = logicalW_ = surface_->w;
        h_ = logicalH_ = surface_->h;
    }
}

Texture::Texture(RenderDevice& device, int w, int h) : w_(w), h_(h), logicalW_(w), logicalH_(h), target_(true) {
    // Without a renderer the texture still has its size, but Acquire returns nullptr for it.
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
    // Destroying a renderer also destroys its textures, so a handle from a device that is gone
    // must not be destroyed a second time. The surface belongs to no device and is freed either
    // way.
    if (tex_ && RenderDevice::IsAliveGeneration(deviceGen_)) SDL_DestroyTexture(tex_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool Texture::IsLiveOn(const RenderDevice& device) const { return tex_ && deviceGen_ == device.generation(); }

SDL_Texture* Texture::Acquire(RenderDevice& device) const {
    if (tex_ && deviceGen_ == device.generation()) return tex_;
    if (!device.sdl() || !surface_) return nullptr;  // null device, or a target of a gone device
    // Only one upload is kept, so a copy on another device that is still alive is released before
    // the new one is made. Drawing by turns on two devices would upload at every switch.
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

void Texture::SetDecodePixels(bool decode) { g_decodePixels = decode; }

std::optional<IntRect> Texture::MeasureImage(std::string_view bytes, bool svg, float svgScale) {
    if (!svg) {
        // PNG: the signature, then the IHDR chunk's big-endian width and height.
        static constexpr unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        // The 24 bytes are the 8 of the signature, 4 of chunk length, "IHDR" at offset 12, the
        // width at 16 and the height at 20.
        if (bytes.size() < 24 || std::memcmp(bytes.data(), kPng, sizeof kPng) != 0 || bytes.substr(12, 4) != "IHDR")
            return std::nullopt;
        auto be32 = [&](size_t at) {
            uint32_t v = 0;
            // The cast keeps bytes from 0x80 up from being sign-extended. The bytes 0, 0, 1, 0
            // give 256.
            for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
            return v;
        };
        const uint32_t w = be32(16), h = be32(20);
        // Compared while still unsigned, so a huge value cannot turn negative in the casts below.
        if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return std::nullopt;
        return IntRect{0, 0, static_cast<int>(w), static_cast<int>(h)};
    }
    const size_t open = bytes.find("<svg");
    if (open == std::string_view::npos) return std::nullopt;
    const size_t close = bytes.find('>', open);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view tag = bytes.substr(open, close - open);
    const auto w = PixelAttribute(tag, "width"), h = PixelAttribute(tag, "height");
    // Both sides are needed. An SVG with only a view box is not measured here; Refusal tries
    // ViewBoxSize for it.
    if (!w || !h) return std::nullopt;
    if (svgScale == 1.f) return IntRect{0, 0, *w, *h};
    // DecodeSvg asks for the scaled size; the rasteriser keeps the aspect with the smaller of
    // the two scales and rounds each side up (in floats, as it does).
    const float iw = static_cast<float>(*w), ih = static_cast<float>(*h);
    // A 4 x 2 picture at scale 1.25 asks for 5 x 3. The two ratios are 1.25 and 1.5, the smaller
    // gives 5 x 2.5, and rounding up makes it 5 x 3.
    const float scale =
        std::min(static_cast<float>(ScaledSide(*w, svgScale)) / iw, static_cast<float>(ScaledSide(*h, svgScale)) / ih);
    return IntRect{0, 0, static_cast<int>(std::ceil(iw * scale)), static_cast<int>(std::ceil(ih * scale))};
}

// Returns an empty string when the picture may be decoded, otherwise the reason in words for the
// log.
std::string Texture::Refusal(std::string_view bytes, bool svg, float svgScale) {
    if (bytes.empty()) return "the file is empty";
    if (svg && bytes.size() > kMaxSvgBytes)
        return fmt::format("an SVG of {} bytes, more than {}", bytes.size(), kMaxSvgBytes);
    // MeasureImage answers an oversized PNG and a broken header alike with no size, so the sides
    // are read here first to tell the two apart.
    if (!svg && bytes.size() >= 24 && bytes.substr(1, 3) == "PNG") {
        // Name the size when it is the size that is refused.
        const auto be32 = [&](size_t at) {
            uint32_t v = 0;
            for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
            return v;
        };
        const uint32_t w = be32(16), h = be32(20);
        if (w > static_cast<uint32_t>(kMaxSide) || h > static_cast<uint32_t>(kMaxSide))
            return fmt::format("a {} x {} picture, larger than {} px a side", w, h, kMaxSide);
    }
    auto size = MeasureImage(bytes, svg, svgScale);
    if (!size && svg) size = ViewBoxSize(bytes, svgScale);
    if (!size)
        return svg ? fmt::format("not an SVG with a pixel size or a view box of at most {} px a side", kMaxSide)
                   : "not a PNG (no PNG header)";
    // For an SVG this is the size after scaling, so a picture that passes at scale 1 can be
    // refused at a higher one. The product is taken in long long, so it cannot overflow an int.
    if (size->w > kMaxSide || size->h > kMaxSide || static_cast<long long>(size->w) * size->h > kMaxPixels)
        return fmt::format("a {} x {} picture, more than {} px a side or {} pixels", size->w, size->h, kMaxSide,
                           kMaxPixels);
    return {};
}

std::shared_ptr<Texture> Texture::Placeholder() {
    constexpr int kSide = 32, kSquare = 8;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Squares are 8 px, four to a side: pixel (0,0) has the sum 0 and is magenta, pixel
            // (8,0) has the sum 1 and is black.
            const bool magenta = ((x / kSquare) + (y / kSquare)) % 2 == 0;
            auto* px = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            px[0] = magenta ? 255 : 0;
            px[1] = 0;
            px[2] = magenta ? 255 : 0;
            px[3] = 255;
        }
    return std::make_shared<Texture>(s);
}

std::shared_ptr<Texture> Texture::LoadMemory(std::string_view bytes, bool svg, float svgScale) {
    if (const std::string why = Refusal(bytes, svg, svgScale); !why.empty()) {
        Log::Error("picture refused: {}", why);
        return nullptr;
    }
    // The scale applies to SVGs only; a PNG keeps its pixel size as its logical size.
    if (!svg) svgScale = 1.f;
    // With decoding off, a picture whose header gives its size becomes a texture without pixels.
    // An SVG measured only by its view box falls through and is decoded after all.
    if (!g_decodePixels)
        if (const auto size = MeasureImage(bytes, svg, svgScale)) {
            auto t = std::shared_ptr<Texture>(new Texture(SizeOnly{}, size->w, size->h));
            // The logical size is measured again at scale 1, since dividing the rounded size would
            // not give it back exactly.
            if (svgScale != 1.f)
                if (const auto own = MeasureImage(bytes, svg, 1.f)) t->SetRasterScale(svgScale, own->w, own->h);
            return t;
        }
    SDL_Surface* s = nullptr;
    IntRect own;
    if (!Image()) return nullptr;  // logged when the library was looked for
    if (svg) {
        s = DecodeSvg(bytes, svgScale, own);
    } else if (SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()))) {
        s = Image()->IMG_LoadPNG_RW(rw);
        SDL_RWclose(rw);
    }
    if (!s) {
        Log::Error("picture could not be decoded: {}", IMG_GetError());
        return nullptr;
    }
    auto t = std::make_shared<Texture>(s);
    // The texture object exists even when its surface could not be converted; such an empty one is
    // not returned.
    if (!t->surface()) return nullptr;
    if (svg && svgScale != 1.f) t->SetRasterScale(svgScale, own.w, own.h);
    return t;
}

// Only the scale and the logical size change here; width() and height() stay in texels.
void Texture::SetRasterScale(float scale, int logicalW, int logicalH) {
    rasterScale_ = scale;
    logicalW_ = logicalW;
    logicalH_ = logicalH;
}

std::shared_ptr<Texture> Texture::LoadFile(const std::filesystem::path& file, float svgScale) {
    std::optional<std::string> read = ReadWholeFile(file);
    if (!read) {
        Log::Error("image file cannot be read: {}", file.string());
        return nullptr;
    }
    std::string bytes = std::move(*read);
    const bool svg = file.extension() == ".svg";
    // LoadMemory makes the same test, but its log line cannot name the file. Returning here also
    // keeps a refusal from being logged twice.
    if (const std::string why = Refusal(bytes, svg, svgScale); !why.empty()) {
        Log::Error("picture {} refused: {}", file.string(), why);
        return nullptr;
    }
    auto t = LoadMemory(bytes, svg, svgScale);
    // The reason was logged by LoadMemory; this line adds which file it was.
    if (!t) Log::Error("picture {} could not be decoded", file.string());
    return t;
}

}  // namespace eng
