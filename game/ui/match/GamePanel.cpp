/*
 * Sets up a match when the panel is shown, shows its clock, purse, portraits and props while it
 * runs, and takes it down again in Hide. InitPanel finds the controls and adds the listeners; Show
 * then builds the roles for the chosen mode and starts the clock. From there Update steps the
 * clock and copies its labels, while bus messages change the purse, the portraits and the props
 * bar. The stop button and the game over both end in Hide, which clears the match data and goes
 * back to the menu unless backToMenu is set.
 */
#include "game/ui/match/GamePanel.h"

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/core/MessageManager.h"
#include "game/core/PanelParts.h"
#include "game/core/ResManager.h"
#include "game/core/TimeManager.h"
#include "game/core/UiManager.h"
#include "game/profile/PlayerData.h"
#include "game/roles/MatchSetup.h"
#include "game/roles/RoleManager.h"
#include "game/ui/match/MatchGuide.h"
#include "game/ui/match/MatchStory.h"
#include "game/ui/match/TryTipsPanel.h"
#include "game/world/DataCenter.h"

std::function<void()> GamePanel::backToMenu;

namespace {
using panel_parts::EmptyText;
using panel_parts::On;
using panel_parts::SetText;
eng::Text* TextAt(eng::Transform& root, const char* name) {
    eng::Transform* t = root.FindDeep(name);
    if (!t) {
        eng::Log::Error("GamePanel: missing control {}", name);
        return nullptr;
    }
    // An object found without a Text gets one, so null from here means only that the object itself
    // is missing.
    auto* text = t->gameObject().GetComponent<eng::Text>();
    return text ? text : t->gameObject().AddComponent<eng::Text>();
}
eng::GameObject* ObjAt(eng::Transform& root, const char* name) {
    eng::Transform* t = root.FindDeep(name);
    return t ? &t->gameObject() : nullptr;
}
}  // namespace

const std::string& GamePanel::TimeText() const { return txt_Time ? txt_Time->text() : EmptyText(); }
const std::string& GamePanel::RoundText() const { return txt_Round ? txt_Round->text() : EmptyText(); }
bool GamePanel::TimeShown() const { return txt_Time && txt_Time->gameObject().activeSelf(); }

