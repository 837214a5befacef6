// The sound synthesiser keeps clips clean: peaks at or below -1 dBFS after
// loudness matching, valid 16-bit mono WAV files, and seamless music loops.
#include "../../tools/soundgen/Synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace soundgen;

TEST(SoundGen, NormaliseMeetsTheLoudnessButNeverPassesMinusOneDbfs) {
    Buffer quiet = makeBuffer(0.5);
    addTone(quiet, 0.0, {Wave::Sine, 440, -1, 0.4, 0.01, {0.01, 0.1, 0.8, 0.05}, 0, 0});
    Level l = normalise(quiet, -20.0);
    // Level is linear, so 20 * log10 turns it into decibels: an rms of 0.1 is -20 dB.
    EXPECT_NEAR(20 * std::log10(l.rms), -20.0, 0.05);

    Buffer spiky = makeBuffer(0.5);  // one loud click in silence: the peak cap wins
    addNoise(spiky, 0.1, 0.005, 1.0, 8000, 8000, {0.0005, 0.002, 0.0, 0.002}, 3);
    l = normalise(spiky, -6.0);
    // -1 dBFS is a linear peak of about 0.891; the 1e-9 only allows for rounding in the logarithm.
    EXPECT_LE(20 * std::log10(l.peak), -1.0 + 1e-9);
}

TEST(SoundGen, WrappedTailsContinueAtTheStartOfALoop) {
    Buffer loop = makeBuffer(1.0);
    addTone(loop, 0.9, {Wave::Sine, 220, -1, 0.3, 0.5, {0.001, 0.05, 1.0, 0.05}, 0, 0}, true);
    // The tone starts at 0.9 s in a 1 s buffer, so sound in the first tenth can only have come
    // round from the end.
    EXPECT_GT(measure(Buffer(loop.begin(), loop.begin() + kRate / 10)).peak, 0.3);  // the tail reached 0..0.1 s
    Buffer cut = makeBuffer(1.0);
    addTone(cut, 0.9, {Wave::Sine, 220, -1, 0.3, 0.5, {0.001, 0.05, 1.0, 0.05}, 0, 0}, false);
    // Exact zero is meant: without wrapping, no sample at the start may be touched.
    EXPECT_EQ(measure(Buffer(cut.begin(), cut.begin() + kRate / 10)).peak, 0.0);
}

TEST(SoundGen, WritesA16BitMonoPcmWave) {
    Buffer b = makeBuffer(0.01);
    b[0] = 1.0;
    b[1] = -1.0;
    const auto path = std::filesystem::temp_directory_path() / "snooze_soundgen_test.wav";
    ASSERT_TRUE(writeWav(path.string(), b));
    std::ifstream f(path, std::ios::binary);
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(f)), {});
    // The bytes are already in memory, so removing the file here leaves nothing behind if a check
    // below fails.
    std::filesystem::remove(path);
    ASSERT_EQ(d.size(), 44 + b.size() * 2);
    EXPECT_EQ(std::string(d.begin(), d.begin() + 4), "RIFF");
    // Bytes 4 to 7 hold the RIFF size and are not compared.
    EXPECT_EQ(std::string(d.begin() + 8, d.begin() + 16), "WAVEfmt ");
    // WAV fields are little-endian, so the low byte comes first and the next is shifted up by 8.
    EXPECT_EQ(d[20] | d[21] << 8, 1);                    // PCM
    EXPECT_EQ(d[22] | d[23] << 8, 1);                    // mono
    EXPECT_EQ(d[24] | d[25] << 8 | d[26] << 16, kRate);  // sample rate
    EXPECT_EQ(d[34] | d[35] << 8, 16);                   // bits
    EXPECT_EQ(static_cast<int16_t>(d[44] | d[45] << 8), 32767);
    // The cast restores the sign: bytes 0x01 0x80 join to 32769, which as 16 bits is -32767. Full
    // scale is symmetric, so -1.0 does not become -32768.
    EXPECT_EQ(static_cast<int16_t>(d[46] | d[47] << 8), -32767);
}
