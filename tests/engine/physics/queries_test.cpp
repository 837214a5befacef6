// Overlap and ray queries, transform sync both ways, colliders from templates, polygon shapes.
#include <gtest/gtest.h>

#include <array>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "kit/TestWorld.h"

using namespace eng;

namespace {

// Layer numbers double as bit positions in a query mask: 1u << kMonster is bit 10, which picks the
// monsters alone.
constexpr int kMonster = 10, kFloor = 11;

// Each test gets its own fixture and so its own scene in w. The trigger switch is static, so it
// outlives the fixture and has to be set again for each test.
class Queries : public ::testing::Test {
protected:
    // A failed ASSERT leaves a test before it can restore the switch, so the next one starts by
    // setting it to true.
    void SetUp() override { Physics2D::queriesHitTriggers = true; }
    // The object gets a collider but no Rigidbody2D; a test that needs a moving body adds one to
    // the returned object.
    GameObject* Circle(Vec2 at, int layer, float r = 0.3f, bool trigger = false) {
        auto* g = w.Create("c");
        g->SetLayer(layer);
        g->transform().SetPosition(at);
        auto* c = g->AddComponent<CircleCollider2D>();
        c->SetRadius(r);
        c->SetTrigger(trigger);
        return g;
    }
    // One step is 0.02 s, so speeds and step counts convert directly: 50 steps make a second.
    testkit::TestWorld w{0.02f};
};

}  // namespace

TEST_F(Queries, OverlapCircleFiltersByLayerAndFillsAtMostTheBuffer) {
    // Five monsters in a row, two floor tiles among them.
    for (int i = 0; i < 5; ++i) Circle({static_cast<float>(i), 0}, kMonster);
    // The floor circles are triggers and still count in the cases below, because SetUp turned
    // trigger hits on.
    Circle({1.5f, 0}, kFloor, 0.3f, true);
    Circle({2.5f, 0}, kFloor, 0.3f, true);
    // Seven colliders fit in big with room to spare, while small has fewer slots than there are
    // monsters and forces the cut-off.
    std::array<Collider2D*, 10> big{};
    std::array<Collider2D*, 3> small{};
    struct Case {
        const char* what;
        Vec2 centre;
        float radius;
        uint32_t mask;
        std::span<Collider2D*> buffer;
        int expected;
    };
    const Case cases[] = {
        {"all layers", {2, 0}, 10, Layers::kAllLayers, big, 7},
        {"monsters only", {2, 0}, 10, 1u << kMonster, big, 5},
        {"floor only", {2, 0}, 10, 1u << kFloor, big, 2},
        {"three of five", {2, 0}, 10, 1u << kMonster, small, 3},
        {"an empty buffer", {2, 0}, 10, Layers::kAllLayers, std::span<Collider2D*>(), 0},
        {"empty space", {50, 50}, 4, Layers::kAllLayers, big, 0},
        {"a layer nobody is on", {2, 0}, 10, 1u << 20, big, 0},
    };
    for (const Case& c : cases) {
        // The cases share big, so pointers left by an earlier case could pass the null check
        // below.
        std::fill(big.begin(), big.end(), nullptr);
        int n = Physics2D::OverlapCircle(c.centre, c.radius, c.mask, c.buffer);
        EXPECT_EQ(n, c.expected) << c.what;
        for (int i = 0; i < n; ++i) {
            // ASSERT rather than EXPECT, because the next line dereferences the pointer.
            ASSERT_NE(c.buffer[static_cast<size_t>(i)], nullptr) << c.what;
            // The right count could still hold the wrong colliders, so each hit's layer bit must
            // be in the mask.
            EXPECT_TRUE(c.mask & (1u << c.buffer[static_cast<size_t>(i)]->gameObject().layer())) << c.what;
        }
    }
    EXPECT_EQ(Physics2D::OverlapCircle({2, 0}, 10, big), 7);  // all layers by default
}