void GamePanel::InitPanel() {
    UiBase::InitPanel();
    eng::Transform& root = transform();
    txt_Time = TextAt(root, "txt_Time");
    txt_Money = TextAt(root, "txt_Money");
    txt_Power = TextAt(root, "txt_Power");
    txt_Round = TextAt(root, "txt_Round");
    txt_name = ObjAt(root, "txt_name");
    obj_Roles = ObjAt(root, "obj_Roles");
    obj_Prop = ObjAt(root, "obj_Prop");
    // Portraits and cross marks: slot i of the portrait strip holds the portrait (child 0) and
    // its cross (child 1); the props bar holds the three props, then the repair button.
    list_Photo.assign(6, {});
    // Five crosses for six portraits, as the last slot is not a rival's. Slots the scene lacks
    // leave empty references behind, which readers test for, so the lists keep their full size.
    list_X.assign(5, {});
    if (eng::Transform* roles = root.FindDeep("obj_Roles"))
        for (int i = 0; i < 6 && i < roles->childCount(); ++i) {
            eng::Transform* slot = roles->GetChild(i);
            list_Photo[static_cast<size_t>(i)] = On<eng::Image>(slot->GetChild(0));
            if (i < 5 && slot->GetChild(1)) list_X[static_cast<size_t>(i)] = &slot->GetChild(1)->gameObject();
        }
    list_Buttons.assign(3, {});
    list_TxtPropNum.assign(3, {});
    if (eng::Transform* bar = root.FindDeep("obj_Prop"))
        for (int j = 0; j < 3 && j < bar->childCount(); ++j) {
            eng::Transform* b = bar->GetChild(j);
            list_Buttons[static_cast<size_t>(j)] = On<eng::Button>(b);
            // The count label is the prop button's first child (or the label on that badge).
            if (eng::Transform* first = b->GetChild(0)) {
                eng::Text* num = On<eng::Text>(first);
                if (!num && first->childCount() > 0) num = On<eng::Text>(first->GetChild(0));
                list_TxtPropNum[static_cast<size_t>(j)] = num;
            }
        }
    btn_fixDoor = On<eng::Button>(root.FindDeep("btn_fixDoor"));
    btn_Back = On<eng::Button>(root.FindDeep("btn_Back"));
    btn_System = On<eng::Button>(root.FindDeep("btn_System"));
    trs_Click = ObjAt(root, "trs_Click");
    if (eng::GameObject* click = trs_Click.get()) {
        click_CD = click->GetComponent<eng::CanvasGroup>();
        if (!click_CD) click_CD = click->AddComponent<eng::CanvasGroup>();
        click_CD->alpha = 0;
        // The click mark lies over the button it marks, so it must not take the taps.
        click_CD->blocksRaycasts = false;
    }

    // Fetched before OpenMusic, which pauses this music; the other way round it would play on
    // under the countdown.
    if (auto* tips = dynamic_cast<TryTipsPanel*>(UiManager::Ins().LoadUiBase(PanelName::TryTipsPanel)))
        mainMusic = tips->MainMusic();
    OpenMusic();
    // The countdown has just been started, so LateUpdate must not start it a second time for the
    // first match; it does so only at 2 or more.
    DataCenter::Ins().mainMusicInit = 1;
    list_Nums = {1, 1, 1};

    for (int j = 0; j < 3; ++j)
        if (eng::Button* b = list_Buttons[static_cast<size_t>(j)].get())
            b->onClick.AddListener([this, j] { OnPropButton(j); });
    if (eng::Button* b = btn_Back.get()) b->onClick.AddListener([this] { OnStopButton(); });
    if (eng::Button* b = btn_fixDoor.get()) b->onClick.AddListener([this] { OnFixDoorButton(); });
    if (eng::Button* b = btn_System.get())
        b->onClick.AddListener([] { MessageManager::Ins().BroadCast(LocalMsg::OpenSystem, MsgNone{}); });

    // One full turn in half a second, then the callback hides the mark. SetAutoKill(false) keeps
    // the sequence so that ShowRefreshClick can play it again.
    if (eng::GameObject* click = trs_Click.get())
        se = eng::Tween::NewSequence()
                 .Append(eng::Tween::Rotate(click->transform(), -360, 0.5f).SetRelative())
                 .AppendCallback([this] {
                     if (eng::CanvasGroup* g = click_CD.get()) g->alpha = 0;
                 })
                 .SetAutoKill(false)
                 .Pause();

    // Added here and not in ResBase, which runs for each match and would register them again; the
    // purse listeners can go there because Hide drops them.
    MessageManager& bus = MessageManager::Ins();
    bus.AddMessageListen(LocalMsg::NPCHeadClose, this, &GamePanel::OnNPCHeadClose);
    bus.AddMessageListen(LocalMsg::PlayerSit, this, &GamePanel::OnShowProp);
    bus.AddMessageListen(LocalMsg::GameOver, this, &GamePanel::OnStopGame);
}

void GamePanel::Show() {
    UiBase::Show();
    // Any other mode shows the panel without starting a match.
    const std::string& mode = DataCenter::Ins().SelectPattern;
    if (mode == "Planetxt") ResCommon();
    else if (mode == "Plane2") ResEndless();
}

void GamePanel::ResCommon() {
    if (auto* o = txt_name.get()) o->SetActive(true);
    if (auto* o = obj_Roles.get()) o->SetActive(true);
    // The props bar comes back in OnShowProp, once the player lies down.
    if (auto* o = obj_Prop.get()) o->SetActive(false);
    for (auto& photo : list_Photo)
        if (eng::Image* p = photo.get()) {
            p->SetSprite(ResManager::Ins().MyLoad<eng::Sprite>("Photo1", ResFile::Img));
            p->SetColor({1, 1, 1, 1});
        }
    // The five rivals first, then the player (so they stand at the birth tile + 0 .. 2 on x).
    for (int i = 0; i < 5; ++i) {
        RoleManager::Ins().CreatRoleNPC("NPC", i);
        if (eng::GameObject* x = list_X[static_cast<size_t>(i)].get()) x->SetActive(false);
    }
    // A portrait without an entry keeps the Photo1 set above: with five heads the sixth slot stays
    // so.
    const std::vector<int>& heads = DataCenter::Ins().list_Head;
    for (size_t i = 0; i < list_Photo.size() && i < heads.size(); ++i)
        if (eng::Image* p = list_Photo[i].get())
            p->SetSprite(ResManager::Ins().MyLoad<eng::Sprite>(fmt::format("Photo{0}", heads[i]), ResFile::Img));
    ResBase();
}

