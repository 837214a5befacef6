#include "game/builds/Battery_B.h"

#include <cmath>

#include "engine/platform/Log.h"
#include "engine/time/Time.h"
#include "game/builds/BuildEvents.h"
#include "game/config/ConfigData.h"
#include "game/config/ConfigTools.h"
#include "game/core/MessageManager.h"
#include "game/core/ResManager.h"
#include "game/roles/MonsterNearby.h"
#include "game/roles/MonsterRole.h"
#include "game/roles/RoleManager.h"
#include "game/world/DataCenter.h"

namespace {
constexpr float kEngageDistance = 2;
constexpr float kDropOffset = 1.2f;
constexpr float kBulletSeconds = 0.12f;
constexpr float kShotSquash = 0.82f;  // the picture's y scale when a shot leaves; it springs back to 1
}  // namespace

void Battery_B::Init(BatteryData* data, float atk) {
    atkPercent = atk;
    for (int i = 0; i < 5; ++i) {
        eng::Transform* c = transform().GetChild(i);
        list_Effects[static_cast<size_t>(i)] = c ? c->gameObject().GetComponent<eng::ParticleSystem>() : nullptr;
        if (c) c->gameObject().SetActive(false);
    }
    if (eng::Transform* pic = transform().GetChild(5)) img_self = pic->gameObject().GetComponent<eng::SpriteRenderer>();
    // The bullet stays active and is shown by its alpha: switching objects on and off makes the
    // scene gather its components again, twice a shot for every turret.
    if (eng::Transform* b = transform().GetChild(6)) {
        b->gameObject().SetActive(true);
        bullet = b->gameObject().GetComponent<eng::SpriteRenderer>();
        if (eng::SpriteRenderer* r = bullet.get()) r->color.a = 0;
    }
    if (eng::Transform* h = transform().GetChild(7)) hit = h->gameObject().GetComponent<eng::ParticleSystem>();
    _batteryData = data;
    leven = 0;
    effectLeven = 0;
    old = 0;
    bus_.Clear();  // a second Init listens once still
    bus_.Listen(LocalMsg::MonsterDie, this, &Battery_B::OnMonsterDie);
    CreatMusic();
    ShowEffect(leven, true);
    if (eng::AudioSource* a = auio.get()) {
        a->SetClip(DataCenter::Ins().FindAudio("Atk"));
        a->SetSpatialBlend(0.6f);
    }
    if (eng::SpriteRenderer* pic = img_self.get())
        se = eng::Tween::NewSequence()
                 .Append(eng::Tween::ScaleY(pic->transform(), 1, 0.5f))
                 .SetAutoKill(false)
                 .SetLink(&gameObject())
                 .Pause();
    nowState = BatteryState::Find;
    timer = 0.8f;
    BuildEvents::Report("build", "turret", leven, &gameObject());
}

void Battery_B::OnPlaced(DataParent* row, const BuildPlacement::Owner&) {
    Init(static_cast<BatteryData*>(row), RoleManager::Ins().AtkPercent);
}

bool Battery_B::Wreckable() const { return BuildKinds::Row(kKind).wreckable; }

void Battery_B::CreatMusic() {
    eng::AudioSource* a = gameObject().AddComponent<eng::AudioSource>();
    auio = a;
    a->SetClip(DataCenter::Ins().FindAudio("CreateBuild"));
    RoleManager& rm = RoleManager::Ins();
    rm.AddMusic(a);
    if (rm.followMusic) {
        a->SetVolume(1);
        a->SetLoop(false);
        a->Play();
    }
}

void Battery_B::OnDestroy() {
    bus_.Clear();
    se.Kill();
}

void Battery_B::ShowEffect(int index, bool on) {
    if (index < 0 || index >= 5) return;
    if (eng::Transform* c = transform().GetChild(index)) c->gameObject().SetActive(on);
}

void Battery_B::Update() {
    switch (nowState) {
        case BatteryState::Attack: AttackMonster(); break;
        case BatteryState::Find: FindToTarget(); break;
        case BatteryState::None: break;
    }
    if (bulletAge >= 0) FlyBullet();
}

