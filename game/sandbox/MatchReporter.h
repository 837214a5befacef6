#pragma once
// MatchReporter: tells what happens in a match as event lines, one per event, with the time its
// clock gives. The sandbox's driver uses it with the seconds since the round clock started; the
// game's own headless run with the seconds since the game started. A room is written
// "<id> room <n>", n its index under the map's rooms object:
//   sit <id> room <n>, countdown-end, release, wave <round> <monsters>, earthquake,
//   door-broken <id> room <n>, monster-died <id> killed|cleared (cleared: it went with the
//   match's end), gameover won|lost, tip <text>, offer gift|prop,
//   prop <slot> <number> (a pre-game prop takes effect), reward <coins> <tokens>,
//   build|upgrade <kind> <level> <room>, sell|repair <kind> <room>, tile-broken <room>
//   (kind: turret, generator, bed, door, tile, random; level: 0-based, after the change),
//   collect random <room>, rival-sit <id> room <n>, rival-died <id> room <n>,
//   rival-build / rival-upgrade / rival-repair (what a rival buys in its own room),
//   hint bed|build (a first-match guidance hint shows), alarm door (the player's door broke)
// With Trace() called after every frame (see MatchDriver::traceEvery) it also reports
// "player <x> <y>" every interval of game time and "health <owner> <value> <max>" when a door's
// or a monster's health is first seen and whenever it changes.
//
// It takes the room list from each new map it sees (DataCenter._grid), so it follows match after
// match without being told. Only one reporter listens at a time: it takes the screens' and the
// buildings' event hooks while it lives.
#include <functional>
#include <map>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/MessageManager.h"

namespace MatchSandbox {

/// An event line: the reporter's clock, then the event text.
using EventSink = std::function<void(double t, const std::string& event)>;

class MatchReporter : public eng::Component {
public:
    EventSink sink;
    /// The time written before each line (0 when unset).
    std::function<double()> clock;

    /// Called when a reward button is pressed (after its line).
    std::function<void()> onReward;

    int GameOverCount() const { return gameOvers_; }
    int RewardCount() const { return rewards_; }
    /// A game over came since the current map was built (monster deaths are the match clearing).
    bool Over() const { return over_; }
    bool Won() const { return won_; }

    /// Takes the rooms and doors of the map in DataCenter._grid when it is a new one (a new match).
    void Sync();
    /// The "player" and "health" lines, every `every` seconds of the clock (call after each frame).
    void Trace(double every);

    /// A room's index under the map's rooms object (-1 for a room not on the map).
    int RoomIndex(int roomId) const;
    /// "<id> room <n>" for a room's identity.
    std::string RoomText(int roomId) const;
    /// The identity of the room an object lies in (the object itself when it is a room; 0 when none).
    int RoomOf(eng::GameObject* obj) const;
    /// A room some rival lay down in.
    bool IsRivalRoom(int roomId) const;

    void Emit(const std::string& e) const;

    // Bus listeners.
    void OnPlayerSit(int bed);
    void OnDoorDie(int door);
    void OnMonsterDie(int monster);
    void OnGameOver(bool won);
    void OnNpcDie(int rival);

private:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    int mapId_ = 0;                 // the map the rooms were taken from
    std::map<int, int> rivalRoom_;  // rival identity -> its room's identity, from its lying down
    std::map<int, int> doorRoom_;   // door identity -> room identity
    std::map<int, int> roomIndex_;  // room identity -> its index under the rooms object
    struct Health {
        float now, max;
        std::string owner;
    };
    std::map<int, Health> health_;  // last reported, by the bar's identity
    double nextTrace_ = 0;
    BusSubscriptions bus_;
    bool over_ = false, won_ = false;
    int gameOvers_ = 0, rewards_ = 0;
};

}  // namespace MatchSandbox