void GamePanel::ResEndless() {
    if (auto* o = obj_Roles.get()) o->SetActive(false);
    if (auto* o = txt_name.get()) o->SetActive(false);
    ResBase();
}

void GamePanel::ResBase() {
    SetText(txt_Round, RoundClock::RoundText(RoleManager::Ins().Round()));
    Role::SetupMatchTaps();
    // The build menu is there (hidden) before its first tap, listening for the game over. In the
    // game the loading screen has made it already; a match opened straight on a map (the sandbox)
    // makes it here.
    UiManager::Ins().LoadUiBase(PanelName::ClickTipsPanel);
    RoleManager::Ins().CreatRole("Role");
    RoleManager::Ins().PreloadMonsters();   // now, not when the first wave comes
    RoleManager::Ins().PreloadBuildings();  // nor when a building first goes up a level
    list_Nums = {1, 1, 1};
    for (auto& label : list_TxtPropNum) SetText(label, "1");
    const PlayerData* profile = DataCenter::Ins().player_data.get();
    // Without a profile the score to beat is 0. The wave is set after Begin so that Begin cannot
    // overwrite it.
    CurrentMatchStory().Begin(profile ? profile->Score : 0);
    CurrentMatchStory().wave = RoleManager::Ins().Round();
    if (MatchGuide* guide = GetComponent<MatchGuide>()) guide->Begin();
    // The repair button starts locked; Update frees it after msgTime seconds, so the first repair
    // has to wait as long as the later ones.
    msgFixDoorLock = true;
    clock_.Start(*this);
    // Drawn at once, since Update copies the labels only while the clock reports IsStart.
    ShowClockLabels();
    purseListeners_.Listen(LocalMsg::ChangeMoney, this, &GamePanel::OnChangeMoney);
    purseListeners_.Listen(LocalMsg::ChangePower, this, &GamePanel::OnChangePower);
    // The purse was filled before the panel listened: show this match's from the first frame.
    OnChangeMoney(DataCenter::Ins()._Money());
    OnChangePower(DataCenter::Ins().Power());
}

void GamePanel::Hide() {
    // First, so that a purse change during the clean-up below cannot write over the "0".
    purseListeners_.Clear();
    UiBase::Hide();
    clock_.Stop();
    // Lock and timer are reset together; a leftover timer of 3 s would shorten the next match's
    // first wait by 3 s.
    msgFixDoorLock = false;
    msgTimer_N = 0;
    SetText(txt_Money, "0");
    ResManager::Ins().ClearRes();
    DataCenter::Ins().ClearData();
    RoleManager::Ins().RoleClear();
    for (auto& photo : list_Photo)
        if (eng::Image* p = photo.get()) p->SetSprite(std::shared_ptr<eng::Sprite>());
    // Back to the menu, unless a driver takes the player on itself (the sandbox opens a fresh
    // match): one screen at a time, no menu and no daily sheet left under the next match.
    if (!backToMenu) UiManager::Ins().OpenUI(PanelName::MainPanel);
}

void GamePanel::OnChangeMoney(int obj) { SetText(txt_Money, std::to_string(obj)); }
void GamePanel::OnChangePower(int obj) { SetText(txt_Power, std::to_string(obj)); }
void GamePanel::OnNPCHeadClose(int head) {
    const int at = DataCenter::Ins().FindHeadIndex(head);
    // Both bounds guard the lists: a negative index would turn huge as size_t, and index 5 would
    // read past the five entries of list_X.
    if (at < 0 || at >= 5) return;  // only the rivals' portraits carry a cross
    if (eng::Image* p = list_Photo[static_cast<size_t>(at)].get()) p->SetSprite(std::shared_ptr<eng::Sprite>());
    if (eng::GameObject* x = list_X[static_cast<size_t>(at)].get()) x->SetActive(true);
}

