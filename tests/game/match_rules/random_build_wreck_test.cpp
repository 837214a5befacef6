// A random building in a room built in code: a monster that runs into it wrecks it with one blow,
// the tile is free again and the building pays no more.
#include <gtest/gtest.h>

#include "DefenceRulesKit.h"
#include "engine/scene/Scene.h"
#include "game/builds/OtherBuild_obj.h"
#include "game/config/ConfigData.h"
#include "game/world/DataCenter.h"

namespace {

using matchkit::DefenceRulesTest;

TEST_F(DefenceRulesTest, AMonsterThatRunsIntoARandomBuildingWrecksItAndItPaysNoMore) {
    OtherBuildData coinTree(
        {.path = "Other2", .name = "tree", .des = "d", .money = 5, .power = 0, .witch = true, .islong = true});
    eng::GameObject* obj = eng::Instantiate("Prefab/otherBuild_obj", &builds->transform());
    ASSERT_NE(obj, nullptr);
    auto* b = obj->GetComponent<OtherBuild_obj>();
    ASSERT_NE(b, nullptr);
    b->InitOther(&coinTree, tile);
    eng::Ref<OtherBuild_obj> ref = b;
    DataCenter::Ins().money = 0;
    w.StepSeconds(1.05f);
    EXPECT_EQ(DataCenter::Ins().money, 5) << "5 coins a second";
    EXPECT_TRUE(tile->GetExistBuild());

    Role::MonsterRole* m = Monster({3, 0});
    for (int i = 0; i < 120 && ref; ++i) {
        m->transform().SetPosition(m->transform().position() + eng::Vec2{-0.05f, 0});
        w.Step();
    }
    EXPECT_FALSE(ref) << "wrecked by one blow";
    EXPECT_FALSE(tile->GetExistBuild()) << "the tile is free again";
    const int after = DataCenter::Ins().money;
    w.StepSeconds(2.f);
    EXPECT_EQ(DataCenter::Ins().money, after);
}

}  // namespace
