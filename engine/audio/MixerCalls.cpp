/*
 * Opens SDL2_mixer on first use and hands out one shared table of its calls.
 */
#include "engine/audio/MixerCalls.h"

namespace eng {

const MixerCalls* Mixer() {
    // The static keeps the first result, null included, so a failed open is not retried.
    static const MixerCalls* calls =
        OpenCalls<MixerCalls>("SDL2_mixer", {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"},
                              [](const SharedLibrary* lib, MixerCalls& table, bool& found) {
                                  (void)lib, (void)found;  // the browser build uses neither
                                  SNOOZE_MIXER_CALLS(SNOOZE_FILL_CALL)
                              });
    return calls;
}

}  // namespace eng
