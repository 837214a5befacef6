/*
 * Takes a rival from where it stands to a bed and then turns the walking figure into a lying one
 * with a builder. FindChair draws a room and fills mplist with the tile path, FixedUpdate uses
 * that path up one waypoint at a time, and NPCSet makes the swap at its end. isSet is true only
 * between a successful draw and the end of the walk; the walking step and the bus listener both
 * return while it is false. Init has to run before the rival lies down, since roleNum picks the
 * sitting picture.
 */
#include "game/roles/NPCControl.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"
#include "game/builds/Chair_C.h"
#include "game/builds/Door_D.h"
#include "game/core/MessageManager.h"
#include "game/core/ResManager.h"
#include "game/core/StringCon.h"
#include "game/roles/NPCOperation.h"
#include "game/world/DataCenter.h"
#include "game/world/WayTiles.h"

namespace Role {

// One hook shared by all rivals; it may be empty, so NPCSet tests it before the call.
std::function<void(NPCControl&, eng::GameObject&)> NPCControl::sitEvents;

namespace {
/// Closer than this to a waypoint counts as on it.
constexpr float kReached = 0.3f;

void SetSprite(eng::SpriteRenderer* r, const std::string& name) {
    if (r) r->SetSprite(ResManager::FullPath(name, ResFile::Img));
}

}  // namespace

void NPCControl::Awake() {
    RoleObject::Awake();
    _body = GetComponent<eng::Rigidbody2D>();
    bus_.Listen(LocalMsg::PlayerOccupy, this, &NPCControl::OnPlayerSet);
    isSet = false;
}

void NPCControl::OnDestroy() { bus_.Clear(); }

void NPCControl::Init(int i) {
    SetSprite(_spriteRander.get(), fmt::format("R{0}", i));
    RoleAnimations(i);
    roleNum = i;
}

void NPCControl::Start() {
    targetM.reset();
    mplist.reset();
    FindChair();
}

// Null is passed on to FindChair, which takes it to mean that no room is left. The loop relies on
// FindCity not handing out the player's room forever.
eng::GameObject* NPCControl::TakeRoom() {
    DataCenter& dc = DataCenter::Ins();
    // The room the player lies in has a working bed where its spot was: walking there would
    // end on the player's bed, so a rival that draws it draws again.
    eng::GameObject* room = dc.FindCity();
    while (room && room == dc.CityPlayer.get()) room = dc.FindCity();
    return room;
}

void NPCControl::FindChair() {
    eng::GameObject* room = TakeRoom();
    cityTarget = room;
    if (!room) {
        // Every room is taken: the rival stays where it is and never builds.
        eng::Log::Warning("{}: 没有空房间了 (no free room left), staying put", gameObject().name());
        // With isSet false FixedUpdate stands idle and OnPlayerSet ignores later rooms, so nothing
        // starts the walk again.
        isSet = false;
        stranded = true;
        targetM.reset();
        mplist.reset();
        return;
    }
    eng::Transform* spot = room->transform().Find("Chair");
    eng::Transform* door = room->transform().Find("Door");
    // A room without one of these children leaves its reference empty. An empty _oldChair is what
    // sends the rival into the stranded branch at the end of the path.
    _oldChair = spot ? spot->gameObject().GetComponent<Chair_C>() : nullptr;
    _myDoor = door ? door->gameObject().GetComponent<Door_D>() : nullptr;
    targetCityID = room->GetInstanceID();

    // The path begins at the way tile within 0.7 of the present position, so a rival that has to
    // choose again halfway goes on from there and not from its birth place.
    const int start = way_tiles::NearestWithin(transform().position(), 0.7f);
    Chair_C* chair = _oldChair.get();
    const int end = chair ? chair->downWay : 0;
    mplist = MapManager::Ins().CreatAtPath(start, end);
    isSet = true;
    targetM.reset();
    // mplist now holds an empty stack, which FixedUpdate reads as a path used up. A reset mplist
    // would mean no path at all, and the rival would never lie down.
    if (mplist->empty()) {
        // Already there, or no way in: shut the door behind it and lie down next frame.
        if (Door_D* d = _myDoor.get()) d->SetPos(&transform());
        return;
    }
    targetM = mplist->top().pos;
    mplist->pop();
}

void NPCControl::OnPlayerSet(int obj) {
    // Only a rival still walking to this very room draws again; one that already lies down has
    // isSet false.
    if (obj != targetCityID || !isSet) return;
    FindChair();
}

void NPCControl::FixedUpdate() {
    if (!isSet) return;
    if (eng::GameObject* way = targetM.get()) {
        const eng::Vec2 goal = way->transform().position();
        const eng::Vec2 here = transform().position();
        const eng::Vec2 d = goal - here;
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        if (len >= kReached) {
            // At speed 1.5 a step of 0.02 s covers 0.03 units, and d * (step / len) is the way to
            // the goal cut to that length. The goal itself is taken when the step would overshoot
            // it; as len is at least 0.3 here, that needs a step of 0.2 s or more.
            const float step = MoveSpeet * eng::Time::DeltaTime();
            const eng::Vec2 next = len <= step ? goal : here + d * (step / len);
            if (eng::Rigidbody2D* body = _body.get()) body->MovePosition(next);
            else transform().SetPosition(next);
        } else if (mplist && !mplist->empty()) {
            targetM = mplist->top().pos;
            mplist->pop();
        } else {
            targetM.reset();
        }
    }
    // Goes on only when there is no waypoint under way and the stack exists but is empty.
    if (targetM || !mplist || !mplist->empty()) return;
    // The path is used up.
    if (Chair_C* spot = _oldChair.get()) {
        isSet = false;
        targetM.reset();
        mplist.reset();
        transform().SetLocalScale({0.6f, 0.6f});
        // The walk may end up to 0.3 short of the last waypoint, so the rival is put on the spot
        // exactly before NPCSet hands its transform to the door.
        transform().SetPosition(spot->transform().position());
        NPCSet();
        return;
    }
    // The player lay down in that room and its bed spot is gone.
    eng::Log::Info("NPC {}: its bed spot is gone, it stays where it stands", gameObject().name());
    isSet = false;
    stranded = true;
}

void NPCControl::NPCSet() {
    Chair_C* spotChair = _oldChair.get();
    eng::GameObject* room = cityTarget.get();
    if (!spotChair || !room) return;
    eng::GameObject& spot = spotChair->gameObject();
    if (auto* body = GetComponent<eng::Rigidbody2D>()) eng::DestroyImmediate(body);
    if (auto* capsule = GetComponent<eng::CapsuleCollider2D>()) eng::DestroyImmediate(capsule);
    // An animator left running could draw over the sitting picture set below.
    if (auto* anim = animator.get()) eng::DestroyImmediate(anim);
    if (eng::Transform* c1 = transform().GetChild(1)) c1->gameObject().SetActive(false);

    // The builder comes before the bed because InitNpc needs it, and its own Init comes after the
    // bed because it takes the bed. If the bed's template fails, the builder still starts, with a
    // null bed.
    NPCOperation* op = gameObject().AddComponent<NPCOperation>();
    npcOperation = op;
    eng::Transform* parent = spot.transform().parent();
    eng::GameObject* bed = eng::Instantiate(ResManager::FullPath(StringCon::ChairObj, ResFile::Prefab), parent);
    Chair_C* chair = bed ? bed->GetComponent<Chair_C>() : nullptr;
    setChair = chair;
    if (chair) chair->InitNpc(op);
    targetCityID = room->GetInstanceID();
    if (bed) bed->transform().SetPosition(spot.transform().position());
    if (Door_D* d = _myDoor.get()) d->SetPos(&transform());
    SetSprite(_spriteRander.get(), fmt::format("Sit{0}", roleNum));
    op->Init(&room->transform(), chair, roleNum);
    // The old spot goes only now: its parent and position were needed to place the new bed.
    eng::Destroy(&spot);
    SetEnabled(false);
    if (sitEvents) sitEvents(*this, *room);
}

void NPCControl::OnDie() {
    if (NPCOperation* op = npcOperation.get()) op->OnDie();
}

}  // namespace Role
