/*
 * Turns what happens in a match into short text lines and hands each to a sink together with the
 * match clock's time. Bus messages and static hooks bring in the events as they happen, while
 * Trace polls the player's position and the health bars for what no event tells. The lines name
 * rooms by id and index, taken from tables that Sync fills once per map, so Sync has to run before
 * a new map's ids are looked up. Update does that each frame, and handlers that may run ahead of
 * it call Sync themselves.
 */
#include "game/sandbox/MatchReporter.h"

#include <fmt/format.h>

#include "engine/scene/GameObject.h"
#include "game/builds/BuildEvents.h"
#include "game/builds/Door_D.h"
#include "game/core/PropBus.h"
#include "game/core/ResManager.h"
#include "game/roles/MonsterRole.h"
#include "game/roles/NPCControl.h"
#include "game/roles/RoleBlood.h"
#include "game/roles/RoleManager.h"
#include "game/ui/match/DangerSigns.h"
#include "game/ui/match/GameOverPanel.h"
#include "game/ui/match/GamePanel.h"
#include "game/ui/match/MatchGuide.h"
#include "game/ui/match/TryTipsPanel.h"
#include "game/world/DataCenter.h"

namespace MatchSandbox {

void MatchReporter::Awake() {
    // Listening from the start: the game over reaches this reporter before the monsters.
    bus_.Listen(LocalMsg::PlayerSit, this, &MatchReporter::OnPlayerSit);
    bus_.Listen(LocalMsg::NPCDie, this, &MatchReporter::OnNpcDie);
    bus_.Listen(LocalMsg::DoorDie, this, &MatchReporter::OnDoorDie);
    bus_.Listen(LocalMsg::MonsterDie, this, &MatchReporter::OnMonsterDie);
    bus_.Listen(LocalMsg::GameOver, this, &MatchReporter::OnGameOver);
    // These hooks are single static slots holding a lambda that captures this: assigning replaces
    // whatever was there, so only one reporter can listen at a time.
    RoundClock::events = [this](const std::string& e) { Emit(e); };
    Role::NPCControl::sitEvents = [this](Role::NPCControl& rival, eng::GameObject& room) {
        // Must come before the store below: on a new map Sync empties rivalRoom_, and an entry
        // written first would be lost at the next Sync.
        Sync();
        rivalRoom_[rival.gameObject().GetInstanceID()] = room.GetInstanceID();
        Emit("rival-sit " + RoomText(room.GetInstanceID()));
    };
    BuildEvents::SetSink([this](std::string_view verb, std::string_view kind, int level, eng::GameObject* at) {
        Sync();
        // An event without an object is booked to the player's own room.
        const int roomId = RoomOf(at ? at : DataCenter::Ins().CityPlayer.get());
        const std::string room = RoomText(roomId);
        // What a rival buys in its own room is told apart from the player's purchases.
        const bool rival = verb != "tile-broken" && IsRivalRoom(roomId);
        // With a level of 2 in a rival's room of id 57 and index 3, the line reads "rival-<verb>
        // <kind> 2 57 room 3"; a negative level is left out.
        const std::string what = rival ? "rival-" + std::string(verb) : std::string(verb);
        if (verb == "tile-broken") Emit(fmt::format("tile-broken {}", room));
        else if (level >= 0) Emit(fmt::format("{} {} {} {}", what, kind, level, room));
        else Emit(fmt::format("{} {} {}", what, kind, room));
    });
    TryTipsPanel::tipEvents = [this](const std::string& e) { Emit(e); };
    MatchGuide::hintEvents = [this](const std::string& e) { Emit(e); };
    DangerSigns::alarmEvents = [this](const std::string& e) { Emit(e); };
    GameOverPanel::rewardEvents = [this](const std::string& e) {
        // Counted before onReward runs, so the callback already sees this reward included.
        ++rewards_;
        Emit(e);
        if (onReward) onReward();
    };
    prop_bus::sent = [this](int slot, int number) { Emit(fmt::format("prop {} {}", slot, number)); };
}

void MatchReporter::OnDestroy() {
    // The hooks outlive this component and hold its pointer, so each is emptied here; a later
    // event would otherwise call into a destroyed reporter.
    RoundClock::events = nullptr;
    Role::NPCControl::sitEvents = nullptr;
    TryTipsPanel::tipEvents = nullptr;
    MatchGuide::hintEvents = nullptr;
    DangerSigns::alarmEvents = nullptr;
    GameOverPanel::rewardEvents = nullptr;
    prop_bus::sent = nullptr;
    BuildEvents::SetSink(nullptr);
    bus_.Clear();
}

void MatchReporter::Update() { Sync(); }

void MatchReporter::Sync() {
    eng::GameObject* grid = DataCenter::Ins()._grid.get();
    // Only a new map is a new match: the old one goes before the last monsters are cleared.
    if (!grid || grid->GetInstanceID() == mapId_) return;
    mapId_ = grid->GetInstanceID();
    // Monster deaths count as kills again from here on. The game over and reward counts run on
    // across maps.
    over_ = false;
    rivalRoom_.clear();
    // The map's third child holds the rooms, and a room's position among its children is the index
    // printed in the lines.
    if (eng::Transform* rooms = grid->transform().GetChild(2))
        for (int i = 0; i < rooms->childCount(); ++i) {
            eng::Transform* room = rooms->GetChild(i);
            roomIndex_[room->gameObject().GetInstanceID()] = i;
            if (eng::Transform* door = room->Find("Door"))
                doorRoom_[door->gameObject().GetInstanceID()] = room->gameObject().GetInstanceID();
        }
}

// Climbs from the object to the ancestor directly under the rooms node: a door's parent is its
// room, so the second step returns that room's id. A room passed in returns itself; null, or an
// object outside the rooms, gives 0.
int MatchReporter::RoomOf(eng::GameObject* obj) const {
    eng::GameObject* map = DataCenter::Ins()._grid.get();
    eng::Transform* rooms = map ? map->transform().GetChild(2) : nullptr;
    for (eng::Transform* t = obj ? &obj->transform() : nullptr; t && rooms; t = t->parent())
        if (t->parent() == rooms) return t->gameObject().GetInstanceID();
    return 0;
}

bool MatchReporter::IsRivalRoom(int roomId) const {
    for (auto& [rival, room] : rivalRoom_)
        if (room == roomId) return true;
    return false;
}

int MatchReporter::RoomIndex(int roomId) const {
    auto it = roomIndex_.find(roomId);
    // An id not in the table gives -1, so an unresolved room 0 is printed as "0 room -1".
    return it != roomIndex_.end() ? it->second : -1;
}

std::string MatchReporter::RoomText(int roomId) const { return fmt::format("{} room {}", roomId, RoomIndex(roomId)); }

void MatchReporter::Emit(const std::string& e) const {
    if (sink) sink(clock ? clock() : 0.0, e);
}

void MatchReporter::Trace(double every) {
    // After the frame's steps and before its end-of-frame removals, so a killing hit is still seen.
    const double t = clock ? clock() : 0.0;
    // The small tolerance keeps rounding in the clock from delaying a sample by a frame. After a
    // long frame only one position is sent and the missed times are skipped: with every at 0.5,
    // nextTrace_ at 1.0 and t at 2.2, it moves on to 2.5. The interval must be above zero, or the
    // loop never ends.
    if (t + 1e-9 >= nextTrace_) {
        if (eng::GameObject* p = RoleManager::Ins().RoleMain()) {
            const eng::Vec2 at = p->transform().position();
            Emit(fmt::format("player {:.2f} {:.2f}", at.x, at.y));
        }
        while (nextTrace_ <= t + 1e-9) nextTrace_ += every;
    }
    // Health is compared on every call, not just at the sampling interval.
    eng::GameObject* bars = ResManager::Ins()._bloodPoint.get();
    if (!bars) return;
    for (Role::RoleBlood* b : bars->GetComponentsInChildren<Role::RoleBlood>(true)) {
        auto it = health_.find(b->gameObject().GetInstanceID());
        if (it == health_.end()) {
            // The owner is named when the bar is first seen: a killed monster lets go of its bar.
            std::string owner;
            eng::Component* who = b->Owner();
            if (auto* d = dynamic_cast<Door_D*>(who)) {
                const int id = d->gameObject().GetInstanceID();
                auto room = doorRoom_.find(id);
                owner = fmt::format("door {} room {}", id, RoomIndex(room != doorRoom_.end() ? room->second : 0));
            } else if (auto* m = dynamic_cast<Role::MonsterRole*>(who)) {
                owner = fmt::format("monster {}", m->gameObject().GetInstanceID());
            } else {
                // Bars of other owners are not remembered, so they are examined afresh on each
                // call.
                continue;
            }
            // A new bar falls through to the Emit below, so its starting health is reported even
            // before any change.
            it = health_.emplace(b->gameObject().GetInstanceID(), Health{b->NowHealth, b->maxHealth, owner}).first;
        } else if (it->second.now == b->NowHealth && it->second.max == b->maxHealth) {
            continue;
        }
        it->second.now = b->NowHealth;
        it->second.max = b->maxHealth;
        // A monster with id 42 first seen at full health gives "health monster 42 100 100", then
        // "health monster 42 60 100" after losing 40. The g format keeps six significant digits,
        // so 1234567 comes out as 1.23457e+06.
        Emit(fmt::format("health {} {:g} {:g}", it->second.owner, b->NowHealth, b->maxHealth));
    }
}

void MatchReporter::OnPlayerSit(int) {
    // The player may lie down before this frame's Update has noticed a new map.
    Sync();
    eng::GameObject* room = DataCenter::Ins().CityPlayer.get();
    Emit("sit " + RoomText(room ? room->GetInstanceID() : 0));
}

void MatchReporter::OnDoorDie(int door) {
    auto it = doorRoom_.find(door);
    Emit("door-broken " + RoomText(it != doorRoom_.end() ? it->second : 0));
}

// The game over reaches this reporter before the monsters (it listened first), so a death after
// it is the match clearing its monsters away.
void MatchReporter::OnMonsterDie(int monster) {
    Emit(fmt::format("monster-died {} {}", monster, over_ ? "cleared" : "killed"));
}

void MatchReporter::OnNpcDie(int rival) {
    // The entry stays after the death, so later events in that room are still marked as a rival's
    // until the next map.
    auto it = rivalRoom_.find(rival);
    Emit("rival-died " + RoomText(it != rivalRoom_.end() ? it->second : 0));
}

void MatchReporter::OnGameOver(bool won) {
    ++gameOvers_;
    // Set before the line goes out, so whatever the sink triggers already finds the match over.
    over_ = true;
    won_ = won;
    Emit(won ? "gameover won" : "gameover lost");
}

}  // namespace MatchSandbox
