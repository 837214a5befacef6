#pragma once
// MonsterRole: a monster. It draws a victim (the player weighs at least twice), asks the map
// grid for a path from the way tile under it to the way tile under the victim's bed, walks it,
// hits the doors it runs into every 0.8 s and wrecks buildings with one blow. Reaching the end
// of its path kills the victim. Turrets and door fire wear its health bar down.
#include <memory>
#include <stack>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Math.h"
#include "game/core/MessageManager.h"
#include "game/roles/RoleObject.h"
#include "game/roles/RolePorts.h"
#include "game/world/MapManager.h"

class MonsterData;
class NPCOperation;

enum class MonsterState : int32_t { None = 0, Find = 1, AttackDoor = 2, AttackBuild = 3, Move = 4, NoMove = 5 };

namespace Role {
class RoleBlood;
class SelfRole;

class MonsterRole : public RoleObject, public IHealthOwner {
public:
    void Init(MonsterData* data, float atkPercent, bool ismove);
    void OnHurt(int atk);
    void OnDie() override;
    /// Its bar ran out: the monster dies and the bar goes with it.
    void OnHealthGone(RoleBlood& bar) override;
    int SelfHash() const { return selfHash; }
    RoleBlood* Blood() const { return _blood.get(); }
    eng::GameObject* Target() const { return target.get(); }
    float Speed() const { return monsterSpeet; }
    size_t PathLeft() const { return mplist.size(); }

    bool IsDie = false;
    MonsterState _state = MonsterState::None;

    // Bus listeners.
    void DelectDoor(int hash);
    void OnUnderSpeed(float obj);
    void OnGameOver(bool obj);
    void OnNpcDie(int obj);

private:
    void Awake() override;
    void Start() override;
    void Update() override;
    /// Walking happens in the fixed steps: the body is moved along the path by velocity, so
    /// the physics world carries it (and draws it smoothly) instead of teleporting it each frame.
    void FixedUpdate() override;
    void OnDestroy() override;
    /// Once: the death everyone hears of (its sound stops, the bus and the count are told).
    void MarkDead();
    void OnCollisionEnter2D(const eng::Contact2D& c) override;
    void FindToTarget();
    void GetMobilePath();
    void MoveToTarget();
    void AttTheDoor();
    void AttTheBuild();
    void PlayAtkAndMusic();
    eng::Routine ResetSpeed(int use);

    eng::Ref<eng::GameObject> targetM;
    std::stack<MapPoint> mplist;
    MonsterData* _data = nullptr;
    eng::Ref<eng::GameObject> target;
    eng::Ref<eng::Animator> _anim;
    eng::Ref<eng::Rigidbody2D> _body;
    int selfHash = -1;
    float atkPercent = 0;
    eng::Ref<RoleBlood> _blood;
    eng::Ref<eng::Component> _door;  ///< the door it hits (an IHurtPort)
    bool targetIsRole = false;
    eng::Ref<eng::AudioSource> _audio;
    eng::Ref<eng::GameObject> _objIce;
    eng::Ref<SelfRole> _playerRole;
    NPCOperation* _npcControl = nullptr;
    eng::Ref<eng::Component> _npcLife;  // empty once the rival's component is gone
    float monsterSpeet = 2;
    float ownSpeed = 2;  ///< its row's speed, which a slow-down's end puts back
    int slowUses = 0;    ///< slow-downs heard so far; only the last one's end restores the speed
    float cutSpeed = 5;
    float AtkTimer = 0;
    float waitAtk = 0.8f;
    eng::Ref<eng::GameObject> atkTarget;
    int doorId = 0;
    BusSubscriptions bus_;  ///< its bus listeners, taken out when it goes
    bool dead = false;
};

/// The state behaviour of the attack animation: entering it sets "Atk1" back to false.
class Monster : public eng::StateBehaviour {
public:
    void OnStateEnter(eng::Animator& animator, const std::string&) override { animator.SetBool("Atk1", false); }
};

}  // namespace Role
