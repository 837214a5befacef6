#pragma once
// Floor_F: a buildable floor tile of a room. It holds at most one turret or one generator (and
// maybe a random building). Earthquakes crack it: the crack shows, a turret on it stops and a
// generator pauses until the tile is repaired (30 power for the player, 30 coins for a rival).
// A tap on a tile of the player's room opens the build menu with the entries that fit the
// tile. Rivals reach the tile through the Npc* operations, paying coins only. What stands on it
// was placed by BuildPlacement (the tile holds it, as an ITileBuilding).
//
// Once the player lies down, each free tile of the player's room shows a "build here" mark; a
// building, a random building or a crack covers it and it comes back when they go.
//
// Children: 0 the build-here mark, 1 the crack picture, 2 the damage marker (shown while a
// building on the tile is stopped by an earthquake).
#include <string>

#include <vector>
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Hooks.h"

#include "game/builds/BuildPlacement.h"
#include "game/builds/Offer.h"
#include "game/core/MessageManager.h"
#include "game/roles/NPCOperation.h"
#include "game/world/WorldPorts.h"

class Battery_B;
class Cassette_C;

class Floor_F : public eng::Component, public eng::PointerDownHandler, public IFloorPort, public IRivalFloor {
public:
    /// A level slot handed to the menu for the tile's own entries; never changes.
    int len = 0;
    bool isWeather = false;

    /// The build-here mark is showing (a free tile of the player's room).
    bool BuildSpotShown() const;

    /// The standing turret / generator (nullptr when none or when it was wrecked or sold).
    Battery_B* Turret() const;
    Cassette_C* Generator() const;
    /// The standing turret or generator, whichever it is.
    BuildPlacement::ITileBuilding* Building() const;
    /// The tile holds `building` (BuildPlacement's to call: it placed it here).
    void Hold(eng::Component& building) { building_ = &building; }
    int Kid() const { return kid; }

    /// Earthquake message: `obj` is the identity of the tile that breaks.
    void OnHurtWeather(int obj);
    /// Repair (the menu's repair entry and NpcFixFloor).
    void FixFloor();
    void GetOtherBuild(eng::Component* obj) { _otherBuild = obj; }
    void RemoveOtherBuild() { _otherBuild.reset(); }

    // IFloorPort
    bool GetExistBuild() const override;
    eng::Component* FloorComponent() override { return this; }
    /// What a rival sees: "f" broken, "b" turret, "c" generator, else "n".
    std::string GetWatchOne() const override;

    // Rival operations: each checks the rival's coins, pays and acts, or does nothing.
    void NpcCreatBatter(NPCOperation* npcOperation, eng::Transform* Buildpoint) override;
    void NpcCreatCassette(NPCOperation* npcOperation, eng::Transform* Buildpoint) override;
    void NpcLevenB(NPCOperation* npcOperation) override;
    void NpcLevenC(NPCOperation* npcOperation) override;
    void NpcFixFloor(NPCOperation* npcOperation) override;

    void OnPointerDown(const eng::PointerEvent& e) override;
    /// What the build menu offers on the tile now: its repair when broken, a build entry per
    /// menu-built kind when empty, else the standing building's upgrade pair (none at the top).
    std::vector<Offer> Offers();

    /// The tip a tap on a top-level turret or generator shows (there is nothing to build).
    static constexpr const char* kTopLevelTip = "已满级";

private:
    void SayTopLevel();
    /// The upgrade pair of the standing building (or the top-level tip).
    void ShowUpgrade(BuildPlacement::ITileBuilding& building);
    /// The standing building's upgrade pair.
    std::vector<Offer> UpgradeOffers(BuildPlacement::ITileBuilding& building);
    /// A rival's build on this tile, paid from its coins.
    void NpcBuild(BuildKind kind, NPCOperation* npc, eng::Transform* point);
    /// A rival's upgrade of the standing building of `kind`, paid from its coins.
    void NpcUpgrade(BuildKind kind, NPCOperation* npc);
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void ShowDamageMark(bool on);
    /// The tap landed on the random building's own collider.
    bool OnOtherBuild(const eng::PointerEvent& e) const;
    void ShowBuildSpot();

    eng::Ref<eng::SpriteRenderer> _sprite;
    eng::Ref<eng::SpriteRenderer> _spot;  ///< the build-here mark
    eng::Ref<eng::Component> _otherBuild;
    eng::Ref<eng::Component> building_;  ///< the turret or generator placed here
    int kid = 0;
    BusSubscriptions bus_;
};
