// Drawing between fixed steps: a body moved at a steady speed in 50 Hz steps is drawn at an even
// pace at 60 (or 144) frames a second, while game code keeps reading the stepped placement; a
// teleport is drawn at once; the offset carries to children and is gone with the body.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/time/Time.h"
#include "kit/TestWorld.h"

using namespace eng;

namespace {

// Walks its object right at `speed` units a second, in fixed steps (as the game's characters do).
struct Walker : Component {
    float speed = 3;
    void FixedUpdate() override { transform().Translate({speed * Time::DeltaTime(), 0}); }
};

struct Moving {
    GameObject* obj;
    Rigidbody2D* body;
};

Moving MakeWalker(testkit::TestWorld& w, bool interpolate = true) {
    auto* g = w.Create("Walker");
    auto* rb = g->AddComponent<Rigidbody2D>();
    rb->interpolate = interpolate;
    g->AddComponent<CircleCollider2D>();
    g->AddComponent<Walker>();
    return {g, rb};
}

// Per-frame advance of `read` over `frames` frames, after a few frames to get going (a body is
// drawn where it appears until it has two steps behind it).
std::vector<float> Advances(testkit::TestWorld& w, int frames, auto read) {
    w.Step(4);
    std::vector<float> out;
    float last = read();
    for (int i = 0; i < frames; ++i) {
        w.Step();
        const float now = read();
        out.push_back(now - last);
        last = now;
    }
    return out;
}

}  // namespace

TEST(Interpolation, ASteadyWalkIsDrawnAtAnEvenPaceAtAnyFrameRate) {
    for (float fps : {60.f, 144.f, 30.f}) {
        SCOPED_TRACE(fps);
        testkit::TestWorld w(1.f / fps);
        Moving m = MakeWalker(w);
        const float expected = 3.f / fps;
        const auto drawn = Advances(w, 30, [&] { return m.obj->transform().drawnPosition().x; });
        for (float d : drawn) EXPECT_NEAR(d, expected, 1e-4f);
        // The stepped placement still moves in whole steps: 0 or 1 (or 2) steps of 0.06 a frame.
        const auto stepped = Advances(w, 30, [&] { return m.obj->transform().position().x; });
        bool uneven = false;
        for (float d : stepped) uneven = uneven || std::fabs(d - expected) > 1e-3f;
        EXPECT_TRUE(uneven);
    }
}

TEST(Interpolation, DrawnPlacementTrailsTheSteppedOneByLessThanAStep) {
    testkit::TestWorld w;
    Moving m = MakeWalker(w);
    for (int i = 0; i < 40; ++i) {
        w.Step();
        const float lag = m.obj->transform().position().x - m.obj->transform().drawnPosition().x;
        EXPECT_GE(lag, -1e-5f);
        EXPECT_LE(lag, 3.f * Time::FixedDeltaTime() + 1e-5f);
    }
}

TEST(Interpolation, ATeleportOutsideTheStepsIsDrawnAtOnce) {
    testkit::TestWorld w;
    Moving m = MakeWalker(w);
    w.Step(10);
    m.obj->transform().SetPosition({20, 5});  // between frames, as an Update would
    w.Step();
    // The next frame may have stepped once more from there, never drawn back where it was.
    EXPECT_NEAR(m.obj->transform().drawnPosition().x, 20.f, 0.07f);
    EXPECT_NEAR(m.obj->transform().drawnPosition().y, 5.f, 1e-5f);
    m.body->SetPosition({-4, 0});
    EXPECT_NEAR(m.obj->transform().position().x, -4.f, 1e-5f);
    w.Step();
    EXPECT_NEAR(m.obj->transform().drawnPosition().x, -4.f, 0.07f);
}

TEST(Interpolation, ChildrenFollowTheDrawnPlacementAndTheOffsetGoesWithTheBody) {
    testkit::TestWorld w;
    Moving m = MakeWalker(w);
    GameObject* picture = w.Create("Picture", &m.obj->transform());
    picture->transform().SetLocalPosition({0, 1});
    bool sawOffset = false;
    for (int i = 0; i < 12; ++i) {
        w.Step();
        const Vec2 off = m.obj->transform().drawOffset();
        sawOffset = sawOffset || std::fabs(off.x) > 1e-4f;
        EXPECT_NEAR(picture->transform().drawnPosition().x, m.obj->transform().drawnPosition().x, 1e-5f);
        EXPECT_NEAR(picture->transform().drawnLocalToWorld().tx, m.obj->transform().drawnPosition().x, 1e-5f);
    }
    EXPECT_TRUE(sawOffset);
    m.body->SetEnabled(false);
    EXPECT_EQ(m.obj->transform().drawOffset(), Vec2{});
}

TEST(Interpolation, ABodyThatDoesNotInterpolateIsDrawnWhereItIs) {
    testkit::TestWorld w;
    Moving m = MakeWalker(w, /*interpolate*/ false);
    for (int i = 0; i < 10; ++i) {
        w.Step();
        EXPECT_EQ(m.obj->transform().drawOffset(), Vec2{});
    }
}

TEST(Interpolation, TheFollowCameraTracksTheDrawnPlacementAndSnapsOnRequest) {
    testkit::TestWorld w;
    Moving m = MakeWalker(w);
    auto* camObj = w.Create("Camera");
    camObj->AddComponent<Camera>();
    auto* follow = camObj->AddComponent<FollowCamera>();
    follow->damping = 0;  // a follower without lag sits exactly on what it follows
    m.obj->transform().SetPosition({7, 3});
    follow->SetTarget(m.obj);
    follow->SnapToTarget();
    EXPECT_NEAR(camObj->transform().position().x, 7.f, 1e-5f);
    const auto moves = Advances(w, 20, [&] { return camObj->transform().position().x; });
    for (float d : moves) EXPECT_NEAR(d, 3.f / 60.f, 1e-4f);
}
