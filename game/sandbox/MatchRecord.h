#pragma once
// MatchRecord: what the simulator keeps of one match, built from the sandbox's event lines and
// the purse watched every frame. One record is one JSON line of `snooze-tool sim`:
//   seed, mode (normal|endless), strategy, result (won|lost|crashed|timeout), wave (the last
//   wave reached), coins_earned, coins_spent, power_earned, power_spent, builds (by kind, then
//   level: how many the player built or raised to that level), loss_cause (not_in_bed: not lying
//   down when the countdown ended; door_broken: the door fell, then the bed was reached;
//   bed_reached: the bed was reached with the door standing; empty when not lost),
//   rivals_dead, game_seconds, economy (every 30 s of game time: [t, coins_earned,
//   coins_spent, power_earned, power_spent, wave]).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace MatchSandbox {

class MatchRecorder {
public:
    /// Seconds of game time between two economy samples.
    static constexpr double kSampleEvery = 30;

    /// One event line of the match driver (t: seconds since the round clock started).
    void OnEvent(double t, const std::string& event);
    /// The purse after a frame: a rise is earned, a fall is spent.
    void OnPurse(double t, int money, int power);

    bool Over() const { return over_; }
    bool Won() const { return won_; }
    int Wave() const { return wave_; }

    /// The record; `result` overrides the match's own (timeout); the caller adds seed, mode
    /// and strategy.
    nlohmann::ordered_json ToJson(const std::string& result = {}) const;

private:
    void Sample(double t);
    bool seenPurse_ = false;
    int money_ = 0, power_ = 0;
    int64_t coinsEarned_ = 0, coinsSpent_ = 0, powerEarned_ = 0, powerSpent_ = 0;
    int wave_ = 0, rivalsDead_ = 0;
    bool sat_ = false, countdownOver_ = false, satInTime_ = false, doorBroken_ = false;
    bool over_ = false, won_ = false;
    double overAt_ = 0, lastT_ = 0, nextSample_ = kSampleEvery;
    std::string playerRoom_;  // "<id> room <n>" of the player's bed
    std::map<std::string, std::map<int, int>> builds_;
    std::vector<std::vector<double>> economy_;
};

}  // namespace MatchSandbox
