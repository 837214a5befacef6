#pragma once
// Pictures kept ready at the size, mirroring and tint they are drawn with, for SDL's software
// renderer. It blends a texture shown at its own size, unmirrored and untinted, with a fast
// blitter; a stretched, mirrored or tinted one goes through its per-pixel generic blitter (a
// 64 px sprite drawn at 80 px costs ten times as much, and a colour or alpha tint as much again).
// A picture drawn the same way two frames running is prepared once and copied plainly after;
// one drawn differently every frame (a fade, a growing pop) stays on SDL's own path. Off screen the
// copies are run-length coded surfaces blitted straight onto the frame, which skips see-through
// runs and copies opaque ones, so there even a plain draw is prepared.
#include <SDL.h>

#include <cstdint>
#include <unordered_map>

#include "engine/render/Texture.h"

namespace eng {

class PreparedCopies {
public:
    /// What a draw asks for: the texture's rectangle `src` at `w` x `h` whole pixels, mirrored
    /// (bit 0 across x, bit 1 across y) and multiplied by `tint` (bytes, as SDL's colour and
    /// alpha modulation).
    struct Request {
        IntRect src;
        int w = 0, h = 0;
        int flip = 0;
        SDL_Color tint{255, 255, 255, 255};
    };
    /// At most this many pixels are kept prepared (16 MB; a crowded match frame keeps under 1 M);
    /// past it, new pictures are drawn the slow way.
    static constexpr int64_t kPixelBudget = 4 * 1024 * 1024;
    /// Entries unused for this many frames are dropped.
    static constexpr int kKeepFrames = 120;

    /// `surfaces`: keep the pictures as run-length coded surfaces, to be blitted straight onto an
    /// off-screen target (skipping see-through runs and copying opaque ones), not as textures.
    explicit PreparedCopies(bool surfaces = false) : surfaces_(surfaces) {}
    ~PreparedCopies();
    PreparedCopies(const PreparedCopies&) = delete;
    PreparedCopies& operator=(const PreparedCopies&) = delete;

    /// A prepared picture: a texture, or a surface when made for surfaces.
    struct Prepared {
        SDL_Texture* texture = nullptr;
        SDL_Surface* surface = nullptr;
        explicit operator bool() const { return texture || surface; }
    };
    /// The prepared picture for this draw of `tex` (which has pixels), made on its second frame
    /// running; empty: draw it as SDL does.
    Prepared Find(SDL_Renderer* renderer, const Texture& tex, const Request& r);
    /// A frame begins: entries age, and old ones are dropped now and then.
    void NextFrame();
    /// Frees every prepared picture (their renderer is going away).
    void Release();

    bool surfaces() const { return surfaces_; }
    int preparedCount() const { return prepared_; }
    int64_t preparedPixels() const { return pixels_; }

    /// The request's pixels made from `source` (RGBA32): nearest-pixel stretch, mirroring and tint,
    /// as SDL's own blitter would draw them. A new RGBA32 surface (the caller frees it).
    static SDL_Surface* Prepare(const SDL_Surface& source, const Request& r);

private:
    struct Key {
        uint64_t texture;
        IntRect src;
        int w, h, flip;
        uint32_t tint;
        bool operator==(const Key& o) const {
            return texture == o.texture && src.x == o.src.x && src.y == o.src.y && src.w == o.src.w &&
                   src.h == o.src.h && w == o.w && h == o.h && flip == o.flip && tint == o.tint;
        }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        Prepared got;
        int lastFrame = 0;
        int64_t pixels = 0;
    };
    static void Free(Prepared& p);
    std::unordered_map<Key, Entry, KeyHash> entries_;
    bool surfaces_ = false;
    int frame_ = 0;
    int prepared_ = 0;
    int64_t pixels_ = 0;
};

}  // namespace eng