TEST_F(Queries, OverlapCircleConfirmsTheLooseBoxHitsAgainstTheCircle) {
    // A box at the circle's bounding corner: inside the query box, outside the circle.
    auto* g = w.Create("corner");
    // The box spans 0.8 to 1.0 on both axes. Its nearest corner (0.8, 0.8) is about 1.13 from the
    // origin, so radius 1 misses it and radius 1.2 reaches it.
    g->transform().SetPosition({0.9f, 0.9f});
    g->AddComponent<BoxCollider2D>()->SetSize({0.2f, 0.2f});
    std::array<Collider2D*, 4> buf{};
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 1, buf), 0);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 1.2f, buf), 1);
}

TEST_F(Queries, ACapsuleCountsOnceInAnOverlap) {
    auto* g = w.Create("cap");
    // Half the width gives caps of radius 0.25, centred at y = 0.75 and -0.75. The point (0.24,
    // 0.99) is inside the capsule's bounding box but about 0.34 from the upper centre, so it
    // misses.
    g->AddComponent<CapsuleCollider2D>()->SetSize({0.5f, 2});
    std::array<Collider2D*, 4> buf{};
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 3, buf), 1);
    EXPECT_NE(Physics2D::OverlapPoint({0, 0.9f}), nullptr);       // in the top cap
    EXPECT_EQ(Physics2D::OverlapPoint({0.24f, 0.99f}), nullptr);  // beside the cap's round end
}

// Nothing is created first, so the queries must answer with 0, null and a false hit when there is
// nothing to search.
TEST_F(Queries, NoWorldNoHits) {
    std::array<Collider2D*, 4> buf{};
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 5, buf), 0);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 10));
}

TEST_F(Queries, RaycastFindsTheNearestOnTheMaskWithItsDistance) {
    auto* near = Circle({3, 0}, kMonster, 0.5f);
    auto* far = Circle({6, 0}, kFloor, 0.5f);
    auto* sensor = Circle({1.5f, 0}, kFloor, 0.25f, true);
    // The direction has length 2 on purpose. The distance still comes back in world units: the
    // sensor's near edge is at 1.5 - 0.25 = 1.25, not half of that.
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {2, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit.collider->gameObject(), sensor);  // ray casts see triggers
    EXPECT_NEAR(hit.distance, 1.25f, 1e-3f);
    // The mask skips the sensor in front. The ray enters the monster at 3 - 0.5 = 2.5, and the
    // normal points back towards the ray's start.
    hit = Physics2D::Raycast({0, 0}, {1, 0}, 10, 1u << kMonster);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit.collider->gameObject(), near);
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.f, 1e-3f);
    // The sensor shares the floor layer with the far circle, so only this switch lets the ray pass
    // through it.
    Physics2D::queriesHitTriggers = false;
    hit = Physics2D::Raycast({0, 0}, {1, 0}, 10, 1u << kFloor);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit.collider->gameObject(), far);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 2, 1u << kMonster));  // too short
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}, 10));                 // no direction
    Physics2D::queriesHitTriggers = true;
}

TEST_F(Queries, MovingATransformTeleportsItsBodyBeforeTheNextStep) {
    // A static collider under a parent, and a dynamic body.
    auto* parent = w.Create("Room");
    // The tile has no Rigidbody2D and its own local position stays put; only the parent moves, so
    // the change has to reach the collider through the hierarchy.
    auto* tile = w.Create("Tile", &parent->transform());
    tile->transform().SetLocalPosition({1, 0});
    tile->AddComponent<BoxCollider2D>();
    auto* runner = Circle({0, 5}, 0);
    auto* rb = runner->AddComponent<Rigidbody2D>();
    // This step runs with everything in its old place, so the moves below have to shift what
    // physics already knows.
    w.Step();
    parent->transform().SetPosition({10, 10});
    runner->transform().SetPosition({-7, 3});
    w.Step();
    EXPECT_EQ(Physics2D::OverlapPoint({1, 0}), nullptr);
    EXPECT_NE(Physics2D::OverlapPoint({11, 10}), nullptr);
    EXPECT_NEAR(rb->position().x, -7.f, 1e-4f);
    // Body and transform must agree: a step that wrote the old body position back would undo the
    // move.
    EXPECT_NEAR(runner->transform().position().x, -7.f, 1e-4f);
    // Every single move counts, even one right after another (a move is one version step).
    for (float x : {2.f, 3.f, 4.f, 5.f}) {
        runner->transform().SetPosition({x, 3});
        w.Step();
        EXPECT_NEAR(rb->position().x, x, 1e-4f);
    }
}

