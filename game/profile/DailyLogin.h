#pragma once
// The daily login reward's rules: which day of the seven-day cycle is offered, and what taking a
// day's reward adds to the profile. The screen (game/ui/menu/LogPanel) shows and takes it.
#include "game/config/ConfigData.h"
#include "game/profile/PlayerData.h"
#include "game/profile/SkinRental.h"

namespace daily_login {

/// Days in one cycle; missing a day (or a new month) starts it again from its first day.
constexpr int kCycleDays = 7;
/// The skin whose uses every opening of the daily panel sets, and to how many.
constexpr int kGiftSkinIndex = 6;  ///< element 6 of the skin list: skin number 7
constexpr int kGiftSkinUses = 10;

/// The day of the cycle to offer (0..6) for a streak of `continuous` rewards taken.
int DayOfCycle(int continuous);

/// What a reward row pays: coins when its kind names "金币", rare tokens for "稀有代币",
/// otherwise a rental of the skin its first text names.
enum class RewardKind { Coins, RareTokens, Skin };
RewardKind KindOf(const DayData& row);

/// Adds the reward of `row` to `player`: its amount (twice when doubled) of coins or rare tokens,
/// or a rental of its skin for one day (two when doubled) from `now`. Then the streak goes on:
/// IsGetDay set, Continuous + 1. Does not save. A skin row whose number cannot be read pays
/// nothing (logged) but still counts as taken, so the cycle moves on.
void TakeReward(PlayerData& player, const DayData& row, bool isDouble, skin_rental::LocalTime now);

/// Gives the gift skin its uses (kGiftSkinUses); nothing when the list has no such entry.
void SetGiftSkinUses(PlayerData& player);

}  // namespace daily_login
