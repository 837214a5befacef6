#include "game/ui/menu/DailyCheck.h"

#include "game/profile/PlayerData.h"

namespace daily_check {

bool Run(PlayerData& player, std::chrono::year_month_day today) {
    const int day = static_cast<int>(static_cast<unsigned>(today.day()));
    const int month = static_cast<int>(static_cast<unsigned>(today.month()));
    if (player.Day == day && player.IsGetDay) return false;
    if (day - player.Day > 1 || player.Month != month) player.Continuous = 0;
    player.Day = day;
    player.Month = month;
    return true;
}

}  // namespace daily_check
