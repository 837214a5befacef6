/*
 * Caches ready-made copies of pictures, keyed by texture serial, source rectangle, size, flip and
 * tint. Find looks up a draw's entry and builds its copy through Prepare once the draw repeats; an
 * empty result leaves the drawing to the caller. NextFrame advances the frame count that Find
 * compares against, and sweeps out stale entries. Textures made here belong to the renderer passed
 * to Find, so Release or the destructor must run before that renderer is destroyed.
 */
#include "engine/render/PreparedCopies.h"

namespace eng {

PreparedCopies::~PreparedCopies() { Release(); }

size_t PreparedCopies::KeyHash::operator()(const Key& k) const {
    uint64_t h = k.texture * 0x9E3779B97F4A7C15ull;
    for (int v : {k.src.x, k.src.y, k.src.w, k.src.h, k.w, k.h, k.flip, static_cast<int>(k.tint)})
        h = (h ^ static_cast<uint32_t>(v)) * 0x100000001B3ull;
    // Folds the high bits into the low ones, which would otherwise be lost where size_t is 32
    // bits.
    return static_cast<size_t>(h ^ (h >> 29));
}

SDL_Surface* PreparedCopies::Prepare(const SDL_Surface& source, const Request& r) {
    // The copy loop reads four bytes a pixel with no bounds checks, so the rectangle and format
    // must be right before it starts.
    if (r.w <= 0 || r.h <= 0 || r.src.w <= 0 || r.src.h <= 0 || r.src.x < 0 || r.src.y < 0 ||
        r.src.x + r.src.w > source.w || r.src.y + r.src.h > source.h || source.format->format != SDL_PIXELFORMAT_RGBA32)
        return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    // The same stepping as SDL's scaling blitters: 16.16 fixed point, starting half a step in.
    const uint64_t incX = (static_cast<uint64_t>(r.src.w) << 16) / static_cast<uint64_t>(r.w);
    const uint64_t incY = (static_cast<uint64_t>(r.src.h) << 16) / static_cast<uint64_t>(r.h);
    const bool tinted = r.tint.r != 255 || r.tint.g != 255 || r.tint.b != 255 || r.tint.a != 255;
    // For 64 texels stretched to 80 pixels the step is 52428, starting at 26214: pixel 0 reads
    // texel 0, pixel 1 (78642) texel 1, pixel 79 texel 63. The step is rounded down, so the last
    // read stays inside the source rectangle.
    uint64_t posY = incY / 2;
    for (int y = 0; y < r.h; ++y, posY += incY) {
        const int sy = r.src.y + static_cast<int>(posY >> 16);
        const auto* srcRow = static_cast<const Uint8*>(source.pixels) + static_cast<ptrdiff_t>(sy) * source.pitch;
        // Mirroring moves the destination, not the source: with h 80, row 0 lands in row 79.
        const int dy = (r.flip & 2) ? r.h - 1 - y : y;
        auto* dstRow = static_cast<Uint8*>(out->pixels) + static_cast<ptrdiff_t>(dy) * out->pitch;
        uint64_t posX = incX / 2;
        for (int x = 0; x < r.w; ++x, posX += incX) {
            const int sx = r.src.x + static_cast<int>(posX >> 16);
            const int dx = (r.flip & 1) ? r.w - 1 - x : x;
            const Uint8* s = srcRow + sx * 4;
            Uint8* d = dstRow + dx * 4;
            if (!tinted) {
                d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = s[3];
                continue;
            }
            // Division rounds down: 200 tinted by 128 gives 100.
            d[0] = static_cast<Uint8>(s[0] * r.tint.r / 255);
            d[1] = static_cast<Uint8>(s[1] * r.tint.g / 255);
            d[2] = static_cast<Uint8>(s[2] * r.tint.b / 255);
            d[3] = static_cast<Uint8>(s[3] * r.tint.a / 255);
        }
    }
    return out;
}

void PreparedCopies::Free(Prepared& p) {
    if (p.texture) SDL_DestroyTexture(p.texture);
    if (p.surface) SDL_FreeSurface(p.surface);
    p = {};
}

PreparedCopies::Prepared PreparedCopies::Find(SDL_Renderer* renderer, const Texture& tex, const Request& r) {
    const SDL_Surface* source = tex.surface();
    if (!renderer || !source) return {};
    const Key key{tex.serial(),
                  r.src,
                  r.w,
                  r.h,
                  r.flip,
                  static_cast<uint32_t>(r.tint.r) | static_cast<uint32_t>(r.tint.g) << 8 |
                      static_cast<uint32_t>(r.tint.b) << 16 | static_cast<uint32_t>(r.tint.a) << 24};
    auto [it, fresh] = entries_.try_emplace(key);
    Entry& e = it->second;
    const int last = e.lastFrame;
    e.lastFrame = frame_;
    // A draw first seen in frame 10 returns empty; in frame 11 last is 10, so it goes on to be
    // prepared. A gap of one frame starts the wait again.
    if (e.got || fresh || last < frame_ - 1) return e.got;  // prepared, or not yet seen two frames running
    if (e.pixels < 0) return {};                            // could not be prepared: not tried again
    const int64_t pixels = static_cast<int64_t>(r.w) * r.h;
    // The entry stays unmarked, so a later draw tries again once the sweep has freed room.
    if (pixels_ + pixels > kPixelBudget) return {};
    SDL_Surface* s = Prepare(*source, r);
    if (s && surfaces_) {
        // Run-length coding drops the colour of fully see-through pixels, which a blend never shows.
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceRLE(s, 1);
        e.got.surface = s;
    } else if (s) {
        e.got.texture = SDL_CreateTextureFromSurface(renderer, s);
        // The texture has its own copy of the pixels, so the surface goes whether or not that
        // succeeded.
        SDL_FreeSurface(s);
        if (e.got.texture) SDL_SetTextureBlendMode(e.got.texture, SDL_BLENDMODE_BLEND);
    }
    if (!e.got) {
        e.pixels = -1;
        return {};
    }
    // Counted only on success; NextFrame subtracts this same amount when it drops the entry.
    e.pixels = pixels;
    pixels_ += pixels;
    ++prepared_;
    return e.got;
}

void PreparedCopies::NextFrame() {
    ++frame_;
    // Sweeping every 30th frame means an unused entry goes 121 to 150 frames after its last draw.
    if (frame_ % 30 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.lastFrame >= frame_ - kKeepFrames) {
            ++it;
            continue;
        }
        if (it->second.got) {
            Free(it->second.got);
            pixels_ -= it->second.pixels;
            --prepared_;
        }
        it = entries_.erase(it);
    }
}

void PreparedCopies::Release() {
    for (auto& [key, e] : entries_) Free(e.got);
    entries_.clear();
    prepared_ = 0;
    pixels_ = 0;
}

}  // namespace eng
