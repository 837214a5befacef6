#pragma once
// RoundClock: the match's round clock. Started with the match, stepped once a frame by its host
// (the match panel): the win check, then the 30-second countdown, then a 6-second approach and a
// 15-second lull in turn, each approach ending with the release of the held monster or a wave,
// sometimes with an earthquake. A player still standing when the countdown ends loses a third of
// a second later. It holds no screen parts: the labels it wants shown are strings the host draws.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Object.h"
#include "engine/time/Routine.h"

namespace eng {
class Component;
}
namespace Role {
class MonsterRole;
}

enum class TimeType : int32_t { RidTime = 0, FreeTime = 1, WaitTime = 2, PlayTime = 3 };

class RoundClock {
public:
    /// Sees the clock's events: "countdown-end", "release", "wave <round> <monsters>",
    /// "earthquake" (the sandbox prints them).
    static std::function<void(const std::string&)> events;

    /// Starts the countdown. The loss after a countdown nobody lay down in runs as a routine of
    /// `host`, which must outlive the clock's use (the panel that owns the clock).
    void Start(eng::Component& host);
    /// The match is over: the clock stands still and forgets the player's bed and held monster.
    void Stop();
    /// The player lay down: a monster appears, held still until the first approach ends.
    void PlayerLayDown();
    /// One frame: the win check, then the clock. Does nothing while stopped.
    void Step(float dt);

    TimeType NowType() const { return nowType; }
    bool IsStart() const { return isStart; }
    int MCountNext() const { return MCount; }
    Role::MonsterRole* HeldMonster() const { return _Mone.get(); }

    // The labels as the clock wants them shown.
    const std::string& TimeLabel() const { return timeText_; }
    bool TimeLabelShown() const { return timeShown_; }
    const std::string& RoundLabel() const { return roundText_; }

    /// The countdown label while it runs: the seconds left rounded up, never below "1".
    static std::string CountdownText(int tickMax, float elapsed);
    /// "当前波次：N"
    static std::string RoundText(int round);

private:
    void ReadyMethod() { nowType = TimeType::FreeTime; }
    void FreeMethod();
    void WaitMethod();
    void PlayMethod();
    void Earthquake();
    static void Shake();
    eng::Routine CheckOver();
    static void Event(const std::string& e) {
        if (events) events(e);
    }

    eng::Component* host_ = nullptr;
    std::string timeText_, roundText_;
    bool timeShown_ = false;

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
};
