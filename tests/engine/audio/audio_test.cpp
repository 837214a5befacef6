// Audio sources on both backends (the device under SDL_AUDIODRIVER=dummy, and the silent one),
// the fall-back when no device opens, and clips that are missing or broken.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include <malloc.h>

#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioSource.h"
#include "kit/TestWorld.h"

using namespace eng;

namespace {

// Runs the same source tests on two audio backends, then checks the fall-back and the memory of a
// decoded clip. The fixture shuts audio down, then either picks the silent backend or names SDL's
// dummy driver and lets Audio::Backend() open the device, so the variable must be set after
// Shutdown and before that call. Source puts an audio source into the test world, and Wait lets
// time pass in the way each backend measures it. The last two tests stand outside the fixture and
// prepare the backend themselves.
enum class Kind { Silent, Device };

class AudioTest : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        AssetStore::Get().SetRoot(std::string(SNOOZE_TEST_FIXTURES) + "/engine");
        Audio::Shutdown();
        if (GetParam() == Kind::Silent) {
            Audio::UseSilentBackend();
        } else {
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            if (Audio::Backend().silent()) GTEST_SKIP() << "no dummy audio device here";
        }
    }
    // The world is a member and is destroyed after this, so its sources outlive the backend they
    // played on.
    void TearDown() override { Audio::Shutdown(); }
    AudioSource* Source() { return w.Create("speaker")->AddComponent<AudioSource>(); }
    // On the device, Wait(0.5f) sleeps 500 ms and then steps 0.5 s of frames; on the silent
    // backend it steps the frames alone.
    void Wait(float seconds) {
        // The device plays in real time; the silent backend counts frame time.
        if (GetParam() == Kind::Device)
            std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(seconds * 1000)));
        w.StepSeconds(seconds);
    }
    testkit::TestWorld w;
};

}  // namespace

TEST_P(AudioTest, VolumePauseAndPlayStateOfASourceHold) {
    AudioSource* s = Source();
    ASSERT_TRUE(s->SetClip("Audio/beep"));
    EXPECT_NEAR(s->clip()->length, 0.25f, 0.01f);
    s->SetVolume(0.3f);
    s->SetLoop(true);
    s->SetSpatialBlend(1);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    Wait(0.5f);
    EXPECT_TRUE(s->isPaused());  // a paused voice does not run out
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->volume(), 0.3f);
    EXPECT_FLOAT_EQ(s->spatialBlend(), 1.f);
    s->SetVolume(2);  // clamped
    EXPECT_FLOAT_EQ(s->volume(), 1.f);
    // Twice the clip's 0.25 s, so a voice that did not loop would have ended.
    Wait(0.5f);
    EXPECT_TRUE(s->isPlaying());  // looping
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(s->isPaused());
}

TEST_P(AudioTest, AOneShotClipEndsAndADisabledOrDestroyedSourceStops) {
    AudioSource* once = Source();
    ASSERT_TRUE(once->SetClip("Audio/beep"));
    once->Play();
    EXPECT_TRUE(once->isPlaying());
    // 0.6 s against a 0.25 s clip leaves slack for the device, which runs on the real clock.
    Wait(0.6f);
    EXPECT_FALSE(once->isPlaying());

    AudioSource* looped = Source();
    looped->SetClip(once->clip());
    looped->SetLoop(true);
    looped->Play();
    looped->SetEnabled(false);
    EXPECT_FALSE(looped->isPlaying());
    looped->SetEnabled(true);
    looped->Play();
    EXPECT_TRUE(looped->isPlaying());
    // The source is playing when its object goes, and looped dangles from here on. The step checks
    // that a frame still runs through afterwards.
    DestroyImmediate(&looped->gameObject());
    w.Step();
}

TEST_P(AudioTest, SourcesComeFromTemplatesAndPlayOnAwake) {
    GameObject* g = InstantiateJson({{"name", "Bgm"},
                                     {"components",
                                      {{{"type", "AudioSource"},
                                        {"clip", "Audio/beep"},
                                        {"volume", 0.5},
                                        {"loop", true},
                                        {"playOnAwake", true}}}}});
    ASSERT_NE(g, nullptr);
    auto* s = g->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    // No frame has been stepped yet: playOnAwake takes effect inside InstantiateJson.
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(s->loop());
    EXPECT_FLOAT_EQ(s->volume(), 0.5f);
}

TEST_P(AudioTest, MissingOrBrokenClipsLogAndPlayNothing) {
    AudioSource* s = Source();
    EXPECT_FALSE(s->SetClip("Audio/none"));
    EXPECT_TRUE(testkit::TestWorld::LogContains("sound 'Audio/none' not found"));
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    s->Pause();
    s->UnPause();
    s->Stop();
    EXPECT_FALSE(s->SetClip("Audio/broken"));  // "RIFF not really a wave file"
    EXPECT_TRUE(testkit::TestWorld::LogContains("broken.wav refused: not a WAV file"));
    EXPECT_FALSE(s->SetClip("../Audio/beep"));  // outside the data folder
    s->PlayOneShot(nullptr);
    w.Step();
}

INSTANTIATE_TEST_SUITE_P(Backends, AudioTest, ::testing::Values(Kind::Silent, Kind::Device),
                         [](const auto& info) { return info.param == Kind::Silent ? "Silent" : "Device"; });

TEST(AudioFallback, NoDeviceMeansOneLogLineAndTheSilentBackend) {
    testkit::TestWorld w;
    AssetStore::Get().SetRoot(std::string(SNOOZE_TEST_FIXTURES) + "/engine");
    Audio::Shutdown();
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // A copy, since setenv may overwrite the string that getenv returned; old itself serves later
    // just to tell an unset variable from a set one.
    std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto* s = w.Create("speaker")->AddComponent<AudioSource>();
    ASSERT_TRUE(s->SetClip("Audio/beep"));
    EXPECT_TRUE(Audio::Backend().silent());
    s->SetVolume(0.25f);
    s->Play();
    s->Pause();
    EXPECT_TRUE(s->isPaused());
    EXPECT_FLOAT_EQ(s->volume(), 0.25f);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(testkit::TestWorld::LogCount("no sound device"), 1);
    // Closes the silent fall-back before the variable is put back, so the next use of audio
    // chooses its backend afresh with the restored driver.
    Audio::Shutdown();
    if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}

// A decoded clip keeps its samples only, not the decoder's larger conversion buffer (a long mono
// clip played in stereo at a higher rate had kept four times its samples and more).
TEST(AudioDevice, ADecodedClipHoldsItsSamplesOnly) {
    Audio::Shutdown();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (Audio::Backend().silent()) GTEST_SKIP() << "no dummy audio device here";
    {
        testkit::TestWorld w;
        AssetStore::Get().SetRoot(std::string(SNOOZE_TEST_FIXTURES) + "/engine");
        AudioSource* s = w.Create("speaker")->AddComponent<AudioSource>();
        ASSERT_TRUE(s->SetClip("Audio/beep"));
        const Mix_Chunk* chunk = s->clip()->chunk;
        ASSERT_NE(chunk, nullptr);
        // malloc_usable_size gives the size of the block really held, not the size asked for. With
        // alen at 8000 bytes the limit is 9000, which a buffer of four times the samples (32000)
        // would break.
        EXPECT_LE(malloc_usable_size(chunk->abuf), chunk->alen + chunk->alen / 8);  // the allocator rounds a little
    }
    Audio::Shutdown();
}
