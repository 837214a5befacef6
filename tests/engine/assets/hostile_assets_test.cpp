// A data folder that is broken or hostile: empty, truncated or garbage pictures and sounds,
// pictures too large to hold, links that lead out of the folder. Each is refused by name, a
// picture shows a placeholder, and a good file of another ending is not hidden by a bad one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/audio/Audio.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "kit/TestWorld.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {

// Feeds the asset store a throwaway data folder full of bad files and checks how each load ends.
// SetUp creates the folder, points the shared AssetStore at it and drops the cache; TearDown
// points the store back at the regular test assets. The tests write files with Put or link them
// in, load them by name, then look at the returned pointer and at the captured log. A refused
// picture still gives a sprite, while a refused sound or text gives null or an empty result.
class HostileAssets : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("snooze-hostile-assets-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that died earlier may have left a folder of the same name, and its files would mix
        // with the new ones.
        fs::remove_all(root);
        fs::create_directories(root / "Img");
        fs::create_directories(root / "Audio");
        AssetStore::Get().SetRoot(root);
        AssetStore::Get().ClearCache();
    }
    void TearDown() override {
        // The store outlives the fixture, so whatever it cached from this folder must go before a
        // later test asks for the same names.
        AssetStore::Get().ClearCache();
        AssetStore::Get().SetRoot(SNOOZE_TEST_ASSETS);
        fs::remove_all(root);
    }
    // Creates no directories, so the parent must exist already; SetUp makes Img and Audio. The
    // temporary stream closes with the statement, so the bytes are written before the next load.
    void Put(const std::string& rel, const std::string& bytes) { std::ofstream(root / rel, std::ios::binary) << bytes; }
    static std::string ReadAll(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    testkit::TestWorld w;
    fs::path root;
};

// Builds the first 29 bytes of a PNG, ending before the checksum and any pixel data, so the size
// can be read but the picture cannot be decoded. Numbers go high byte first: 16384 (0x4000)
// becomes 00 00 40 00. The explicit lengths 8 and 5 keep the zero bytes, at which a plain literal
// would be cut off.
std::string PngHeader(uint32_t w, uint32_t h) {
    std::string b = "\x89PNG\r\n\x1a\n";
    b += std::string("\0\0\0\x0dIHDR", 8);
    for (uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8) b += static_cast<char>((v >> s) & 0xff);
    b += std::string("\x08\x06\0\0\0", 5);
    return b;
}

}  // namespace

TEST_F(HostileAssets, BrokenOrHugePicturesAreRefusedByNameAndShowAPlaceholder) {
    const std::string good = ReadAll(fs::path(SNOOZE_TEST_ASSETS) / "Img" / "Door4.svg");
    struct Case {
        const char* file;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"Img/empty.svg", "", "the file is empty"},  // crashed every reader (SDL_RWclose(NULL))
        {"Img/nothing.png", "", "the file is empty"},
        {"Img/garbage.png", "this is no picture at all, just words", "not a PNG"},
        {"Img/truncated.png", PngHeader(8, 8) + "\x01\x02", "could not be decoded"},
        {"Img/bomb.png", PngHeader(16384, 16384) + std::string(64, '\0'), "a 16384 x 16384 picture, larger than"},
        {"Img/words.svg", "<html>not svg</html>", "not an SVG with a pixel size"},
        {"Img/huge.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8192\" height=\"8192\"/>", "not an SVG"},
        {"Img/long.svg", good.substr(0, good.size() - 10) + std::string(Texture::kMaxSvgBytes, ' ') + "</svg>",
         "more than 524288"},
        {"Img/truncated.svg", good.substr(0, good.size() / 2), nullptr},  // refused or drawn, never a crash
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Put(c.file, c.bytes);
        // Without this, a message logged for an earlier case could satisfy the checks of this one.
        Log::ClearCapture();
        const std::string name = fs::path(c.file).replace_extension().string();
        auto sprite = AssetStore::Get().Load<Sprite>(name);
        ASSERT_NE(sprite, nullptr) << "a placeholder stands in";
        if (!c.says) continue;
        EXPECT_TRUE(testkit::TestWorld::LogContains(std::string("picture ") + (root / c.file).string()))
            << "named by its file";
        EXPECT_TRUE(testkit::TestWorld::LogContains(c.says));
        ASSERT_NE(sprite->texture, nullptr);
        EXPECT_EQ(sprite->texture->width(), 32) << "the checkerboard";
    }
    // The size-only path (a process that never draws) has the same caps.
    Texture::SetDecodePixels(false);
    EXPECT_EQ(Texture::LoadMemory(PngHeader(16384, 16384), false), nullptr);
    EXPECT_EQ(Texture::LoadMemory("", true), nullptr);
    // The switch is static and would stay off for later tests. The two checks above use EXPECT, so
    // a failure there still reaches this line.
    Texture::SetDecodePixels(true);
}