std::string GamePanel::PropCountText(int j) const {
    if (j < 0 || j >= 3 || !list_TxtPropNum[static_cast<size_t>(j)]) return {};
    return list_TxtPropNum[static_cast<size_t>(j)]->text();
}
bool GamePanel::PortraitCrossed(int i) const {
    return i >= 0 && i < 5 && list_X[static_cast<size_t>(i)] && list_X[static_cast<size_t>(i)]->activeSelf();
}
bool GamePanel::PropsShown() const { return obj_Prop && obj_Prop->activeSelf(); }

// Moves the mark, makes it visible and plays its turn from the start, so a second tap during a
// turn takes the mark along to the new button.
void GamePanel::ShowRefreshClick(eng::Vec2 canvasPosition) {
    eng::GameObject* click = trs_Click.get();
    if (!click) return;
    if (eng::CanvasGroup* g = click_CD.get()) g->alpha = 1;
    if (auto* r = click->GetComponent<eng::RectTransform>()) r->SetAnchoredPosition(canvasPosition);
    se.Restart();
}

namespace {
// Where a button sits, as an anchored position on the panel (whose children centre-anchor).
eng::Vec2 PlaceOnPanel(eng::Button* b, eng::Transform& panel) {
    // Goes through the screen because button and panel may have different parents: the middle of
    // the button's rect (x -30 and width 80 give 10) becomes a pixel, then a point local to the
    // panel. A failure at any stage gives the default position.
    auto* rect = b ? b->gameObject().GetComponent<eng::RectTransform>() : nullptr;
    auto* own = panel.gameObject().GetComponent<eng::RectTransform>();
    if (!rect || !own) return {};
    const eng::Rect r = rect->rect();
    eng::Vec2 screen, local;
    if (!rect->LocalPointToScreenPoint({r.x + r.w / 2, r.y + r.h / 2}, screen)) return {};
    if (!eng::RectTransform::ScreenPointToLocalPointInRectangle(*own, screen, local)) return {};
    return local;
}
}  // namespace

void GamePanel::OnPropButton(int j) {
    if (j < 0 || j >= 3) return;
    int& count = list_Nums[static_cast<size_t>(j)];
    // An empty prop is not used: the message carries a callback that adds one, for its listener to
    // run. Going from 0 to 1 this way has no effect on the match; the next tap does.
    if (count <= 0) {
        std::function<void()> grant = [this, j] {
            list_Nums[static_cast<size_t>(j)] += 1;
            SetText(list_TxtPropNum[static_cast<size_t>(j)], std::to_string(list_Nums[static_cast<size_t>(j)]));
        };
        MessageManager::Ins().BroadCast(LocalMsg::LookPropView, grant, j);
        return;
    }
    count -= 1;
    SetText(list_TxtPropNum[static_cast<size_t>(j)], std::to_string(count));
    ShowRefreshClick(PlaceOnPanel(list_Buttons[static_cast<size_t>(j)].get(), transform()));
    GetResNum = eng::Random::RangeInclusive(50, 70);
    MessageManager& bus = MessageManager::Ins();
    if (j == 2) bus.BroadCast(LocalMsg::UsingShield, MsgNone{});
    if (j == 1) {
        // Prop 1 pays the one roll either as coins or as power: 63 becomes 63 coins or 63 power,
        // told in the tip before it is added.
        if (eng::Random::RangeInclusive(0, 1) == 1) {
            bus.BroadCast(LocalMsg::ShowTipsText, fmt::format("获得{0}金", GetResNum));
            DataCenter::Ins().AddMoney(GetResNum);
        } else {
            bus.BroadCast(LocalMsg::ShowTipsText, fmt::format("获得{0}能量", GetResNum));
            DataCenter::Ins().AddPower(GetResNum);
        }
    }
    if (j == 0) bus.BroadCast(LocalMsg::UnderSpeedMonster, 0.5f);
}

