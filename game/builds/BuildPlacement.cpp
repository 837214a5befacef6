/*
 * Puts a building on a floor tile. Place creates the kind's template under the player's or the
 * rival's container, then Settle gives it the tile's slot and position. OnPlaced comes last, so a
 * building sets itself up when its tile already holds it.
 */
#include "game/builds/BuildPlacement.h"

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "engine/scene/Template.h"
#include "game/builds/Floor_F.h"
#include "game/builds/OtherBuild_obj.h"
#include "game/roles/RoleManager.h"

namespace BuildPlacement {

void Settle(eng::Component& building, Floor_F& tile) {
    if (dynamic_cast<OtherBuild_obj*>(&building)) tile.GetOtherBuild(&building);
    else tile.Hold(building);
    building.transform().SetPosition(tile.transform().position());
}

ITileBuilding* Place(BuildKind kind, Floor_F& tile, const Owner& owner, DataParent* row) {
    const KindRow& k = BuildKinds::Row(kind);
    eng::GameObject* own = RoleManager::Ins()._objsPoint.get();
    // A rival without a build point does not fall back to the player's container; it ends in the
    // error below.
    eng::Transform* parent = owner.rival ? owner.rivalPoint : (own ? &own->transform() : nullptr);
    if (!parent) {
        eng::Log::Error("建造位置缺失 (no container for {})", k.templates[0]);  // "build place missing"
        return nullptr;
    }
    eng::GameObject* obj = eng::Instantiate(fmt::format("Prefab/{}", k.templates[0]), parent);
    if (!obj) return nullptr;
    obj->transform().SetPosition(tile.transform().position());
    ITileBuilding* building = obj->GetComponent<ITileBuilding>();
    // Casts across from the interface to the component side; null stays null, so one test below
    // covers both.
    auto* component = dynamic_cast<eng::Component*>(building);
    if (!component || building->Kind() != kind) {
        eng::Log::Error("Prefab/{} has no {} component", k.templates[0], k.name);
        return nullptr;
    }
    Settle(*component, tile);
    building->OnPlaced(row ? row : BuildKinds::LevelRow(kind, 0), owner);
    return building;
}

}  // namespace BuildPlacement
