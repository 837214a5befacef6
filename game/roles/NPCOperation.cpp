/*
 * Runs a lying rival's building attempts and its death. Init looks up the door and the build point
 * in the room and starts a repeating timer; each tick lands in RandomCreatBuild, which draws the
 * bed, the door or a child of the room and leaves the paying to whatever it calls. OnDie stops the
 * timer first, then clears the room, tells the bus and destroys the rival's own object. References
 * to the room, bed and door may be empty, and the attempts then do nothing.
 */
#include "game/roles/NPCOperation.h"

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Random.h"
#include "game/builds/Chair_C.h"
#include "game/builds/Door_D.h"
#include "game/core/MessageManager.h"
#include "game/core/TimeManager.h"
#include "game/world/DataCenter.h"

namespace {
constexpr uint32_t kAttemptMs = 800;
}  // namespace

IRivalFloor* NPCOperation::FloorOf(eng::GameObject& child) { return child.GetComponent<IRivalFloor>(); }

void NPCOperation::Awake() { singleID = gameObject().GetInstanceID(); }

void NPCOperation::Start() {
    singleID = gameObject().GetInstanceID();
    isDie = false;
}

void NPCOperation::OnDestroy() {
    // Gone with its map (the match ended): its attempts end with it.
    CloseTimer();
}

// A randomID of -1 means no timer is running, so closing twice does no harm.
void NPCOperation::CloseTimer() {
    if (randomID >= 0) TimeManager::Ins().CloseToTime(randomID);
    randomID = -1;
}

Chair_C* NPCOperation::RivalChair() const { return chair.get(); }

eng::Transform* NPCOperation::BuildPoint() const {
    eng::GameObject* b = Buildpoint.get();
    return b ? &b->transform() : nullptr;
}

void NPCOperation::Init(eng::Transform* TargetCity, Chair_C* bed, int index) {
    chair = bed;
    targetCity = TargetCity ? &TargetCity->gameObject() : nullptr;
    NpcHeadIndex = index;
    if (TargetCity) {
        eng::Transform* d = TargetCity->Find("Door");
        door = d ? d->gameObject().GetComponent<Door_D>() : nullptr;
        eng::Transform* b = TargetCity->Find("BuildPoint");
        Buildpoint = b ? &b->gameObject() : nullptr;
        // Together with the draw in RandomCreatBuild this leaves out the last two children: a room
        // with 12 gives gridNum 11 and draws 0 to 9.
        gridNum = TargetCity->childCount() - 1;
    }
    CloseTimer();  // one attempt clock per rival, whatever calls Init twice
    // The timer holds a reference and not a bare pointer, so a tick that comes after the rival is
    // gone finds it empty and does nothing.
    eng::Ref<NPCOperation> self(this);
    randomID = TimeManager::Ins().StartActionToTick(
        kAttemptMs,
        [self](int tid) {
            if (NPCOperation* op = self.get()) op->RandomCreatBuild(tid);
        },
        nullptr, 0, true);
}

void NPCOperation::RandomCreatBuild(int) {
    if (isDie) return;
    // One chance in three each for the bed, the door and a random child of the room.
    const int a = eng::Random::RangeInclusive(0, 2);
    if (a == 1) {
        OnUpChair();
        return;
    }
    if (a == 0) {
        OnUpDoor();
        return;
    }
    eng::GameObject* room = targetCity.get();
    // Below 2 the range 0 to gridNum - 2 would be empty; at exactly 2 only child 0 can be drawn.
    if (!room || gridNum < 2) return;
    const int i = eng::Random::RangeInclusive(0, gridNum - 2);
    if (i >= room->transform().childCount()) return;  // the room has fewer children by now
    eng::Transform* child = room->transform().GetChild(i);
    if (!child) return;
    BuildOn(child->gameObject());
}

void NPCOperation::BuildOn(eng::GameObject& c) {
    if (c.CompareTag("floor")) {
        IRivalFloor* floor = FloorOf(c);
        if (!floor) return;
        // A letter other than these four uses the attempt up without building, and so does a floor
        // child without an IRivalFloor.
        const std::string seen = floor->GetWatchOne();
        if (seen == "b") floor->NpcLevenB(this);
        else if (seen == "c") floor->NpcLevenC(this);
        else if (seen == "n") OnCreatBatteryOrCassette(floor);
        else if (seen == "f") floor->NpcFixFloor(this);
        return;
    }
    if (c.CompareTag("chair")) {
        OnUpChair();
        return;
    }
    if (c.CompareTag("doorH") || c.CompareTag("doorV")) {
        OnUpDoor();
        return;
    }
    if (eng::Random::RangeInclusive(0, 1) == 1) OnUpChair();
    else OnUpDoor();
}

void NPCOperation::OnUpDoor() {
    if (Door_D* d = door.get()) d->NpcLeven(this);
}

void NPCOperation::OnUpChair() {
    if (Chair_C* c = chair.get()) c->NpcLeven(this);
}

void NPCOperation::OnCreatBatteryOrCassette(IRivalFloor* floor) {
    if (!floor) return;
    if (eng::Random::RangeInclusive(0, 1) == 1) floor->NpcCreatBatter(this, BuildPoint());
    else floor->NpcCreatCassette(this, BuildPoint());
}

void NPCOperation::OnDie() {
    if (isDie) return;
    CloseTimer();
    // Set before the broadcasts, so a listener that calls OnDie again gets the early return.
    isDie = true;
    if (Chair_C* c = chair.get()) c->isDie = true;
    DataCenter& dc = DataCenter::Ins();
    if (eng::GameObject* room = targetCity.get()) {
        eng::Transform& r = room->transform();
        for (eng::Transform* child : r.children())
            if (child->gameObject().CompareTag("floor")) dc.RemoveFloor(child->gameObject().GetInstanceID());
        for (eng::Transform* child : r.children())
            if (FloorOf(child->gameObject()))
                if (eng::Transform* mark = child->GetChild(2)) mark->gameObject().SetActive(false);
        // Child 0 goes after both loops, because destroying it changes the list of children they
        // walk through.
        if (eng::Transform* builds = r.GetChild(0)) eng::DestroyImmediate(&builds->gameObject());
    }
    // Its turrets and generators stand under the room's "BuildPoint": they leave with it, so
    // none fires or earns for a rival that is gone.
    if (eng::Transform* point = BuildPoint()) {
        const auto& kids = point->children();
        // Counts down because each DestroyImmediate shortens the list that kids refers to. With
        // three children it visits 2, 1, 0; counting up would skip one after each removal.
        for (size_t i = kids.size(); i-- > 0;) eng::DestroyImmediate(&kids[i]->gameObject());
    }
    MessageManager& bus = MessageManager::Ins();
    // singleID is the object's instance id, which RoleManager::RemoveRoleDie compares with its
    // entries, so the message has to go out while the object still exists.
    bus.BroadCast(LocalMsg::NPCDie, singleID);
    bus.BroadCast(LocalMsg::NPCHeadClose, NpcHeadIndex);
    eng::Log::Info("NPC死亡：{}", NpcHeadIndex);  // "NPC died: {}"
    // Has to stay last: this component goes with its object, and no member may be touched
    // afterwards.
    eng::DestroyImmediate(&gameObject());
}
