#pragma once
// A normal match on a Phone (the real app loop, SDL events in, the screen drawn off-screen),
// opened as the sandbox opens it, the player walked to the nearest bed by the autopilot's thumb
// on the joystick, then left to the test: it taps the room's objects and the build menu with a
// finger and reads what the menu draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/GameModules.h"
#include "game/builds/Battery_B.h"
#include "game/builds/Cassette_C.h"
#include "game/builds/Chair_C.h"
#include "game/builds/ClickTipsPanel.h"
#include "game/builds/Door_D.h"
#include "game/builds/Floor_F.h"
#include "game/builds/Goods_obj.h"
#include "game/config/ConfigTools.h"
#include "game/core/MessageManager.h"
#include "game/core/TimeManager.h"
#include "game/core/UiManager.h"
#include "game/roles/RoleBlood.h"
#include "game/roles/RoleManager.h"
#include "game/sandbox/MatchSandbox.h"
#include "game/world/DataCenter.h"
#include "kit/DrawnText.h"
#include "kit/PhoneMatch.h"
#include "kit/TestWorld.h"

namespace defencekit {

struct Tips {
    std::vector<std::string> said;
    void OnTips(std::string t) { said.push_back(std::move(t)); }
};

class DefenceMatch : public ::testing::Test {
protected:
    void SetUp() override {
        // The match is built but not started: clear what an earlier match in this process left.
        MessageManager::Ins().ResetForTests();
        RoleManager::Ins().ResetForTests();
        DataCenter::Ins().ClearData();
        DataCenter::Ins().addPercent = 0;
        ASSERT_TRUE(match.Open());
        driver = &match.driver();
        driver->gameObject().AddComponent<MatchSandbox::Autopilot>();
        ASSERT_TRUE(phone().StepUntil([] { return RoleManager::Ins().PlayerIsSet(); }, 25));
        phone().Step(5);
        room = DataCenter::Ins().CityPlayer.get();
        ASSERT_NE(room, nullptr);
        for (eng::Transform* c : room->transform().children()) {
            if (auto* f = c->gameObject().GetComponent<Floor_F>()) tiles.push_back(f);
            if (auto* d = c->gameObject().GetComponent<Door_D>()) door = d;
            if (auto* b = c->gameObject().GetComponent<Chair_C>(); b && !b->isDie) bed = b;
        }
        ASSERT_GE(tiles.size(), 2u);
        ASSERT_NE(door, nullptr);
        ASSERT_NE(bed, nullptr);
        MessageManager::Ins().AddMessageListen(LocalMsg::ShowTipsText, &tips, &Tips::OnTips);
    }
    void TearDown() override {
        MessageManager::Ins().RemoveMessageListen(LocalMsg::ShowTipsText, &tips, &Tips::OnTips);
    }

    testkit::Phone& phone() { return match.phone(); }
    /// A finger's tap at a world point, through the world camera.
    void TapWorld(eng::Vec2 world) {
        const eng::Vec2 at = testkit::Phone::WorldToScreen(world);
        ASSERT_TRUE(at.x >= 0 && at.y >= 0 && at.x <= 720 && at.y <= 1280) << "on the screen";
        phone().Tap(at, kFinger);
    }
    void TapScreen(eng::Vec2 at) { phone().Tap(at, kFinger); }
    void TapUi(eng::GameObject* obj) {
        auto* rect = obj ? obj->GetComponent<eng::RectTransform>() : nullptr;
        ASSERT_NE(rect, nullptr);
        phone().Tap(testkit::CentreOf(*rect), kFinger);
    }
    static constexpr int kFinger = 3;  // the autopilot's thumb is finger 0

    void Purse(int coins, int power) {
        DataCenter::Ins().money = coins;
        DataCenter::Ins().power = power;
    }
    ClickTipsPanel* Menu() const { return ClickTipsPanel::Get(); }
    bool MenuShown() const { return Menu() && Menu()->IsShown() && testkit::IsDrawn(&Menu()->gameObject()); }
    Goods_obj* Entry(int i) const {
        eng::RectTransform* list = Menu() ? Menu()->Content() : nullptr;
        eng::Transform* e = list ? list->transform().GetChild(i) : nullptr;
        return e ? e->gameObject().GetComponent<Goods_obj>() : nullptr;
    }
    int Entries() const { return Menu() ? Menu()->EntryCount() : 0; }
    /// The drawn texts of entry i (name, level line, description, prices, badge, sell price...).
    std::vector<std::string> Drawn(int i) const {
        Goods_obj* g = Entry(i);
        return MenuShown() && g ? testkit::DrawnTexts(&g->gameObject()) : std::vector<std::string>{};
    }
    bool Shows(int i, const std::string& text) const {
        for (const std::string& t : Drawn(i))
            if (t == text) return true;
        return false;
    }
    void TapTile(Floor_F* f) { TapWorld(f->transform().position()); }
    void TapMain(int entry) {
        ASSERT_NE(Entry(entry), nullptr);
        TapUi(&Entry(entry)->MainButton()->gameObject());
    }
    void TapSell(int entry) {
        ASSERT_NE(Entry(entry), nullptr);
        TapUi(&Entry(entry)->SellButton()->gameObject());
    }
    /// Red pixels of the menu's title ribbon on the last drawn frame: its sheet is drawn for one,
    /// two or three entries at the bottom, so the ribbon sits at one of three heights, or at the
    /// top of the screen when the bottom sheet would cover the player's door.
    int RibbonPixels() {
        testkit::Screenshot shot = phone().Screen();
        int most = 0;
        for (int top : {924, 754, 584, 20})
            most = std::max(most, shot.Count(240, top, 240, 60,
                                             [](testkit::Pixel p) { return p.r > 180 && p.g < 120 && p.b < 130; }));
        return most;
    }
    bool Said(const std::string& what) const {
        for (const auto& e : match.events())
            if (e.what == what) return true;
        return false;
    }

    /// Gone last: once the match has gone, the services are left clean for the next test.
    struct CleanServices {
        ~CleanServices() {
            MessageManager::Ins().ResetForTests();
            RoleManager::Ins().ResetForTests();
            DataCenter::Ins().ClearData();
            DataCenter::Ins().addPercent = 0;
        }
    } clean_;
    Tips tips;
    testkit::PhoneMatch match;
    MatchSandbox::MatchDriver* driver = nullptr;
    eng::GameObject* room = nullptr;
    std::vector<Floor_F*> tiles;
    Door_D* door = nullptr;
    Chair_C* bed = nullptr;
};

}  // namespace defencekit
