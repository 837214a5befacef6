// The special shop played on a Phone: prices against the profile's coins, the free offer of the
// video badge, the list built again after every purchase, the box and the building item, and a
// bought prop reaching the next match.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "MenuPhone.h"
#include "engine/platform/DataFolders.h"
#include "engine/ui/Widgets.h"
#include "game/builds/Special_obj.h"
#include "game/profile/Pre_PropData.h"
#include "game/ui/menu/SpecialShopPanel.h"
#include "kit/PhoneMatch.h"
#include "kit/ProfileFolder.h"

namespace {

using menu_test::MenuPhone;

// Each test gets its own MenuPhone, and with it fresh services and a new player whose coins are
// given to Open.
class Shop : public ::testing::Test {
protected:
    // Ready comes first because the shop needs the balance tables and a profile with the coins to
    // judge prices by. The check is an EXPECT since gtest's ASSERT macros cannot be used in a
    // function that returns a value.
    SpecialShopPanel* Open(int coins) {
        EXPECT_TRUE(m.Ready(coins));
        UiManager::Ins().OpenUI(PanelName::SpecialShopPanel);
        m.phone().Step(2);
        return menu_test::PanelOf<SpecialShopPanel>(PanelName::SpecialShopPanel);
    }
    // Asks the shop for its entries on each call, because a purchase replaces them all and an
    // entry pointer taken earlier must not be used afterwards. Returns null past the end of the
    // list.
    Special_obj* EntryAt(SpecialShopPanel& shop, int i) {
        auto entries = shop.Entries();
        return i < static_cast<int>(entries.size()) ? entries[static_cast<size_t>(i)] : nullptr;
    }
    // The icon is the first child of the price text and is checked apart from it: an owned entry
    // keeps the text, which then reads as owned, but loses the coin.
    bool CoinIconShown(Special_obj& e) {
        return testkit::IsDrawn(&e.MoneyText()->transform().GetChild(0)->gameObject());
    }
    Pre_PropData& Props() { return *DataCenter::Ins().pre_PropData; }
    /// Drags the list up so the last entries come into view.
    void ScrollDown() {
        // The finger goes up the screen from y 1000 to y 500 in ten steps and is then lifted. Half
        // a second more passes before a test aims at an entry, as taps go to where the control is
        // drawn at that moment.
        m.phone().Drag(0, {360, 1000}, {360, 500}, 10);
        m.phone().FingerUp(0);
        m.phone().StepSeconds(0.5f);
    }

    MenuPhone m;
};

}  // namespace

// One case on each side of the price. With 100 coins the price is taken and 0 are left; with 99
// the entry is offered free, so the 99 stay untouched.
struct PriceCase {
    int coins;
    bool affordable;
    int coinsAfter;
};
class ShopPrice : public Shop, public ::testing::WithParamInterface<PriceCase> {};

// The decoy pillow (row 2, "part", strength 100) costs 100.
INSTANTIATE_TEST_SUITE_P(NinetyNineAndAHundredCoins, ShopPrice,
                         ::testing::Values(PriceCase{99, false, 99}, PriceCase{100, true, 0}),
                         [](const auto& info) { return std::to_string(info.param.coins) + "Coins"; });

