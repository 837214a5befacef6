// The developer's picture commands of snooze-tool, run as a designer runs them: the contact
// sheet of an asset folder (and its verdict on pictures that decode to nothing), and the demo.
#include <gtest/gtest.h>

#include "kit/ToolRun.h"

#include <SDL_image.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

using testkit::RunTool;
using testkit::ToolRun;

fs::path TempDir(const std::string& name) {
    fs::path d = fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

TEST(ContactSheet, ShippedNumberTexturesMakeOneNamedSheet) {
    fs::path dir = TempDir("sheet_ok");
    std::string png = (dir / "numbers.png").string();
    std::string env = "SNOOZE_ASSETS_DIR='" + std::string(SNOOZE_TEST_ASSETS) + "'";
    ToolRun r = RunTool("contact-sheet Texture2DS " + png + " --cols 5 --cell 96", env);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("0 empty or unloadable"), std::string::npos) << r.out;
    SDL_Surface* s = IMG_Load(png.c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, 5 * (96 + 16));  // five cells of 96 px with 8 px on each side
    EXPECT_GT(s->h, 3 * 96);         // 15 textures: three rows under the title
    SDL_FreeSurface(s);
    fs::remove_all(dir);
}

TEST(ContactSheet, EmptyAndMissingPicturesAndBadArguments) {
    fs::path root = TempDir("sheet_root");
    fs::create_directories(root / "Img");
    std::ofstream(root / "Img/Blank.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"></svg>)";
    std::ofstream(root / "Img/Dot.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"><rect x="2" y="2" width="12" height="12" fill="#2a6"/></svg>)";
    std::string env = "SNOOZE_ASSETS_DIR='" + root.string() + "'";
    std::string png = (root / "sheet.png").string();

    ToolRun r = RunTool("contact-sheet Img " + png, env);
    EXPECT_EQ(r.status, 3) << r.out;  // one picture shows nothing
    EXPECT_NE(r.out.find("Img/Blank (Blank.svg): "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Img/Dot (Dot.svg): flat"), std::string::npos) << r.out;  // one colour: flagged, not failed
    EXPECT_TRUE(fs::exists(png));

    EXPECT_EQ(RunTool("contact-sheet NoSuchFolder " + png, env).status, 1);
    EXPECT_EQ(RunTool("contact-sheet ../.. " + png, env).status, 1);  // stays inside the asset folder
    EXPECT_EQ(RunTool("contact-sheet Img " + png + " --page 2", env).status, 2);
    EXPECT_EQ(RunTool("contact-sheet Img", env).status, 2);
    fs::remove_all(root);
}

TEST(Demo, HeadlessRunPlaysItsSoundAndSavesAFrame) {
    fs::path dir = TempDir("demo_shot");
    std::string png = (dir / "demo.png").string();
    std::string env = "SNOOZE_ASSETS_DIR='" + std::string(SNOOZE_TEST_ASSETS) + "'";
    ToolRun r = RunTool("demo --headless --frames 200 --screenshot " + png, env);
    ASSERT_EQ(r.status, 0) << r.out;
    int frames = 0, calls = 0, pulses = 0, sounds = 0;
    auto at = r.out.find("demo: ");
    ASSERT_NE(at, std::string::npos) << r.out;
    ASSERT_EQ(std::sscanf(r.out.c_str() + at, "demo: %d frames, %d draw calls in the last, %d pulses, %d sounds",
                          &frames, &calls, &pulses, &sounds),
              4)
        << r.out;
    EXPECT_GE(pulses, 1);
    EXPECT_EQ(sounds, pulses) << r.out;  // every pulse found its clip and started it
    EXPECT_GT(calls, 5);
    SDL_Surface* s = IMG_Load(png.c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, 720);
    EXPECT_EQ(s->h, 1280);
    SDL_FreeSurface(s);
    fs::remove_all(dir);
}

}  // namespace
