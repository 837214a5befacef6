#pragma once
// MenuPilot: the demo's hands on the menus. It plays the way from the loading screen to a match
// and back as a player would, by taps fed into the app's input on the buttons it sees on the
// screen (found by their object names, tapped at the centre of their rectangles): the loading
// screen's start button once its label reads "知道了", the daily reward's "btn_Get" when that
// panel opens, the main menu's "btn_start" once, and matchmaking's "btn_Ready" a moment after it
// opens (with `endless`, the mode chooser's endless toggle first). The match itself and the game-over screen's plain
// reward are the autopilot's (MatchSandbox::AddAutopilot on the same object). Done once the main menu is back after a
// match.
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "game/core/PanelName.h"
#include "game/sandbox/TapPoints.h"

class UiBase;

namespace MatchSandbox {

class MenuPilot : public eng::Component {
public:
    /// Seconds of game time a screen stays before the pilot taps (a player looks first).
    float look = 0.6f;
    /// Endless mode: before the start button, the mode chooser ("btn_pattern"), its endless
    /// toggle ("tog_endless") and its close button ("btn_close").
    bool endless = false;

    /// The main menu is showing again after a match ended with a reward.
    bool Done() const { return done_; }
    /// What it tapped last ("LoadPanel/btn_Start", ...), for the run's log.
    const std::string& LastTap() const { return lastTap_; }

    /// The panel is loaded and showing (opaque, taking input).
    static bool Shown(PanelName name);
    /// The centre of a control named `control` under panel `name` when it is on the screen and
    /// active; false otherwise.
    static bool ControlCentre(PanelName name, std::string_view control, eng::Vec2& at);

private:
    void Update() override;
    bool TapControl(PanelName name, std::string_view control);

    tap_points::Tapper tapper_{8};
    float seen_ = 0;  // seconds the current screen has been looked at
    PanelName screen_ = PanelName::LoadPanel;
    bool hasScreen_ = false;
    bool started_ = false;   // btn_start pressed
    bool readied_ = false;   // btn_Ready pressed on this matchmaking
    bool rewarded_ = false;  // a game-over screen was seen
    int chooser_ = 0;        // endless: 0 open the chooser, 1 the toggle, 2 close it, 3 chosen
    bool done_ = false;
    std::string lastTap_;
};

}  // namespace MatchSandbox