// Leaving early costs a use of the skin, as taking the reward does in GameOverPanel::TakeReward,
// but pays nothing. No GameOver is sent on this path, so it hides the panel itself.
void GamePanel::OnStopButton() {
    DataCenter& dc = DataCenter::Ins();
    dc.number = 0;
    TimeManager::Ins().RefreshAll();
    dc.canFollow = true;
    if (PlayerData* profile = dc.player_data.get()) {
        const int skin = dc.SelectRoleIndex - 1;
        if (profile->ListRoleSkinS && skin >= 0 && skin < static_cast<int>(profile->ListRoleSkinS->size()))
            if (auto& record = (*profile->ListRoleSkinS)[static_cast<size_t>(skin)]; record && record->Count > 0) {
                record->Count -= 1;
                eng::Log::Info("开减");  // "slowing started"
            }
    }
    dc.SelectRoleIndex = 1;
    // Hide does not call this, so a match left during the countdown must give the main music back
    // here.
    CloseMusic();
    Hide();
    if (backToMenu) backToMenu();
}
// backToMenu is not called here: after a match GameOverPanel::TakeReward goes on through its own
// hook.
void GamePanel::OnStopGame(bool) { Hide(); }

void GamePanel::OnShowProp(int) {
    if (auto* o = obj_Prop.get()) o->SetActive(true);
    clock_.PlayerLayDown();
}

void GamePanel::OnFixDoorButton() {
    if (msgFixDoorLock) return;
    ShowRefreshClick(PlaceOnPanel(btn_fixDoor.get(), transform()));
    // Locked before the broadcast, so a listener that leads back here cannot send a second repair.
    msgFixDoorLock = true;
    MessageManager::Ins().BroadCast(LocalMsg::FixDoor, MsgNone{});
}

eng::AudioSource* GamePanel::OwnSound() const { return GetComponent<eng::AudioSource>(); }

void GamePanel::OpenMusic() {
    eng::AudioSource* sound = OwnSound();
    if (!sound) sound = gameObject().AddComponent<eng::AudioSource>();
    sound->SetClip(DataCenter::Ins().FindAudio("CountDown"));
    sound->Play();
    if (eng::AudioSource* music = mainMusic.get()) music->Pause();
    countdownSound = true;
}

void GamePanel::CloseMusic() {
    // Destroyed immediately, so OwnSound finds nothing from here on; OpenMusic adds a new source
    // next time.
    if (eng::AudioSource* sound = OwnSound()) eng::DestroyImmediate(sound);
    if (eng::AudioSource* music = mainMusic.get()) music->UnPause();
    countdownSound = false;
}

bool GamePanel::CountdownPlaying() const { return countdownSound && OwnSound() != nullptr; }

void GamePanel::LateUpdate() {
    DataCenter& dc = DataCenter::Ins();
    if (!dc.roleIns) return;
    dc.roleIns = false;
    eng::Log::Info("玩家已创建");  // "player created"
    // Going back to 1 below keeps the countdown from starting again until mainMusicInit is raised
    // elsewhere.
    if (dc.mainMusicInit >= 2) {
        eng::Log::Info("初始化过后的第二次进入游戏");  // "entering the game again after the first start"
        OpenMusic();
        dc.mainMusicInit = 1;
    }
}

void GamePanel::Update() {
    const float dt = eng::Time::DeltaTime();
    if (msgFixDoorLock) {
        msgTimer_N += dt;
        if (msgTimer_N >= msgTime) {
            msgFixDoorLock = false;
            msgTimer_N = 0;
        }
    }
    // The label still holds what was drawn last frame, so the countdown stops one frame after "0"
    // appears. countdownSound makes this happen once although the label may stay at "0".
    if (TimeText() == "0" && countdownSound) CloseMusic();
    clock_.Step(dt);
    if (clock_.IsStart()) ShowClockLabels();
}

void GamePanel::ShowClockLabels() {
    // The clock's labels, drawn as it left them this frame.
    if (eng::Text* t = txt_Time.get()) {
        // Written only on change, so a label that stands still is not set again each frame.
        if (t->text() != clock_.TimeLabel()) t->SetText(clock_.TimeLabel());
        if (t->gameObject().activeSelf() != clock_.TimeLabelShown()) t->gameObject().SetActive(clock_.TimeLabelShown());
    }
    if (eng::Text* t = txt_Round.get())
        if (t->text() != clock_.RoundLabel()) t->SetText(clock_.RoundLabel());
}
