#include "game/ui/match/MatchGuide.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/builds/Door_D.h"
#include "game/builds/Floor_F.h"
#include "game/core/MyTools.h"
#include "game/core/PanelParts.h"
#include "game/core/ResManager.h"
#include "game/profile/Progress.h"
#include "game/roles/RoleManager.h"
#include "game/ui/match/GamePanel.h"
#include "game/world/DataCenter.h"

std::function<void(const std::string&)> MatchGuide::hintEvents;

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kEdgeInset = 64.f;   // canvas units kept between the edge arrow and the screen's edge
constexpr float kAboveGoal = 80.f;   // an arrow with its goal on screen hovers this far above it
constexpr float kGoalMargin = 40.f;  // a goal this close to the edge counts as off the screen
// Where the match panel's controls leave the map in sight (screen pixels of 720 x 1280).
constexpr float kClearLeft = 30, kClearRight = 560, kClearTop = 440, kClearBottom = 1120;

float Dist2(eng::Vec2 a, eng::Vec2 b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

eng::Transform* Rooms() {
    eng::GameObject* map = DataCenter::Ins()._grid.get();
    return map ? map->transform().GetChild(2) : nullptr;
}

// The door of a room the player may still take: open, or shut behind the player (a door shuts
// once its first comer has passed); nullptr otherwise.
Door_D* DoorInto(eng::Transform& room, eng::GameObject& player) {
    eng::Transform* d = room.Find("Door");
    Door_D* door = d ? d->gameObject().GetComponent<Door_D>() : nullptr;
    if (!door || door->IsDie()) return nullptr;
    if (!door->IsClose()) return door;
    return door->MasterTrs() == &player.transform() ? door : nullptr;
}

// A bed spot nobody lies on (lying down takes the spot away), or nullptr.
eng::Transform* FreeBed(eng::Transform& room) {
    for (eng::Transform* c : room.children())
        if (c->gameObject().CompareTag("chair")) return c;
    return nullptr;
}

eng::GameObject* Spawn(const char* prefab) {
    eng::GameObject* map = DataCenter::Ins()._grid.get();
    if (!map) return nullptr;
    eng::GameObject* o = eng::Instantiate(ResManager::FullPath(prefab, ResFile::Prefab), &map->transform());
    if (o) o->SetActive(false);
    return o;
}

void Show(eng::GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}
}  // namespace

void MatchGuide::Awake() {
    if (eng::Transform* a = transform().FindDeep("img_GuideArrow")) {
        arrow_ = a->gameObject().GetComponent<eng::Image>();
        a->gameObject().SetActive(false);
    } else {
        eng::Log::Error("MatchGuide: missing control img_GuideArrow");
    }
    bus_.Listen(LocalMsg::PlayerSit, this, &MatchGuide::OnPlayerSit)
        .Listen(LocalMsg::GameOver, this, &MatchGuide::OnGameOver);
}

void MatchGuide::OnDestroy() {
    bus_.Clear();
    End();
}

void MatchGuide::Begin() {
    End();
    saidBed_ = false;
    phase_ = CurrentProgress().hasLainDown ? Phase::Off : Phase::Bed;
    // Made for every match, shown or not, so a match's objects and their identities do not
    // depend on the player's progress (a seed replays the same match either way).
    glow_ = Spawn("GuideGlow");
    hint_ = Spawn("GuideHint");
}

bool MatchGuide::GlowShown() const { return glow_ && glow_->activeSelf(); }
bool MatchGuide::BuildHintShown() const { return hint_ && hint_->activeSelf(); }

bool MatchGuide::ArrowShown() const { return arrow_ && arrow_->gameObject().activeSelf(); }
eng::Vec2 MatchGuide::GlowAt() const { return glow_ ? glow_->transform().position() : eng::Vec2{}; }

void MatchGuide::Say(const char* name) {
    if (hintEvents) hintEvents(std::string("hint ") + name);
}

void MatchGuide::Update() {
    const float dt = eng::Time::DeltaTime();
    clock_ += dt;
    if (phase_ == Phase::Bed) StepBed();
    else if (phase_ == Phase::BuildNext) ShowBuildHint();  // the frame after lying down: the room is the player's
    else if (phase_ == Phase::Build) StepBuild(dt);
}

void MatchGuide::StepBed() {
    // The countdown is over without the player in a bed: the earthquake takes over.
    const GamePanel* panel = GetComponent<GamePanel>();
    if (panel &&
        (!panel->IsStart() || (panel->NowType() != TimeType::RidTime && panel->NowType() != TimeType::FreeTime))) {
        EndBed();
        phase_ = Phase::Off;
        return;
    }
    eng::GameObject* player = RoleManager::Ins().RoleMain();
    eng::Transform* rooms = Rooms();
    if (!player || !rooms) return;
    // The nearest doorway, by a straight line, of a room the player may still take.
    const eng::Vec2 from = player->transform().position();
    eng::GameObject* best = nullptr;
    eng::Vec2 bestGap;
    float bestD = std::numeric_limits<float>::max();
    for (eng::Transform* room : rooms->children()) {
        Door_D* door = DoorInto(*room, *player);
        eng::Transform* bed = door ? FreeBed(*room) : nullptr;
        if (!bed) continue;
        // Through the doorway; once the door has shut behind the player, the bed itself.
        const eng::Vec2 gap = door->IsClose() ? bed->position() : door->GapPosition();
        if (const float d = Dist2(from, gap); d < bestD) {
            bestD = d;
            best = &room->gameObject();
            bestGap = gap;
        }
    }
    if (!best) {
        EndBed();
        return;
    }
    room_ = best;
    if (eng::GameObject* g = glow_.get()) {
        if (g->transform().position() != bestGap) g->transform().SetPosition(bestGap);
        Show(g, true);
        const float s = 1.f + 0.12f * std::sin(clock_ * 2.f * kPi);
        g->transform().SetLocalScale({s, s});
    }
    PlaceArrow(bestGap);
    if (!saidBed_) {
        saidBed_ = true;
        Say("bed");
    }
}

