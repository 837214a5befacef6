/*
 * Keeps the state of one floor tile (its crack, its standing building, a random building) and
 * turns taps, rival calls and the earthquake message into repairs, builds and upgrades. A tap
 * opens the menu and hands it Offers(); the callbacks in those offers come back to the tile or the
 * building later, when an entry is pressed. Rivals take their prices from the same offer rules but
 * pay from their own Money and act at once, without running the offers' callbacks. Start has to
 * run before an earthquake message can find the tile, because it both subscribes and stores the
 * identity the message is matched against.
 */
#include "game/builds/Floor_F.h"

#include "engine/physics/Collider2D.h"
#include "engine/platform/Log.h"
#include "game/builds/Battery_B.h"
#include "game/builds/BuildEvents.h"
#include "game/builds/BuildKinds.h"
#include "game/builds/BuildPlacement.h"
#include "game/builds/Cassette_C.h"
#include "game/builds/ClickTipsPanel.h"
#include "game/builds/OfferRules.h"
#include "game/config/ConfigData.h"
#include "game/config/ConfigTools.h"
#include "game/core/MessageManager.h"
#include "game/core/UiManager.h"
#include "game/roles/NPCOperation.h"
#include "game/roles/RoleManager.h"
#include "game/world/DataCenter.h"

void Floor_F::Start() {
    bus_.Listen(LocalMsg::BuildToWeather, this, &Floor_F::OnHurtWeather);
    if (eng::Transform* c = transform().GetChild(1)) _sprite = c->gameObject().GetComponent<eng::SpriteRenderer>();
    if (eng::Transform* c = transform().GetChild(0)) _spot = c->gameObject().GetComponent<eng::SpriteRenderer>();
    kid = gameObject().GetInstanceID();
    if (auto* s = _sprite.get()) s->SetEnabled(false);
}

void Floor_F::OnDestroy() { bus_.Clear(); }

// A held component that reports IsGone() counts the same as none, so callers can take nullptr to
// mean that nothing stands here. Turret() and Generator() cast this result, which gives them the
// same rule.
BuildPlacement::ITileBuilding* Floor_F::Building() const {
    auto* b = dynamic_cast<BuildPlacement::ITileBuilding*>(building_.get());
    return b && !b->IsGone() ? b : nullptr;
}

Battery_B* Floor_F::Turret() const { return dynamic_cast<Battery_B*>(Building()); }

Cassette_C* Floor_F::Generator() const { return dynamic_cast<Cassette_C*>(Building()); }

void Floor_F::ShowDamageMark(bool on) {
    if (eng::Transform* m = transform().GetChild(2)) m->gameObject().SetActive(on);
}

bool Floor_F::BuildSpotShown() const {
    const eng::SpriteRenderer* spot = _spot.get();
    return spot && spot->enabled();
}

void Floor_F::ShowBuildSpot() {
    eng::SpriteRenderer* spot = _spot.get();
    if (!spot) return;
    // Tiles join the "Floor" layer when the player lies down in their room.
    const bool show = gameObject().layer() != 0 && !GetExistBuild();
    // This runs on each step while the scene is seen, so the renderer is written only when the
    // answer changes.
    if (spot->enabled() != show) spot->SetEnabled(show);
}

void Floor_F::Update() {
    // The build spot and the damage marker are all this step does: unseen, the tile rests.
    if (!scene().seen()) return SetStepping(kUpdateStep, false);
    ShowBuildSpot();
    // A monster started wrecking a building: the first tile to see it takes its marker down.
    DataCenter& dc = DataCenter::Ins();
    if (!dc.isHurt) return;
    ShowDamageMark(false);
    dc.isHurt = false;
}

// The message reaches each listening tile and `obj` picks the one that breaks. The crack is set
// whether or not anything stands here: an empty tile breaks too, but only a tile with a building
// goes on to show the damage marker.
void Floor_F::OnHurtWeather(int obj) {
    if (obj != kid) return;
    isWeather = true;
    if (auto* s = _sprite.get()) {
        s->SetSprite(DataCenter::Ins().GetBreachSprite());
        s->SetEnabled(true);
    }
    BuildEvents::Report("tile-broken", "tile", -1, &gameObject());
    if (BuildPlacement::ITileBuilding* b = Building()) b->OnHurtWeather();
    else return;  // nothing stops: no marker
    ShowDamageMark(true);
}

