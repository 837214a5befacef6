#include "game/profile/DailyLogin.h"
#include "game/config/Amounts.h"

#include <charconv>
#include <string>

#include "engine/platform/Log.h"

namespace daily_login {

int DayOfCycle(int continuous) {
    // A profile edited by hand may hold a negative streak: it still lands inside the cycle.
    const int day = continuous % kCycleDays;
    return day < 0 ? day + kCycleDays : day;
}

RewardKind KindOf(const DayData& row) {
    if (row.Text2().find("金币") != std::string::npos) return RewardKind::Coins;
    if (row.Text2().find("稀有代币") != std::string::npos) return RewardKind::RareTokens;
    return RewardKind::Skin;
}

namespace {
// The skin number a skin row names (its first text, as decimal), or 0 when it names none.
int SkinNumberOf(const DayData& row) {
    const std::string& t = row.Text1();
    int n = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
    return ec == std::errc() && end == t.data() + t.size() ? n : 0;
}
}  // namespace

void TakeReward(PlayerData& player, const DayData& row, bool isDouble, skin_rental::LocalTime now) {
    const int amount = amounts::Times(row.Count(), isDouble ? 2 : 1);
    switch (KindOf(row)) {
        case RewardKind::Coins: player.ComMoney = amounts::Add(player.ComMoney, amount); break;
        case RewardKind::RareTokens: player.RareMoney = amounts::Add(player.RareMoney, amount); break;
        case RewardKind::Skin:
            if (const int skin = SkinNumberOf(row); skin > 0)
                skin_rental::GetOneDayRoleSkin(player, skin, isDouble ? 2 : 1, now);
            else
                eng::Log::Error(
                    "每日奖励的皮肤编号无法读取: {}",  // "the daily reward's skin number cannot be read: {}"
                    row.Text1());                      // "the daily reward's skin number cannot be read: {}"
            break;
    }
    player.IsGetDay = true;
    player.Continuous = amounts::Add(player.Continuous, 1);
}

void SetGiftSkinUses(PlayerData& player) {
    auto* skins = player.ListRoleSkinS.get();
    if (!skins || static_cast<int>(skins->size()) <= kGiftSkinIndex || !(*skins)[kGiftSkinIndex]) {
        eng::Log::Error("每日奖励: 没有第{}个皮肤", kGiftSkinIndex + 1);  // "daily reward: there is no skin number {}"
        return;
    }
    (*skins)[kGiftSkinIndex]->Count = kGiftSkinUses;
}

}  // namespace daily_login
