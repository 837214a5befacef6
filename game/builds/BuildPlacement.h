#pragma once
// Where every building of a floor tile comes from: the player's purchases, the rivals'
// building attempts and the gifts (a random building) all place through here, so the tile's
// slot, the container a building stands under and its start at level 0 are set in one place.
#include "engine/scene/Component.h"
#include "game/builds/BuildKinds.h"

class DataParent;
class Floor_F;
class NPCOperation;

namespace BuildPlacement {

/// Whose building it is: the player's (no rival; under the player's buildings container) or a
/// rival's (under its room's build point, paying into its purse).
struct Owner {
    NPCOperation* rival = nullptr;
    eng::Transform* rivalPoint = nullptr;
};

/// A building the build menu puts on an empty floor tile (turret, generator).
class ITileBuilding {
public:
    virtual ~ITileBuilding() = default;
    virtual BuildKind Kind() const = 0;
    /// Set up at level 0 with `row` (its table's row 0) for `owner`.
    virtual void OnPlaced(DataParent* row, const Owner& owner) = 0;
    virtual int Level() const = 0;
    /// Wrecked or sold.
    virtual bool IsGone() const = 0;
    virtual void LevenUp() = 0;
    virtual void OnDismantle() = 0;
    /// An earthquake broke its tile / the tile was repaired.
    virtual void OnHurtWeather() = 0;
    virtual void OnFix() = 0;
};

/// Builds `kind` on `tile` for `owner`: its template under the owner's container at the tile's
/// place, held by the tile, set up with `row` (nullptr: the table's row 0). nullptr, with a log
/// line, without a container, a template or its component.
ITileBuilding* Place(BuildKind kind, Floor_F& tile, const Owner& owner, DataParent* row = nullptr);

/// A building made elsewhere (a gift's random building) takes its place on `tile`.
void Settle(eng::Component& building, Floor_F& tile);

}  // namespace BuildPlacement
