// The sample panel template: built from its JSON, found by names, driven by scripted taps,
// and rendered to a PNG by snooze-tool preview.
#include <SDL_image.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>

#include "UiFixture.h"
#include "engine/input/Input.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "kit/ToolRun.h"

using namespace eng;

namespace {

struct SamplePanel : ::testing::Test {
    testkit::TestWorld w{1.f / 60};
    Input* input = nullptr;
    GameObject* panel = nullptr;
    void SetUp() override {
        input = &Input::Of(w.scene());
        EventSystem::For(w.scene());
        UiSystem::For(w.scene()).SetScreenSize({720, 1280});
        auto* canvas = w.Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();
        panel = Instantiate("UIPanel/SamplePanel", &canvas->transform());
        ASSERT_NE(panel, nullptr);
        w.Step();
    }
    template <class T>
    T* Get(const char* path) {
        Transform* t = panel->transform().Find(path);
        return t ? t->gameObject().GetComponent<T>() : nullptr;
    }
    /// Plays a script and runs until it is over.
    void Play(InputScript s) {
        long frames = s.lastFrame() + 3;
        input->Play(std::move(s));
        w.Step(static_cast<int>(frames));
    }
};

}  // namespace

TEST_F(SamplePanel, ControlsSitWhereTheTemplateSaysAndReactToTaps) {
    ASSERT_EQ(panel->transform().childCount(), 10);
    EXPECT_EQ(panel->transform().GetChild(3)->gameObject().name(), "btn_Ok");
    auto* ok = Get<Button>("btn_Ok");
    auto* close = Get<Button>("btn_Close");
    auto* music = Get<Toggle>("tog_Music");
    auto* sound = Get<Toggle>("tog_Sound");
    ASSERT_TRUE(ok && close && music && sound);
    EXPECT_TRUE(music->isOn());
    EXPECT_FALSE(sound->isOn());
    EXPECT_FALSE(Get<Image>("tog_Sound/Background/Checkmark")->enabled());

    int oks = 0, closes = 0;
    std::vector<bool> soundHeard;
    ok->onClick.AddListener([&] { ++oks; });
    close->onClick.AddListener([&] { ++closes; });
    sound->onValueChanged.AddListener([&](bool on) { soundHeard.push_back(on); });
    Play(InputScript().Tap(0, {200, 340}).Tap(3, {520, 340}).Tap(6, {430, 450}).Tap(9, {200, 340}));
    EXPECT_EQ(oks, 2);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(soundHeard, (std::vector<bool>{true}));
    EXPECT_TRUE(Get<Image>("tog_Sound/Background/Checkmark")->enabled());

    // The rich label's spans and the fill bar come from the template data.
    auto* rich = Get<Text>("txt_Rich");
    ASSERT_TRUE(rich && rich->richText);
    auto runs = TextRenderer::ParseRich(rich->text(), rich->color);
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[1].text, "60");
    EXPECT_EQ(runs[1].color, (Color{1, 210 / 255.f, 63 / 255.f, 1}));
    auto* fill = Get<Image>("img_Bar/Fill");
    EXPECT_EQ(fill->type, Image::Type::Filled);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.6f);
}

TEST_F(SamplePanel, TheListScrollsAndItsBuyButtonsFollow) {
    Transform* content = panel->transform().Find("Scroll View/Content");
    ASSERT_NE(content, nullptr);
    ASSERT_EQ(content->childCount(), 12);
    std::vector<int> buys(12, 0);
    for (int i = 0; i < 12; ++i)
        content->GetChild(i)->Find("btn_Buy")->gameObject().GetComponent<Button>()->onClick.AddListener(
            [&buys, i] { ++buys[i]; });
    // The list's top is at y 510 on screen; rows are 80 high with 8 between, after 10 padding.
    Play(InputScript().Tap(0, {585, 560}));
    EXPECT_EQ(buys[0], 1);
    // Drag up by 4 rows (352 px): the same place now holds row 4; the drag itself buys nothing.
    Play(InputScript().Drag(0, 0, {300, 900}, {300, 900 - 352}, 8).Tap(12, {585, 560}));
    EXPECT_EQ(buys[0], 1);
    EXPECT_EQ(buys[4], 1);
    EXPECT_EQ(std::accumulate(buys.begin(), buys.end(), 0), 2);
    // A tap on a row scrolled above the view's top edge lands on the panel, not the row.
    Play(InputScript().Tap(0, {585, 480}));
    EXPECT_EQ(std::accumulate(buys.begin(), buys.end(), 0), 2);
}

TEST_F(SamplePanel, AFadedOutGroupThatLetsRaysThroughHidesThePanel) {
    auto* group = panel->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    int oks = 0;
    Get<Button>("btn_Ok")->onClick.AddListener([&] { ++oks; });
    bool faded = false;
    Tween::Fade(*group, 0, 0.25f).OnComplete([&] {
        group->interactable = false;
        group->blocksRaycasts = false;
        faded = true;
    });
    w.StepSeconds(0.25f);
    EXPECT_TRUE(faded);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    Play(InputScript().Tap(0, {200, 340}));
    EXPECT_EQ(oks, 0);
    uitest::RecordingPainter p;
    UiSystem::For(w.scene()).DrawAll(w.scene(), p);
    EXPECT_TRUE(p.quads.empty());
    EXPECT_FLOAT_EQ(GroupState::Of(panel->transform().Find("FadeGroup")->gameObject()).alpha, 0);  // 0.5 x 0
}

TEST(SamplePanelPreview, RendersToAPngThroughTheTool) {
    namespace fs = std::filesystem;
    fs::path out = fs::temp_directory_path() / "snooze_sample_panel_preview.png";
    fs::remove(out);
    std::string cmd = testkit::HangGuard() + SNOOZE_TOOL_PATH + " preview UIPanel/SamplePanel " + out.string() +
                      " --tap 430 450 > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    SDL_Surface* s = IMG_Load(out.string().c_str());
    ASSERT_NE(s, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    EXPECT_EQ(rgba->w, 720);
    EXPECT_EQ(rgba->h, 1280);
    auto px = [&](int x, int y) {
        Uint8 r, g, b, a;
        SDL_GetRGBA(static_cast<Uint32*>(rgba->pixels)[y * rgba->pitch / 4 + x], rgba->format, &r, &g, &b, &a);
        return std::array<int, 3>{r, g, b};
    };
    auto near = [](std::array<int, 3> c, std::array<int, 3> want) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(c[i] - want[i]) > 8) return false;
        return true;
    };
    EXPECT_TRUE(near(px(100, 320), {0x3f, 0xa3, 0x4d}));   // the green button
    EXPECT_TRUE(near(px(428, 450), {0x3f, 0xa3, 0x4d}));   // the sound toggle's mark after the tap
    EXPECT_TRUE(near(px(60, 1188), {0xe7, 0x4c, 0x3c}));   // the left of the fill bar
    EXPECT_TRUE(near(px(660, 1188), {0x33, 0x3a, 0x4a}));  // past 60 %: the bar's background
    SDL_FreeSurface(rgba);
    fs::remove(out);
}
