#include "engine/audio/Audio.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "engine/assets/AssetStore.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"

namespace eng {

AudioClip::~AudioClip() {
    if (chunk) Mix_FreeChunk(chunk);
}

namespace {

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

/// No device: voices are records with a volume, a pause flag and the time they have left.
class SilentBackend : public AudioBackend {
public:
    const char* name() const override { return "silent"; }
    bool silent() const override { return true; }
    long Play(const AudioClip& clip, float volume, bool loop) override {
        long id = next_++;
        voices_[id] = Voice{Clamp01(volume), false, loop, clip.length};
        return id;
    }
    void SetVolume(long v, float volume) override {
        if (auto it = voices_.find(v); it != voices_.end()) it->second.volume = Clamp01(volume);
    }
    void Pause(long v) override {
        if (auto it = voices_.find(v); it != voices_.end()) it->second.paused = true;
    }
    void Resume(long v) override {
        if (auto it = voices_.find(v); it != voices_.end()) it->second.paused = false;
    }
    void Stop(long v) override { voices_.erase(v); }
    bool Alive(long v) const override { return voices_.count(v) != 0; }
    void Update(float dt) override {
        // A one-shot voice ends after its clip's length (at once when the length is unknown).
        for (auto it = voices_.begin(); it != voices_.end();) {
            Voice& x = it->second;
            if (!x.loop && !x.paused && (x.left -= dt) <= 0) it = voices_.erase(it);
            else ++it;
        }
    }

private:
    struct Voice {
        float volume;
        bool paused;
        bool loop;
        float left;
    };
    std::unordered_map<long, Voice> voices_;
    long next_ = 1;
};

/// SDL_mixer: one mixer channel per voice; a channel remembers which voice it plays now.
class MixerBackend : public AudioBackend {
public:
    static constexpr int kChannels = 32;
    MixerBackend() : owner_(kChannels, -1) { Mix_AllocateChannels(kChannels); }
    ~MixerBackend() override {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    const char* name() const override { return "SDL_mixer"; }
    bool silent() const override { return false; }
    long Play(const AudioClip& clip, float volume, bool loop) override {
        if (!clip.chunk) return -1;
        int ch = Mix_PlayChannel(-1, clip.chunk, loop ? -1 : 0);
        if (ch < 0 || ch >= kChannels) return -1;  // every channel busy: this sound is dropped
        long id = next_++;
        owner_[static_cast<size_t>(ch)] = id;
        Mix_Volume(ch, static_cast<int>(Clamp01(volume) * MIX_MAX_VOLUME));
        return id;
    }
    void SetVolume(long v, float volume) override {
        if (int ch = Channel(v); ch >= 0) Mix_Volume(ch, static_cast<int>(Clamp01(volume) * MIX_MAX_VOLUME));
    }
    void Pause(long v) override {
        if (int ch = Channel(v); ch >= 0) Mix_Pause(ch);
    }
    void Resume(long v) override {
        if (int ch = Channel(v); ch >= 0) Mix_Resume(ch);
    }
    void Stop(long v) override {
        if (int ch = Channel(v); ch >= 0) {
            Mix_HaltChannel(ch);
            owner_[static_cast<size_t>(ch)] = -1;
        }
    }
    bool Alive(long v) const override { return Channel(v) >= 0; }

private:
    int Channel(long v) const {
        if (v < 0) return -1;
        for (int ch = 0; ch < kChannels; ++ch)
            if (owner_[static_cast<size_t>(ch)] == v) return Mix_Playing(ch) ? ch : -1;
        return -1;
    }
    std::vector<long> owner_;
    long next_ = 1;
};

std::unique_ptr<AudioBackend>& Current() {
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}

std::unique_ptr<AudioBackend> OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("no sound device ({}); playing silently", SDL_GetError());
        return std::make_unique<SilentBackend>();
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning("no sound device ({}); playing silently", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<SilentBackend>();
    }
    Mix_Init(MIX_INIT_OGG);
    return std::make_unique<MixerBackend>();
}

float WavLength(const std::filesystem::path& file) {
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &spec, &buf, &len)) return -1;
    SDL_FreeWAV(buf);
    int frameBytes = (SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
    if (frameBytes <= 0 || spec.freq <= 0) return 0;
    return static_cast<float>(len) / static_cast<float>(frameBytes) / static_cast<float>(spec.freq);
}

// The largest sound file read (the longest shipped music is 1.3 MB of WAV).
constexpr std::uintmax_t kMaxSoundBytes = 16 * 1024 * 1024;

// Why a sound file is not one of ours, from its size and first bytes ("" when it may be decoded).
std::string SoundRefusal(const std::filesystem::path& file) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) return ec.message();
    if (size == 0) return "the file is empty";
    if (size > kMaxSoundBytes) return fmt::format("{} bytes, more than {}", size, kMaxSoundBytes);
    char head[12] = {};
    std::ifstream in(file, std::ios::binary);
    in.read(head, sizeof head);
    const std::string_view h(head, static_cast<size_t>(in.gcount()));
    if (file.extension() == ".ogg" && !h.starts_with("OggS")) return "not an Ogg file (no OggS header)";
    if (file.extension() == ".wav" && (h.size() < 12 || h.substr(0, 4) != "RIFF" || h.substr(8, 4) != "WAVE"))
        return "not a WAV file (no RIFF/WAVE header)";
    return {};
}