void Battery_B::FindToTarget() {
    // The nearest living monster, engaged when it stands within the engage distance; of two as
    // near, the one spawned first. Taken from the frame's grid of monsters, so the answer does
    // not hang on the order in which a physics search happens to meet them.
    Role::MonsterRole* m = monster_nearby::Nearest(transform().position(), kEngageDistance);
    if (!m) return;
    target = m;
    saveHashInMonster = m->gameObject().GetInstanceID();
    nowState = BatteryState::Attack;
}

void Battery_B::AttackMonster() {
    Role::MonsterRole* m = target.get();
    if (!m || !_batteryData) return;
    const eng::Vec2 d = m->transform().position() - transform().position();
    const float scope = _batteryData->scope;
    if (d.x * d.x + d.y * d.y > scope * scope) return;  // out of range: the clock waits too
    timer += eng::Time::DeltaTime();
    if (timer < waitAtk) return;
    timer -= waitAtk;
    ++shots;
    if (eng::SpriteRenderer* pic = img_self.get()) {
        const eng::Vec2 s = pic->transform().localScale();
        pic->transform().SetLocalScale({s.x, kShotSquash});
    }
    se.Restart();
    bulletFrom = transform().position();
    bulletTo = m->transform().position();
    bulletAge = 0;
    m->OnHurt(static_cast<int>((atkPercent + 1.f) * static_cast<float>(_batteryData->attack)));
    if (eng::AudioSource* a = auio.get(); a && RoleManager::Ins().followMusic) a->Play();
    if (eng::ParticleSystem* fx = list_Effects[static_cast<size_t>(effectLeven)].get()) fx->Play();
}

void Battery_B::FlyBullet() {
    eng::SpriteRenderer* b = bullet.get();
    bulletAge += eng::Time::DeltaTime();
    const float k = bulletAge / kBulletSeconds;
    if (k >= 1) {
        bulletAge = -1;
        if (b) b->color.a = 0;
        if (eng::ParticleSystem* h = hit.get()) {
            h->transform().SetPosition(bulletTo);
            h->Play();
        }
        return;
    }
    if (!b) return;
    b->color.a = 1;
    b->transform().SetPosition(bulletFrom + (bulletTo - bulletFrom) * k);
}

void Battery_B::FixedUpdate() { SetEuler(); }

void Battery_B::DropTarget() {
    target.reset();
    saveHashInMonster = -1;
}

void Battery_B::SetEuler() {
    Role::MonsterRole* m = target.get();
    if (!m) {
        nowState = hurtBuild ? BatteryState::Find : BatteryState::None;
        return;
    }
    const eng::Vec2 here = transform().position();
    const eng::Vec2 there = m->transform().position();
    const eng::Vec2 d = there - here;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    float angle = 0;
    if (len >= 1e-15f) angle = std::acos(std::clamp(d.y / len, -1.f, 1.f)) * 180.f / 3.14159265358979f;
    // Set only when it turns: a moved transform has its static collider put back into the physics
    // world at the next step.
    const float rotation = there.x > here.x ? -angle : angle;
    if (std::fabs(transform().rotation() - rotation) > 1e-4f) transform().SetRotation(rotation);
    // The drop test is on the average of the two offsets, not on the distance.
    if (std::fabs((d.x + d.y) / 2) > kDropOffset) target.reset();
}

void Battery_B::OnMonsterDie(int obj) {
    if (obj != saveHashInMonster) return;
    DropTarget();
    nowState = hurtBuild ? BatteryState::Find : BatteryState::None;
}

void Battery_B::LevenUp() {
    BatteryData* next = ConfigTools::Ins().GetBatteryData(leven + 1);
    if (!next) return;  // past the table: the lookup logged it
    leven += 1;
    _batteryData = next;
    if (auto* r = img_self.get()) r->SetSprite(ResManager::FullPath(next->path, ResFile::Img));
    effectLeven = leven / 2;
    if (old != effectLeven) {
        ShowEffect(old, false);
        old = effectLeven;
        ShowEffect(old, true);
    }
    BuildEvents::Report("upgrade", "turret", leven, &gameObject());
}

void Battery_B::OnHurtWeather() {
    hurtBuild = false;
    nowState = BatteryState::None;
}

void Battery_B::OnFix() {
    hurtBuild = true;
    nowState = BatteryState::Find;
}

void Battery_B::OnDismantle() {
    if (isDie) return;
    RoleManager::Ins().RemoveMusic(auio.get());
    isDie = true;
    eng::Destroy(&gameObject());
}
