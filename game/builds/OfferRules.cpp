/*
 * Turns configuration rows into Offer values for builds, upgrades, repairs and collect cards, so
 * that the menu and the rivals read the same prices. Nothing is charged or changed while an offer
 * is made: the effect sits in its action, which runs later. Where a kind cannot be built or
 * upgraded, or a row is missing, the build and upgrade functions give no offer, so callers must
 * expect an empty result.
 */
#include "game/builds/OfferRules.h"

#include <fmt/format.h>

#include "engine/scene/Object.h"
#include "game/builds/BuildPlacement.h"
#include "game/builds/Floor_F.h"
#include "game/config/ConfigData.h"
#include "game/config/ConfigTools.h"

namespace OfferRules {

namespace {

/// The entry's level line: what the row's level does (a build entry words a generator's output
/// as what it makes, an upgrade as its power).
std::string LevelLine(BuildKind kind, DataParent& row, bool build) {
    // The casts are unchecked: `row` must come from the table of the same `kind`. Kinds without a
    // level line fall through to the empty string.
    switch (kind) {
        case BuildKind::Turret: return fmt::format("攻击力: {0}", static_cast<BatteryData&>(row).attack);
        case BuildKind::Generator:
            if (build) return fmt::format("生成: {0}电力/秒", static_cast<CassetteData&>(row).PdPower());
            return fmt::format("电力: {0}电力/秒", static_cast<CassetteData&>(row).PdPower());
        case BuildKind::Bed: return fmt::format("生成:{0}金币/秒", static_cast<ChairData&>(row).PdMoney());
        case BuildKind::Door: return fmt::format("最大生命值: {}", static_cast<DoorData&>(row).blood);
        case BuildKind::FloorTile:
        case BuildKind::RandomBuilding: break;
    }
    return {};
}

/// The icon's size in an upgrade entry (a door's picture is the widest).
float UpgradeIconScale(BuildKind kind) { return kind == BuildKind::Door ? 1.8f : 2.f; }

}  // namespace

std::optional<Offer> BuildOf(BuildKind kind, Floor_F* tile, Offer::Action after) {
    if (!BuildKinds::Row(kind).menuBuilt) return std::nullopt;
    DataParent* row = BuildKinds::LevelRow(kind, 0);
    if (!row) return std::nullopt;
    Offer o;
    o.name = row->name;
    o.levelLine = LevelLine(kind, *row, true);
    o.des = row->des;
    o.icon = row->path;
    o.money = row->money;
    o.power = row->power;
    o.charge = Offer::Charge::Coins;
    // `after` is expected to close the menu, so a caller that wants it closed has to pass a
    // callback that does so.
    o.closesMenu = false;
    o.builds = kind;
    eng::Ref<Floor_F> floor = tile;
    // If the tile is gone by the time of the press, nothing is placed but `after` still runs.
    o.action = [floor, kind, after] {
        if (Floor_F* f = floor.get()) BuildPlacement::Place(kind, *f, {});
        if (after) after();
    };
    return o;
}

// Offers follow the order of BuildKinds::All(); kinds without a build entry are skipped and leave
// no gap.
std::vector<Offer> Build(Floor_F* tile, Offer::Action after) {
    std::vector<Offer> offers;
    for (const KindRow& kind : BuildKinds::All())
        if (std::optional<Offer> o = BuildOf(kind.kind, tile, after)) offers.push_back(std::move(*o));
    return offers;
}

std::vector<Offer> Upgrade(BuildKind kind, int level, Offer::Action upgrade, Offer::Action sell) {
    if (!BuildKinds::CanUpgrade(kind, level)) return {};
    // Three rows play different parts. At level 2 the labels come from level 3, the price from
    // UpgradeRow at level 2, and the refund from the level 2 row: with a money value of 100 and a
    // sellRefund of 0.5, selling gives 50.
    DataParent* now = BuildKinds::LevelRow(kind, level);
    DataParent* next = BuildKinds::LevelRow(kind, level + 1);
    DataParent* price = BuildKinds::UpgradeRow(kind, level);
    if (!now || !next || !price) return {};
    const KindRow& k = BuildKinds::Row(kind);
    std::vector<Offer> pair;
    // The two offers differ only in how they are charged. The paid one comes first, and both carry
    // the sale when the kind has a refund.
    for (bool paid : {true, false}) {
        Offer o;
        o.name = next->name;
        o.levelLine = LevelLine(kind, *next, false);
        o.des = next->des;
        o.icon = next->path;
        o.iconScale = UpgradeIconScale(kind);
        o.money = price->money;
        o.power = price->power;
        o.charge = paid ? Offer::Charge::CoinsAndPower : Offer::Charge::Advert;
        o.action = upgrade;
        if (k.sellRefund > 0) o.sale = Offer::Sale{static_cast<float>(now->money) * k.sellRefund, k.name, sell};
        pair.push_back(std::move(o));
    }
    return pair;
}

// The price is in power and `money` stays 0; RivalCoins() reads that same power figure as coins.
Offer TileRepair(Offer::Action repair) {
    Offer o;
    o.name = "修复";
    o.showDetails = false;
    o.icon = "FixUI";
    o.iconScale = 2;
    o.money = 0;
    o.power = BuildKinds::kRepairPrice;
    o.charge = Offer::Charge::Power;
    o.action = std::move(repair);
    return o;
}

// A level without a row leaves the name, description and icon empty, but the repair itself is
// still offered.
Offer DoorRepair(int level, Offer::Action repair) {
    Offer o;
    if (DoorData* row = ConfigTools::Ins().GetDoorData(level)) {
        o.name = row->name;
        o.des = row->des;
        o.icon = row->path;
    }
    o.levelLine = "恢复全部生命值";
    o.badgeText = "恢复全部";
    o.charge = Offer::Charge::Free;
    o.action = std::move(repair);
    return o;
}

// `row` is kept as a plain pointer, so it must stay valid for as long as the offer is used.
Offer Collect(OtherBuildData* row, Offer::Action remove) {
    Offer o;
    o.charge = Offer::Charge::Free;
    o.collectCard = true;
    o.collect = row;
    o.action = std::move(remove);
    return o;
}

// Gives -1 for an empty list or one with only advert and free offers; test for it before using the
// result as an index.
int FirstPaid(const std::vector<Offer>& offers) {
    for (size_t i = 0; i < offers.size(); ++i)
        if (offers[i].Paid()) return static_cast<int>(i);
    return -1;
}

}  // namespace OfferRules
