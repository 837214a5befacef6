#include "game/sandbox/MatchSandbox.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetStore.h"
#include "engine/assets/JsonRead.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/scene/Template.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/GameMain.h"
#include "game/builds/BuildEvents.h"
#include "game/builds/Chair_C.h"
#include "game/builds/Door_D.h"
#include "game/config/ConfigTools.h"
#include "game/core/MessageManager.h"
#include "game/core/MyTools.h"
#include "game/core/PanelParts.h"
#include "game/core/PropBus.h"
#include "game/core/ResManager.h"
#include "game/core/TimeManager.h"
#include "game/core/UiManager.h"
#include "game/profile/Pre_PropData.h"
#include "game/roles/JoyStickControl.h"
#include "game/roles/MonsterRole.h"
#include "game/roles/NPCControl.h"
#include "game/roles/RoleBlood.h"
#include "game/roles/RoleManager.h"
#include "game/roles/SelfRole.h"
#include "game/ui/match/GameOverPanel.h"
#include "game/ui/match/GamePanel.h"
#include "game/ui/match/TryTipsPanel.h"
#include "game/ui/menu/LoadMainPanel.h"
#include "game/world/DataCenter.h"
#include "game/world/MapBuilder.h"
#include "game/world/MapManager.h"
#include "game/world/WayTiles.h"

