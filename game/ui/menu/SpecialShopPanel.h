#pragma once
// SpecialShopPanel: the special shop of the main menu. It lists the seven pre-game props
// (SpecialData rows 0..6) as Special_obj entries; a prop bought with the profile's coins, or
// given free through the video badge when the coins fall short, is noted for the next match
// (DataCenter.pre_PropData). After each purchase (LocalMsg::BuyForSpecialShop) every entry is
// built again, so prices and "已获取" follow the coins and the notes.
//
// Template layout (UIPanel/SpecialShopPanel), by child position: 1 btn_ShopClose, 2 the scroll
// view whose child 0 is its content (the entries' parent). By name: txt_Coins, the profile's coins.
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/core/MessageManager.h"
#include "game/core/UiBase.h"

class Special_obj;

class SpecialShopPanel : public UiBase {
public:
    static constexpr int kItems = 7;

    void InitPanel() override;
    void Show() override;
    void Hide() override;
    void OnRefreshShop(MsgNone obj);

    /// The entries on show, in list order.
    std::vector<Special_obj*> Entries() const;
    bool Shown() const { return _canvasGroup && _canvasGroup->alpha > 0; }

private:
    void ClearEntries();

    eng::Ref<eng::GameObject> specialContent;
    eng::Ref<eng::Text> txt_Coins;
    BusSubscriptions listeners_;  // for the run (panels are kept)
};
