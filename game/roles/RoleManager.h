#pragma once
// RoleManager: creation and bookkeeping of all characters. This file holds the sound switch
// so far (the sources that follow it and its state); the character bookkeeping joins it here.
#include <vector>

#include "engine/scene/Object.h"
#include "game/core/Singleton.h"
#include "game/core/StandIns.h"

class RoleManager : public Singleton<RoleManager> {
public:
    /// Sources that follow the sound switch; never cleared.
    std::vector<eng::Ref<parts::AudioSource>> sources_list;
    /// Sound switched off.
    bool isClose = false;
    /// New sounds may start playing (always the opposite of isClose after a switch).
    bool followMusic = true;

    /// At game start: registers the role manager's bus listeners (LocalMsg::CloseSound ...).
    void InitRole();

    /// Follows the switch from now on; starts muted while sound is off.
    void AddMusic(parts::AudioSource* auio);
    /// Stops following (the first registration of it; nothing when absent).
    void RemoveMusic(parts::AudioSource* auio);
    /// LocalMsg::CloseSound: true mutes every registered source, false sets each to 0.5.
    void OnCloseSound(bool obj);
};
