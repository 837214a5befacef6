// The panel manager: loading once, the panel stack, Mutual and Fix panels, errors, the scaler.
#include <gtest/gtest.h>

#include "engine/assets/AssetStore.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Template.h"
#include "game/core/CavasUiChoose.h"
#include "game/core/MyTools.h"
#include "game/core/ResManager.h"
#include "game/core/UiManager.h"
#include "kit/TestWorld.h"

namespace {

// Drives the panel manager on a small scene: a canvas with one backdrop child, and fixture
// templates whose panels carry a component that counts its initialisations. The manager, the asset
// cache and that counter are shared by the whole process, so the fixture resets them before each
// test. Tests open and close panels by name, then judge them by the three values of the canvas
// group and by the order of the canvas's children, where a later child lies on top. The last test
// turns to the canvas scaler and its choice of match mode by screen size.
struct TestPanel : UiBase {
    static inline int inits = 0;
    void InitPanel() override {
        ++inits;
        UiBase::InitPanel();
    }
};

class PanelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the first OpenUI: the panel templates can only get this component once
        // its name is registered.
        eng::ComponentRegistry::Register<TestPanel>("TestPanel");
        eng::AssetStore::Get().SetRoot(std::string(SNOOZE_TEST_FIXTURES) + "/game/core");
        ResManager::Ins().resdic.clear();
        TestPanel::inits = 0;
        canvas = w.Create("Canvas");
        canvas->AddComponent<eng::Canvas>();
        // A child that no panel owns. It takes index 0, so the first panel opened lands at index
        // 1.
        w.Create("Backdrop", &canvas->transform());
        MyTools::Ins()._canvas = canvas;
        ui.ResetForTests();
    }
    // Runs before the member w is destroyed, so the panels and the canvas reference are dropped
    // while their scene still exists.
    void TearDown() override {
        ui.ResetForTests();
        MyTools::Ins()._canvas.reset();
    }
    // Needs a panel that has been loaded, because the entry must already be in uidic.
    UiBase* Panel(PanelName n) { return ui.uidic.at(n).get(); }
    bool Shown(PanelName n) {
        auto* g = Panel(n)->_canvasGroup;
        return g->alpha == 1 && g->interactable && g->blocksRaycasts;
    }
    // Hidden is more than invisible: the panel takes no input either, yet its object stays active.
    // A deactivated panel would fail this.
    bool Hidden(PanelName n) {
        auto* g = Panel(n)->_canvasGroup;
        return g->alpha == 0 && !g->interactable && !g->blocksRaycasts && Panel(n)->gameObject().activeSelf();
    }
    // Lists the first child first, so the panel lying on top comes last, and every name is
    // followed by a space.
    std::string TopToBottom() {
        std::string out;
        for (eng::Transform* t : canvas->transform().children()) out += t->gameObject().name() + " ";
        return out;
    }
    testkit::TestWorld w;
    eng::GameObject* canvas = nullptr;
    UiManager& ui = UiManager::Ins();
};

}  // namespace

TEST_F(PanelsTest, OpeningTwiceLoadsAndInitialisesOnce) {
    ui.OpenUI(PanelName::MainPanel);
    ui.OpenUI(PanelName::MainPanel);
    EXPECT_EQ(TestPanel::inits, 1);
    EXPECT_EQ(&ui.Cas()->gameObject(), canvas);
    EXPECT_EQ(canvas->transform().childCount(), 2);  // the backdrop and one panel
    EXPECT_EQ(ui.uidiccache.size(), 1u);
    EXPECT_TRUE(Shown(PanelName::MainPanel));
    EXPECT_EQ(&Panel(PanelName::MainPanel)->transform(), canvas->transform().GetChild(1));
    EXPECT_EQ(ui.LoadUiBase(PanelName::MainPanel), Panel(PanelName::MainPanel));
}

TEST_F(PanelsTest, NormalPanelsJoinAndLeaveTheStack) {
    ui.OpenUI(PanelName::MainPanel);
    ui.OpenUI(PanelName::GamePanel);
    EXPECT_EQ(TopToBottom(), "Backdrop MainPanel GamePanel ");
    ui.OpenUI(PanelName::MainPanel);  // shown again, on top
    EXPECT_EQ(TopToBottom(), "Backdrop GamePanel MainPanel ");

    ui.CloseUI(PanelName::GamePanel);
    EXPECT_TRUE(Hidden(PanelName::GamePanel));
    EXPECT_EQ(ui.uidiccache.Order(), (std::vector<PanelName>{PanelName::MainPanel}));

    // Closing a loaded panel that is not in the stack: nothing, silently.
    w.Step();
    // Forgets what the opens above logged, so the empty-log check below covers the silent close
    // alone.
    eng::Log::ClearCapture();
    // Shown directly, the panel is visible but still outside uidiccache. A CloseUI that hid it
    // without looking at the stack would fail the next check.
    Panel(PanelName::GamePanel)->Show();
    ui.CloseUI(PanelName::GamePanel);
    EXPECT_TRUE(Shown(PanelName::GamePanel));
    EXPECT_TRUE(eng::Log::Captured().empty());

    // A panel that hid itself stays in the stack; opening shows it again.
    Panel(PanelName::MainPanel)->Hide();
    ui.OpenUI(PanelName::MainPanel);
    EXPECT_TRUE(Shown(PanelName::MainPanel));
    EXPECT_EQ(ui.uidiccache.size(), 1u);
}

