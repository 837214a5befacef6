// The earthquake decorations of a map and the rocking mark, on a small map tree built here.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "game/GameModules.h"
#include "game/ui/match/MatchEffects.h"
#include "kit/TestWorld.h"

namespace {

using nlohmann::json;

// A map with one wall of `wallCracks` hidden cracks and `groundCracks` hidden ground cracks.
json MapTree(int wallCracks, int groundCracks) {
    json wall = {{"name", "Wall1"}, {"components", json::array({{{"type", "Wall_obj"}}})}, {"children", json::array()}};
    for (int i = 0; i < wallCracks; ++i) wall["children"].push_back({{"name", "Crack"}, {"active", false}});
    json earth = {{"name", "OutBreach"}, {"children", json::array()}};
    for (int i = 0; i < groundCracks; ++i) earth["children"].push_back({{"name", "GroundCrack"}, {"active", false}});
    return {{"name", "Map"},
            {"components", json::array({{{"type", "PlaneTxt"}, {"cityWall", json::array({"Walls/Wall1"})}}})},
            {"children", json::array({{{"name", "Walls"}, {"children", json::array({wall})}}, earth})}};
}

int Shown(eng::Transform* t) {
    int n = 0;
    for (eng::Transform* c : t->children()) n += c->gameObject().activeSelf() ? 1 : 0;
    return n;
}

class MatchEffects : public ::testing::Test {
protected:
    void SetUp() override { game::RegisterGameComponents(); }
    testkit::TestWorld w;
};

TEST_F(MatchEffects, EarthquakesAddGroundAndWallCracksThatStay) {
    eng::GameObject* map = eng::InstantiateJson(MapTree(4, 3));
    w.Step();
    PlaneTxt* decor = PlaneTxt::instance;
    ASSERT_NE(decor, nullptr);
    EXPECT_EQ(decor, map->GetComponent<PlaneTxt>());
    eng::Transform* wall = map->transform().Find("Walls/Wall1");
    int lastGround = 0, lastWall = 0;
    for (int quake = 0; quake < 6; ++quake) {
        decor->OpenCityWall();
        decor->ShowEarth();
        // Six picks among three cracks: at most three show, never fewer than before.
        EXPECT_GE(decor->ShownCracks(), std::max(1, lastGround));
        EXPECT_LE(decor->ShownCracks(), 3);
        // A wall of four cracks shows one to three of them, from the first on.
        EXPECT_GE(Shown(wall), std::max(1, lastWall));
        EXPECT_LE(Shown(wall), 3);
        EXPECT_TRUE(wall->GetChild(0)->gameObject().activeSelf());
        EXPECT_FALSE(wall->GetChild(3)->gameObject().activeSelf());
        lastGround = decor->ShownCracks();
        lastWall = Shown(wall);
    }
}

TEST_F(MatchEffects, TheNewestMapOwnsTheDecorationsAndAMapWithoutCracksIsQuiet) {
    eng::GameObject* first = eng::InstantiateJson(MapTree(1, 0));
    w.Step();
    eng::Destroy(first);
    w.Step();
    EXPECT_EQ(PlaneTxt::instance, nullptr);
    eng::GameObject* second = eng::InstantiateJson(MapTree(1, 0));
    w.Step();
    ASSERT_EQ(PlaneTxt::instance, second->GetComponent<PlaneTxt>());
    PlaneTxt::instance->ShowEarth();  // no ground cracks: nothing happens
    PlaneTxt::instance->OpenCityWall();
    EXPECT_EQ(PlaneTxt::instance->ShownCracks(), 0);
    EXPECT_TRUE(second->transform().Find("Walls/Wall1")->GetChild(0)->gameObject().activeSelf())
        << "one crack: it shows";
}

TEST_F(MatchEffects, TheHurtMarkRocksAndPulsesForEver) {
    eng::GameObject* mark = w.Create("Mark");
    mark->AddComponent<Img_Hurt>();
    float lowest = 1, highest = 0, minAngle = 0, maxAngle = 0;
    for (int i = 0; i < 60 * 5; ++i) {
        w.Step();
        const float s = mark->transform().localScale().x, a = mark->transform().localRotation();
        lowest = std::min(lowest, s);
        if (i >= 60) highest = std::max(highest, s);  // after its first pulse from its own size
        minAngle = std::min(minAngle, a), maxAngle = std::max(maxAngle, a);
    }
    EXPECT_NEAR(lowest, 0.5f, 0.02f);
    EXPECT_NEAR(highest, 0.7f, 0.02f);
    EXPECT_NEAR(maxAngle, 30.f, 0.5f);
    EXPECT_NEAR(minAngle, -30.f, 0.5f);
    EXPECT_GT(eng::Tween::ActiveCount(), 0) << "still running after five seconds";
}

}  // namespace
