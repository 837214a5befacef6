#pragma once
// The records of the balance tables. One record per CSV row; the tables in ConfigTools own
// them and hand them out shared (a lookup gives the record itself, never a copy).
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Common base of the four building level rows (turret, generator, bed, door).
class DataParent {
public:
    DataParent() = default;
    DataParent(std::string name, std::string path, int lv, std::string des, int money, int power)
        : name(std::move(name)), path(std::move(path)), des(std::move(des)), Lv(lv), money(money), power(power) {}
    virtual ~DataParent() = default;

    std::string name;  ///< display name of the level
    std::string path;  ///< sprite name of the level (category Img)
    std::string des;   ///< description
    int Lv = 0;        ///< level number as written in the file
    int money = 0;     ///< coin price
    int power = 0;     ///< power price
};

// Turret level.
class BatteryData : public DataParent {
public:
    BatteryData() = default;
    BatteryData(std::string name, std::string path, int lv, std::string des, float scope, int money, int attack,
                int power)
        : DataParent(std::move(name), std::move(path), lv, std::move(des), money, power), attack(attack), scope(scope) {
    }
    int attack = 0;   ///< damage of one shot
    float scope = 0;  ///< firing range in tiles
};

// Generator level. A generator costs no power: its rows always carry power 0.
class CassetteData : public DataParent {
public:
    CassetteData() = default;
    CassetteData(std::string name, std::string path, int lv, std::string des, int money, int pdPower, int power)
        : DataParent(std::move(name), std::move(path), lv, std::move(des), money, power), pdPower_(pdPower) {}
    /// Power produced per second; its decimal text also names a number texture.
    int PdPower() const { return pdPower_; }

private:
    int pdPower_ = 0;
};

// Bed level.
class ChairData : public DataParent {
public:
    ChairData() = default;
    ChairData(std::string name, std::string path, int lv, std::string des, int money, int pdMoney, int power)
        : DataParent(std::move(name), std::move(path), lv, std::move(des), money, power), pdMoney_(pdMoney) {}
    /// Coins produced per second; its decimal text also names a number texture.
    int PdMoney() const { return pdMoney_; }

private:
    int pdMoney_ = 0;
};

// Door level. `path` is the horizontal door (and the menu icon), `path2` the vertical one.
class DoorData : public DataParent {
public:
    DoorData() = default;
    DoorData(std::string name, std::string path2, std::string path, int lv, std::string des, int money, float blood,
             int power)
        : DataParent(std::move(name), std::move(path), lv, std::move(des), money, power), path2(std::move(path2)),
          blood(blood) {}
    std::string path2;
    float blood = 0;        ///< health added by reaching this level (row 0: the starting health)
    bool MoveDerY = false;  ///< unused
};

// Monster row; wave w uses row w - 1.
class MonsterData {
public:
    MonsterData() = default;
    MonsterData(std::string name, int lv, int blood, int attack, int moveSpeed, bool isCrazy)
        : name(std::move(name)), Lv(lv), attack(attack), blood(static_cast<float>(blood)), MoveSpeed(moveSpeed),
          isCrazy(isCrazy) {}
    std::string name;
    int Lv = 0;
    int attack = 0;        ///< damage per blow on a door
    float blood = 0;       ///< health
    int MoveSpeed = 0;     ///< tiles per second
    bool isCrazy = false;  ///< unused
};

// Random building (a gift placed in the player's room).
class OtherBuildData {
public:
    OtherBuildData() = default;
    OtherBuildData(std::string name, std::string path, std::string des, int money, int power, bool witch, bool islong)
        : name(std::move(name)), path(std::move(path)), des(std::move(des)), money(money), power(power), witch(witch),
          islong(islong) {}
    std::string name;
    std::string path;  ///< sprite name
    std::string des;
    int money = 0;
    int power = 0;
    bool witch = false;   ///< true: yields coins; false: power
    bool islong = false;  ///< true: pays every second; false: pays once when collected
    std::string ToString() const;
};

// Special shop item (a pre-game prop).
class SpecialData {
public:
    SpecialData() = default;
    SpecialData(std::string name, std::string path, std::string des, std::string des2, int hurt, int money)
        : name(std::move(name)), path(std::move(path)), des(std::move(des)), des2(std::move(des2)), hurt(hurt),
          money(money) {}
    std::string name;
    std::string path;  ///< sprite name and item key ("phone", "nail", ...)
    std::string des;
    std::string des2;
    int hurt = 0;   ///< strength of the prop
    int money = 0;  ///< price in profile coins
};

// Battle pass level.
class WarData {
public:
    WarData() = default;
    WarData(std::string lv, std::string path, std::string des, int countEx, int num, bool isMoney, bool isSkin)
        : lv(std::move(lv)), path(std::move(path)), des(std::move(des)), countEx(countEx), num(num), isMoney(isMoney),
          isSkin(isSkin) {}
    std::string lv;
    std::string path;  ///< icon: "Photo<num>" for a skin, else "God" (coins) or "Mb" (rare tokens)
    std::string des;
    int countEx = 0;  ///< experience mark of the level
    int num = 0;      ///< reward amount, or skin number for a skin reward
    bool isMoney = false;
    bool isSkin = false;
    std::string ToString() const;
};

// Daily login reward.
class DayData {
public:
    DayData() = default;
    DayData(std::string icon, std::string text1, std::string text2, int count)
        : count_(count), iconPath_(std::move(icon)), text1_(std::move(text1)), text2_(std::move(text2)) {}
    int Count() const { return count_; }
    const std::string& IconPath() const { return iconPath_; }
    const std::string& Text1() const { return text1_; }
    const std::string& Text2() const { return text2_; }

private:
    int count_ = 0;
    std::string iconPath_;
    std::string text1_;
    std::string text2_;
};

// A character skin: a row of the skin table and an entry of the saved profile.
// Count > 0: uses left; 0: locked; < 0: rented until MaxTime.
class RoleSkinData {
public:
    RoleSkinData() = default;
    RoleSkinData(std::optional<std::string> name, int path, int count, std::optional<std::string> minTime,
                 std::optional<std::string> maxTime, int haveTime)
        : Name(std::move(name)), Path(path), Count(count), MinTime(std::move(minTime)), MaxTime(std::move(maxTime)),
          HaveTime(haveTime) {}
    std::optional<std::string> Name;  ///< null only in a profile that says so
    int Path = 0;                     ///< skin number 1..10
    int Count = 0;
    std::optional<std::string> MinTime;  ///< start of the first rental, "MM/dd/yyyy HH:mm:ss"
    std::optional<std::string> MaxTime;  ///< end of the rental, "M/d/yyyy H:m:0"
    int HaveTime = 0;                    ///< rental days granted so far
    std::string ToString() const;

    bool operator==(const RoleSkinData&) const = default;
};

/// The skin list: the skin table and a new player's profile share one such list object.
/// An entry may be empty (a profile file can hold `null` in the list).
using RoleSkinList = std::vector<std::shared_ptr<RoleSkinData>>;
