#pragma once
// A normal match opened as the sandbox opens it (shipped map, tables and templates), the
// player walked to the nearest bed by the autopilot, then left to the test: it taps the room's
// objects and the build menu through the app's input and reads what the menu draws.
#include <gtest/gtest.h>

#include <chrono>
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
#include "game/roles/RoleBlood.h"
#include "game/roles/RoleManager.h"
#include "game/sandbox/MatchSandbox.h"
#include "game/world/DataCenter.h"
#include "kit/PlayerHands.h"
#include "kit/TestWorld.h"

namespace defencekit {

struct Tips {
    std::vector<std::string> said;
    void OnTips(std::string t) { said.push_back(std::move(t)); }
};

class DefenceMatch : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterGameComponents();
        // A fresh run of the services: each test is a match of its own.
        MessageManager::Ins().ResetForTests();
        RoleManager::Ins().ResetForTests();
        DataCenter::Ins().ClearData();
        DataCenter::Ins().addPercent = 0;
        eng::InstallUi(w.scene());
        driver = MatchSandbox::Create({}, [this](double, const std::string& e) { events.push_back(e); });
        ASSERT_NE(driver, nullptr);
        driver->gameObject().AddComponent<MatchSandbox::Autopilot>();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!driver->ClockStarted() && !driver->Over() && std::chrono::steady_clock::now() < until) w.Step();
        ASSERT_TRUE(driver->ClockStarted());
        for (int i = 0; i < 1500 && !RoleManager::Ins().PlayerIsSet(); ++i) w.Step();
        ASSERT_TRUE(RoleManager::Ins().PlayerIsSet());
        w.Step(5);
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
        TimeManager::Ins().StopTicking();
    }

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
    void TapTile(Floor_F* f) { ASSERT_TRUE(hands.TapWorld(f->transform().position())) << "the tile is on the screen"; }
    void TapMain(int entry) {
        ASSERT_NE(Entry(entry), nullptr);
        ASSERT_TRUE(hands.TapUi(&Entry(entry)->MainButton()->gameObject()));
    }
    void TapSell(int entry) {
        ASSERT_NE(Entry(entry), nullptr);
        ASSERT_TRUE(hands.TapUi(&Entry(entry)->SellButton()->gameObject()));
    }

    std::vector<std::string> events;  // before the world: the match reports into it while torn down
    Tips tips;
    testkit::TestWorld w;
    testkit::PlayerHands hands{w};
    MatchSandbox::MatchDriver* driver = nullptr;
    eng::GameObject* room = nullptr;
    std::vector<Floor_F*> tiles;
    Door_D* door = nullptr;
    Chair_C* bed = nullptr;
};

}  // namespace defencekit