namespace MatchSandbox {

namespace {

// The main scene without its start-up component: the sandbox does the hand-over itself (with
// the parts GameMain's entry names) and opens no loading panel.
eng::GameObject* MainSceneParts() {
    auto asset = eng::AssetStore::Get().Load<eng::JsonAsset>(GameMain::kMainScene);
    if (!asset) {
        eng::Log::Error("main scene '{}' is missing", GameMain::kMainScene);
        return nullptr;
    }
    nlohmann::json tmpl = asset->json;
    nlohmann::json gameMain = nlohmann::json::object();
    if (auto it = tmpl.find("components"); it != tmpl.end() && it->is_array()) {
        nlohmann::json kept = nlohmann::json::array();
        for (auto& c : *it)
            if (!c.is_object() || eng::json_read::As<std::string>(c.value("type", nlohmann::json())) != "GameMain")
                kept.push_back(c);
            else gameMain = c;
        *it = kept;
    }
    eng::GameObject* root = eng::InstantiateJson(tmpl);
    if (root) GameMain::HandOver(GameMain::PartsNamedIn(gameMain, *root));
    return root;
}

}  // namespace

MatchDriver* Create(const Options& options, EventSink sink) {
    eng::GameObject* root = MainSceneParts();
    if (!root) return nullptr;
    UiManager::Ins().ResetForTests();  // takes the canvas just handed over

    auto* driver = root->AddComponent<MatchDriver>();
    driver->options = options;
    driver->sink = sink;
    auto* reporter = root->AddComponent<MatchReporter>();
    reporter->sink = std::move(sink);
    reporter->clock = [driver] { return driver->ClockTime(); };
    driver->reporter_ = reporter;
    return driver;
}

// MatchDriver --------------------------------------------------------------------------------

void MatchDriver::Start() {
    ConfigTools& config = ConfigTools::Ins();
    config.InitConfigData();
    config.StartReadingAll(*this);
    RoleManager::Ins().InitRole();
    // What GameMain does at start: the timed actions, delivered every frame from Update.
    if (options.gameClock) TimeManager::Ins().UseGameClock();
    TimeManager::Ins().Init();
    GameOverPanel::backToMenu = [this] { reopen_ = true; };
    GamePanel::backToMenu = [this] { reopen_ = true; };
    // The profile, as the loading screen loads it: the reward buttons pay into it and save it.
    if (!DataCenter::Ins().player_data) StartRoutine(MyTools::Ins().SaveToPPath());
    if (options.watchTables) tableWatch_ = std::make_unique<TableWatch>(eng::AssetStore::Get().Root() / "Config");
}

void MatchDriver::WatchTables() {
    if (!tableWatch_) return;
    constexpr float kLookEvery = 0.5f;  // seconds; a look reads six file stamps
    tableLook_ += eng::Time::UnscaledDeltaTime();
    if (tableLook_ < kLookEvery) return;
    tableLook_ = 0;
    for (const TableWatch::Seen& seen : tableWatch_->Poll()) {
        const std::string tip = seen.error.empty() ? fmt::format("已更新 {}，下局生效", seen.file)
                                                   : fmt::format("{} 有错，未采用", seen.file);
        MessageManager::Ins().BroadCast(LocalMsg::ShowTipsText, tip);
        Emit(seen.error.empty() ? "tables-read " + seen.file : "tables-refused " + seen.file + " " + seen.error);
    }
}

void MatchDriver::ApplyTables() {
    if (!tableWatch_ || !tableWatch_->Pending()) return;
    for (const std::string& file : tableWatch_->Apply()) Emit("tables-applied " + file);
}

void MatchDriver::OnDestroy() {
    if (options.gameClock && TimeManager::Ins().OnGameClock()) TimeManager::Ins().UseWallClock();
    GameOverPanel::backToMenu = nullptr;
    GamePanel::backToMenu = nullptr;
}

namespace {
double WallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void MatchDriver::Fail(std::string why) {
    eng::Log::Error("sandbox: {}", why);
    error_ = std::move(why);
    over_ = true;
}

void MatchDriver::Update() {
    TimeManager::Ins().UpdateTimer();
    WatchTables();
    if (reopen_) {  // a reward button took the player "back to the menu": a fresh match
        reopen_ = false;
        over_ = false;
        ApplyTables();
        OpenMatch();
        return;
    }
    if (opened_) {
        Watch();
        HoldPlayerDoor();
        return;
    }
    if (Failed()) return;
    ConfigTools& config = ConfigTools::Ins();
    if (!config.isReady) {
        // The tables are read in the background: wait by the wall clock, not for ever.
        if (waitStart_ < 0) waitStart_ = WallSeconds();
        if (WallSeconds() - waitStart_ >= tableWaitSeconds)
            Fail(fmt::format("the balance tables were not read in {} s", tableWaitSeconds));
        return;
    }
    if (config.list_DoorDataList.empty() || config.list_ChairDataList.empty() || config.list_MonsterDataList.empty()) {
        Fail("the balance tables are unreadable (no door, bed or monster rows)");
        return;
    }
    if (options.seed) {
        // The same match from the same seed, however many frames the table reader took: open on
        // a frame that ends a fixed step, with the random numbers started afresh.
        if (scene().fixedStepFraction() > 1e-3f) return;
        eng::Random::Seed(*options.seed);
    }
    if (OpenMatch()) opened_ = true;
}

bool MatchDriver::OpenMatch() {
    // What the last match left of the rivals' watch and books goes with it.
    doorHeld_ = watchRivalFound_ = false;
    watched_.reset();
    DataCenter& dc = DataCenter::Ins();
    RoleManager& rm = RoleManager::Ins();
    const char* map = options.endless ? "Plane2" : "Planetxt";
    // What the main menu and the matchmaking screen leave behind.
    dc.SelectPattern = map;
    dc.SelectRoleIndex = options.skin;
    rm.TrueWuJing = options.endless;
    if (matches_ == 0) PreparePanels();
    NoteProps();
    dc.mainMusicInit += 1;  // the ready button: a later match plays the countdown sound again
    if (!options.endless && dc.list_Head.empty()) {
        // The matchmaking screen's faces: five rivals drawn from 1..9, then the player's skin.
        for (int i = 0; i < 5; ++i) dc.list_Head.push_back(eng::Random::RangeInclusive(1, 9));
        dc.list_Head.push_back(options.skin);
    }
    eng::GameObject* grid = BuildMapObject(map);
    if (!grid) {
        Fail(fmt::format("the map {} could not be built", map));
        return false;
    }
    dc._grid = grid;
    if (options.endless) dc.InitEndlessData();
    else dc.InitCommonData();
    dc.ResetMoney();
    dc.ResetPower();
    if (MatchReporter* r = reporter_.get()) r->Sync();  // the new map's rooms, before its first line

    UiManager::Ins().OpenUI(PanelName::GamePanel);
    auto it = UiManager::Ins().uidic.find(PanelName::GamePanel);
    panel_ = it != UiManager::Ins().uidic.end() ? dynamic_cast<GamePanel*>(it->second.get()) : nullptr;
    if (!panel_ || !panel_->IsStart()) {
        Fail("the match panel did not start its clock");
        return false;
    }
    if (!clockStarted_) clockStart_ = eng::Time::TimeSinceStart();  // one clock over every match of the run
    clockStarted_ = true;
    if (matches_++ == 0 && onClockStart) onClockStart();
    return true;
}

void MatchDriver::HoldPlayerDoor() {
    if (!options.holdPlayerDoor || doorHeld_) return;
    eng::GameObject* room = DataCenter::Ins().CityPlayer.get();
    if (!room) return;
    doorHeld_ = true;
    for (auto* d : room->GetComponentsInChildren<Door_D>())
        if (d->Blood()) d->Blood()->SetInv(true);
}

void MatchDriver::Watch() {
    if (options.watchRival < 0) return;
    eng::FollowCamera* follow = DataCenter::Ins()._followCamera.get();
    if (!follow) return;
    if (!watched_) {
        if (clockStarted_ && watchRivalFound_) {  // it died: the camera stays on its room
            follow->SetTarget(nullptr);
            return;
        }
        for (auto& r : RoleManager::Ins().Role_list)
            if (r && r->name() == fmt::format("Npc{}", options.watchRival)) watched_ = r;
        watchRivalFound_ = static_cast<bool>(watched_);
    }
    if (eng::GameObject* r = watched_.get()) follow->SetTarget(r);
}

void MatchDriver::PreparePanels() {
    // As the loading screen leaves them: created, listening, hidden (the overlay stays on top).
    LoadMainPanel::PrepareMatchPanels();
}

void MatchDriver::NoteProps() {
    if (options.props.empty()) return;
    DataCenter& dc = DataCenter::Ins();
    if (!dc.pre_PropData) dc.pre_PropData = std::make_shared<Pre_PropData>();
    Pre_PropData& table = *dc.pre_PropData;
    for (auto [slot, number] : options.props) {
        if (slot < 0 || slot > 6) {
            eng::Log::Error("sandbox: no prop slot {}", slot);
            continue;
        }
        if (slot == 5) {  // the box: one of the five plain props, with the box's number
            const int a = eng::Random::RangeInclusive(0, 4);
            table.bool_list[static_cast<size_t>(a)] = true;
            table.num_list[static_cast<size_t>(a)] = number;
            number = a;
        }
        table.bool_list[static_cast<size_t>(slot)] = true;
        table.num_list[static_cast<size_t>(slot)] = number;
    }
}

void MatchDriver::LateUpdate() {
    if (traceEvery > 0 && clockStarted_ && !Over())
        if (MatchReporter* r = reporter_.get()) r->Trace(traceEvery);
}

double MatchDriver::ClockTime() const { return clockStarted_ ? eng::Time::TimeSinceStart() - clockStart_ : 0; }

Role::SelfRole* MatchDriver::Player() const {
    eng::GameObject* p = RoleManager::Ins().RoleMain();
    return p ? p->GetComponent<Role::SelfRole>() : nullptr;
}

void MatchDriver::Emit(const std::string& e) const {
    if (MatchReporter* r = reporter_.get()) r->Emit(e);
}

// Autopilot ----------------------------------------------------------------------------------

bool Autopilot::Plan() {
    DataCenter& dc = DataCenter::Ins();
    eng::GameObject* map = dc._grid.get();
    eng::GameObject* birth = dc.BirthPoint.get();
    if (!map || !birth) return false;
    eng::Transform* rooms = map->transform().GetChild(2);
    if (!rooms) return false;
    size_t bestLen = std::numeric_limits<size_t>::max();
    bool bestCompact = false;
    for (int r = 1; r < rooms->childCount(); ++r) {
        if (roomIndex > 0 && r != roomIndex) continue;
        eng::Transform* chair = rooms->GetChild(r)->Find("Chair");
        if (!chair) continue;
        eng::Transform* door = rooms->GetChild(r)->Find("Door");
        const bool compact = door && eng::Vec2::Distance(door->position(), chair->position()) <= kCompactRoom;
        if (preferCompact && bestCompact && !compact) continue;
        // The way tile under the bed (the map's own beds work it out on their first frame,
        // before the tiles are in the physics world).
        const int goal = way_tiles::NearestWithin(chair->position(), 0.7f);
        if (!goal) continue;
        std::stack<MapPoint> path = MapManager::Ins().CreatAtPath(birth->GetInstanceID(), goal);
        const bool better = preferCompact && compact && !bestCompact;
        if (!path.empty() && (path.size() < bestLen || better)) {
            bestLen = path.size();
            bestCompact = compact;
            way_.clear();
            // The bed itself is the last point: lying down happens on touching it.
            while (!path.empty()) {
                if (eng::GameObject* t = path.top().pos.get()) way_.push_back(t->transform().position());
                path.pop();
            }
            way_.push_back(chair->position());
        }
    }
    next_ = 0;
    return !way_.empty();
}

void Autopilot::Lift() {
    if (!down_) return;
    if (eng::Input* input = eng::Input::Active()) input->InjectTouch(eng::TouchAction::Up, finger, at_);
    down_ = false;
}

void Autopilot::Point(eng::Vec2 direction) {
    eng::Input* input = eng::Input::Active();
    if (!input) return;
    if (!down_) {
        // The joystick's base comes to the finger; the drag from there points the knob.
        input->InjectTouch(eng::TouchAction::Down, finger, kPress);
        down_ = true;
        at_ = kPress;
    }
    // Screen y points down, the world's up.
    const eng::Vec2 to{kPress.x + direction.x * kReach, kPress.y - direction.y * kReach};
    if (to == at_) return;
    input->InjectTouch(eng::TouchAction::Move, finger, to);
    at_ = to;
}

void Autopilot::TakeReward() {
    eng::Input* input = eng::Input::Active();
    if (tapping_ > 0) {
        --tapping_;
        return;
    }
    if (!input) return;
    auto& panels = UiManager::Ins().uidic;
    auto it = panels.find(PanelName::GameOverPanel);
    auto* over = it != panels.end() ? dynamic_cast<GameOverPanel*>(it->second.get()) : nullptr;
    auto tips = panels.find(PanelName::TryTipsPanel);
    auto* offers = tips != panels.end() ? dynamic_cast<TryTipsPanel*>(tips->second.get()) : nullptr;
    // An offer stops the game: take it after a second's look, as a player would.
    const bool offered = offers && (offers->GiftShown() || offers->PropOfferShown());
    offerFrames_ = offered ? offerFrames_ + 1 : 0;
    UiBase* target = nullptr;
    const char* button = nullptr;
    if (offered && offerFrames_ >= 60) {
        target = offers;
        button = offers->GiftShown() ? "btnLookV" : "btn_GetProp";
    } else if (over && over->Shown() && over->AnimationDone()) {
        target = over;
        button = "btn_Next";
    }
    if (!target) return;
    eng::Transform* b = target->transform().FindDeep(button);
    auto* rect = b ? b->gameObject().GetComponent<eng::RectTransform>() : nullptr;
    eng::Vec2 corners[4];
    if (!rect || !rect->ScreenCorners(corners)) return;
    const eng::Vec2 at{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    input->InjectTouch(eng::TouchAction::Down, 9, at);
    input->InjectTouch(eng::TouchAction::Up, 9, at);
    tapping_ = 30;  // then wait a moment before looking again
}

void Autopilot::Update() {
    TakeReward();
    eng::GameObject* player = RoleManager::Ins().RoleMain();
    if (player && player != player_.get()) {  // a fresh match: walk again
        player_ = player;
        way_.clear();
        next_ = 0;
        waited_ = 0;
        planned_ = arrived_ = false;
    }
    if (arrived_) return;
    auto* self = player ? player->GetComponent<Role::SelfRole>() : nullptr;
    if (!self) return;
    if (self->CityTarget()) {  // lying down
        arrived_ = true;
        Lift();
        return;
    }
    waited_ += eng::Time::DeltaTime();
    if (waited_ < delay) return;
    // A thumb goes down once the joystick is on the screen (the player makes it on its first frame).
    eng::GameObject* anchor = ResManager::Ins()._onePoint.get();
    auto* joy = anchor ? anchor->GetComponentInChildren<JoyStickControl>() : nullptr;
    if (!joy || !joy->isActiveAndEnabled()) return;
    if (!planned_) {
        planned_ = true;
        if (!Plan()) eng::Log::Error("autopilot: no way to a bed");
    }
    if (next_ >= way_.size()) {
        Lift();
        return;
    }
    const eng::Vec2 here = player->transform().position();
    eng::Vec2 d = way_[next_] - here;
    while (std::fabs(d.x) < 0.06f && std::fabs(d.y) < 0.06f) {
        if (++next_ >= way_.size()) return;
        d = way_[next_] - here;
    }
    // Eight ways, as a thumb steers along corridors: each axis pushed or not.
    eng::Vec2 dir;
    if (d.y > 0.05f) dir.y += 1;
    if (d.x < -0.05f) dir.x -= 1;
    if (d.y < -0.05f) dir.y -= 1;
    if (d.x > 0.05f) dir.x += 1;
    const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    Point(len > 0 ? dir * (1.f / len) : eng::Vec2{});
}

}  // namespace MatchSandbox
