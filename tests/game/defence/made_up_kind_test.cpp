// A building kind the game does not ship, added the way a new building is added: a kind row with
// its level rows and level line, a small component and a template. The player buys, upgrades
// and sells it by taps through the build menu, and the purse and the sheet follow its table.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DefenceMatchKit.h"
#include "engine/assets/AssetStore.h"
#include "engine/scene/Template.h"
#include "game/builds/BuildKinds.h"
#include "game/builds/BuildPlacement.h"

namespace {

using defencekit::DefenceMatch;

// A lamp: three levels, priced by the level it goes to, half its level's coins back on a sale.
struct LampRow : DataParent {
    LampRow(std::string name, int money, int power, int light)
        : DataParent(std::move(name), "Cassette0", 0, "照亮房间", money, power), light(light) {}
    int light;
};

std::vector<std::unique_ptr<LampRow>>& LampTable() {
    static std::vector<std::unique_ptr<LampRow>> rows;
    return rows;
}

std::optional<BuildKind>& LampKind() {
    static std::optional<BuildKind> kind;
    return kind;
}

class Lamp_L : public eng::Component, public BuildPlacement::ITileBuilding {
public:
    BuildKind Kind() const override { return *LampKind(); }
    void OnPlaced(DataParent*, const BuildPlacement::Owner&) override { level = 0; }
    int Level() const override { return level; }
    bool IsGone() const override { return gone; }
    void LevenUp() override {
        if (BuildKinds::LevelRow(Kind(), level + 1)) ++level;
    }
    void OnDismantle() override {
        if (gone) return;
        gone = true;
        eng::Destroy(&gameObject());
    }
    void OnHurtWeather() override {}
    void OnFix() override {}

private:
    int level = 0;
    bool gone = false;
};

constexpr const char* kLampTemplate = R"({
  "name": "lamp_obj", "tag": "lamp",
  "components": [{"type": "Lamp_L"}],
  "children": [{"name": "Img", "components": [{"type": "SpriteRenderer", "sprite": "Img/Cassette0", "sortingOrder": 35}]}]
})";

class MadeUpKind : public DefenceMatch {
protected:
    void SetUp() override {
        DefenceMatch::SetUp();
        if (HasFatalFailure()) return;
        bed->PdMoney = 0;  // the bed's coins each second would blur the purse's checks
        LampTable().clear();
        LampTable().push_back(std::make_unique<LampRow>("小灯笼", 20, 5, 1));
        LampTable().push_back(std::make_unique<LampRow>("大灯笼", 50, 10, 2));
        LampTable().push_back(std::make_unique<LampRow>("金灯笼", 90, 20, 3));
        eng::ComponentRegistry::Register<Lamp_L>("Lamp_L");
        eng::AssetStore::Get().Provide("Prefab/lamp_obj",
                                       std::make_shared<eng::JsonAsset>(nlohmann::json::parse(kLampTemplate)));
        LampKind() = BuildKinds::Register({
            .kind = {},
            .name = "lamp",
            .templates = {"lamp_obj", ""},
            .tags = {"lamp", ""},
            .table = "",
            .tableFile = "",
            .topLevel = 2,
            .price = PriceRule::NextLevel,
            .sellRefund = 0.5f,
            .wreckable = false,
            .menuBuilt = true,
            .levelRow = [](int level) -> DataParent* {
                auto& rows = LampTable();
                return level >= 0 && level < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(level)].get()
                                                                           : nullptr;
            },
            .levelLine = [](DataParent& row,
                            bool) { return fmt::format("亮度: {}", static_cast<LampRow&>(row).light); },
            .levelPictures = {},
        });
        ASSERT_TRUE(LampKind().has_value());
    }
    void TearDown() override {
        DefenceMatch::TearDown();
        BuildKinds::ResetToShipped();
        eng::AssetStore::Get().ForgetProvided();
    }
    BuildPlacement::ITileBuilding* Lamp(Floor_F* tile) const {
        BuildPlacement::ITileBuilding* b = tile->Building();
        return b && b->Kind() == *LampKind() ? b : nullptr;
    }
    void ExpectPurse(int coins, int power) const {
        EXPECT_EQ(DataCenter::Ins().money, coins);
        EXPECT_EQ(DataCenter::Ins().power, power);
    }
};

TEST_F(MadeUpKind, IsBoughtUpgradedAndSoldByTapsThroughTheBuildMenu) {
    Floor_F* tile = tiles[0];

    // An empty tile offers it after the shipped kinds, at its row 0's prices, charging coins only.
    TapTile(tile);
    ASSERT_TRUE(MenuShown());
    ASSERT_EQ(Entries(), 3);
    ASSERT_FALSE(Drawn(2).empty());
    EXPECT_EQ(Drawn(2)[0], "小灯笼");
    EXPECT_TRUE(Shows(2, "亮度: 1"));
    EXPECT_TRUE(Shows(2, "20"));
    EXPECT_TRUE(Shows(2, "5"));
    Purse(200, 100);
    TapMain(2);
    ASSERT_NE(Lamp(tile), nullptr) << "the lamp stands on the tile";
    EXPECT_EQ(Lamp(tile)->Level(), 0);
    ExpectPurse(180, 100);
    EXPECT_FALSE(MenuShown());

    // Its upgrade pair: the next row's name, line and prices, a sale of half its level's coins.
    TapTile(tile);
    ASSERT_EQ(Entries(), 2);
    EXPECT_EQ(Drawn(0)[0], "大灯笼");
    EXPECT_TRUE(Shows(0, "亮度: 2"));
    EXPECT_TRUE(Entry(0)->SellShown());
    EXPECT_TRUE(Shows(0, "10")) << "half of 20";
    EXPECT_TRUE(Entry(1)->VideoShown()) << "the advert entry";
    Purse(200, 100);
    TapMain(0);
    EXPECT_EQ(Lamp(tile)->Level(), 1);
    ExpectPurse(150, 90);

    TapTile(tile);
    ASSERT_EQ(Entries(), 2);
    EXPECT_EQ(Drawn(0)[0], "金灯笼");
    EXPECT_TRUE(Shows(0, "25")) << "half of 50";
    Purse(200, 100);
    TapMain(0);
    EXPECT_EQ(Lamp(tile)->Level(), 2);
    ExpectPurse(110, 80);

    // At its top level there is nothing to offer: a tip, no sheet.
    tips.said.clear();
    TapTile(tile);
    EXPECT_FALSE(MenuShown());
    EXPECT_EQ(tips.said, std::vector<std::string>{Floor_F::kTopLevelTip});

    // Sold from another tile's first level: the refund comes back and the tile is free again.
    Floor_F* other = tiles[1];
    TapTile(other);
    ASSERT_EQ(Entries(), 3);
    TapMain(2);
    ASSERT_NE(Lamp(other), nullptr);
    TapTile(other);
    ASSERT_EQ(Entries(), 2);
    Purse(200, 100);
    TapSell(0);
    phone().Step(2);
    ExpectPurse(210, 100);
    EXPECT_EQ(other->Building(), nullptr);
    TapTile(other);
    EXPECT_EQ(Entries(), 3) << "an empty tile's build entries again";
}

}  // namespace
