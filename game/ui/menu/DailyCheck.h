#pragma once
// The main menu's daily check: once per run, it decides whether the daily login panel opens and
// whether the reward streak goes on. Only the day of the month and the month are compared (the
// year is not looked at), and nothing is saved here: taking the reward saves the profile.
#include <chrono>

class PlayerData;

namespace daily_check {

/// Runs the check for `today`. When the profile's day is today and a reward has ever been taken,
/// nothing changes and it returns false. Otherwise the streak (`Continuous`) goes back to 0 if a
/// day was missed or the month changed, `Day` and `Month` become today's, and it returns true:
/// the daily login panel opens.
bool Run(PlayerData& player, std::chrono::year_month_day today);

/// The profile's last check was on another day: another day of the month or another month (the
/// year is not looked at, as in Run). Asked before Run, which makes the day today's when it opens
/// the panel. What a new day gives back (the battle pass's gains) goes with both answers true: a
/// second start the same day (Run opens the panel again while no reward was ever taken) gives
/// nothing more.
bool IsNewDay(const PlayerData& player, std::chrono::year_month_day today);

}  // namespace daily_check
