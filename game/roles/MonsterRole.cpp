/*
 * Runs a monster from birth to death as a state machine. In Find it draws a victim and gets a path
 * to that victim's bed; in Move, FixedUpdate walks the path tile by tile. Running into a door or a
 * wreckable building switches to an attack state, which Update times and which leads back to Move,
 * and the end of the path kills the victim. Bus messages can also change the state, and death by
 * any route is reported through MarkDead.
 */
#include "game/roles/MonsterRole.h"

#include <cmath>
#include <optional>

#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/config/ConfigData.h"
#include "game/core/MessageManager.h"
#include "game/core/MyTools.h"
#include "game/core/ResManager.h"
#include "game/roles/NPCOperation.h"
#include "game/roles/RoleBlood.h"
#include "game/roles/RoleManager.h"
#include "game/roles/SelfRole.h"
#include "game/world/DataCenter.h"
#include "game/world/WayTiles.h"

namespace Role {

namespace {
// Squared distance, which spares the root; the limits it is compared with are therefore squared
// too.
float SqrDist(eng::Vec2 a, eng::Vec2 b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}
}  // namespace

void MonsterRole::Awake() {
    RoleObject::Awake();
    _anim = animator;
    _body = GetComponent<eng::Rigidbody2D>();
    eng::AudioSource* audio = GetComponent<eng::AudioSource>();
    if (!audio) audio = gameObject().AddComponent<eng::AudioSource>();
    _audio = audio;
    if (eng::Transform* c2 = transform().GetChild(2)) _objIce = &c2->gameObject();
    if (eng::Animator* a = _anim.get()) {
        a->AddBehaviour(std::make_shared<Monster>(), "Atk");
        // The animator stays off until FindToTarget first looks for a victim.
        a->SetEnabled(false);
    }
    RoleManager::Ins().AddMusic(audio);
}

// Places the monster at the birth point and makes its health bar; without data the bar gets a
// health of 1. With ismove false the state is left as it was, so the hunt does not start here.
void MonsterRole::Init(MonsterData* data, float atk, bool ismove) {
    _data = data;
    selfHash = gameObject().GetInstanceID();  // known from creation, so an early death is still counted off
    if (data) monsterSpeet = static_cast<float>(data->MoveSpeed);
    ownSpeed = monsterSpeet;
    atkPercent = atk;
    transform().SetPosition(DataCenter::Ins().GetMonsterBirth());
    _blood = RoleBlood::CreatBloodObject(data ? data->blood : 1.f, this);
    if (ismove) _state = MonsterState::Find;
}

void MonsterRole::Start() {
    selfHash = gameObject().GetInstanceID();
    bus_.Listen(LocalMsg::DoorDie, this, &MonsterRole::DelectDoor);
    bus_.Listen(LocalMsg::UnderSpeedMonster, this, &MonsterRole::OnUnderSpeed);
    bus_.Listen(LocalMsg::GameOver, this, &MonsterRole::OnGameOver);
    bus_.Listen(LocalMsg::NPCDie, this, &MonsterRole::OnNpcDie);
    target.reset();
    if (eng::AudioSource* a = _audio.get())
        a->SetClip(DataCenter::Ins().audioDic.count("CreatMonster") ? DataCenter::Ins().FindAudio("CreatMonster")
                                                                    : nullptr);
    IsDie = false;
    if (eng::GameObject* ice = _objIce.get()) ice->SetActive(false);
}

void MonsterRole::OnDestroy() {
    // Gone with its map: on game over the match panel clears the map before the monsters hear
    // the news, and a monster must still die as one (the bus and the count hear of it). Closing
    // the whole scene (leaving the game) is no death.
    if (!scene().closing()) MarkDead();
    // Cleared after MarkDead, which still needs the bus to announce the death.
    bus_.Clear();
}

void MonsterRole::Update() {
    RoleObject::Update();
    // IsDie only halts the state machine, while dead records that the death has been reported. A
    // monster halted by IsDie can therefore still go through MarkDead later.
    if (!IsDie && !dead) {
        const float dt = eng::Time::DeltaTime();
        switch (_state) {
            case MonsterState::None: IsDie = true; break;
            case MonsterState::Find:
                if (!target) FindToTarget();
                break;
            case MonsterState::AttackDoor:
                AtkTimer += dt;
                if (AtkTimer >= waitAtk) {
                    // Taking off the interval instead of zeroing the timer carries the excess
                    // over, so the rhythm of blows does not drift with the frame rate.
                    AtkTimer -= waitAtk;
                    AttTheDoor();
                }
                break;
            case MonsterState::AttackBuild:
                AtkTimer += dt;
                if (AtkTimer >= waitAtk) {
                    AtkTimer -= waitAtk;
                    AttTheBuild();
                }
                break;
            case MonsterState::Move:
                // The victim can vanish during the walk; FixedUpdate does not move without a
                // target, so a new one has to be drawn.
                if (!target) _state = MonsterState::Find;
                break;
            case MonsterState::NoMove: isMove = false; break;
        }
    }
    if (eng::Input::GetKeyDown(eng::Key::A)) {
        if (auto* r = _spriteRander.get()) r->flipX = false;
        if (auto* a = _anim.get()) a->SetBool("Atk1", true);
    }
}

void MonsterRole::FixedUpdate() {
    if (IsDie || dead || _state != MonsterState::Move || !target) return;
    MoveToTarget();
}

// Draws a victim, notes whether it is the player or a rival, and asks GetMobilePath for the way.
// GetMobilePath may drop the target again, and then the state stays Find and the draw is repeated
// on a later Update.
void MonsterRole::FindToTarget() {
    if (auto* a = _anim.get()) {
        a->SetEnabled(true);
        a->SetBool("Atk1", false);
    }
    targetIsRole = RoleManager::Ins().GetRandomRole(target);
    if (!target) {
        _state = MonsterState::Find;
        return;
    }
    _playerRole.reset();
    _npcControl = nullptr;
    _npcLife.reset();
    if (targetIsRole) {
        _playerRole = target->GetComponent<SelfRole>();
    } else {
        for (auto& c : target->components())
            if (auto* npc = dynamic_cast<NPCOperation*>(c.get())) {
                _npcControl = npc;
                // Refers to the same component as _npcControl; both are tested before the rival is
                // used.
                _npcLife = c.get();
                break;
            }
    }
    GetMobilePath();
    if (target && !mplist.empty()) {
        isMove = true;
        _state = MonsterState::Move;
    }
}

// Looks up the way tile of the victim's bed, fills mplist with the path there and takes its first
// tile as targetM. The tiles come off the top of the stack in walking order.
void MonsterRole::GetMobilePath() {
    if (!target) {
        eng::Log::Error("目标消失");  // "the target is gone"
        return;
    }
    std::optional<int> bedWay;
    if (SelfRole* p = _playerRole.get()) bedWay = BedWay(p->setChair.get());
    else if (_npcControl && _npcLife) bedWay = BedWay(_npcControl->RivalChair());
    if (!bedWay) {
        // A victim that has no bed yet has no goal: forget it and draw again next frame.
        target.reset();
        return;
    }
    // The start tile: the way tile nearest the monster within 0.8.
    const int startId = way_tiles::NearestWithin(transform().position(), 0.8f);
    mplist = MapManager::Ins().CreatAtPath(startId, *bedWay);
    // With no way to the bed this monster is given up: another is requested from RoleManager and
    // this one dies, through its health bar if it has one.
    if (mplist.empty()) {
        RoleManager::Ins().CreatMonster(true);
        if (RoleBlood* b = _blood.get()) b->OnDie();
        else OnDie();
        return;
    }
    targetM = mplist.top().pos;
    mplist.pop();
}

void MonsterRole::MoveToTarget() {
    eng::GameObject* way = targetM.get();
    if (!way) {
        eng::Log::Error("移动到的目标丢失咯");  // "the target being walked to is lost"
        return;
    }
    const eng::Vec2 goal = way->transform().position();
    const eng::Vec2 here = transform().position();
    // A tile counts as reached within about 0.245 units, the root of 0.06. That also keeps len
    // above zero for the division below.
    if (SqrDist(goal, here) > 0.06f) {
        const float step = monsterSpeet * eng::Time::DeltaTime();
        const eng::Vec2 d = goal - here;
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        // The last step is cut to land on the tile instead of overshooting. At speed 2 and a step
        // time of 0.02 the monster covers 0.04 units, so a tile 1 unit away brings it 4 percent
        // closer.
        const eng::Vec2 next = len <= step ? goal : here + d * (step / len);
        if (eng::Rigidbody2D* body = _body.get()) body->MovePosition(next);
        else transform().SetPosition(next);
        return;
    }
    if (!mplist.empty()) {
        // Reaching a tile only picks the next one; walking resumes on the next fixed step.
        targetM = mplist.top().pos;
        mplist.pop();
        return;
    }
    targetM.reset();
    // The path has run out at the bed. For a rival the state is not changed here, since OnNpcDie
    // sends the monster back to Find; killing the player ends in None, which halts it.
    if (!targetIsRole) {
        if (_npcControl && _npcLife) _npcControl->OnDie();
        return;
    }
    if (SelfRole* p = _playerRole.get()) p->OnDie();
    _state = MonsterState::None;
}

void MonsterRole::OnCollisionEnter2D(const eng::Contact2D& c) {
    // A door takes blows until it breaks; a building of a wreckable kind goes with one.
    eng::GameObject* other = c.other.get();
    if (!other) return;
    if (auto* door = other->GetComponent<IHurtPort>()) {
        atkTarget = other;
        _door = dynamic_cast<eng::Component*>(door);
        // The id is kept because the DoorDie message names the door by it, and DelectDoor compares
        // the two.
        doorId = other->GetInstanceID();
        _state = MonsterState::AttackDoor;
    } else if (auto* building = other->GetComponent<IWreckPort>(); building && building->Wreckable()) {
        atkTarget = other;
        _state = MonsterState::AttackBuild;
        DataCenter::Ins().isHurt = true;
    }
}

void MonsterRole::AttTheDoor() {
    eng::GameObject* door = atkTarget.get();
    if (!door) return;
    isMove = false;
    PlayAtkAndMusic();
    auto* d = dynamic_cast<IHurtPort*>(_door.get());
    if (!d) return;
    // Farther than about 0.63 units (the root of 0.4) the blow is played but does no damage.
    if (SqrDist(door->transform().position(), transform().position()) > 0.4f) return;
    const float dmg = (atkPercent + 1.f) * static_cast<float>(_data ? _data->attack : 0);
    // The bonus is a fraction on top of the attack and the result is cut to a whole number: attack
    // 15 with atkPercent 0.5 gives 22.5, so 22. A true result means the door broke.
    if (d->OnHurt(static_cast<int>(dmg))) {
        // Tells the other monsters at this door as well, whose DelectDoor then sets them walking
        // again.
        MessageManager::Ins().BroadCast(LocalMsg::DoorDie, doorId);
        _state = MonsterState::Move;
        AtkTimer = 0;
    }
}

void MonsterRole::AttTheBuild() {
    if (eng::GameObject* b = atkTarget.get()) {
        isMove = false;
        PlayAtkAndMusic();
        // One blow wrecks a building.
        if (auto* w = b->GetComponent<IWreckPort>(); w && !w->IsWrecked()) w->Wreck();
    }
    // Set even when the building is already gone, so the monster cannot get stuck attacking
    // nothing.
    _state = MonsterState::Move;
}

void MonsterRole::PlayAtkAndMusic() {
    if (auto* r = _spriteRander.get()) r->flipX = false;
    if (auto* a = _anim.get()) a->SetBool("Atk1", true);
    if (eng::AudioSource* a = _audio.get()) {
        DataCenter& dc = DataCenter::Ins();
        a->SetClip(dc.audioDic.count("Matk") ? dc.FindAudio("Matk") : nullptr);
        a->SetLoop(false);
        a->SetVolume(0.8f);
        if (RoleManager::Ins().followMusic) a->Play();
    }
}

void MonsterRole::DelectDoor(int hash) {
    if (hash == doorId) _state = MonsterState::Move;
}

void MonsterRole::OnUnderSpeed(float obj) {
    // A slow-down sets the speed from the monster's own, never from an already slowed one, and
    // a second use within the spell only makes it last from then on.
    monsterSpeet = ownSpeed * obj;
    ++slowUses;
    if (eng::GameObject* ice = _objIce.get()) ice->SetActive(true);
    StartRoutine(ResetSpeed(slowUses));
}

// Each slow-down starts its own wait, and only the latest may end the spell. If a second use comes
// while the first waits, slowUses is 2 when the first wakes with use 1, so it leaves speed and ice
// alone.
eng::Routine MonsterRole::ResetSpeed(int use) {
    co_await eng::Wait{cutSpeed};
    if (use != slowUses) co_return;  // a later slow-down runs its own spell
    monsterSpeet = ownSpeed;
    if (eng::GameObject* ice = _objIce.get()) ice->SetActive(false);
}

void MonsterRole::OnGameOver(bool) {
    if (RoleBlood* b = _blood.get()) b->OnDie();
    else OnDie();
}

void MonsterRole::OnNpcDie(int obj) {
    // A monster without a target passes this test too and goes back to Find.
    if (target && target->GetInstanceID() != obj) return;
    target.reset();
    _state = MonsterState::Find;
}

void MonsterRole::OnHurt(int atk) {
    if (RoleBlood* b = _blood.get()) b->OnHurt(atk);
}

// MarkDead comes before the object is destroyed; the OnDestroy that follows calls it again, and
// the dead flag makes that second call do nothing.
void MonsterRole::OnDie() {
    if (dead) return;
    MarkDead();
    eng::Destroy(&gameObject());
}

void MonsterRole::OnHealthGone(RoleBlood& bar) {
    OnDie();
    if (!bar.gameObject().IsDestroyed()) eng::Destroy(&bar.gameObject());
    bar.ForgetOwner();
}

void MonsterRole::MarkDead() {
    if (dead) return;
    // Set before the broadcast, so a listener that leads back here cannot report the same death
    // twice.
    dead = true;
    RoleManager::Ins().RemoveMusic(_audio.get());
    MessageManager::Ins().BroadCast(LocalMsg::MonsterDie, selfHash);
    RoleManager::Ins().OnCutMonsterNum(selfHash);
}

}  // namespace Role
