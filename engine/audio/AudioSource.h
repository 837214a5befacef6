#pragma once
// A sound source on an object: a clip, volume, loop, spatial blend (kept as data: the game is
// 2D and plays everything flat), and Play / Pause / UnPause / Stop. Sources may be added and
// removed at run time; a disabled or destroyed source stops its sound.
#include <memory>
#include <string_view>

#include "engine/audio/Audio.h"
#include "engine/scene/Component.h"

namespace eng {

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip() const { return clip_; }
    void SetClip(std::shared_ptr<AudioClip> c);
    /// Loads the clip from the asset store ("Music/Bgm"). A missing clip logs and leaves none.
    bool SetClip(std::string_view assetPath);

    float volume() const { return volume_; }
    void SetVolume(float v);  ///< 0..1, applies to what is playing
    bool loop() const { return loop_; }
    void SetLoop(bool on) { loop_ = on; }  ///< takes effect at the next Play
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float b) { spatialBlend_ = b; }
    bool playOnAwake = false;

    /// Plays the clip from the start (stopping what this source played). No clip: nothing.
    void Play();
    /// Plays `c` once at volume * volumeScale beside what this source plays (not paused or stopped by it).
    void PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale = 1.f);
    void Pause();
    void UnPause();
    void Stop();
    /// Sounding now (false while paused, and once a one-shot clip has finished).
    bool isPlaying() const;
    bool isPaused() const { return paused_ && voiceAlive(); }

    void Load(const nlohmann::json& data, const TemplateContext& ctx) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool voiceAlive() const;
    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.f;
    bool loop_ = false;
    float spatialBlend_ = 0.f;
    bool paused_ = false;
    long voice_ = -1;
};

}  // namespace eng
