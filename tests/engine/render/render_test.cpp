// Drawing through the off-screen device: screenshots, sorting, camera maths, confiner, missing sprites.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>

#include "engine/assets/AssetStore.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/StaticLayer.h"
#include "engine/render/TextCache.h"
#include "kit/TestWorld.h"

using namespace eng;

namespace {

// One pixel as plain numbers, copied out of the surface so that it stays valid after the surface
// is freed.
struct Px {
    int r, g, b, a;
};
// The offset is y rows of pitch bytes plus 4 bytes per pixel, because rows may be padded beyond w
// * 4. The surface must hold 32-bit pixels with the bytes in R, G, B, A order, and x and y must
// lie inside it, since there is no range check.
Px PixelAt(SDL_Surface* s, int x, int y) {
    auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// A scene with an off-screen renderer and a camera at the origin showing 10 units of height
// (64 screen pixels per unit), sprites from tests/fixtures/render.
struct RenderWorld : testkit::TestWorld {
    Renderer* renderer;
    Camera* camera;
    // orthographicSize is half the view's height, so a frame of 720 x 1280 gives 1280 / (2 * 10) =
    // 64 pixels per unit. The black background lets a colour channel near zero mean that nothing
    // was drawn there.
    RenderWorld() {
        AssetStore::Get().SetRoot(std::filesystem::path(SNOOZE_TEST_FIXTURES) / "render");
        renderer = InstallRenderer(scene(), RenderDevice::CreateOffscreen());
        auto* camObj = Create("Main Camera");
        camera = camObj->AddComponent<Camera>();
        camera->orthographicSize = 10;
        camera->backgroundColor = Color::Black();
    }
    // The position is set in world space after the parent is attached, so a tile under a map still
    // lands at pos. The sprite is looked up inside SetSprite, which lets a test check for a
    // missing image before any frame has run.
    SpriteRenderer* AddSprite(const char* name, const char* path, Vec2 pos, int order = 0,
                              Transform* parent = nullptr) {
        auto* go = Create(name, parent);
        go->transform().SetPosition(pos);
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->SetSprite(path);
        sr->sortingOrder = order;
        return sr;
    }
    // Captures a new picture on each call and reads the pixel under a world point, truncated to
    // whole pixels. The point must be inside the view. Callers step the world first, so that the
    // picture shows their latest changes.
    Px Frame(Vec2 world) {
        SDL_Surface* s = renderer->CaptureFrame();
        Vec2 p = camera->WorldToScreenPoint(world);
        Px px = PixelAt(s, static_cast<int>(p.x), static_cast<int>(p.y));
        SDL_FreeSurface(s);
        return px;
    }
};

}  // namespace

TEST(Render, HeadlessScreenshotHasTheFrameSizeAndTheSprite) {
    RenderWorld w;
    w.AddSprite("red", "Img/Red", {2, 3});
    w.Step();
    auto file = std::filesystem::temp_directory_path() / "snooze_render_shot.png";
    ASSERT_TRUE(w.renderer->SaveScreenshot(file.string()));
    SDL_Surface* shot = IMG_Load(file.string().c_str());
    ASSERT_NE(shot, nullptr);
    // The loader picks the surface format from the file, while PixelAt needs four bytes in R, G,
    // B, A order, so the picture is converted before any pixel is read.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    EXPECT_EQ(rgba->w, 720);
    EXPECT_EQ(rgba->h, 1280);
    // Screen y grows downwards: (2, 3) becomes x = 360 + 2 * 64 = 488 and y = 640 - 3 * 64 = 448.
    Vec2 at = w.camera->WorldToScreenPoint({2, 3});
    Px inside = PixelAt(rgba, static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_GT(inside.r, 240);
    EXPECT_LT(inside.g, 10);
    // 64 px per unit: the 1x1 sprite covers +-32 px around its centre, nothing beyond.
    Px outside = PixelAt(rgba, static_cast<int>(at.x) + 40, static_cast<int>(at.y));
    // The sprite's right edge is at 488 + 32 = 520, so x = 528 must show the black background.
    EXPECT_LT(outside.r, 10);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(shot);
    std::filesystem::remove(file);
}

TEST(Render, SortingDecidesWhichSpriteIsOnTop) {
    struct Case {
        int redLayer, redOrder, blueLayer, blueOrder;
        bool redFirstInHierarchy;
        bool redOnTop;
    };
    // redOnTop follows from comparing the layer first, then the order, then the place in the
    // hierarchy. In the third case red wins with layer 2 against 1, although its order is 0
    // against 9.
    const Case cases[] = {
        {0, 5, 0, 1, true, true},    // higher order on top
        {0, 1, 0, 5, false, false},  // whatever the hierarchy says
        {2, 0, 1, 9, true, true},    // the layer outranks the order
        {0, 0, 0, 0, true, false},   // ties: later in the hierarchy on top
        {0, 0, 0, 0, false, true},
    };
    // Each case gets its own world, so the creation order alone decides the hierarchy order and no
    // sprite is left from the case before.
    for (const auto& c : cases) {
        RenderWorld w;
        SpriteRenderer *red, *blue;
        if (c.redFirstInHierarchy) {
            red = w.AddSprite("red", "Img/Red", {0, 0});
            blue = w.AddSprite("blue", "Img/Blue", {0, 0});
        } else {
            blue = w.AddSprite("blue", "Img/Blue", {0, 0});
            red = w.AddSprite("red", "Img/Red", {0, 0});
        }
        red->sortingLayer = c.redLayer;
        red->sortingOrder = c.redOrder;
        blue->sortingLayer = c.blueLayer;
        blue->sortingOrder = c.blueOrder;
        w.Step();
        // Both sprites are centred on the origin, so this pixel can show only the one drawn last.
        Px p = w.Frame({0, 0});
        // Red and blue are checked separately, so a blend of the two or an empty frame fails as
        // well. The case number is a pointer difference, which works only because c is a reference
        // into the array.
        EXPECT_EQ(p.r > 200, c.redOnTop) << "case " << (&c - cases);
        EXPECT_EQ(p.b > 200, !c.redOnTop) << "case " << (&c - cases);
    }
}

TEST(Render, DisabledInactiveAndTransparentSpritesAreNotDrawn) {
    RenderWorld w;
    auto* a = w.AddSprite("a", "Img/Red", {-3, 0});
    auto* b = w.AddSprite("b", "Img/Red", {0, 0});
    auto* c = w.AddSprite("c", "Img/Red", {3, 0});
    // Three separate ways to hide a sprite: the component is disabled, its object is inactive, or
    // its alpha is zero.
    a->SetEnabled(false);
    b->gameObject().SetActive(false);
    c->color.a = 0;
    w.Step();
    // The count covers all three sprites, including the transparent one, which must be skipped and
    // not drawn invisibly. The pixel check below looks only at the middle one.
    EXPECT_EQ(w.renderer->lastDrawablesDrawn(), 0);
    EXPECT_LT(w.Frame({0, 0}).r, 10);
}

TEST(Render, WorldScreenRoundTripAndUiCanvas) {
    RenderWorld w;
    w.camera->transform().SetPosition({5, -2});
    w.camera->orthographicSize = 8;
    // The camera's own position maps to the middle of the 720 x 1280 frame, wherever the camera
    // stands and whatever its zoom.
    EXPECT_FLOAT_EQ(w.camera->WorldToScreenPoint({5, -2}).x, 360);
    EXPECT_FLOAT_EQ(w.camera->WorldToScreenPoint({5, -2}).y, 640);
    Vec2 top = w.camera->WorldToScreenPoint({5, 6});  // orthographic size above the centre: top edge
    EXPECT_NEAR(top.y, 0, 1e-3);
    // The last point is far outside the view: at 80 pixels per unit its x is 360 - 105 * 80 =
    // -8040. The conversion must not clamp, or the way back would give another point.
    for (Vec2 p : {Vec2{0, 0}, Vec2{7.5f, -9.25f}, Vec2{-100, 40}}) {
        Vec2 back = w.camera->ScreenToWorldPoint(w.camera->WorldToScreenPoint(p));
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
    }
    auto* ui = w.Create("UI Camera")->AddComponent<UICamera>();
    EXPECT_EQ(UICamera::Main(), ui);
    // Canvas coordinates start at the bottom and screen coordinates at the top, one unit per pixel
    // here, so y = 200 becomes 1280 - 200 = 1080.
    Vec2 s = ui->CanvasToScreen({100, 200});
    EXPECT_FLOAT_EQ(s.x, 100);
    EXPECT_FLOAT_EQ(s.y, 1080);
    Vec2 c = ui->ScreenToCanvas(s);
    EXPECT_FLOAT_EQ(c.y, 200);
}

TEST(Render, FollowCameraIsClampedByItsPolygon) {
    RenderWorld w;  // view half extents: 5.625 x 10
    auto* target = w.Create("target");
    auto* follow = w.camera->gameObject().AddComponent<FollowCamera>();
    // Without damping the camera reaches its place within one step, so each case can be checked
    // after a single frame.
    follow->damping = 0;
    follow->SetTarget(target);
    follow->SetBoundsPolygon({{0, 0}, {40, 0}, {40, 46}, {0, 46}});
    struct Case {
        Vec2 target, expected;
    };
    // The polygon is 40 x 46, so the view's centre may move in x from 5.625 to 40 - 5.625 = 34.375
    // and in y from 10 to 46 - 10 = 36.
    const Case rect[] = {
        {{20, 20}, {20, 20}},       // free inside
        {{-5, 20}, {5.625f, 20}},   // left wall
        {{39, 45}, {34.375f, 36}},  // top-right corner
        {{20, -100}, {20, 10}},     // far below
    };
    for (const auto& c : rect) {
        target->transform().SetPosition(c.target);
        w.Step();
        Vec2 p = w.camera->transform().position();
        EXPECT_NEAR(p.x, c.expected.x, 1e-3) << c.target.x << "," << c.target.y;
        EXPECT_NEAR(p.y, c.expected.y, 1e-3) << c.target.x << "," << c.target.y;
    }
    // Bounds narrower than the view: centred on that axis.
    follow->SetBoundsPolygon({{0, 0}, {8, 0}, {8, 46}, {0, 46}});
    // The view is 11.25 wide and the bounds only 8, so no x keeps both sides inside, and the
    // middle, x = 4, is used. The target is still at x = 20 from the last case and has no say on
    // this axis.
    w.Step();
    EXPECT_NEAR(w.camera->transform().position().x, 4, 1e-3);

    // A diamond: the view's corners end up inside the polygon.
    std::vector<Vec2> diamond{{30, 0}, {60, 30}, {30, 60}, {0, 30}};
    follow->SetBoundsPolygon(diamond);
    // The diamond holds the points with |x - 30| + |y - 30| <= 30. The target gives 20 + 20 = 40,
    // so it lies outside and the camera cannot reach it.
    target->transform().SetPosition({50, 50});
    w.Step();
    Vec2 p = w.camera->transform().position();
    Vec2 h = w.camera->HalfExtents();
    // Each corner is moved a thousandth of the way to the diamond's centre before the test, so a
    // corner lying right on an edge does not fail through rounding.
    for (Vec2 k : {Vec2{p.x - h.x, p.y - h.y}, Vec2{p.x + h.x, p.y - h.y}, Vec2{p.x + h.x, p.y + h.y},
                   Vec2{p.x - h.x, p.y + h.y}})
        EXPECT_TRUE(PointInPolygon(k + (Vec2{30, 30} - k) * 1e-3f, diamond)) << k.x << "," << k.y;
    // The diamond's centre has the sum 60. The view's top-right corner adds 5.625 + 10 and may
    // reach 90, so a legal sum is at most 74.375.
    EXPECT_GT(p.x + p.y, 60);  // moved towards the target, not just to the middle
}

TEST(Render, ShakeImpulsesDecayAndLeaveTheTransformAlone) {
    RenderWorld w;
    auto* follow = w.camera->gameObject().AddComponent<FollowCamera>();
    follow->impulseStrength = 0.5f;
    follow->shakeDecay = 5;
    w.Step();
    follow->GenerateImpulse();
    follow->GenerateImpulse();
    // Impulses add up: two of strength 0.5 make 1.0. The value is read before the next step, so no
    // decay has touched it yet.
    EXPECT_FLOAT_EQ(follow->shakeAmplitude(), 1.0f);
    w.Step();
    // The shake lives in an offset of its own beside the transform. Were it added to the position,
    // the camera would drift and whatever reads the position would shake too.
    EXPECT_GT(w.camera->shakeOffset.Magnitude(), 0);
    EXPECT_EQ(w.camera->transform().position(), (Vec2{0, 0}));
    // Against a wall the shaken view stays inside the bounds.
    follow->SetBoundsPolygon({{-5.625f, -10}, {5.625f, -10}, {5.625f, 10}, {-5.625f, 10}});  // exactly the view
    follow->GenerateImpulse(2);
    w.Step();
    // The shake is still strong here, so the zero offset checked next comes from the bounds, which
    // leave the view no room to move, and not from the decay.
    EXPECT_GT(follow->shakeAmplitude(), 0.5f);
    EXPECT_NEAR(w.camera->shakeOffset.Magnitude(), 0, 1e-4);
    w.StepSeconds(3);
    EXPECT_LT(follow->shakeAmplitude(), 1e-4);
    EXPECT_EQ(w.camera->shakeOffset, (Vec2{0, 0}));
}

TEST(Render, MissingSpriteLogsAndDrawsNothing) {
    RenderWorld w;
    auto* sr = w.AddSprite("ghost", "Img/NoSuchThing", {0, 0});
    EXPECT_EQ(sr->sprite, nullptr);
    EXPECT_TRUE(testkit::TestWorld::LogContains("sprite not found: Img/NoSuchThing"));
    // This path leads back to the folder of Img/Red, a sprite other tests load, so the refusal is
    // about leaving the root and not about a missing image.
    w.AddSprite("escape", "../render/Img/Red", {1, 0});
    EXPECT_TRUE(testkit::TestWorld::LogContains("asset path refused"));
    // Both renderers stay in the scene with no sprite, and frames must run over them without
    // drawing.
    w.Step(2);
    EXPECT_EQ(w.renderer->lastDrawablesDrawn(), 0);
}

TEST(Render, SpriteSizesFollowPixelsPerUnitForSvgAndPng) {
    RenderWorld w;
    auto svg = LoadSprite("Img/Red");
    auto png = LoadSprite("Img/Yellow");
    ASSERT_TRUE(svg && png);
    // Sizes are in world units, not pixels, and the pivot is a fraction of the size, so (0.5, 0.5)
    // is the centre.
    EXPECT_FLOAT_EQ(svg->size.x, 1);
    EXPECT_FLOAT_EQ(png->size.x, 0.5f);
    EXPECT_FLOAT_EQ(png->size.y, 2);
    EXPECT_EQ(svg->pivot, (Vec2{0.5f, 0.5f}));
}

TEST(Render, TemplateDataConfiguresSpriteRenderer) {
    RenderWorld w;
    auto* go = InstantiateJson(nlohmann::json::parse(R"({"name":"d","components":[
        {"type":"SpriteRenderer","sprite":"Img/Blue","color":[1,0.5,0,0.25],"sortingOrder":7,"flipX":true}]})"));
    ASSERT_NE(go, nullptr);
    auto* sr = go->GetComponent<SpriteRenderer>();
    ASSERT_NE(sr, nullptr);
    EXPECT_NE(sr->sprite, nullptr);
    EXPECT_EQ(sr->sortingOrder, 7);
    EXPECT_TRUE(sr->flipX);
    EXPECT_FLOAT_EQ(sr->color.a, 0.25f);
    // A colour may also be a hex string with alpha as its last byte: 80 in hex is 128, and 128 /
    // 255 is about 0.502. This template has neither a name nor a sprite and must still build an
    // object.
    auto* go2 =
        InstantiateJson(nlohmann::json::parse(R"({"components":[{"type":"SpriteRenderer","color":"#ff000080"}]})"));
    EXPECT_NEAR(go2->GetComponent<SpriteRenderer>()->color.a, 128 / 255.f, 1e-4);
}

TEST(Render, StaticLayerBakesItsTilesIntoFewDraws) {
    RenderWorld w;
    auto* map = w.Create("map");
    auto* layer = map->AddComponent<StaticLayer>();
    // 46 rows of 41 tiles make 1886 sprites, centred from x = -20 to 20 and from y = -23 to 22,
    // far more than the view of 11.25 x 20 units.
    for (int r = 0; r < 46; ++r)
        for (int c = 0; c < 41; ++c)
            w.AddSprite("tile", (r + c) % 2 ? "Img/Red" : "Img/Blue", {c - 20.f, r - 23.f}, 0, &map->transform());
    w.Step(2);  // the first frame bakes, the second only draws chunks
    EXPECT_TRUE(layer->baked());
    EXPECT_EQ(layer->chunkCount(), 9);  // 41 x 46 units at 64 px: 3 x 3 chunks of 1024 px
    // At most one draw per chunk, where drawing the tiles singly would mean up to 1886 sprites.
    EXPECT_LE(w.renderer->lastDrawCalls(), 9);
    // The picture matches the tiles: (0,0) is tile c=20, r=23 -> odd -> red; (1,0) blue.
    EXPECT_GT(w.Frame({0, 0}).r, 200);
    EXPECT_GT(w.Frame({1, 0}).b, 200);
    // Only the chunks in view have pictures; one comes when the camera gets there.
    const int drawn = layer->drawnChunkCount();
    EXPECT_GE(drawn, 1);
    EXPECT_LT(drawn, 9);
    // The view now spans x from 11.375 to 22.625, so it reaches chunks on the right that were out
    // of sight and have to be baked in this step.
    w.camera->transform().SetPosition({17, 0});
    w.Step();
    EXPECT_GT(layer->drawnChunkCount(), drawn);
    EXPECT_GT(w.Frame({17, 0}).r + w.Frame({17, 0}).b, 200);  // a tile, not the background
}

// Drawn ahead, the chunks out of view get their pictures one a frame, the nearest first, so a
// camera that jumps later draws none; on a frame where a chunk comes into view none is added.
TEST(Render, AStaticLayerDrawnAheadHasEveryChunkReadyOneAFrame) {
    RenderWorld w;
    auto* map = w.Create("map");
    auto* layer = map->AddComponent<StaticLayer>();
    layer->drawAhead = true;
    for (int r = 0; r < 46; ++r)
        for (int c = 0; c < 41; ++c)
            w.AddSprite("tile", (r + c) % 2 ? "Img/Red" : "Img/Blue", {c - 20.f, r - 23.f}, 0, &map->transform());
    w.Step();
    const int inView = layer->drawnChunkCount();
    ASSERT_GE(inView, 1);
    ASSERT_LT(inView, 9);
    w.Step();
    EXPECT_EQ(layer->drawnChunkCount(), inView + 1) << "one ahead a frame";
    w.Step(9);
    EXPECT_EQ(layer->drawnChunkCount(), 9);
    w.camera->transform().SetPosition({17, 20});
    w.Step();
    EXPECT_GT(w.Frame({17, 20}).r + w.Frame({17, 20}).b, 200);  // drawn from a picture made ahead
}

// The bake follows the camera's zoom, so chunks are copied pixel for pixel; the picture is the
// one the tiles give drawn one by one, holes in the map included (they show the background).
TEST(Render, StaticLayerBakesAtTheScreensZoomAndLooksLikeItsTiles) {
    RenderWorld w;
    w.camera->orthographicSize = 8;  // 80 px per unit
    // Green occurs in neither tile colour, so a green pixel can only be background showing
    // through.
    w.camera->backgroundColor = {0, 1, 0, 1};
    auto* map = w.Create("map");
    auto* layer = map->AddComponent<StaticLayer>();
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 12; ++c)
            if (!(r == 10 && c == 6))  // a hole at (0, 0)
                w.AddSprite("tile", (r + c) % 2 ? "Img/Red" : "Img/Blue", {c - 6.f, r - 10.f}, 0, &map->transform());
    // Steps first, so that the picture reflects the layer's new state. The caller owns the surface
    // and must free it.
    auto capture = [&] {
        w.Step();
        return w.renderer->CaptureFrame();
    };
    // With the layer disabled the tiles are drawn one by one, which gives the reference picture
    // for the comparison.
    layer->SetEnabled(false);
    SDL_Surface* direct = capture();
    layer->SetEnabled(true);
    SDL_Surface* baked = capture();
    EXPECT_TRUE(layer->baked());
    EXPECT_FLOAT_EQ(layer->bakedPixelsPerUnit(), 80);
    ASSERT_TRUE(direct && baked);
    long same = 0, all = 0;
    for (int y = 0; y < baked->h; ++y)
        for (int x = 0; x < baked->w; ++x, ++all) {
            Px a = PixelAt(direct, x, y), b = PixelAt(baked, x, y);
            same += a.r == b.r && a.g == b.g && a.b == b.b;
        }
    // One pixel in a hundred may differ: of 720 * 1280 = 921600 pixels, more than 912384 must
    // match exactly in red, green and blue.
    EXPECT_GT(same, all * 99 / 100);
    EXPECT_GT(w.Frame({0, 0}).g, 200);  // the hole shows the background
    EXPECT_GT(w.Frame({1, 0}).r, 200);
    SDL_FreeSurface(direct);
    SDL_FreeSurface(baked);
    w.camera->orthographicSize = 10;  // zoomed out: baked again at 64 px per unit
    w.Step();
    // 1280 / 20 = 64: a changed zoom must trigger a new bake, or the old chunks would be drawn
    // scaled.
    EXPECT_FLOAT_EQ(layer->bakedPixelsPerUnit(), 64);
    EXPECT_GT(w.Frame({1, 0}).r, 200);
}

TEST(Render, LayersRunAfterTheWorldInOrder) {
    RenderWorld w;
    std::vector<std::string> order;
    w.renderer->AddLayer("debug", 1000, [&](RenderDevice&, Scene&) { order.push_back("debug"); });
    int ui = w.renderer->AddLayer("ui", 100, [&](RenderDevice& d, Scene&) {
        order.push_back("ui");
        d.FillRect({0, 0, 10, 10}, {0, 1, 0, 1});
    });
    w.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"ui", "debug"}));
    SDL_Surface* s = w.renderer->CaptureFrame();
    EXPECT_GT(PixelAt(s, 5, 5).g, 200);
    SDL_FreeSurface(s);
    w.renderer->RemoveLayer(ui);
    order.clear();
    w.Step();
    // A frame that changed runs its layers twice: once to note what it asks for, once to draw it.
    EXPECT_EQ(order, (std::vector<std::string>{"debug", "debug"}));
}

