#pragma once
// Sounds decoded ahead of their first load, away from the frames: a long clip decoded whole on
// the frame that first asks for it (the 30 s countdown, the menu music) had frozen the screen
// for a tenth of a second. On the desktop a thread decodes it through SDL_mixer; in a browser
// the page's own audio decoder does, off the page's main thread. The clip's loader takes the
// samples when they are in, and decodes them itself when they are not.
#include <SDL_mixer.h>

#include <string>
#include <string_view>

namespace eng {

class SoundsAhead {
public:
    /// Starts decoding the sound asset at `assetPath` (resolved as AudioClip resolves it: .ogg,
    /// then .wav). Nothing when the backend is silent, the file is missing, or it was started already.
    static void Start(std::string_view assetPath);
    /// True while a started decode has not finished.
    static bool Pending();
    /// The decoded samples of `file` (the clip's resolved file), ownership passed to the caller;
    /// nullptr when none was started for it, it failed, or it is not in yet (browser).
    static Mix_Chunk* Take(const std::string& file);
    /// Frees whatever was decoded and not taken (a finished decode is waited for).
    static void Reset();
};

}  // namespace eng
