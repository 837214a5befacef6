#include "engine/audio/SoundsAhead.h"

#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <system_error>

#include "engine/assets/AssetStore.h"
#include "engine/audio/Audio.h"
#include "engine/audio/MixerCalls.h"
#include "engine/platform/Log.h"
#include "engine/platform/Threads.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <chrono>
#include <future>
#endif

namespace eng {
namespace {

// The file the clip loader will read for `assetPath`, in its order of endings; "" when none.
std::string ClipFile(std::string_view assetPath) {
    AssetStore& store = AssetStore::Get();
    auto base = AssetStore::ConfinedPath(store.Root(), assetPath);
    if (!base) return {};
    std::error_code ec;
    for (const char* ext : {".ogg", ".wav"}) {
        std::filesystem::path candidate = *base;
        candidate += ext;
        if (!std::filesystem::is_regular_file(candidate, ec)) continue;
        // A file the loader refuses is not decoded here either: the loader says why.
        return Audio::Refusal(candidate).empty() ? candidate.string() : std::string();
    }
    return {};
}

}  // namespace

#ifdef __EMSCRIPTEN__

// The page's decoder resamples to the mixer's rate, off the page's main thread. The samples are
// then converted to the mixer's channels and format a slice at a time, on the polls that ask
// whether the decodes are done (a 30 s clip converted at once would be a long frame of its own).
// Each decode's state lives in Module.snoozeSounds[id].
// clang-format off
EM_JS(int, snooze_sound_decode_start, (int id, const char* file, int rate, int channels, int isFloat), {
  try {
    if (typeof OfflineAudioContext === 'undefined') return 0;
    const bytes = FS.readFile(UTF8ToString(file));
    const sounds = Module.snoozeSounds || (Module.snoozeSounds = {});
    const entry = sounds[id] = { buffer: null, failed: false, out: null, done: 0, channels, isFloat };
    const context = new OfflineAudioContext(1, 1, rate);
    context.decodeAudioData(bytes.slice().buffer).then(
      (buffer) => {
        entry.buffer = buffer;
        entry.out = isFloat ? new Float32Array(buffer.length * channels) : new Int16Array(buffer.length * channels);
      },
      () => { entry.failed = true; });
    return 1;
  } catch (e) {
    return 0;
  }
});
// Converts up to `budget` sample frames; -1 failed, 0 not done yet, else the length in sample frames.
EM_JS(int, snooze_sound_decode_step, (int id, int budget), {
  const entry = Module.snoozeSounds && Module.snoozeSounds[id];
  if (!entry || entry.failed) return -1;
  const buffer = entry.buffer;
  if (!buffer) return 0;
  const frames = buffer.length, channels = entry.channels, out = entry.out;
  const end = Math.min(frames, entry.done + budget);
  for (let c = 0; c < channels; ++c) {
    const from = buffer.getChannelData(Math.min(c, buffer.numberOfChannels - 1));
    if (entry.isFloat) {
      for (let i = entry.done; i < end; ++i) out[i * channels + c] = from[i];
    } else {
      for (let i = entry.done; i < end; ++i) {
        const v = Math.round(from[i] * 32767);
        out[i * channels + c] = v > 32767 ? 32767 : (v < -32768 ? -32768 : v);
      }
    }
  }
  entry.done = end;
  return end === frames ? frames : 0;
});
// Copies the converted samples into `out` and forgets the decode.
EM_JS(void, snooze_sound_decode_take, (int id, void* out), {
  const entry = Module.snoozeSounds && Module.snoozeSounds[id];
  if (!entry) return;
  delete Module.snoozeSounds[id];
  if (entry.isFloat) HEAPF32.set(entry.out, out >> 2);
  else HEAP16.set(entry.out, out >> 1);
});
EM_JS(void, snooze_sound_decode_forget, (int id), {
  if (Module.snoozeSounds) delete Module.snoozeSounds[id];
});
// clang-format on

namespace {
struct Decodes {
    std::map<std::string, int> ids;  // file -> the page's decode
    int next = 1;
};
Decodes& State() {
    static Decodes d;
    return d;
}
}  // namespace

void SoundsAhead::Start(std::string_view assetPath) {
    if (Audio::Backend().silent()) return;
    const std::string file = ClipFile(assetPath);
    if (file.empty() || State().ids.count(file)) return;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!Mixer()->Mix_QuerySpec(&freq, &format, &channels) || channels <= 0) return;
    if (format != AUDIO_S16LSB && format != AUDIO_F32LSB) return;  // the loader decodes it then
    const int id = State().next++;
    if (snooze_sound_decode_start(id, file.c_str(), freq, channels, format == AUDIO_F32LSB ? 1 : 0))
        State().ids[file] = id;
}

