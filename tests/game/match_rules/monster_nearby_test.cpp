// The turrets' quick look for monsters nearby: it sees where the monsters stand this frame,
// follows them from frame to frame, and forgets the dead at once.
#include <gtest/gtest.h>

#include "MatchRulesKit.h"
#include "game/roles/MonsterNearby.h"
#include "game/roles/MonsterRole.h"

namespace {

using matchkit::MatchRulesTest;

TEST_F(MatchRulesTest, MonsterNearbySeesTheLivingMonstersWhereTheyStandThisFrame) {
    EXPECT_FALSE(MonsterNearby::Any({0, 0}, 100)) << "no monsters";
    eng::GameObject* obj = RoleManager::Ins().CreatMonster(false);
    ASSERT_NE(obj, nullptr);
    auto* m = obj->GetComponent<Role::MonsterRole>();
    m->_state = MonsterState::NoMove;
    obj->transform().SetPosition({10, 10});
    struct Case {
        eng::Vec2 at;
        float radius;
        bool near;
    } cases[] = {{{10, 12}, 2.f, true}, {{10, 12.1f}, 2.f, false}, {{13, 14}, 5.f, true}, {{0, 0}, 14.f, false}};
    for (const Case& c : cases) EXPECT_EQ(MonsterNearby::Any(c.at, c.radius), c.near) << c.at.x << "," << c.at.y;

    w.Step();
    obj->transform().SetPosition({30, 30});
    w.Step();
    EXPECT_FALSE(MonsterNearby::Any({10, 10}, 1)) << "a new frame, a new look";
    EXPECT_TRUE(MonsterNearby::Any({30, 30}, 1));

    RoleManager::Ins().OnCutMonsterNum(m->SelfHash());
    EXPECT_FALSE(MonsterNearby::Any({30, 30}, 1)) << "a dead monster is gone from the look that frame";
}

}  // namespace
