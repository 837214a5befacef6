/*
 * Splits a script into world taps and the lines left for others, then plays the taps one finger at
 * a time, frame by frame.
 */
#include "game/sandbox/WorldTaps.h"

#include <algorithm>
#include <sstream>

#include "engine/input/Input.h"
#include "engine/platform/Log.h"

namespace MatchSandbox {

std::string TakeWorldTaps(const std::string& script, std::vector<WorldTap>& taps) {
    std::istringstream in(script);
    std::string line, rest;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line);
        int frame = 0;
        std::string verb;
        if (!(words >> frame >> verb) || verb != "tap-world") {
            rest += line + "\n";
            continue;
        }
        WorldTap t;
        t.frame = frame;
        std::string extra;
        // Text after y must start with '#': "5 tap-world 1 2 # door" passes, "5 tap-world 1 2 3"
        // is logged and dropped.
        if (frame < 0 || !(words >> t.world.x >> t.world.y) || (words >> extra && extra[0] != '#')) {
            eng::Log::Error("script line {}: expected '<frame> tap-world <x> <y>'", number);
            continue;
        }
        taps.push_back(t);
    }
    // Equal frames keep their script order.
    std::stable_sort(taps.begin(), taps.end(), [](const WorldTap& a, const WorldTap& b) { return a.frame < b.frame; });
    return rest;
}

void WorldTapPlayer::Update() {
    eng::Input* input = eng::Input::Active();
    if (!input || !playing_) return;
    tapper_.Update(*input);
    // Two taps for frame 10 go down on frames 10 and 11, as the second waits for the finger;
    // without a camera a tap is dropped.
    while (next_ < taps.size() && taps[next_].frame <= frame_ && !tapper_.Busy()) {
        if (auto at = tap_points::OfWorld(taps[next_].world)) tapper_.Tap(*input, *at);
        ++next_;
    }
    ++frame_;
}

}  // namespace MatchSandbox
