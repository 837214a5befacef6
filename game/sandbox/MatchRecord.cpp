/*
 * Turns a match's event lines and purse readings into running totals, which ToJson reads out as
 * one record without changing them. Both inputs share the wave, the clock and the over flag:
 * events set the wave that later economy samples carry, and a gameover line freezes everything
 * against further input.
 */
#include "game/sandbox/MatchRecord.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace MatchSandbox {

void MatchRecorder::OnEvent(double t, const std::string& event) {
    if (over_) return;  // what follows the game over (cleared monsters, the reward) is not the match's
    lastT_ = t;
    std::istringstream in(event);
    std::string verb;
    in >> verb;
    const std::string rest = event.size() > verb.size() ? event.substr(verb.size() + 1) : std::string();
    if (verb == "sit") {
        sat_ = true;
        playerRoom_ = rest;
        if (!countdownOver_) satInTime_ = true;
    } else if (verb == "countdown-end") {
        countdownOver_ = true;
    } else if (verb == "wave") {
        in >> wave_;
    } else if (verb == "rival-died") {
        ++rivalsDead_;
    } else if (verb == "door-broken") {
        // Compares all the text after the verb, so the line must name the room exactly as the
        // latest sit line did.
        if (sat_ && rest == playerRoom_) doorBroken_ = true;
    } else if (verb == "build" || verb == "upgrade") {
        std::string kind;
        int level = 0;
        if (in >> kind >> level) ++builds_[kind][level];
    } else if (verb == "gameover") {
        over_ = true;
        won_ = rest == "won";
        overAt_ = t;
    }
}

void MatchRecorder::OnPurse(double t, int money, int power) {
    if (over_) return;
    // The first reading is only a baseline, so starting money is not earned. Later ones count the
    // net change: gaining 50 and spending 80 between two calls adds 30 to spent.
    if (seenPurse_) {
        const int dm = money - money_, dp = power - power_;
        (dm > 0 ? coinsEarned_ : coinsSpent_) += dm > 0 ? dm : -dm;
        (dp > 0 ? powerEarned_ : powerSpent_) += dp > 0 ? dp : -dp;
    }
    seenPurse_ = true;
    money_ = money;
    power_ = power;
    lastT_ = std::max(lastT_, t);
    // A jump in time fills each missed mark with the current totals: from 29 to 95 it writes 30,
    // 60 and 90.
    while (t >= nextSample_) {
        Sample(nextSample_);
        nextSample_ += kSampleEvery;
    }
}

void MatchRecorder::Sample(double t) {
    economy_.push_back({t, static_cast<double>(coinsEarned_), static_cast<double>(coinsSpent_),
                        static_cast<double>(powerEarned_), static_cast<double>(powerSpent_),
                        static_cast<double>(wave_)});
}

nlohmann::ordered_json MatchRecorder::ToJson(const std::string& result) const {
    nlohmann::ordered_json j;
    j["result"] = !result.empty() ? result : won_ ? "won" : "lost";
    j["wave"] = wave_;
    j["coins_earned"] = coinsEarned_;
    j["coins_spent"] = coinsSpent_;
    j["power_earned"] = powerEarned_;
    j["power_spent"] = powerSpent_;
    nlohmann::ordered_json builds = nlohmann::ordered_json::object();
    for (auto& [kind, levels] : builds_)
        for (auto& [level, n] : levels) builds[kind][std::to_string(level)] = n;
    j["builds"] = builds;
    std::string cause;
    // Missing the countdown outranks a broken door; an unfinished match keeps an empty cause.
    if (over_ && !won_) cause = !satInTime_ ? "not_in_bed" : doorBroken_ ? "door_broken" : "bed_reached";
    j["loss_cause"] = cause;
    j["rivals_dead"] = rivalsDead_;
    j["game_seconds"] = std::round((over_ ? overAt_ : lastT_) * 100) / 100;
    j["economy"] = economy_;
    return j;
}

}  // namespace MatchSandbox
