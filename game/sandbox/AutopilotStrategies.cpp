#include "game/sandbox/AutopilotStrategies.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stack>

#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/builds/Battery_B.h"
#include "game/builds/BuildKinds.h"
#include "game/builds/Cassette_C.h"
#include "game/builds/Chair_C.h"
#include "game/builds/ClickTipsPanel.h"
#include "game/builds/Door_D.h"
#include "game/builds/Floor_F.h"
#include "game/builds/Goods_obj.h"
#include "game/builds/OfferRules.h"
#include "game/config/ConfigData.h"
#include "game/config/ConfigTools.h"
#include "game/core/PanelParts.h"
#include "game/core/UiManager.h"
#include "game/roles/RoleBlood.h"
#include "game/roles/RoleManager.h"
#include "game/sandbox/MatchSandbox.h"
#include "game/world/DataCenter.h"
#include "game/world/MapManager.h"
#include "game/world/WorldLayers.h"

namespace MatchSandbox {

namespace {
constexpr std::pair<const char*, Strategy> kStrategies[] = {
    {"builder", Strategy::Builder}, {"passive", Strategy::Passive}, {"greedy", Strategy::Greedy},
    {"planner", Strategy::Planner}, {"novice", Strategy::Novice},
};
}  // namespace

std::optional<Strategy> StrategyByName(std::string_view name) {
    for (auto& [n, s] : kStrategies)
        if (name == n) return s;
    return std::nullopt;
}

const char* StrategyName(Strategy strategy) {
    for (auto& [n, s] : kStrategies)
        if (s == strategy) return n;
    return "builder";
}

const char* StrategyNames() { return "builder, passive, greedy, planner, novice"; }

void AddAutopilot(eng::GameObject& host, Strategy strategy) {
    // The greedy and the planning player choose a room they can see whole; the builder, the
    // passive sleeper and the novice take the nearest.
    host.AddComponent<Autopilot>()->preferCompact =
        strategy == Strategy::Greedy || strategy == Strategy::Planner || strategy == Strategy::Novice;
    if (strategy == Strategy::Passive) return;
    host.AddComponent<BuilderPilot>()->strategy = strategy;
}

bool AddAutopilot(eng::GameObject& host, std::string_view strategyName) {
    std::optional<Strategy> s = StrategyByName(strategyName);
    if (!s) return false;
    AddAutopilot(host, *s);
    return true;
}

namespace {

constexpr float kThink = 0.25f;  // seconds between looks at the room
constexpr int kMaxTurrets = 3;
constexpr float kLook = 0.4f;       // seconds the menu is looked at before its button is pressed
                                    // (a freshly opened screen takes no tap for 0.3 s)
constexpr float kOffTheWay = 0.8f;  // a tile this close to the monsters' way would be knocked down
constexpr float kEdge = 30;         // screen pixels: a tile's centre this near the edge is not tapped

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
    const int n = eng::Physics2D::OverlapCircle(at, 0.9f, 1u << world_layers::Get("Way"), found);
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

// The autopilot reads the prices off the same offers the build menu shows.

/// The paid entry of a building's offers: where it stands in the menu and what it costs.
struct Paid {
    int entry = 0;
    int money = 0, power = 0;
};
std::optional<Paid> PaidOf(const std::vector<Offer>& offers) {
    const int i = OfferRules::FirstPaid(offers);
    if (i < 0) return std::nullopt;
    const Offer& o = offers[static_cast<size_t>(i)];
    return Paid{i, o.money, o.power};
}
/// The paid upgrade of a turret or generator at `level` (whatever its tile shows meanwhile).
std::optional<Paid> TileUpgrade(BuildKind kind, int level) {
    return PaidOf(OfferRules::Upgrade(kind, level, nullptr, nullptr));
}
/// The build entry of `kind` on an empty tile (coins only are charged).
std::optional<Paid> BuildBuy(BuildKind kind) {
    const std::vector<Offer> offers = OfferRules::Build(nullptr, nullptr);
    for (size_t i = 0; i < offers.size(); ++i)
        if (offers[i].builds == kind) return Paid{static_cast<int>(i), offers[i].money, offers[i].power};
    return std::nullopt;
}
/// A tile's repair costs this much power.
int RepairPower() { return OfferRules::TileRepair(nullptr).power; }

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
    if (!Room()) return std::nullopt;
    if (!tilesPicked_) PickTiles();
    switch (strategy) {
        case Strategy::Greedy: return ChooseGreedy();
        case Strategy::Planner: return ChoosePlanner();
        case Strategy::Novice: return ChooseNovice();
        default: return ChooseBuilder();
    }
}

std::optional<BuilderPilot::Plan> BuilderPilot::ChooseBuilder() {
    eng::GameObject* room = Room();
    DataCenter& dc = DataCenter::Ins();

    // Repairs first: a broken tile stops what stands on it; a door nearly down loses the match.
    for (eng::Transform* c : room->transform().children())
        if (auto* f = c->gameObject().GetComponent<Floor_F>();
            f && f->isWeather && (f->Turret() || f->Generator()) && dc.power >= RepairPower())
            return Plan{c->position(), 0};
    if (Door_D* door = RoomDoor(room))
        if (Role::RoleBlood* b = door->Blood(); b && b->MaxHealth() > 0 && b->NowHealth < 0.5f * b->MaxHealth())
            return Plan{door->transform().position(), 0};  // the repair entry comes first

    std::vector<Floor_F*> turrets, generators;
    EmptyTiles empty(*this);
    SortTiles(turrets, generators, empty);
    // A broken empty tile takes nothing new until it is repaired.
    for (auto& r : tiles_)
        if (Floor_F* f = r.get(); f && f->isWeather && dc.power >= RepairPower())
            return Plan{f->transform().position(), 0};
    const std::optional<Paid> turret0 = BuildBuy(BuildKind::Turret);
    if (turrets.empty()) {  // the first turret before anything else
        if (!empty.empty() && turret0 && dc.money >= turret0->money)
            return Plan{empty.front()->transform().position(), turret0->entry};
        return std::nullopt;
    }
    if (Chair_C* bed = RoomBed(room))
        if (std::optional<Paid> buy = PaidOf(bed->Offers()); buy && Affords(buy->money, buy->power))
            return Plan{bed->transform().position(), buy->entry};
    // Power for the upgrades: one generator, on the tile farthest from the door.
    const std::optional<Paid> gen0 = BuildBuy(BuildKind::Generator);
    if (generators.empty() && !turrets.empty() && !empty.empty() && gen0 && dc.money >= gen0->money)
        return Plan{empty.back()->transform().position(), gen0->entry};
    if (static_cast<int>(turrets.size()) < kMaxTurrets && !empty.empty() && turret0 && dc.money >= turret0->money)
        return Plan{empty.front()->transform().position(), turret0->entry};
    for (Floor_F* f : turrets)
        if (std::optional<Paid> buy = TileUpgrade(BuildKind::Turret, f->Turret()->leven);
            buy && Affords(buy->money, buy->power))
            return Plan{f->transform().position(), buy->entry};
    for (Floor_F* f : generators)
        if (std::optional<Paid> buy = TileUpgrade(BuildKind::Generator, f->Generator()->leven);
            buy && Affords(buy->money, buy->power))
            return Plan{f->transform().position(), buy->entry};
    return std::nullopt;
}

namespace {

constexpr int kGreedyTurrets = 4;
constexpr float kShotEvery = 0.8f;   // a turret fires every 0.8 s
constexpr double kAdvertEvery = 21;  // seconds of game time: one wave

bool DoorBadlyHit(Door_D& door) {
    Role::RoleBlood* b = door.Blood();
    return b && b->MaxHealth() > 0 && b->NowHealth < 0.5f * b->MaxHealth();
}

// What the next wave brings: its monsters' row and how many come (two in the first wave, one
// more each wave, at most eight in the normal mode; endless keeps adding).
struct Threat {
    float health = 0;  // the whole wave's
    float blows = 0;   // the whole wave's damage per blow
};
Threat NextWave() {
    RoleManager& rm = RoleManager::Ins();
    const int wave = std::max(1, rm.Round());
    MonsterData* m = ConfigTools::Ins().GetMonsterData(wave - 1);
    if (!m) return {};
    const int count = rm.TrueWuJing ? wave + 1 : std::min(wave + 1, 8);
    return {m->blood * static_cast<float>(count), static_cast<float>(m->attack * count)};
}

}  // namespace

std::optional<BuilderPilot::Plan> BuilderPilot::Repairs() {
    eng::GameObject* room = Room();
    DataCenter& dc = DataCenter::Ins();
    for (auto& r : tiles_)  // after an earthquake: a broken tile stops what stands on it
        if (Floor_F* f = r.get(); f && f->isWeather && dc.power >= RepairPower())
            return Plan{f->transform().position(), 0};
    for (eng::Transform* c : room->transform().children())
        if (auto* f = c->gameObject().GetComponent<Floor_F>();
            f && f->isWeather && (f->Turret() || f->Generator()) && dc.power >= RepairPower())
            return Plan{c->position(), 0};
    // The door's repair is an advert: the builder watches one whenever the door is badly hit, the
    // others at most one a wave (a player does not sit through an advert every second).
    const double now = eng::Time::TimeSinceStart();
    if (Door_D* door = RoomDoor(room);
        door && DoorBadlyHit(*door) && (strategy == Strategy::Builder || now >= lastAdvert_ + kAdvertEvery)) {
        lastAdvert_ = now;
        return Plan{door->transform().position(), 0};
    }
    return std::nullopt;
}

std::optional<BuilderPilot::Plan> BuilderPilot::ChooseGreedy() {
    eng::GameObject* room = Room();
    DataCenter& dc = DataCenter::Ins();
    if (std::optional<Plan> p = Repairs()) return p;
    bool powerShort = false;  // something could be paid in coins but not in power
    auto affords = [&](int money, int power) {
        if (dc.money >= money && dc.power < power) powerShort = true;
        return Affords(money, power);
    };
    if (Door_D* door = RoomDoor(room))
        if (std::optional<Paid> buy = PaidOf(door->Offers()); buy && affords(buy->money, buy->power))
            return Plan{door->transform().position(), buy->entry};
    if (Chair_C* bed = RoomBed(room))
        if (std::optional<Paid> buy = PaidOf(bed->Offers()); buy && affords(buy->money, buy->power))
            return Plan{bed->transform().position(), buy->entry};
    std::vector<Floor_F*> turrets, generators;
    EmptyTiles empty(*this);
    SortTiles(turrets, generators, empty);
    const std::optional<Paid> turret0 = BuildBuy(BuildKind::Turret);
    if (static_cast<int>(turrets.size()) < kGreedyTurrets && !empty.empty() && turret0 && dc.money >= turret0->money)
        return Plan{empty.front()->transform().position(), turret0->entry};
    Floor_F* cheapest = nullptr;
    int cheapestPrice = std::numeric_limits<int>::max();
    std::optional<Paid> cheapestBuy;
    for (Floor_F* f : turrets)
        if (std::optional<Paid> buy = TileUpgrade(BuildKind::Turret, f->Turret()->leven);
            buy && buy->money < cheapestPrice) {
            cheapest = f;
            cheapestPrice = buy->money;
            cheapestBuy = buy;
        }
    if (cheapest && affords(cheapestBuy->money, cheapestBuy->power))
        return Plan{cheapest->transform().position(), cheapestBuy->entry};
    if (!powerShort) return std::nullopt;
    const std::optional<Paid> gen0 = BuildBuy(BuildKind::Generator);
    if (generators.empty() && !empty.empty() && gen0 && dc.money >= gen0->money)
        return Plan{empty.back()->transform().position(), gen0->entry};
    for (Floor_F* f : generators)
        if (std::optional<Paid> buy = TileUpgrade(BuildKind::Generator, f->Generator()->leven);
            buy && Affords(buy->money, buy->power))
            return Plan{f->transform().position(), buy->entry};
    return std::nullopt;
}

std::optional<BuilderPilot::Plan> BuilderPilot::ChoosePlanner() {
    if (!temperament_) {
        // Players differ: how soon each wants a wave dead (most of a lull), how long its door
        // should take the whole wave's blows, how many turrets it keeps. Drawn once a match
        // from the match's own random numbers, so a seed still replays.
        temperament_ = Temperament{eng::Random::Range(8.f, 16.f), eng::Random::Range(12.f, 40.f),
                                   eng::Random::RangeInclusive(4, 6), eng::Random::Range(0.2f, 0.5f)};
    }
    const float kKillWithin = temperament_->killWithin, kDoorHolds = temperament_->doorHolds;
    const int kPlannerTurrets = temperament_->turrets;
    eng::GameObject* room = Room();
    ConfigTools& cfg = ConfigTools::Ins();
    DataCenter& dc = DataCenter::Ins();
    if (std::optional<Plan> p = Repairs()) return p;
    std::vector<Floor_F*> turrets, generators;
    EmptyTiles empty(*this);
    SortTiles(turrets, generators, empty);
    bool powerShort = false;  // something wanted could be paid in coins but not in power
    auto Affords = [&](int money, int power) {
        if (dc.money >= money && dc.power < power) powerShort = true;
        return MatchSandbox::Affords(money, power);
    };
    // Power runs short: the generator comes first (one far from the door, then its upgrades).
    const std::optional<Paid> gen0 = BuildBuy(BuildKind::Generator);
    auto morePower = [&]() -> std::optional<Plan> {
        if (generators.empty() && !empty.empty() && gen0 && dc.money >= gen0->money)
            return Plan{empty.back()->transform().position(), gen0->entry};
        for (Floor_F* f : generators)
            if (std::optional<Paid> buy = TileUpgrade(BuildKind::Generator, f->Generator()->leven);
                buy && MatchSandbox::Affords(buy->money, buy->power))
                return Plan{f->transform().position(), buy->entry};
        return std::nullopt;
    };
    BatteryData* turret0 = cfg.GetBatteryData(0);  // its attack; its price is the build entry's
    const std::optional<Paid> turret0Buy = BuildBuy(BuildKind::Turret);
    if (turrets.empty())
        return !empty.empty() && turret0Buy && dc.money >= turret0Buy->money
                   ? std::optional<Plan>{Plan{empty.front()->transform().position(), turret0Buy->entry}}
                   : std::nullopt;

    const Threat threat = NextWave();
    float dps = 0;
    for (Floor_F* f : turrets)
        if (BatteryData* row = cfg.GetBatteryData(f->Turret()->leven))
            dps += static_cast<float>(row->attack) / kShotEvery;

    // The best damage per coin: a new turret near the door or an upgrade. Saves up for it.
    auto strengthen = [&]() -> std::optional<Plan> {
        std::optional<Plan> best;
        float bestGain = 0;
        bool bestAffordable = false;
        auto consider = [&](eng::Vec2 at, float gain, int money, int power) {
            const float perCoin = gain / static_cast<float>(std::max(1, money));
            if (perCoin <= bestGain) return;
            bestGain = perCoin;
            best = Plan{at, 0};
            bestAffordable = Affords(money, power);
        };
        if (static_cast<int>(turrets.size()) < kPlannerTurrets && !empty.empty() && turret0 && turret0Buy)
            consider(empty.front()->transform().position(), static_cast<float>(turret0->attack) / kShotEvery,
                     turret0Buy->money, 0);
        for (Floor_F* f : turrets) {
            Battery_B* t = f->Turret();
            BatteryData* now = cfg.GetBatteryData(t->leven);
            BatteryData* next =
                BuildKinds::CanUpgrade(Battery_B::kKind, t->leven) ? cfg.GetBatteryData(t->leven + 1) : nullptr;
            const std::optional<Paid> buy = TileUpgrade(BuildKind::Turret, t->leven);
            if (now && next && buy)
                consider(f->transform().position(), static_cast<float>(next->attack - now->attack) / kShotEvery,
                         buy->money, buy->power);
        }
        return bestAffordable ? best : std::nullopt;
    };
    // The wave must die within the seconds the planner wants: what is not shot down piles up at
    // the door with the next wave. The door should take the whole wave's blows (about one a
    // second each) for a while longer.
    Door_D* door = RoomDoor(room);
    Role::RoleBlood* doorBlood = door ? door->Blood() : nullptr;
    const float doorSeconds = doorBlood ? doorBlood->MaxHealth() / std::max(1.f, threat.blows) : 0;
    const float needDps = threat.health / kKillWithin;
    // Its share of what is built goes into the bed (income compounds), unless the wave would
    // overrun the room.
    int bedValue = 0, defenceValue = 0;
    Chair_C* bed = RoomBed(room);
    for (int l = 0; bed && l < bed->Leven(); ++l)
        if (ChairData* row = cfg.GetChairData(l)) bedValue += row->money;
    for (Floor_F* f : turrets)
        for (int l = 0; l <= f->Turret()->leven; ++l)
            if (BatteryData* row = cfg.GetBatteryData(l)) defenceValue += row->money;
    for (int l = 0; door && l < door->Leven(); ++l)
        if (DoorData* row = cfg.GetDoorData(l)) defenceValue += row->money;
    const bool bedBehind = bedValue < temperament_->bedShare * static_cast<float>(bedValue + defenceValue);
    if (bed && BuildKinds::CanUpgrade(Chair_C::kKind, bed->Leven()) && bedBehind && dps >= 0.5f * needDps)
        if (std::optional<Paid> buy = PaidOf(bed->Offers()); buy && buy->money > 0)
            return Affords(buy->money, buy->power) ? std::optional<Plan>{Plan{bed->transform().position(), buy->entry}}
                                                   : std::nullopt;  // saves up for it
    // A door that falls before the wave can be shot down comes first.
    if (door && BuildKinds::CanUpgrade(Door_D::kKind, door->Leven()) && doorSeconds < kKillWithin)
        if (std::optional<Paid> buy = PaidOf(door->Offers()); buy && Affords(buy->money, buy->power))
            return Plan{door->transform().position(), buy->entry};
    if (dps < needDps) {
        if (std::optional<Plan> p = strengthen()) return p;
        return powerShort ? morePower() : std::nullopt;
    }

    if (door && BuildKinds::CanUpgrade(Door_D::kKind, door->Leven()))
        if (Role::RoleBlood* b = door->Blood(); b && b->MaxHealth() < threat.blows * kDoorHolds)
            if (std::optional<Paid> buy = PaidOf(door->Offers()); buy && Affords(buy->money, buy->power))
                return Plan{door->transform().position(), buy->entry};

    if (bed)
        if (std::optional<Paid> buy = PaidOf(bed->Offers()); buy && Affords(buy->money, buy->power))
            return Plan{bed->transform().position(), buy->entry};

    // Power for the upgrades: one generator, raised while power runs short.
    if (generators.empty() || powerShort || dc.power < 100)
        if (std::optional<Plan> p = morePower()) return p;
    // Spare coins: a margin over the coming waves.
    return strengthen();
}

std::optional<BuilderPilot::Plan> BuilderPilot::ChooseNovice() {
    eng::GameObject* room = Room();
    DataCenter& dc = DataCenter::Ins();
    constexpr double kPressEvery = 1;  // a newcomer's pace on the repair button
    if (Door_D* door = RoomDoor(room); door && eng::Time::TimeSinceStart() >= lastPress_ + kPressEvery)
        if (Role::RoleBlood* b = door->Blood(); b && b->NowHealth > 0 && !b->OnNeedFix())
            return Plan{door->transform().position(), kRepairButton};
    std::vector<Floor_F*> turrets, generators;
    EmptyTiles empty(*this);
    SortTiles(turrets, generators, empty);
    if (empty.empty()) return std::nullopt;
    if (turrets.empty()) {
        std::optional<Paid> turret0 = BuildBuy(BuildKind::Turret);
        if (turret0 && dc.money >= turret0->money) return Plan{empty.front()->transform().position(), turret0->entry};
        return std::nullopt;
    }
    std::optional<Paid> gen0 = BuildBuy(BuildKind::Generator);
    if (generators.empty() && gen0 && dc.money >= gen0->money)
        return Plan{empty.back()->transform().position(), gen0->entry};
    return std::nullopt;
}

std::optional<BuilderPilot::Plan> BuilderPilot::Noticed(std::optional<Plan> wanted) {
    constexpr double kLate = 1.0;  // seconds between seeing a need and tapping for it
    const double now = eng::Time::TimeSinceStart();
    if (!wanted) {
        noticed_.reset();
        return std::nullopt;
    }
    // Once it is pressing the repair button it keeps at it without a second thought.
    const bool pressing = wanted->entry == kRepairButton && now < lastPress_ + 2.5;
    if (!pressing && (!noticed_ || !(*noticed_ == *wanted))) {
        noticed_ = wanted;
        noticedAt_ = now;
        return std::nullopt;
    }
    if (!pressing && now < noticedAt_ + kLate) return std::nullopt;
    noticed_.reset();
    if (wanted->entry == kRepairButton) lastPress_ = now;
    return wanted;
}

bool BuilderPilot::TapRepairButton() {
    eng::Input* input = eng::Input::Active();
    auto it = UiManager::Ins().uidic.find(PanelName::GamePanel);
    UiBase* ui = it != UiManager::Ins().uidic.end() ? it->second.get() : nullptr;
    eng::GameObject* panel = ui ? &ui->gameObject() : nullptr;
    eng::Transform* button = panel ? panel->transform().FindDeep("btn_fixDoor") : nullptr;
    auto* rect = button ? button->gameObject().GetComponent<eng::RectTransform>() : nullptr;
    std::optional<eng::Vec2> at = rect ? tap_points::OfUi(*rect) : std::nullopt;
    if (!input || !at) return false;
    ++taps_;
    return tapper_.Tap(*input, *at);
}

void BuilderPilot::SortTiles(std::vector<Floor_F*>& turrets, std::vector<Floor_F*>& generators,
                             EmptyTiles& empty) const {
    for (auto& r : tiles_)
        if (Floor_F* f = r.get()) {
            if (f->Turret()) turrets.push_back(f);
            else if (f->Generator()) generators.push_back(f);
            else if (!f->isWeather) empty.Add(f);
        }
}

Floor_F* BuilderPilot::EmptyTiles::front() {
    if (!front_) {
        front_ = nullptr;
        for (Floor_F* f : tiles_)
            if (pilot_.OnScreen(f->transform().position())) {
                front_ = f;
                break;
            }
    }
    return *front_;
}

Floor_F* BuilderPilot::EmptyTiles::back() {
    if (!back_) {
        back_ = nullptr;
        for (auto it = tiles_.rbegin(); it != tiles_.rend(); ++it)
            if (pilot_.OnScreen((*it)->transform().position())) {
                back_ = *it;
                break;
            }
    }
    return *back_;
}

bool BuilderPilot::OnScreen(eng::Vec2 world) const {
    // A player taps what it sees: some rooms reach past the screen's edge or under a button.
    std::optional<eng::Vec2> at = tap_points::OfWorld(world);
    if (!at || at->x < kEdge || at->y < kEdge || at->x > 720 - kEdge || at->y > 1280 - kEdge) return false;
    eng::Scene& scene = gameObject().scene();
    return eng::UiSystem::For(scene).Raycast(scene, *at) == nullptr;
}

bool BuilderPilot::TapWorld(eng::Vec2 world) {
    eng::Input* input = eng::Input::Active();
    std::optional<eng::Vec2> at = tap_points::OfWorld(world);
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
            if (strategy == Strategy::Novice) plan = Noticed(plan);
            if (plan && plan->entry == kRepairButton) {
                TapRepairButton();  // a button of the match screen: no menu to read
                return;
            }
            if (!plan || !TapWorld(plan->world)) return;
            plan_ = *plan;
            phase_ = Phase::MenuOpening;
            look_ = 0;
            return;
        }
        case Phase::MenuOpening: {
            look_ += eng::Time::UnscaledDeltaTime();
            if (look_ < kLook) return;  // the tap lands, the menu opens, the player reads it
            look_ = 0;
            phase_ = Phase::Pressing;
            frames_ = 0;
            ClickTipsPanel* menu = ClickTipsPanel::Get();
            eng::RectTransform* list = menu ? menu->Content() : nullptr;
            eng::Transform* entry = list && menu->IsShown() ? list->transform().GetChild(plan_.entry) : nullptr;
            auto* goods = entry ? entry->gameObject().GetComponent<Goods_obj>() : nullptr;
            eng::Button* button = goods ? goods->MainButton() : nullptr;
            auto* rect = button ? button->gameObject().GetComponent<eng::RectTransform>() : nullptr;
            std::optional<eng::Vec2> at = rect ? tap_points::OfUi(*rect) : std::nullopt;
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
