/*
 * Sets up a new player's profile and prints a profile as text.
 */
#include "game/profile/PlayerData.h"

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "game/config/ConfigTools.h"

// Assigns only the fields below; coins, experience and the rest keep their values.
void PlayerData::Init() {
    eng::Log::Info("初始化数据中");  // "setting up the data"
    IsGetDay = false;
    WarNum = std::make_shared<std::vector<bool>>();
    if (WarNum->empty())
        for (int i = 0; i < 10; ++i) WarNum->push_back(true);
    // The list is shared, not copied, so a change to a skin through this profile also shows in the
    // skin table.
    ListRoleSkinS = ConfigTools::Ins().GetAllRoleSkin();
    WarCount = 3;
}

std::string PlayerData::ToString() const {
    std::string lists;
    if (WarNum)
        for (bool b : *WarNum) lists += b ? "True\n" : "False\n";
    if (ListRoleSkinS)
        for (const auto& skin : *ListRoleSkinS) {
            // A null skin still adds its line break, leaving a blank line in its place.
            if (skin) lists += skin->ToString();
            lists += '\n';
        }
    return fmt::format("{0}////{1}////{2}////{3}////{4}//{5}//{6}////{7}////{8}////{9}////{10}////{11}////{12}////{13}",
                       Name.value_or(""), ID, LV, ComMoney, RareMoney, lists, Count, Count, Token, DayTask, Continuous,
                       Day, Month, IsGetDay ? "True" : "False");
}
