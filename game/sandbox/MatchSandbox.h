#pragma once
// MatchSandbox: a match opened straight on a map, without the menus. It builds the parts of the
// main scene a match needs (world and interface cameras, canvas with the health-bar and joystick
// anchors, the follow camera), reads the balance tables, then builds the map into
// DataCenter._grid, sets the match up (InitCommonData / InitEndlessData) and opens the match
// panel, which creates the player at the birth tile and starts the round clock.
//
// Used by `snooze-tool sandbox`, the whole-match tests and the match benchmark. It reports the
// match's events, one line each, with the seconds since the round clock started:
//   sit <room-id>, countdown-end, release, wave <round> <monsters>, earthquake,
//   door-broken <room-id>, monster-died, rival-sit <room>, rival-died <room>, gameover won|lost
// with <room> written "<id> room <n>" (n: the room's place under the map's rooms object).
//
// The timed actions (a rival's building attempt every 0.8 s) are started and delivered every
// frame here; with `gameClock` (headless runs) they follow the game's clock.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

class GamePanel;
namespace Role {
class SelfRole;
}

namespace MatchSandbox {

struct Options {
    bool endless = false;  ///< "Plane2" instead of "Planetxt"
    int skin = 1;          ///< the player's skin, 1..10
    /// Timed actions on the game's clock, checked once per frame (headless runs); false keeps
    /// the wall clock and the tick thread (windowed play).
    bool gameClock = true;
    /// 0..4: the camera follows that rival (Npc<n>) instead of the player, and stays where it
    /// died (a designer watching the rivals); -1 follows the player.
    int watchRival = -1;
    /// The player's door cannot break once the player lies down (watching the rivals outlast
    /// the waves, and the whole-match benchmark).
    bool holdPlayerDoor = false;
};

/// "<id> room <n>": a room by its identity and its place under the map's rooms object.
std::string RoomText(const eng::GameObject* room);

/// An event line: seconds since the round clock started, then the event text.
using EventSink = std::function<void(double t, const std::string& event)>;

/// The component that opens the match once the tables are read and reports its events.
/// Lives on the sandbox's root object.
class MatchDriver : public eng::Component {
public:
    Options options;
    EventSink sink;
    /// Called on the frame the round clock starts (the sandbox starts its input script there).
    std::function<void()> onClockStart;

    bool Opened() const { return opened_; }
    bool ClockStarted() const { return clockStarted_; }
    bool Over() const { return over_; }
    bool Won() const { return won_; }
    int GameOverCount() const { return gameOvers_; }
    /// Seconds of game time since the round clock started (0 before).
    double ClockTime() const;
    GamePanel* Panel() const { return panel_.get(); }
    Role::SelfRole* Player() const;

    // Bus listeners.
    void OnPlayerSit(int bed);
    void OnDoorDie(int door);
    void OnMonsterDie(int monster);
    void OnGameOver(bool won);
    void OnNpcDie(int rival);

private:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    bool OpenMatch();
    void Emit(const std::string& e) const;

    void Watch();
    void HoldPlayerDoor();

    eng::Ref<GamePanel> panel_;
    eng::Ref<eng::GameObject> watched_;
    bool watchRivalFound_ = false;
    bool doorHeld_ = false;
    std::map<int, int> doorRoom_;  // door identity -> room identity, taken when the match opens
    std::map<int, std::string> rivalRoom_;  // rival identity -> its room's text, from its lying down
    double clockStart_ = 0;
    bool opened_ = false, clockStarted_ = false, over_ = false, won_ = false, listening_ = false;
    int gameOvers_ = 0;
    int waitFrames_ = 0;
};

/// Builds the sandbox in the active scene: the main-scene parts and the driver. The match opens
/// a few frames later (once the tables are in). Register the engine and game components first.
MatchDriver* Create(const Options& options, EventSink sink);

/// Test and sandbox autopilot: walks the player along the map's way to the bed of the room
/// nearest the birth tile (or of room `roomIndex` when > 0) by holding W/A/S/D through
/// eng::Input, the same keys a desktop player presses.
class Autopilot : public eng::Component {
public:
    int roomIndex = 0;
    /// Seconds to wait after the clock starts before walking.
    float delay = 0;
    bool Arrived() const { return arrived_; }

private:
    void Update() override;
    bool Plan();
    void Release();
    std::vector<eng::Vec2> way_;
    size_t next_ = 0;
    float waited_ = 0;
    bool planned_ = false, arrived_ = false;
    int held_ = 0;  // bit mask of W, A, S, D held
};

}  // namespace MatchSandbox
