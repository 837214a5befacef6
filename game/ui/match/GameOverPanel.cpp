/*
 * Shows the result of a match and pays its reward once. The game-over message resets the claim,
 * draws the tokens, restarts the prepared tweens and fills in the texts before the match data is
 * cleared. Update watches the tweens and opens the reward buttons when they end; a tap then pays
 * the profile, spends a use of the skin, saves, and leaves for the next screen. InitPanel must
 * have run first, as it finds the controls, builds the tweens and registers the listener.
 */
#include "game/ui/match/GameOverPanel.h"
#include "game/config/Amounts.h"

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Random.h"
#include "engine/ui/RectTransform.h"
#include "game/config/ConfigData.h"
#include "game/core/MessageManager.h"
#include "game/core/MyTools.h"
#include "game/core/PanelParts.h"
#include "game/core/ResManager.h"
#include "game/core/TimeManager.h"
#include "game/core/UiManager.h"
#include "game/profile/PlayerData.h"
#include "game/ui/match/MatchStory.h"
#include "game/world/DataCenter.h"

std::function<void(const std::string&)> GameOverPanel::rewardEvents;
std::function<void()> GameOverPanel::backToMenu;

namespace {
constexpr std::string_view kPanel = "GameOverPanel";
using panel_parts::EmptyText;
using panel_parts::Part;
// How far below its resting place a reward picture starts (canvas units).
constexpr float kRise = 90.f;

eng::Button* ButtonAt(eng::Transform& root, const char* name) { return Part<eng::Button>(root, name, kPanel); }
eng::Text* AmountOf(eng::Transform& root, const char* button) {
    eng::Transform* b = root.FindDeep(button);
    eng::Transform* t = b ? b->FindDeep("txt_Amount") : nullptr;
    return t ? t->gameObject().GetComponent<eng::Text>() : nullptr;
}
// Pictures go to transparent black and get their white back from FadeIn; the text overload below
// changes only the alpha and keeps the colour.
void Transparent(const eng::Ref<eng::Image>& i) {
    if (eng::Image* img = i.get()) img->SetColor({0, 0, 0, 0});
}
void Transparent(const eng::Ref<eng::Text>& t) {
    if (eng::Text* text = t.get()) text->SetAlpha(0);
}
eng::Vec2 PlaceOf(const eng::Ref<eng::Image>& i) {
    eng::Image* img = i.get();
    return img ? img->rectTransform().anchoredPosition() : eng::Vec2{};
}
// Fades a picture to opaque white: its colour goes white at once (still transparent), then the alpha rises.
eng::Tweener FadeIn(eng::Image& img, float seconds) {
    return eng::Tween::To([&img] { return img.color.a; },
                          [&img](float a) {
                              img.SetColor({1, 1, 1, a});
                          },
                          1.f, seconds, &img);
}
}  // namespace

