#pragma once
// Where the run's profile lives: one slot, owned here. The match state reaches the same slot
// as `DataCenter::player_data` (a reference to it), so the profile code needs no match state.
// Null until the profile has been loaded.
#include <memory>

#include "game/profile/PlayerData.h"

std::shared_ptr<PlayerData>& CurrentPlayerData();
