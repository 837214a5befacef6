#pragma once
// The records of the balance tables. One record per CSV row; the tables in ConfigTools own
// them and hand them out shared (a lookup gives the record itself, never a copy).
//
// A record is made from its row, written with designated initialisers in the file's column
// order, so code that builds one reads like the line of the table:
//
//   Battery,炮台,0,d,3,40,10,0,Battery0
//   BatteryData({.name = "炮台", .lv = 0, .des = "d", .scope = 3, .money = 40, .attack = 10,
//                .power = 0, .path = "Battery0"})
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
    struct Row {  ///< Battery,name,lv,des,scope,money,attack,power,path
        std::string name;
        int lv = 0;
        std::string des;
        float scope = 0;
        int money = 0, attack = 0, power = 0;
        std::string path;
    };
    BatteryData() = default;
    explicit BatteryData(Row r)
        : DataParent(std::move(r.name), std::move(r.path), r.lv, std::move(r.des), r.money, r.power), attack(r.attack),
          scope(r.scope) {}
    int attack = 0;   ///< damage of one shot
    float scope = 0;  ///< firing range in tiles
};

// Generator level. A generator costs no power: its rows always carry power 0.
class CassetteData : public DataParent {
public:
    struct Row {  ///< Cassette,name,lv,des,money,pdPower,path
        std::string name;
        int lv = 0;
        std::string des;
        int money = 0, pdPower = 0;
        std::string path;
    };
    CassetteData() = default;
    explicit CassetteData(Row r)
        : DataParent(std::move(r.name), std::move(r.path), r.lv, std::move(r.des), r.money, 0), pdPower_(r.pdPower) {}
    /// Power produced per second; its decimal text also names a number texture.
    int PdPower() const { return pdPower_; }

private:
    int pdPower_ = 0;
};

// Bed level.
class ChairData : public DataParent {
public:
    struct Row {  ///< Chair,name,lv,des,money,pdMoney,power,path
        std::string name;
        int lv = 0;
        std::string des;
        int money = 0, pdMoney = 0, power = 0;
        std::string path;
    };
    ChairData() = default;
    explicit ChairData(Row r)
        : DataParent(std::move(r.name), std::move(r.path), r.lv, std::move(r.des), r.money, r.power),
          pdMoney_(r.pdMoney) {}
    /// Coins produced per second; its decimal text also names a number texture.
    int PdMoney() const { return pdMoney_; }

private:
    int pdMoney_ = 0;
};

// Door level. `path` is the horizontal door (and the menu icon), `path2` the vertical one.
class DoorData : public DataParent {
public:
    struct Row {  ///< Door,name,lv,des,money,blood,power,path2,path
        std::string name;
        int lv = 0;
        std::string des;
        int money = 0;
        float blood = 0;
        int power = 0;
        std::string path2, path;
    };
    DoorData() = default;
    explicit DoorData(Row r)
        : DataParent(std::move(r.name), std::move(r.path), r.lv, std::move(r.des), r.money, r.power),
          path2(std::move(r.path2)), blood(r.blood) {}
    std::string path2;
    float blood = 0;        ///< health added by reaching this level (row 0: the starting health)
    bool MoveDerY = false;  ///< unused
};

// Monster row; wave w uses row w - 1.
class MonsterData {
public:
    struct Row {  ///< Monster,name,lv,blood,attack,moveSpeed
        std::string name;
        int lv = 0, blood = 0, attack = 0, moveSpeed = 0;
    };
    MonsterData() = default;
    explicit MonsterData(Row r)
        : name(std::move(r.name)), Lv(r.lv), attack(r.attack), blood(static_cast<float>(r.blood)),
          MoveSpeed(r.moveSpeed) {}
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
    struct Row {  ///< path,name,des,money,power,witch,islong
        std::string path, name, des;
        int money = 0, power = 0;
        bool witch = false, islong = false;
    };
    OtherBuildData() = default;
    explicit OtherBuildData(Row r)
        : name(std::move(r.name)), path(std::move(r.path)), des(std::move(r.des)), money(r.money), power(r.power),
          witch(r.witch), islong(r.islong) {}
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
    struct Row {  ///< name,path,des,des2,hurt,money
        std::string name, path, des, des2;
        int hurt = 0, money = 0;
    };
    SpecialData() = default;
    explicit SpecialData(Row r)
        : name(std::move(r.name)), path(std::move(r.path)), des(std::move(r.des)), des2(std::move(r.des2)),
          hurt(r.hurt), money(r.money) {}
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
    struct Row {  ///< lv,des,countEx,num,isMoney,isSkin
        std::string lv, des;
        int countEx = 0, num = 0;
        bool isMoney = false, isSkin = false;
    };
    WarData() = default;
    explicit WarData(Row r)
        : lv(std::move(r.lv)), path(r.isSkin ? "Photo" + std::to_string(r.num) : (r.isMoney ? "God" : "Mb")),
          des(std::move(r.des)), countEx(r.countEx), num(r.num), isMoney(r.isMoney), isSkin(r.isSkin) {}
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
    /// Made from a line "day,kind,amount": the icon ("God" coins, "Mb" rare tokens, "Role<n>" a
    /// skin), the amount as written, the kind, and the count it pays.
    struct Row {
        std::string icon, text1, text2;
        int count = 0;
    };
    DayData() = default;
    explicit DayData(Row r)
        : count_(r.count), iconPath_(std::move(r.icon)), text1_(std::move(r.text1)), text2_(std::move(r.text2)) {}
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
// Count > 0: uses left; 0: locked; < 0: rented until MaxTime. Its fields are the row's columns
// (Name,Path,Count,MinTime,MaxTime,HaveTime), so it is made with designated initialisers.
class RoleSkinData {
public:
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
