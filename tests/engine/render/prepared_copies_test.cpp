// The software renderer's prepared copies (stretched, mirrored, tinted pictures kept at their drawn
// size) look like SDL's own drawing of the same request, and only what is drawn the same way two
// frames running is kept. Also: a frame under a map that covers the screen is not cleared, and one
// where the map leaves part of the screen open still is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/assets/AssetStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/StaticLayer.h"
#include "kit/TestWorld.h"

using namespace eng;

namespace {

// A 16 x 12 picture with a different colour and alpha at every pixel, so a stretch, a mirror or a
// tint that went wrong shows.
SDL_Surface* Pattern() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 12, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = static_cast<Uint8>(x * 16);
            p[1] = static_cast<Uint8>(y * 20);
            p[2] = static_cast<Uint8>(255 - x * 8);
            p[3] = static_cast<Uint8>(x < 3 ? 0 : 120 + x * 8);
        }
    return s;
}

// The largest difference of any channel between two frames.
int LargestDifference(SDL_Surface* a, SDL_Surface* b) {
    int worst = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w * 4; ++x) {
            const int d = static_cast<const Uint8*>(a->pixels)[y * a->pitch + x] -
                          static_cast<const Uint8*>(b->pixels)[y * b->pitch + x];
            worst = std::max(worst, std::abs(d));
        }
    return worst;
}

struct Case {
    const char* what;
    IntRect src;
    ScreenRect dst;
    Flip flip;
    Color tint;
    bool clipped = false;  ///< drawn with the left half of the screen as the clip (a scroll view)
};

}  // namespace

