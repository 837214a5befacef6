// Random buildings as the player meets them: one is placed on a free tile of the player's room
// (as the gift offer and the building prop place it), pays on its own or waits, and a tap on it
// opens the build menu with its collect entry, read from what the menu draws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "DefenceMatchKit.h"
#include "game/builds/OtherBuild_obj.h"
#include "game/builds/Special_obj.h"

namespace {

using defencekit::DefenceMatch;

// Each test has the match place a building by message, finds the tile under it by position, and
// then follows the purse, the menu and the tile as time passes or the building is tapped. SetUp
// silences the bed's pay and the coin bonus, so a change in the purse can be laid to the building.
// Two parametrised suites build on this fixture: one times the pay that comes by itself, the other
// presses the collect entry. Pointers to a building are good only until it is collected or
// wrecked, so its tile is looked up beforehand.
class RandomBuild : public DefenceMatch {
protected:
    void SetUp() override {
        DefenceMatch::SetUp();
        // A fatal failure only returns from the base SetUp, so the code after it would still run,
        // with a bed that may not be set.
        if (HasFatalFailure()) return;
        bed->PdMoney = 0;  // the bed the player lies on pays too: only the building's coins count
        DataCenter::Ins().addPercent = 0;
    }

    /// Asks the match for random building `row`, as a taken gift does; the one placed.
    OtherBuild_obj* Place(int row) {
        MessageManager::Ins().BroadCast(LocalMsg::CreatRandomBuild, row);
        // One frame lets the match act on the message before the room is searched.
        phone().Step();
        std::vector<OtherBuild_obj*> all = Buildings();
        // Takes the last living building under the map as the new one. If nothing was placed while
        // an older one stands, the older one comes back, so a null result proves a refusal only in
        // a room that had none.
        return all.empty() ? nullptr : all.back();
    }
    std::vector<OtherBuild_obj*> Buildings() const {
        eng::GameObject* map = DataCenter::Ins()._grid.get();
        std::vector<OtherBuild_obj*> alive;
        if (!map) return alive;
        // Buildings already dying are left out, though their objects may still hang under the map.
        for (OtherBuild_obj* b : map->GetComponentsInChildren<OtherBuild_obj>())
            if (!b->IsDie()) alive.push_back(b);
        return alive;
    }
    // Matches a tile whose middle lies within 0.001 of the building's, since the limit is on the
    // squared distance; null when there is none.
    Floor_F* TileUnder(const OtherBuild_obj* b) const {
        for (Floor_F* f : tiles)
            if ((f->transform().position() - b->transform().position()).SqrMagnitude() < 1e-6f) return f;
        return nullptr;
    }
    // Looks only at the first entry of the menu's list. Null also when that entry is of another
    // sort, which is how the tests tell a tile's own entries from a building's.
    Special_obj* CollectEntry() const {
        eng::RectTransform* list = Menu() ? Menu()->Content() : nullptr;
        eng::Transform* e = list ? list->transform().GetChild(0) : nullptr;
        return e ? e->gameObject().GetComponent<Special_obj>() : nullptr;
    }
    // Asks whether the menu is shown as well, because CollectEntry does not.
    std::vector<std::string> DrawnEntry() const {
        Special_obj* s = CollectEntry();
        return MenuShown() && s ? testkit::DrawnTexts(&s->gameObject()) : std::vector<std::string>{};
    }
    // Whole strings must match, so "50金币" is not found in "150金币".
    static bool Has(const std::vector<std::string>& texts, const std::string& t) {
        for (const std::string& s : texts)
            if (s == t) return true;
        return false;
    }
    // Writes a picture only when the environment variable names a folder; an ordinary run saves
    // nothing.
    void SaveShot(const char* name) {
        if (const char* dir = std::getenv("SNOOZE_TEST_SHOTS")) phone().Screen().Save(std::string(dir) + "/" + name);
    }
};

struct PayCase {
    const char* what;
    int row;             // of the shipped table
    // The bonus is already counted in: the golden fountain's 6 coins with a bonus of 0.5 are
    // expected as 9.
    int coinsPerSecond;  // paid from one second after placing
    int powerPerSecond;
    float bonus;  // the match's coin bonus
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of PayCase; without
// it a failing case would be printed as raw bytes.
void PrintTo(const PayCase& c, std::ostream* os) { *os << c.what; }

class RandomBuildPays : public RandomBuild, public ::testing::WithParamInterface<PayCase> {};

TEST_P(RandomBuildPays, OneSecondAfterItIsPlacedThenEverySecond) {
    const PayCase& c = GetParam();
    // Set before placing, over the zero from SetUp, so the bonus holds from the first payment.
    DataCenter::Ins().addPercent = c.bonus;
    Purse(0, 0);
    OtherBuild_obj* b = Place(c.row);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(TileUnder(b), nullptr) << "it stands on a tile of the player's room";
    EXPECT_TRUE(TileUnder(b)->GetExistBuild()) << "the tile holds it";
    phone().StepSeconds(0.9f);
    EXPECT_EQ(DataCenter::Ins().money, 0) << "nothing before the first second";
    EXPECT_EQ(DataCenter::Ins().power, 0);
    // Now 1.1 seconds after placing, so one payment is in; the 2 seconds further on make 3.1 and
    // three payments. Staying 0.1 off the whole seconds keeps frame rounding from deciding the
    // count.
    phone().StepSeconds(0.2f);
    EXPECT_EQ(DataCenter::Ins().money, c.coinsPerSecond);
    EXPECT_EQ(DataCenter::Ins().power, c.powerPerSecond);
    phone().StepSeconds(2.f);
    EXPECT_EQ(DataCenter::Ins().money, 3 * c.coinsPerSecond);
    EXPECT_EQ(DataCenter::Ins().power, 3 * c.powerPerSecond);
}

// The windmill has a bonus and still expects 2, where a bonus on power would give 3. The two rows
// of zeros prove that a waiting building stays silent for the whole 3.1 seconds.
INSTANTIATE_TEST_SUITE_P(Rows, RandomBuildPays,
                         ::testing::Values(PayCase{"coin tree, 3 coins", 2, 3, 0, 0},
                                           PayCase{"golden fountain, 6 coins and a 50 % bonus", 3, 9, 0, 0.5f},
                                           PayCase{"windmill, 2 power (no coin bonus)", 5, 0, 2, 0.5f},
                                           PayCase{"piggy bank pays only when collected", 0, 0, 0, 0},
                                           PayCase{"battery pack pays only when collected", 4, 0, 0, 0}));

TEST_F(RandomBuild, ABuildingThatWaitsShowsNoBurstAndOnePayingShowsItsOwn) {
    struct Case {
        int row;
        bool power, coins;  // bursts shown
    };
    // The buildings pile up in one room, each on a tile of its own, so this relies on Place
    // returning the newest.
    for (const Case c : {Case{0, false, false}, Case{2, false, true}, Case{5, true, false}}) {
        SCOPED_TRACE(c.row);
        OtherBuild_obj* b = Place(c.row);
        ASSERT_NE(b, nullptr);
        // Child 0 of the building is the power burst and child 1 the coin burst, so reordering the
        // children breaks these checks.
        EXPECT_EQ(b->transform().GetChild(0)->gameObject().activeSelf(), c.power);
        EXPECT_EQ(b->transform().GetChild(1)->gameObject().activeSelf(), c.coins);
        EXPECT_EQ(b->gameObject().GetComponent<eng::SpriteRenderer>()->sprite != nullptr, true) << "its picture";
    }
}

struct CollectCase {
    const char* what;
    int row;
    std::string name, label;  // the entry's name and its button label
    // What the press adds to the purse, not the total afterwards.
    int coins, power;         // what the press adds
};

void PrintTo(const CollectCase& c, std::ostream* os) { *os << c.what; }

class RandomBuildCollect : public RandomBuild, public ::testing::WithParamInterface<CollectCase> {};

TEST_P(RandomBuildCollect, ATapShowsItsEntryAndThePressPaysOnceAndFreesTheTile) {
    const CollectCase& c = GetParam();
    Purse(0, 0);
    OtherBuild_obj* b = Place(c.row);
    ASSERT_NE(b, nullptr);
    Floor_F* tile = TileUnder(b);
    ASSERT_NE(tile, nullptr);
    // This reference turns false once the building is destroyed, whereas the plain pointer would
    // dangle; after the press only the reference may be asked.
    eng::Ref<OtherBuild_obj> building = b;
    TapWorld(b->transform().position());
    ASSERT_TRUE(MenuShown()) << "a tap on the building opens the build menu";
    ASSERT_EQ(Entries(), 1);
    ASSERT_NE(CollectEntry(), nullptr);
    const std::vector<std::string> drawn = DrawnEntry();
    ASSERT_FALSE(drawn.empty());
    // Relies on the name being the first text the entry draws.
    EXPECT_EQ(drawn[0], c.name);
    EXPECT_TRUE(Has(drawn, ConfigTools::Ins().GetOtherBuildData(c.row)->des)) << "its description";
    EXPECT_TRUE(Has(drawn, c.label)) << "the button shows the amount";
    EXPECT_FALSE(Has(drawn, "免费领取")) << "no video badge on a collect entry";
    EXPECT_FALSE(testkit::IsDrawn(&CollectEntry()->Des2()->gameObject()));
    EXPECT_GT(RibbonPixels(), 3000) << "the sheet is on the screen";
    SaveShot(("collect-entry-" + std::to_string(c.row) + ".png").c_str());

    const int paidBefore = DataCenter::Ins().money;  // a paying building may have paid meanwhile
    const int powerBefore = DataCenter::Ins().power;
    TapUi(&CollectEntry()->GetButton()->gameObject());
    EXPECT_EQ(DataCenter::Ins().money, paidBefore + c.coins);
    EXPECT_EQ(DataCenter::Ins().power, powerBefore + c.power);
    EXPECT_FALSE(MenuShown()) << "collecting closes the menu";
    // The menu is closed and the purse paid right at the press, but the building's removal is
    // checked only after a further frame.
    phone().Step();
    EXPECT_FALSE(building) << "and removes the building";
    EXPECT_FALSE(tile->GetExistBuild()) << "the tile is free again";
    EXPECT_TRUE(match.First("collect random").has_value()) << "the sandbox hears of it";

    const int coinsAfter = DataCenter::Ins().money, powerAfter = DataCenter::Ins().power;
    // Two seconds span two payments, so a coin tree still at work would add 6 coins here.
    phone().StepSeconds(2.f);
    EXPECT_EQ(DataCenter::Ins().money, coinsAfter) << "a collected building pays no more";
    EXPECT_EQ(DataCenter::Ins().power, powerAfter);
    TapTile(tile);
    EXPECT_EQ(Entries(), 2) << "the free tile offers its two build entries";
}

// The coin tree also pays by itself; its case shows that pressing adds its 3 coins once and ends
// that pay.
INSTANTIATE_TEST_SUITE_P(Rows, RandomBuildCollect,
                         ::testing::Values(CollectCase{"piggy bank", 0, "存钱罐", "150金币", 150, 0},
                                           CollectCase{"battery pack", 4, "电池包", "80电力", 0, 80},
                                           CollectCase{"coin tree: its row's 3 coins", 2, "摇钱树", "3金币", 3, 0}));

TEST_F(RandomBuild, ATapBesideTheBuildingIsTheTilesOwnAndATapOnItCollects) {
    OtherBuild_obj* b = Place(0);
    ASSERT_NE(b, nullptr);
    Floor_F* tile = TileUnder(b);
    ASSERT_NE(tile, nullptr);
    // Inside the tile's square (0.96 across), outside the building's circle (radius 0.4).
    const eng::Vec2 beside = tile->transform().position() + eng::Vec2{0.44f, 0.2f};
    Purse(1000, 1000);
    TapWorld(beside);
    ASSERT_TRUE(MenuShown());
    EXPECT_EQ(CollectEntry(), nullptr) << "not the building's entry";
    ASSERT_EQ(Entries(), 2) << "the tile's two build entries";
    TapMain(0);
    EXPECT_NE(tile->Turret(), nullptr) << "the tile builds beside its random building";
    EXPECT_FALSE(MenuShown());

    TapWorld(beside);
    ASSERT_TRUE(MenuShown());
    EXPECT_EQ(CollectEntry(), nullptr);
    EXPECT_NE(Entry(0), nullptr) << "the turret's upgrade entries";
    // Closed by name, not by a tap, so the next tap meets the room and not the open sheet.
    UiManager::Ins().CloseUI(PanelName::ClickTipsPanel);
    phone().Step();

    TapWorld(b->transform().position());
    ASSERT_TRUE(MenuShown());
    EXPECT_NE(CollectEntry(), nullptr) << "a tap on the building still offers its collect entry";
}

TEST_F(RandomBuild, AWreckedBuildingClosesItsEntryAndPaysNothing) {
    OtherBuild_obj* b = Place(1);
    ASSERT_NE(b, nullptr);
    // Found while the building still stands, as its position cannot be read after it is gone.
    Floor_F* tile = TileUnder(b);
    TapWorld(b->transform().position());
    ASSERT_TRUE(MenuShown());
    // Emptied after the menu opened, so the zero below shows that the wrecking itself paid
    // nothing.
    Purse(0, 0);
    b->OnDismantle();  // what a monster's blow does
    phone().Step(2);
    EXPECT_FALSE(MenuShown()) << "the entry of a building that is gone closes";
    EXPECT_EQ(DataCenter::Ins().money, 0);
    EXPECT_FALSE(tile->GetExistBuild());
    // The sound switch after it went meets no removed source.
    MessageManager::Ins().BroadCast(LocalMsg::CloseSound, true);
    // Both values are sent, so a listener left behind by the building would be called for each.
    MessageManager::Ins().BroadCast(LocalMsg::CloseSound, false);
    phone().Step();
}

TEST_F(RandomBuild, ATakenGiftOfferPutsAPayingOrCollectableBuildingInTheRoom) {
    MessageManager::Ins().BroadCast(LocalMsg::ShowGiftVideo, MsgNone{});
    phone().Step();
    UiBase* offer = UiManager::Ins().LoadUiBase(PanelName::TryTipsPanel);
    ASSERT_NE(offer, nullptr);
    eng::Transform* found = offer->transform().FindDeep("btnLookV");
    eng::GameObject* take = found ? &found->gameObject() : nullptr;
    ASSERT_NE(take, nullptr);
    TapUi(take);
    phone().Step();
    // The room held no random building before, so the one found must be the gift. Which kind it is
    // stays open; only its data row is asked for.
    const std::vector<OtherBuild_obj*> placed = Buildings();
    ASSERT_EQ(placed.size(), 1u) << "the gift is a random building on a free tile";
    ASSERT_NE(placed[0]->Data(), nullptr);
    EXPECT_NE(TileUnder(placed[0]), nullptr);
    EXPECT_TRUE(match.First("build random").has_value());
    EXPECT_FALSE(testkit::TestWorld::LogContains("otherBuild_obj")) << "no template or component is missing";
}

TEST_F(RandomBuild, ARoomWithEveryTileTakenGetsNone) {
    // Fills the tiles directly through the role manager, without the menu, so no free one is left.
    for (Floor_F* f : tiles)
        RoleManager::Ins().CreatBuildObj(f, ConfigTools::Ins().GetBatteryData(0), nullptr, nullptr);
    phone().Step();
    EXPECT_EQ(Place(0), nullptr);
    EXPECT_TRUE(Buildings().empty());
}

TEST_F(RandomBuild, ARowPastTheTableIsLoggedAndPlacesNothing) {
    MessageManager::Ins().BroadCast(LocalMsg::CreatRandomBuild, 99);
    phone().Step(2);
    EXPECT_TRUE(Buildings().empty());
    // Checked apart from the building list, as a tile could be marked as taken even though no
    // building came to stand on it.
    for (Floor_F* f : tiles) EXPECT_FALSE(f->GetExistBuild());
}

}  // namespace
