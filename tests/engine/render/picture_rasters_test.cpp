// Pictures from SVG drawn larger or smaller than their own size are rasterised at the output
// pixels they cover, once the size has held for a few frames; until then the loaded texels are
// drawn, and what is kept stays within its budget.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "engine/render/Camera.h"
#include "engine/render/PictureRasters.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "kit/TestWorld.h"

using namespace eng;

namespace {

// 16 x 16: black, with a white line a third of a pixel wide at x = 8. At its own size the line is
// a grey column (a third covered); rasterised three times larger it is one white column.
constexpr const char* kHairline =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">)"
    R"(<rect width="16" height="16" fill="#000"/><rect x="8" width="0.3334" height="16" fill="#fff"/></svg>)";

// 20 x 10 in four upright stripes, 5 px each: red, green, blue, white.
constexpr const char* kStripes =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">)"
    R"(<rect width="5" height="10" fill="#f00"/><rect x="5" width="5" height="10" fill="#0f0"/>)"
    R"(<rect x="10" width="5" height="10" fill="#00f"/><rect x="15" width="5" height="10" fill="#fff"/></svg>)";

// A plain root with a view box, as the shipped pictures have: a large one is made in bands.
constexpr const char* kMoon =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="60" viewBox="0 0 20 30">)svg"
    R"svg(<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#123"/>)svg"
    R"svg(<stop offset="1" stop-color="#a6c"/></linearGradient></defs><rect width="20" height="30" fill="url(#sky)"/>)svg"
    R"svg(<circle cx="10" cy="13" r="7.3" fill="#fe8"/><path d="M2 28 L18 3" stroke="#fff" stroke-width="0.4"/></svg>)svg";

std::string Square(int side, const char* colour) {
    return fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{0}">)"
                       R"(<rect width="{0}" height="{0}" fill="{1}"/></svg>)",
                       side, colour);
}

struct Rgb {
    int r, g, b;
};
Rgb PixelAt(SDL_Surface* s, int x, int y) {
    auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2]};
}

// An off-screen device drawn on frame by frame as the Renderer does: rasters first, then the draws.
class PictureRastersTest : public ::testing::Test {
protected:
    testkit::TestWorld w;  // the log captured, the shipped assets
    std::unique_ptr<RenderDevice> device = RenderDevice::CreateOffscreen();
    PictureRasters& rasters = PictureRasters::Get();

    void SetUp() override { rasters.Clear(); }
    void TearDown() override { rasters.Clear(); }

    // `frames` frames each drawing `picture` over `dst` (and part `src` of it, when given).
    void Frames(int frames, const Texture& picture, ScreenRect dst, const IntRect* src = nullptr) {
        for (int i = 0; i < frames; ++i) {
            rasters.StartFrame();
            device->Clear(Color::Black());
            device->DrawTexture(picture, src, dst);
        }
    }
    int DrawnWidth(const Texture& picture) const {
        const auto* d = rasters.DrawnPicture(picture);
        return d ? d->texelW : 0;
    }
};

