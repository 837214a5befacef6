// ConfigTools: tables filled on completion in any order, isReady, lookups and their index rules,
// and the six real reads through the asset store.
#include <gtest/gtest.h>

#include <thread>

#include "engine/platform/Log.h"
#include "game/config/ConfigTools.h"
#include "kit/TestWorld.h"

namespace {

class ConfigToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        cfg.InitConfigData();
        cfg.isReady = false;
    }
    testkit::TestWorld w;
    ConfigTools& cfg = ConfigTools::Ins();
};

const char* kAll = "#kind,name\nBattery,t,0,d,1.5,60,10,0,Battery0\nMonster,a,1,60,8,2\nMonster,b,2,70,9,2\n";

}  // namespace

TEST_F(ConfigToolsTest, CompletionsInAnyOrderFillEachTableOnce) {
    cfg.OnWarDataText("h\n1,x,0,100,1,0\n");
    EXPECT_FALSE(cfg.isReady);
    cfg.OnRoleSkinText("h\n睡衣小子,1,9999,,,0\n");
    cfg.OnAllDataText(kAll);
    EXPECT_TRUE(cfg.isReady);
    cfg.OnDayDataText(std::nullopt);  // unreadable: stays empty
    EXPECT_EQ(cfg.GetWarDataLen(), 1);
    EXPECT_EQ(cfg.list_RoleSkinData->size(), 1u);
    EXPECT_EQ(cfg.list_BatterDataList.size(), 1u);
    EXPECT_EQ(cfg.list_MonsterDataList.size(), 2u);
    EXPECT_TRUE(cfg.list_DayData.empty());
}

TEST_F(ConfigToolsTest, ReadinessOfTheMainTable) {
    cfg.OnAllDataText(std::nullopt);  // a missing file must not keep the menu waiting for ever
    EXPECT_TRUE(cfg.isReady);

    cfg.InitConfigData();
    cfg.isReady = false;
    cfg.OnAllDataText("Monster,a,1,60,8,2\nMonster,b,2,x,9,2\n");
    EXPECT_FALSE(cfg.isReady);  // a bad line ends the file before it is complete
    EXPECT_EQ(cfg.list_MonsterDataList.size(), 1u);
    EXPECT_TRUE(testkit::TestWorld::LogContains("AllData.csv"));
}

TEST_F(ConfigToolsTest, LookupsAndTheirIndexRules) {
    cfg.OnAllDataText(kAll);
    cfg.OnRoleSkinText("h\na,1,1,,,0\nb,2,0,,,0\n");
    EXPECT_EQ(cfg.GetMonsterData(0)->name, "a");
    EXPECT_EQ(cfg.GetMonsterData(1)->name, "b");
    EXPECT_EQ(cfg.GetMonsterData(2)->name, "b");  // past the end: the last row
    EXPECT_EQ(cfg.GetMonsterData(99)->name, "b");
    EXPECT_EQ(cfg.GetMonsterData(0), cfg.list_MonsterDataList[0].get());  // the record itself
    EXPECT_EQ(cfg.GetBatteryData(0)->attack, 10);
    eng::Log::ClearCapture();
    EXPECT_EQ(cfg.GetBatteryData(1), nullptr);  // no clamping elsewhere
    EXPECT_EQ(cfg.GetBatteryData(-1), nullptr);
    EXPECT_EQ(cfg.GetDoorData(0), nullptr);
    EXPECT_EQ(cfg.GetMonsterData(-1), nullptr);
    EXPECT_EQ(testkit::TestWorld::LogCount("配置索引越界"), 4);
    EXPECT_EQ(cfg.GetRoleSkinData(1)->Name, "b");
    EXPECT_EQ(cfg.GetAllRoleSkin(), cfg.list_RoleSkinData);
    EXPECT_EQ(cfg.GetBuildList(), 2);

    cfg.InitConfigData();
    EXPECT_EQ(cfg.GetMonsterData(0), nullptr);  // an empty table has no last row
}

