/*
 * Keeps timers and a door reference for the warnings on the match panel. Bus messages pick the
 * door to follow and start the timers; Update then counts them down and draws the bar, the edges
 * and the counters from what is left. The door is also polled each frame, since a hit is
 * recognised only by its health falling. A game over puts it all back to rest.
 */
#include "game/ui/match/DangerSigns.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/builds/Door_D.h"
#include "game/core/PanelParts.h"
#include "game/core/ResManager.h"
#include "game/roles/RoleBlood.h"
#include "game/roles/RoleManager.h"
#include "game/ui/match/MatchStory.h"
#include "game/world/DataCenter.h"

std::function<void(const std::string&)> DangerSigns::alarmEvents;

namespace {
constexpr std::string_view kPanel = "DangerSigns";
using panel_parts::Part;
constexpr eng::Color kWhite{1, 1, 1, 1};
constexpr eng::Color kShortTint{1, 0.25f, 0.25f, 1};
constexpr float kPi = 3.14159265f;

// On for the first half of every `period` seconds of `left`.
bool Blink(float left, float period) { return std::fmod(left, period) > period / 2; }
}  // namespace

void DangerSigns::Awake() {
    eng::Transform& root = transform();
    if (eng::Transform* b = root.FindDeep("obj_DoorBar")) bar_ = &b->gameObject();
    else eng::Log::Error("DangerSigns: missing control obj_DoorBar");
    barFill_ = Part<eng::Image>(root, "img_DoorFill", kPanel);
    edge_ = Part<eng::Image>(root, "img_EdgeFlash", kPanel);
    coins_ = Part<eng::Text>(root, "txt_Money", kPanel);
    power_ = Part<eng::Text>(root, "txt_Power", kPanel);
    // The bar's own colour is read before the first flash, so Update has it to go back to.
    if (eng::Image* f = barFill_.get()) barColour_ = f->color;
    // The edge image rests at alpha 0 without being switched off, so it must let taps through to
    // what lies under it.
    if (eng::Image* e = edge_.get()) e->raycastTarget = false;
    bus_.Listen(LocalMsg::PlayerSit, this, &DangerSigns::OnPlayerSit)
        .Listen(LocalMsg::DoorDie, this, &DangerSigns::OnDoorDie)
        .Listen(LocalMsg::PayShort, this, &DangerSigns::OnPayShort)
        .Listen(LocalMsg::GameOver, this, &DangerSigns::OnGameOver);
    Reset();
}

void DangerSigns::OnDestroy() { bus_.Clear(); }

void DangerSigns::Reset() {
    door_.reset();
    doorId_ = 0;
    barFlash_ = edgeFlash_ = coinFlash_ = powerFlash_ = 0;
    ShowBar(false);
    if (eng::Image* e = edge_.get()) e->SetAlpha(0);
    for (eng::Text* t : {coins_.get(), power_.get()})
        if (t) {
            t->tint = kWhite;
            t->transform().SetLocalScale({1, 1});
        }
}

void DangerSigns::ShowBar(bool on) {
    if (eng::GameObject* b = bar_.get(); b && b->activeSelf() != on) b->SetActive(on);
}

bool DangerSigns::DoorBarShown() const { return bar_ && bar_->activeInHierarchy(); }
float DangerSigns::DoorBarFill() const { return barFill_ ? barFill_->fillAmount : 0.f; }

void DangerSigns::OnPlayerSit(int) {
    eng::GameObject* room = DataCenter::Ins().CityPlayer.get();
    eng::Transform* doorObj = room ? room->transform().Find("Door") : nullptr;
    Door_D* door = doorObj ? doorObj->gameObject().GetComponent<Door_D>() : nullptr;
    door_ = door;
    doorId_ = door ? door->gameObject().GetInstanceID() : 0;
    Role::RoleBlood* blood = door ? door->Blood() : nullptr;
    // Starting from the present health keeps the first Update from taking a leftover higher value
    // for a hit.
    lastHealth_ = blood ? blood->NowHealth : 0.f;
    ShowBar(door != nullptr);
}

void DangerSigns::OnDoorDie(int door) {
    // Other doors are passed over; the id goes to 0 below, so a second message for the same door
    // does nothing.
    if (door == 0 || door != doorId_) return;
    // With the reference gone Update stops writing the fill, which stays at the 0 set here.
    door_.reset();
    doorId_ = 0;
    if (eng::Image* f = barFill_.get()) f->SetFillAmount(0);
    edgeFlash_ = kEdgeFlash;
    barFlash_ = kBarFlash;
    CurrentMatchStory().doorBroken = true;
    if (eng::Image* e = edge_.get()) {
        auto* sound = e->gameObject().GetComponent<eng::AudioSource>();
        if (sound && !RoleManager::Ins().IsClose()) {
            sound->SetClip(ResManager::Ins().MyLoad<eng::AudioClip>("DoorAlarm", ResFile::Music));
            sound->Play();
        }
    }
    if (alarmEvents) alarmEvents("alarm door");
}

void DangerSigns::OnPayShort(int what) {
    // Bits of what: 1 is coins, 2 is power, so 3 flashes both counters.
    if (what & 1) coinFlash_ = kCounterFlash;
    if (what & 2) powerFlash_ = kCounterFlash;
}

void DangerSigns::OnGameOver(bool) { Reset(); }

void DangerSigns::Update() {
    const float dt = eng::Time::DeltaTime();
    if (Door_D* door = door_.get()) {
        if (Role::RoleBlood* blood = door->Blood()) {
            const float now = blood->NowHealth, max = std::max(blood->maxHealth, 1.f);
            // A fall from 80 to 75 starts the flash anew; a repair only moves lastHealth_ up.
            if (now < lastHealth_) barFlash_ = kBarFlash;
            lastHealth_ = now;
            const float fill = std::clamp(now / max, 0.f, 1.f);
            if (eng::Image* f = barFill_.get(); f && f->fillAmount != fill) f->SetFillAmount(fill);
        }
    }
    barFlash_ = std::max(barFlash_ - dt, 0.f);
    // With 0.55 s left the remainder by 0.2 is 0.15, over 0.1, so the bar is white; at 0.45 s it
    // is 0.05 and the bar has its own colour.
    if (eng::Image* f = barFill_.get()) f->SetColor(barFlash_ > 0 && Blink(barFlash_, 0.2f) ? kWhite : barColour_);

    edgeFlash_ = std::max(edgeFlash_ - dt, 0.f);
    if (eng::Image* e = edge_.get()) {
        // Three pulses, fading out.
        const float k = edgeFlash_ / kEdgeFlash;
        // At 1.0 s left k is 5/6 and the sine 1, so alpha is 0.83; the next peaks, at 0.6 and 0.2
        // s, give 0.5 and 0.17.
        e->SetAlpha(k * std::fabs(std::sin(kPi * 3.f * (1.f - k))));
    }

    auto counter = [dt](float& left, eng::Text* t) {
        if (!t) return;
        left = std::max(left - dt, 0.f);
        const bool on = left > 0 && Blink(left, 0.3f);
        t->tint = on ? kShortTint : kWhite;
        // The size swells once over the flash: 1.25 at 0.45 s left, the middle of 0.9, and exactly
        // 1 once the time is out.
        const float s = left > 0 ? 1.f + 0.25f * std::sin(kPi * left / kCounterFlash) : 1.f;
        if (t->transform().localScale().x != s) t->transform().SetLocalScale({s, s});
    };
    counter(coinFlash_, coins_.get());
    counter(powerFlash_, power_.get());
}
