// Beds: one payment a second with the overshoot carried, at most one per frame however long;
// the rival's bed pays both purses with its fixed bonus; a dead owner's bed stops.
#include <gtest/gtest.h>

#include "MatchRulesKit.h"
#include "engine/scene/Template.h"

namespace {

using matchkit::FakeRival;
using matchkit::MatchRulesTest;

// Drives beds in worlds whose frame length the test picks, so payments can be worked out by hand.
// Bed() names no world, so a test makes its TestWorld first, then the bed, then gives it an owner
// with InitRole or InitNpc; a bed with no owner stays a spot.
class ChairTest : public MatchRulesTest {
protected:
    Chair_C* Bed() {
        eng::GameObject* bed = eng::Instantiate("Prefab/chair_obj");
        return bed ? bed->GetComponent<Chair_C>() : nullptr;
    }
};

TEST_F(ChairTest, ALongFramePaysOnceAndCarriesTheRest) {
    testkit::TestWorld slow(2.5f);
    Chair_C* bed = Bed();
    ASSERT_NE(bed, nullptr);
    bed->InitRole();
    ASSERT_EQ(bed->PdMoney, 2);
    // A frame adds 2.5 s and its one payment takes off 1 s: 0 + 2.5 - 1 = 1.5, then 1.5 + 2.5 - 1
    // = 3.0, then 4.5.
    struct After {
        int money;
        float timer;
    } frames[] = {{2, 1.5f}, {4, 3.0f}, {6, 4.5f}};
    for (const After& f : frames) {
        slow.Step();
        EXPECT_EQ(DataCenter::Ins().money, f.money);
        EXPECT_FLOAT_EQ(bed->Timer(), f.timer);
    }
}

TEST_F(ChairTest, ShortFramesPayOnTheFrameTheSecondIsFull) {
    // 0.25 is exact in binary, so four frames make exactly 1.0 and a second that is just full
    // already pays.
    testkit::TestWorld quarter(0.25f);
    Chair_C* bed = Bed();
    bed->InitRole();
    DataCenter::Ins().addPercent = 0.25f;
    int paidOnFrame[3] = {};
    int paid = 0;
    for (int frame = 1; frame <= 12 && paid < 3; ++frame) {
        const int before = DataCenter::Ins().money;
        quarter.Step();
        if (DataCenter::Ins().money != before) {
            EXPECT_EQ(DataCenter::Ins().money - before, 2) << "2 + 25 % is 2.5, truncated";
            paidOnFrame[paid++] = frame;
        }
    }
    EXPECT_EQ(paidOnFrame[0], 4);
    EXPECT_EQ(paidOnFrame[1], 8);
    EXPECT_EQ(paidOnFrame[2], 12);
    bed->UpLeven();
    EXPECT_EQ(bed->Leven(), 1);
    EXPECT_EQ(bed->PdMoney, 10);
    // The payment on frame 12 left the timer at zero, so four frames bring one more. The total of
    // 18 also shows that UpLeven itself charges nothing.
    quarter.Step(4);
    EXPECT_EQ(DataCenter::Ins().money, 6 + 12) << "10 + 25 %";
}

TEST_F(ChairTest, ARivalsBedPaysCoinsAndPowerWithItsBonusAndStopsAtItsOwnersDeath) {
    testkit::TestWorld second(1.0f);
    auto* rival = second.Create("Npc0")->AddComponent<FakeRival>();
    Chair_C* bed = Bed();
    bed->InitNpc(rival);
    rival->Money = 90;
    bed->NpcLeven(rival);  // the price of leaving level 0 is 40
    EXPECT_EQ(bed->Leven(), 1);
    EXPECT_EQ(rival->Money, 50);
    // At level 1 the bed pays 10 coins plus the rival's fixed 16, so two seconds add 52.
    second.Step(2);
    EXPECT_EQ(rival->Money, 50 + 2 * 26);
    EXPECT_EQ(rival->Power, 2 * 18);
    EXPECT_EQ(DataCenter::Ins().money, 0) << "the match purse is the player's";
    bed->isDie = true;
    const float timer = bed->Timer();
    second.Step(3);
    EXPECT_EQ(rival->Money, 102);
    EXPECT_FLOAT_EQ(bed->Timer(), timer);
    EXPECT_EQ(bed->Leven(), 1) << "the bed keeps its level";
}

TEST_F(ChairTest, ABedSpotNeverPays) {
    testkit::TestWorld second(1.0f);
    Chair_C* spot = Bed();
    second.Step(3);
    EXPECT_TRUE(spot->isDie);
    EXPECT_EQ(DataCenter::Ins().money, 0);
}

}  // namespace