TEST_F(PictureRastersTest, APictureIsDrawnFromTexelsOfTheSizeItCoversOnTheOutput) {
    const auto stripes = Texture::LoadMemory(kStripes, true);
    const auto png = Texture::LoadFile(std::filesystem::path(SNOOZE_TEST_FIXTURES) / "render/Img/Yellow.png");
    ASSERT_TRUE(stripes && png);
    struct Case {
        const char* what;
        const Texture& picture;
        float outputScale;
        float drawnWidth;  // logical pixels (the picture's own is 20, the PNG's its own width)
        int texelsWide;    // of what is drawn once the size has held (0: not an SVG picture)
    };
    const float pngWide = static_cast<float>(png->width());
    const Case cases[] = {
        {"three times its size on a density-1 screen", *stripes, 1.f, 60, 60},
        {"its own size on a density-3 screen", *stripes, 3.f, 20, 60},
        {"half as large again at density 2", *stripes, 2.f, 30, 60},
        {"a phone's 1.625: its own size", *stripes, 1.625f, 20, 33},
        {"a phone's 1.625: twice its size", *stripes, 1.625f, 40, 65},
        {"a phone's 1.625: 140 for 20, the next eighth up", *stripes, 1.625f, 43.75f, 74},
        {"its own size at density 1: the loaded texels", *stripes, 1.f, 20, 20},
        {"a pixel larger than itself: still the loaded texels", *stripes, 1.f, 21, 20},
        {"a quarter of its size: a smaller raster", *stripes, 1.f, 5, 5},
        {"a tenth over a quarter: the next eighth up, not down", *stripes, 1.f, 5.6f, 8},
        {"a PNG three times its size stays as loaded", *png, 1.f, 3 * pngWide, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rasters.Clear();
        rasters.SetOutputScale(c.outputScale);
        const float high =
            c.drawnWidth * static_cast<float>(c.picture.height()) / static_cast<float>(c.picture.width());
        Frames(PictureRasters::kSettleFrames + 1, c.picture, {0, 0, c.drawnWidth, high});
        EXPECT_EQ(DrawnWidth(c.picture), c.texelsWide);
        if (c.texelsWide == 0) EXPECT_EQ(rasters.rasterCount() + rasters.waiting(), 0u);
        else EXPECT_LE(rasters.DrawnPicture(c.picture)->lastStretch, 1.0625f) << "at most the give of 6 %";
    }
}

TEST_F(PictureRastersTest, UntilTheSizeHoldsTheLoadedTexelsAreDrawnAndAPassingSizeMakesNothing) {
    const auto stripes = Texture::LoadMemory(kStripes, true);
    ASSERT_TRUE(stripes);
    // A pop-in: larger every frame, never the same eighth twice.
    for (int i = 0; i < 30; ++i) Frames(1, *stripes, {0, 0, 40.f + 3 * i, 20.f + 1.5f * i});
    EXPECT_EQ(rasters.rasterCount(), 0u) << "a size passed through is not rasterised";
    EXPECT_EQ(DrawnWidth(*stripes), 20);

    // Then it rests at three times its size: the loaded texels until the size has held.
    Frames(PictureRasters::kSettleFrames, *stripes, {0, 0, 60, 30});
    EXPECT_EQ(DrawnWidth(*stripes), 20);
    EXPECT_EQ(rasters.waiting(), 1u);
    Frames(1, *stripes, {0, 0, 60, 30});
    EXPECT_EQ(DrawnWidth(*stripes), 60);
    EXPECT_EQ(rasters.DrawnPicture(*stripes)->maxSettled, 1.f) << "stretched only while its raster was waiting";
    EXPECT_FLOAT_EQ(rasters.DrawnPicture(*stripes)->maxUnrasterised, (40 + 3 * 29) / 20.f)
        << "without rasters: the pop-in's largest";

    // Drawn smaller for a moment: the larger raster made serves it meanwhile, not the loaded one.
    Frames(1, *stripes, {0, 0, 50, 25});
    EXPECT_EQ(DrawnWidth(*stripes), 60);
}

TEST_F(PictureRastersTest, PartOfAPictureIsTheSamePartOfItsRaster) {
    // A filled bar shows part of its picture: the second stripe, drawn three times larger.
    const auto stripes = Texture::LoadMemory(kStripes, true);
    ASSERT_TRUE(stripes);
    const IntRect second{5, 0, 5, 10};
    Frames(PictureRasters::kSettleFrames + 1, *stripes, {0, 0, 15, 30}, &second);
    ASSERT_EQ(DrawnWidth(*stripes), 60);
    SDL_Surface* s = device->offscreenSurface();
    for (int x : {1, 7, 13}) {
        const Rgb px = PixelAt(s, x, 15);
        EXPECT_TRUE(px.g > 200 && px.r < 40 && px.b < 40) << "x " << x << ": " << px.r << " " << px.g << " " << px.b;
    }
}

TEST_F(PictureRastersTest, APictureDrawnLargeInTheWorldBecomesSharpOnceItsSizeHolds) {
    Renderer* renderer = InstallRenderer(w.scene(), RenderDevice::CreateOffscreen());
    renderer->skipUnchangedFrames = true;  // a still frame is only noted, and that asks too
    auto* camera = w.Create("Main Camera")->AddComponent<Camera>();
    camera->orthographicSize = 10.f / 3;  // 192 screen pixels a unit: a 64 px a unit sprite three times larger
    camera->backgroundColor = Color::Black();
    auto sprite = Sprite::FromMemory(kHairline, true);
    ASSERT_TRUE(sprite);
    w.Create("Hairline")->AddComponent<SpriteRenderer>()->sprite = sprite;

    // The line's brightest pixel across the row through the picture's middle.
    auto brightest = [&] {
        SDL_Surface* s = renderer->CaptureFrame();
        int most = 0;
        for (int x = 360 - 30; x < 360 + 30; ++x) most = std::max(most, PixelAt(s, x, 640).r);
        SDL_FreeSurface(s);
        return most;
    };
    w.Step(1);
    EXPECT_LT(brightest(), 140) << "its own texels stretched: a third of a pixel smeared grey";
    w.Step(PictureRasters::kSettleFrames + 1);
    EXPECT_GT(brightest(), 230) << "rasterised at three times its size: one white column";
    EXPECT_EQ(DrawnWidth(*sprite->texture), 48);
    EXPECT_EQ(sprite->size.x, 0.25f) << "its size in the world is its own";
}

TEST_F(PictureRastersTest, RastersStayWithinTheirBudgetAndUnusedOnesAreDropped) {
    // Four pictures of 256 px drawn eight times larger: 4 M texels each, three fill the budget.
    static_assert(3 * 2048LL * 2048 <= PictureRasters::kPixelBudget &&
                  4 * 2048LL * 2048 > PictureRasters::kPixelBudget);
    std::shared_ptr<Texture> pictures[4];
    const char* colours[] = {"#f00", "#0f0", "#00f", "#fff"};
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(pictures[i] = Texture::LoadMemory(Square(256, colours[i]), true));
    rasters.SetOutputScale(8.f);
    auto frames = [&](int n, int from) {
        for (int f = 0; f < n; ++f) {
            rasters.StartFrame();
            device->StartFrame();
            for (int i = from; i < 4; ++i) device->DrawTexture(*pictures[i], nullptr, {0, 0, 256, 256});
            EXPECT_LE(rasters.rasterPixels(), PictureRasters::kPixelBudget);
        }
    };
    frames(PictureRasters::kSettleFrames + 4, 0);
    EXPECT_EQ(rasters.rasterCount(), 3u);
    EXPECT_EQ(DrawnWidth(*pictures[3]), 256) << "the fourth stays stretched while the others are shown";
    EXPECT_TRUE(testkit::TestWorld::LogContains("stays stretched"));

    // The first is no longer drawn: its room goes to the fourth.
    frames(2, 1);
    EXPECT_EQ(DrawnWidth(*pictures[3]), 2048);
    EXPECT_EQ(rasters.rasterCount(), 3u);

    // Nothing drawn for a while: nothing kept.
    for (int f = 0; f <= PictureRasters::kKeepFrames + 1; ++f) rasters.StartFrame();
    EXPECT_EQ(rasters.rasterCount(), 0u);
    EXPECT_EQ(rasters.rasterPixels(), 0);
}

TEST_F(PictureRastersTest, ALargeRasterIsMadeABandAFrameAndComesOutAsIfMadeWhole) {
    const auto moon = Texture::LoadMemory(kMoon, true);
    ASSERT_TRUE(moon);
    // 40 x 60 shown at 12 times: 480 x 720 texels, 346 k: several bands.
    static_assert(480LL * 720 > 4 * PictureRasters::kBandTexels);
    int frames = PictureRasters::kSettleFrames;
    Frames(frames, *moon, {0, 0, 480, 720});
    while (DrawnWidth(*moon) != 480 && frames < 60) Frames(1, *moon, {0, 0, 480, 720}), ++frames;
    ASSERT_EQ(DrawnWidth(*moon), 480);
    EXPECT_EQ(rasters.rasterPixels(), 480 * 720);

    auto whole = Texture::RasterizeSvg(std::make_shared<const std::string>(kMoon), 40, 60, 12.f);
    ASSERT_TRUE(whole && whole->surface());
    // The raster kept, texel by texel against the same made in one go.
    const Texture* banded = &rasters.ForDrawn(*moon, 480, 720, false);
    ASSERT_NE(banded, moon.get());
    SDL_Surface* a = banded->surface();
    SDL_Surface* b = whole->surface();
    ASSERT_TRUE(a && a->w == b->w && a->h == b->h);
    // Alike but for the antialiasing along the long thin line, where the rasteriser's stepping
    // drifts less from a band's top than from the picture's (a band put a row off would differ by
    // most of a level along the moon's rim, one left out by everything).
    long long sum = 0;
    int worst = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w * 4; ++x) {
            const int d = std::abs(static_cast<Uint8*>(a->pixels)[y * a->pitch + x] -
                                   static_cast<Uint8*>(b->pixels)[y * b->pitch + x]);
            sum += d;
            worst = std::max(worst, d);
        }
    EXPECT_LT(static_cast<double>(sum) / (a->w * 4.0 * a->h), 0.25);
    EXPECT_LE(worst, 64);
}

