#pragma once
// GamePanel: the panel shown during a match. Showing it builds the match (the player, in normal
// mode the rivals) and starts the round clock; its per-frame step runs the clock: the 30-second
// countdown, then a 6-second approach and a 15-second lull in turn, each approach ending with the
// release of the held monster or a wave, sometimes with an earthquake. It also runs the win
// check. LocalMsg::GameOver tears the match down.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "game/core/LocalMsg.h"
#include "game/core/MessageManager.h"
#include "game/core/UiBase.h"
#include "engine/ui/Graphic.h"

namespace Role {
class MonsterRole;
}

enum class TimeType : int32_t { RidTime = 0, FreeTime = 1, WaitTime = 2, PlayTime = 3 };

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
    /// The door-repair button.
    void OnFixDoorButton();

    // The clock, readable by tests and the sandbox.
    TimeType NowType() const { return nowType; }
    bool IsStart() const { return isStart; }
    bool FixDoorLocked() const { return msgFixDoorLock; }
    int MCountNext() const { return MCount; }
    Role::MonsterRole* HeldMonster() const { return _Mone.get(); }
    const std::string& TimeText() const;
    const std::string& RoundText() const;
    bool TimeShown() const;
    /// The countdown label while it runs: the seconds left rounded up, never below "1".
    static std::string CountdownText(int tickMax, float elapsed);

    /// Sees the clock's events: "countdown-end", "release", "wave <round> <monsters>",
    /// "earthquake" (the sandbox prints them).
    static std::function<void(const std::string&)> clockEvents;

private:
    void Update() override;
    void ResCommon();
    void ResEndless();
    void ResBase();
    void ReadyMethod() { nowType = TimeType::FreeTime; }
    void FreeMethod();
    void WaitMethod();
    void PlayMethod();
    void Earthquake();
    void Shake();
    void CloseMusic();
    void OpenMusic();
    eng::Routine CheckOver();
    void Event(const std::string& e) const {
        if (clockEvents) clockEvents(e);
    }

    eng::Ref<eng::Text> txt_Time, txt_Money, txt_Power, txt_Round;
    eng::Ref<eng::GameObject> txt_name, obj_Roles, obj_Prop;
    std::vector<int> list_Nums{1, 1, 1};
    int GetResNum = 60;

    int TickMax = 30;
    float countTimer_N = 0;
    int RidTime = 15, FreeTime = 15, WaitTime = 15, PlayTime = 6;
    TimeType nowType = TimeType::RidTime;
    float playTimer_N = 0;
    bool isStart = false;
    bool playerSit = false;
    eng::Ref<Role::MonsterRole> _Mone;
    int MCount = 2;
    float checkSit = 0.35f;
    bool msgFixDoorLock = false;
    float msgTimer_N = 0;
    float msgTime = 0.5f;
    BusSubscriptions purseListeners_;  ///< coin and power changes, while the panel shows
};
