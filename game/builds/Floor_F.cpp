#include "game/builds/Floor_F.h"

#include "engine/physics/Collider2D.h"
#include "engine/platform/Log.h"
#include "game/builds/Battery_B.h"
#include "game/builds/BuildEvents.h"
#include "game/builds/Cassette_C.h"
#include "game/builds/ClickTipsPanel.h"
#include "game/config/ConfigData.h"
#include "game/config/ConfigTools.h"
#include "game/core/MessageManager.h"
#include "game/core/UiManager.h"
#include "game/roles/NPCOperation.h"
#include "game/roles/RoleManager.h"
#include "game/world/DataCenter.h"

namespace {
constexpr int kTurretTop = 9;
constexpr int kGeneratorTop = 6;
}  // namespace

void Floor_F::Start() {
    bus_.Listen(LocalMsg::BuildToWeather, this, &Floor_F::OnHurtWeather);
    if (eng::Transform* c = transform().GetChild(1)) _sprite = c->gameObject().GetComponent<eng::SpriteRenderer>();
    if (eng::Transform* c = transform().GetChild(0)) _spot = c->gameObject().GetComponent<eng::SpriteRenderer>();
    kid = gameObject().GetInstanceID();
    if (auto* s = _sprite.get()) s->SetEnabled(false);
}

void Floor_F::OnDestroy() { bus_.Clear(); }

Battery_B* Floor_F::Turret() const {
    Battery_B* b = _batteryB.get();
    return b && !b->IsDie() ? b : nullptr;
}

Cassette_C* Floor_F::Generator() const {
    Cassette_C* c = _cassetteC.get();
    return c && !c->IsDie() ? c : nullptr;
}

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

void Floor_F::OnHurtWeather(int obj) {
    if (obj != kid) return;
    isWeather = true;
    if (auto* s = _sprite.get()) {
        s->SetSprite(DataCenter::Ins().GetBreachSprite());
        s->SetEnabled(true);
    }
    BuildEvents::Report("tile-broken", "tile", -1, &gameObject());
    if (Battery_B* b = Turret()) b->OnHurtWeather();
    else if (Cassette_C* c = Generator()) c->OnHurtWeather();
    else return;  // nothing stops: no marker
    ShowDamageMark(true);
}

void Floor_F::FixFloor() {
    if (isWeather) BuildEvents::Report("repair", "tile", -1, &gameObject());
    isWeather = false;
    if (auto* s = _sprite.get()) s->SetEnabled(false);
    if (Battery_B* b = Turret()) b->OnFix();
    else if (Cassette_C* c = Generator()) c->OnFix();
    else return;
    ShowDamageMark(false);
}

bool Floor_F::GetExistBuild() const { return Turret() || Generator() || _otherBuild || isWeather; }

std::string Floor_F::GetWatchOne() const {
    if (isWeather) return "f";
    if (Turret()) return "b";
    if (Generator()) return "c";
    return "n";
}

// Rival operations ---------------------------------------------------------------------------

namespace {
bool Pay(NPCOperation* npc, int price) {
    if (!npc || npc->Money < price) return false;
    npc->Money -= price;
    return true;
}
}  // namespace

void Floor_F::NpcCreatBatter(NPCOperation* npc, eng::Transform* Buildpoint) {
    BatteryData* row = ConfigTools::Ins().GetBatteryData(0);
    if (!row || !Pay(npc, row->money)) return;
    RoleManager::Ins().CreatBuildObj(this, row, Buildpoint, npc);
}

void Floor_F::NpcCreatCassette(NPCOperation* npc, eng::Transform* Buildpoint) {
    CassetteData* row = ConfigTools::Ins().GetCassetteData(0);
    if (!row || !Pay(npc, row->money)) return;
    RoleManager::Ins().CreatCassetteObj(this, row, Buildpoint, npc);
}

void Floor_F::NpcLevenB(NPCOperation* npc) {
    Battery_B* b = Turret();
    if (!b || b->leven + 1 > kTurretTop) return;
    BatteryData* row = ConfigTools::Ins().GetBatteryData(b->leven + 1);
    if (!row || !Pay(npc, row->money)) return;
    b->LevenUp();
}

void Floor_F::NpcLevenC(NPCOperation* npc) {
    Cassette_C* c = Generator();
    if (!c || c->leven + 1 > kGeneratorTop) return;
    CassetteData* row = ConfigTools::Ins().GetCassetteData(c->leven + 1);
    if (!row || !Pay(npc, row->money)) return;
    c->LevenUp();
}

void Floor_F::NpcFixFloor(NPCOperation* npc) {
    if (!isWeather || !Pay(npc, kNpcFixPrice)) return;
    FixFloor();
}

// Tap ----------------------------------------------------------------------------------------

bool Floor_F::OnOtherBuild(const eng::PointerEvent& e) const {
    eng::Component* other = _otherBuild.get();
    if (!other) return false;
    for (eng::Collider2D* c : other->gameObject().GetComponents<eng::Collider2D>())
        if (c->isActiveAndEnabled() && c->OverlapPoint(e.worldPosition)) return true;
    return false;
}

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
    if (!RoleManager::Ins().PlayerIsSet()) return;
    if (gameObject().layer() == 0) return;  // not in the player's room
    DataCenter& dc = DataCenter::Ins();
    if (eng::GameObject* marker = dc._flootSelect.get()) marker->transform().SetPosition(transform().position());
    UiManager& ui = UiManager::Ins();
    ui.OpenUI(PanelName::ClickTipsPanel);
    ClickTipsPanel* menu = ClickTipsPanel::Get();
    if (!menu) return;
    eng::Ref<Floor_F> self = this;
    if (isWeather) {
        menu->ShowTips(
            GoodsType::Default,
            [self] {
                if (Floor_F* f = self.get()) f->FixFloor();
            },
            nullptr, len, 1, nullptr);
        return;
    }
    Battery_B* turret = Turret();
    Cassette_C* generator = Generator();
    if (!turret && !generator) {
        dc.ShowOneOrTwo(0);
        menu->ShowTips(
            GoodsType::Floor, [] { UiManager::Ins().CloseUI(PanelName::ClickTipsPanel); }, nullptr, len, 2, this);
        return;
    }
    dc.ShowOneOrTwo(1);
    if (turret) {
        if (turret->leven + 1 > kTurretTop) return SayTopLevel();
        ui.OpenUI(PanelName::ClickTipsPanel);
        eng::Ref<Battery_B> b = turret;
        menu->Watch(&turret->gameObject());
        menu->ShowTips(
            GoodsType::Battery,
            [b] {
                if (Battery_B* t = b.get()) t->LevenUp();
            },
            [b] {
                if (Battery_B* t = b.get()) t->OnDismantle();
            },
            turret->leven, 1, nullptr);
        return;
    }
    if (generator->leven + 1 > kGeneratorTop) return SayTopLevel();
    ui.OpenUI(PanelName::ClickTipsPanel);
    eng::Ref<Cassette_C> c = generator;
    menu->Watch(&generator->gameObject());
    menu->ShowTips(
        GoodsType::Cassette,
        [c] {
            if (Cassette_C* g = c.get()) g->LevenUp();
        },
        [c] {
            if (Cassette_C* g = c.get()) g->OnDismantle();
        },
        generator->leven, 1, nullptr);
}