TEST_F(HostileAssets, ADamagedFileOfOneEndingDoesNotHideAGoodOneOfAnother) {
    const fs::path wav = fs::path(SNOOZE_TEST_FIXTURES) / "engine" / "Audio" / "beep.wav";
    fs::copy_file(wav, root / "Audio" / "Click.wav");
    // The right first four bytes let it pass for an Ogg until it is decoded, and it shares the
    // stem Click with the good WAV.
    Put("Audio/Click.ogg", "OggS but nothing after it");
    Put("Audio/Empty.wav", "");
    // The bad Ogg is only found bad by decoding it, which the device backend does.
    if (Audio::Backend().silent()) GTEST_SKIP() << "no audio device (not even SDL's dummy one)";
    auto clip = AssetStore::Get().Load<AudioClip>("Audio/Click");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(fs::path(clip->file).extension(), ".wav");
    EXPECT_EQ(AssetStore::Get().Load<AudioClip>("Audio/Empty"), nullptr);
    EXPECT_TRUE(testkit::TestWorld::LogContains("Empty.wav refused: the file is empty"));
    // 4 + 16777216 + 1 = 16777221 bytes, the number the log line must show.
    Put("Audio/Big.ogg", "OggS" + std::string(16 * 1024 * 1024 + 1, '\0'));
    EXPECT_EQ(AssetStore::Get().Load<AudioClip>("Audio/Big"), nullptr);
    EXPECT_TRUE(testkit::TestWorld::LogContains("Big.ogg refused: 16777221 bytes, more than"));
}

TEST_F(HostileAssets, ALinkOutOfTheDataFolderIsRefused) {
    // Config/WarConfig.csv -> /etc/passwd was read as a table.
    const fs::path outside = root.string() + "-outside";
    fs::create_directories(outside);
    std::ofstream(outside / "secret.txt") << "not for the game";
    fs::create_directories(root / "Config");
    fs::create_symlink(outside / "secret.txt", root / "Config" / "WarConfig.csv");
    // Here the link is a folder in the middle of the path and secret.txt itself is an ordinary
    // file, so a look at the last part alone would not notice.
    fs::create_directory_symlink(outside, root / "Linked");
    std::ofstream(root / "Config" / "Inside.csv") << "a,b\n";
    fs::create_symlink(root / "Config" / "Inside.csv", root / "Config" / "Alias.csv");

    EXPECT_EQ(AssetStore::Get().Load<TextAsset>("Config/WarConfig.csv"), nullptr);
    EXPECT_FALSE(AssetStore::Get().ReadText("Config/WarConfig.csv"));
    EXPECT_FALSE(AssetStore::Get().ReadText("Linked/secret.txt"));
    EXPECT_TRUE(testkit::TestWorld::LogContains("a link leads out of the data folder"));
    auto alias = AssetStore::Get().ReadText("Config/Alias.csv");  // a link inside the folder is fine
    ASSERT_TRUE(alias);
    EXPECT_EQ(*alias, "a,b\n");
    fs::remove_all(outside);
}
