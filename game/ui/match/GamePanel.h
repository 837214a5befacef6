#pragma once
// GamePanel: the panel shown during a match. Showing it builds the match (the player, in normal
// mode the rivals) and starts the round clock (RoundClock); each frame it steps the clock and
// shows its labels. LocalMsg::GameOver tears the match down.
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "game/core/LocalMsg.h"
#include "game/core/MessageManager.h"
#include "game/core/UiBase.h"
#include "game/ui/match/RoundClock.h"

class GamePanel : public UiBase {
public:
    void InitPanel() override;
    void Show() override;
    void Hide() override;

    void OnChangeMoney(int obj);
    void OnChangePower(int obj);
    void OnShowProp(int obj);
    void OnStopGame(bool obj);
    void OnNPCHeadClose(int head);
    /// The door-repair button: repairs the player's door, then locks itself for half a second.
    void OnFixDoorButton();
    /// Prop button j (0 slow the monsters, 1 coins or power, 2 door shield): one use per count;
    /// with none left it opens the prop offer instead.
    void OnPropButton(int j);
    /// The stop button: ends the match with no reward and no save (the skin's use is spent).
    void OnStopButton();

    // What the panel shows, for tests and the sandbox.
    int PropCount(int j) const { return j >= 0 && j < 3 ? list_Nums[static_cast<size_t>(j)] : 0; }
    std::string PropCountText(int j) const;
    bool PortraitCrossed(int i) const;
    bool PropsShown() const;
    /// The countdown sound is playing over the paused main music.
    bool CountdownPlaying() const;

    // The clock, readable by tests and the sandbox.
    const RoundClock& Clock() const { return clock_; }
    TimeType NowType() const { return clock_.NowType(); }
    bool IsStart() const { return clock_.IsStart(); }
    bool FixDoorLocked() const { return msgFixDoorLock; }
    int MCountNext() const { return clock_.MCountNext(); }
    Role::MonsterRole* HeldMonster() const { return clock_.HeldMonster(); }
    // The clock's labels as drawn.
    const std::string& TimeText() const;
    const std::string& RoundText() const;
    bool TimeShown() const;

    /// Where the stop button and the game over go instead of the main menu (set, the tear-down
    /// opens no menu). The sandbox opens a fresh match.
    static std::function<void()> backToMenu;

private:
    void Update() override;
    void LateUpdate() override;
    void ShowRefreshClick(eng::Vec2 canvasPosition);
    eng::AudioSource* OwnSound() const;
    void ResCommon();
    void ResEndless();
    void ResBase();
    void ShowClockLabels();
    void CloseMusic();
    void OpenMusic();

    eng::Ref<eng::Text> txt_Time, txt_Money, txt_Power, txt_Round;
    eng::Ref<eng::GameObject> txt_name, obj_Roles, obj_Prop;
    std::vector<eng::Ref<eng::Image>> list_Photo;      // 0..4 the rivals, 5 the player
    std::vector<eng::Ref<eng::GameObject>> list_X;     // cross marks over the rivals
    std::vector<eng::Ref<eng::Button>> list_Buttons;   // the three props
    std::vector<eng::Ref<eng::Text>> list_TxtPropNum;  // their counts
    eng::Ref<eng::Button> btn_fixDoor, btn_Back, btn_System;
    eng::Ref<eng::GameObject> trs_Click;
    eng::Ref<eng::CanvasGroup> click_CD;
    eng::Sequence se;
    eng::Ref<eng::AudioSource> mainMusic;
    std::vector<int> list_Nums{1, 1, 1};
    int GetResNum = 60;

    RoundClock clock_;
    bool msgFixDoorLock = false;
    float msgTimer_N = 0;
    float msgTime = 0.5f;
    BusSubscriptions purseListeners_;  ///< coin and power changes, while the panel shows
    bool countdownSound = false;       ///< the countdown sound plays over the paused main music
};
