/*
 * Tracks how many fingers are down and when the last real touch came, then judges mouse events,
 * and the touches SDL makes from them, against that state.
 */
#include "engine/app/TouchMouseFilter.h"

namespace eng {

bool TouchMouseFilter::Pass(const SDL_Event& e) {
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) {  // SDL's touch copy of a mouse event
                // These copies return before the state below changes, so they don't prolong the
                // quiet time. Without `touched_`, a lastTouch_ of 0 would drop events from the
                // first 800 ms.
                return !(touched_ && (fingersDown_ > 0 || e.tfinger.timestamp - lastTouch_ < kQuietMs));
            }
            touched_ = true;
            lastTouch_ = e.tfinger.timestamp;
            if (e.type == SDL_FINGERDOWN) ++fingersDown_;
            if (e.type == SDL_FINGERUP && fingersDown_ > 0) --fingersDown_;
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL: {
            const Uint32 which = e.type == SDL_MOUSEMOTION  ? e.motion.which
                                 : e.type == SDL_MOUSEWHEEL ? e.wheel.which
                                                            : e.button.which;
            if (which == SDL_TOUCH_MOUSEID) return true;  // SDL's mouse copy of a touch: the game skips those itself
            if (!touched_) return true;
            // With the last touch at 5000, a mouse event at 5799 is dropped and one at 5800
            // passes.
            return fingersDown_ == 0 && e.common.timestamp - lastTouch_ >= kQuietMs;
        }
        default: return true;
    }
}

}  // namespace eng