TEST(PreparedCopies, LookLikeSdlsOwnDrawingAndAreKeptOnlyWhenDrawnAgain) {
    const Case cases[] = {
        {"at its own size (off screen, a run-length coded copy)",
         {0, 0, 16, 12},
         {5.5f, 5, 16, 12},
         Flip::None,
         Color::White()},
        {"stretched by 1.25", {0, 0, 16, 12}, {10.4f, 20.7f, 20, 15}, Flip::None, Color::White()},
        {"shrunk to half", {0, 0, 16, 12}, {100, 30, 8, 6}, Flip::None, Color::White()},
        {"odd size, off the left edge", {0, 0, 16, 12}, {-7, 50, 37.6f, 29.2f}, Flip::None, Color::White()},
        {"mirrored at its own size", {0, 0, 16, 12}, {40, 80, 16, 12}, Flip::X, Color::White()},
        {"mirrored both ways and stretched", {0, 0, 16, 12}, {60, 80, 24, 18}, Flip::XY, Color::White()},
        {"a part of the picture, stretched", {4, 2, 8, 6}, {90, 90, 20, 15}, Flip::Y, Color::White()},
        {"colour tint", {0, 0, 16, 12}, {10, 120, 16, 12}, Flip::None, {1, 0.5f, 0.25f, 1}},
        {"half faded and stretched", {0, 0, 16, 12}, {40, 120, 32, 24}, Flip::X, {1, 1, 1, 0.5f}},
        {"stretched across the clip's edge", {0, 0, 16, 12}, {60, 40, 40, 30}, Flip::None, Color::White(), true},
    };
    const Texture tex(Pattern());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SDL's own drawing of the same request, on a renderer of its own.
        SDL_Surface* want = SDL_CreateRGBSurfaceWithFormat(0, 160, 160, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(want);
        SDL_SetRenderDrawColor(sdl, 30, 60, 90, 255);
        SDL_RenderClear(sdl);
        SDL_Texture* t = SDL_CreateTextureFromSurface(sdl, tex.surface());
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(t, static_cast<Uint8>(c.tint.r * 255 + 0.5f), static_cast<Uint8>(c.tint.g * 255 + 0.5f),
                               static_cast<Uint8>(c.tint.b * 255 + 0.5f));
        SDL_SetTextureAlphaMod(t, static_cast<Uint8>(c.tint.a * 255 + 0.5f));
        const SDL_Rect half{0, 0, 80, 160};
        if (c.clipped) SDL_RenderSetClipRect(sdl, &half);
        const SDL_Rect s{c.src.x, c.src.y, c.src.w, c.src.h};
        const SDL_FRect d{c.dst.x, c.dst.y, c.dst.w, c.dst.h};
        SDL_RenderCopyExF(sdl, t, &s, &d, 0, nullptr, static_cast<SDL_RendererFlip>(static_cast<int>(c.flip)));
        SDL_RenderFlush(sdl);

        auto device = RenderDevice::CreateOffscreen(160, 160);
        ASSERT_TRUE(device->software());
        for (int frame = 0; frame < 2; ++frame) {
            device->Clear({30 / 255.f, 60 / 255.f, 90 / 255.f, 1});
            if (c.clipped) device->SetClip(ScreenRect{0, 0, 80, 160});
            device->DrawTexture(tex, &c.src, c.dst, c.tint, 0, c.flip);
            device->SetClip(std::nullopt);
        }
        SDL_RenderFlush(device->sdl());
        EXPECT_EQ(device->preparedCopies()->preparedCount(), 1) << "the second frame draws a prepared copy";
        // SDL's blitters round a little differently from one another; a wrong pixel is far off.
        EXPECT_LE(LargestDifference(want, device->offscreenSurface()), 3);

        // A software window keeps its copies as textures instead: the same picture.
        SDL_Surface* got = SDL_CreateRGBSurfaceWithFormat(0, 160, 160, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* window = SDL_CreateSoftwareRenderer(got);
        SDL_SetRenderDrawColor(window, 30, 60, 90, 255);
        SDL_RenderClear(window);
        if (c.clipped) SDL_RenderSetClipRect(window, &half);
        PreparedCopies asTextures;
        PreparedCopies::Request r{
            c.src,
            static_cast<int>(c.dst.w),
            static_cast<int>(c.dst.h),
            static_cast<int>(c.flip),
            {static_cast<Uint8>(c.tint.r * 255 + 0.5f), static_cast<Uint8>(c.tint.g * 255 + 0.5f),
             static_cast<Uint8>(c.tint.b * 255 + 0.5f), static_cast<Uint8>(c.tint.a * 255 + 0.5f)}};
        asTextures.Find(window, tex, r);
        asTextures.NextFrame();
        const PreparedCopies::Prepared p = asTextures.Find(window, tex, r);
        ASSERT_TRUE(p.texture && !p.surface);
        const SDL_FRect at{c.dst.x, c.dst.y, static_cast<float>(r.w), static_cast<float>(r.h)};
        SDL_RenderCopyF(window, p.texture, nullptr, &at);
        SDL_RenderFlush(window);
        EXPECT_LE(LargestDifference(want, got), 3);
        asTextures.Release();
        SDL_DestroyRenderer(window);
        SDL_FreeSurface(got);
        SDL_DestroyTexture(t);
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(want);
    }
}

TEST(PreparedCopies, OnceOnlyAndRotatedDrawsAreNotKeptAndOldOnesAreDropped) {
    const Texture tex(Pattern());
    auto device = RenderDevice::CreateOffscreen(160, 160);
    const PreparedCopies& copies = *device->preparedCopies();
    for (int frame = 0; frame < 4; ++frame) {
        device->Clear(Color::Black());
        device->DrawTexture(tex, nullptr, {0, 0, 20.f + frame, 15});                        // a new size each frame
        device->DrawTexture(tex, nullptr, {0, 0, 32, 24}, Color::White(), 30);              // rotated
        device->DrawTexture(tex, nullptr, {0, 0, 32, 24}, {1, 1, 1, 0.2f * frame + 0.1f});  // a fade
    }
    EXPECT_EQ(copies.preparedCount(), 0);
    device->DrawTexture(tex, nullptr, {0, 0, 48, 36});
    device->Clear(Color::Black());
    device->DrawTexture(tex, nullptr, {0, 0, 48, 36});
    EXPECT_EQ(copies.preparedCount(), 1);
    EXPECT_EQ(copies.preparedPixels(), 48 * 36);
    for (int frame = 0; frame <= PreparedCopies::kKeepFrames + 30; ++frame) device->Clear(Color::Black());
    EXPECT_EQ(copies.preparedCount(), 0) << "unused for a while: dropped";
    EXPECT_EQ(copies.preparedPixels(), 0);
    EXPECT_EQ(RenderDevice::CreateNull()->preparedCopies(), nullptr);
}

namespace {
struct MapWorld : testkit::TestWorld {
    Renderer* renderer;
    Camera* camera;
    StaticLayer* layer;
    MapWorld() {
        AssetStore::Get().SetRoot(std::filesystem::path(SNOOZE_TEST_FIXTURES) / "render");
        renderer = InstallRenderer(scene(), RenderDevice::CreateOffscreen());
        camera = Create("Main Camera")->AddComponent<Camera>();
        camera->orthographicSize = 10;  // 64 px per unit: 11.25 x 20 units on the screen
        camera->backgroundColor = {0, 1, 0, 1};
        auto* map = Create("map");
        layer = map->AddComponent<StaticLayer>();
        for (int r = 0; r < 24; ++r)
            for (int c = 0; c < 14; ++c) {
                auto* tile = Create("tile", &map->transform());
                tile->transform().SetPosition({c - 7.f, r - 12.f});
                tile->AddComponent<SpriteRenderer>()->SetSprite((r + c) % 2 ? "Img/Red" : "Img/Blue");
            }
    }
    WorldView View() { return camera->MakeView(renderer->device()); }
    bool Green(Vec2 screen) {
        SDL_Surface* s = renderer->CaptureFrame();
        const Uint8* p =
            static_cast<Uint8*>(s->pixels) + static_cast<int>(screen.y) * s->pitch + static_cast<int>(screen.x) * 4;
        const bool green = p[1] > 200 && p[0] < 50 && p[2] < 50;
        SDL_FreeSurface(s);
        return green;
    }
};
}  // namespace

TEST(PreparedCopies, AMapOverTheWholeScreenSkipsTheClearAndOneThatLeavesAGapDoesNot) {
    MapWorld w;
    EXPECT_FALSE(w.layer->CoversView(w.View())) << "nothing baked yet";
    w.Step();
    ASSERT_TRUE(w.layer->CoversView(w.View()));
    EXPECT_FALSE(w.Green({360, 640}));
    // The camera moves so the map's right edge is on the screen: the open part shows the
    // background colour, not what the last frame left there.
    w.camera->transform().SetPosition({4, 0});
    EXPECT_FALSE(w.layer->CoversView(w.View()));
    w.Step();
    EXPECT_TRUE(w.Green({710, 640}));
    EXPECT_FALSE(w.Green({100, 640}));
    w.camera->transform().SetPosition({0, 0});
    w.layer->MarkDirty();
    EXPECT_FALSE(w.layer->CoversView(w.View())) << "a bake is due";
}
