#include "game/builds/BuildKinds.h"

#include <fmt/format.h>

#include <vector>

#include "engine/platform/Log.h"
#include "game/config/ConfigData.h"
#include "game/config/ConfigTools.h"
#include "game/config/DataCheck.h"

namespace BuildKinds {

namespace {

constexpr const char* kAllData = ConfigTools::kAllData;

template <class Rows>
std::vector<std::string> PicturesOf(const Rows& rows) {
    std::vector<std::string> pictures;
    for (const auto& row : rows) pictures.push_back(row->path);
    return pictures;
}

std::vector<KindRow> ShippedKinds() {
    static constexpr auto cfg = [] { return &ConfigTools::Ins(); };
    return {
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
         .menuBuilt = true,
         .levelRow = [](int level) -> DataParent* { return cfg()->GetBatteryData(level); },
         .levelLine = [](DataParent& row,
                         bool) { return fmt::format("攻击力: {0}", static_cast<BatteryData&>(row).attack); },
         .levelPictures = [] { return PicturesOf(cfg()->list_BatterDataList); }},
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
         .menuBuilt = true,
         .levelRow = [](int level) -> DataParent* { return cfg()->GetCassetteData(level); },
         // a build entry words its output as what it makes, an upgrade as its power
         .levelLine =
             [](DataParent& row, bool build) {
                 return build ? fmt::format("生成: {0}电力/秒", static_cast<CassetteData&>(row).PdPower())
                              : fmt::format("电力: {0}电力/秒", static_cast<CassetteData&>(row).PdPower());
             },
         .levelPictures = [] { return PicturesOf(cfg()->list_CassetteList); }},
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
         .menuBuilt = false,
         .levelRow = [](int level) -> DataParent* { return cfg()->GetChairData(level); },
         .levelLine = [](DataParent& row,
                         bool) { return fmt::format("生成:{0}金币/秒", static_cast<ChairData&>(row).PdMoney()); },
         .levelPictures = [] { return PicturesOf(cfg()->list_ChairDataList); }},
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
         .menuBuilt = false,
         .upgradeIconScale = 1.8f,  // a door's picture is the widest
         .levelRow = [](int level) -> DataParent* { return cfg()->GetDoorData(level); },
         .levelLine = [](DataParent& row,
                         bool) { return fmt::format("最大生命值: {}", static_cast<DoorData&>(row).blood); },
         .levelPictures =
             [] {
                 std::vector<std::string> pictures;
                 for (const auto& row : cfg()->list_DoorDataList) {
                     pictures.push_back(row->path);
                     pictures.push_back(row->path2);
                 }
                 return pictures;
             }},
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
}

std::vector<KindRow>& Registry() {
    static std::vector<KindRow> kinds = ShippedKinds();
    return kinds;
}

// The balance check counts each shipped kind's level rows against its top level.
const bool kTablesChecked = [] {
    std::vector<config_check::RowsWanted> wanted;
    for (const KindRow& k : ShippedKinds()) {
        if (k.HasLevels()) wanted.push_back({k.tableFile, k.table, static_cast<size_t>(k.Rows()), true});
        else if (k.kind == BuildKind::RandomBuilding)
            wanted.push_back({k.tableFile, k.table, static_cast<size_t>(kRandomBuildingRows), false});
    }
    config_check::SetBuildingRows(std::move(wanted));
    return true;
}();

}  // namespace

std::span<const KindRow> All() { return Registry(); }

const KindRow& Row(BuildKind kind) {
    const std::vector<KindRow>& kinds = Registry();
    const auto index = static_cast<size_t>(kind);
    if (index < kinds.size()) return kinds[index];
    static const KindRow kNone{.kind = kind,
                               .name = "",
                               .templates = {"", ""},
                               .tags = {"", ""},
                               .table = "",
                               .tableFile = "",
                               .topLevel = -1,
                               .price = PriceRule::Collect,
                               .sellRefund = 0,
                               .wreckable = false,
                               .menuBuilt = false};
    eng::Log::Error("building kind {} is not registered", static_cast<int>(kind));
    return kNone;
}

std::optional<BuildKind> Register(KindRow row) {
    std::vector<KindRow>& kinds = Registry();
    bool taken = false;
    for (const KindRow& k : kinds) taken = taken || k.name == row.name;
    for (std::string_view t : row.tags) taken = taken || ByTag(t);
    if (taken) {
        eng::Log::Error("building kind \"{}\" not registered: its name or a tag is taken", row.name);
        return std::nullopt;
    }
    row.kind = static_cast<BuildKind>(kinds.size());
    kinds.push_back(std::move(row));
    return kinds.back().kind;
}

void ResetToShipped() { Registry() = ShippedKinds(); }

const KindRow* ByTag(std::string_view tag) {
    if (tag.empty()) return nullptr;
    for (const KindRow& k : Registry())
        for (std::string_view t : k.tags)
            if (t == tag) return &k;
    return nullptr;
}

DataParent* LevelRow(BuildKind kind, int level) {
    const KindRow& k = Row(kind);
    return k.levelRow ? k.levelRow(level) : nullptr;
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
    return kind.levelPictures ? kind.levelPictures() : std::vector<std::string>{};
}

}  // namespace BuildKinds