TEST(Render, ChineseLabelsAreCachedUntilUnused) {
    RenderWorld w;
    AssetStore::Get().SetRoot(SNOOZE_TEST_ASSETS);  // the shipped font
    // The cache is shared by the whole process, so labels from earlier tests would spoil the
    // counts below.
    TextCache::Get().Clear();
    auto a = TextCache::Get().Label("你好，夜晚", 32);
    ASSERT_NE(a, nullptr);
    EXPECT_GT(a->width(), 100);
    EXPECT_EQ(TextCache::Get().Label("你好，夜晚", 32), a);
    // The size is part of the key: the same text at 20 is a second label, which makes the count 2.
    EXPECT_NE(TextCache::Get().Label("你好，夜晚", 20), a);
    EXPECT_EQ(TextCache::Get().labelCount(), 2u);
    // Each call ends a frame in which neither label was asked for. 200 such frames are enough to
    // drop both, even though the test still holds a.
    for (int i = 0; i < 200; ++i) TextCache::Get().EndFrame();
    EXPECT_EQ(TextCache::Get().labelCount(), 0u);
}

TEST(Render, NullDeviceDrawsNothingAndRefusesScreenshots) {
    testkit::TestWorld w;
    auto* r = InstallRenderer(w.scene(), RenderDevice::CreateNull());
    w.Create("cam")->AddComponent<Camera>();
    // A whole frame must run with a camera but no real device behind the renderer.
    w.Step();
    EXPECT_FALSE(r->SaveScreenshot("/tmp/never.png"));
    EXPECT_TRUE(testkit::TestWorld::LogContains("no picture to save"));
}

TEST(Render, CachedSpritesDrawOnANewDeviceAfterTheOldOneIsGone) {
    std::shared_ptr<Sprite> kept;
    {
        // The first world and its device end with this block, while kept holds on to the sprite.
        RenderWorld first;
        first.AddSprite("red", "Img/Red", {0, 0});
        first.Step();
        kept = LoadSprite("Img/Red");  // as the asset cache keeps it beyond this device
        EXPECT_GT(first.Frame({0, 0}).r, 200);
    }
    RenderWorld second;
    auto* sr = second.Create("red")->AddComponent<SpriteRenderer>();
    // Assigned directly and not loaded by path, so this is surely the object the first device
    // drew. The second renderer has to notice that and upload the pixels again.
    sr->sprite = kept;  // uploaded to the first device only
    second.Step();
    EXPECT_GT(second.Frame({0, 0}).r, 200);
}
