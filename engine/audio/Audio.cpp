#include "engine/audio/Audio.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "engine/assets/AssetStore.h"
#include "engine/audio/MixerCalls.h"
#include "engine/audio/SoundsAhead.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"

namespace eng {

AudioClip::~AudioClip() {
    if (chunk) Mixer()->Mix_FreeChunk(chunk);  // a chunk was made by the loaded mixer
}

namespace {

// Only reached once the mixer backend is open, which needs the library loaded.
const MixerCalls& mix() { return *Mixer(); }

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

/// No device: voices are records with a volume, a pause flag and the time they have left.
class SilentBackend : public AudioBackend {
public:
    const char* name() const override { return "silent"; }
    bool silent() const override { return true; }
    long Play(const AudioClip& clip, float volume, bool loop) override {
        // Voice numbers start at 1 and are not reused by this backend, so an old number can't
        // reach a newer voice.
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
            // The pause test comes before the subtraction, so a paused voice keeps its time. A 0.5
            // s clip stepped by 0.2 s goes to 0.3, 0.1, then below zero, and ends on the third
            // update.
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

/// The master output's limiter (SDL_mixer's post-mix hook, on the audio thread): a block whose
/// peak would pass the ceiling is turned down at once, and the gain comes back slowly, so the
/// mix never reaches full scale even when many loud voices meet.
class MasterLimiter {
public:
    static constexpr float kCeiling = 0.85f;     // of full scale (about -1.4 dBFS)
    static constexpr float kRecovery = 0.0005f;  // gain regained per sample frame
    static void Install() {
        int freq = 0, channels = 0;
        Uint16 format = 0;
        if (!mix().Mix_QuerySpec(&freq, &format, &channels) || format != AUDIO_S16SYS || channels <= 0) {
            Log::Warning("sound: no limiter for this output format");
            return;
        }
        State().channels = channels;
        State().gain = 1.f;
        mix().Mix_SetPostMix(&MasterLimiter::Run, &State());
    }
    static void Remove() { mix().Mix_SetPostMix(nullptr, nullptr); }

private:
    struct Data {
        int channels = 2;
        float gain = 1.f;
    };
    static Data& State() {
        static Data d;
        return d;
    }
    static void Run(void* udata, Uint8* stream, int len) {
        auto& d = *static_cast<Data*>(udata);
        auto* samples = reinterpret_cast<Sint16*>(stream);
        const int count = len / static_cast<int>(sizeof(Sint16));
        const int frame = std::max(1, d.channels);
        for (int i = 0; i + frame <= count; i += frame) {
            int peak = 0;
            for (int c = 0; c < frame; ++c) peak = std::max(peak, std::abs(static_cast<int>(samples[i + c])));
            const float level = static_cast<float>(peak) / 32768.f;
            if (level * d.gain > kCeiling) d.gain = kCeiling / level;  // attack at once
            else d.gain = std::min(1.f, d.gain + kRecovery);           // release slowly
            if (d.gain >= 1.f) continue;
            for (int c = 0; c < frame; ++c)
                samples[i + c] = static_cast<Sint16>(static_cast<float>(samples[i + c]) * d.gain);
        }
    }
};

/// SDL_mixer: one mixer channel per voice; a channel remembers which voice it plays now.
/// Every voice plays with headroom (kHeadroom of its volume), and at most kCopiesOfOneClip
/// one-shot voices of one clip sound at once (a new one ends the oldest): eight turrets firing
/// the same shot are heard as a volley, not summed into clipping.
class MixerBackend : public AudioBackend {
public:
    static constexpr int kChannels = 32;
    static constexpr float kHeadroom = 0.5f;
    static constexpr int kCopiesOfOneClip = 4;
    MixerBackend() : owner_(kChannels, -1), chunk_(kChannels, nullptr) {
        mix().Mix_AllocateChannels(kChannels);
        MasterLimiter::Install();
    }
    ~MixerBackend() override {
        mix().Mix_HaltChannel(-1);
        MasterLimiter::Remove();
        mix().Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    const char* name() const override { return "SDL_mixer"; }
    bool silent() const override { return false; }
    long Play(const AudioClip& clip, float volume, bool loop) override {
        if (!clip.chunk) return -1;
        if (!loop) LimitCopies(clip.chunk);
        int ch = mix().Mix_PlayChannel(-1, clip.chunk, loop ? -1 : 0);
        if (ch < 0 || ch >= kChannels) return -1;  // every channel busy: this sound is dropped
        long id = next_++;
        owner_[static_cast<size_t>(ch)] = id;
        chunk_[static_cast<size_t>(ch)] = loop ? nullptr : clip.chunk;
        mix().Mix_Volume(ch, MixerVolume(volume));
        return id;
    }
    void SetVolume(long v, float volume) override {
        if (int ch = Channel(v); ch >= 0) mix().Mix_Volume(ch, MixerVolume(volume));
    }
    void Pause(long v) override {
        if (int ch = Channel(v); ch >= 0) mix().Mix_Pause(ch);
    }
    void Resume(long v) override {
        if (int ch = Channel(v); ch >= 0) mix().Mix_Resume(ch);
    }
    void Stop(long v) override {
        if (int ch = Channel(v); ch >= 0) {
            mix().Mix_HaltChannel(ch);
            owner_[static_cast<size_t>(ch)] = -1;
        }
    }
    bool Alive(long v) const override { return Channel(v) >= 0; }

private:
    static int MixerVolume(float volume) { return static_cast<int>(Clamp01(volume) * kHeadroom * MIX_MAX_VOLUME); }
    void LimitCopies(const Mix_Chunk* chunk) {
        int copies = 0, oldest = -1;
        long oldestId = 0;
        for (int ch = 0; ch < kChannels; ++ch) {
            const auto c = static_cast<size_t>(ch);
            if (chunk_[c] != chunk || owner_[c] < 0 || !mix().Mix_Playing(ch)) continue;
            ++copies;
            if (oldest < 0 || owner_[c] < oldestId) oldest = ch, oldestId = owner_[c];
        }
        if (copies < kCopiesOfOneClip || oldest < 0) return;
        mix().Mix_HaltChannel(oldest);
        owner_[static_cast<size_t>(oldest)] = -1;
        chunk_[static_cast<size_t>(oldest)] = nullptr;
    }
    int Channel(long v) const {
        if (v < 0) return -1;
        for (int ch = 0; ch < kChannels; ++ch)
            if (owner_[static_cast<size_t>(ch)] == v) return mix().Mix_Playing(ch) ? ch : -1;
        return -1;
    }
    std::vector<long> owner_;
    std::vector<const Mix_Chunk*> chunk_;  // the one-shot clip each channel plays
    long next_ = 1;
};

std::unique_ptr<AudioBackend>& Current() {
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}

std::unique_ptr<AudioBackend> OpenDevice() {
    if (!Mixer()) {
        Log::Warning("no sound library; playing silently");
        return std::make_unique<SilentBackend>();
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("no sound device ({}); playing silently", SDL_GetError());
        return std::make_unique<SilentBackend>();
    }
    if (mix().Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning("no sound device ({}); playing silently", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<SilentBackend>();
    }
    mix().Mix_Init(MIX_INIT_OGG);
    return std::make_unique<MixerBackend>();
}

// Length in seconds, -1 when the file can't be loaded as a WAV, 0 when its format gives no usable
// rate. For example, 88200 bytes of 16-bit mono at 22050 Hz are 44100 frames, or 2 seconds.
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
        clip->chunk = SoundsAhead::Take(clip->file);
        if (!clip->chunk) clip->chunk = mix().Mix_LoadWAV(clip->file.c_str());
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
        if (mix().Mix_QuerySpec(&freq, &format, &channels) && freq > 0 && channels > 0)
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

// The reference holds until Shutdown or UseSilentBackend replaces the backend. A call after
// Shutdown opens the device again.
AudioBackend& Audio::Backend() {
    auto& b = Current();
    if (!b) b = OpenDevice();
    return *b;
}

std::string Audio::Refusal(const std::filesystem::path& file) { return SoundRefusal(file); }

void Audio::UseSilentBackend() {
    SoundsAhead::Reset();  // decoded for the device that goes
    Current() = std::make_unique<SilentBackend>();
}

void Audio::Shutdown() {
    SoundsAhead::Reset();
    Current().reset();
}

void Audio::RegisterAssets() {
    AssetStore::Get().RegisterLoader<AudioClip>({".ogg", ".wav"},
                                                [](const std::filesystem::path& f) { return LoadClip(f); });
}

// Adds the system on first request, so later calls for the same scene find that one.
AudioSystem& AudioSystem::Of(Scene& scene) {
    if (auto* s = scene.GetSystem<AudioSystem>()) return *s;
    return *scene.AddSystem<AudioSystem>();
}

void AudioSystem::AfterUpdate(Scene&, float) {
    // Asks Current() rather than Backend(), so stepping a scene doesn't open a device by itself.
    // Unscaled time keeps voice lengths independent of the game's time scale.
    if (Current()) Current()->Update(Time::UnscaledDeltaTime());
}

}  // namespace eng
