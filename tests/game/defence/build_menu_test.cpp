// The build menu as the player meets it: taps on the room's tiles, bed and door go through the
// app's input, the menu's entries are read from what it draws, purchases are taps on its buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "DefenceMatchKit.h"

namespace {

using defencekit::DefenceMatch;

// Plays the build menu by finger on a running match: a tap on a tile, the bed or the door fills
// the list, and a tap on an entry's button builds, upgrades, repairs or sells. Results are read
// from the drawn entries, the purse and the tips that were broadcast. A turret's level is its row
// in the config table, so one at level 0 is offered row 1. Config rows are changed before the tap
// that lists them, whereas the purse counts at the moment a button is tapped and may change while
// the menu is open.
class BuildMenu : public DefenceMatch {};

TEST_F(BuildMenu, WhatThePlayerSeesPerTap) {
    // Needs a room of at least five tiles, one for each state, so that no tap meets two states at
    // once.
    Floor_F* bare = tiles[0];
    Floor_F* withTurret = tiles[1];
    Floor_F* withGenerator = tiles[2];
    Floor_F* topTurret = tiles[3];
    Floor_F* broken = tiles[4];
    ConfigTools& cfg = ConfigTools::Ins();
    RoleManager::Ins().CreatBuildObj(withTurret, cfg.GetBatteryData(0), nullptr, nullptr);
    RoleManager::Ins().CreatCassetteObj(withGenerator, cfg.GetCassetteData(0), nullptr, nullptr);
    RoleManager::Ins().CreatBuildObj(topTurret, cfg.GetBatteryData(0), nullptr, nullptr);
    RoleManager::Ins().CreatBuildObj(broken, cfg.GetBatteryData(0), nullptr, nullptr);
    // Nine steps take the turret from level 0 to the top level, which the end of this test relies
    // on for a tap that offers nothing.
    for (int i = 0; i < 9; ++i) topTurret->Turret()->LevenUp();
    // The message picks the tile by its Kid. From then on the tile offers its repair in place of
    // the turret's upgrades.
    MessageManager::Ins().BroadCast(LocalMsg::BuildToWeather, broken->Kid());
    phone().Step(2);

    struct Case {
        const char* what;
        // A closure, so that the door cases can change the door right before their own tap and not
        // while the table is being built.
        std::function<void()> tap;
        std::vector<std::string> names;  // entry names, in list order
        std::vector<bool> sell;          // a sell button per entry
        std::vector<bool> free;          // the video badge per entry
    };
    // The order matters, because the cases share one door: it is tapped whole, then damaged, then
    // at the top level. Moving a door case up would change what the later ones meet.
    const std::vector<Case> cases = {
        {"empty tile", [&] { TapTile(bare); }, {"木弹弓塔", "手摇发电机"}, {false, false}, {false, false}},
        {"tile with a turret", [&] { TapTile(withTurret); }, {"铁弹弓塔", "铁弹弓塔"}, {true, true}, {false, true}},
        {"tile with a generator",
         [&] { TapTile(withGenerator); },
         {"脚踏发电机", "脚踏发电机"},
         {true, true},
         {false, true}},
        {"broken tile, a turret on it", [&] { TapTile(broken); }, {"修复"}, {false}, {false}},
        {"bed", [&] { TapWorld(bed->transform().position()); }, {"木板床", "木板床"}, {false, false}, {false, true}},
        {"door at full health",
         [&] { TapWorld(door->transform().position()); },
         {"木门", "木门"},
         {false, false},
         {false, true}},
        {"damaged door",
         [&] {
             // Below full health the list gains one free entry at the front, ahead of the two that
             // the whole door offers.
             door->Blood()->NowHealth -= 10;
             TapWorld(door->transform().position());
         },
         {"纸门", "木门", "木门"},
         {false, false, false},
         {true, false, true}},
        {"damaged door at the top level",
         [&] {
             // Ten steps bring the door to its last level, where no upgrade is left and only the
             // free entry for the damage remains. The damage is done after the steps, so the door
             // is below full health at the tap whatever they did to its health.
             for (int i = 0; i < 10; ++i) door->UpLeven();
             door->Blood()->NowHealth -= 10;
             TapWorld(door->transform().position());
         },
         {"神之门"},
         {false},
         {true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.tap();
        ASSERT_TRUE(MenuShown()) << "every tap of the player's room opens the menu";
        // The sampled strip is 240 x 60, or 14400 pixels. More than 3000 red ones mean the ribbon
        // is there, and the limit of 300 after closing leaves room for stray red in the scene.
        EXPECT_GT(RibbonPixels(), 3000) << "the sheet is on the screen";
        ASSERT_EQ(Entries(), static_cast<int>(c.names.size()));
        for (int i = 0; i < Entries(); ++i) {
            ASSERT_FALSE(Drawn(i).empty());
            // The name has to be the first text an entry draws, because the texts are told apart
            // by position here.
            EXPECT_EQ(Drawn(i)[0], c.names[static_cast<size_t>(i)]) << "entry " << i;
            EXPECT_EQ(Entry(i)->SellShown(), c.sell[static_cast<size_t>(i)]) << "entry " << i;
            EXPECT_EQ(Entry(i)->VideoShown(), c.free[static_cast<size_t>(i)]) << "entry " << i;
            // Prices and video badge exclude each other: an entry shows one or the other.
            EXPECT_EQ(Entry(i)->PricesShown(), !c.free[static_cast<size_t>(i)]) << "entry " << i;
        }
        TapScreen({360, 80});  // the blank area above the sheet
        ASSERT_FALSE(MenuShown());
        // Closing must empty the list as well as hide it, or the next case would count these
        // entries too.
        EXPECT_EQ(Entries(), 0);
        EXPECT_LT(RibbonPixels(), 300) << "and off it again";
    }
    // Nothing left to build: no empty sheet, a tip that says why.
    tips.said.clear();
    TapTile(topTurret);
    EXPECT_FALSE(MenuShown()) << "a top-level turret";
    EXPECT_LT(RibbonPixels(), 300);
    EXPECT_EQ(tips.said, std::vector<std::string>{Floor_F::kTopLevelTip});
}

TEST_F(BuildMenu, AnEmptyTileMovesTheSelectionMarkerAndABlankTapHidesIt) {
    TapTile(tiles[0]);
    eng::GameObject* marker = DataCenter::Ins()._flootSelect.get();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->activeSelf());
    // Compared in world space, so it does not matter where marker and tile hang in the scene.
    const eng::Vec2 d = marker->transform().position() - tiles[0]->transform().position();
    EXPECT_NEAR(d.x, 0, 1e-4f);
    EXPECT_NEAR(d.y, 0, 1e-4f);
    EXPECT_TRUE(DataCenter::Ins().list_Select[0]->activeSelf()) << "the first look over an empty tile";
    TapScreen({360, 80});
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_FALSE(MenuShown());
    EXPECT_TRUE(testkit::TestWorld::LogContains("点击了空白处"));
}

// One purchase: the purse before, the listed price and the expected outcome. A null tip means that
// no message is checked.
struct PurseCase {
    const char* what;
    int coins, power;          // the purse before
    int listMoney, listPower;  // what the turret's row 0 lists
    bool built;
    int coinsAfter, powerAfter;
    const char* tip;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PurseCase. Failures then show the description and not the raw bytes of the struct.
void PrintTo(const PurseCase& c, std::ostream* os) { *os << c.what; }

class BuildPurse : public DefenceMatch, public ::testing::WithParamInterface<PurseCase> {};

// The entry lists a power price too, but building ignores it: a purse of 100 coins and 0 power
// buys at 80 and 20 and is left with 20 and 0.
TEST_P(BuildPurse, BuildingATurretChargesItsCoinsOnly) {
    const PurseCase& c = GetParam();
    // This is the live row, not a copy: what is written here is what the menu lists after the tap.
    BatteryData* row = ConfigTools::Ins().GetBatteryData(0);
    row->money = c.listMoney;
    row->power = c.listPower;
    Purse(c.coins, c.power);
    TapTile(tiles[0]);
    ASSERT_EQ(Entries(), 2);
    EXPECT_TRUE(Shows(0, std::to_string(c.listMoney)));
    EXPECT_TRUE(Shows(0, std::to_string(c.listPower)));
    TapMain(0);
    EXPECT_EQ(tiles[0]->Turret() != nullptr, c.built);
    EXPECT_EQ(DataCenter::Ins().money, c.coinsAfter);
    EXPECT_EQ(DataCenter::Ins().power, c.powerAfter);
    EXPECT_EQ(MenuShown(), !c.built) << "a purchase closes the menu, a failure leaves it open";
    if (c.tip) {
        ASSERT_FALSE(tips.said.empty());
        EXPECT_EQ(tips.said.back(), c.tip);
    }
    if (c.built) {
        EXPECT_EQ(Entries(), 0) << "after a purchase the list is empty";
    }
}

// The cases pin the edge of the coin check: 80 coins buy at a price of 80, and 79 do not. The 50
// power in the failing case shows that power cannot make up for a missing coin.
INSTANTIATE_TEST_SUITE_P(Cases, BuildPurse,
                         ::testing::Values(PurseCase{"power shown, not charged", 100, 0, 80, 20, true, 20, 0, nullptr},
                                           PurseCase{"exactly the price", 80, 5, 80, 20, true, 0, 5, nullptr},
                                           PurseCase{"a coin short", 79, 50, 80, 20, false, 79, 50, "金币不足"}));

// Upgrading charges both currencies, unlike building. With 9 power against 10 it is refused and
// the coins stay whole too; with 10 it goes through and leaves 1000 - 80 = 920 coins.
TEST_F(BuildMenu, APayEntryWithTooLittlePowerChargesNothing) {
    RoleManager::Ins().CreatBuildObj(tiles[0], ConfigTools::Ins().GetBatteryData(0), nullptr, nullptr);
    Purse(1000, 9);  // row 1 lists 80 coins and 10 power
    TapTile(tiles[0]);
    ASSERT_EQ(Entries(), 2);
    TapMain(0);
    EXPECT_EQ(DataCenter::Ins().money, 1000);
    EXPECT_EQ(DataCenter::Ins().power, 9);
    EXPECT_EQ(tiles[0]->Turret()->leven, 0);
    ASSERT_FALSE(tips.said.empty());
    EXPECT_EQ(tips.said.back(), "资源不足");
    EXPECT_TRUE(MenuShown());
    // The refused purchase left the menu open, so the same entry is tapped again without
    // reopening. It succeeds because the purse is looked at on the tap, not when the list was
    // filled.
    Purse(1000, 10);
    TapMain(0);
    EXPECT_EQ(tiles[0]->Turret()->leven, 1);
    EXPECT_EQ(DataCenter::Ins().money, 920);
    EXPECT_EQ(DataCenter::Ins().power, 0);
    EXPECT_FALSE(MenuShown());
}

// The sell price is 80 % of what the turret's current level lists: 41 x 0.8 = 32.8, shown with its
// fraction. The refund drops the fraction first and takes the bonus from the rest, 32 x 0.25 = 8,
// so 100 coins become 140.
TEST_F(BuildMenu, SellingALevelThreeTurretListing41ShowsThirtyTwoPointEightAndRefundsWithTheBonus) {
    ConfigTools::Ins().GetBatteryData(3)->money = 41;
    RoleManager::Ins().CreatBuildObj(tiles[0], ConfigTools::Ins().GetBatteryData(0), nullptr, nullptr);
    for (int i = 0; i < 3; ++i) tiles[0]->Turret()->LevenUp();
    DataCenter::Ins().addPercent = 0.25f;
    Purse(100, 0);
    TapTile(tiles[0]);
    ASSERT_EQ(Entries(), 2);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(Entry(i)->SellShown());
        EXPECT_EQ(Entry(i)->SellText()->text(), "32.8");
        EXPECT_TRUE(Shows(i, "32.8")) << "entry " << i;
    }
    // Held as a Ref because it turns false when the turret is destroyed, while a raw pointer would
    // dangle.
    eng::Ref<Battery_B> turret = tiles[0]->Turret();
    // Entry 1 is the free upgrade. Its sell button sells the turret just as that of the paid entry
    // does.
    TapSell(1);
    EXPECT_EQ(DataCenter::Ins().money, 100 + 32 + 8) << "32 (32.8 truncated) and the 25 % bonus";
    EXPECT_FALSE(MenuShown());
    // Money and menu are checked before this frame because they change at once; the turret's
    // removal is checked after it.
    phone().Step();
    EXPECT_FALSE(turret);
    EXPECT_EQ(tiles[0]->Turret(), nullptr);
    TapTile(tiles[0]);
    EXPECT_EQ(Entries(), 2) << "the tile is free again: the two build entries";
    EXPECT_EQ(Drawn(0)[0], "木弹弓塔");
}

TEST_F(BuildMenu, TheFreeEntryUpgradesWithThePurseUnchangedAndCloses) {
    Purse(3, 4);
    TapWorld(bed->transform().position());
    ASSERT_EQ(Entries(), 2);
    EXPECT_FALSE(Entry(1)->PricesShown());
    // Entry 1 carries the video badge, so the bed gains a level while the 3 coins and 4 power
    // stay.
    TapMain(1);
    EXPECT_EQ(bed->Leven(), 1);
    EXPECT_EQ(DataCenter::Ins().money, 3);
    EXPECT_EQ(DataCenter::Ins().power, 4);
    EXPECT_FALSE(MenuShown());
    EXPECT_EQ(Entries(), 0);
    TapWorld(door->transform().position());
    EXPECT_EQ(Entries(), 2) << "opening again shows only the entries of the new tap";
    EXPECT_EQ(Drawn(0)[0], "木门");
}

TEST_F(BuildMenu, RepairingABrokenTileCostsThirtyPowerAndRestartsItsTurret) {
    RoleManager::Ins().CreatBuildObj(tiles[0], ConfigTools::Ins().GetBatteryData(0), nullptr, nullptr);
    MessageManager::Ins().BroadCast(LocalMsg::BuildToWeather, tiles[0]->Kid());
    // A broken tile halts its turret in None. The repair has to bring it back to Find, or it would
    // stand idle on a whole tile.
    ASSERT_EQ(tiles[0]->Turret()->State(), Battery_B::BatteryState::None);
    // One short of the listed 30. The refusal leaves the menu open, so the second try needs no new
    // tap on the tile.
    Purse(500, 29);
    TapTile(tiles[0]);
    ASSERT_EQ(Entries(), 1);
    EXPECT_TRUE(Shows(0, "30"));
    TapMain(0);
    // The flag is true while the tile is broken and goes false with the repair.
    EXPECT_TRUE(tiles[0]->isWeather);
    EXPECT_EQ(tips.said.back(), "能量不足");
    Purse(500, 30);
    TapMain(0);
    EXPECT_FALSE(tiles[0]->isWeather);
    EXPECT_EQ(DataCenter::Ins().power, 0);
    EXPECT_EQ(DataCenter::Ins().money, 500);
    EXPECT_EQ(tiles[0]->Turret()->State(), Battery_B::BatteryState::Find);
    EXPECT_TRUE(Said("repair tile " + driver->RoomText(room->GetInstanceID())));
}

TEST_F(BuildMenu, AHiddenMenuCatchesNoTapsAndTheGameOverClosesIt) {
    TapTile(tiles[0]);
    ASSERT_TRUE(MenuShown());
    TapScreen({360, 80});
    ASSERT_FALSE(MenuShown());
    // The blank tap above has logged this line already, so the count is compared with its value
    // now and not with zero.
    const int blanks = testkit::TestWorld::LogCount("点击了空白处");
    TapScreen({360, 80});
    TapScreen({360, 1000});  // where the sheet was drawn
    EXPECT_EQ(testkit::TestWorld::LogCount("点击了空白处"), blanks) << "the hidden menu caught nothing";
    // And a tap on the tile reaches the tile again.
    TapTile(tiles[0]);
    EXPECT_TRUE(MenuShown());
    EXPECT_EQ(Entries(), 2);
    MessageManager::Ins().BroadCast(LocalMsg::GameOver, false);
    EXPECT_FALSE(MenuShown());
    EXPECT_EQ(Entries(), 0);
}

TEST_F(BuildMenu, ATapOnAnotherRoomsTileOrBeforeLyingDownOpensNothing) {
    // The rooms are the children of the grid's third child.
    eng::Transform* rooms = DataCenter::Ins()._grid->transform().GetChild(2);
    // Becomes the first tile found outside the player's room; the test for null in the loop keeps
    // later ones from replacing it.
    Floor_F* foreign = nullptr;
    for (eng::Transform* r : rooms->children())
        if (&r->gameObject() != room)
            for (eng::Transform* c : r->children())
                if (auto* f = c->gameObject().GetComponent<Floor_F>(); f && !foreign) foreign = f;
    ASSERT_NE(foreign, nullptr);
    eng::PointerEvent e;
    // Called directly, because a finger's tap would be stopped before it got here. This way the
    // tile's own refusal is tested.
    foreign->OnPointerDown(e);  // another room's tile is not even on a tappable layer
    EXPECT_FALSE(MenuShown());
    // Takes back the state that SetUp waited for, so even a tile of the player's own room must
    // refuse the tap.
    RoleManager::Ins().playerIsSet = false;
    TapTile(tiles[0]);
    EXPECT_FALSE(MenuShown());
}

}  // namespace

namespace {

using defencekit::DefenceMatch;

class BuildMenuSubject : public DefenceMatch {};

TEST_F(BuildMenuSubject, ATurretWreckedWhileItsMenuIsOpenClosesTheMenuAndCostsNothing) {
    RoleManager::Ins().CreatBuildObj(tiles[0], ConfigTools::Ins().GetBatteryData(0), nullptr, nullptr);
    Purse(1000, 1000);
    TapTile(tiles[0]);
    ASSERT_EQ(Entries(), 2);
    eng::Vec2 sell;
    {
        // The button's centre is worked out while the menu is open, since the entry can no longer
        // be measured once the turret is gone.
        auto* rect = Entry(0)->SellButton()->gameObject().GetComponent<eng::RectTransform>();
        const eng::Rect r = rect->rect();
        ASSERT_TRUE(rect->LocalPointToScreenPoint({r.x + r.w / 2, r.y + r.h / 2}, sell));
    }
    tiles[0]->Turret()->OnDismantle();  // a monster's blow
    // Gives the menu two frames to notice that its turret is gone; no tap closes it here.
    phone().Step(2);
    EXPECT_FALSE(MenuShown());
    TapScreen(sell);  // a finger already on its way to the sell button
    EXPECT_EQ(DataCenter::Ins().money, 1000) << "no refund for a turret that is gone";
}

}  // namespace

namespace {

using defencekit::DefenceMatch;

class BuildMenuInput : public DefenceMatch {};

TEST_F(BuildMenuInput, AKindOfEntryThatDoesNotExistAddsNothingAndSaysSo) {
    UiManager::Ins().OpenUI(PanelName::ClickTipsPanel);
    // The value 6 is cast to a kind that does not exist. ShowTips has to report it and leave the
    // list empty, not add a blank entry.
    Menu()->ShowTips(
        static_cast<GoodsType>(6), [] {}, nullptr, 0, 1, nullptr);
    EXPECT_EQ(Entries(), 0);
    EXPECT_TRUE(testkit::TestWorld::LogContains("检查输入"));
}

}  // namespace