std::shared_ptr<AudioClip> LoadClip(const std::filesystem::path& file) {
    if (const std::string why = SoundRefusal(file); !why.empty()) {
        Log::Error("sound {} refused: {}", file.string(), why);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->file = file.string();
    AudioBackend& b = Audio::Backend();
    if (!b.silent()) {
        clip->chunk = Mix_LoadWAV(clip->file.c_str());
        if (!clip->chunk) {
            Log::Error("sound {} could not be decoded: {}", clip->file, Mix_GetError());
            return nullptr;
        }
        // The decoder keeps its whole conversion buffer (several times the samples for a mono
        // 22 kHz clip played in stereo at 44 kHz): keep the samples only.
        if (clip->chunk->allocated && clip->chunk->alen > 0)
            if (void* fit = SDL_realloc(clip->chunk->abuf, clip->chunk->alen))
                clip->chunk->abuf = static_cast<Uint8*>(fit);
        int freq = 0, channels = 0;
        Uint16 format = 0;
        if (Mix_QuerySpec(&freq, &format, &channels) && freq > 0 && channels > 0)
            clip->length = static_cast<float>(clip->chunk->alen) /
                           static_cast<float>((SDL_AUDIO_BITSIZE(format) / 8) * channels * freq);
        return clip;
    }
    // Silent: no samples, but a WAV must still be one, and its length keeps one-shots honest.
    if (file.extension() == ".wav") {
        float len = WavLength(file);
        if (len < 0) {
            Log::Error("sound {} could not be decoded: {}", clip->file, SDL_GetError());
            return nullptr;
        }
        clip->length = len;
    }
    return clip;
}

}  // namespace

AudioBackend& Audio::Backend() {
    auto& b = Current();
    if (!b) b = OpenDevice();
    return *b;
}

void Audio::UseSilentBackend() { Current() = std::make_unique<SilentBackend>(); }

void Audio::Shutdown() { Current().reset(); }

void Audio::RegisterAssets() {
    AssetStore::Get().RegisterLoader<AudioClip>({".ogg", ".wav"},
                                                [](const std::filesystem::path& f) { return LoadClip(f); });
}

AudioSystem& AudioSystem::Of(Scene& scene) {
    if (auto* s = scene.GetSystem<AudioSystem>()) return *s;
    return *scene.AddSystem<AudioSystem>();
}

void AudioSystem::AfterUpdate(Scene&, float) {
    if (Current()) Current()->Update(Time::UnscaledDeltaTime());
}

}  // namespace eng
