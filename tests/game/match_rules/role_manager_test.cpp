// The role manager's books: victim weights (and the monsters' notice prop), rivals dropping out
// and the win rule, dead monsters swapped out, the wave's table row, the best wave.
#include <gtest/gtest.h>

#include <memory>

#include "MatchRulesKit.h"
#include "game/profile/PlayerData.h"
#include "game/roles/MonsterRole.h"
#include "game/roles/RoleBlood.h"

namespace {

using matchkit::MatchRulesTest;

// Fills the role manager's lists by hand instead of playing a match, then drives it through its
// methods and the message bus.
class RoleManagerTest : public MatchRulesTest {
protected:
    // The one shared manager: whatever a test writes here is seen by the message listeners as
    // well.
    RoleManager& rm = RoleManager::Ins();
    // A normal match's victim list: five rivals once, then the player twice.
    void FiveRivalsAndPlayer() {
        // One entry per rival means a weight of one in the draw. rivalsMade is raised along with
        // the list, so the manager's books agree with what it holds.
        for (int i = 0; i < 5; ++i) {
            eng::GameObject* r = w.Create("Npc" + std::to_string(i));
            r->SetTag("npc");
            rivals.push_back(r);
            rm.Role_list.emplace_back(r);
            rm.rivalsMade += 1;
        }
        player = w.Create("Role");
        player->SetTag("Player");
        rm._PlayerObject = player;
        // The weight of the player is the number of times it stands in the list, and selfCount
        // must match that number: two of seven entries here. The win rule and the growth after a
        // notice are checked against both.
        rm.Role_list.emplace_back(player);
        rm.Role_list.emplace_back(player);
        rm.selfCount = 2;
    }
    // Counts the real entries in the list, so that selfCount can be checked against something
    // other than itself.
    int PlayerEntries() const {
        int n = 0;
        for (auto& r : rm.Role_list) n += r.get() == player;
        return n;
    }
    // Returns the fraction of draws that hit the player, and checks at each draw that the returned
    // flag agrees with the object handed out. A pending notice would be used up by the first draw
    // and change the weights, so call it when none is waiting.
    double PlayerShare(int draws) {
        int hits = 0;
        for (int i = 0; i < draws; ++i) {
            eng::Ref<eng::GameObject> t;
            const bool isPlayer = rm.GetRandomRole(t);
            EXPECT_EQ(isPlayer, t.get() == player);
            hits += isPlayer;
        }
        return static_cast<double>(hits) / draws;
    }
    std::vector<eng::GameObject*> rivals;
    eng::GameObject* player = nullptr;
};

TEST_F(RoleManagerTest, ThePlayerWeighsTwoOfSevenThenFourOfNineAfterANotice) {
    FiveRivalsAndPlayer();
    // With 14000 draws the standard deviation of the share is about 0.004, so a tolerance of 0.015
    // is nearly four of them: wide enough for chance, far too narrow to take 4/9 for 2/7.
    EXPECT_NEAR(PlayerShare(14000), 2.0 / 7.0, 0.015);
    EXPECT_EQ(rm.Role_list.size(), 7u);

    // The message carries whole percent, and the manager keeps it as a fraction: 30 becomes 0.3.
    MessageManager::Ins().BroadCast(LocalMsg::MonsterNotic, 30);
    EXPECT_FLOAT_EQ(rm.NoticPercent, 0.3f);
    EXPECT_EQ(rm.Role_list.size(), 7u) << "the list grows at the next pick, not on the message";
    eng::Ref<eng::GameObject> t;
    // The pick uses up the notice: two more player entries, selfCount from 2 to 4, the list from 7
    // to 9, and the pending value back to 0.
    rm.GetRandomRole(t);
    EXPECT_EQ(rm.Role_list.size(), 9u);
    EXPECT_EQ(rm.selfCount, 4);
    EXPECT_EQ(PlayerEntries(), 4);
    EXPECT_FLOAT_EQ(rm.NoticPercent, 0);
    EXPECT_NEAR(PlayerShare(18000), 4.0 / 9.0, 0.015);
}

TEST_F(RoleManagerTest, TwoNoticesBeforeAPickCountOnceAPickEachCountsTwice) {
    FiveRivalsAndPlayer();
    auto& bus = MessageManager::Ins();
    eng::Ref<eng::GameObject> t;
    // The second message comes before any pick, so both are answered by a single growth from 2 to
    // 4. The third has a pick of its own and brings 6.
    bus.BroadCast(LocalMsg::MonsterNotic, 10);
    bus.BroadCast(LocalMsg::MonsterNotic, 20);
    rm.GetRandomRole(t);
    EXPECT_EQ(rm.selfCount, 4) << "only a pending notice counts, not its size";
    bus.BroadCast(LocalMsg::MonsterNotic, 20);
    rm.GetRandomRole(t);
    EXPECT_EQ(rm.selfCount, 6);
    EXPECT_EQ(PlayerEntries(), 6);
}

TEST_F(RoleManagerTest, ANoticeNobodyPickedAfterWaitsForTheNextMatch) {
    FiveRivalsAndPlayer();
    MessageManager::Ins().BroadCast(LocalMsg::MonsterNotic, 50);
    // Clearing empties the list but leaves the pending notice. The refilled list starts with two
    // player entries again, and the first pick makes them four.
    rm.RoleClear();
    EXPECT_TRUE(rm.Role_list.empty());
    FiveRivalsAndPlayer();
    eng::Ref<eng::GameObject> t;
    rm.GetRandomRole(t);
    EXPECT_EQ(PlayerEntries(), 4);
}

TEST_F(RoleManagerTest, TheLastRivalsDeathWinsANormalMatchOnTheNextCheck) {
    FiveRivalsAndPlayer();
    auto& bus = MessageManager::Ins();
    bus.BroadCast(LocalMsg::NPCDie, 123456);  // nobody of that identity: nothing changes
    EXPECT_EQ(rm.Role_list.size(), 7u);
    // Four deaths take the list from 7 entries to 3: one rival and the player twice. That is still
    // more than selfCount, so the check does not end the match.
    for (int i = 0; i < 4; ++i) bus.BroadCast(LocalMsg::NPCDie, rivals[static_cast<size_t>(i)]->GetInstanceID());
    rm.CheckGameWin();
    EXPECT_TRUE(ear.gameOver.empty()) << "one rival is left";
    bus.BroadCast(LocalMsg::NPCDie, rivals[4]->GetInstanceID());
    EXPECT_EQ(rm.Role_list.size(), 2u);
    // Now just the player's two entries are left. The win comes from this check, not from the
    // death message itself.
    rm.CheckGameWin();
    ASSERT_EQ(ear.gameOver.size(), 1u);
    EXPECT_TRUE(ear.gameOver[0]);
}

TEST_F(RoleManagerTest, AnEndlessMatchIsNeverWon) {
    DataCenter::Ins().isCheckWin = false;
    player = w.Create("Role");
    rm._PlayerObject = player;
    // The same list that ends the normal match above: the player twice and no rival. With
    // isCheckWin off, even repeated checks must report nothing.
    rm.Role_list = {eng::Ref<eng::GameObject>(player), eng::Ref<eng::GameObject>(player)};
    rm.selfCount = 2;
    for (int i = 0; i < 10; ++i) rm.CheckGameWin();
    EXPECT_TRUE(ear.gameOver.empty());
}

TEST_F(RoleManagerTest, ADeadMonsterIsSwappedWithTheLast) {
    DataCenter::Ins().pointMonster = {{0, 0}};
    struct Case {
        int remove;  // index into [A, B, C]; -1: an identity nobody has
        std::vector<int> left;
    } cases[] = {{0, {2, 1}}, {1, {0, 2}}, {2, {0, 1}}, {-1, {0, 1, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remove);
        // Clears the monsters of the previous case, so the slots start from 0 again.
        rm.RoleClear();
        std::vector<Role::MonsterRole*> abc;
        for (int i = 0; i < 3; ++i) {
            auto* m = rm.CreatMonster(false)->GetComponent<Role::MonsterRole>();
            m->_state = MonsterState::NoMove;
            abc.push_back(m);
        }
        ASSERT_EQ(rm.MonsterNum, 3);
        // Takes the monster off the books without killing it, so the pointers in abc can still be
        // compared afterwards.
        rm.OnCutMonsterNum(c.remove < 0 ? -12345 : abc[static_cast<size_t>(c.remove)]->SelfHash());
        ASSERT_EQ(rm.monster_List.size(), c.left.size());
        EXPECT_EQ(rm.MonsterNum, static_cast<int>(c.left.size()));
        for (size_t i = 0; i < c.left.size(); ++i)
            EXPECT_EQ(rm.monster_List[i].get(), abc[static_cast<size_t>(c.left[i])]) << "slot " << i;
    }
}

TEST_F(RoleManagerTest, EachWaveTakesItsRowAndWavesPastTheTableTakeTheLast) {
    DataCenter::Ins().pointMonster = {{0, 0}};
    struct Case {
        int round;
        float blood;
    } cases[] = {{1, 60}, {2, 70}, {11, 160}, {12, 170}, {13, 170}, {14, 170}};
    // Wave n reads row n - 1: wave 1 has 60 health and wave 12 has 170. Waves 13 and 14 would run
    // past the end of the table and must stay at 170.
    for (const Case& c : cases) {
        rm.round = c.round;
        auto* m = rm.CreatMonster(true)->GetComponent<Role::MonsterRole>();
        EXPECT_FLOAT_EQ(m->Blood()->maxHealth, c.blood) << "wave " << c.round;
        EXPECT_EQ(m->_state, MonsterState::Find);
    }
}

TEST_F(RoleManagerTest, TheBestWaveIsRecordedAndTheNextMatchStartsAtOne) {
    auto profile = std::make_shared<PlayerData>();
    profile->Score = 5;
    DataCenter::Ins().player_data = profile;
    auto& bus = MessageManager::Ins();
    // Eight rounds on top of the starting 1 give 9. Clearing then stores it, since 9 beats the 5
    // on record, and puts the round back to 1.
    for (int i = 0; i < 8; ++i) bus.BroadCast(LocalMsg::AddGameRound, MsgNone{});
    EXPECT_EQ(rm.Round(), 9);
    rm.RoleClear();
    EXPECT_EQ(profile->Score, 9);
    EXPECT_EQ(rm.Round(), 1);
    rm.round = 4;
    rm.RoleClear();
    EXPECT_EQ(profile->Score, 9) << "a worse match keeps the best";
}

TEST_F(RoleManagerTest, ASecondMatchInOneProcessCountsEachWaveOnce) {
    // The sandbox opens match after match in one process, each calling InitRole: the listeners
    // must not pile up (with two, every wave counted twice).
    rm.InitRole();
    rm.InitRole();
    // One message must lead from 1 to 2; a listener registered twice would give 3.
    MessageManager::Ins().BroadCast(LocalMsg::AddGameRound, MsgNone{});
    EXPECT_EQ(rm.Round(), 2);
}

}  // namespace
