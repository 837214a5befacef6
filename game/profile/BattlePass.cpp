/*
 * Applies the battle pass rules directly to the profile passed in. Claim rests on Unclaimed and
 * Reached, and changes nothing until both have passed.
 */
#include "game/profile/BattlePass.h"
#include "game/config/Amounts.h"

#include <algorithm>

#include "engine/platform/Log.h"

namespace battle_pass {

// Both numbers become floats first, as integer division would give 0 until the bar is full. 1625
// of 3250 gives 0.5, and anything above 3250 stays at 1.
float BarFill(int warEx) { return std::clamp(static_cast<float>(warEx) / static_cast<float>(kFullBar), 0.f, 1.f); }

bool Gain(PlayerData& player) {
    if (player.WarCount <= 0) return false;
    player.WarCount -= 1;
    player.WarEx = amounts::Add(player.WarEx, kGainAmount);
    return true;
}

void RestoreDailyGains(PlayerData& player) { player.WarCount = kGainsPerDay; }

bool Unclaimed(const PlayerData& player, int level) {
    if (level < 0) return false;
    const auto* flags = player.WarNum.get();
    // The null and length tests must come first, as they guard the indexing.
    return !flags || level >= static_cast<int>(flags->size()) || (*flags)[static_cast<size_t>(level)];
}

bool Reached(const PlayerData& player, const WarData& row) { return player.WarEx >= row.countEx; }

bool Claim(PlayerData& player, int level, const WarData& row, skin_rental::LocalTime now) {
    if (!Unclaimed(player, level) || !Reached(player, row)) return false;
    if (!player.WarNum) player.WarNum = std::make_shared<std::vector<bool>>();
    if (static_cast<int>(player.WarNum->size()) <= level) {
        eng::Log::Warning("战令领取记录只有{}项，补足到第{}级",
                          player.WarNum->size(),  // "the battle pass record has only {} entries, filled up to level {}"
                          level + 1);             // "the battle pass record has only {} entries, filled up to level {}"
        // New entries start as true, so skipped levels stay claimable: with 3 entries and level 5,
        // the list grows to 6, entries 3 and 4 stay true and only entry 5 is cleared below.
        player.WarNum->resize(static_cast<size_t>(level) + 1, true);
    }
    (*player.WarNum)[static_cast<size_t>(level)] = false;
    if (row.isSkin) skin_rental::GetOneDayRoleSkin(player, row.num, 1, now);
    else if (row.isMoney) player.ComMoney = amounts::Add(player.ComMoney, row.num);
    else player.RareMoney = amounts::Add(player.RareMoney, row.num);
    return true;
}

}  // namespace battle_pass