// Both cases end with the same owned pillow and differ only in the coins, so the checks after the
// tap are shared.
TEST_P(ShopPrice, APriceOfAHundredIsPaidOrOfferedFreeAndTheEntryIsThenOwned) {
    const PriceCase c = GetParam();
    SpecialShopPanel* shop = Open(c.coins);
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->Entries().size(), 7u);
    Special_obj* pillow = EntryAt(*shop, 2);
    ASSERT_EQ(pillow->Name()->text(), "诱饵枕头");
    EXPECT_EQ(pillow->IsLook(), c.affordable);
    EXPECT_EQ(pillow->BadgeShown(), !c.affordable) << "too few coins: the free offer";
    EXPECT_EQ(testkit::IsDrawn(&pillow->MoneyText()->gameObject()), c.affordable);
    if (c.affordable) {
        EXPECT_EQ(pillow->MoneyText()->text(), "100");
        EXPECT_TRUE(CoinIconShown(*pillow));
    }
    m.Shot(c.affordable ? "shop-enough-coins" : "shop-too-few-coins");

    m.TapOn(pillow->GetButton());
    EXPECT_EQ(m.Profile().ComMoney, c.coinsAfter);
    EXPECT_TRUE(Props().bool_list[2]);
    EXPECT_EQ(Props().num_list[2], 100);
    for (int k : {0, 1, 3, 4, 5, 6}) EXPECT_FALSE(Props().bool_list[static_cast<size_t>(k)]) << "slot " << k;
    // Built again: the pillow is owned, greyed and does nothing more.
    Special_obj* owned = EntryAt(*shop, 2);
    ASSERT_NE(owned, nullptr);
    EXPECT_TRUE(owned->IsGet());
    EXPECT_EQ(owned->MoneyText()->text(), "已获取");
    EXPECT_FALSE(owned->BadgeShown());
    EXPECT_FALSE(CoinIconShown(*owned));
    // Greying is judged by the red channel of the button's image alone.
    EXPECT_LT(owned->GetButton()->gameObject().GetComponent<eng::Image>()->color.r, 0.6f);
    m.phone().Step();
    m.Shot(c.affordable ? "shop-after-purchase" : "shop-after-free-offer");
    m.TapOn(owned->GetButton());
    EXPECT_EQ(m.Profile().ComMoney, c.coinsAfter) << "an owned prop is not sold twice";
}

TEST_F(Shop, EveryPurchaseBuildsTheListAgainWithTheCoinsLeft) {
    SpecialShopPanel* shop = Open(450);  // the lock (200) and then the nail (150) leave 100
    // Instance ids are kept instead of pointers, because a new entry could be given the memory
    // address of one already destroyed and would then look like an old one.
    std::set<int> before;
    for (Special_obj* e : shop->Entries()) before.insert(e->gameObject().GetInstanceID());
    EXPECT_EQ(shop->Entries().size(), 7u);
    EXPECT_TRUE(EntryAt(*shop, 4)->IsLook()) << "the lucky cat's 300 is within 450";
    m.TapOn(EntryAt(*shop, 0)->GetButton());
    EXPECT_EQ(m.Profile().ComMoney, 250);
    ASSERT_EQ(shop->Entries().size(), 7u) << "seven entries, no more";
    for (Special_obj* e : shop->Entries())
        EXPECT_EQ(before.count(e->gameObject().GetInstanceID()), 0u) << "every entry is new";
    // The price of 300 did not change, only the coins: 450 covered it and 250 does not, so the
    // other entries have to be judged again after each purchase.
    EXPECT_FALSE(EntryAt(*shop, 4)->IsLook()) << "300 is beyond the 250 left";
    EXPECT_TRUE(EntryAt(*shop, 4)->BadgeShown());
    m.TapOn(EntryAt(*shop, 1)->GetButton());
    EXPECT_EQ(m.Profile().ComMoney, 100);
    EXPECT_EQ(shop->transform().FindDeep("txt_Coins")->gameObject().GetComponent<eng::Text>()->text(), "100");
    EXPECT_TRUE(EntryAt(*shop, 0)->IsGet());
    EXPECT_TRUE(EntryAt(*shop, 1)->IsGet());
    EXPECT_FALSE(EntryAt(*shop, 3)->IsLook()) << "250 is beyond the 100 left";

    // Opened again while open (a second press of the menu's button): still one list.
    UiManager::Ins().OpenUI(PanelName::SpecialShopPanel);
    m.phone().Step();
    // Fourteen here would mean that the second opening added its entries to those of the first.
    EXPECT_EQ(shop->Entries().size(), 7u);

    // Closed: the entries go; opened again they come back as the notes say.
    m.TapOn(shop->transform().GetChild(1));
    EXPECT_FALSE(shop->Shown());
    EXPECT_TRUE(shop->Entries().empty());
    UiManager::Ins().OpenUI(PanelName::SpecialShopPanel);
    m.phone().Step();
    EXPECT_EQ(shop->Entries().size(), 7u);
    // The entries are new, so what was bought has to come from the notes in pre_PropData, which
    // outlive the closed list.
    EXPECT_TRUE(EntryAt(*shop, 1)->IsGet());
}

