#pragma once
// Where the run's profile lives. Its home is the match state's `DataCenter::player_data`;
// the profile code reaches it only through this one function, so that the match state can
// own the slot (make CurrentPlayerData return DataCenter::Ins().player_data) without the
// profile code changing. Null until the profile has been loaded.
#include <memory>

#include "game/profile/PlayerData.h"

std::shared_ptr<PlayerData>& CurrentPlayerData();
