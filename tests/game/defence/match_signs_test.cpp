// What the player's room shows once the player lies down, read from the screen and the panel:
// the build-here marks on free tiles, the build sheet clear of the player's door, the door's
// health bar by the purse, and the counter that flashes when a purchase was short of it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "DefenceMatchKit.h"
#include "game/core/PanelParts.h"
#include "game/ui/match/DangerSigns.h"

namespace {

using defencekit::DefenceMatch;
using testkit::Pixel;

// Every test plays the match by taps and stepped frames, then checks what the game objects say of
// themselves, and where it matters also measures pixels or rectangles on the screen, so a sign
// that claims to be shown but is not drawn fails too. A change is followed by at least one stepped
// frame before its pixels are read. Signs finds the danger signs on the game panel and gives null
// when that panel is not there, so its users assert it first.
class MatchSigns : public DefenceMatch {
protected:
    DangerSigns* Signs() const {
        auto& panels = UiManager::Ins().uidic;
        auto it = panels.find(PanelName::GamePanel);
        return it != panels.end() && it->second ? it->second->GetComponent<DangerSigns>() : nullptr;
    }
    /// Pixels of the mark's cream "+" around a tile's middle on the last frame.
    int PlusPixels(Floor_F* tile) {
        const eng::Vec2 at = testkit::Phone::WorldToScreen(tile->transform().position());
        // The box is 20 by 20 pixels around the tile's middle, so the 40 the tests ask for is a
        // tenth of its 400 pixels.
        return phone().Screen().Count(static_cast<int>(at.x) - 10, static_cast<int>(at.y) - 10, 20, 20,
                                      [](Pixel p) { return p.r > 200 && p.g > 190 && p.b > 150; });
    }
    // Sees a turret or a generator only; a tile holding another kind of building still reads as
    // not built on.
    bool BuiltOn(Floor_F* f) const { return f->Turret() || f->Generator(); }
};

TEST_F(MatchSigns, FreeTilesShowTheBuildMarkUntilABuildingCoversThemAndAgainWhenItGoes) {
    phone().Step(2);
    for (Floor_F* f : tiles) {
        EXPECT_TRUE(f->BuildSpotShown()) << "every tile of the room is free after lying down";
        EXPECT_GT(PlusPixels(f), 40) << "and drawn with its mark";
    }
    // Tiles of the other rooms never take the player's buildings: no mark there.
    int others = 0;
    for (Floor_F* f : DataCenter::Ins()._grid->GetComponentsInChildren<Floor_F>(true))
        if (f->gameObject().layer() == 0) {
            ++others;
            EXPECT_FALSE(f->BuildSpotShown());
        }
    // Without this the loop above would pass even if it had met no tile of another room.
    EXPECT_GT(others, 0);

    Floor_F* tile = tiles[0];
    Purse(1000, 1000);
    TapTile(tile);
    TapMain(0);  // the turret
    phone().Step(2);
    ASSERT_TRUE(BuiltOn(tile));
    EXPECT_FALSE(tile->BuildSpotShown()) << "the building covers the mark";
    eng::GameObject* marker = DataCenter::Ins()._flootSelect.get();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->activeSelf()) << "the selected tile keeps its marker";
    EXPECT_NEAR(marker->transform().position().x, tile->transform().position().x, 1e-4f);
    EXPECT_TRUE(tiles[1]->BuildSpotShown()) << "the other tiles keep theirs";

    tile->Turret()->OnDismantle();  // what a monster's blow does
    // The dismantled building needs frames to go and the mark to be drawn before the pixels are
    // counted.
    phone().Step(2);
    EXPECT_TRUE(tile->BuildSpotShown()) << "the mark comes back when the building goes";
    EXPECT_GT(PlusPixels(tile), 40);
}

TEST_F(MatchSigns, TheBuildSheetLeavesThePlayersDoorInSight) {
    // The cases run in order in one match, so each must leave the sheet closed for the next; the
    // door is damaged last and stays damaged.
    struct Case {
        const char* what;
        std::function<void()> tap;
    } cases[] = {
        {"an empty tile (two entries)", [&] { TapTile(tiles[0]); }},
        {"the bed (two entries)", [&] { TapWorld(bed->transform().position()); }},
        {"the damaged door (three entries)",
         [&] {
             door->Blood()->NowHealth -= 10;
             TapWorld(door->transform().position());
         }},
    };
    // Taken once before the taps, so the comparison holds only while the view stays still.
    const eng::Vec2 doorAt = testkit::Phone::WorldToScreen(door->transform().position());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.tap();
        ASSERT_TRUE(MenuShown());
        eng::Transform* sheet = Menu()->transform().FindDeep("Sheet");
        ASSERT_NE(sheet, nullptr);
        eng::Vec2 corners[4];
        ASSERT_TRUE(sheet->gameObject().GetComponent<eng::RectTransform>()->ScreenCorners(corners));
        // Corners 0 and 2 are opposite ones, and min and max make their order irrelevant. Screen y
        // grows downwards, so the top is the smaller value.
        const float top = std::min(corners[0].y, corners[2].y), bottom = std::max(corners[0].y, corners[2].y);
        // The door's middle must clear the sheet by 20 pixels: with a sheet from 700 to 1100 it
        // has to lie above 680 or below 1120.
        EXPECT_TRUE(doorAt.y < top - 20 || doorAt.y > bottom + 20)
            << "door at y " << doorAt.y << ", sheet from " << top << " to " << bottom;
        // Taps the end of the screen the sheet does not cover, which closes it.
        TapScreen(Menu()->SheetAtTop() ? eng::Vec2{360, 1200} : eng::Vec2{360, 80});
        ASSERT_FALSE(MenuShown());
    }
}

