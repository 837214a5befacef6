#include "kit/WholeRedraw.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kit/Phone.h"

namespace testkit {
namespace {
constexpr int kLevels = 4;
}  // namespace

bool LooksLikeAWholeRedraw(eng::Renderer& renderer, eng::Scene& scene) {
    SDL_Surface* shown = renderer.CaptureFrame();
    renderer.DrawFrame(scene);
    SDL_Surface* whole = renderer.CaptureFrame();
    bool same = shown && whole && shown->w == whole->w && shown->h == whole->h;
    int worst = 0, wx = -1, wy = -1, differing = 0;
    for (int y = 0; same && y < shown->h; ++y) {
        const Uint8* a = static_cast<Uint8*>(shown->pixels) + y * shown->pitch;
        const Uint8* b = static_cast<Uint8*>(whole->pixels) + y * whole->pitch;
        if (std::memcmp(a, b, static_cast<size_t>(shown->w) * 4) == 0) continue;
        for (int x = 0; x < shown->w * 4; ++x) {
            const int d = std::abs(a[x] - b[x]);
            if (d > 0) ++differing;
            if (d > worst) worst = d, wx = x / 4, wy = y;
        }
    }
    // A picture drawn once straight and once through a prepared copy (engine/render) may differ by
    // a level or two; a trace of an earlier frame differs by far more.
    if (worst > kLevels)
        std::fprintf(stderr, "the screen differs from its whole redraw by %d levels at (%d, %d) (%d channels)\n", worst,
                     wx, wy, differing);
    same = same && worst <= kLevels;
    SDL_FreeSurface(shown);
    SDL_FreeSurface(whole);
    return same;
}

bool LooksLikeAWholeRedraw(Phone& phone) { return LooksLikeAWholeRedraw(phone.renderer(), phone.scene()); }

}  // namespace testkit
