#include "game/builds/BuildKinds.h"

#include <vector>

#include "game/config/ConfigData.h"
#include "game/config/ConfigTools.h"
#include "game/config/DataCheck.h"

namespace BuildKinds {

namespace {

constexpr const char* kAllData = ConfigTools::kAllData;

constexpr KindRow kKinds[] = {
    {BuildKind::Turret,
     "turret",
     {"battery_obj", ""},
     {"battery", ""},
     "Battery",
     kAllData,
     9,
     PriceRule::NextLevel,
     0.8f,
     true,
     true},
    {BuildKind::Generator,
     "generator",
     {"cassette_obj", ""},
     {"cassette", ""},
     "Cassette",
     kAllData,
     6,
     PriceRule::NextLevel,
     0.8f,
     true,
     true},
    {BuildKind::Bed,
     "bed",
     {"chair_obj", ""},
     {"chair", ""},
     "Chair",
     kAllData,
     9,
     PriceRule::LevelLeft,
     0,
     false,
     false},
    {BuildKind::Door,
     "door",
     {"DoorH", "DoorV"},
     {"doorH", "doorV"},
     "Door",
     kAllData,
     10,
     PriceRule::LevelLeft,
     0,
     false,
     false},
    {BuildKind::FloorTile, "tile", {"Floor", ""}, {"floor", ""}, "", "", -1, PriceRule::Repair, 0, false, false},
    {BuildKind::RandomBuilding,
     "random",
     {"otherBuild_obj", ""},
     {"other", ""},
     "OtherBuild",
     ConfigTools::kOtherBuildData,
     -1,
     PriceRule::Collect,
     0,
     true,
     false},
};

// The balance check counts each kind's level rows against its top level.
const bool kTablesChecked = [] {
    std::vector<config_check::RowsWanted> wanted;
    for (const KindRow& k : kKinds) {
        if (k.HasLevels()) wanted.push_back({k.tableFile, k.table, static_cast<size_t>(k.Rows()), true});
        else if (k.kind == BuildKind::RandomBuilding)
            wanted.push_back({k.tableFile, k.table, static_cast<size_t>(kRandomBuildingRows), false});
    }
    config_check::SetBuildingRows(std::move(wanted));
    return true;
}();

}  // namespace

std::span<const KindRow> All() { return kKinds; }

const KindRow& Row(BuildKind kind) { return kKinds[static_cast<size_t>(kind)]; }

const KindRow* ByTag(std::string_view tag) {
    if (tag.empty()) return nullptr;
    for (const KindRow& k : kKinds)
        for (std::string_view t : k.tags)
            if (t == tag) return &k;
    return nullptr;
}

DataParent* LevelRow(BuildKind kind, int level) {
    const ConfigTools& cfg = ConfigTools::Ins();
    switch (kind) {
        case BuildKind::Turret: return cfg.GetBatteryData(level);
        case BuildKind::Generator: return cfg.GetCassetteData(level);
        case BuildKind::Bed: return cfg.GetChairData(level);
        case BuildKind::Door: return cfg.GetDoorData(level);
        case BuildKind::FloorTile:
        case BuildKind::RandomBuilding: break;
    }
    return nullptr;
}

DataParent* UpgradeRow(BuildKind kind, int level) {
    if (!CanUpgrade(kind, level)) return nullptr;
    return Row(kind).price == PriceRule::NextLevel ? LevelRow(kind, level + 1) : LevelRow(kind, level);
}

std::vector<std::string> TemplatePaths(const KindRow& kind) {
    std::vector<std::string> paths;
    for (std::string_view t : kind.templates)
        if (!t.empty()) paths.push_back("Prefab/" + std::string(t));
    return paths;
}

std::vector<std::string> LevelPictures(const KindRow& kind) {
    std::vector<std::string> pictures;
    const ConfigTools& cfg = ConfigTools::Ins();
    auto add = [&pictures](const auto& rows) {
        for (const auto& row : rows) pictures.push_back(row->path);
    };
    switch (kind.kind) {
        case BuildKind::Turret: add(cfg.list_BatterDataList); break;
        case BuildKind::Generator: add(cfg.list_CassetteList); break;
        case BuildKind::Bed: add(cfg.list_ChairDataList); break;
        case BuildKind::Door:
            for (const auto& row : cfg.list_DoorDataList) {
                pictures.push_back(row->path);
                pictures.push_back(row->path2);
            }
            break;
        case BuildKind::FloorTile:
        case BuildKind::RandomBuilding: break;
    }
    return pictures;
}

}  // namespace BuildKinds
