#pragma once
// RoleManager: creates every character of a match and keeps the books on them: the player,
// the rivals, the monsters, and the turrets and generators placed on floor tiles. It holds the
// victim list monsters draw from (the player counts at least twice), the living monsters, the
// wave counter, the props' attack share and the win rule; and the sound sources that follow
// the sound switch. Alive for the whole run; InitRole once at start, RoleClear after each match.
#include <functional>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "game/core/LocalMsg.h"
#include "game/core/Singleton.h"

class Floor_F;
class BatteryData;
class CassetteData;
class NPCOperation;
namespace Role {
class MonsterRole;
}

class RoleManager : public Singleton<RoleManager> {
public:
    /// Container of the player's turrets and generators (child 0 of the player's room).
    eng::Ref<eng::GameObject> _objsPoint;
    eng::Ref<eng::GameObject> _PlayerObject;
    /// Living monsters; the order is not kept (OnCutMonsterNum swaps the last one in).
    std::vector<eng::Ref<Role::MonsterRole>> monster_List;
    /// Victims: each rival once, the player selfCount times.
    std::vector<eng::Ref<eng::GameObject>> Role_list;
    /// Sources that follow the sound switch; never cleared.
    std::vector<eng::Ref<eng::AudioSource>> sources_list;
    int MonsterNum = 0;
    /// Grows whenever a monster comes or goes (never reset: a new match sees a new value).
    int monsterVersion = 0;
    bool playerIsSet = false;
    int round = 1;
    float NoticPercent = 0;
    float AtkPercent = 0;
    /// Sound switched off.
    bool isClose = false;
    static constexpr const char* LockFindRole = "LOCKFINDROLE";
    /// Endless mode (set by the matchmaking screen).
    bool TrueWuJing = false;
    /// New sounds may start playing (always the opposite of isClose after a switch).
    bool followMusic = true;
    bool followMusicYyue = true;
    bool allIsPlayer = false;
    int selfCount = 1;
    /// Rivals made in this match. A normal match is won only once it had rivals to outlast.
    int rivalsMade = 0;

    eng::GameObject* RoleMain() const { return _PlayerObject.get(); }
    bool PlayerIsSet() const { return playerIsSet; }
    int Round() const { return round; }
    bool IsClose() const { return isClose; }

    /// At game start: registers the role manager's bus listeners (a second call registers
    /// nothing twice).
    void InitRole();
    /// The player character (Role/<roleName> under the map object, at the birth tile - 0.5 x).
    eng::GameObject* CreatRole(const char* roleName);
    /// One rival (Role/<NPCName>) at the birth tile + 0.5 x per victim so far, with the head id
    /// list_Head[index] (1 and a log line when the list is short).
    eng::GameObject* CreatRoleNPC(const char* NPCName, int index);
    /// One monster of kind 1..3 at the next spawn point, with the row of the current wave.
    eng::GameObject* CreatMonster(bool ismove);
    /// Loads the pictures and animations of the three monster kinds, so the first of each kind
    /// to come in a match does not stall that frame decoding them.
    void PreloadMonsters();
    /// The same for the turret and generator templates and every level's picture of the
    /// buildings (turrets, generators, beds, doors): five rivals build and upgrade all match long.
    void PreloadBuildings();
    /// The loading of PreloadMonsters and PreloadBuildings cut into small steps (one picture or
    /// one template each), for a screen that runs one a frame: all at once it froze a frame.
    /// The rivals' and the player's pictures come with them (the match's opening frame makes those).
    std::vector<std::function<void()>> PreloadSteps();
    /// Draws a victim; true when it is the player.
    bool GetRandomRole(eng::Ref<eng::GameObject>& target);
    /// The win rule, every frame from the round clock.
    void CheckGameWin();
    /// A turret on a floor tile (BuildPlacement::Place): under the player's buildings when NPC is
    /// null, under `point` for a rival. Logs and does nothing without a container.
    void CreatBuildObj(Floor_F* floor, BatteryData* data, eng::Transform* point, NPCOperation* NPC);
    /// A generator on a floor tile (BuildPlacement::Place); a rival's generator pays the rival.
    void CreatCassetteObj(Floor_F* floor, CassetteData* data, eng::Transform* point, NPCOperation* NPC);
    /// End of a match: forgets the characters, records the best wave, round back to 1.
    void RoleClear();
    /// Removes a dead monster by its identity (swap with the last, then drop the last).
    void OnCutMonsterNum(int obj);

    /// Follows the switch from now on; starts muted while sound is off.
    void AddMusic(eng::AudioSource* auio);
    /// Stops following (the first registration of it; nothing when absent).
    void RemoveMusic(eng::AudioSource* auio);
    /// LocalMsg::CloseSound: true mutes every registered source, false sets each to 0.5.
    void OnCloseSound(bool obj);

    // Bus listeners.
    void OnFindDoor(int) { playerIsSet = true; }
    void OnAddRound(MsgNone) { round += 1; }
    void RemoveRoleDie(int singId);
    void OnMonsterNotic(int obj) { NoticPercent = static_cast<float>(obj) / 100.f; }
    void OnAtkToMore(int obj) { AtkPercent = static_cast<float>(obj) / 100.f; }

    /// Back to the start of a run (tests only).
    void ResetForTests();
};
