// The turrets' quick look for monsters nearby: it sees where the monsters stand this frame,
// follows them from frame to frame, and forgets the dead at once.
#include <gtest/gtest.h>

#include <vector>

#include "MatchRulesKit.h"
#include "game/roles/MonsterNearby.h"
#include "game/roles/MonsterRole.h"

namespace {

using matchkit::MatchRulesTest;

TEST_F(MatchRulesTest, MonsterNearbySeesTheLivingMonstersWhereTheyStandThisFrame) {
    EXPECT_FALSE(monster_nearby::Any({0, 0}, 100)) << "no monsters";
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
    for (const Case& c : cases) EXPECT_EQ(monster_nearby::Any(c.at, c.radius), c.near) << c.at.x << "," << c.at.y;

    w.Step();
    obj->transform().SetPosition({30, 30});
    w.Step();
    EXPECT_FALSE(monster_nearby::Any({10, 10}, 1)) << "a new frame, a new look";
    EXPECT_TRUE(monster_nearby::Any({30, 30}, 1));

    RoleManager::Ins().OnCutMonsterNum(m->SelfHash());
    EXPECT_FALSE(monster_nearby::Any({30, 30}, 1)) << "a dead monster is gone from the look that frame";
}

// The look goes through the monsters in order of x: with many of them, at every distance and at
// the edge of the radius, it answers as a look at each one would.
TEST_F(MatchRulesTest, MonsterNearbyAmongManyAnswersAsALookAtEachWould) {
    std::vector<eng::Vec2> at;
    for (int i = 0; i < 12; ++i) {
        eng::GameObject* obj = RoleManager::Ins().CreatMonster(false);
        ASSERT_NE(obj, nullptr);
        obj->GetComponent<Role::MonsterRole>()->_state = MonsterState::NoMove;
        const eng::Vec2 p{static_cast<float>((i * 7) % 12) * 2.5f, static_cast<float>((i * 5) % 12) * 1.5f};
        obj->transform().SetPosition(p);
        at.push_back(p);
    }
    int near = 0, far = 0;
    for (float x = -3; x <= 31; x += 0.5f)
        for (float y = -3; y <= 20; y += 0.5f)
            for (float r : {0.f, 0.5f, 1.25f, 4.25f}) {
                bool want = false;
                for (eng::Vec2 m : at) want = want || (m.x - x) * (m.x - x) + (m.y - y) * (m.y - y) <= r * r;
                ASSERT_EQ(monster_nearby::Any({x, y}, r), want) << x << "," << y << " r " << r;
                (want ? near : far) += 1;
            }
    EXPECT_GT(near, 100);  // both answers were asked for, the edge included (r 0 on a monster)
    EXPECT_GT(far, 100);
}

}  // namespace
