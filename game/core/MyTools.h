#pragma once
// MyTools: small utilities of the game. This part holds the profile's load and save.
#include <string>

#include "engine/time/Routine.h"
#include "game/core/Singleton.h"

class MyTools : public Singleton<MyTools> {
public:
    /// The profile file path, set by the load.
    std::string path;

    /// Loads the profile into the run's profile slot (DataCenter.player_data): the stored one,
    /// or a new player when there is none. Started by the loading screen.
    eng::Routine SaveToPPath();
    /// Writes the run's profile to its file, whole. A failed write is logged; the old file stays.
    void SaveRoleData();
};