void MatchGuide::PlaceArrow(eng::Vec2 world) {
    eng::Image* arrow = arrow_.get();
    eng::Camera* cam = MyTools::Ins()._cameraMain.get();
    eng::GameObject* canvasObj = MyTools::Ins()._canvas.get();
    eng::Canvas* canvas = canvasObj ? canvasObj->GetComponent<eng::Canvas>() : nullptr;
    if (!arrow || !cam || !canvas) return;
    if (!arrow->gameObject().activeSelf()) arrow->gameObject().SetActive(true);
    // Canvas units: origin at the centre, y up.
    const eng::Vec2 goal = canvas->ScreenToCanvas(cam->WorldToScreenPoint(world));
    const eng::Vec2 half = canvas->size() * 0.5f;
    const float bob = 10.f * std::sin(clock_ * 2.f * kPi * 1.5f);
    eng::Vec2 at;
    float degrees = 0;  // the picture points down
    if (std::fabs(goal.x) < half.x - kGoalMargin && std::fabs(goal.y) < half.y - kGoalMargin) {
        at = {goal.x, goal.y + kAboveGoal + bob};
    } else {
        // On the edge, on the line from the screen's middle to the goal, turned toward it.
        const eng::Vec2 box{half.x - kEdgeInset, half.y - kEdgeInset};
        const float k =
            std::min(box.x / std::max(std::fabs(goal.x), 1e-3f), box.y / std::max(std::fabs(goal.y), 1e-3f));
        at = goal * k;
        const float len = std::sqrt(goal.x * goal.x + goal.y * goal.y);
        if (len > 0) at = at - goal * (bob / len);
        degrees = std::atan2(goal.y, goal.x) * 180.f / kPi + 90.f;
    }
    auto& rect = arrow->rectTransform();
    rect.SetAnchoredPosition(at);
    arrow->transform().SetLocalRotation(degrees);
}

void MatchGuide::EndBed() {
    if (eng::Image* a = arrow_.get()) a->gameObject().SetActive(false);
    Show(glow_.get(), false);
    room_.reset();
}

void MatchGuide::OnPlayerSit(int) {
    if (!CurrentProgress().hasLainDown) {
        CurrentProgress().hasLainDown = true;
        MyTools::Ins().SaveProgress();
    }
    if (phase_ != Phase::Bed) return;
    EndBed();
    phase_ = Phase::BuildNext;
}

void MatchGuide::ShowBuildHint() {
    phase_ = Phase::Off;
    eng::GameObject* room = DataCenter::Ins().CityPlayer.get();
    eng::GameObject* player = RoleManager::Ins().RoleMain();
    if (!room || !player) return;
    // The free tile nearest the bed the player lies on, among those the panel's controls leave
    // in sight (the props bar on the right, the purse and portraits on top) when there are any.
    const eng::Vec2 bed = player->transform().position();
    eng::Camera* cam = MyTools::Ins()._cameraMain.get();
    auto inSight = [cam](eng::Vec2 world) {
        if (!cam) return true;
        const eng::Vec2 s = cam->WorldToScreenPoint(world);  // 720 x 1280, origin top-left
        return s.x > kClearLeft && s.x < kClearRight && s.y > kClearTop && s.y < kClearBottom;
    };
    Floor_F* best = nullptr;
    float bestD = std::numeric_limits<float>::max();
    bool bestSeen = false;
    for (eng::Transform* c : room->transform().children()) {
        auto* tile = c->gameObject().GetComponent<Floor_F>();
        if (!tile || tile->GetExistBuild()) continue;
        const bool seen = inSight(tile->transform().position());
        const float d = Dist2(bed, tile->transform().position());
        if ((seen && !bestSeen) || (seen == bestSeen && d < bestD)) {
            bestD = d;
            best = tile;
            bestSeen = seen;
        }
    }
    if (!best) return;
    tile_ = best;
    eng::GameObject* hint = hint_.get();
    if (!hint) return;
    hint->transform().SetPosition(best->transform().position());
    Show(hint, true);
    hintLeft_ = kBuildHintSeconds;
    phase_ = Phase::Build;
    Say("build");
}

void MatchGuide::StepBuild(float dt) {
    hintLeft_ -= dt;
    Floor_F* tile = tile_.get();
    if (hintLeft_ <= 0 || !tile || tile->GetExistBuild() || !BuildHintShown()) {
        End();
        return;
    }
    if (eng::GameObject* h = hint_.get())
        for (eng::Transform* c : h->transform().children())
            c->SetLocalPosition({0, 0.55f + 0.15f * std::fabs(std::sin(clock_ * kPi * 1.5f))});
}

void MatchGuide::End() {
    EndBed();
    Show(hint_.get(), false);
    tile_.reset();
    phase_ = Phase::Off;
}

void MatchGuide::OnGameOver(bool) { End(); }