TEST_F(PictureRastersTest, AHugeDrawIsCappedAndDrawingIntoATextureAsksForNothing) {
    const auto stripes = Texture::LoadMemory(kStripes, true);
    ASSERT_TRUE(stripes);
    // 20 x 10 shown 500 times larger: 10,000 x 5,000 output pixels, capped to 4096 a side.
    rasters.SetOutputScale(2.f);
    Frames(PictureRasters::kSettleFrames + 1, *stripes, {0, 0, 5000, 2500});
    const auto* drawn = rasters.DrawnPicture(*stripes);
    EXPECT_LE(static_cast<long long>(drawn->texelW) * drawn->texelH, PictureRasters::kMaxRasterPixels);
    EXPECT_GT(drawn->texelW, 2800) << "about the most texels a raster may have (4 M), its aspect kept";
    EXPECT_EQ(drawn->texelW, 2 * drawn->texelH);
    EXPECT_EQ(rasters.rasterCount(), 1u);

    // A bake into a texture draws from what is there and asks for nothing new.
    rasters.Clear();
    Texture target(*device, 64, 64);
    ASSERT_TRUE(device->SetTarget(&target));
    Frames(PictureRasters::kSettleFrames + 1, *stripes, {0, 0, 60, 30});
    device->SetTarget(nullptr);
    EXPECT_EQ(rasters.rasterCount() + rasters.waiting(), 0u);
}

}  // namespace
