/*
 * Drives the player through two states split by isMove: walking by joystick, then lying in a room
 * for the rest of the match. Start sets up the stick, skin and camera and allows walking; touching
 * a "chair" trigger leads to LieDown, which ends it. From then on FixedUpdate sends the same stick
 * to the spare object and runs the gift timer. LieDown also fills cityTarget, which the gifts
 * need, and setChair, which OnDie marks.
 */
#include "game/roles/SelfRole.h"

#include <fmt/format.h>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/FollowCamera.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "game/builds/Chair_C.h"
#include "game/builds/Gift_G.h"
#include "game/core/MessageManager.h"
#include "game/core/MyTools.h"
#include "game/core/ResManager.h"
#include "game/core/StringCon.h"
#include "game/profile/Pre_PropData.h"
#include "game/profile/Progress.h"
#include "game/roles/JoyStickControl.h"
#include "game/roles/RoleManager.h"
#include "game/world/DataCenter.h"
#include "game/world/WorldLayers.h"

namespace Role {

namespace {
eng::FollowCamera* Follow() { return DataCenter::Ins()._followCamera.get(); }
void SetSprite(eng::SpriteRenderer* r, const std::string& name) {
    if (r) r->SetSprite(ResManager::FullPath(name, ResFile::Img));
}
}  // namespace

void SelfRole::Start() {
    eng::GameObject* anchor = ResManager::Ins()._onePoint.get();
    if (eng::GameObject* joy = eng::Instantiate(ResManager::FullPath(StringCon::JoyStickObj, ResFile::UiPrefab),
                                                anchor ? &anchor->transform() : nullptr))
        josStic = joy->GetComponent<JoyStickControl>();
    const int skin = DataCenter::Ins().SelectRoleIndex;
    RoleAnimations(skin);
    if (eng::FollowCamera* f = Follow()) {
        // The match opens on the player: no glide in from wherever the camera stood.
        f->SetTarget(&gameObject());
        f->SnapToTarget();
    }
    // The skin number picks both animator flag and picture: skin 3 turns on Role3 and loads R3,
    // and later Sit3 in bed.
    SetSprite(_spriteRander.get(), fmt::format("R{0}", skin));
    isMove = true;
}

void SelfRole::FixedUpdate() {
    const float dt = eng::Time::DeltaTime();
    JoyStickControl* joy = josStic.get();
    _joyPos = joy ? joy->GetMovePos() : eng::Vec2{};
    // Compares the squared length, so a stick vector shorter than 0.00001 counts as at rest.
    const bool still = _joyPos.x * _joyPos.x + _joyPos.y * _joyPos.y < 1e-10f;
    if (isMove) {
        if (!still) transform().Translate(_joyPos * (roleMove * dt));
        return;
    }
    // Reached only after LieDown has cleared isMove, so the gift timer stands still while the
    // player walks.
    OnOpenGift();
    if (eng::GameObject* spare = _spareRole.get(); spare && !still)
        spare->transform().Translate(_joyPos * (cameraMove * dt));
}

void SelfRole::OnOpenGift() {
    timer += eng::Time::DeltaTime();
    if (timer < DownTime) return;
    // Subtracting keeps the remainder: at 40.02 seconds the next wait starts from 0.02. It happens
    // before the checks below, so a missing map or room skips this gift instead of retrying every
    // step.
    timer -= DownTime;
    eng::GameObject* map = DataCenter::Ins()._grid.get();
    eng::GameObject* room = cityTarget.get();
    if (!map || !room) return;
    eng::GameObject* gift =
        eng::Instantiate(ResManager::FullPath(StringCon::GiftObj, ResFile::Prefab), &map->transform());
    if (!gift) return;
    const int n = room->transform().childCount();
    // Leaves out child 0, which holds the buildings, and the last child: a room with 10 children
    // draws from 1 to 8.
    const int i = eng::Random::RangeInclusive(1, n - 2);
    eng::Transform* spot = room->transform().GetChild(i);
    const eng::Vec2 p = spot ? spot->position() : room->transform().position();
    gift->transform().SetPosition(p + eng::Vec2{0, 25});
    eng::Ref<eng::GameObject> g(gift);
    // The gift drops from 25 above the spot to 0.5 above it in 6 seconds and gets Gift_G only on
    // landing, which leaves about 9 of its 15 seconds.
    eng::Tween::MoveY(gift->transform(), p.y + 0.5f, 6.f).SetLink(gift).OnComplete([g] {
        if (eng::GameObject* o = g.get()) o->AddComponent<Gift_G>();
    });
    // Gone 15 seconds after it was made, collected or not.
    gift->AddComponent<TimedDestroy>()->seconds = 15;
}

void SelfRole::OnTriggerEnter2D(const eng::Contact2D& c) {
    if (c.otherTag != "chair") return;
    DataCenter::Ins().canFollow = false;
    // LieDown clears isMove, so a later chair contact cannot take a second bed.
    if (!isMove) return;
    eng::GameObject* spot = c.other.get();
    if (!spot) return;
    LieDown(*spot);
}

void SelfRole::LieDown(eng::GameObject& spot) {
    DataCenter& dc = DataCenter::Ins();
    RoleManager& rm = RoleManager::Ins();
    if (auto* body = GetComponent<eng::Rigidbody2D>()) eng::DestroyImmediate(body);
    if (auto* capsule = GetComponent<eng::CapsuleCollider2D>()) eng::DestroyImmediate(capsule);
    // The Sit picture set below is a still one, with no animator left to drive it.
    if (auto* anim = animator.get()) eng::DestroyImmediate(anim);
    if (eng::Transform* c1 = transform().GetChild(1)) c1->gameObject().SetActive(false);
    isMove = false;

    // The room is read from the spot's parent, so this must come before the spot is destroyed
    // below. Without a parent cityTarget stays empty and no gifts fall.
    eng::Transform* room = spot.transform().parent();
    cityTarget = room ? &room->gameObject() : nullptr;
    if (room) {
        eng::Transform* builds = room->GetChild(0);
        rm._objsPoint = builds ? &builds->gameObject() : nullptr;
        dc.CityPlayer = &room->gameObject();
    }
    dc.SetPlayerCity();

    eng::GameObject* bed = eng::Instantiate(ResManager::FullPath(StringCon::ChairObj, ResFile::Prefab), room);
    Chair_C* chair = bed ? bed->GetComponent<Chair_C>() : nullptr;
    setChair = chair;
    if (chair) chair->InitRole();

    transform().SetLocalScale({0.6f, 0.6f});
    SetSprite(_spriteRander.get(), fmt::format("Sit{0}", dc.SelectRoleIndex));
    const eng::Vec2 spotPos = spot.transform().position();
    if (bed) {
        bed->transform().SetPosition(spotPos);
        bed->SetLayer(world_layers::Get("Touch"));
    }
    transform().SetPosition(spotPos);

    // From here the joystick moves this object instead of the character. It starts at the birth
    // point when isCheckWin is set, otherwise at the bed.
    _spareRole = ResManager::Ins()._spareRole;
    if (eng::GameObject* spare = _spareRole.get()) {
        eng::GameObject* birth = dc.BirthPoint.get();
        if (dc.isCheckWin) spare->transform().SetPosition(birth ? birth->transform().position() : eng::Vec2{});
        else spare->transform().SetPosition(transform().position());
    }
    if (eng::FollowCamera* f = Follow()) f->SetTarget(nullptr);
    eng::Destroy(&spot);
    dc.ShowBois();
    // Sent once the room, bed and buildings container are set, so listeners can read them; the id
    // is 0 when no bed was made.
    MessageManager::Ins().BroadCast(LocalMsg::PlayerSit, bed ? bed->GetInstanceID() : 0);
    bool used = false;
    if (dc.pre_PropData) {
        for (bool bought : dc.pre_PropData->bool_list) used = used || bought;
        EnterGame(*dc.pre_PropData, SendPropMessage);
    }
    // Used: the kept copy goes too (only when one was kept, so plain matches write nothing).
    if (Progress& kept = CurrentProgress(); used && PropsWaiting(kept)) {
        // An empty set of props replaces the kept one, so the same props are not handed out again;
        // it is saved only with a loaded profile.
        NoteWaitingProps(kept, Pre_PropData());
        if (MyTools::Ins().ProfileLoaded()) MyTools::Ins().SaveProgress();
    }
}

void SelfRole::OnDie() {
    if (dead) return;  // one death per match: a second monster at the bed changes nothing
    dead = true;
    // The bed is marked before the broadcast, so GameOver listeners already see it as dead.
    // Without a bed the match is still lost.
    if (Chair_C* chair = setChair.get()) chair->isDie = true;
    MessageManager::Ins().BroadCast(LocalMsg::GameOver, false);
}

}  // namespace Role
