// The slow-down prop: half speed for 5 s from its last use, then the monster's own speed.
#include <gtest/gtest.h>

#include "MatchRulesKit.h"
#include "game/roles/MonsterRole.h"

namespace {

using matchkit::MatchRulesTest;

TEST_F(MatchRulesTest, TwoSlowDownsLastFiveSecondsFromTheSecondThenFullSpeed) {
    DataCenter::Ins().pointMonster = {{0, 0}};
    auto* m = RoleManager::Ins().CreatMonster(false)->GetComponent<Role::MonsterRole>();
    ASSERT_NE(m, nullptr);
    m->_state = MonsterState::NoMove;
    w.Step();
    const float own = m->Speed();
    // A zero speed would make half and full equal, and the checks below would pass whatever the
    // message did.
    ASSERT_GT(own, 0.f);

    MessageManager::Ins().BroadCast(LocalMsg::UnderSpeedMonster, 0.5f);
    EXPECT_FLOAT_EQ(m->Speed(), own / 2);
    w.StepSeconds(3);
    MessageManager::Ins().BroadCast(LocalMsg::UnderSpeedMonster, 0.5f);
    EXPECT_FLOAT_EQ(m->Speed(), own / 2) << "a second use does not halve again";
    // Had the second use not restarted the 5 s, the first would have run out at 5.0 s and the
    // speed would be full here.
    w.StepSeconds(2.5f);
    EXPECT_FLOAT_EQ(m->Speed(), own / 2) << "5.5 s after the first use, 2.5 s after the second";
    w.StepSeconds(3);
    EXPECT_FLOAT_EQ(m->Speed(), own) << "5.5 s after the second use";
    // Ten more seconds would show a late second restore, which would push the speed past the
    // monster's own.
    w.StepSeconds(10);
    EXPECT_FLOAT_EQ(m->Speed(), own);
}

}  // namespace