// For the box, slot 5 of num_list holds the number of the prop it chose, and that prop's own slot
// is then marked with the strength 50. The box costs 180 and the building item 350, so 1000 coins
// go to 820 and then to 470.
TEST_F(Shop, TheBoxNotesOneOfTheFivePropsAndTheBuildingItemABuildingKind) {
    SpecialShopPanel* shop = Open(1000);
    ScrollDown();
    m.TapOn(EntryAt(*shop, 5)->GetButton());
    ASSERT_TRUE(Props().bool_list[5]);
    const int k = Props().num_list[5];
    // The range is asserted, not just expected, because k is used as an index right below.
    ASSERT_GE(k, 0);
    ASSERT_LE(k, 4);
    EXPECT_TRUE(Props().bool_list[static_cast<size_t>(k)]);
    EXPECT_EQ(Props().num_list[static_cast<size_t>(k)], 50) << "the box's strength";
    EXPECT_EQ(m.Profile().ComMoney, 820);
    // Both the box and the prop it chose show as owned.
    EXPECT_TRUE(EntryAt(*shop, 5)->IsGet());
    EXPECT_TRUE(EntryAt(*shop, k)->IsGet());
    // The purchase has built the list again, so it is scrolled once more before the last entry is
    // tapped.
    ScrollDown();
    m.TapOn(EntryAt(*shop, 6)->GetButton());
    ASSERT_TRUE(Props().bool_list[6]);
    // The building item notes a kind from 0 to 7. The choice can vary, so only its range is
    // checked.
    EXPECT_GE(Props().num_list[6], 0);
    EXPECT_LE(Props().num_list[6], 7);
    EXPECT_EQ(m.Profile().ComMoney, 470);
}

TEST(ShopToMatch, ABoughtPropTakesEffectWhenThePlayerLiesDownInTheNextMatch) {
    const testkit::ProfileFolder folder{"snooze-shop"};
    folder.UseAsPersistent();
    menu_test::FreshRun();
    {
        testkit::PhoneMatch match;
        ASSERT_TRUE(match.Open());
        ASSERT_NE(DataCenter::Ins().player_data, nullptr);
        // Set before the shop opens, so its entries are built with exactly the lock's price in
        // hand.
        DataCenter::Ins().player_data->ComMoney = 200;
        // Before lying down, the shop: the strong lock (slot 0, door health +20%) for 200.
        UiManager::Ins().OpenUI(PanelName::SpecialShopPanel);
        match.phone().Step();
        auto* shop = menu_test::PanelOf<SpecialShopPanel>(PanelName::SpecialShopPanel);
        ASSERT_NE(shop, nullptr);
        Special_obj* lock = shop->Entries().at(0);
        ASSERT_TRUE(lock->IsLook());
        auto* rect = lock->GetButton()->gameObject().GetComponent<eng::RectTransform>();
        match.phone().Tap(testkit::CentreOf(*rect));
        EXPECT_EQ(DataCenter::Ins().player_data->ComMoney, 0);
        ASSERT_TRUE(DataCenter::Ins().pre_PropData->bool_list[0]);
        rect = shop->transform().GetChild(1)->gameObject().GetComponent<eng::RectTransform>();
        match.phone().Tap(testkit::CentreOf(*rect));
        EXPECT_FALSE(shop->Shown());
        EXPECT_FALSE(match.First("prop").has_value()) << "nothing before the player lies down";

        // Added only once the shop is shut, so the purchase is complete before the player is
        // played to bed.
        match.driver().gameObject().AddComponent<MatchSandbox::Autopilot>();
        ASSERT_TRUE(match.phone().StepUntil([&match] { return match.PlayerLying(); }, 29));
        match.phone().Step();
        auto prop = match.First("prop");
        ASSERT_TRUE(prop.has_value());
        // The first number is the slot and the second the strength, here the lock's 20 percent.
        EXPECT_EQ(prop->what, "prop 0 20");
        EXPECT_FALSE(DataCenter::Ins().pre_PropData->bool_list[0]) << "one match only";
    }
    // Comes after the inner block, so the match is destroyed while the test's folder is still the
    // persistent one.
    eng::DataFolders::SetPersistent({});
}
