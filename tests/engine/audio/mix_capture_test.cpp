// The mix as it leaves the device, captured with SDL's disk driver: a volley of the loudest
// effect over the music (eight turrets firing at once, again and again) never reaches full
// scale, and the shots still stand well above the music.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioSource.h"
#include "kit/TestWorld.h"

using namespace eng;

namespace {

namespace fs = std::filesystem;

struct Capture {
    int fullScale = 0;  // samples at either end of the 16-bit range
    int peak = 0;
    size_t samples = 0;
};

Capture Read(const fs::path& file, size_t from, size_t to) {
    Capture c;
    std::ifstream in(file, std::ios::binary);
    std::vector<int16_t> all;
    int16_t s = 0;
    while (in.read(reinterpret_cast<char*>(&s), sizeof s)) all.push_back(s);
    for (size_t i = from; i < std::min(to, all.size()); ++i) {
        const int v = all[i];
        c.fullScale += (v >= 32767 || v <= -32767) ? 1 : 0;
        c.peak = std::max(c.peak, std::abs(v));
        ++c.samples;
    }
    return c;
}

size_t SamplesSoFar(const fs::path& file) {
    std::error_code ec;
    const auto bytes = fs::file_size(file, ec);
    return ec ? 0 : static_cast<size_t>(bytes / sizeof(int16_t));
}

TEST(MixCapture, EightShotsAtOnceOverTheMusicNeverReachFullScale) {
    const fs::path file = fs::temp_directory_path() / ("snooze-mix-" + std::to_string(::getpid()) + ".raw");
    fs::remove(file);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.string().c_str(), 1);
    Audio::Shutdown();
    if (Audio::Backend().silent()) GTEST_SKIP() << "no disk audio driver here";
    AssetStore::Get().SetRoot(SNOOZE_TEST_ASSETS);
    testkit::TestWorld w;

    AudioSource* music = w.Create("music")->AddComponent<AudioSource>();
    ASSERT_TRUE(music->SetClip("Music/MainMusic"));
    music->SetLoop(true);
    music->SetVolume(0.6f);  // as the tips overlay plays it
    music->Play();
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    const size_t musicEnd = SamplesSoFar(file);

    std::vector<AudioSource*> turrets;
    for (int i = 0; i < 8; ++i) {
        turrets.push_back(w.Create("turret")->AddComponent<AudioSource>());
        ASSERT_TRUE(turrets.back()->SetClip("Music/Atk"));
        turrets.back()->SetVolume(0.5f);  // the sound switch's level for effects
    }
    for (int volley = 0; volley < 6; ++volley) {
        for (AudioSource* t : turrets) t->PlayOneShot(t->clip());
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        w.Step();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Audio::Shutdown();  // closes the capture
    unsetenv("SDL_DISKAUDIOFILE");
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    const Capture musicOnly = Read(file, 0, musicEnd);
    const Capture all = Read(file, 0, SIZE_MAX);
    fs::remove(file);
    ASSERT_GT(all.samples, musicOnly.samples + 44100) << "the volleys were captured";
    EXPECT_EQ(all.fullScale, 0) << "of " << all.samples << " samples, peak " << all.peak;
    EXPECT_GT(musicOnly.peak, 300) << "the music plays";
    EXPECT_GT(all.peak, 2 * musicOnly.peak) << "the shots stand above the music";
}

}  // namespace