// Takes no payment: the menu entry or NpcFixFloor has charged before calling it. The flag also
// decides the report, so it is read before it is cleared; on an intact tile nothing is reported,
// yet a standing building still gets OnFix.
void Floor_F::FixFloor() {
    if (isWeather) BuildEvents::Report("repair", "tile", -1, &gameObject());
    isWeather = false;
    if (auto* s = _sprite.get()) s->SetEnabled(false);
    if (BuildPlacement::ITileBuilding* b = Building()) b->OnFix();
    else return;
    ShowDamageMark(false);
}

// A crack counts as occupied even on an empty tile, which keeps the build-here mark hidden until
// the repair.
bool Floor_F::GetExistBuild() const { return Building() || _otherBuild || isWeather; }

// The order matters: a broken tile answers "f" even with a turret on it, so the crack hides the
// building from a rival. A tile with only a random building answers "n".
std::string Floor_F::GetWatchOne() const {
    if (isWeather) return "f";
    if (Turret()) return "b";
    if (Generator()) return "c";
    return "n";
}

// Rival operations ---------------------------------------------------------------------------

namespace {
// Tests and deducts in one step, so a false result means no coins were taken. The exact sum is
// enough: 30 coins against a price of 30 leaves 0.
bool Pay(NPCOperation* npc, int price) {
    if (!npc || npc->Money < price) return false;
    npc->Money -= price;
    return true;
}
}  // namespace

// Finds the price by looking for `kind` among the build offers, and passes no callback because the
// offer's action is not run: that action places the building without an owner, while a rival's
// needs `npc` and `point`. A kind with no build entry ends the loop with nothing charged.
void Floor_F::NpcBuild(BuildKind kind, NPCOperation* npc, eng::Transform* point) {
    for (const Offer& o : OfferRules::Build(this, nullptr)) {
        if (o.builds != kind) continue;
        if (!Pay(npc, o.RivalCoins())) return;
        BuildPlacement::Place(kind, *this, {npc, point});
        return;
    }
}

// The kind test stops a turret upgrade from landing on a generator and the other way round. At the
// top level the offer list is empty, FirstPaid gives -1, and the test ends before the list is
// indexed or coins are taken. Only the coin part of the price is paid, through RivalCoins().
void Floor_F::NpcUpgrade(BuildKind kind, NPCOperation* npc) {
    BuildPlacement::ITileBuilding* b = Building();
    if (!b || b->Kind() != kind) return;
    const std::vector<Offer> offers = UpgradeOffers(*b);
    const int paid = OfferRules::FirstPaid(offers);
    if (paid < 0 || !Pay(npc, offers[static_cast<size_t>(paid)].RivalCoins())) return;
    b->LevenUp();
}

void Floor_F::NpcCreatBatter(NPCOperation* npc, eng::Transform* point) { NpcBuild(BuildKind::Turret, npc, point); }
void Floor_F::NpcCreatCassette(NPCOperation* npc, eng::Transform* point) { NpcBuild(BuildKind::Generator, npc, point); }
void Floor_F::NpcLevenB(NPCOperation* npc) { NpcUpgrade(BuildKind::Turret, npc); }
void Floor_F::NpcLevenC(NPCOperation* npc) { NpcUpgrade(BuildKind::Generator, npc); }

// The crack is tested before Pay, so an intact tile costs nothing. The offer is made only to read
// its price, hence the null action.
void Floor_F::NpcFixFloor(NPCOperation* npc) {
    if (!isWeather || !Pay(npc, OfferRules::TileRepair(nullptr).RivalCoins())) return;
    FixFloor();
}

// Tap ----------------------------------------------------------------------------------------

bool Floor_F::OnOtherBuild(const eng::PointerEvent& e) const {
    eng::Component* other = _otherBuild.get();
    if (!other) return false;
    // A building may carry several colliders; one active collider under the point is enough, and
    // disabled ones are passed over.
    for (eng::Collider2D* c : other->gameObject().GetComponents<eng::Collider2D>())
        if (c->isActiveAndEnabled() && c->OverlapPoint(e.worldPosition)) return true;
    return false;
}

