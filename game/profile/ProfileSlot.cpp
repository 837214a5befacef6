#include "game/profile/ProfileSlot.h"

#include "game/world/DataCenter.h"

// The run's profile lives in the match state.
std::shared_ptr<PlayerData>& CurrentPlayerData() { return DataCenter::Ins().player_data; }
