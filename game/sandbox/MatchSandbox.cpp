#include "game/sandbox/MatchSandbox.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetStore.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "game/world/WorldLayers.h"
#include "engine/render/FollowCamera.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"
#include "game/builds/Chair_C.h"
#include "game/builds/Door_D.h"
#include "game/roles/RoleBlood.h"
#include "game/config/ConfigTools.h"
#include "game/core/GameMain.h"
#include "game/core/MessageManager.h"
#include "game/core/MyTools.h"
#include "game/core/ResManager.h"
#include "game/core/TimeManager.h"
#include "game/core/UiManager.h"
#include "engine/time/Random.h"
#include "game/roles/NPCControl.h"
#include "game/roles/RoleManager.h"
#include "game/roles/SelfRole.h"
#include "game/ui/match/GamePanel.h"
#include "game/world/DataCenter.h"
#include "game/world/MapBuilder.h"
#include "game/world/MapManager.h"

namespace MatchSandbox {

namespace {

eng::GameObject* Find(eng::GameObject* root, const char* path) {
    eng::Transform* t = root ? root->transform().Find(path) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

// The main scene without its start-up component: the sandbox does the hand-over itself and
// opens no loading panel.
eng::GameObject* MainSceneParts() {
    auto asset = eng::AssetStore::Get().Load<eng::JsonAsset>(GameMain::kMainScene);
    if (!asset) {
        eng::Log::Error("main scene '{}' is missing", GameMain::kMainScene);
        return nullptr;
    }
    nlohmann::json tmpl = asset->json;
    if (auto it = tmpl.find("components"); it != tmpl.end() && it->is_array()) {
        nlohmann::json kept = nlohmann::json::array();
        for (auto& c : *it)
            if (c.value("type", "") != "GameMain") kept.push_back(c);
        *it = kept;
    }
    return eng::InstantiateJson(tmpl);
}

}  // namespace

std::string RoomText(const eng::GameObject* room) {
    if (!room) return "0 room 0";
    const eng::Transform* rooms = room->transform().parent();
    int n = 0;
    if (rooms)
        for (int i = 0; i < rooms->childCount(); ++i)
            if (rooms->GetChild(i) == &room->transform()) n = i;
    return fmt::format("{} room {}", room->GetInstanceID(), n);
}

MatchDriver* Create(const Options& options, EventSink sink) {
    eng::GameObject* root = MainSceneParts();
    if (!root) return nullptr;
    // What GameMain hands over when the main scene is created.
    eng::GameObject* canvas = Find(root, "Canvas");
    MyTools::Ins()._canvas = canvas;
    eng::GameObject* cam = Find(root, "WorldCamera");
    eng::GameObject* ui = Find(root, "UICamera");
    MyTools::Ins()._cameraMain = cam ? cam->GetComponent<eng::Camera>() : nullptr;
    MyTools::Ins()._cameraUI = ui ? ui->GetComponent<eng::UICamera>() : nullptr;
    ResManager::Ins()._bloodPoint = Find(root, "Canvas/BloodPoint");
    ResManager::Ins()._onePoint = Find(root, "Canvas/OnePoint");
    ResManager::Ins()._spareRole = Find(root, "SpareRole");
    eng::GameObject* follow = Find(root, "WorldCamera");
    DataCenter::Ins()._followCamera = follow ? follow->GetComponent<eng::FollowCamera>() : nullptr;
    DataCenter::Ins()._cineBox = Find(root, "WorldCamera/Bounds");
    UiManager::Ins().ResetForTests();  // takes the canvas just handed over

    auto* driver = root->AddComponent<MatchDriver>();
    driver->options = options;
    driver->sink = std::move(sink);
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
    MessageManager& bus = MessageManager::Ins();
    bus.AddMessageListen(LocalMsg::PlayerSit, this, &MatchDriver::OnPlayerSit);
    bus.AddMessageListen(LocalMsg::NPCDie, this, &MatchDriver::OnNpcDie);
    bus.AddMessageListen(LocalMsg::DoorDie, this, &MatchDriver::OnDoorDie);
    bus.AddMessageListen(LocalMsg::MonsterDie, this, &MatchDriver::OnMonsterDie);
    bus.AddMessageListen(LocalMsg::GameOver, this, &MatchDriver::OnGameOver);
    listening_ = true;
    GamePanel::clockEvents = [this](const std::string& e) { Emit(e); };
    Role::NPCControl::sitEvents = [this](Role::NPCControl& rival, eng::GameObject& room) {
        const std::string text = RoomText(&room);
        rivalRoom_[rival.gameObject().GetInstanceID()] = text;
        Emit("rival-sit " + text);
    };
}

void MatchDriver::OnDestroy() {
    GamePanel::clockEvents = nullptr;
    Role::NPCControl::sitEvents = nullptr;
    if (options.gameClock && TimeManager::Ins().OnGameClock()) TimeManager::Ins().UseWallClock();
    if (!listening_) return;
    MessageManager& bus = MessageManager::Ins();
    bus.RemoveMessageListen(LocalMsg::PlayerSit, this, &MatchDriver::OnPlayerSit);
    bus.RemoveMessageListen(LocalMsg::NPCDie, this, &MatchDriver::OnNpcDie);
    bus.RemoveMessageListen(LocalMsg::DoorDie, this, &MatchDriver::OnDoorDie);
    bus.RemoveMessageListen(LocalMsg::MonsterDie, this, &MatchDriver::OnMonsterDie);
    bus.RemoveMessageListen(LocalMsg::GameOver, this, &MatchDriver::OnGameOver);
}

void MatchDriver::Update() {
    TimeManager::Ins().UpdateTimer();
    if (opened_) {
        Watch();
        HoldPlayerDoor();
        return;
    }
    ConfigTools& config = ConfigTools::Ins();
    if (!config.isReady) {
        if (++waitFrames_ == 600) eng::Log::Error("sandbox: the balance tables are still not read");
        return;
    }
    opened_ = true;
    if (!OpenMatch()) {
        over_ = true;
        return;
    }
}

bool MatchDriver::OpenMatch() {
    DataCenter& dc = DataCenter::Ins();
    RoleManager& rm = RoleManager::Ins();
    const char* map = options.endless ? "Plane2" : "Planetxt";
    // What the main menu and the matchmaking screen leave behind.
    dc.SelectPattern = map;
    dc.SelectRoleIndex = options.skin;
    rm.TrueWuJing = options.endless;
    if (!options.endless) {
        // What matchmaking draws: five rival faces from 1 to 9, then the player's skin.
        dc.list_Head.clear();
        for (int i = 0; i < 5; ++i) dc.list_Head.push_back(eng::Random::RangeInclusive(1, 9));
        dc.list_Head.push_back(options.skin);
    }
    eng::GameObject* grid = BuildMapObject(map);
    if (!grid) return false;
    dc._grid = grid;
    if (options.endless)
        dc.InitEndlessData();
    else
        dc.InitCommonData();
    dc.ResetMoney();
    dc.ResetPower();
    if (eng::Transform* rooms = grid->transform().GetChild(2))
        for (eng::Transform* room : rooms->children())
            if (eng::Transform* door = room->Find("Door")) doorRoom_[door->gameObject().GetInstanceID()] = room->gameObject().GetInstanceID();

    UiManager::Ins().OpenUI(PanelName::GamePanel);
    auto it = UiManager::Ins().uidic.find(PanelName::GamePanel);
    panel_ = it != UiManager::Ins().uidic.end() ? dynamic_cast<GamePanel*>(it->second.get()) : nullptr;
    if (!panel_ || !panel_->IsStart()) {
        eng::Log::Error("sandbox: the match panel did not start its clock");
        return false;
    }
    clockStarted_ = true;
    clockStart_ = eng::Time::TimeSinceStart();
    if (onClockStart) onClockStart();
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

double MatchDriver::ClockTime() const { return clockStarted_ ? eng::Time::TimeSinceStart() - clockStart_ : 0; }

Role::SelfRole* MatchDriver::Player() const {
    eng::GameObject* p = RoleManager::Ins().RoleMain();
    return p ? p->GetComponent<Role::SelfRole>() : nullptr;
}

void MatchDriver::Emit(const std::string& e) const {
    if (sink) sink(ClockTime(), e);
}

void MatchDriver::OnPlayerSit(int) {
    eng::GameObject* room = DataCenter::Ins().CityPlayer.get();
    Emit(fmt::format("sit {}", room ? room->GetInstanceID() : 0));
}

void MatchDriver::OnDoorDie(int door) {
    auto it = doorRoom_.find(door);
    Emit(fmt::format("door-broken {}", it != doorRoom_.end() ? it->second : 0));
}

void MatchDriver::OnMonsterDie(int) { Emit("monster-died"); }

void MatchDriver::OnNpcDie(int rival) {
    auto it = rivalRoom_.find(rival);
    Emit("rival-died " + (it != rivalRoom_.end() ? it->second : RoomText(nullptr)));
}

void MatchDriver::OnGameOver(bool won) {
    ++gameOvers_;
    over_ = true;
    won_ = won;
    Emit(won ? "gameover won" : "gameover lost");
}

// Autopilot ----------------------------------------------------------------------------------

namespace {
constexpr eng::Key kKeys[4] = {eng::Key::W, eng::Key::A, eng::Key::S, eng::Key::D};
}

bool Autopilot::Plan() {
    DataCenter& dc = DataCenter::Ins();
    eng::GameObject* map = dc._grid.get();
    eng::GameObject* birth = dc.BirthPoint.get();
    if (!map || !birth) return false;
    eng::Transform* rooms = map->transform().GetChild(2);
    if (!rooms) return false;
    std::stack<MapPoint> best;
    size_t bestLen = std::numeric_limits<size_t>::max();
    for (int r = 1; r < rooms->childCount(); ++r) {
        if (roomIndex > 0 && r != roomIndex) continue;
        eng::Transform* chair = rooms->GetChild(r)->Find("Chair");
        if (!chair) continue;
        // The way tile under the bed (the map's own beds work it out on their first frame,
        // before the tiles are in the physics world).
        eng::Collider2D* found[16] = {};
        const eng::Vec2 at = chair->position();
        const int n = eng::Physics2D::OverlapCircle(at, 0.7f, 1u << WorldLayers::Get("Way"), found);
        int goal = 0;
        float near = std::numeric_limits<float>::max();
        for (int i = 0; i < n; ++i) {
            const eng::Vec2 d = found[i]->transform().position() - at;
            if (d.x * d.x + d.y * d.y < near) {
                near = d.x * d.x + d.y * d.y;
                goal = found[i]->gameObject().GetInstanceID();
            }
        }
        if (!goal) continue;
        std::stack<MapPoint> path = MapManager::Ins().CreatAtPath(birth->GetInstanceID(), goal);
        if (!path.empty() && path.size() < bestLen) {
            bestLen = path.size();
            best = path;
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

void Autopilot::Release() {
    eng::Input* input = eng::Input::Active();
    for (int k = 0; k < 4; ++k)
        if (input && (held_ & (1 << k))) input->InjectKey(kKeys[k], false);
    held_ = 0;
}

void Autopilot::Update() {
    if (arrived_) return;
    eng::GameObject* player = RoleManager::Ins().RoleMain();
    auto* self = player ? player->GetComponent<Role::SelfRole>() : nullptr;
    if (!self) return;
    if (self->CityTarget()) {  // lying down
        arrived_ = true;
        Release();
        return;
    }
    waited_ += eng::Time::DeltaTime();
    if (waited_ < delay) return;
    if (!planned_) {
        planned_ = true;
        if (!Plan()) eng::Log::Error("autopilot: no way to a bed");
    }
    if (next_ >= way_.size()) {
        Release();
        return;
    }
    const eng::Vec2 here = player->transform().position();
    eng::Vec2 d = way_[next_] - here;
    while (std::fabs(d.x) < 0.06f && std::fabs(d.y) < 0.06f) {
        if (++next_ >= way_.size()) return;
        d = way_[next_] - here;
    }
    int want = 0;
    if (d.y > 0.05f) want |= 1;
    if (d.x < -0.05f) want |= 2;
    if (d.y < -0.05f) want |= 4;
    if (d.x > 0.05f) want |= 8;
    eng::Input* input = eng::Input::Active();
    if (!input) return;
    for (int k = 0; k < 4; ++k) {
        const bool w = want & (1 << k), h = held_ & (1 << k);
        if (w != h) input->InjectKey(kKeys[k], w);
    }
    held_ = want;
}

}  // namespace MatchSandbox
