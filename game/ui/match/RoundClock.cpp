/*
 * Runs a match as a timed state machine: Step adds the frame time to playTimer_N, and when the
 * current phase's length is reached the matching method does that phase's work and names the next
 * one. RidTime and FreeTime together make the countdown, after which PlayTime and WaitTime
 * alternate. Results leave as broadcasts on the message bus, through the optional events hook, and
 * in CurrentMatchStory, which gathers the time, the wave and the ending tip. Start arms the clock,
 * and Stop clears what the next match must not inherit.
 */
#include "game/ui/match/RoundClock.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/render/FollowCamera.h"
#include "engine/scene/Component.h"
#include "engine/time/Random.h"
#include "game/core/MessageManager.h"
#include "game/roles/MonsterRole.h"
#include "game/roles/RoleManager.h"
#include "game/ui/match/MatchEffects.h"
#include "game/ui/match/MatchStory.h"
#include "game/world/DataCenter.h"

std::function<void(const std::string&)> RoundClock::events;

std::string RoundClock::CountdownText(int tickMax, float elapsed) {
    // Whole seconds left, rounded up: 30 at the start, 1 in the last second. "0" belongs to the
    // frame the countdown ends (FreeMethod), which a float sum may reach a hair below 30.
    const int left = static_cast<int>(std::ceil(static_cast<float>(tickMax) - elapsed));
    // An overshoot such as 30.02 of 30 gives ceil(-0.02) = 0, which is lifted to 1.
    return std::to_string(std::max(left, 1));
}

std::string RoundClock::RoundText(int round) { return fmt::format("当前波次：{0}", round); }

// Resets the labels and the countdown but not playTimer_N, playerSit, MCount or the held monster.
// Stop puts those back, so a clock that is used again needs Stop before Start.
void RoundClock::Start(eng::Component& host) {
    host_ = &host;
    roundText_ = RoundText(RoleManager::Ins().Round());
    countTimer_N = 0;
    timeShown_ = true;
    timeText_ = std::to_string(TickMax);
    nowType = TimeType::RidTime;
    isStart = true;
    MessageManager::Ins().BroadCast(LocalMsg::ShowTipsText, std::string("等待"));
}

void RoundClock::Stop() {
    playerSit = isStart = false;
    _Mone.reset();
    MCount = 2;
    playTimer_N = 0;
}

void RoundClock::PlayerLayDown() {
    eng::GameObject* m = RoleManager::Ins().CreatMonster(false);
    Role::MonsterRole* monster = m ? m->GetComponent<Role::MonsterRole>() : nullptr;
    _Mone = monster;
    if (monster) monster->_state = MonsterState::NoMove;
    // Set even when no monster could be made; the first approach then finds the slot empty and
    // ends in a wave.
    playerSit = true;
}

void RoundClock::Step(float dt) {
    if (!isStart) return;
    RoleManager::Ins().CheckGameWin();
    if (!isStart) return;  // the check ended the match
    playTimer_N += dt;
    CurrentMatchStory().seconds += dt;
    switch (nowType) {
        case TimeType::RidTime:
        case TimeType::FreeTime: {
            // countTimer_N runs through both 15-second halves, so the label counts down from 30
            // without a jump while playTimer_N starts over at the half.
            countTimer_N += dt;
            timeText_ = CountdownText(TickMax, countTimer_N);
            // The length is taken before the method below changes nowType. Subtracting it, rather
            // than setting 0, carries the overshoot on: 15.02 leaves 0.02 for the next phase.
            const int len = nowType == TimeType::RidTime ? RidTime : FreeTime;
            if (playTimer_N >= static_cast<float>(len)) {
                if (nowType == TimeType::RidTime) ReadyMethod();
                else FreeMethod();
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

void RoundClock::Shake() {
    if (eng::FollowCamera* f = DataCenter::Ins()._followCamera.get()) f->GenerateImpulse();
}

void RoundClock::FreeMethod() {
    // The countdown is over: the panel's music rule keyed on "0" fires from here. (Assigned from a
    // temporary: GCC 12 at -O3 misreads the copy of a short literal into a string member.)
    timeText_ = std::string("0");
    Shake();
    if (playerSit) {
        timeShown_ = false;
        nowType = TimeType::PlayTime;
        MessageManager::Ins().BroadCast(LocalMsg::ShowTipsText, std::string("好像有什么东西"));
        Event("countdown-end");
        return;
    }
    MessageManager::Ins().BroadCast(LocalMsg::ShowTipsText, std::string("地震吞噬了你"));
    // Stored before the delayed GameOver broadcast, so the reason is already there when listeners
    // hear of the end.
    CurrentMatchStory().endTip = "地震吞噬了你";
    Event("countdown-end");
    if (host_) host_->StartRoutine(CheckOver());
}

eng::Routine RoundClock::CheckOver() {
    co_await eng::Wait{checkSit};
    MessageManager::Ins().BroadCast(LocalMsg::GameOver, false);
}

void RoundClock::WaitMethod() {
    nowType = TimeType::PlayTime;
    MessageManager::Ins().BroadCast(LocalMsg::ShowTipsText, std::string("很近很近了"));
}

void RoundClock::PlayMethod() {
    nowType = TimeType::WaitTime;
    if (Role::MonsterRole* held = _Mone.get()) {
        held->_state = MonsterState::Find;
        // Emptying the slot makes the next approach end in a wave.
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
    roundText_ = RoundText(rm.Round());
    // The round is read after the AddGameRound broadcast, while the event below reports one less.
    CurrentMatchStory().wave = rm.Round();
    Event(fmt::format("wave {} {}", rm.Round() - 1, MCount));
    bool quake = false;
    if (rm.TrueWuJing) {
        MCount += 1;
        quake = eng::Random::RangeInclusive(0, 1) == 1;
    } else {
        // Waves hold 2, 3, 4, 5, 6, 7, 8 and then stay at 8 monsters. The first, with before = 2,
        // returns without a quake; later ones quake on one of two equal draws. With TrueWuJing the
        // size keeps growing by 1.
        if (MCount <= 7) {
            const int before = MCount;
            MCount += 1;
            if (before < 3) return;
        }
        quake = eng::Random::RangeInclusive(0, 1) == 0;
    }
    if (quake) Earthquake();
}

void RoundClock::Earthquake() {
    MessageManager::Ins().BroadCast(LocalMsg::ShowTipsText, std::string("大地都在颤抖"));
    Shake();
    DataCenter::Ins().HeatTheBuild();
    // Without a PlaneTxt the quake still shakes the camera and calls HeatTheBuild; only the
    // decoration is skipped.
    if (PlaneTxt* decor = PlaneTxt::instance) {
        decor->OpenCityWall();
        decor->ShowEarth();
    }
    Event("earthquake");
}
