#include "game/ui/match/GamePanel.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "engine/render/FollowCamera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "game/core/MessageManager.h"
#include "game/core/ResManager.h"
#include "game/core/UiManager.h"
#include "game/roles/MatchSetup.h"
#include "game/roles/MonsterRole.h"
#include "game/roles/RoleManager.h"
#include "game/world/DataCenter.h"

std::function<void(const std::string&)> GamePanel::clockEvents;

namespace {
eng::Text* TextAt(eng::Transform& root, const char* name) {
    eng::Transform* t = root.Find(name);
    if (!t) {
        eng::Log::Error("GamePanel: missing control {}", name);
        return nullptr;
    }
    auto* text = t->gameObject().GetComponent<eng::Text>();
    return text ? text : t->gameObject().AddComponent<eng::Text>();
}
eng::GameObject* ObjAt(eng::Transform& root, const char* name) {
    eng::Transform* t = root.Find(name);
    return t ? &t->gameObject() : nullptr;
}
void SetText(const eng::Ref<eng::Text>& t, std::string s) {
    if (eng::Text* text = t.get()) text->SetText(std::move(s));
}
const std::string& EmptyText() {
    static const std::string e;
    return e;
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
    OpenMusic();
    DataCenter::Ins().mainMusicInit = 1;
    list_Nums = {1, 1, 1};
    MessageManager& bus = MessageManager::Ins();
    bus.AddMessageListen(LocalMsg::NPCHeadClose, this, &GamePanel::OnNPCHeadClose);
    bus.AddMessageListen(LocalMsg::PlayerSit, this, &GamePanel::OnShowProp);
    bus.AddMessageListen(LocalMsg::GameOver, this, &GamePanel::OnStopGame);
}

void GamePanel::Show() {
    UiBase::Show();
    const std::string& mode = DataCenter::Ins().SelectPattern;
    if (mode == "Planetxt")
        ResCommon();
    else if (mode == "Plane2")
        ResEndless();
}

void GamePanel::ResCommon() {
    if (auto* o = txt_name.get()) o->SetActive(true);
    if (auto* o = obj_Roles.get()) o->SetActive(true);
    if (auto* o = obj_Prop.get()) o->SetActive(false);
    // The five rivals first, then the player (so they stand at the birth tile + 0 .. 2 on x).
    for (int i = 0; i < 5; ++i) RoleManager::Ins().CreatRoleNPC("NPC", i);
    ResBase();
}

void GamePanel::ResEndless() {
    if (auto* o = obj_Roles.get()) o->SetActive(false);
    if (auto* o = txt_name.get()) o->SetActive(false);
    ResBase();
}

void GamePanel::ResBase() {
    SetText(txt_Round, fmt::format("当前波次：{0}", RoleManager::Ins().Round()));
    Role::SetupMatchTaps();
    // The build menu is there (hidden) before its first tap, listening for the game over.
    // TODO(menu screens): the loading panel makes it, with the game-over screen and the tips.
    UiManager::Ins().LoadUiBase(PanelName::ClickTipsPanel);
    RoleManager::Ins().CreatRole("Role");
    RoleManager::Ins().PreloadMonsters();  // now, not when the first wave comes
    RoleManager::Ins().PreloadBuildings();  // nor when a building first goes up a level
    list_Nums = {1, 1, 1};
    // Clock start.
    countTimer_N = 0;
    if (auto* t = txt_Time.get()) t->gameObject().SetActive(true);
    SetText(txt_Time, std::to_string(TickMax));
    nowType = TimeType::RidTime;
    isStart = true;
    msgFixDoorLock = true;
    MessageManager::Ins().BroadCast(LocalMsg::ShowTipsText, std::string("等待"));
    purseListeners_.Listen(LocalMsg::ChangeMoney, this, &GamePanel::OnChangeMoney);
    purseListeners_.Listen(LocalMsg::ChangePower, this, &GamePanel::OnChangePower);
}

void GamePanel::Hide() {
    purseListeners_.Clear();
    UiBase::Hide();
    // Clock stop.
    playerSit = isStart = msgFixDoorLock = false;
    _Mone.reset();
    MCount = 2;
    msgTimer_N = 0;
    playTimer_N = 0;
    SetText(txt_Money, "0");
    ResManager::Ins().ClearRes();
    DataCenter::Ins().ClearData();
    RoleManager::Ins().RoleClear();
    UiManager::Ins().OpenUI(PanelName::MainPanel);
}

void GamePanel::OnChangeMoney(int obj) { SetText(txt_Money, std::to_string(obj)); }
void GamePanel::OnChangePower(int obj) { SetText(txt_Power, std::to_string(obj)); }
// TODO(match screens): cross out the portrait of the rival with this head id (its place in list_Head).
void GamePanel::OnNPCHeadClose(int) {}
void GamePanel::OnStopGame(bool) { Hide(); }

void GamePanel::OnShowProp(int) {
    if (auto* o = obj_Prop.get()) o->SetActive(true);
    eng::GameObject* m = RoleManager::Ins().CreatMonster(false);
    Role::MonsterRole* monster = m ? m->GetComponent<Role::MonsterRole>() : nullptr;
    _Mone = monster;
    if (monster) monster->_state = MonsterState::NoMove;
    playerSit = true;
}

void GamePanel::OnFixDoorButton() {
    if (msgFixDoorLock) return;
    msgFixDoorLock = true;
    MessageManager::Ins().BroadCast(LocalMsg::FixDoor, MsgNone{});
}

// TODO(sound): the countdown's clip (Music/CountDown) starts here and stops when the clock shows 0.
void GamePanel::OpenMusic() {}
void GamePanel::CloseMusic() {}

void GamePanel::Update() {
    const float dt = eng::Time::DeltaTime();
    if (msgFixDoorLock) {
        msgTimer_N += dt;
        if (msgTimer_N >= msgTime) {
            msgFixDoorLock = false;
            msgTimer_N = 0;
        }
    }
    if (TimeText() == "0") CloseMusic();
    if (!isStart) return;
    RoleManager::Ins().CheckGameWin();
    if (!isStart) return;  // the check ended the match
    playTimer_N += dt;
    switch (nowType) {
        case TimeType::RidTime:
        case TimeType::FreeTime: {
            countTimer_N += dt;
            SetText(txt_Time, CountdownText(TickMax, countTimer_N));
            const int len = nowType == TimeType::RidTime ? RidTime : FreeTime;
            if (playTimer_N >= static_cast<float>(len)) {
                if (nowType == TimeType::RidTime)
                    ReadyMethod();
                else
                    FreeMethod();
                playTimer_N -= static_cast<float>(len);
            }
            break;
        }
        case TimeType::WaitTime:
            if (playTimer_N >= static_cast<float>(WaitTime)) {
                WaitMethod();
                playTimer_N -= static_cast<float>(WaitTime);
            }
            break;
        case TimeType::PlayTime:
            if (playTimer_N >= static_cast<float>(PlayTime)) {
                PlayMethod();
                playTimer_N -= static_cast<float>(PlayTime);
            }
            break;
    }
}

void GamePanel::Shake() {
    if (eng::FollowCamera* f = DataCenter::Ins()._followCamera.get()) f->GenerateImpulse();
}

std::string GamePanel::CountdownText(int tickMax, float elapsed) {
    // Whole seconds left, rounded up: 30 at the start, 1 in the last second. "0" belongs to the
    // frame the countdown ends (FreeMethod), which a float sum may reach a hair below 30.
    const int left = static_cast<int>(std::ceil(static_cast<float>(tickMax) - elapsed));
    return std::to_string(std::max(left, 1));
}

void GamePanel::FreeMethod() {
    SetText(txt_Time, "0");  // the countdown is over: the music rule keyed on "0" fires from here
    Shake();
    if (playerSit) {
        if (auto* t = txt_Time.get()) t->gameObject().SetActive(false);
        nowType = TimeType::PlayTime;
        MessageManager::Ins().BroadCast(LocalMsg::ShowTipsText, std::string("好像有什么东西"));
        Event("countdown-end");
        return;
    }
    MessageManager::Ins().BroadCast(LocalMsg::ShowTipsText, std::string("地震吞噬了你"));
    Event("countdown-end");
    StartRoutine(CheckOver());
}

eng::Routine GamePanel::CheckOver() {
    co_await eng::Wait{checkSit};
    MessageManager::Ins().BroadCast(LocalMsg::GameOver, false);
}

void GamePanel::WaitMethod() {
    nowType = TimeType::PlayTime;
    MessageManager::Ins().BroadCast(LocalMsg::ShowTipsText, std::string("很近很近了"));
}

void GamePanel::PlayMethod() {
    nowType = TimeType::WaitTime;
    if (Role::MonsterRole* held = _Mone.get()) {
        held->_state = MonsterState::Find;
        _Mone.reset();
        Event("release");
        return;
    }
    // A held monster that died before its release leaves the slot empty: that phase end is a wave.
    MessageManager& bus = MessageManager::Ins();
    bus.BroadCast(LocalMsg::ShowTipsText2, std::string("一大波怪物来喽"), eng::Color{1, 0, 0, 1});
    RoleManager& rm = RoleManager::Ins();
    for (int i = 0; i < MCount; ++i) rm.CreatMonster(true);
    bus.BroadCast(LocalMsg::AddGameRound, MsgNone{});
    SetText(txt_Round, fmt::format("当前波次：{0}", rm.Round()));
    Event(fmt::format("wave {} {}", rm.Round() - 1, MCount));
    bool quake = false;
    if (rm.TrueWuJing) {
        MCount += 1;
        quake = eng::Random::RangeInclusive(0, 1) == 1;
    } else {
        if (MCount <= 7) {
            const int before = MCount;
            MCount += 1;
            if (before < 3) return;
        }
        quake = eng::Random::RangeInclusive(0, 1) == 0;
    }
    if (quake) Earthquake();
}

void GamePanel::Earthquake() {
    MessageManager::Ins().BroadCast(LocalMsg::ShowTipsText, std::string("大地都在颤抖"));
    Shake();
    DataCenter::Ins().HeatTheBuild();
    // The map's earthquake decorations (wall and ground cracks) join here with the match effects.
    Event("earthquake");
}
