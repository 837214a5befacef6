/*
 * Ties a component's life to one voice in the process-wide audio backend. voice_ holds the handle
 * from the last Play, or -1, and the handle can outlast its voice, so state queries ask the
 * backend as well. Load fills the settings, OnEnable may start playback from them, and OnDisable
 * and OnDestroy end it.
 */
#include "engine/audio/AudioSource.h"
#include "engine/assets/JsonRead.h"

#include <nlohmann/json.hpp>

#include "engine/assets/AssetStore.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"

namespace eng {

void AudioSource::SetClip(std::shared_ptr<AudioClip> c) { clip_ = std::move(c); }

// A failed load also drops the earlier clip, so the next Play starts nothing instead of the old
// sound.
bool AudioSource::SetClip(std::string_view assetPath) {
    auto c = AssetStore::Get().Load<AudioClip>(assetPath);
    if (!c) {
        Log::Error("sound '{}' not found", assetPath);
        clip_.reset();
        return false;
    }
    clip_ = std::move(c);
    return true;
}

void AudioSource::SetVolume(float v) {
    volume_ = std::clamp(v, 0.f, 1.f);
    if (voice_ >= 0) Audio::Backend().SetVolume(voice_, volume_);
}

bool AudioSource::voiceAlive() const { return voice_ >= 0 && Audio::Backend().Alive(voice_); }

void AudioSource::Play() {
    AudioSystem::Of(scene());
    // Stopping before the checks means that Play with no clip still ends the earlier sound.
    Stop();
    if (!clip_ || !isActiveAndEnabled()) return;
    voice_ = Audio::Backend().Play(*clip_, volume_, loop_);
}

// The new voice's handle is dropped, so Stop, Pause and SetVolume cannot reach it. At volume 0.5,
// a scale of 0.5 plays at 0.25.
void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
    if (!c || !isActiveAndEnabled()) return;
    AudioSystem::Of(scene());
    Audio::Backend().Play(*c, volume_ * volumeScale, false);
}

void AudioSource::Pause() {
    if (!voiceAlive()) return;
    paused_ = true;
    Audio::Backend().Pause(voice_);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (voiceAlive()) Audio::Backend().Resume(voice_);
}

void AudioSource::Stop() {
    if (voice_ >= 0) Audio::Backend().Stop(voice_);
    voice_ = -1;
    paused_ = false;
}

bool AudioSource::isPlaying() const { return !paused_ && voiceAlive(); }

void AudioSource::Load(const nlohmann::json& data, const TemplateContext&) {
    if (auto it = data.find("clip"); it != data.end() && it->is_string()) SetClip(it->get<std::string>());
    if (auto it = data.find("volume"); it != data.end())
        if (auto v = json_read::As<float>(*it)) volume_ = std::clamp(*v, 0.f, 1.f);
    if (auto it = data.find("loop"); it != data.end() && it->is_boolean()) loop_ = it->get<bool>();
    if (auto it = data.find("spatialBlend"); it != data.end())
        if (auto v = json_read::As<float>(*it)) spatialBlend_ = *v;
    if (auto it = data.find("playOnAwake"); it != data.end() && it->is_boolean()) playOnAwake = it->get<bool>();
}

void AudioSource::Awake() { AudioSystem::Of(scene()); }

void AudioSource::OnEnable() {
    // Stop leaves voice_ at -1, so enabling again after a disable starts the clip again.
    if (playOnAwake && voice_ < 0) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace eng
