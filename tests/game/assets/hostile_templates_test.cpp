// Hostile templates (tests/fixtures/hostile/templates, made by make_templates.py): a field of
// the wrong type in each component that reads one, a colour nested 100,000 deep, and files
// that fan out to hundreds of thousands of objects. Each is refused with a log line naming the
// file, the field and what was expected; nothing is left half-built and nothing throws.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/assets/AssetStore.h"
#include "engine/assets/JsonRead.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/GameModules.h"
#include "kit/TestWorld.h"
#include "kit/ToolRun.h"

#include <unistd.h>

namespace {

class HostileTemplates : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterGameComponents();
        eng::AssetStore::Get().SetRoot(std::string(SNOOZE_TEST_FIXTURES) + "/hostile/templates");
    }
    void TearDown() override { eng::AssetStore::Get().SetRoot(SNOOZE_TEST_ASSETS); }
    size_t Objects() { return w.scene().objectCount(); }
    testkit::TestWorld w;
};

}  // namespace

TEST_F(HostileTemplates, AWrongTypedFieldIsNamedAndNothingIsBuilt) {
    struct Case {
        const char* file;
        const char* said;  // besides the file name
    };
    const Case cases[] = {
        {"Bad/SpriteRenderer_flipX", "SpriteRenderer field 'flipX' should be true or false, found \"yes\""},
        {"Bad/SpriteRenderer_color", "field 'color' should be \"#rrggbb(aa)\" or [r, g, b(, a)], found {\"r\":1}"},
        {"Bad/Camera_size", "Camera field 'orthographicSize' should be a finite number, found \"big\""},
        {"Bad/UICamera_width", "UICamera field 'referenceWidth' should be a finite number, found [720]"},
        {"Bad/FollowCamera_damping", "FollowCamera field 'damping' should be a finite number"},
        {"Bad/FollowCamera_offset", "FollowCamera field 'offset' should be [x, y], found [\"a\",1]"},
        {"Bad/StaticLayer_ppu", "StaticLayer field 'pixelsPerUnit' should be a finite number, found \"64\""},
        {"Bad/StaticLayer_order", "field 'sortingOrder' should be a whole number from -2147483648 to 2147483647"},
        {"Bad/ParticleSystem_count", "ParticleSystem field 'count' should be a whole number"},
        {"Bad/ParticleSystem_loop", "ParticleSystem field 'loop' should be true or false, found 1"},
        {"Bad/ParticleSystem_rate", "ParticleSystem field 'rate' should be a finite number, found 1e+39"},
        {"Bad/Animator_speed", "Animator field 'speed' should be a finite number, found \"fast\""},
        {"Bad/CameraControl_xMax", "CameraControl field 'xMax' should be a whole number"},
        {"Bad/JoyStickControl_width", "JoyStickControl field 'baseWidth' should be a finite number, found true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        eng::Log::ClearCapture();
        const size_t before = Objects();
        eng::GameObject* built = nullptr;
        ASSERT_NO_THROW(built = eng::Instantiate(c.file));
        EXPECT_EQ(built, nullptr);
        EXPECT_EQ(Objects(), before);  // the half-built tree is taken away
        EXPECT_TRUE(eng::Log::Contains(std::string(c.file) + ": object 'Bad', ")) << c.file;
        EXPECT_TRUE(eng::Log::Contains(c.said)) << c.said;
    }
}

TEST_F(HostileTemplates, AnAnimationSetWithAWrongTypedStateIsRefused) {
    eng::GameObject* built = nullptr;
    ASSERT_NO_THROW(built = eng::Instantiate("Bad/Animator_controller"));
    EXPECT_TRUE(eng::Log::Contains("animation set BadFps: field 'fps' should be a finite number, found \"six\""));
    // The template itself is sound: it builds, with an animator that has nothing to play.
    EXPECT_NE(built, nullptr);
}

TEST_F(HostileTemplates, ADeeplyNestedColourIsRefusedBeforeItIsParsed) {
    // 100,000 nested lists: copying or printing the parsed value would recurse that deep.
    EXPECT_EQ(eng::Instantiate("Bad/SpriteRenderer_deep_color"), nullptr);
    bool found = false;
    for (const auto& e : eng::Log::Captured())
        if (e.text.find("SpriteRenderer_deep_color.json is refused: nests deeper than 64 levels") !=
            std::string::npos) {
            found = true;
            EXPECT_LT(e.text.size(), 300u) << e.text.substr(0, 300);
        }
    EXPECT_TRUE(found);
}

TEST_F(HostileTemplates, FanOutIsCappedPerInstantiation) {
    // Six levels of eight: 8^6 objects from a few small files. The build stops at the cap,
    // says so, and takes away everything it made.
    const auto start = std::chrono::steady_clock::now();
    const size_t before = Objects();
    EXPECT_EQ(eng::Instantiate("Fan/Level0"), nullptr);
    EXPECT_TRUE(eng::Log::Contains("the template builds more than 100000 objects"));
    EXPECT_EQ(Objects(), before);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    // A level that stays under the cap still builds: 8^3 + 8^2 + 8 + 1 objects.
    EXPECT_NE(eng::Instantiate("Fan/Level3"), nullptr);
    EXPECT_EQ(Objects(), before + 585u);
}

TEST(JsonExcerpt, IsBoundedAndOneLineForAnyValue) {
    using eng::json_read::Excerpt;
    EXPECT_EQ(Excerpt(nlohmann::json("abc")), "\"abc\"");
    EXPECT_EQ(Excerpt(nlohmann::json::parse(R"({"a":[1,2],"b":null})")), R"({"a":[1,2],"b":null})");
    EXPECT_EQ(Excerpt(nlohmann::json(std::string(500, 'x'))).size(), 63u);
    std::string deep = std::string(50000, '[') + std::string(50000, ']');
    EXPECT_EQ(Excerpt(nlohmann::json::parse(deep), 20), std::string(20, '[') + "...");
    EXPECT_EQ(Excerpt(nlohmann::json::parse("\"\\u0000\\n\"")), "\"\\u0000\\n\"");
    // Invalid UTF-8 in a key or text is shown replaced, never thrown on.
    nlohmann::json bad;
    bad[std::string("k\xff")] = std::string("v\xfe");
    EXPECT_NO_THROW(Excerpt(bad));
}

TEST(JsonRead, TypedReadsTakeOnlyWhatFits) {
    using eng::json_read::As;
    const auto j = nlohmann::json::parse(R"([41, 4294967337, -1, 1.5, 1e39, "7", true, null])");
    EXPECT_EQ(As<int>(j[0]), 41);
    EXPECT_EQ(As<int>(j[1]), std::nullopt);  // 2^32 + 41 is not 41
    EXPECT_EQ(As<long long>(j[1]), 4294967337LL);
    EXPECT_EQ(As<unsigned>(j[2]), std::nullopt);
    EXPECT_EQ(As<int>(j[3]), std::nullopt);
    EXPECT_EQ(As<float>(j[3]), 1.5f);
    EXPECT_EQ(As<float>(j[4]), std::nullopt);  // past float
    EXPECT_EQ(As<double>(j[4]), 1e39);
    EXPECT_EQ(As<int>(j[5]), std::nullopt);
    EXPECT_EQ(As<std::string>(j[5]), "7");
    EXPECT_EQ(As<bool>(j[6]), true);
    EXPECT_EQ(As<bool>(j[7]), std::nullopt);

    eng::JsonReader r("data.json");
    int n = 3;
    EXPECT_TRUE(r.Read(nlohmann::json::object(), "n", n));  // missing: kept, fine
    EXPECT_EQ(n, 3);
    EXPECT_FALSE(r.Read(nlohmann::json{{"n", "x"}}, "n", n));
    EXPECT_EQ(n, 3);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.firstError(), "field 'n' should be a whole number from -2147483648 to 2147483647, found \"x\"");
}

TEST(HostileTemplateTools, PreviewRefusesAWrongTypedTemplateAndExitsOne) {
    // Before, the wrong-typed field ended the tool with an uncaught exception (exit 134).
    const std::string dir = std::string(SNOOZE_TEST_FIXTURES) + "/hostile/templates/Bad/";
    for (const char* file : {"Camera_size", "ParticleSystem_count", "SpriteRenderer_deep_color"}) {
        const std::string out = "/tmp/snooze-preview-" + std::to_string(::getpid()) + ".png";
        auto r = testkit::RunTool("preview '" + dir + file + ".json' '" + out + "'");
        EXPECT_EQ(r.status, 1) << file << ": " << r.out;
        EXPECT_NE(r.out.find("cannot build"), std::string::npos) << r.out;
    }
}
