#pragma once
// The rules over the profile's skins: uses, timed rentals and the remaining-time text.
//
// A skin's Count says how it is held: > 0 that many uses left, 0 locked, < 0 rented until
// MaxTime. Times are local device time. MinTime (start of the first rental) is written as
// "MM/dd/yyyy HH:mm:ss"; MaxTime (end of the rental) as "M/d/yyyy H:m:0".
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "game/profile/PlayerData.h"

namespace skin_rental {

using LocalTime = std::chrono::local_seconds;

/// "MM/dd/yyyy HH:mm:ss", every part two digits but the four-digit year, 24-hour clock.
std::string FormatMinTime(LocalTime t);
/// "{month}/{day}/{year} {hour}:{minute}:0" without leading zeros.
std::string FormatMaxTime(LocalTime t);
/// Reads "month/day/year hour:minute:second" (one or two digits per part but the year);
/// nullopt for anything else, an impossible date included.
std::optional<LocalTime> ParseTime(std::string_view text);

/// Grants skin number `index` (1-based) as a rental for `useDay` calendar days from `now`,
/// or extends a rental it had before. Does not save.
void GetOneDayRoleSkin(PlayerData& player, int index, int useDay, LocalTime now);

/// Uses up one use of skin number `selectRoleIndex` if it has uses.
void CheckRoleSkinNum(PlayerData& player, int selectRoleIndex);

struct Judgement {
    bool available = false;
    /// The remaining-time text to show, or nullopt to leave the label as it was.
    std::optional<std::string> text;
};

/// Judges one skin at `now`; a rental that has ended (or that starts in the future, the clock
/// having been set back) is locked here (Count = 0).
Judgement JudgeRoleSkin(RoleSkinData& skin, LocalTime now);

}  // namespace skin_rental

namespace skin_rental {
/// The device's local time now (eng::LocalClock), to the second.
LocalTime Now();
}  // namespace skin_rental
