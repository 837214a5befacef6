#pragma once
// LoadMainPanel (panel name LoadPanel): the first screen of the game. While it shows, the
// profile loads and the tables are read in the background. A bar fills for 4.5 s, then the tips
// page's start button counts "3", "2", "1" and reads "知道了"; from then on a press on it
// prepares the match's panels (game over, tips, build menu), opens the main menu and removes
// this screen for good. The fixed waits are the only pacing. While it waits, the match's panels the
// start button prepares are loaded ahead, out of sight, one a frame (each is shown and hidden only
// when the button is pressed, as before).
//
// Children of the panel object, by position (UIPanel/LoadPanel): 0 the night art, 1 the bar
// (ProgressBar, range 0..1), 2 the title, 3 obj_BG (shown with the tips page), 4 tips
// (child 0 btn_Start with its label txt_time as child 0; child 5 the toggle, whose child 2 is
// btn_Scrall), 5 readLoad (the game notes page; its buttons btn_Read and btn_NoRead are
// children 1 and 2 of child 0 of child 0 of child 0).
#include <cstddef>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Widgets.h"
#include "game/core/UiBase.h"

class LoadMainPanel : public UiBase {
public:
    void InitPanel() override;
    void Show() override;
    /// Hides and destroys the panel's own object: the loading screen is shown once per run.
    void Hide() override;
    /// Leaves the loading screen: prepares the match's panels, opens the main menu, closes this.
    void OpenPanel();
    /// Makes the game-over screen, the tips overlay and the build menu, in that order, and leaves
    /// them hidden: from then on they listen on the bus. (A match opened without the menus, in the
    /// sandbox or a benchmark, prepares them the same way.)
    static void PrepareMatchPanels();

    // What is on screen, for tests.
    bool BarPhase() const { return isOpen; }
    bool Ready() const { return isOk; }
    bool TipsShown() const;
    const std::string& ButtonText() const;

private:
    void Update() override;
    void OnStart();
    /// Loads the next panel the start button needs (out of sight), once the tables and the
    /// profile are in: one a frame, so no frame of this screen freezes.
    void PrepareNext();

    eng::Ref<eng::ProgressBar> _slider;
    float timer = 0;
    eng::Ref<eng::GameObject> tips, obj_BG, readLoad;
    eng::Ref<eng::Button> btn_Start, btn_Scrall, btn_Read, btn_NoRead;
    eng::Ref<eng::Text> txt_time;
    eng::Ref<eng::Toggle> toggle;
    bool isOk = false;
    bool isOpen = false;
    float waitTime = 0.9f;
    size_t prepared_ = 0;      // panels loaded ahead so far
    int framesForSounds_ = 0;  // frames waited for the sounds decoded ahead
    // The pictures of the panel made next (after the last one: the main menu's), decoded ahead.
    size_t picturesFor_ = static_cast<size_t>(-1);
    std::vector<std::string> pictures_;
    size_t picturesDecoded_ = 0;
};
