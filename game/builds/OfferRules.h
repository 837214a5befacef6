#pragma once
// The offers of each building kind, each price rule written once: a build on an empty tile
// (the coin price of the kind's row 0), an upgrade pair (the paid entry and the advert entry,
// priced by the kind's rule: the level it goes to or the level it leaves), a tile's repair, the
// door's full repair and a random building's collect entry.
#include <optional>
#include <vector>

#include "game/builds/BuildKinds.h"
#include "game/builds/Offer.h"

class Floor_F;

namespace OfferRules {

/// The build entry of `kind` on `tile` (nullptr: a price to read, its action builds nothing);
/// nullopt for a kind the menu does not build or without its row 0.
std::optional<Offer> BuildOf(BuildKind kind, Floor_F* tile, Offer::Action after);
/// One build entry per kind the menu puts on an empty tile, in the table's order; `after` runs
/// once the building stands (it closes the menu). `tile` nullptr: prices and places to read.
std::vector<Offer> Build(Floor_F* tile, Offer::Action after);
/// The upgrade pair of a building of `kind` at `level`: the paid entry, then the advert entry;
/// `sell` for kinds with a refund. Empty at the top level or past the table.
std::vector<Offer> Upgrade(BuildKind kind, int level, Offer::Action upgrade, Offer::Action sell);
/// A broken tile's repair (its power price).
Offer TileRepair(Offer::Action repair);
/// The door's full repair, free.
Offer DoorRepair(int level, Offer::Action repair);
/// A random building's collect card.
Offer Collect(OtherBuildData* row, Offer::Action remove);

/// The first paid offer of `offers` (its index), or -1.
int FirstPaid(const std::vector<Offer>& offers);

}  // namespace OfferRules
