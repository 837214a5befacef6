/*
 * Gives asset, sound and configuration names and one on-screen text a single spelling each, as
 * compile-time strings. The seven sound names are grouped again in Musics, so code that needs them
 * all can walk one array.
 */
#pragma once
// Fixed asset and sound names.
#include <array>

struct StringCon {
    // The string is not the member's name, so one cannot be derived from the other.
    static constexpr const char* Plane1 = "Planetxt";
    static constexpr const char* Plane2 = "Plane2";
    /// Over the game while its window has no focus.
    static constexpr const char* PausedText = "已暂停";
    static constexpr const char* BatteryObj = "battery_obj";
    static constexpr const char* CassetteObj = "cassette_obj";
    static constexpr const char* BulletObj = "bullet_obj";
    static constexpr const char* ChairObj = "chair_obj";
    static constexpr const char* DoorVObj = "doorV_obj";
    static constexpr const char* DoorHObj = "doorH_obj";
    static constexpr const char* PlaneObj = "plane_obj";
    static constexpr const char* WallObj = "wall_obj";
    // With ResFile::UiPrefab, ResManager::FullPath turns this into "UiPrefab/blood_obj".
    static constexpr const char* BloodObj = "blood_obj";
    static constexpr const char* OtherBuild = "otherBuild_obj";
    static constexpr const char* GiftObj = "Gift_obj";
    static constexpr const char* GoodsObj = "Goods_obj";
    static constexpr const char* JoyStickObj = "JoyBar_obj";
    static constexpr const char* GetRoleObj = "GetRole_obj";
    static constexpr const char* SpecialObj = "Special_obj";
    static constexpr const char* WarObj = "War_obj";
    static constexpr const char* WrenchObj = "Wrench_obj";
    // Keep the small first letter: ResManager's cache compares paths exactly, so "Monster1" would
    // be a different entry.
    static constexpr const char* Monster1 = "monster1";
    static constexpr const char* RoleImg1 = "Role1";
    static constexpr const char* Photo1 = "Photo1";
    static constexpr const char* Prop = "Prop";
    static constexpr const char* Breach = "Breach";
    // This name and the six after it, down to CountDown, are the elements of Musics. They must
    // stay declared above it, because a static member's initialiser sees only earlier names. An
    // extra element would not compile against the fixed length, while a missing one would leave a
    // null pointer at the end.
    static constexpr const char* Atk = "Atk";
    static constexpr const char* CreateBuild = "CreateBuild";
    static constexpr const char* CreatMonster = "CreatMonster";
    static constexpr const char* Fail = "Fail";
    static constexpr const char* Matk = "Matk";
    static constexpr const char* Winner = "Winner";
    static constexpr const char* CountDown = "CountDown";
    static constexpr const char* BatteryConfig = "BatteryConfig";
    static constexpr const char* CassetteConfig = "CassetteConfig";
    static constexpr const char* ChairConfig = "ChairConfig";
    static constexpr const char* DoorConfig = "DoorConfig";
    static constexpr const char* MonsterConfig = "MonsterConfig";
    static constexpr const char* OtherBuildConfig = "OtherBuildConfig";
    static constexpr const char* PropConfig = "PropConfig";
    static constexpr const char* ShopConfig = "ShopConfig";

    /// The seven game sounds, loaded at match set-up in this order.
    static constexpr std::array<const char*, 7> Musics = {Atk,  CreateBuild, CreatMonster, Fail,
                                                          Matk, Winner,      CountDown};
};
