// Numbers in a template past what the engine can hold are refused by name: a particle burst of
// 2e9 aborted on bad_alloc, a rate of 1e30 overflowed a float-to-int conversion, a polygon of
// 5e37 units on a moving body stopped the match in the physics step.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/ParticleSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "kit/TestWorld.h"

using namespace eng;

TEST(TemplateBounds, ParticleNumbersBeyondTheirRangeAreRefusedByName) {
    testkit::TestWorld w;
    struct Case {
        const char* field;
        nlohmann::json value;
        const char* says;
    } cases[] = {
        {"count", 2000000000, "field 'count' should be a number from 0 to 2000"},
        {"count", -1, "field 'count' should be a number from 0 to 2000"},
        {"rate", 1e30, "field 'rate' should be a number from 0 to 10000"},
        {"duration", 1e9, "field 'duration' should be a number from 0 to 3600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        nlohmann::json particles = {{"type", "ParticleSystem"}, {c.field, c.value}};
        EXPECT_EQ(InstantiateJson({{"name", "Sparks"}, {"components", {particles}}}), nullptr);
        EXPECT_TRUE(testkit::TestWorld::LogContains(c.says));
    }
    // The largest legal stream never holds more than the cap, however long it runs.
    nlohmann::json stream = {
        {"type", "ParticleSystem"}, {"count", 2000}, {"rate", 10000}, {"loop", true}, {"lifetime", 100}};
    GameObject* g = InstantiateJson({{"name", "Fountain"}, {"components", {stream}}});
    ASSERT_NE(g, nullptr);
    w.StepSeconds(1);
    EXPECT_LE(g->GetComponent<ParticleSystem>()->particleCount(), static_cast<size_t>(ParticleSystem::kMaxParticles));
}

TEST(TemplateBounds, AColliderFarPastTheWorldIsRefusedAndTheStepGoesOn) {
    testkit::TestWorld w;
    nlohmann::json body = {{"type", "Rigidbody2D"}};
    nlohmann::json polygon = {{"type", "PolygonCollider2D"}, {"points", {{0, 0}, {5e37, 0}, {0, 5e37}}}};
    GameObject* g = InstantiateJson({{"name", "Huge"}, {"components", {body, polygon}}});
    ASSERT_NE(g, nullptr);
    w.Step(10);  // returns: the solver was never given the shape
    EXPECT_TRUE(testkit::TestWorld::LogContains("collider of 'Huge' refused: it reaches"));
}
