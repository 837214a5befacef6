#pragma once
// The kinds of building in a match, one row each: what its template is, the tag its object
// carries, which table its levels come from, its top level, how its price is read from that
// table, what a sale refunds and whether a monster that runs into it wrecks it. Code that used
// to spell these out per kind (the top levels, the preload list, the rivals' and the
// autopilot's limits, the balance check's row counts) reads them here.
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class DataParent;

enum class BuildKind { Turret, Generator, Bed, Door, FloorTile, RandomBuilding };

/// How a kind's price is read from its table.
enum class PriceRule {
    NextLevel,  ///< the row of the level it goes to (turret, generator)
    LevelLeft,  ///< the row of the level it leaves (bed, door)
    Repair,     ///< a fixed repair price (a floor tile: power for the player, coins for a rival)
    Collect,    ///< free: the building pays its row's amount once (random building)
};

struct KindRow {
    BuildKind kind;
    std::string_view name;                      ///< the word of the event lines ("turret", "bed" ...)
    std::array<std::string_view, 2> templates;  ///< under Prefab/ (a door has one per direction)
    std::array<std::string_view, 2> tags;       ///< its object's tag(s)
    std::string_view table;                     ///< its levels' table ("Battery" in AllData.csv), "" for none
    std::string_view tableFile;                 ///< the file of that table
    int topLevel;                               ///< the last level; -1 when it has no levels
    PriceRule price;
    float sellRefund;  ///< the share of its level's price a sale gives back; 0: it is not sold
    bool wreckable;    ///< one monster blow wrecks it
    bool menuBuilt;    ///< the build menu puts it on an empty floor tile (in this order)
    /// The rows its table needs (levels 0 .. top), or at least this many (random buildings).
    int Rows() const { return topLevel + 1; }
    bool HasLevels() const { return topLevel >= 0; }
};

namespace BuildKinds {

/// A tile's repair: 30 power for the player, 30 coins for a rival.
inline constexpr int kRepairPrice = 30;
/// The random buildings the building prop draws from: rows 0 .. 7 of its table.
inline constexpr int kRandomBuildingRows = 8;

/// Every kind, in BuildKind order.
std::span<const KindRow> All();
const KindRow& Row(BuildKind kind);
/// The kind's top level (-1 for kinds without levels).
inline int TopLevel(BuildKind kind) { return Row(kind).topLevel; }
/// True when one more level is left above `level`.
inline bool CanUpgrade(BuildKind kind, int level) { return level + 1 <= TopLevel(kind); }
/// The kind whose objects carry `tag`; nullptr for none.
const KindRow* ByTag(std::string_view tag);
/// The table row of `level` of a kind with levels (nullptr, logged by the table, past its
/// end; nullptr for kinds without levels).
DataParent* LevelRow(BuildKind kind, int level);
/// What a step up from `level` costs, by the kind's price rule (nullptr at the top or past the table).
DataParent* UpgradeRow(BuildKind kind, int level);
/// "Prefab/<template>" of each of the kind's templates.
std::vector<std::string> TemplatePaths(const KindRow& kind);
/// The picture names of every level of the kind, in its table's order (a door's two per level).
std::vector<std::string> LevelPictures(const KindRow& kind);

}  // namespace BuildKinds
