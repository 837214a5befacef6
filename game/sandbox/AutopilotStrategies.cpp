#include "game/sandbox/AutopilotStrategies.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stack>

#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/builds/Battery_B.h"
#include "game/builds/Cassette_C.h"
#include "game/builds/Chair_C.h"
#include "game/builds/ClickTipsPanel.h"
#include "game/builds/Door_D.h"
#include "game/builds/Floor_F.h"
#include "game/builds/Goods_obj.h"
#include "game/config/ConfigData.h"
#include "game/config/ConfigTools.h"
#include "game/roles/RoleBlood.h"
#include "game/roles/RoleManager.h"
#include "game/sandbox/MatchSandbox.h"
#include "game/world/DataCenter.h"
#include "game/world/MapManager.h"
#include "game/world/WorldLayers.h"

namespace MatchSandbox {

std::optional<Strategy> StrategyByName(std::string_view name) {
    if (name == "builder") return Strategy::Builder;
    if (name == "passive") return Strategy::Passive;
    return std::nullopt;
}

const char* StrategyNames() { return "builder, passive"; }

void AddAutopilot(eng::GameObject& host, Strategy strategy) {
    host.AddComponent<Autopilot>();
    if (strategy == Strategy::Builder) host.AddComponent<BuilderPilot>();
}

namespace {

constexpr float kThink = 0.25f;  // seconds between looks at the room
constexpr int kMaxTurrets = 3;
constexpr int kLook = 12;           // frames the menu is looked at before its button is pressed
constexpr float kOffTheWay = 0.8f;  // a tile this close to the monsters' way would be knocked down

float Dist2(eng::Vec2 a, eng::Vec2 b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

eng::GameObject* Room() { return DataCenter::Ins().CityPlayer.get(); }

Door_D* RoomDoor(eng::GameObject* room) {
    eng::Transform* d = room ? room->transform().Find("Door") : nullptr;
    return d ? d->gameObject().GetComponent<Door_D>() : nullptr;
}

Chair_C* RoomBed(eng::GameObject* room) {
    if (!room) return nullptr;
    for (eng::Transform* c : room->transform().children())
        if (auto* chair = c->gameObject().GetComponent<Chair_C>(); chair && !chair->isDie) return chair;
    return nullptr;
}

int NearestWay(eng::Vec2 at) {
    eng::Collider2D* found[16] = {};
    const int n = eng::Physics2D::OverlapCircle(at, 0.9f, 1u << WorldLayers::Get("Way"), found);
    int best = 0;
    float near = std::numeric_limits<float>::max();
    for (int i = 0; i < n; ++i)
        if (float d = Dist2(found[i]->transform().position(), at); d < near) {
            near = d;
            best = found[i]->gameObject().GetInstanceID();
        }
    return best;
}

bool Affords(int money, int power) {
    DataCenter& dc = DataCenter::Ins();
    return dc.money >= money && dc.power >= power;
}

}  // namespace

void BuilderPilot::PickTiles() {
    tilesPicked_ = true;
    eng::GameObject* room = Room();
    Door_D* door = RoomDoor(room);
    Chair_C* bed = RoomBed(room);
    if (!room || !door || !bed) return;
    const eng::Vec2 doorAt = door->transform().position();
    // The monsters' way from the door to the bed: tiles on or next to it would be run into.
    std::vector<eng::Vec2> way{doorAt, bed->transform().position()};
    if (int from = NearestWay(doorAt); from && bed->downWay) {
        std::stack<MapPoint> path = MapManager::Ins().CreatAtPath(from, bed->downWay);
        for (; !path.empty(); path.pop())
            if (eng::GameObject* t = path.top().pos.get()) way.push_back(t->transform().position());
    }
    std::vector<std::pair<float, Floor_F*>> ranked;
    for (eng::Transform* c : room->transform().children()) {
        auto* f = c->gameObject().GetComponent<Floor_F>();
        if (!f) continue;
        const eng::Vec2 p = c->position();
        const bool onWay =
            std::any_of(way.begin(), way.end(), [&](eng::Vec2 w) { return Dist2(w, p) < kOffTheWay * kOffTheWay; });
        if (!onWay) ranked.push_back({Dist2(p, doorAt), f});
    }
    std::sort(ranked.begin(), ranked.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [d, f] : ranked) tiles_.push_back(f);
}

std::optional<BuilderPilot::Plan> BuilderPilot::Choose() {
    eng::GameObject* room = Room();
    if (!room) return std::nullopt;
    if (!tilesPicked_) PickTiles();
    ConfigTools& cfg = ConfigTools::Ins();
    DataCenter& dc = DataCenter::Ins();

    // Repairs first: a broken tile stops what stands on it; a door nearly down loses the match.
    for (eng::Transform* c : room->transform().children())
        if (auto* f = c->gameObject().GetComponent<Floor_F>();
            f && f->isWeather && (f->Turret() || f->Generator()) && dc.power >= 30)
            return Plan{c->position(), 0};
    if (Door_D* door = RoomDoor(room))
        if (Role::RoleBlood* b = door->Blood(); b && b->MaxHealth() > 0 && b->NowHealth < 0.5f * b->MaxHealth())
            return Plan{door->transform().position(), 0};  // the repair entry comes first

    std::vector<Floor_F*> turrets, generators, empty;
    for (auto& r : tiles_)
        if (Floor_F* f = r.get()) {
            if (f->Turret()) turrets.push_back(f);
            else if (f->Generator()) generators.push_back(f);
            else if (!f->isWeather) empty.push_back(f);
        }
    // A broken empty tile takes nothing new until it is repaired.
    for (auto& r : tiles_)
        if (Floor_F* f = r.get(); f && f->isWeather && dc.power >= 30) return Plan{f->transform().position(), 0};
    BatteryData* turret0 = cfg.GetBatteryData(0);
    if (turrets.empty()) {  // the first turret before anything else
        if (!empty.empty() && turret0 && dc.money >= turret0->money)
            return Plan{empty.front()->transform().position(), 0};
        return std::nullopt;
    }
    if (Chair_C* bed = RoomBed(room); bed && bed->Leven() < 9)
        if (ChairData* row = bed->chairData(); row && Affords(row->money, row->power))
            return Plan{bed->transform().position(), 0};
    // Power for the upgrades: one generator, on the tile farthest from the door.
    CassetteData* gen0 = cfg.GetCassetteData(0);
    if (generators.empty() && !turrets.empty() && !empty.empty() && gen0 && dc.money >= gen0->money)
        return Plan{empty.back()->transform().position(), 1};
    if (static_cast<int>(turrets.size()) < kMaxTurrets && !empty.empty() && turret0 && dc.money >= turret0->money)
        return Plan{empty.front()->transform().position(), 0};
    for (Floor_F* f : turrets)
        if (Battery_B* t = f->Turret(); t->leven < 9)
            if (BatteryData* next = cfg.GetBatteryData(t->leven + 1); next && Affords(next->money, next->power))
                return Plan{f->transform().position(), 0};
    for (Floor_F* f : generators)
        if (Cassette_C* g = f->Generator(); g->leven < 6)
            if (CassetteData* next = cfg.GetCassetteData(g->leven + 1); next && Affords(next->money, next->power))
                return Plan{f->transform().position(), 0};
    return std::nullopt;
}

bool BuilderPilot::TapWorld(eng::Vec2 world) {
    eng::Input* input = eng::Input::Active();
    std::optional<eng::Vec2> at = TapPoints::OfWorld(world);
    if (!input || !at || at->x < 0 || at->y < 0 || at->x > 720 || at->y > 1280) return false;
    ++taps_;
    return tapper_.Tap(*input, *at);
}

void BuilderPilot::Update() {
    eng::Input* input = eng::Input::Active();
    if (!input) return;
    tapper_.Update(*input);
    if (tapper_.Busy()) return;
    if (!RoleManager::Ins().PlayerIsSet() || !Room()) return;
    switch (phase_) {
        case Phase::Idle: {
            wait_ += eng::Time::DeltaTime();
            if (wait_ < kThink) return;
            wait_ = 0;
            std::optional<Plan> plan = Choose();
            if (!plan || !TapWorld(plan->world)) return;
            plan_ = *plan;
            phase_ = Phase::MenuOpening;
            frames_ = 0;
            return;
        }
        case Phase::MenuOpening: {
            if (++frames_ < kLook) return;  // the tap lands, the menu opens, the player reads it
            phase_ = Phase::Pressing;
            frames_ = 0;
            ClickTipsPanel* menu = ClickTipsPanel::Get();
            eng::RectTransform* list = menu ? menu->Content() : nullptr;
            eng::Transform* entry = list && menu->IsShown() ? list->transform().GetChild(plan_.entry) : nullptr;
            auto* goods = entry ? entry->gameObject().GetComponent<Goods_obj>() : nullptr;
            eng::Button* button = goods ? goods->MainButton() : nullptr;
            auto* rect = button ? button->gameObject().GetComponent<eng::RectTransform>() : nullptr;
            std::optional<eng::Vec2> at = rect ? TapPoints::OfUi(*rect) : std::nullopt;
            if (!at) at = eng::Vec2{360, 120};  // nothing to press: a tap on the blank area closes the menu
            ++taps_;
            tapper_.Tap(*input, *at);
            return;
        }
        case Phase::Pressing:
            if (++frames_ < 2) return;
            phase_ = Phase::Idle;
            return;
    }
}

}  // namespace MatchSandbox
