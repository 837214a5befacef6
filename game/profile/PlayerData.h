#pragma once
// PlayerData: everything the player keeps between runs, saved whole to one JSON file.
//
// The members below are the profile's properties, in the order of the keys in the file.
// A new PlayerData has every value at 0, false or null; Init() makes a new player.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/config/ConfigData.h"

class PlayerData {
public:
    int ComMoney = 0;                           ///< coins
    int RareMoney = 0;                          ///< rare tokens
    std::optional<std::string> Name;            ///< unused
    int ID = 0;                                 ///< unused
    int LV = 0;                                 ///< unused
    int Count = 0;                              ///< unused
    int Token = 0;                              ///< unused
    int DayTask = 0;                            ///< unused
    int Day = 0;                                ///< day of the month of the last daily check
    int Month = 0;                              ///< month of that check
    int Continuous = 0;                         ///< daily rewards taken in the current streak
    bool IsGetDay = false;                      ///< a daily reward has been taken at least once
    int WarCount = 0;                           ///< battle pass experience gains left
    int WarEx = 0;                              ///< battle pass experience
    std::shared_ptr<std::vector<bool>> WarNum;  ///< per battle pass level: reward not yet claimed; null when missing
    int Score = 0;                              ///< best wave reached
    /// One entry per skin, entry i is skin number i + 1. A new player holds the skin table's own
    /// list object; a profile read from its file has a list of its own. Null when missing.
    std::shared_ptr<RoleSkinList> ListRoleSkinS;

    /// Makes a new player: ten unclaimed battle pass levels, three experience gains, and the
    /// skin table itself as the skin list.
    void Init();

    /// A one-line-ish text for diagnostics.
    std::string ToString() const;
};
