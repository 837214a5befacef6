#pragma once
// The bus's message ids. Each id always carries the same payload kind:
//
//   None (0)              never sent
//   PlayerSit (1)         int     hash of the bed object the player lay down on
//   MonsterDie (2)        int     the dying monster's selfHash
//   GameOver (3)          bool    true when the player has won
//   ChangeMoney (4)       int     the match's new coin total
//   ChangePower (5)       int     the match's new power total
//   ShowTipsText (6)      std::string
//   ShowTipsText2 (7)     std::string, eng::Color
//   DoorDie (8)           int     doorId
//   AddGameRound (9)      MsgNone
//   BuildToWeather (10)   int     id of a floor tile hit by the earthquake
//   OpenSystem (11)       MsgNone
//   NPCDie (12)           int     the rival's singleID
//   NPCHeadClose (13)     int     the rival's NpcHeadIndex
//   OnShowSelect (14)     MsgNone
//   SelectRole (15)       RoleSkinData*
//   UsingShield (16)      MsgNone
//   UnderSpeedMonster(17) float   speed factor (0.5f)
//   CreatRandomBuild (18) int     kind of random building, 0..7
//   DoorBloodAdd (19)     int     amount
//   DoorIsFiring (20)     int     amount
//   MoreMoney (21)        int     amount
//   MonsterNotic (22)     int     amount
//   AtkToMore (23)        int     amount
//   RefreshMainPanel (24) MsgNone
//   CloseSound (25)       bool    true switches sound off
//   FixDoor (26)          MsgNone
//   PlayerOccupy (27)     int     cityID of the room the player took
//   ShowGiftVideo (28)    MsgNone
//   LookPropView (29)     std::function<void()>, int (prop index)
//   BuyForSpecialShop(30) MsgNone
//   PayShort (31)         int     what a failed purchase lacked: 1 coins, 2 power, 3 both
#include <cstdint>

enum class LocalMsg : int32_t {
    None = 0,
    PlayerSit = 1,
    MonsterDie = 2,
    GameOver = 3,
    ChangeMoney = 4,
    ChangePower = 5,
    ShowTipsText = 6,
    ShowTipsText2 = 7,
    DoorDie = 8,
    AddGameRound = 9,
    BuildToWeather = 10,
    OpenSystem = 11,
    NPCDie = 12,
    NPCHeadClose = 13,
    OnShowSelect = 14,
    SelectRole = 15,
    UsingShield = 16,
    UnderSpeedMonster = 17,
    CreatRandomBuild = 18,
    DoorBloodAdd = 19,
    DoorIsFiring = 20,
    MoreMoney = 21,
    MonsterNotic = 22,
    AtkToMore = 23,
    RefreshMainPanel = 24,
    CloseSound = 25,
    FixDoor = 26,
    PlayerOccupy = 27,
    ShowGiftVideo = 28,
    LookPropView = 29,
    BuyForSpecialShop = 30,
    PayShort = 31,
};

/// The payload of ids that carry nothing (AddGameRound, OpenSystem, ...): listeners ignore it.
struct MsgNone {
    bool operator==(const MsgNone&) const = default;
};
