#pragma once
// A Phone with the game's main scene (cameras, canvas, anchors) and the balance tables read, a
// fresh player's profile in DataCenter, and no screen open yet: menu screens are opened through
// the panel manager as the main menu opens them, and played with taps on what is drawn.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetStore.h"
#include "engine/assets/JsonRead.h"
#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"
#include "game/GameMain.h"
#include "game/config/ConfigTools.h"
#include "game/core/MessageManager.h"
#include "game/core/MyTools.h"
#include "game/core/PanelParts.h"
#include "game/core/ResManager.h"
#include "game/core/TimeManager.h"
#include "game/core/UiManager.h"
#include "game/profile/PlayerData.h"
#include "game/profile/ProfileSlot.h"
#include "game/world/DataCenter.h"
#include "kit/DrawnText.h"
#include "kit/FreshServices.h"
#include "kit/Panels.h"
#include "kit/Phone.h"
#include "kit/ToolRun.h"

namespace menu_test {

/// The component the table reads run on.
struct Reader : eng::Component {};

/// What an earlier test of the same program left in the game's services goes.
inline void FreshRun() { testkit::FreshServices(); }

class MenuPhone {
public:
    MenuPhone() {
        FreshRun();
        auto asset = eng::AssetStore::Get().Load<eng::JsonAsset>(GameMain::kMainScene);
        if (!asset) return;
        // The main scene without its start-up component (no loading screen): hand over by hand.
        nlohmann::json tmpl = asset->json;
        nlohmann::json gameMain = nlohmann::json::object();
        nlohmann::json kept = nlohmann::json::array();
        for (auto& c : tmpl["components"])
            if (c.is_object() && c.value("type", std::string()) == "GameMain") gameMain = c;
            else kept.push_back(c);
        tmpl["components"] = kept;
        root_ = eng::InstantiateJson(tmpl);
        if (!root_) return;
        GameMain::HandOver(GameMain::PartsNamedIn(gameMain, *root_));
        UiManager::Ins().ResetForTests();
        ConfigTools& config = ConfigTools::Ins();
        config.InitConfigData();
        config.StartReadingAll(*root_->AddComponent<Reader>());
    }

    testkit::Phone& phone() { return phone_; }

    /// Steps until the tables are in (background reads: bounded by the hang guard alone), then makes
    /// a new player with `coins`.
    bool Ready(int coins = 0) {
        ConfigTools& config = ConfigTools::Ins();
        const auto until = std::chrono::steady_clock::now() + testkit::kHangGuard;
        auto in = [&config] {
            return config.isReady && config.list_SpecialData.size() == 7 && config.list_RoleSkinData->size() == 10;
        };
        while (!in() && std::chrono::steady_clock::now() < until) phone_.Step();
        if (!in()) return false;
        auto profile = std::make_shared<PlayerData>();
        profile->Init();
        profile->ComMoney = coins;
        DataCenter::Ins().player_data = profile;
        DataCenter::Ins().SelectRoleIndex = 1;
        return true;
    }

    PlayerData& Profile() { return *DataCenter::Ins().player_data; }
    RoleSkinData& Skin(int number) { return *(*Profile().ListRoleSkinS)[static_cast<size_t>(number - 1)]; }

    /// Taps the centre of a control as drawn.
    void TapOn(eng::Transform* t) {
        ASSERT_NE(t, nullptr);
        auto* rect = t->gameObject().GetComponent<eng::RectTransform>();
        ASSERT_NE(rect, nullptr);
        const eng::Vec2 at = testkit::CentreOf(*rect);
        ASSERT_GE(at.x, 0) << t->gameObject().name();
        phone_.Tap(at);
    }
    void TapOn(eng::Component* c) {
        ASSERT_NE(c, nullptr);
        TapOn(&c->transform());
    }
    void TapNamed(eng::Component* panel, const char* name) {
        ASSERT_NE(panel, nullptr);
        TapOn(panel->transform().FindDeep(name));
    }

    /// Saves the screen when SNOOZE_TEST_SHOTS names a folder (to look at it).
    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("SNOOZE_TEST_SHOTS"))
            phone_.Screen().Save(std::string(dir) + "/" + name + ".png");
    }

private:
    testkit::Phone phone_;
    eng::GameObject* root_ = nullptr;
};

using testkit::PanelOf;

}  // namespace menu_test
