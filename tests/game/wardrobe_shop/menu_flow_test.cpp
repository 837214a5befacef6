// From the main menu, as a player reaches them: the wardrobe through "btn_cloth" (its choice
// redraws the menu's skin picture) and the special shop through "btn_shop" (its purchase shows
// in the menu's coins), after a real start through the loading screen.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "MenuPhone.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/LocalClock.h"
#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"
#include "game/GameMain.h"
#include "game/builds/Special_obj.h"
#include "game/config/ConfigTools.h"
#include "game/core/PanelParts.h"
#include "game/core/ResManager.h"
#include "game/core/TimeManager.h"
#include "game/core/UiManager.h"
#include "game/profile/PlayerData.h"
#include "game/profile/Pre_PropData.h"
#include "game/profile/ProfileFile.h"
#include "game/profile/SkinRental.h"
#include "game/ui/match/GamePanel.h"
#include "game/ui/menu/ClothPanel.h"
#include "game/ui/menu/LoadMainPanel.h"
#include "game/ui/menu/MainPanel.h"
#include "game/ui/menu/SelectRole_obj.h"
#include "game/ui/menu/SpecialShopPanel.h"
#include "game/world/DataCenter.h"
#include "kit/DrawnText.h"
#include "kit/Phone.h"
#include "kit/ProfileFolder.h"
#include "kit/TenSkins.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

using menu_test::PanelOf;

// Goes by the canvas group's alpha, so a panel that still exists but has been faded to 0 counts as
// closed. A null panel or one without a canvas group counts as not drawn.
bool Drawn(UiBase* p) { return p && p->_canvasGroup && p->_canvasGroup->alpha > 0; }

// SetUp leaves each test on the main menu with a profile that went through a file. The file has to
// be in the persistent folder before the game reads it, so the folder, the clock and the profile
// come before the main scene. A fatal failure in SetUp keeps gtest from running the test body,
// which is why the bodies can use the menu pointer unchecked.
class FromTheMenu : public ::testing::Test {
protected:
    void SetUp() override {
        menu_test::FreshRun();
        folder.UseAsPersistent();
        const year_month_day today = year{2027} / March / 10;
        // The clock is fixed before the profile is filled in, because the day and month noted
        // below must match it (10 March) for the reward to count as today's, and because a rental
        // made in Customise starts from the current time.
        eng::LocalClock::SetFixed(eng::LocalDateTime{today, 9, 0, 0});
        // A player who took today's reward already: the daily login stays shut.
        PlayerData p;
        p.ComMoney = 300;
        p.Day = 10;
        p.Month = 3;
        p.IsGetDay = true;
        p.WarCount = 3;
        p.WarNum = std::make_shared<std::vector<bool>>(10, true);
        p.ListRoleSkinS = testkit::TenSkins();
        // Called after the defaults and before the save, so a derived fixture can change what is
        // set above and the game still reads it from the file.
        Customise(p);
        ASSERT_TRUE(profile_file::Save(profile_file::ProfilePath(dir), &p));

        // Timed actions on the game's clock, as in every headless run: a second of frames is a
        // second of matchmaking.
        TimeManager::Ins().UseGameClock();
        ASSERT_NE(eng::Instantiate(GameMain::kMainScene), nullptr);
        UiManager::Ins().ResetForTests();  // takes the canvas just handed over
        phone.Step();
        auto* load = PanelOf<LoadMainPanel>(PanelName::LoadPanel);
        ASSERT_NE(load, nullptr);
        ASSERT_TRUE(phone.StepUntil([load] { return load->Ready(); }, 9));
        TapOn(load, "btn_Start");
        menu = PanelOf<UIPanel::MainPanel>(PanelName::MainPanel);
        ASSERT_NE(menu, nullptr);
        // The tables are read in the background and the menu can be up before they are in, so the
        // wait goes on until the config reports ready.
        ASSERT_TRUE(phone.StepUntil([] { return ConfigTools::Ins().isReady; }, 10));
    }
    /// The saved profile the game starts with, before it is written.
    virtual void Customise(PlayerData&) {}
    // The fixed clock, the data folder and the ticking belong to the whole program, not to this
    // fixture. Left as they are, they would reach the next test.
    void TearDown() override {
        eng::LocalClock::SetFixed(std::nullopt);
        eng::DataFolders::SetPersistent({});
        TimeManager::Ins().StopTicking();
    }
    void TapOn(UiBase* panel, const char* name) {
        ASSERT_NE(panel, nullptr);
        eng::Transform* t = panel->transform().FindDeep(name);
        ASSERT_NE(t, nullptr) << name;
        TapOn(t);
    }
    // A negative x means there is no point to tap. The assertion leaves only this helper, not the
    // test that called it, so after such a failure the test goes on without the tap.
    void TapOn(eng::Transform* t) {
        const eng::Vec2 at = testkit::CentreOf(*t->gameObject().GetComponent<eng::RectTransform>());
        ASSERT_GE(at.x, 0);
        phone.Tap(at);
    }
    void Shot(const char* name) {
        if (const char* d = std::getenv("SNOOZE_TEST_SHOTS")) phone.Screen().Save(std::string(d) + "/" + name + ".png");
    }
    PlayerData& Profile() { return *DataCenter::Ins().player_data; }

