// The media libraries are opened when first wanted: a missing one is one clear log line and a
// null table (the caller falls back), the installed ones give every call the engine makes, and a
// simulator worker, which neither draws nor plays sound, never loads them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/audio/MixerCalls.h"
#include "engine/platform/Log.h"
#include "engine/platform/SharedLibrary.h"
#include "engine/render/FontCalls.h"
#include "engine/render/ImageCalls.h"
#include "kit/ToolRun.h"

namespace {

TEST(SharedLibrary, AMissingLibraryOrCallIsALogLineAndNull) {
    eng::Log::ClearCapture();
    EXPECT_EQ(eng::SharedLibrary::Open("the pretend library", {"libsnooze-none-1.so", "libsnooze-none-2.so"}), nullptr);
    EXPECT_TRUE(eng::Log::Contains("the pretend library is not installed"));
    EXPECT_TRUE(eng::Log::Contains("libsnooze-none-2.so"));  // every file tried is named

    auto libc = eng::SharedLibrary::Open("the C library", {"libsnooze-none-1.so", "libc.so.6"});
    ASSERT_NE(libc, nullptr);
    EXPECT_EQ(libc->file(), "libc.so.6");
    decltype(&std::strlen) length = nullptr;
    ASSERT_TRUE(eng::LoadSymbol(*libc, "strlen", length));
    EXPECT_EQ(length("snooze"), 6u);
    EXPECT_FALSE(eng::LoadSymbol(*libc, "snooze_no_such_call", length));
    EXPECT_EQ(length, nullptr);
    EXPECT_TRUE(eng::Log::Contains("libc.so.6 has no snooze_no_such_call"));
}

TEST(SharedLibrary, TheInstalledMediaLibrariesGiveEveryCall) {
    const eng::MixerCalls* mixer = eng::Mixer();
    ASSERT_NE(mixer, nullptr);
#define SNOOZE_EXPECT_CALL(fn) EXPECT_NE(mixer->fn, nullptr) << #fn;
    SNOOZE_MIXER_CALLS(SNOOZE_EXPECT_CALL)
#undef SNOOZE_EXPECT_CALL
    const eng::ImageCalls* image = eng::Image();
    ASSERT_NE(image, nullptr);
#define SNOOZE_EXPECT_CALL(fn) EXPECT_NE(image->fn, nullptr) << #fn;
    SNOOZE_IMAGE_CALLS(SNOOZE_EXPECT_CALL)
#undef SNOOZE_EXPECT_CALL
    const eng::FontCalls* fonts = eng::Fonts();
    ASSERT_NE(fonts, nullptr);
#define SNOOZE_EXPECT_CALL(fn) EXPECT_NE(fonts->fn, nullptr) << #fn;
    SNOOZE_FONT_CALLS(SNOOZE_EXPECT_CALL)
#undef SNOOZE_EXPECT_CALL
    EXPECT_EQ(eng::Mixer(), mixer);  // opened once
}

TEST(SharedLibrary, ASimulatorWorkerLoadsNoMediaLibrary) {
    // The dynamic loader names every library it loads, at start-up and later.
    const testkit::ToolRun run =
        testkit::RunTool("sim-match --seed 5 --mode normal --strategy passive --max-seconds 1", "LD_DEBUG=files");
    ASSERT_EQ(run.status, 0) << run.out;
    ASSERT_NE(run.out.find("libSDL2-2.0.so.0"), std::string::npos) << "the loader said nothing";
    EXPECT_NE(run.out.find("\"seed\":5"), std::string::npos);
    for (const char* media : {"libSDL2_mixer", "libSDL2_image", "libSDL2_ttf"})
        EXPECT_EQ(run.out.find(media), std::string::npos) << media << " was loaded";
}

}  // namespace