TEST_F(PanelsTest, MutualPanelHidesTheStackAndShowsItAgainInStackOrder) {
    ui.OpenUI(PanelName::MainPanel);
    ui.OpenUI(PanelName::GamePanel);
    ui.OpenUI(PanelName::ClickTipsPanel);
    // Closing the middle one of three makes stack order differ from opening order: a plain append
    // would put GameOverPanel last.
    ui.CloseUI(PanelName::GamePanel);
    ui.OpenUI(PanelName::GameOverPanel);  // takes the place GamePanel left in the stack order
    EXPECT_EQ(ui.uidiccache.Order(),
              (std::vector<PanelName>{PanelName::MainPanel, PanelName::GameOverPanel, PanelName::ClickTipsPanel}));

    // This panel hides the three stacked ones without joining them, which is why the size below is
    // 3 and not 4.
    ui.OpenUI(PanelName::TryTipsPanel);
    EXPECT_TRUE(Shown(PanelName::TryTipsPanel));
    for (PanelName n : {PanelName::MainPanel, PanelName::GameOverPanel, PanelName::ClickTipsPanel})
        EXPECT_TRUE(Hidden(n));
    EXPECT_EQ(ui.uidiccache.size(), 3u);  // hidden, not removed

    ui.CloseUI(PanelName::TryTipsPanel);
    for (PanelName n : {PanelName::MainPanel, PanelName::GameOverPanel, PanelName::ClickTipsPanel})
        EXPECT_TRUE(Shown(n));
    EXPECT_TRUE(Shown(PanelName::TryTipsPanel));  // not hidden itself: the others move above it
    // Each reshown panel moves to the end of the children in turn, so the stack order ends up on
    // top. GamePanel, closed earlier, is not shown again and keeps its low place.
    EXPECT_EQ(TopToBottom(), "Backdrop GamePanel TryTipsPanel MainPanel GameOverPanel ClickTipsPanel ");
}

TEST_F(PanelsTest, FixPanelsShowAndIgnoreClose) {
    ui.OpenUI(PanelName::WarPanel);
    EXPECT_TRUE(Shown(PanelName::WarPanel));
    EXPECT_EQ(ui.uidiccache.size(), 0u);
    ui.CloseUI(PanelName::WarPanel);
    EXPECT_TRUE(Shown(PanelName::WarPanel));
}

// A close is illegal when the panel has no entry in uidic. Both failed opens leave no entry, so
// closing MatePanel at the end is reported just like closing the never opened ClothPanel at the
// start.
TEST_F(PanelsTest, Errors) {
    ui.CloseUI(PanelName::ClothPanel);
    EXPECT_EQ(w.LogCount("非法关闭！！"), 1);

    ui.OpenUI(PanelName::ClothPanel);  // no template
    EXPECT_TRUE(w.LogContains("加载路径错误！！"));
    EXPECT_TRUE(w.LogContains("加载路径错误无！！"));
    EXPECT_EQ(ui.uidic.count(PanelName::ClothPanel), 0u);

    ui.OpenUI(PanelName::MatePanel);  // a template without a panel component
    EXPECT_TRUE(w.LogContains("对应的ui没有继承UiBase"));
    EXPECT_EQ(ui.uidic.count(PanelName::MatePanel), 0u);
    EXPECT_NE(canvas->transform().Find("MatePanel"), nullptr);  // the object stays

    ui.CloseUI(PanelName::MatePanel);
    EXPECT_EQ(w.LogCount("非法关闭！！"), 2);
}

// The key stays in uidic after its object is gone. Later calls therefore neither load a second
// instance, as inits staying at 1 shows, nor report an illegal close.
TEST_F(PanelsTest, APanelThatDestroyedItselfIsNeverOpenedAgain) {
    ui.OpenUI(PanelName::LoadPanel);
    w.scene().DestroyImmediate(&Panel(PanelName::LoadPanel)->gameObject());
    ui.OpenUI(PanelName::LoadPanel);
    ui.CloseUI(PanelName::LoadPanel);
    EXPECT_EQ(TestPanel::inits, 1);
    EXPECT_EQ(ui.uidic.count(PanelName::LoadPanel), 1u);
    EXPECT_FALSE(w.LogContains("非法关闭！！"));
}

TEST_F(PanelsTest, CanvasShrinksOnlyOnA1440By3200Screen) {
    struct Case {
        float w, h;
        eng::CanvasScaler::ScreenMatchMode mode;
        const char* log;
    };
    // The second case swaps the two numbers of the first, so a check that ignored orientation
    // would fail it.
    for (Case c :
         {Case{1440, 3200, eng::CanvasScaler::ScreenMatchMode::Shrink, "canvas: shrunk to fit the 1440 x 3200 screen"},
          Case{3200, 1440, eng::CanvasScaler::ScreenMatchMode::Expand, "canvas: expanded to fit the screen"},
          Case{720, 1280, eng::CanvasScaler::ScreenMatchMode::Expand, "canvas: expanded to fit the screen"}}) {
        eng::Screen::SetOverride(eng::Vec2{c.w, c.h});
        eng::Log::ClearCapture();
        auto* obj = w.Create("Canvas2");
        auto* scaler = obj->AddComponent<eng::CanvasScaler>();
        // Starts from a mode that none of the cases expects, so a match proves that the component
        // set it.
        scaler->screenMatchMode = eng::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
        obj->AddComponent<CavasUiChoose>();
        w.Step();
        EXPECT_EQ(scaler->screenMatchMode, c.mode) << c.w << "x" << c.h;
        ASSERT_EQ(eng::Log::Captured().size(), 1u);
        EXPECT_EQ(eng::Log::Captured()[0].text, c.log);
    }
    // The override would otherwise outlive this test and give later ones a 720 x 1280 screen.
    eng::Screen::SetOverride(std::nullopt);
}
