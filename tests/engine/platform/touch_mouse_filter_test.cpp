// The browser's mouse copies of a tap are dropped; a mouse on its own, SDL's own copies and the
// fingers themselves pass.
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/TouchMouseFilter.h"

using eng::TouchMouseFilter;

namespace {

// Times are given by hand in milliseconds, so no test has to wait. The default device stands for a
// real finger; SDL_MOUSE_TOUCHID marks a touch that SDL made from a mouse.
SDL_Event Finger(Uint32 type, Uint32 at, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.timestamp = at;
    e.tfinger.touchId = device;
    return e;
}
SDL_Event Mouse(Uint32 type, Uint32 at, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.common.timestamp = at;
    // SDL_Event is a union, so the mouse id goes in through the member that matches the type.
    if (type == SDL_MOUSEMOTION) e.motion.which = which;
    else e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    return e;
}

struct Step {
    SDL_Event event;
    bool passes;
    const char* what;
};

// One filter sees the whole list, so each result depends on the steps before it, and their order
// and times matter.
void Play(const std::vector<Step>& steps) {
    TouchMouseFilter filter;
    for (const Step& s : steps) EXPECT_EQ(filter.Pass(s.event), s.passes) << s.what;
}

}  // namespace

// The quiet time runs from the lift at 1080 and ends exactly kQuietMs later. The copy dropped at
// 1085 does not extend it.
TEST(TouchMouseFilter, ATapIsOnePressItsMouseCopyIsDropped) {
    Play({
        {Finger(SDL_FINGERDOWN, 1000), true, "finger down"},
        {Mouse(SDL_MOUSEMOTION, 1001), false, "the copy's motion while the finger is down"},
        {Mouse(SDL_MOUSEBUTTONDOWN, 1001), false, "the copy's press while the finger is down"},
        {Finger(SDL_FINGERUP, 1080), true, "finger up"},
        {Mouse(SDL_MOUSEBUTTONUP, 1085), false, "the copy's release just after"},
        {Mouse(SDL_MOUSEBUTTONDOWN, 1080 + TouchMouseFilter::kQuietMs - 1), false, "still within the quiet time"},
        {Mouse(SDL_MOUSEBUTTONDOWN, 1080 + TouchMouseFilter::kQuietMs), true, "a real click later passes"},
        {Finger(SDL_FINGERDOWN, 5000, SDL_MOUSE_TOUCHID), true, "SDL's touch copy of that click"},
    });
}

// With a finger down, SDL's mouse copy passes by its id, but a touch with the mouse's touch id is
// dropped. The same kind of touch passes in the test above, where no finger is down.
TEST(TouchMouseFilter, AMouseWithoutTouchesAndSdlsOwnCopiesPass) {
    Play({
        {Mouse(SDL_MOUSEBUTTONDOWN, 10), true, "a mouse before any touch"},
        {Mouse(SDL_MOUSEMOTION, 20), true, "its drag"},
        {Mouse(SDL_MOUSEBUTTONUP, 30), true, "its release"},
        {Finger(SDL_FINGERDOWN, 40), true, "a finger"},
        {Mouse(SDL_MOUSEBUTTONDOWN, 41, SDL_TOUCH_MOUSEID), true, "SDL's mouse copy of it (the game skips those)"},
        {Finger(SDL_FINGERDOWN, 42, SDL_MOUSE_TOUCHID), false, "a touch copy of a mouse copy, while fingers are down"},
    });
}

// The press after the first lift is well past the quiet time, so a timer alone would let it
// through; the filter has to know that a finger is still down. The quiet time then counts from the
// last lift, at 3000.
TEST(TouchMouseFilter, TwoFingersKeepTheMouseQuietUntilBothLift) {
    Play({
        {Finger(SDL_FINGERDOWN, 100), true, "first finger"},
        {Finger(SDL_FINGERDOWN, 110), true, "second finger"},
        {Finger(SDL_FINGERUP, 120), true, "first lifts"},
        {Mouse(SDL_MOUSEBUTTONDOWN, 120 + 2 * TouchMouseFilter::kQuietMs), false, "the second is still down"},
        {Finger(SDL_FINGERUP, 3000), true, "second lifts"},
        {Mouse(SDL_MOUSEBUTTONDOWN, 3000 + TouchMouseFilter::kQuietMs), true, "the mouse again"},
    });
}
