// The daily login's and the battle pass's rules on profiles the game did not write itself: a
// streak edited below zero, a claim list that lost entries or is missing, a skin row that names
// no skin, a skin list without a seventh entry. Each keeps the game going and the data whole.
#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "game/config/Amounts.h"
#include "game/profile/BattlePass.h"
#include "game/profile/DailyLogin.h"
#include "kit/TestWorld.h"

namespace {

PlayerData PlayerWithSkins(int n) {
    PlayerData p;
    p.ListRoleSkinS = std::make_shared<RoleSkinList>();
    for (int i = 1; i <= n; ++i)
        p.ListRoleSkinS->push_back(std::make_shared<RoleSkinData>(
            RoleSkinData{.Name = "s", .Path = i, .Count = 0, .MinTime = "", .MaxTime = "", .HaveTime = 0}));
    return p;
}

const auto kNow = skin_rental::ParseTime("5/3/2026 10:00:00").value();

}  // namespace

TEST(RewardRules, TheCycleDayStaysInsideTheCycleForAnyStreak) {
    const std::pair<int, int> cases[] = {{0, 0}, {6, 6}, {7, 0}, {13, 6}, {-1, 6}, {-7, 0}};
    for (auto [streak, day] : cases) EXPECT_EQ(daily_login::DayOfCycle(streak), day) << streak;
}

TEST(RewardRules, AClaimListThatLostEntriesStillClaimsEachLevelOnce) {
    testkit::ResetRun(1);
    const WarData coins({.lv = "10", .des = "金币x50", .countEx = 0, .num = 50, .isMoney = true, .isSkin = false});
    for (auto flags : {std::shared_ptr<std::vector<bool>>(), std::make_shared<std::vector<bool>>(3, true)}) {
        PlayerData p = PlayerWithSkins(10);
        p.WarNum = flags;
        EXPECT_TRUE(battle_pass::Unclaimed(p, 9));
        EXPECT_TRUE(battle_pass::Claim(p, 9, coins, kNow));
        ASSERT_NE(p.WarNum, nullptr);
        EXPECT_EQ(p.WarNum->size(), 10u);
        EXPECT_FALSE((*p.WarNum)[9]);
        EXPECT_TRUE((*p.WarNum)[8]) << "the levels the list lost stay unclaimed";
        EXPECT_FALSE(battle_pass::Claim(p, 9, coins, kNow));
        EXPECT_EQ(p.ComMoney, 50);
    }
}

TEST(RewardRules, UnreadableRewardsPayNothingButTheGameGoesOn) {
    testkit::ResetRun(1);
    // A skin row naming no skin number: logged, nothing paid, and the streak still moves on.
    PlayerData p = PlayerWithSkins(10);
    daily_login::TakeReward(p, DayData({.icon = "Rolex", .text1 = "x", .text2 = "皮肤体验", .count = 1}), false, kNow);
    EXPECT_TRUE(eng::Log::Contains("每日奖励的皮肤编号无法读取"));
    EXPECT_EQ(p.Continuous, 1);
    EXPECT_TRUE(p.IsGetDay);
    for (auto& s : *p.ListRoleSkinS) EXPECT_EQ(s->HaveTime, 0);

    // A skin list without a seventh skin: the panel's gift of uses is skipped, logged.
    PlayerData few = PlayerWithSkins(6);
    daily_login::SetGiftSkinUses(few);
    EXPECT_TRUE(eng::Log::Contains("没有第7个皮肤"));
    for (auto& s : *few.ListRoleSkinS) EXPECT_EQ(s->Count, 0);
}

TEST(RewardRules, RewardsOnAPurseAtItsTopSaturateInsteadOfWrapping) {
    // 2147483647 tokens with yesterday's daily check saved as -2147483644 in a release build.
    testkit::ResetRun(1);
    PlayerData p = PlayerWithSkins(10);
    p.ComMoney = amounts::kMax;
    p.RareMoney = amounts::kMax - 1;
    p.Continuous = amounts::kMax;
    daily_login::TakeReward(p, DayData({.icon = "Gold", .text1 = "", .text2 = "稀有代币x5", .count = 5}), true, kNow);
    EXPECT_EQ(p.RareMoney, amounts::kMax);
    EXPECT_EQ(p.Continuous, amounts::kMax);
    daily_login::TakeReward(p, DayData({.icon = "Gold", .text1 = "", .text2 = "金币x1000000000", .count = 2000000000}),
                            true, kNow);
    EXPECT_EQ(p.ComMoney, amounts::kMax) << "the doubled amount saturates too";
    const WarData coins({.lv = "10", .des = "金币x50", .countEx = 0, .num = 50, .isMoney = true, .isSkin = false});
    p.WarEx = 1 << 30;
    p.ComMoney = amounts::kMax - 10;
    EXPECT_TRUE(battle_pass::Claim(p, 0, coins, kNow));
    EXPECT_EQ(p.ComMoney, amounts::kMax);
    EXPECT_EQ(amounts::Add(-amounts::kMax, -5), -amounts::kMax);
    EXPECT_EQ(amounts::FromFloat(1e30f), amounts::kMax);
}