TEST_F(Queries, DynamicBodiesMoveTheirTransformsBack) {
    auto* g = Circle({0, 0}, 0);
    auto* child = w.Create("Shadow", &g->transform());
    child->transform().SetLocalPosition({0, -0.5f});
    auto* rb = g->AddComponent<Rigidbody2D>();
    rb->SetVelocity({2, 1});
    w.Step(50);  // one second
    // Velocity (2, 1) for 50 * 0.02 s gives (2, 1). The child keeps its local offset, so its y is
    // 1 - 0.5 = 0.5.
    EXPECT_NEAR(g->transform().position().x, 2.f, 1e-3f);
    EXPECT_NEAR(g->transform().position().y, 1.f, 1e-3f);
    EXPECT_NEAR(child->transform().position().y, 0.5f, 1e-3f);
    // The y checks above rely on this default: with gravity the body would not keep its upward
    // speed.
    EXPECT_FLOAT_EQ(rb->gravityScale(), 0.f);
}

TEST_F(Queries, ConcavePolygonsKeepTheirNotchAndReportWorldPoints) {
    auto* g = w.Create("L");
    g->transform().SetPosition({10, 0});
    g->transform().SetLocalRotation(90);
    auto* poly = g->AddComponent<PolygonCollider2D>();
    // An L: the notch is the square (1..2, 1..2) in local space.
    poly->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    auto world = poly->WorldPoints();
    ASSERT_EQ(world.size(), 6u);
    // A quarter turn left takes (x, y) to (-y, x), so (2, 0) becomes (0, 2), and the object's
    // position then adds 10 to x.
    EXPECT_NEAR(world[1].x, 10.f, 1e-4f);  // (2, 0) turned a quarter to the left
    EXPECT_NEAR(world[1].y, 2.f, 1e-4f);
    // One point in each arm must hit and the one in the notch must miss, which a shape filled out
    // to its bounding box would fail.
    EXPECT_NE(Physics2D::OverlapPoint(g->transform().TransformPoint({0.5f, 1.5f})), nullptr);
    EXPECT_NE(Physics2D::OverlapPoint(g->transform().TransformPoint({1.5f, 0.5f})), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint(g->transform().TransformPoint({1.5f, 1.5f})), nullptr);
    Rect b = poly->bounds();
    EXPECT_NEAR(b.w, 2.f, 0.05f);
}

TEST_F(Queries, CollidersAndBodiesComeFromTemplates) {
    nlohmann::json tmpl = {
        {"name", "Monster"},
        {"position", {3, 4}},
        {"components",
         {{{"type", "Rigidbody2D"}, {"bodyType", "Kinematic"}, {"fixedRotation", true}},
          {{"type", "CircleCollider2D"}, {"radius", 0.4}, {"isTrigger", true}, {"offset", {0, 0.1}}}}},
        {"children",
         {{{"name", "Wall"},
           {"components", {{{"type", "PolygonCollider2D"}, {"points", {{0, 0}, {1, 0}, {0, 1}}}}}}}}}};
    GameObject* g = InstantiateJson(tmpl);
    ASSERT_NE(g, nullptr);
    auto* rb = g->GetComponent<Rigidbody2D>();
    auto* circle = g->GetComponent<CircleCollider2D>();
    ASSERT_NE(rb, nullptr);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(rb->bodyType(), BodyType::Kinematic);
    EXPECT_TRUE(circle->isTrigger());
    EXPECT_NEAR(circle->radius(), 0.4f, 1e-6f);
    // The offset puts the circle's centre at (3, 4.1), so its top reaches y = 4.5.
    EXPECT_NE(Physics2D::OverlapPoint({3, 4.45f}), nullptr);
    EXPECT_NE(Physics2D::OverlapPoint({3.2f, 4.2f}, Layers::kAllLayers), nullptr);
    // Wall has no Rigidbody2D, yet its collider counts as a body of its own beside the monster's.
    EXPECT_EQ(PhysicsWorld::Of(w.scene()).bodyCount(), 2u);
}
