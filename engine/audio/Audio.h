#pragma once
// Sound: clips (WAV / OGG through SDL2_mixer) and the device behind them. One backend per
// process: SDL_mixer when a device opens (SDL_AUDIODRIVER=dummy counts), else a silent one that
// keeps every voice's volume, pause and play state as data, so game logic runs the same.
//
/// Sources (AudioSource.h) are what game code uses; this header is for the engine and tests.
#include <SDL_mixer.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/scene/Scene.h"

namespace eng {

/// A loaded sound. Assets of this kind are "<path>.ogg" or else "<path>.wav" in the asset store.
struct AudioClip {
    std::string file;            ///< where it was loaded from
    Mix_Chunk* chunk = nullptr;  ///< decoded samples (SDL_mixer backend only)
    float length = 0;            ///< seconds; 0 when unknown (an OGG under the silent backend)
    AudioClip() = default;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    ~AudioClip();
};

/// What plays voices. A voice handle is never reused; a finished or stopped voice's handle is dead.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    virtual bool silent() const = 0;
    /// A new voice, or -1 (no free channel, or a clip without samples on a real device).
    virtual long Play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void SetVolume(long voice, float volume) = 0;
    virtual void Pause(long voice) = 0;
    virtual void Resume(long voice) = 0;
    virtual void Stop(long voice) = 0;
    /// True while the voice exists: playing or paused, not finished, not stopped.
    virtual bool Alive(long voice) const = 0;
    /// Once a frame with unscaled seconds (the silent backend ends one-shot voices by their length).
    virtual void Update(float /*dt*/) {}
};

class Audio {
public:
    /// The process's backend, opened on first use: SDL_mixer, else (with one log line) the silent one.
    static AudioBackend& Backend();
    /// Use the silent backend from now on (tests, the simulator). Stops what the old one played.
    static void UseSilentBackend();
    /// Closes the device; the next use opens one again.
    static void Shutdown();
    /// Why a sound file is not decoded (its size, or not the file its ending says); "" when it may be.
    static std::string Refusal(const std::filesystem::path& file);
    /// Teaches the asset store the AudioClip kind (.ogg, then .wav). Called by RegisterEngineComponents.
    static void RegisterAssets();
};

/// Ticks the backend once a frame; added to a scene by its first AudioSource.
class AudioSystem : public SceneSystem {
public:
    static AudioSystem& Of(Scene& scene);
    void AfterUpdate(Scene& scene, float dt) override;
};

}  // namespace eng