    testkit::ProfileFolder folder{"snooze-cloth-menu"};
    // Refers into the folder member, so the folder has to stay declared before it.
    const fs::path& dir = folder.path();
    testkit::Phone phone;
    UIPanel::MainPanel* menu = nullptr;
};

}  // namespace

// Buttons and list entries count from 0 but SelectRoleIndex counts from 1: button 1 is skin 2,
// kept at index 1 of the profile's list and drawn with the sprite "R2".
TEST_F(FromTheMenu, TheWardrobeUnlocksAndChoosesASkinAndTheMenuShowsIt) {
    TapOn(menu, "btn_cloth");
    auto* cloth = PanelOf<ClothPanel>(PanelName::ClothPanel);
    ASSERT_TRUE(Drawn(cloth));
    EXPECT_EQ(DataCenter::Ins().joinClothPanel, 0) << "the opening's re-initialisation has run";
    EXPECT_TRUE(cloth->GlowShown());
    TapOn(&cloth->SkinButton(1)->transform());
    ASSERT_TRUE(cloth->NeedLook());
    TapOn(cloth, "btn_UseCloths");
    EXPECT_FALSE(Drawn(cloth));
    EXPECT_TRUE(Drawn(menu));
    EXPECT_EQ(DataCenter::Ins().SelectRoleIndex, 2);
    EXPECT_EQ(Profile().ListRoleSkinS->at(1)->Count, 1);
    ASSERT_TRUE(UIPanel::MainPanel::img_SelectIcon);
    EXPECT_EQ(UIPanel::MainPanel::img_SelectIcon->sprite, ResManager::Ins().MyLoad<eng::Sprite>("R2", ResFile::RoleBg));
    Shot("menu-after-wardrobe");

    // Opened again from the menu: back on the first skin, skin 2 now available.
    TapOn(menu, "btn_cloth");
    // The pointer from the first opening is used again: closing hides the panel and does not
    // destroy it.
    EXPECT_TRUE(Drawn(cloth));
    EXPECT_EQ(cloth->Index(), 0);
    EXPECT_TRUE(cloth->Preview()->enabled());
    TapOn(cloth, "btn_Back");
    EXPECT_EQ(DataCenter::Ins().SelectRoleIndex, 2) << "back keeps the choice";
}

TEST_F(FromTheMenu, AShopPurchaseShowsInTheMenuCoins) {
    TapOn(menu, "btn_shop");
    auto* shop = PanelOf<SpecialShopPanel>(PanelName::SpecialShopPanel);
    ASSERT_TRUE(Drawn(shop));
    ASSERT_EQ(shop->Entries().size(), 7u);
    Special_obj* lock = shop->Entries()[0];
    ASSERT_TRUE(lock->IsLook());
    TapOn(&lock->GetButton()->transform());
    // SetUp saved 300 coins and the lock costs 200, which leaves 100.
    EXPECT_EQ(Profile().ComMoney, 100);
    EXPECT_TRUE(DataCenter::Ins().pre_PropData->bool_list[0]);
    TapOn(shop->transform().GetChild(1));
    EXPECT_FALSE(Drawn(shop));
    // One frame passes after the shop has closed, before the menu's coin text is read.
    phone.Step();
    EXPECT_EQ(menu->MoneyText(), "100");
}

