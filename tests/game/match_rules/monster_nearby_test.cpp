// The grid of monsters turrets look in: it sees where the monsters stand this frame, follows
// them from frame to frame, forgets the dead at once, and finds the nearest one from any point.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "MatchRulesKit.h"
#include "game/roles/MonsterNearby.h"
#include "game/roles/MonsterRole.h"

namespace {

using matchkit::MatchRulesTest;

/// A monster held still at `at`.
Role::MonsterRole* StillMonster(eng::Vec2 at) {
    eng::GameObject* obj = RoleManager::Ins().CreatMonster(false);
    if (!obj) return nullptr;
    auto* m = obj->GetComponent<Role::MonsterRole>();
    m->_state = MonsterState::NoMove;
    obj->transform().SetPosition(at);
    return m;
}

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

// Monsters scattered over many cells, some on cell edges (cells are two wide from the lowest
// monster): from every point and radius the nearest is the one a look at each would choose, the
// one made first when two are as near.
TEST_F(MatchRulesTest, NearestAmongManyIsTheOneALookAtEachWouldChoose) {
    std::vector<Role::MonsterRole*> made;
    std::vector<eng::Vec2> at;
    for (int i = 0; i < 16; ++i) {
        const eng::Vec2 p{static_cast<float>((i * 7) % 16) * 1.f, static_cast<float>((i * 5) % 8) * 1.f};
        made.push_back(StillMonster(p));
        ASSERT_NE(made.back(), nullptr);
        at.push_back(p);
    }
    made.push_back(StillMonster(at[3]));  // two on one spot: the first made is the answer
    at.push_back(at[3]);
    int found = 0, none = 0;
    for (float x = -3; x <= 19; x += 0.25f)
        for (float y = -3; y <= 11; y += 0.25f)
            for (float r : {0.f, 0.5f, 1.f, 2.f, 3.5f}) {
                Role::MonsterRole* want = nullptr;
                float best = 0;
                for (size_t i = 0; i < at.size(); ++i) {
                    const eng::Vec2 d = at[i] - eng::Vec2{x, y};
                    const float d2 = d.x * d.x + d.y * d.y;
                    if (d2 <= r * r && (!want || d2 < best)) want = made[i], best = d2;
                }
                ASSERT_EQ(monster_nearby::Nearest({x, y}, r), want) << x << "," << y << " r " << r;
                (want ? found : none) += 1;
            }
    EXPECT_GT(found, 1000);  // both answers were asked for, the edge included (r 0 on a monster)
    EXPECT_GT(none, 1000);
}

TEST_F(MatchRulesTest, NearestSkipsTheDeadAndMeasuresWhereAMonsterStandsNow) {
    EXPECT_EQ(monster_nearby::Nearest({0, 0}, 100), nullptr) << "no monsters";
    Role::MonsterRole* first = StillMonster({1, 0});
    Role::MonsterRole* second = StillMonster({-1, 0});
    Role::MonsterRole* far = StillMonster({0, 1.5f});
    ASSERT_TRUE(first && second && far);
    struct Case {
        eng::Vec2 at;
        float radius;
        Role::MonsterRole* want;
        const char* why;
    } cases[] = {
        {{0, 0}, 1, first, "two as near: the one made first"},
        {{0, 0}, 0.99f, nullptr, "both just outside"},
        {{-0.9f, 0}, 2, second, "the nearer one, not the one made first"},
        {{0, 2}, 1, far, "another cell"},
        {{10, 10}, 2, nullptr, "off beyond them all"},
    };
    for (const Case& c : cases) EXPECT_EQ(monster_nearby::Nearest(c.at, c.radius), c.want) << c.why;

    // It walked a little since the grid was built this frame: measured where it is now.
    first->transform().SetPosition({1.2f, 0});
    EXPECT_EQ(monster_nearby::Nearest({0, 0}, 1.1f), second);
    EXPECT_EQ(monster_nearby::Nearest({1.3f, 0}, 0.15f), first);

    second->OnHurt(100000);
    EXPECT_EQ(monster_nearby::Nearest({-1, 0}, 0.5f), nullptr) << "the dead are gone from the grid that frame";
    EXPECT_EQ(monster_nearby::Nearest({-1, 0}, 2.5f), far) << "the living still are";
}

// A monster somewhere absurd neither makes the grid huge nor hides the others; one that stands
// nowhere (not a number) is near nothing.
TEST_F(MatchRulesTest, NearestCopesWithMonstersFarOffAndNowhere) {
    Role::MonsterRole* home = StillMonster({0, 0});
    Role::MonsterRole* away = StillMonster({1e6f, -1e6f});
    Role::MonsterRole* lost = StillMonster({std::numeric_limits<float>::quiet_NaN(), 0});
    ASSERT_TRUE(home && away && lost);
    EXPECT_EQ(monster_nearby::Nearest({0.5f, 0}, 1), home);
    EXPECT_EQ(monster_nearby::Nearest({1e6f, -1e6f + 1}, 1.5f), away);
    EXPECT_EQ(monster_nearby::Nearest({600, -600}, 10), nullptr)
        << "between them: the shared edge cell is checked by distance";
    EXPECT_EQ(monster_nearby::Nearest({std::numeric_limits<float>::quiet_NaN(), 0}, 1), nullptr);
    EXPECT_FALSE(monster_nearby::Any({std::numeric_limits<float>::infinity(), 0}, 1));

    // Spread wider than a float spans: one cell, every answer still right.
    Role::MonsterRole* east = StillMonster({3e38f, 0});
    ASSERT_TRUE(StillMonster({-3e38f, 5}));
    EXPECT_EQ(monster_nearby::Nearest({0.5f, 0}, 1), home);
    EXPECT_EQ(monster_nearby::Nearest({3e38f, 1}, 2), east);
    EXPECT_EQ(monster_nearby::Nearest({1e38f, 0}, 10), nullptr);
}

}  // namespace
