#include "game/profile/ProfileSlot.h"

// Stand-in home of the profile until DataCenter (the match state) holds `player_data`.
std::shared_ptr<PlayerData>& CurrentPlayerData() {
    static std::shared_ptr<PlayerData> slot;
    return slot;
}