// On a tap OnPointerDown has already opened the menu by the time the top level is found out, so it
// is closed again here.
void Floor_F::SayTopLevel() {
    // Nothing left to offer: no empty sheet, a tip instead.
    UiManager::Ins().CloseUI(PanelName::ClickTipsPanel);
    MessageManager::Ins().BroadCast(LocalMsg::OnShowSelect, MsgNone{});
    MessageManager::Ins().BroadCast(LocalMsg::ShowTipsText, std::string(kTopLevelTip));
}

void Floor_F::OnPointerDown(const eng::PointerEvent& e) {
    // A random building answers a tap on itself (its collect entry). The two colliders overlap
    // and the world pick may hand the tile a tap that landed on the building; a tap beside the
    // building is the tile's own.
    if (auto* other = dynamic_cast<eng::PointerDownHandler*>(_otherBuild.get()); other && OnOtherBuild(e)) {
        other->OnPointerDown(e);
        return;
    }
    // These two tests come after the hand-off to the random building, so that building gets its
    // taps even where the tile itself would ignore them.
    if (!RoleManager::Ins().PlayerIsSet()) return;
    if (gameObject().layer() == 0) return;  // not in the player's room
    DataCenter& dc = DataCenter::Ins();
    if (eng::GameObject* marker = dc._flootSelect.get()) marker->transform().SetPosition(transform().position());
    UiManager& ui = UiManager::Ins();
    ui.OpenUI(PanelName::ClickTipsPanel);
    ClickTipsPanel* menu = ClickTipsPanel::Get();
    if (!menu) return;
    // The crack is looked at before the building: a cracked tile with a turret offers only its
    // repair, and upgrades return once it is fixed.
    if (isWeather) {
        menu->ShowOffers(Offers());
        return;
    }
    BuildPlacement::ITileBuilding* building = Building();
    if (!building) {
        dc.ShowOneOrTwo(0);
        menu->ShowOffers(Offers());
        return;
    }
    dc.ShowOneOrTwo(1);
    ShowUpgrade(*building);
}

// The repair action holds a Ref and looks it up again when pressed, since the tile may be gone by
// then. The build offers get a callback that closes the menu because they are marked closesMenu =
// false; the repair leaves closing to the menu entry.
std::vector<Offer> Floor_F::Offers() {
    eng::Ref<Floor_F> self = this;
    if (isWeather)
        return {OfferRules::TileRepair([self] {
            if (Floor_F* f = self.get()) f->FixFloor();
        })};
    BuildPlacement::ITileBuilding* building = Building();
    if (!building) return OfferRules::Build(this, [] { UiManager::Ins().CloseUI(PanelName::ClickTipsPanel); });
    return UpgradeOffers(*building);
}

// The interface is cast to its component so that a Ref can hold it, and `standing` casts back at
// the moment of the press. If the component has been destroyed by then, the press does nothing to
// the building. An ITileBuilding that is not a component gets no offers.
std::vector<Offer> Floor_F::UpgradeOffers(BuildPlacement::ITileBuilding& building) {
    auto* component = dynamic_cast<eng::Component*>(&building);
    if (!component) return {};
    eng::Ref<eng::Component> b = component;
    auto standing = [b]() { return dynamic_cast<BuildPlacement::ITileBuilding*>(b.get()); };
    return OfferRules::Upgrade(
        building.Kind(), building.Level(),
        [standing] {
            if (BuildPlacement::ITileBuilding* t = standing()) t->LevenUp();
        },
        [standing] {
            if (BuildPlacement::ITileBuilding* t = standing()) t->OnDismantle();
        });
}

void Floor_F::ShowUpgrade(BuildPlacement::ITileBuilding& building) {
    if (!BuildKinds::CanUpgrade(building.Kind(), building.Level())) return SayTopLevel();
    UiManager::Ins().OpenUI(PanelName::ClickTipsPanel);
    ClickTipsPanel* menu = ClickTipsPanel::Get();
    auto* component = dynamic_cast<eng::Component*>(&building);
    if (!menu || !component) return;
    menu->Watch(&component->gameObject());
    menu->ShowOffers(UpgradeOffers(building));
}