TEST_F(MatchSigns, TheDoorBarByThePurseFollowsTheDoorsHealthAndFlashesWhenHit) {
    DangerSigns* signs = Signs();
    ASSERT_NE(signs, nullptr);
    phone().Step(2);
    ASSERT_TRUE(signs->DoorBarShown());
    EXPECT_FALSE(signs->DoorBarFlashing());
    Role::RoleBlood* blood = door->Blood();
    eng::Transform* fill = UiManager::Ins().uidic[PanelName::GamePanel]->transform().FindDeep("img_DoorFill");
    ASSERT_NE(fill, nullptr);
    // Counts orange pixels along one row through the middle of the fill and divides by the
    // rectangle's full width. A rectangle that shrank with the health would read near 1 at any
    // share.
    auto drawnShare = [&] {
        eng::Vec2 c[4];
        fill->gameObject().GetComponent<eng::RectTransform>()->ScreenCorners(c);
        const int x0 = static_cast<int>(std::lround(std::min(c[0].x, c[2].x)));
        const int x1 = static_cast<int>(std::lround(std::max(c[0].x, c[2].x)));
        const int y = static_cast<int>((c[0].y + c[2].y) / 2);
        const int orange =
            phone().Screen().Count(x0, y, x1 - x0, 1, [](Pixel p) { return p.r > 150 && p.r > p.b + 60; });
        return static_cast<double>(orange) / (x1 - x0);
    };
    EXPECT_NEAR(signs->DoorBarFill(), 1.f, 1e-4f);
    EXPECT_NEAR(drawnShare(), 1.0, 0.08);
    for (float share : {0.5f, 0.2f}) {
        SCOPED_TRACE(share);
        // The blow is the gap between the present health and the wanted share: from 100 of 100 it
        // is 50, then 30 to get from 50 to 20. The cast drops fractions, hence the tolerance
        // below.
        blood->OnHurt(static_cast<int>(blood->NowHealth - share * blood->maxHealth));
        phone().Step();
        EXPECT_NEAR(signs->DoorBarFill(), share, 0.02f);
        EXPECT_TRUE(signs->DoorBarFlashing()) << "a blow flashes the bar";
        phone().StepSeconds(DangerSigns::kBarFlash + 0.1f);
        EXPECT_FALSE(signs->DoorBarFlashing()) << "and the flash ends";
        EXPECT_NEAR(drawnShare(), share, 0.08);
    }
}

TEST_F(MatchSigns, APurchaseShortOfCoinsOrPowerKeepsItsTipAndFlashesTheShortCounter) {
    DangerSigns* signs = Signs();
    ASSERT_NE(signs, nullptr);
    Purse(1000, 1000);
    TapWorld(bed->transform().position());
    TapMain(0);  // the first level is paid in coins alone: now the next one asks for power too
    phone().Step(2);
    ASSERT_EQ(bed->Leven(), 1);
    struct Case {
        const char* what;
        int coins, power;
        bool coinsFlash, powerFlash;
    } cases[] = {
        {"coins short", 10, 1000, true, false},
        {"power short", 1000, 0, false, true},
        {"both short", 0, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Outlasts the flash of the case before; otherwise the coins' flash from the first case
        // could still show in the second, which expects none.
        phone().StepSeconds(DangerSigns::kCounterFlash + 0.1f);
        ASSERT_FALSE(signs->CounterFlashing(1) || signs->CounterFlashing(2));
        Purse(c.coins, c.power);
        // Emptied so that the last tip read below can only come from this press.
        tips.said.clear();
        TapWorld(bed->transform().position());
        TapMain(0);
        phone().Step();
        ASSERT_FALSE(tips.said.empty());
        EXPECT_EQ(tips.said.back(), "资源不足");
        EXPECT_EQ(bed->Leven(), 1) << "nothing bought";
        // Counter 1 is the coins' and counter 2 the power's.
        EXPECT_EQ(signs->CounterFlashing(1), c.coinsFlash);
        EXPECT_EQ(signs->CounterFlashing(2), c.powerFlash);
        // The test does not settle whether a refused purchase leaves the sheet open, so it is
        // tapped away only if it is.
        if (MenuShown()) TapScreen(Menu()->SheetAtTop() ? eng::Vec2{360, 1200} : eng::Vec2{360, 80});
    }
}

}  // namespace
