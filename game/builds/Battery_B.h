#pragma once
// Battery_B: a turret on a floor tile. It engages the nearest living monster once one stands
// within 2 (of two as near, the one spawned first), turns to it every physics step, and shoots
// it every 0.8 s while it is within the level's range. Ten levels (0..9) from the turret table:
// attack, range and picture change with the level, the muzzle effect every two levels. An
// earthquake on its tile stops it until the tile is repaired. No health: a monster's blow or a
// sale dismantles it.
//
// Children: 0..4 the level effects (muzzle bursts), 5 the picture, 6 the bullet, 7 the hit burst.
#include <array>

#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "game/builds/BuildKinds.h"
#include "game/builds/BuildPlacement.h"
#include "game/core/MessageManager.h"
#include "game/roles/RolePorts.h"

class BatteryData;
namespace Role {
class MonsterRole;
}

class Battery_B : public eng::Component, public IBuildPort, public IWreckPort, public BuildPlacement::ITileBuilding {
public:
    enum class BatteryState : int32_t { None = 0, Find = 1, Attack = 2 };

    void Init(BatteryData* data, float atkPercent);
    void CreatMusic() override;
    void LevenUp() override;
    void OnHurtWeather() override;
    void OnFix() override;
    void OnDismantle() override;
    // ITileBuilding
    BuildKind Kind() const override { return kKind; }
    void OnPlaced(DataParent* row, const BuildPlacement::Owner& owner) override;
    int Level() const override { return leven; }
    bool IsGone() const override { return isDie; }
    void OnMonsterDie(int obj);

    bool IsDie() const { return isDie; }
    // IWreckPort: a monster's blow dismantles it.
    bool Wreckable() const override;
    bool IsWrecked() const override { return isDie; }
    void Wreck() override { OnDismantle(); }
    BatteryState State() const { return nowState; }
    Role::MonsterRole* Target() const { return target.get(); }
    BatteryData* Data() const { return _batteryData; }
    int EffectLeven() const { return effectLeven; }
    /// The effect shown (children 0..4: exactly one active).
    int ShownEffect() const { return old; }
    float Timer() const { return timer; }
    /// Shots fired so far (for the sandbox and tests).
    int Shots() const { return shots; }

    int leven = 0;
    static constexpr BuildKind kKind = BuildKind::Turret;

private:
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void FindToTarget();
    void AttackMonster();
    void SetEuler();
    void DropTarget();
    void ShowEffect(int index, bool on);
    void FlyBullet();

    BatteryData* _batteryData = nullptr;
    eng::Ref<Role::MonsterRole> target;
    int saveHashInMonster = -1;
    eng::Ref<eng::AudioSource> auio;
    std::array<eng::Ref<eng::ParticleSystem>, 5> list_Effects;
    eng::Ref<eng::SpriteRenderer> img_self;
    eng::Ref<eng::SpriteRenderer> bullet;
    eng::Ref<eng::ParticleSystem> hit;
    bool isDie = false;
    float atkPercent = 0;
    bool hurtBuild = true;
    float timer = 0;
    float waitAtk = 0.8f;
    BatteryState nowState = BatteryState::None;
    int effectLeven = 0;
    int old = 0;
    eng::Sequence se;
    BusSubscriptions bus_;
    int shots = 0;
    // The bullet in flight (drawing only: the shot's damage lands when it is fired).
    eng::Vec2 bulletFrom, bulletTo;
    float bulletAge = -1;
};