void GameOverPanel::InitPanel() {
    UiBase::InitPanel();
    eng::Transform& root = transform();
    txt_title = Part<eng::Text>(root, "txt_title", kPanel);
    img_icon = Part<eng::Image>(root, "img_icon", kPanel);
    img_light = Part<eng::Image>(root, "img_light", kPanel);
    img_money = Part<eng::Image>(root, "img_money", kPanel);
    img_Spmoney = Part<eng::Image>(root, "img_Spmoney", kPanel);
    txt_Spmoney = Part<eng::Text>(root, "txt_Spmoney", kPanel);
    txt_Wave = Part<eng::Text>(root, "txt_Wave", kPanel);
    txt_MatchTime = Part<eng::Text>(root, "txt_MatchTime", kPanel);
    txt_Record = Part<eng::Text>(root, "txt_Record", kPanel);
    txt_Reason = Part<eng::Text>(root, "txt_Reason", kPanel);
    txt_NextAmount = AmountOf(root, "btn_Next");
    txt_DoubleAmount = AmountOf(root, "btn_double");
    audio = GetComponent<eng::AudioSource>();
    if (!audio) audio = gameObject().AddComponent<eng::AudioSource>();

    // The token picture starts hidden too: a lost match never shows it.
    Transparent(img_light);
    Transparent(img_money);
    Transparent(img_Spmoney);
    Transparent(txt_Spmoney);

    // The resting places must be read before the pictures are moved down: read afterwards, the
    // rise would end 90 units too low. A picture resting at y -20 starts at -110.
    money_Pos = PlaceOf(img_money);
    Spmoney_Pos = PlaceOf(img_Spmoney);
    if (eng::Image* m = img_money.get()) m->rectTransform().SetAnchoredPosition({money_Pos.x, money_Pos.y - kRise});
    if (eng::Image* s = img_Spmoney.get())
        s->rectTransform().SetAnchoredPosition({Spmoney_Pos.x, Spmoney_Pos.y - kRise});

    if (img_light && img_money) {
        eng::Image& light = *img_light;
        eng::Image& money = *img_money;
        // The steps run one after the other, 1 + 0.5 + 0.8 = 2.3 s in all. SetAutoKill(false)
        // keeps the finished sequence for OnGameOver to restart in the next match.
        se = eng::Tween::NewSequence()
                 .Append(FadeIn(light, 1.f))
                 .Append(FadeIn(money, 0.5f))
                 .Append(eng::Tween::AnchorPos(money.rectTransform(), money_Pos, 0.8f).SetEase(eng::Ease::OutBack))
                 .SetAutoKill(false)
                 .Pause();
    }
    if (img_Spmoney) {
        eng::Image& token = *img_Spmoney;
        // The label fades along with the token, so this takes 0.5 + 0.8 = 1.3 s and ends before
        // the glow and coins do when both start together.
        sewin = eng::Tween::NewSequence().Append(FadeIn(token, 0.5f));
        if (eng::Text* label = txt_Spmoney.get()) sewin.Join(eng::Tween::Fade(*label, 1.f, 0.5f));
        sewin.Append(eng::Tween::AnchorPos(token.rectTransform(), Spmoney_Pos, 0.8f).SetEase(eng::Ease::OutBack))
            .SetAutoKill(false)
            .Pause();
    }

    btn_double = ButtonAt(root, "btn_double");
    btn_Next = ButtonAt(root, "btn_Next");
    // The listeners are added here once and read iswin and spMoney at the tap: a win with 7 tokens
    // pays 400 and 14 here, 200 and 7 on the plain button, a loss no tokens.
    if (eng::Button* b = btn_double.get())
        b->onClick.AddListener([this] { TakeReward(2 * kCoins, iswin ? 2 * spMoney : 0); });
    if (eng::Button* b = btn_Next.get()) b->onClick.AddListener([this] { TakeReward(kCoins, iswin ? spMoney : 0); });
    if (eng::Button* b = ButtonAt(root, "btn_Share")) b->onClick.AddListener([this] { ShareGame(); });
    listeners_.Listen(LocalMsg::GameOver, this, &GameOverPanel::OnGameOver);
}

void GameOverPanel::Show() {
    UiBase::Show();
    spMoney = 0;
    iswin = false;
}

void GameOverPanel::Hide() {
    UiBase::Hide();
    Transparent(img_light);
    Transparent(img_money);
    Transparent(img_Spmoney);
    Transparent(txt_Spmoney);
}

const std::string& GameOverPanel::Title() const { return txt_title ? txt_title->text() : EmptyText(); }
namespace {
std::string ShownText(const eng::Ref<eng::Text>& t) {
    // Looks at the line's own active flag, not at whether the panel is visible.
    return t && t->gameObject().activeSelf() ? t->text() : std::string();
}
void ShowText(const eng::Ref<eng::Text>& t, std::string s) {
    if (eng::Text* text = t.get()) {
        // The string is tested before it is moved from; the other way round, the test could see an
        // emptied string and hide the line.
        text->gameObject().SetActive(!s.empty());
        text->SetText(std::move(s));
    }
}
}  // namespace

std::string GameOverPanel::WaveText() const { return ShownText(txt_Wave); }
std::string GameOverPanel::MatchTimeText() const { return ShownText(txt_MatchTime); }
std::string GameOverPanel::ReasonText() const { return ShownText(txt_Reason); }
bool GameOverPanel::RecordShown() const { return txt_Record && txt_Record->gameObject().activeSelf(); }

void GameOverPanel::ShowStory() {
    const MatchStory& story = CurrentMatchStory();
    ShowText(txt_Wave, story.WaveText());
    ShowText(txt_MatchTime, story.TimeText());
    ShowText(txt_Reason, story.LossReason(iswin));
    if (eng::Text* t = txt_Record.get()) t->gameObject().SetActive(story.NewRecord());
}

bool GameOverPanel::Shown() const { return _canvasGroup && _canvasGroup->alpha > 0; }
bool GameOverPanel::AnimationDone() const {
    // A sequence that was not built counts as finished, so a missing picture cannot keep the
    // buttons shut. The token sequence matters only for a win, as a loss pauses it.
    return (!se.IsValid() || se.IsComplete()) && (!iswin || !sewin.IsValid() || sewin.IsComplete());
}

