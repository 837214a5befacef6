#pragma once
// The battle pass's rules over the profile: experience gains (three a day, 50 each), which
// levels can be claimed, and what a claim pays. The screen (game/ui/menu/WarPanel, War_obj)
// shows them. Neither a gain nor a claim saves: the next save of the profile stores them.
#include "game/config/ConfigData.h"
#include "game/profile/PlayerData.h"
#include "game/profile/SkinRental.h"

namespace battle_pass {

constexpr int kFullBar = 3250;   ///< experience of a full bar
constexpr int kGainAmount = 50;  ///< experience of one gain
constexpr int kGainsPerDay = 3;  ///< gains a day
constexpr int kMaxLevels = 10;   ///< levels a profile keeps a claim flag for (a new one: ten)

/// The bar's fill for an experience, 0..1.
float BarFill(int warEx);

/// Spends one gain: WarCount - 1, WarEx + kGainAmount. False (and nothing changes) when no gain
/// is left today.
bool Gain(PlayerData& player);

/// Gives the day's gains back (WarCount = kGainsPerDay). The main menu's daily check calls it
/// when it finds a new day, where it opens the daily login panel; no profile key of its own.
void RestoreDailyGains(PlayerData& player);

/// A level's reward is still unclaimed. A claim list shorter than the table (a profile file
/// that lost entries) counts the missing levels as unclaimed.
bool Unclaimed(const PlayerData& player, int level);

/// The level's experience mark has been reached.
bool Reached(const PlayerData& player, const WarData& row);

/// Claims level `level` (its row `row`): marks it claimed, then pays a one-day rental of skin
/// `num` (a skin row, even when it also says coins), else `num` coins, else `num` rare tokens.
/// False (and nothing changes) when the level was claimed already or its mark is not reached.
bool Claim(PlayerData& player, int level, const WarData& row, skin_rental::LocalTime now);

}  // namespace battle_pass