bool SoundsAhead::Pending() {
    // About 2 ms of converting a poll.
    constexpr int kFramesPerPoll = 100000;
    bool pending = false;
    for (const auto& [file, id] : State().ids)
        if (snooze_sound_decode_step(id, pending ? 0 : kFramesPerPoll) == 0) pending = true;
    return pending;
}

Mix_Chunk* SoundsAhead::Take(const std::string& file) {
    auto it = State().ids.find(file);
    if (it == State().ids.end()) return nullptr;
    const int id = it->second;
    State().ids.erase(it);
    // One still converting is finished now: sooner than decoding it again.
    const int frames = snooze_sound_decode_step(id, std::numeric_limits<int>::max());
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (frames <= 0 || !Mixer()->Mix_QuerySpec(&freq, &format, &channels) || channels <= 0) {
        if (frames < 0) Log::Warning("sound {}: the page could not decode it ahead; decoding it now", file);
        snooze_sound_decode_forget(id);
        return nullptr;
    }
    const bool isFloat = format == AUDIO_F32LSB;
    const size_t bytes = static_cast<size_t>(frames) * static_cast<size_t>(channels) * (isFloat ? 4 : 2);
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    auto* samples = static_cast<Uint8*>(SDL_malloc(bytes));
    if (!chunk || !samples) {
        SDL_free(chunk);
        SDL_free(samples);
        snooze_sound_decode_forget(id);
        return nullptr;
    }
    snooze_sound_decode_take(id, samples);
    // Mix_FreeChunk frees both, as for a chunk SDL_mixer decoded itself.
    chunk->allocated = 1;
    chunk->abuf = samples;
    chunk->alen = static_cast<Uint32>(bytes);
    chunk->volume = MIX_MAX_VOLUME;
    return chunk;
}

void SoundsAhead::Reset() {
    for (const auto& [file, id] : State().ids) snooze_sound_decode_forget(id);
    State().ids.clear();
}

#else

namespace {
using Decode = std::shared_future<Mix_Chunk*>;
struct Decodes {
    std::map<std::string, Decode> files;
    Decode last;  // one decode at a time: the frames keep the other core
    // Taken at the first decode; the library stays loaded, so it still frees at exit.
    const MixerCalls* mixer = nullptr;
    void FreeUntaken() {
        for (auto& [file, decode] : files)
            if (Mix_Chunk* chunk = decode.get(); chunk && mixer) mixer->Mix_FreeChunk(chunk);
        files.clear();
        last = {};
    }
    // Decodes nobody took (a run that ends on the loading screen) go at exit, as the clips do.
    ~Decodes() { FreeUntaken(); }
};
Decodes& State() {
    static Decodes d;
    return d;
}
}  // namespace

void SoundsAhead::Start(std::string_view assetPath) {
    static_assert(kHasThreads);
    if (Audio::Backend().silent()) return;
    std::string file = ClipFile(assetPath);
    Decodes& d = State();
    if (file.empty() || d.files.count(file)) return;
    d.mixer = Mixer();
    if (!d.mixer) return;
    // SDL_mixer's decoder keeps no shared state while it reads a file into a chunk of its own.
    d.last = std::async(std::launch::async, [file, before = d.last, mixer = d.mixer] {
                 if (before.valid()) before.wait();
                 return mixer->Mix_LoadWAV(file.c_str());
             }).share();
    d.files[file] = d.last;
}

bool SoundsAhead::Pending() {
    for (auto& [file, decode] : State().files)
        if (decode.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return true;
    return false;
}

Mix_Chunk* SoundsAhead::Take(const std::string& file) {
    auto it = State().files.find(file);
    if (it == State().files.end()) return nullptr;
    Mix_Chunk* chunk = it->second.get();  // one still decoding is waited for: sooner than starting again
    State().files.erase(it);
    return chunk;
}

void SoundsAhead::Reset() { State().FreeUntaken(); }

#endif

}  // namespace eng
