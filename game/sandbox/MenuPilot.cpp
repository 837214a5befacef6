/*
 * Walks the menus by itself, tapping one control at a time until the main menu comes back after a
 * game-over screen. Each frame Update picks the topmost shown screen, lets it stand for `look`
 * seconds, then chooses a button by that screen. The lookups run from panel to active control to
 * screen point, and a failure at any step means no tap. Taps go through tapper_, which is updated
 * every frame there is an active input.
 */
#include "game/sandbox/MenuPilot.h"

#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/PanelParts.h"
#include "game/core/UiBase.h"
#include "game/core/UiManager.h"

namespace MatchSandbox {

namespace {

// Uses find, so asking about a panel that was never loaded gives null and adds no entry to uidic.
UiBase* Loaded(PanelName name) {
    auto& panels = UiManager::Ins().uidic;
    auto it = panels.find(name);
    return it != panels.end() ? it->second.get() : nullptr;
}

eng::Transform* Control(PanelName name, std::string_view control) {
    UiBase* panel = Loaded(name);
    eng::Transform* t = panel ? panel->transform().FindDeep(control) : nullptr;
    return t && t->gameObject().activeInHierarchy() ? t : nullptr;
}

// The label a button carries (the loading screen's start button counts down on it).
std::string LabelOf(PanelName name, std::string_view control) {
    eng::Transform* b = Control(name, control);
    eng::Text* label = b ? b->gameObject().GetComponentInChildren<eng::Text>() : nullptr;
    return label ? label->text() : std::string();
}

}  // namespace

// An active panel can still be hidden through its canvas group, so alpha and raycast blocking are
// checked too. Without a group, being active is enough.
bool MenuPilot::Shown(PanelName name) {
    UiBase* panel = Loaded(name);
    if (!panel || !panel->gameObject().activeInHierarchy()) return false;
    const eng::CanvasGroup* group = panel->_canvasGroup;
    return !group || (group->alpha > 0 && group->blocksRaycasts);
}

// `at` is written only on success.
bool MenuPilot::ControlCentre(PanelName name, std::string_view control, eng::Vec2& at) {
    if (!Shown(name)) return false;
    eng::Transform* t = Control(name, control);
    auto* rect = t ? t->gameObject().GetComponent<eng::RectTransform>() : nullptr;
    if (!rect) return false;
    auto centre = tap_points::OfUi(*rect);
    if (!centre) return false;
    at = *centre;
    return true;
}

// True means the tap was handed to tapper_, not that the button acted on it.
bool MenuPilot::TapControl(PanelName name, std::string_view control) {
    eng::Input* input = eng::Input::Active();
    eng::Vec2 at;
    if (!input || !ControlCentre(name, control, at)) return false;
    tapper_.Tap(*input, at);
    lastTap_ = std::string(PanelNameText(name)) + "/" + std::string(control);
    eng::Log::Info("demo: tap {} at {:.0f} {:.0f}", lastTap_, at.x, at.y);
    return true;
}

void MenuPilot::Update() {
    // Runs before the done_ check, so a tap still under way is not cut off when the walk ends.
    if (eng::Input* input = eng::Input::Active()) tapper_.Update(*input);
    if (done_) return;
    // The screen on top, as a player sees it: the game-over screen covers the menu behind it.
    PanelName now = PanelName::LoadPanel;
    bool any = true;
    if (Shown(PanelName::GameOverPanel)) now = PanelName::GameOverPanel;
    else if (Shown(PanelName::LoadPanel)) now = PanelName::LoadPanel;
    else if (Shown(PanelName::LogPanel)) now = PanelName::LogPanel;
    else if (Shown(PanelName::MatePanel)) now = PanelName::MatePanel;
    else if (Shown(PanelName::GamePanel)) now = PanelName::GamePanel;
    else if (Shown(PanelName::MainPanel)) now = PanelName::MainPanel;
    else any = false;
    // Leaves screen_ and seen_ alone, so if the same screen returns after a gap its wait resumes.
    if (!any) return;
    if (!hasScreen_ || now != screen_) {
        hasScreen_ = true;
        screen_ = now;
        seen_ = 0;
        if (now == PanelName::MatePanel) readied_ = false;
        // Stays set from here on, so the next settled main menu ends the walk.
        if (now == PanelName::GameOverPanel) rewarded_ = true;
    }
    // Offers stop the game's time; a player still looks at the screen meanwhile.
    seen_ += eng::Time::UnscaledDeltaTime();
    if (seen_ < look || tapper_.Busy()) return;
    bool tapped = false;
    switch (now) {
        case PanelName::LoadPanel:
            if (LabelOf(now, "btn_Start") == "知道了") tapped = TapControl(now, "btn_Start");
            break;
        case PanelName::LogPanel: tapped = TapControl(now, "btn_Get"); break;
        case PanelName::MainPanel:
            if (rewarded_) {
                done_ = true;
            } else if (endless && chooser_ < 3) {
                // chooser_ moves on only after a successful tap: 0, 1, 2 press these in order, and
                // at 3 the start button's turn comes.
                static constexpr const char* kChooser[] = {"btn_pattern", "tog_endless", "btn_close"};
                if ((tapped = TapControl(now, kChooser[chooser_]))) ++chooser_;
            } else {
                tapped = TapControl(now, "btn_start");  // again after a look, if the menu refused
            }
            break;
        case PanelName::MatePanel:
            // One tap per visit; if the button can't be tapped, readied_ stays false and the next
            // frame tries again.
            if (!readied_) readied_ = tapped = TapControl(now, "btn_Ready");
            break;
        default: break;  // the match and its game-over screen are the autopilot's
    }
    // Only a successful tap restarts the wait; a failed one is retried on the next frame.
    if (tapped) seen_ = 0;
}

}  // namespace MatchSandbox
