#pragma once
// ConfigTools: the ten balance tables, filled once at start from the six CSV files.
//
// At start the game calls InitConfigData() and then starts the six reading routines
// (ReadRoleSkinText ... ReadWarDataText) from its root component. Each routine asks for its
// file in the background, waits until the read completes, then parses the whole file on the
// main thread and appends its rows (On...Text). The reads finish in any order; a table is empty
// until its file is in, then complete. `isReady` turns true once the main file has been read.
//
// Lookups are by 0-based row index in file order and return the record itself (shared). Only
// GetMonsterData clamps (past the end: the last row); any other index outside the table is a
// programming error: it is logged and the lookup returns nullptr.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/time/Routine.h"
#include "game/config/ConfigData.h"
#include "game/core/Singleton.h"

namespace eng {
class Component;
}

class ConfigTools : public Singleton<ConfigTools> {
public:
    bool isReady = false;  ///< the read of AllData.csv has completed (and no line ended it early)
    /// The reads of this round that have completed, read or not (six when every table is in).
    int readsCompleted = 0;
    bool AllRead() const { return readsCompleted >= 6; }
    std::vector<std::shared_ptr<BatteryData>> list_BatterDataList;
    std::vector<std::shared_ptr<ChairData>> list_ChairDataList;
    std::vector<std::shared_ptr<MonsterData>> list_MonsterDataList;
    std::vector<std::shared_ptr<DoorData>> list_DoorDataList;
    std::vector<std::shared_ptr<CassetteData>> list_CassetteList;
    std::vector<std::shared_ptr<DayData>> list_DayData;
    std::vector<std::shared_ptr<SpecialData>> list_SpecialData;
    std::vector<std::shared_ptr<OtherBuildData>> list_OtherBuildData;
    std::vector<std::shared_ptr<WarData>> list_WarData;
    /// The skin table; a new player's profile holds this very list object.
    std::shared_ptr<RoleSkinList> list_RoleSkinData = std::make_shared<RoleSkinList>();

    /// Makes the ten tables new and empty (skins, turrets, generators, beds, doors, monsters,
    /// daily rewards, special items, random buildings, battle pass) and not ready, before the
    /// reads. Called again (a second match in one process), it starts a fresh round: isReady
    /// waits for the new read, and a read of an earlier round that completes late is dropped.
    void InitConfigData();

    // The six reading routines, started in this order at start.
    eng::Routine ReadRoleSkinText();
    eng::Routine ReadAllDataText();
    eng::Routine ReadDayDataText();
    eng::Routine ReadSpecialDataText();
    eng::Routine ReadOtherBuildText();
    eng::Routine ReadWarDataText();
    /// The six reading routines, started on `owner` in the game's fixed order (skins, the
    /// balance table, days, the special shop, random buildings, the battle pass).
    void StartReadingAll(eng::Component& owner);

    // What each routine does on the main thread once its read has completed (nullopt: the
    // file could not be read). Parsing and appending happen here, in one go.
    void OnRoleSkinText(const std::optional<std::string>& text);
    void OnAllDataText(const std::optional<std::string>& text);
    void OnDayDataText(const std::optional<std::string>& text);
    void OnSpecialDataText(const std::optional<std::string>& text);
    void OnOtherBuildText(const std::optional<std::string>& text);
    void OnWarDataText(const std::optional<std::string>& text);

    /// The tables of one file (kAllData ...) made anew from `text`, in place of the ones in use
    /// (the designer's live reload, between two matches). The records they held stay alive
    /// until the process ends: a building of the last match may still point at one.
    void ReplaceFromText(std::string_view file, const std::string& text);

    BatteryData* GetBatteryData(int index) const;
    CassetteData* GetCassetteData(int index) const;
    ChairData* GetChairData(int index) const;
    DoorData* GetDoorData(int index) const;
    /// An index at or beyond the row count gives the last row.
    MonsterData* GetMonsterData(int index) const;
    DayData* GetDayData(int index) const;
    SpecialData* GetSpecialData(int index) const;
    OtherBuildData* GetOtherBuildData(int index) const;
    WarData* GetWarData(int index) const;
    int GetWarDataLen() const { return static_cast<int>(list_WarData.size()); }
    RoleSkinData* GetRoleSkinData(int index) const;
    /// The skin table itself (not a copy).
    std::shared_ptr<RoleSkinList> GetAllRoleSkin() const { return list_RoleSkinData; }
    int GetBuildList() const { return 2; }

    // The file names under Config/, as shipped.
    static constexpr const char* kAllData = "AllData.csv";
    static constexpr const char* kDayData = "DayData.csv";
    static constexpr const char* kSpecialData = "SpecialData.csv";
    static constexpr const char* kOtherBuildData = "OtherBuildData.csv";
    static constexpr const char* kWarConfig = "WarConfig.csv";
    static constexpr const char* kRoleSkinData = "RoleSkinData.csv";

private:
    int round_ = 0;  // counts InitConfigData calls; a read applies only in the round it began
    std::vector<std::shared_ptr<const void>> retired_;  // records replaced by ReplaceFromText
};