namespace {

/// Skin 4 rented for six days on the morning the game starts.
class WithARental : public FromTheMenu {
protected:
    // Now() gives the fixed time, 10 March 9:00:00, so six days end on 16 March at 9:00:00. The
    // test below jumps to 9:00:01 on that day, one second past the end.
    void Customise(PlayerData& p) override { skin_rental::GetOneDayRoleSkin(p, 4, 6, skin_rental::Now()); }
    // The caller passes its own line so that a failure in here names which of the openings it was.
    // The checks do not stop the helper, so it returns the panel even when one fails, and that can
    // be null.
    ClothPanel* OpenWardrobe(int line) {
        SCOPED_TRACE(line);
        TapOn(menu, "btn_cloth");
        auto* cloth = PanelOf<ClothPanel>(PanelName::ClothPanel);
        EXPECT_TRUE(Drawn(cloth));
        return cloth;
    }
};

}  // namespace

// Follows one rental through the profile's Count for skin 4, at index 3: -1 while rented, still -1
// after a match, and 0 once the clock has passed the end.
TEST_F(WithARental, ARentedSkinPlaysAMatchAndKeepsItsDaysUntilTheRentalEnds) {
    ASSERT_EQ(Profile().ListRoleSkinS->at(3)->Count, -1) << "read from the saved profile";
    ClothPanel* cloth = OpenWardrobe(__LINE__);
    ASSERT_NE(cloth, nullptr);
    EXPECT_EQ(cloth->Entry(3)->TimeText()->text(), "剩余:6天");
    TapOn(&cloth->SkinButton(3)->transform());
    EXPECT_TRUE(cloth->UseFaceShown()) << "the big button agrees with the entry: the skin is held";
    TapOn(cloth, "btn_UseCloths");
    EXPECT_EQ(DataCenter::Ins().SelectRoleIndex, 4);

    // A match with it, from the menu's start through matchmaking, stopped from the match.
    TapOn(menu, "btn_start");
    phone.Step();
    UiBase* mate = PanelOf<UiBase>(PanelName::MatePanel);
    ASSERT_TRUE(Drawn(mate));
    TapOn(mate, "btn_Ready");
    auto* match = PanelOf<GamePanel>(PanelName::GamePanel);
    // The match panel need not be there yet when the button is tapped, so it is looked up again on
    // every try. The capture is by reference, which leaves the panel that was found in the
    // variable for the taps below.
    ASSERT_TRUE(phone.StepUntil(
        [&match] {
            match = PanelOf<GamePanel>(PanelName::GamePanel);
            return match && match->IsStart();
        },
        9));
    EXPECT_FALSE(Drawn(mate));
    phone.StepSeconds(1);
    TapOn(match, "btn_Back");
    phone.Step();
    ASSERT_TRUE(Drawn(menu));
    EXPECT_FALSE(Drawn(match));
    EXPECT_EQ(Profile().ListRoleSkinS->at(3)->Count, -1) << "a rental is not used up by playing";

    cloth = OpenWardrobe(__LINE__);
    EXPECT_EQ(cloth->Entry(3)->TimeText()->text(), "剩余:6天");
    TapOn(cloth, "btn_Back");
    phone.StepSeconds(0.5f);

    // Six days on, the rental has run out: locked again.
    eng::LocalClock::SetFixed(eng::LocalDateTime{year{2027} / March / 16, 9, 0, 1});
    cloth = OpenWardrobe(__LINE__);
    TapOn(&cloth->SkinButton(3)->transform());
    EXPECT_TRUE(cloth->LookFaceShown()) << "an ended rental is locked";
    EXPECT_EQ(Profile().ListRoleSkinS->at(3)->Count, 0);
}
