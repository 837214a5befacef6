/*
 * Compares the day of the month and the month kept in the profile with today's, and decides from
 * them whether the reward streak survives.
 */
#include "game/ui/menu/DailyCheck.h"

#include "game/profile/PlayerData.h"

namespace daily_check {

namespace {
int DayOf(std::chrono::year_month_day d) { return static_cast<int>(static_cast<unsigned>(d.day())); }
int MonthOf(std::chrono::year_month_day d) { return static_cast<int>(static_cast<unsigned>(d.month())); }
}  // namespace

bool IsNewDay(const PlayerData& player, std::chrono::year_month_day today) {
    return player.Day != DayOf(today) || player.Month != MonthOf(today);
}

bool Run(PlayerData& player, std::chrono::year_month_day today) {
    const int day = DayOf(today);
    const int month = MonthOf(today);
    if (player.Day == day && player.IsGetDay) return false;
    // From day 3 to 5 the difference is 2 and the streak ends; from 3 to 4 it is 1 and goes on.
    if (day - player.Day > 1 || player.Month != month) player.Continuous = 0;
    player.Day = day;
    player.Month = month;
    return true;
}

}  // namespace daily_check
