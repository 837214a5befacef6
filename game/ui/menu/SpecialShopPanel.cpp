/*
 * Builds the shop's list from the item table at every Show and destroys it at every Hide, so an
 * entry never carries old prices into the next visit. InitPanel finds the list's parent, the coin
 * label and the close button once and must come before Show, which builds nothing without that
 * parent. A purchase message runs Hide and then Show, so one path serves both opening and
 * refreshing.
 */
#include "game/ui/menu/SpecialShopPanel.h"

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/Widgets.h"
#include "game/builds/Special_obj.h"
#include "game/config/ConfigTools.h"
#include "game/core/PanelParts.h"
#include "game/core/ResManager.h"
#include "game/profile/PlayerData.h"
#include "game/world/DataCenter.h"

void SpecialShopPanel::InitPanel() {
    UiBase::InitPanel();
    eng::Transform& root = transform();
    eng::Transform* scroll = root.GetChild(2);
    eng::Transform* content = scroll ? scroll->GetChild(0) : nullptr;
    if (content) specialContent = &content->gameObject();
    else eng::Log::Error("SpecialShopPanel: no list under child 2");
    eng::Transform* close = root.GetChild(1);
    eng::Button* b = close ? close->gameObject().GetComponent<eng::Button>() : nullptr;
    if (b) b->onClick.AddListener([this] { Hide(); });
    else eng::Log::Error("SpecialShopPanel: no close button at child 1");
    if (eng::Transform* t = root.FindDeep("txt_Coins")) txt_Coins = t->gameObject().GetComponent<eng::Text>();
    listeners_.Listen(LocalMsg::BuyForSpecialShop, this, &SpecialShopPanel::OnRefreshShop);
}

void SpecialShopPanel::Show() {
    UiBase::Show();
    if (eng::Text* t = txt_Coins.get()) {
        const PlayerData* profile = DataCenter::Ins().player_data.get();
        t->SetText(fmt::format("{0}", profile ? profile->ComMoney : 0));
    }
    eng::GameObject* content = specialContent.get();
    if (!content) return;
    // Opened again while open (the menu's button pressed twice): one list, not two.
    ClearEntries();
    auto tmpl = ResManager::Ins().MyLoad<TemplateAsset>("Special_obj", ResFile::UiPrefab);
    if (!tmpl) return;  // the loader has said why
    ConfigTools& config = ConfigTools::Ins();
    for (int i = 0; i < kItems; ++i) {
        // The size is tested before the lookup, so a short table costs only its missing entries:
        // with 5 rows, items 5 and 6 are logged and items 0 to 4 still appear.
        SpecialData* row = i < static_cast<int>(config.list_SpecialData.size()) ? config.GetSpecialData(i) : nullptr;
        if (!row) {
            eng::Log::Error("SpecialShopPanel: no item row {}", i);
            continue;
        }
        eng::GameObject* obj = eng::InstantiateJson(tmpl->json, &content->transform());
        if (Special_obj* entry = obj ? obj->GetComponent<Special_obj>() : nullptr) entry->InitSpecial(row, i, i == 6);
    }
}

void SpecialShopPanel::Hide() {
    UiBase::Hide();
    ClearEntries();
}

void SpecialShopPanel::ClearEntries() {
    eng::GameObject* content = specialContent.get();
    if (!content) return;
    // Last first. At once: the list is built again in the same frame after a purchase.
    const auto& kids = content->transform().children();
    // `kids` is the live child list, which shrinks with each removal; counting down (2, 1, 0 for
    // three children) keeps the remaining indexes valid. Testing before the decrement also stops
    // the unsigned index from wrapping when the list is empty.
    for (size_t i = kids.size(); i-- > 0;) eng::DestroyImmediate(&kids[i]->gameObject());
}

void SpecialShopPanel::OnRefreshShop(MsgNone) {
    Hide();
    Show();
}

// Children without a Special_obj, or whose entry is already destroyed, are left out, so a position
// here need not equal the item's index.
std::vector<Special_obj*> SpecialShopPanel::Entries() const {
    std::vector<Special_obj*> out;
    if (eng::GameObject* content = specialContent.get())
        for (eng::Transform* t : content->transform().children())
            if (auto* e = t->gameObject().GetComponent<Special_obj>(); e && !e->IsDestroyed()) out.push_back(e);
    return out;
}
