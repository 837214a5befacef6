/*
 * Holds the constant table of building kinds and answers questions about it. Row and ByTag find a
 * kind's entry by enum value or object tag; LevelRow and UpgradeRow go on from there to the level
 * data held by ConfigTools. TemplatePaths and LevelPictures turn an entry into lists of asset
 * names. During static initialisation the table also tells the configuration check how many rows
 * to expect, so the row counts follow from the top levels here.
 */
#include "game/builds/BuildKinds.h"

#include <vector>

#include "game/config/ConfigData.h"
#include "game/config/ConfigTools.h"
#include "game/config/DataCheck.h"

namespace BuildKinds {

namespace {

constexpr const char* kAllData = ConfigTools::kAllData;

// The entries must stand in BuildKind order, because Row uses the enum value as the index. A kind
// with a single template or tag leaves the second slot empty, and the readers below skip such
// slots. A topLevel of -1 means no levels, which makes Rows() 0 and CanUpgrade false for levels
// from 0 up.
constexpr KindRow kKinds[] = {
    {.kind = BuildKind::Turret,
     .name = "turret",
     .templates = {"battery_obj", ""},
     .tags = {"battery", ""},
     .table = "Battery",
     .tableFile = kAllData,
     .topLevel = 9,
     .price = PriceRule::NextLevel,
     .sellRefund = 0.8f,
     .wreckable = true,
     .menuBuilt = true},
    {.kind = BuildKind::Generator,
     .name = "generator",
     .templates = {"cassette_obj", ""},
     .tags = {"cassette", ""},
     .table = "Cassette",
     .tableFile = kAllData,
     .topLevel = 6,
     .price = PriceRule::NextLevel,
     .sellRefund = 0.8f,
     .wreckable = true,
     .menuBuilt = true},
    {.kind = BuildKind::Bed,
     .name = "bed",
     .templates = {"chair_obj", ""},
     .tags = {"chair", ""},
     .table = "Chair",
     .tableFile = kAllData,
     .topLevel = 9,
     .price = PriceRule::LevelLeft,
     .sellRefund = 0,
     .wreckable = false,
     .menuBuilt = false},
    {.kind = BuildKind::Door,
     .name = "door",
     .templates = {"DoorH", "DoorV"},
     .tags = {"doorH", "doorV"},
     .table = "Door",
     .tableFile = kAllData,
     .topLevel = 10,
     .price = PriceRule::LevelLeft,
     .sellRefund = 0,
     .wreckable = false,
     .menuBuilt = false},
    {.kind = BuildKind::FloorTile,
     .name = "tile",
     .templates = {"Floor", ""},
     .tags = {"floor", ""},
     .table = "",
     .tableFile = "",
     .topLevel = -1,
     .price = PriceRule::Repair,
     .sellRefund = 0,
     .wreckable = false,
     .menuBuilt = false},
    {.kind = BuildKind::RandomBuilding,
     .name = "random",
     .templates = {"otherBuild_obj", ""},
     .tags = {"other", ""},
     .table = "OtherBuild",
     .tableFile = ConfigTools::kOtherBuildData,
     .topLevel = -1,
     .price = PriceRule::Collect,
     .sellRefund = 0,
     .wreckable = true,
     .menuBuilt = false},
};

// The balance check counts each kind's level rows against its top level.
const bool kTablesChecked = [] {
    // Runs before main as the initialiser of kTablesChecked. The table it reads is constexpr, so
    // it is ready whatever the order of static initialisation.
    std::vector<config_check::RowsWanted> wanted;
    for (const KindRow& k : kKinds) {
        // The last value tells an exact count from a minimum: the turret's top level 9 asks for
        // exactly 10 rows, random buildings for 8 or more. A floor tile meets neither condition,
        // as it has no table.
        if (k.HasLevels()) wanted.push_back({k.tableFile, k.table, static_cast<size_t>(k.Rows()), true});
        else if (k.kind == BuildKind::RandomBuilding)
            wanted.push_back({k.tableFile, k.table, static_cast<size_t>(kRandomBuildingRows), false});
    }
    config_check::SetBuildingRows(std::move(wanted));
    return true;
}();

}  // namespace

std::span<const KindRow> All() { return kKinds; }

// The index is not range-checked, so the value must be a real BuildKind.
const KindRow& Row(BuildKind kind) { return kKinds[static_cast<size_t>(kind)]; }

const KindRow* ByTag(std::string_view tag) {
    // Unused tag slots hold "", so without this test an untagged object would match the turret,
    // the first entry with an empty slot.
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
        // Spelled out instead of a default, so that a compiler can warn when a new kind is not
        // handled here.
        case BuildKind::FloorTile:
        case BuildKind::RandomBuilding: break;
    }
    return nullptr;
}

// The level picks a different row by price rule. A turret at level 0 going to 1 is priced by row
// 1, a bed making the same step by row 0. At the top, say a turret at 9, CanUpgrade compares 10
// with 9 and the answer is nullptr before any table is asked.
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

// Reads the lists in ConfigTools as they are now, so the tables must be filled first; an empty
// list gives no pictures and no error.
std::vector<std::string> LevelPictures(const KindRow& kind) {
    std::vector<std::string> pictures;
    const ConfigTools& cfg = ConfigTools::Ins();
    // Generic because each kind's list holds its own row type; all it needs is a path member.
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
