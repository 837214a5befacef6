// The table of building kinds against what it describes: each kind's shipped templates carry
// its tags and its component (a wreckable one answers a monster's blow), a kind built from the
// menu places itself on a tile for the player or a rival, and the balance check counts each
// level table against the kind's top level.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "DefenceRulesKit.h"
#include "MatchRulesKit.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/builds/Battery_B.h"
#include "game/builds/BuildKinds.h"
#include "game/builds/BuildPlacement.h"
#include "game/builds/Cassette_C.h"
#include "game/builds/Floor_F.h"
#include "game/builds/OfferRules.h"
#include "game/config/DataCheck.h"
#include "game/roles/RolePorts.h"

namespace {

using matchkit::DefenceRulesTest;
using matchkit::MatchRulesTest;

// Goes through the kinds by reference and loads their templates through the engine, so a missing
// template, a wrong tag or a lost component fails here with the template's path in the message.
TEST_F(MatchRulesTest, EachKindsTemplatesCarryItsTagAndAWreckableOneAnswersABlow) {
    eng::GameObject* root = w.Create("root");
    for (const KindRow& kind : BuildKinds::All()) {
        std::vector<std::string> paths = BuildKinds::TemplatePaths(kind);
        // Without this stop a kind with no templates would skip the inner loop and pass unchecked.
        ASSERT_FALSE(paths.empty()) << kind.name;
        for (size_t i = 0; i < paths.size(); ++i) {
            eng::GameObject* obj = eng::Instantiate(paths[i], &root->transform());
            ASSERT_NE(obj, nullptr) << paths[i];
            // Tags and template paths are parallel lists: the template at index i must carry the
            // tag at index i, so the two have to be reordered together.
            EXPECT_EQ(obj->tag(), kind.tags[i]) << paths[i];
            // Compares addresses, not contents: the lookup must return the very row being visited,
            // which is why the loop variable has to stay a reference.
            EXPECT_EQ(BuildKinds::ByTag(obj->tag()), &kind) << paths[i];
            // A template with no wreck port and one whose port answers false both count as not
            // wreckable.
            auto* wreck = obj->GetComponent<IWreckPort>();
            EXPECT_EQ(wreck != nullptr && wreck->Wreckable(), kind.wreckable) << paths[i];
            // Only kinds offered in the menu must implement the tile building interface; the
            // others are not asked for it.
            if (kind.menuBuilt) {
                auto* building = obj->GetComponent<BuildPlacement::ITileBuilding>();
                ASSERT_NE(building, nullptr) << paths[i];
                EXPECT_EQ(building->Kind(), kind.kind);
            }
        }
    }
    EXPECT_EQ(BuildKinds::ByTag("no such tag"), nullptr);
}

TEST_F(MatchRulesTest, AMenuBuiltKindPlacesItselfOnATileForThePlayerOrARival) {
    // The base tables hold only beds, doors and monsters, so a level 0 row is added for both kinds
    // placed below.
    ConfigTools::Ins().OnAllDataText(std::string(matchkit::kTables) +
                                     "Battery,t0,0,d,1.5,40,10,0,Battery0\n"
                                     "Cassette,g0,0,d,30,5,Cassette0\n");
    eng::GameObject* own = w.Create("own");
    RoleManager::Ins()._objsPoint = own;
    eng::GameObject* point = w.Create("BuildPoint");
    matchkit::FakeRival* rival = w.Create("rival")->AddComponent<matchkit::FakeRival>();
    struct Case {
        BuildKind kind;
        bool forRival;
    };
    // One case for each sort of owner, with a different kind in each: the turret goes to the
    // player, the generator to a rival.
    for (const Case c : {Case{BuildKind::Turret, false}, Case{BuildKind::Generator, true}}) {
        SCOPED_TRACE(BuildKinds::Row(c.kind).name);
        eng::GameObject* tileObj = w.Create("tile");
        tileObj->transform().SetPosition({2, 3});
        auto* tile = tileObj->AddComponent<Floor_F>();
        // An empty owner stands for the player, whose buildings go under the role manager's
        // container; a rival brings the point its building is parented to.
        const BuildPlacement::Owner owner =
            c.forRival ? BuildPlacement::Owner{rival, &point->transform()} : BuildPlacement::Owner{};
        BuildPlacement::ITileBuilding* b = BuildPlacement::Place(c.kind, *tile, owner);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(tile->Building(), b) << "the tile holds it";
        EXPECT_EQ(b->Level(), 0);
        // The building interface is not itself a component, so a cross cast is needed to reach the
        // game object behind it.
        auto* obj = &dynamic_cast<eng::Component*>(b)->gameObject();
        EXPECT_EQ(obj->transform().parent(), c.forRival ? &point->transform() : &own->transform());
        EXPECT_EQ(obj->transform().position(), (eng::Vec2{2, 3}));
        EXPECT_TRUE(tile->GetExistBuild());
        b->OnDismantle();
        EXPECT_EQ(tile->Building(), nullptr) << "a sold or wrecked building leaves the tile free";
    }
    // Without the player's container nothing is built, and the log says why.
    RoleManager::Ins()._objsPoint.reset();
    // The empty owner means the player again, and that container has just been cleared, so placing
    // must return null rather than a building without a parent.
    auto* bare = w.Create("bare")->AddComponent<Floor_F>();
    EXPECT_EQ(BuildPlacement::Place(BuildKind::Turret, *bare, {}), nullptr);
    EXPECT_TRUE(testkit::TestWorld::LogContains("no container for battery_obj"));
}

TEST_F(DefenceRulesTest, EachKindsOffersFollowItsPriceRuleForThePlayerAndTheRivalsAlike) {
    // Turrets and generators are priced by the level they reach and refund 80 % of the one they
    // stand at; beds and doors cost the level they leave. Labels always show the next level.
    struct Case {
        BuildKind kind;
        int level;
        const char* shows;
        int money, power;
        std::optional<float> refund;
    };
    // Worked from the kit's rows: a turret at level 2 pays for t3 (41 coins, 50 power) and refunds
    // 80 % of t2's 100, so 80. A generator at level 1 pays c2's 150 and refunds 0.8 * 70 = 56. The
    // bed shows c1 but costs c0's 40; the door shows d2 but costs d1's 60 coins and 5 power.
    const Case cases[] = {
        {BuildKind::Turret, 2, "t3", 41, 50, 80.f},
        {BuildKind::Generator, 1, "c2", 150, 0, 56.f},
        {BuildKind::Bed, 0, "c1", 40, 0, std::nullopt},
        {BuildKind::Door, 1, "d2", 60, 5, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(BuildKinds::Row(c.kind).name);
        const std::vector<Offer> pair = OfferRules::Upgrade(
            c.kind, c.level, [] {}, [] {});
        ASSERT_EQ(pair.size(), 2u);
        EXPECT_EQ(OfferRules::FirstPaid(pair), 0) << "the paid entry first, then the advert";
        EXPECT_EQ(pair[0].charge, Offer::Charge::CoinsAndPower);
        EXPECT_EQ(pair[1].charge, Offer::Charge::Advert);
        // The advert entry carries the same label, prices and refund as the paid one; only the
        // charge differs.
        for (const Offer& o : pair) {
            EXPECT_EQ(o.name, c.shows);
            EXPECT_EQ(o.money, c.money);
            EXPECT_EQ(o.power, c.power);
            EXPECT_EQ(o.RivalCoins(), c.money) << "a rival pays the coin price only";
            EXPECT_EQ(o.sale.has_value(), c.refund.has_value());
            // The line above already reports a refund present on one side only; this guard keeps
            // the comparison from reading an empty optional.
            if (o.sale && c.refund) {
                EXPECT_FLOAT_EQ(o.sale->refund, *c.refund);
            }
        }
    }
    EXPECT_TRUE(OfferRules::Upgrade(BuildKind::Turret, BuildKinds::TopLevel(BuildKind::Turret), {}, {}).empty())
        << "nothing above the top level";
    // The test table's doors end at level 2, so there is no next row to show.
    EXPECT_TRUE(OfferRules::Upgrade(BuildKind::Door, 2, {}, {}).empty()) << "nothing past the end of the table";

    const std::vector<Offer> builds = OfferRules::Build(nullptr, nullptr);
    ASSERT_EQ(builds.size(), 2u);
    EXPECT_EQ(builds[0].builds, BuildKind::Turret);
    EXPECT_EQ(builds[1].builds, BuildKind::Generator);
    // A new turret is priced from its level 0 row, t0: 80 coins.
    EXPECT_EQ(builds[0].money, 80);
    EXPECT_EQ(builds[0].charge, Offer::Charge::Coins) << "a build charges coins; its power price is only shown";
    const Offer repair = OfferRules::TileRepair(nullptr);
    EXPECT_EQ(repair.power, BuildKinds::kRepairPrice);
    // For the upgrades above the rival's price was the coin price alone, even with power asked
    // (door: 60, not 65); for a repair it is the power price, taken as coins.
    EXPECT_EQ(repair.RivalCoins(), BuildKinds::kRepairPrice) << "a rival pays a repair in coins";
}

// Reads the whole file in binary, so line endings stay as they are; a file that cannot be opened
// gives an empty string.
std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(BuildKindsCheck, TheBalanceCheckCountsEachLevelTableAgainstItsKindsTopLevel) {
    // The shipped tables, with the last generator level and half the random buildings left out.
    const std::filesystem::path shipped = std::filesystem::path(SNOOZE_TEST_ASSETS) / "Config";
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "snooze-build-kinds-check";
    // Clears what an interrupted run may have left: copy_file throws when its target already
    // exists.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (const auto& entry : std::filesystem::directory_iterator(shipped))
        std::filesystem::copy_file(entry.path(), dir / entry.path().filename());
    std::istringstream all(Read(shipped / ConfigTools::kAllData));
    std::string line, kept, lastGenerator;
    while (std::getline(all, line))
        if (line.rfind("Cassette,", 0) == 0) {
            // Generator rows are written one behind: a row is kept only when the next one turns
            // up, so the last is never written. Of levels 0, 1 and 2, rows 0 and 1 are kept.
            if (!lastGenerator.empty()) kept += lastGenerator + "\n";
            lastGenerator = line;
        } else {
            kept += line + "\n";
        }
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // check reads it.
    std::ofstream(dir / ConfigTools::kAllData, std::ios::binary | std::ios::trunc) << kept;
    std::istringstream other(Read(shipped / ConfigTools::kOtherBuildData));
    std::string fewer;
    for (int n = 0; n < 5 && std::getline(other, line); ++n) fewer += line + "\n";  // the header and 4 rows
    std::ofstream(dir / ConfigTools::kOtherBuildData, std::ios::binary | std::ios::trunc) << fewer;

    std::ostringstream out;
    // Two tables are short, yet the result is 1: it does not count them.
    EXPECT_EQ(config_check::CheckData(dir, out), 1);
    // Levels start at 0, so a whole table has top + 1 rows; with one left out, top remain.
    const int top = BuildKinds::TopLevel(BuildKind::Generator);
    EXPECT_NE(out.str().find(fmt::format("Cassette has {} rows, the game expects {}", top, top + 1)), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("OtherBuild has 4 rows, the building prop draws rows 0 to 7"), std::string::npos)
        << out.str();
    EXPECT_EQ(out.str().find("Battery has"), std::string::npos) << "the other tables are whole";
    std::filesystem::remove_all(dir);
}

}  // namespace
