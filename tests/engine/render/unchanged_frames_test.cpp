// Frames that look like the one on the screen are not drawn again, and a frame that changed only
// in part is drawn again only there: whatever changed, the screen must end up exactly as a whole
// redraw of the same frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "kit/TestWorld.h"
#include "kit/WholeRedraw.h"

using namespace eng;

namespace {

// Two sprites, a small badge and (when shown) a veil over most of the screen drawn by a layer.
struct StillWorld : testkit::TestWorld {
    Renderer* renderer;
    Camera* camera;
    SpriteRenderer *red, *blue;
    // The layer reads this and the veil flag each time it draws, so a test changes the picture by
    // setting a field between steps.
    Color badge{0, 1, 0, 1};
    bool veil = false;
    StillWorld() {
        // Set before the sprites are added, so that their paths are looked up among the fixtures.
        AssetStore::Get().SetRoot(std::filesystem::path(SNOOZE_TEST_FIXTURES) / "render");
        renderer = InstallRenderer(scene(), RenderDevice::CreateOffscreen());
        camera = Create("Main Camera")->AddComponent<Camera>();
        camera->orthographicSize = 10;
        camera->backgroundColor = Color::Black();
        red = AddSprite("red", "Img/Red", {2, 3});
        blue = AddSprite("blue", "Img/Blue", {-3, -4});
        // The callback keeps a pointer to this world, so the world must not be copied or moved
        // while the renderer can still call it.
        renderer->AddLayer("badge", 100, [this](RenderDevice& d, Scene&) {
            d.FillRect({20, 20, 40, 40}, badge);
            if (veil) d.FillRect({0, 0, 720, 1000}, {0, 0, 0, 0.5f});
        });
    }
    SpriteRenderer* AddSprite(const char* name, const char* path, Vec2 pos) {
        auto* sr = Create(name)->AddComponent<SpriteRenderer>();
        sr->transform().SetPosition(pos);
        sr->SetSprite(path);
        return sr;
    }
    // The tests go on counting frames after this check, so it must leave framesDrawn as it found
    // it.
    bool LooksLikeAWholeRedraw() { return testkit::LooksLikeAWholeRedraw(*renderer, scene()); }
};

// A partly drawn frame counts in both framesDrawn and framesPartlyDrawn, a whole one in
// framesDrawn alone, and a skipped one in neither.
enum class Drawn { Not, Partly, Whole };

struct Change {
    const char* what;
    std::function<void(StillWorld&)> apply;
    Drawn expected;
};

}  // namespace

TEST(UnchangedFrames, OnlyWhatChangedIsDrawnAgainAndTheScreenStaysRight) {
    const Change cases[] = {
        {"nothing", [](StillWorld&) {}, Drawn::Not},
        {"a sprite moves a little",
         [](StillWorld& w) {
             w.red->transform().SetPosition({2.1f, 3});
         },
         Drawn::Partly},
        {"a sprite fades", [](StillWorld& w) { w.blue->color.a = 0.5f; }, Drawn::Partly},
        {"a sprite turns", [](StillWorld& w) { w.red->transform().SetRotation(30); }, Drawn::Partly},
        {"a sprite goes", [](StillWorld& w) { w.blue->gameObject().SetActive(false); }, Drawn::Partly},
        {"a layer's badge changes colour",
         [](StillWorld& w) {
             // No renderer call goes with this, so the change has to be noticed from what the
             // layer draws.
             w.badge = {1, 0, 0, 1};
         },
         Drawn::Partly},
        {"a veil over most of the screen", [](StillWorld& w) { w.veil = true; }, Drawn::Whole},
        {"the background colour",
         [](StillWorld& w) {
             w.camera->backgroundColor = {0, 0, 0.5f, 1};
         },
         Drawn::Whole},
        {"the screen lost its picture", [](StillWorld& w) { w.renderer->Invalidate(); }, Drawn::Whole},
    };
    for (const Change& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case keeps the counters at zero and the changes apart.
        StillWorld w;
        // The first step draws the picture and the other two find it unchanged, which gives the 1
        // and 2 below.
        w.Step(3);
        ASSERT_EQ(w.renderer->framesDrawn(), 1);
        ASSERT_EQ(w.renderer->framesUnchanged(), 2) << "a still picture is drawn once";
        c.apply(w);
        w.Step();
        // Takes off the first frame, drawn before the change. The partly drawn count needs no such
        // correction, as that first frame is a whole one.
        const long drawn = w.renderer->framesDrawn() - 1, partly = w.renderer->framesPartlyDrawn();
        EXPECT_EQ(drawn, c.expected == Drawn::Not ? 0 : 1);
        EXPECT_EQ(partly, c.expected == Drawn::Partly ? 1 : 0);
        EXPECT_TRUE(w.LooksLikeAWholeRedraw());
        w.Step();
        EXPECT_EQ(w.renderer->framesDrawn() - 1, drawn) << "and then it stands still again";
    }
}

TEST(UnchangedFrames, SomethingMovingIsDrawnEveryFrameAndEveryFrameIsRight) {
    StillWorld w;
    w.Step();
    // Each partial redraw builds on the screen the last one left, so the picture is checked after
    // every step and not just at the end, where the sprite has reached (3.5, 2.1).
    for (int f = 1; f <= 30; ++f) {
        w.red->transform().SetPosition({2 + 0.05f * static_cast<float>(f), 3 - 0.03f * static_cast<float>(f)});
        w.Step();
        // The step before the loop drew one frame, hence 1 + f.
        ASSERT_EQ(w.renderer->framesDrawn(), 1 + f) << "frame " << f;
        ASSERT_TRUE(w.LooksLikeAWholeRedraw()) << "frame " << f;
    }
}

TEST(UnchangedFrames, EveryFrameIsDrawnWholeWhenAsked) {
    StillWorld w;
    // With skipping off, even a still picture is drawn whole on all five steps.
    w.renderer->skipUnchangedFrames = false;
    w.Step(5);
    EXPECT_EQ(w.renderer->framesDrawn(), 5);
    EXPECT_EQ(w.renderer->framesPartlyDrawn(), 0);
}

TEST(UnchangedFrames, ChangedAreaIsWhereTheDifferingDrawsWereAndAre) {
    using D = RenderDevice::NotedDraw;
    // b and b2 stand for one draw before and after a move: they differ in their first number and
    // lie 20 apart in x.
    const D a{1, {0, 0, 10, 10}}, b{2, {100, 100, 10, 10}}, b2{3, {120, 100, 10, 10}}, c{4, {500, 500, 5, 5}};
    // Equal lists give no area at all, rather than an empty rectangle.
    EXPECT_FALSE(RenderDevice::Changed({a, b, c}, {a, b, c}).has_value());
    auto moved = RenderDevice::Changed({a, b, c}, {a, b2, c});
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->x, 100);
    // The area spans both places: b covers x 100 to 110 and b2 120 to 130, so it runs from 100 to
    // 130.
    EXPECT_EQ(moved->w, 30) << "where it was and where it is";
    auto gone = RenderDevice::Changed({a, b, c}, {a, c});
    ASSERT_TRUE(gone.has_value());
    EXPECT_EQ(gone->x, 100);
    // c moves up one place in the list but still counts as the same draw. Comparing the lists
    // place by place would take in c as well and give a width of 405, from 100 to 505.
    EXPECT_EQ(gone->w, 10);
    auto added = RenderDevice::Changed({a}, {a, c});
    ASSERT_TRUE(added.has_value());
    EXPECT_EQ(added->x, 500);
}