TEST_F(ConfigToolsTest, SkinRowsArriveInTheListHandedOutBefore) {
    auto early = cfg.GetAllRoleSkin();  // e.g. taken by a new player before the file is in
    cfg.OnRoleSkinText("h\na,1,1,,,0\n");
    EXPECT_EQ(early->size(), 1u);
}

namespace {
// The game's start-up, in miniature: one component starts the six reading routines.
class Starter : public eng::Component {
public:
    void Start() override {
        auto& c = ConfigTools::Ins();
        StartRoutine(c.ReadRoleSkinText());
        StartRoutine(c.ReadAllDataText());
        StartRoutine(c.ReadDayDataText());
        StartRoutine(c.ReadSpecialDataText());
        StartRoutine(c.ReadOtherBuildText());
        StartRoutine(c.ReadWarDataText());
    }
};
}  // namespace

TEST_F(ConfigToolsTest, TheSixReadsOfTheShippedFiles) {
    w.Create("GameMain")->AddComponent<Starter>();
    w.Step();
    EXPECT_TRUE(cfg.list_WarData.empty());  // a read never completes in the frame it began
    for (int i = 0;
         i < 500 && !(cfg.isReady && cfg.list_WarData.size() && cfg.list_DayData.size() &&
                      cfg.list_SpecialData.size() && cfg.list_OtherBuildData.size() && cfg.list_RoleSkinData->size());
         ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        w.Step();
    }
    EXPECT_TRUE(cfg.isReady);
    EXPECT_EQ(cfg.list_RoleSkinData->size(), 10u);
    EXPECT_EQ(cfg.list_BatterDataList.size(), 10u);
    EXPECT_EQ(cfg.list_CassetteList.size(), 7u);
    EXPECT_EQ(cfg.list_ChairDataList.size(), 10u);
    EXPECT_EQ(cfg.list_DoorDataList.size(), 11u);
    EXPECT_GE(cfg.list_MonsterDataList.size(), 30u);
    EXPECT_EQ(cfg.list_DayData.size(), 7u);
    EXPECT_EQ(cfg.list_SpecialData.size(), 7u);
    EXPECT_EQ(cfg.list_OtherBuildData.size(), 8u);
    EXPECT_EQ(cfg.list_WarData.size(), 10u);
    EXPECT_FALSE(testkit::TestWorld::LogContains("配置文件"));
}

TEST_F(ConfigToolsTest, ASecondRoundOfReadsWaitsForItsOwnFilesAndDropsLateOnes) {
    auto readAll = [&] {
        for (int i = 0; i < 500 && !(cfg.isReady && cfg.list_WarData.size() && cfg.list_DayData.size() &&
                                     cfg.list_RoleSkinData->size());
             ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            w.Step();
        }
    };
    eng::GameObject* first = w.Create("GameMain");
    first->AddComponent<Starter>();
    readAll();
    ASSERT_TRUE(cfg.isReady);
    ASSERT_EQ(cfg.list_DoorDataList.size(), 11u);

    // A new round (a second match in the same process): not ready, empty, until its own read.
    cfg.InitConfigData();
    EXPECT_FALSE(cfg.isReady);
    EXPECT_TRUE(cfg.list_DoorDataList.empty());
    // Reads started for a round that is replaced before they complete are dropped: only the
    // last round fills the tables, once.
    w.Create("Stale")->AddComponent<Starter>();
    w.Step();  // its reads begin (and never complete in the frame they began)
    cfg.InitConfigData();
    w.Create("Fresh")->AddComponent<Starter>();
    readAll();
    for (int i = 0; i < 50; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        w.Step();
    }
    EXPECT_TRUE(cfg.isReady);
    EXPECT_EQ(cfg.list_DoorDataList.size(), 11u);
    EXPECT_EQ(cfg.list_RoleSkinData->size(), 10u);
    EXPECT_GT(cfg.GetDoorData(0)->blood, 1.f);
}
