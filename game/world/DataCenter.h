#pragma once
// DataCenter: the state of one match. Coins and power, the map object and its rooms, the
// spawn points, the breakable floor, the mode and the flags that screens and characters
// share. A plain service object (DataCenter::Ins()), alive for the whole run.
//
// A match is set up by the matchmaking screen: it builds the map under the scene
// (BuildMapObject, MapBuilder.h), puts it in `_grid` and calls InitCommonData (normal mode,
// "Planetxt") or InitEndlessData (endless mode, "Plane2"). ClearData ends it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"
#include "game/core/LocalMsg.h"
#include "game/core/MessageManager.h"
#include "game/core/Singleton.h"
#include "game/profile/ProfileSlot.h"
#include "game/world/WorldPorts.h"

class PlayerData;
class Pre_PropData;

class DataCenter : public Singleton<DataCenter> {
public:
    // Fields, in the order the match code knows them ------------------------------------
    std::vector<eng::Vec2> pointMonster;  ///< spawn points of the current map (world positions)
    int money = 0;
    int power = 0;
    int SelectRoleIndex = 0;  ///< skin number, counted from 1
    float addPercent = 0;     ///< extra share of every coin gain; kept between matches
    bool isShowSystem = false;
    static constexpr const char* ChairLock = "GETCHAIRPOINT";
    std::string SelectPattern;  ///< "Planetxt" or "Plane2"; empty before the first match
    bool isCheckWin = false;
    eng::Ref<eng::GameObject> CityPlayer;                      ///< the room the player lies in
    std::vector<int> list_Head;                                ///< rivals' head ids, then the player's skin
    std::vector<int> list_breachFloor;                         ///< identities of the breakable floor tiles
    std::vector<std::shared_ptr<eng::Sprite>> list_Breachs;    ///< the seven crack pictures
    std::vector<eng::Ref<eng::GameObject>> listCity;           ///< rooms not yet handed to a rival
    std::vector<eng::Ref<eng::GameObject>> list_Select;        ///< the floor marker's two children
    std::vector<eng::Ref<eng::GameObject>> list_MonsterBorth;  ///< spawn markers
    /// The seven game sounds by name; made anew at every match set-up.
    std::map<std::string, std::shared_ptr<eng::AudioClip>> audioDic;
    /// The profile, once loaded: the run's profile slot (game/profile/ProfileSlot.h).
    std::shared_ptr<PlayerData>& player_data = CurrentPlayerData();
    std::shared_ptr<Pre_PropData> pre_PropData;
    eng::Ref<eng::GameObject> _flootSelect;  ///< the floor selection marker
    eng::Ref<eng::GameObject> BirthPoint;    ///< the birth tile of the current map
    eng::Ref<eng::GameObject> _grid;         ///< the map object of the current match
    bool canFollow = true;
    int joinClothPanel = 0;
    bool isShowMoShi = false;
    bool isHurt = false;
    int mainMusicInit = 0;
    bool roleIns = false;
    int number = 0;  ///< rooms handed out by FindCity
    int index = 0;   ///< round-robin counter of GetMonsterBirth

    /// The follow camera (set by GameMain when the scene is created); its confiner takes the
    /// map's bounds polygon at every match set-up.
    eng::Ref<eng::FollowCamera> _followCamera;
    /// The object that stands for the follow camera's bounds (set by GameMain).
    eng::Ref<eng::GameObject> _cineBox;
    /// The map object whose polygon collider bounds the camera in this match (set at set-up).
    eng::Ref<eng::GameObject> cameraBoundsShape;

    int _Money() const { return money; }
    int Power() const { return power; }
    bool IsCheckWin() const { return isCheckWin; }

    // Set-up and tear-down ------------------------------------------------------------------
    void InitCommonData();
    void InitEndlessData();
    /// The common first part of both set-ups.
    void Init();
    void ClearData();
    void ShowBois();
    void SetPlayerCity();

    // Economy -------------------------------------------------------------------------------
    void AddMoney(int money);
    void AddPower(int power);
    bool CheckPayMoney(int money);
    bool CheckPayPower(int power);
    bool CheckPayRes(int money, int power);
    /// What the purse lacks for a price: 1 coins, 2 power, 3 both, 0 nothing (LocalMsg::PayShort).
    int ShortOf(int money, int power) const;
    bool CheckPlayerMoney(int money);
    void ResetMoney();
    void ResetPower();
    void OnAddMoney(int obj);

    // Services ------------------------------------------------------------------------------
    eng::Vec2 GetMonsterBirth();
    /// A random room not yet handed out, or nullptr.
    eng::GameObject* FindCity();
    void CreatRandomBuild(int obj);
    void HeatTheBuild();
    void RemoveFloor(int id);
    std::shared_ptr<eng::Sprite> GetBreachSprite();
    void ShowOneOrTwo(int showIndex);
    void OnShowSelect(MsgNone obj);
    int FindHeadIndex(int id) const;

    // Sounds --------------------------------------------------------------------------------
    /// Makes audioDic anew: each name of StringCon::Musics loaded from Music/ (a missing clip is
    /// stored empty, after the loader's error). Part of the match set-up.
    void InitAudioDic();
    /// The clip stored under `name`; "Warning is Name" in the log and nullptr when there is none.
    std::shared_ptr<eng::AudioClip> FindAudio(const std::string& name) const;

private:
    friend class Singleton<DataCenter>;
    DataCenter() = default;
    void AddMonsterPoint();
    void AddMarker(eng::Transform* markers, const char* name);
    void SetCameraBounds(int boundsChild);
    BusSubscriptions matchListeners_;  // the three match listeners, from set-up to tear-down
};