void GameOverPanel::SetRewardsReady(bool ready) {
    rewardsReady_ = ready;
    for (auto* b : {btn_Next.get(), btn_double.get()})
        if (b) b->interactable = ready;
}

void GameOverPanel::Update() {
    // rewardsReady_ starts true, so nothing happens here until OnGameOver closes the buttons.
    if (!rewardsReady_ && AnimationDone()) SetRewardsReady(true);
}

void GameOverPanel::OnGameOver(bool win) {
    // Show comes first because it sets spMoney and iswin back; called after the draw it would wipe
    // the tokens and the win.
    Show();
    claimed_ = false;
    SetRewardsReady(false);
    TimeManager::Ins().RefreshAll();
    spMoney = eng::Random::RangeInclusive(kTokensMin, kTokensMax);
    iswin = win;
    se.Restart();
    DataCenter& dc = DataCenter::Ins();
    std::shared_ptr<eng::AudioClip> sound;
    if (iswin) {
        sewin.Restart();
        if (eng::Text* t = txt_title.get()) t->SetText("游戏胜利");
        sound = dc.FindAudio("Winner");
    } else {
        sewin.Pause();  // a lost match shows no tokens, even straight after a won one
        Transparent(img_Spmoney);
        Transparent(txt_Spmoney);
        if (eng::Text* t = txt_title.get()) t->SetText("游戏结束");
        sound = dc.FindAudio("Fail");
    }
    if (eng::Text* t = txt_Spmoney.get()) t->SetText(std::to_string(spMoney));
    ShowStory();
    // What each button pays, on the button.
    auto amount = [this](int k) {
        // These labels repeat the sums in the button listeners of InitPanel, so a changed rate has
        // to be changed in both places.
        return iswin ? fmt::format("+{0}金币  +{1}稀有代币", k * kCoins, k * spMoney)
                     : fmt::format("+{0}金币", k * kCoins);
    };
    if (eng::Text* t = txt_NextAmount.get()) t->SetText(amount(1));
    if (eng::Text* t = txt_DoubleAmount.get()) t->SetText(amount(2));
    // The portrait is chosen before ClearData below; an index of 0 or less falls back to Photo1.
    if (eng::Image* icon = img_icon.get())
        icon->SetSprite(ResManager::Ins().MyLoad<eng::Sprite>(
            fmt::format("Photo{0}", dc.SelectRoleIndex > 0 ? dc.SelectRoleIndex : 1), ResFile::Img));
    eng::Log::Info("视频停止录制");  // "video recording stopped"
    // The clip was fetched above and its shared_ptr keeps it alive while the resources are
    // cleared.
    ResManager::Ins().ClearRes();
    dc.ClearData();
    if (eng::AudioSource* a = audio.get()) {
        a->SetClip(sound);
        a->Play();
    }
}

void GameOverPanel::TakeReward(int coins, int tokens) {
    // claimed_ is set before anything is paid, so a second finger on the other button finds it
    // set; OnGameOver clears it for the next match.
    if (claimed_ || !rewardsReady_) return;
    claimed_ = true;
    DataCenter& dc = DataCenter::Ins();
    if (PlayerData* profile = dc.player_data.get()) {
        profile->ComMoney = amounts::Add(profile->ComMoney, coins);
        profile->RareMoney = amounts::Add(profile->RareMoney, tokens);
        // SelectRoleIndex counts from 1 and the list from 0: role 3 uses entry 2, and index 0
        // gives -1 and is skipped. A count already at 0 stays there.
        const int skin = dc.SelectRoleIndex - 1;
        if (profile->ListRoleSkinS && skin >= 0 && skin < static_cast<int>(profile->ListRoleSkinS->size()))
            if (auto& record = (*profile->ListRoleSkinS)[static_cast<size_t>(skin)]; record && record->Count > 0)
                record->Count -= 1;
    } else {
        eng::Log::Error("GameOverPanel: no profile to pay into");
    }
    if (rewardEvents) rewardEvents(fmt::format("reward {} {}", coins, tokens));
    dc.canFollow = true;
    // Saved after the payment and the spent use, so both are in it.
    MyTools::Ins().SaveRoleData();
    dc.SelectRoleIndex = 1;
    UiManager::Ins().CloseUI(PanelName::GamePanel);
    dc.number = 0;
    Hide();
    if (backToMenu) backToMenu();
    else UiManager::Ins().OpenUI(PanelName::MainPanel);
}
