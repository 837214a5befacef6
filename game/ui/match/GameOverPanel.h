#pragma once
// GameOverPanel: the screen at the end of a match (LocalMsg::GameOver, true = won). A title and a
// sound say won or lost; the glow, the coins and (won) the rare tokens fade in and rise to their
// places; two buttons take the reward and go back to the menu: the plain one 200 coins (and the
// tokens drawn for a win), the double one 400 coins (and twice the tokens). Either button uses
// up one use of the selected skin and saves the profile.
//
// Controls, by object name in UIPanel/GameOverPanel: txt_title, img_icon, img_light, img_money,
// img_Spmoney with txt_Spmoney (the token amount fades in with the token picture), btn_Next and
// btn_double (each with a txt_Amount label), btn_Share (does nothing); the panel's AudioSource
// plays "Winner" or "Fail". The reward buttons wait for the animation: a tap meant for the match
// that just ended never takes a reward, and one showing pays once. The match's story
// (MatchStory.h): txt_Wave (the wave reached), txt_MatchTime, txt_Record ("新纪录" when the wave
// beats the profile's best) and txt_Reason (why a lost match ended).
#include <functional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "game/core/MessageManager.h"
#include "game/core/UiBase.h"

class GameOverPanel : public UiBase {
public:
    static constexpr int kCoins = 200;    ///< the plain button's coins; the double one pays twice
    static constexpr int kTokensMin = 5;  ///< rare tokens of a won match, drawn from 5..9
    static constexpr int kTokensMax = 9;

    void InitPanel() override;
    void Show() override;
    void Hide() override;
    void OnGameOver(bool win);
    void ShareGame() {}

    bool IsWin() const { return iswin; }
    int SpMoney() const { return spMoney; }
    const std::string& Title() const;
    /// The story lines as shown ("" for a hidden line).
    std::string WaveText() const;
    std::string MatchTimeText() const;
    std::string ReasonText() const;
    bool RecordShown() const;
    /// The reward animation of this showing has run to its end.
    bool AnimationDone() const;
    bool Shown() const;

    /// Hears "reward <coins> <tokens>" when a button pays (the sandbox prints it).
    static std::function<void(const std::string&)> rewardEvents;
    /// Where a reward button goes after paying. Empty: the main menu (PanelName::MainPanel).
    /// The sandbox opens a fresh match instead, until the menus are in.
    static std::function<void()> backToMenu;

private:
    void TakeReward(int coins, int tokens);
    void Update() override;
    /// The reward buttons take taps only once the reward animation has played.
    void SetRewardsReady(bool ready);

    void ShowStory();

    eng::Ref<eng::Text> txt_title, txt_Spmoney, txt_NextAmount, txt_DoubleAmount;
    eng::Ref<eng::Text> txt_Wave, txt_MatchTime, txt_Record, txt_Reason;
    eng::Ref<eng::Image> img_icon, img_light, img_money, img_Spmoney;
    eng::Ref<eng::AudioSource> audio;
    eng::Ref<eng::Button> btn_Next, btn_double;
    bool rewardsReady_ = true;
    bool claimed_ = false;  // one reward per showing, whatever the fingers do
    bool iswin = false;
    int spMoney = 0;
    eng::Vec2 money_Pos, Spmoney_Pos;
    eng::Sequence se, sewin;
    BusSubscriptions listeners_;  // for the run (the screen is never destroyed in a game)
};
