#pragma once
// MatchSandbox: a match opened straight on a map, without the menus. It builds the parts of the
// main scene a match needs (world and interface cameras, canvas with the health-bar and joystick
// anchors, the follow camera), reads the balance tables, then builds the map into
// DataCenter._grid, sets the match up (InitCommonData / InitEndlessData) and opens the match
// panel, which creates the player at the birth tile and starts the round clock.
//
// Used by `snooze-tool sandbox`, the whole-match tests and the match benchmark. It reports the
// match's events through a MatchReporter (the lines are listed in MatchReporter.h), with the
// seconds since the round clock started; with a trace interval also the "player" and "health"
// lines.
//
// The timed actions (a rival's building attempt every 0.8 s) are started and delivered every
// frame here; with `gameClock` (headless runs) they follow the game's clock.
//
// Before the first match it prepares the game-over screen, the tips overlay and the build menu
// as the loading screen does, and loads the profile as the game does (rewards are saved to it).
// A reward button or the stop button goes back to a fresh match (the menus are not in yet).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/config/TableWatch.h"
#include "game/core/MessageManager.h"
#include "game/sandbox/MatchReporter.h"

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
    /// Set: the match opens on a frame that ends a fixed step, with the random numbers seeded
    /// so, so a headless run with a fixed frame time replays exactly. Unset: as it comes.
    std::optional<uint64_t> seed;
    /// Pre-game props noted before the match as the special shop notes them: (slot 0..6, number).
    /// Slot 5 (the box) picks one of slots 0..4 at random; slot 6's number is a building kind.
    std::vector<std::pair<int, int>> props;
    /// The designer's live reload: the six balance files are watched while the sandbox runs; a
    /// changed file that reads clean is put in use from the next match, one with errors is
    /// refused by name (a tip, a log line and a "tables-..." event line say which).
    bool watchTables = false;
};

/// The component that opens the match once the tables are read and reports its events.
/// Lives on the sandbox's root object.
class MatchDriver : public eng::Component {
    friend MatchDriver* Create(const Options& options, EventSink sink);

public:
    Options options;
    EventSink sink;
    /// Called on the frame the round clock starts (the sandbox starts its input script there).
    std::function<void()> onClockStart;

    /// > 0: the seconds of game time between two "player" lines (health lines come with it).
    double traceEvery = 0;
    /// Seconds of wall clock to wait for the balance tables before giving up.
    double tableWaitSeconds = 10;

    bool Opened() const { return opened_; }
    /// The match could not open (no map, unreadable tables): Error() says why. The run is over.
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }
    bool ClockStarted() const { return clockStarted_; }
    bool Over() const { return over_ || (reporter_ && reporter_->Over()); }
    bool Won() const { return reporter_ && reporter_->Won(); }
    int GameOverCount() const { return reporter_ ? reporter_->GameOverCount() : 0; }
    /// Reward buttons pressed so far (each opens a fresh match).
    int RewardCount() const { return reporter_ ? reporter_->RewardCount() : 0; }
    /// Matches opened so far.
    int MatchCount() const { return matches_; }
    /// Seconds of game time since the round clock started (0 before).
    double ClockTime() const;
    GamePanel* Panel() const { return panel_.get(); }
    Role::SelfRole* Player() const;

    /// The reporter of the match's lines (on the same object).
    MatchReporter* Reporter() const { return reporter_.get(); }
    /// "<id> room <n>" for a room's identity.
    std::string RoomText(int roomId) const { return reporter_ ? reporter_->RoomText(roomId) : std::string(); }

private:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    bool OpenMatch();
    void PreparePanels();
    void NoteProps();
    void Fail(std::string why);
    void Emit(const std::string& e) const;

    void Watch();
    void HoldPlayerDoor();
    void WatchTables();
    void ApplyTables();

    eng::Ref<GamePanel> panel_;
    eng::Ref<eng::GameObject> watched_;
    bool watchRivalFound_ = false;
    bool doorHeld_ = false;
    eng::Ref<MatchReporter> reporter_;
    double waitStart_ = -1;
    std::string error_;
    double clockStart_ = 0;
    bool opened_ = false, clockStarted_ = false, over_ = false;
    int matches_ = 0;
    bool reopen_ = false;
    std::unique_ptr<TableWatch> tableWatch_;
    float tableLook_ = 0;  // seconds since the files were last looked at
};

/// Builds the sandbox in the active scene: the main-scene parts and the driver. The match opens
/// a few frames later (once the tables are in). Register the engine and game components first.
MatchDriver* Create(const Options& options, EventSink sink);

/// Test and sandbox autopilot: walks the player along the map's way to the bed of the room
/// nearest the birth tile (or of room `roomIndex` when > 0) by holding a finger on the
/// on-screen joystick and dragging it towards the next tile: touches fed into eng::Input, so
/// the walk goes through the joystick's template, the pointer routing and the knob, as a
/// player's thumb does. On the game-over screen it
/// taps the plain reward button once the screen's animation has run; an offer that stops the game
/// it takes after a second.
class Autopilot : public eng::Component {
public:
    /// Where the finger goes down: the joystick's resting place on the 720 x 1280 screen.
    static constexpr eng::Vec2 kPress{160, 1060};
    /// How far the finger is dragged from the press (screen pixels) to point the way.
    static constexpr float kReach = 60;
    /// The finger's id (the mouse is -1; a test's own fingers may take others).
    int finger = 0;
    int roomIndex = 0;
    /// Seconds to wait after the clock starts before walking.
    float delay = 0;
    /// Prefer the nearest room whose door stands within kCompactRoom of its bed: one the
    /// player sees whole from the bed, door and all, so its turrets can guard the door.
    bool preferCompact = false;
    static constexpr float kCompactRoom = 5.5f;
    bool Arrived() const { return arrived_; }

private:
    void Update() override;
    void TakeReward();
    bool Plan();
    void Lift();
    void Point(eng::Vec2 direction);
    std::vector<eng::Vec2> way_;
    size_t next_ = 0;
    float waited_ = 0;
    bool planned_ = false, arrived_ = false;
    eng::Ref<eng::GameObject> player_;  // the match walked for; a new one starts over
    int offerFrames_ = 0;               // frames an offer has been open
    int tapping_ = 0;                   // frames before it looks for the reward button again
    bool down_ = false;
    eng::Vec2 at_;  // where the finger is
};

}  // namespace MatchSandbox
