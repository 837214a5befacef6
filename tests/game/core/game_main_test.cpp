// Start-up from the main scene: references handed over, the start order, per-frame delivery,
// and save-then-cancel when the scene root goes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/assets/AssetStore.h"
#include "engine/platform/DataFolders.h"
#include "engine/scene/Template.h"
#include "game/GameMain.h"
#include "game/GameModules.h"
#include "game/config/ConfigTools.h"
#include "game/core/MessageManager.h"
#include "game/core/MyTools.h"
#include "game/core/ResManager.h"
#include "game/core/TimeManager.h"
#include "game/core/UiManager.h"
#include "game/profile/ProfileSlot.h"
#include "game/world/DataCenter.h"
#include "kit/TestWorld.h"

namespace {

struct StartPanel : UiBase {
    static inline bool sawEmptyTables = false;
    static inline bool sawTimersReady = false;
    void InitPanel() override {
        UiBase::InitPanel();
        sawEmptyTables = ConfigTools::Ins().list_RoleSkinData->empty() && !ConfigTools::Ins().isReady;
        sawTimersReady = TimeManager::Ins().Ticking();
    }
};

class GameMainTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterGameComponents();
        eng::ComponentRegistry::Register<StartPanel>("TestPanel");
        persistent = std::filesystem::temp_directory_path() / ("snooze-core-" + std::to_string(::getpid()));
        eng::DataFolders::SetPersistent(persistent);
        MessageManager::Ins().ResetForTests();
        ResManager::Ins().resdic.clear();
        TimeManager::Ins().ResetForTests();
        StartPanel::sawEmptyTables = StartPanel::sawTimersReady = false;
        // Start with no profile, path or claim left by another test: this fixture's saves go to
        // its own folder, whatever another program running beside it holds.
        CurrentPlayerData().reset();
        MyTools::Ins().path.clear();
        MyTools::Ins().profileLock.reset();
    }
    void TearDown() override {
        TimeManager::Ins().ResetForTests();
        UiManager::Ins().ResetForTests();
        eng::DataFolders::SetPersistent({});
        std::filesystem::remove_all(persistent);
    }
    eng::GameObject* StartScene(const char* root) {
        eng::AssetStore::Get().SetRoot(std::string(SNOOZE_TEST_FIXTURES) + root);
        eng::GameObject* scene = eng::Instantiate(GameMain::kMainScene);
        UiManager::Ins().ResetForTests();  // the manager takes its canvas on first use
        return scene;
    }
    std::filesystem::path persistent;
    testkit::TestWorld w;
};

}  // namespace

TEST(SingletonTest, OneInstancePerClass) {
    EXPECT_EQ(&TimeManager::Ins(), &TimeManager::Ins());
    EXPECT_EQ(&UiManager::Ins(), &UiManager::Ins());
    EXPECT_NE(static_cast<void*>(&TimeManager::Ins()), static_cast<void*>(&UiManager::Ins()));
    EXPECT_NE(static_cast<void*>(&MyTools::Ins()), static_cast<void*>(&ResManager::Ins()));
}

TEST_F(GameMainTest, HandsOverTheSceneAndStartsInOrder) {
    eng::GameObject* root = StartScene("/game/core");
    ASSERT_NE(root, nullptr);
    // Handed over on creation, before any start step.
    EXPECT_EQ(MyTools::Ins()._canvas.get(), &root->transform().Find("Canvas")->gameObject());
    ASSERT_TRUE(MyTools::Ins()._cameraMain);
    EXPECT_EQ(MyTools::Ins()._cameraMain->gameObject().name(), "WorldCamera");
    ASSERT_TRUE(MyTools::Ins()._cameraUI);
    EXPECT_EQ(MyTools::Ins()._cameraUI->gameObject().name(), "UICamera");
    EXPECT_EQ(ResManager::Ins()._bloodPoint.get(), &root->transform().Find("Canvas/BloodPoint")->gameObject());
    EXPECT_EQ(ResManager::Ins()._onePoint.get()->name(), "OnePoint");
    EXPECT_EQ(ResManager::Ins()._spareRole.get()->name(), "SpareRole");
    ASSERT_TRUE(DataCenter::Ins()._followCamera);
    EXPECT_EQ(DataCenter::Ins()._followCamera->gameObject().name(), "FollowCamera");
    EXPECT_EQ(DataCenter::Ins()._cineBox.get(), &root->transform().Find("FollowCamera/Bounds")->gameObject());
    EXPECT_FALSE(UiManager::Ins().uidic.count(PanelName::LoadPanel));

    w.Step();
    // The loading panel opened under the canvas after the tables were made and the timed
    // actions started, and before any table read completed.
    ASSERT_EQ(UiManager::Ins().uidic.count(PanelName::LoadPanel), 1u);
    EXPECT_EQ(&UiManager::Ins().LoadUiBase(PanelName::LoadPanel)->transform().parent()->gameObject(),
              MyTools::Ins()._canvas.get());
    EXPECT_TRUE(StartPanel::sawEmptyTables);
    EXPECT_TRUE(StartPanel::sawTimersReady);
    EXPECT_EQ(MessageManager::Ins().ListenerCount(LocalMsg::CloseSound), 1u);  // the role manager's

    // Every frame delivers the timed actions' callbacks.
    int ticks = 0;
    TimeManager::Ins().StartActionToTick(
        1, [&](int) { ++ticks; }, nullptr, 1, true);
    for (int i = 0; i < 200 && ticks == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        w.Step();
    }
    EXPECT_EQ(ticks, 1);
}

TEST_F(GameMainTest, AMissingLoadingPanelIsLoggedAndTheGameGoesOn) {
    ASSERT_NE(StartScene("/game/core_nopanel"), nullptr);
    w.Step(3);
    EXPECT_TRUE(w.LogContains("加载路径错误！！"));
    EXPECT_TRUE(w.LogContains("加载路径错误无！！"));
    EXPECT_TRUE(TimeManager::Ins().Ticking());
}

TEST_F(GameMainTest, DestructionSavesTheProfileThenCancelsEveryAction) {
    eng::GameObject* root = StartScene("/game/core");
    w.Step();
    bool savedFirst = false;
    int mainThreadCalls = 0;
    // A tick-thread action's cancel callback runs at once when the actions are cancelled.
    TimeManager::Ins().StartActionToTick(
        100000, [](int) {}, [&](int) { savedFirst = w.LogContains("没有玩家数据可保存"); }, 0, false);
    TimeManager::Ins().StartActionToTick(
        1, [&](int) { ++mainThreadCalls; }, nullptr, 0, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    w.scene().DestroyImmediate(root);
    EXPECT_TRUE(savedFirst);
    EXPECT_TRUE(TimeManager::Ins().dic_Time.empty());
    TimeManager::Ins().UpdateTimer();
    EXPECT_EQ(mainThreadCalls, 0);
}
