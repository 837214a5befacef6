#pragma once
// SDL2_mixer's calls the sound backend makes, opened when a sound device is first wanted: a
// run with the silent backend (the simulator, most tests) never loads the library.
#include <SDL_mixer.h>

#include "engine/platform/SharedLibrary.h"

namespace eng {

// clang-format off
#define SNOOZE_MIXER_CALLS(X) \
    X(Mix_OpenAudio) \
    X(Mix_CloseAudio) \
    X(Mix_Init) \
    X(Mix_QuerySpec) \
    X(Mix_SetPostMix) \
    X(Mix_AllocateChannels) \
    X(Mix_PlayChannel) \
    X(Mix_HaltChannel) \
    X(Mix_Volume) \
    X(Mix_Pause) \
    X(Mix_Resume) \
    X(Mix_Playing) \
    X(Mix_LoadWAV) \
    X(Mix_FreeChunk)
// clang-format on

struct MixerCalls {
    SNOOZE_MIXER_CALLS(SNOOZE_CALL_SLOT)
};

/// The calls, or null (logged once) when SDL2_mixer is not installed.
const MixerCalls* Mixer();

}  // namespace eng
