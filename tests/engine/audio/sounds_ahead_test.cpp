// Sounds decoded ahead: the clip loaded later carries the same samples as one decoded on the
// spot, nothing is decoded where it could not be played, and what is never taken is freed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/audio/Audio.h"
#include "engine/audio/MixerCalls.h"
#include "engine/audio/SoundsAhead.h"
#include "kit/TestWorld.h"

using namespace eng;

namespace {

class SoundsAheadTest : public ::testing::Test {
protected:
    void SetUp() override {
        AssetStore::Get().SetRoot(std::string(SNOOZE_TEST_FIXTURES) + "/engine");
        AssetStore::Get().ClearCache();
        Audio::Shutdown();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (Audio::Backend().silent()) GTEST_SKIP() << "no dummy audio device here";
        beepFile_ = (AssetStore::Get().Root() / "Audio/beep.wav").string();
    }
    void TearDown() override {
        AssetStore::Get().ClearCache();
        Audio::Shutdown();
    }
    testkit::TestWorld w_;  // the engine's asset kinds
    std::string beepFile_;
};

TEST_F(SoundsAheadTest, TheClipLoadedLaterHasTheSamplesDecodedAhead) {
    SoundsAhead::Start("Audio/beep");
    SoundsAhead::Start("Audio/beep");  // asked twice: decoded once
    Mix_Chunk* direct = Mixer()->Mix_LoadWAV(beepFile_.c_str());
    ASSERT_NE(direct, nullptr);
    auto clip = AssetStore::Get().Load<AudioClip>("Audio/beep");
    ASSERT_TRUE(clip && clip->chunk);
    EXPECT_FALSE(SoundsAhead::Pending());
    ASSERT_EQ(clip->chunk->alen, direct->alen);
    EXPECT_EQ(std::memcmp(clip->chunk->abuf, direct->abuf, direct->alen), 0);
    EXPECT_GT(clip->length, 0.f);
    Mixer()->Mix_FreeChunk(direct);
    // Taken once: a second load of the file decodes it itself.
    EXPECT_EQ(SoundsAhead::Take(beepFile_), nullptr);
}

TEST_F(SoundsAheadTest, NothingIsDecodedForAMissingFileTheSilentBackendOrAfterAReset) {
    SoundsAhead::Start("Audio/no-such-sound");
    EXPECT_FALSE(SoundsAhead::Pending());

    SoundsAhead::Start("Audio/beep");
    SoundsAhead::Reset();  // what was decoded and never taken is freed (the leak check sees it)
    EXPECT_FALSE(SoundsAhead::Pending());
    EXPECT_EQ(SoundsAhead::Take(beepFile_), nullptr);

    SoundsAhead::Start("Audio/beep");
    Audio::UseSilentBackend();  // samples for the device that went are dropped
    EXPECT_EQ(SoundsAhead::Take(beepFile_), nullptr);
    SoundsAhead::Start("Audio/beep");
    EXPECT_FALSE(SoundsAhead::Pending());
    EXPECT_EQ(SoundsAhead::Take(beepFile_), nullptr);
}

// A broken file decoded ahead is refused as one decoded on the spot is: no clip, a log line.
TEST_F(SoundsAheadTest, ABrokenFileDecodedAheadStillLoadsAsNothing) {
    SoundsAhead::Start("Audio/broken");
    EXPECT_EQ(AssetStore::Get().Load<AudioClip>("Audio/broken"), nullptr);
}

}  // namespace
