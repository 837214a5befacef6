#pragma once
// Special_obj: the entry card of a special item. In the build menu it is a random building's
// collect entry: the building's picture, name and description and one button that pays the
// building's coins or power once, closes the menu and removes the building. In the special
// shop it is a pre-game prop on sale: the price in the profile's coins when they reach it, else
// the video badge (the prop is then given at once, free), or "已获取" once it is noted for the
// next match. A purchase notes the prop in DataCenter.pre_PropData and broadcasts
// LocalMsg::BuyForSpecialShop.
//
// Template layout ("UiPrefab/Special_obj"):
//   child 0 -> 0 -> 0  icon             child 1 -> 0  name
//   child 2            first description  child 3  second description
//   child 4 -> 0       the button: its child 0 the video badge, 1 the price / state label
//                      (whose child 0 is a coin icon)
#include <functional>

#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"

class OtherBuildData;
class SpecialData;

class Special_obj : public eng::Component {
public:
    using Action = std::function<void()>;

    /// The collect entry of a random building with row `data`; `del` removes the building.
    void CheckOtherBuild(OtherBuildData* data, Action del);
    /// The shop entry of item row `data`, which notes prop slot `index`; `isBuild`: the random
    /// building item (slot 6).
    void InitSpecial(SpecialData* data, int index, bool isBuild);

    /// The price was within the profile's coins when the entry was filled.
    bool IsLook() const { return isLook; }
    /// The prop is already noted for the next match.
    bool IsGet() const { return isGet; }
    /// The video badge is shown (a free offer).
    bool BadgeShown() const;

    // What the entry shows (tests read the drawn labels through these).
    eng::Image* Icon() const { return img_icon.get(); }
    eng::Text* Name() const { return txt_name.get(); }
    eng::Text* Des1() const { return txt_des1.get(); }
    eng::Text* Des2() const { return txt_des2.get(); }
    eng::Text* MoneyText() const { return txt_money.get(); }
    eng::Button* GetButton() const { return btn_get.get(); }

private:
    void Awake() override;
    void Bind();
    void GrantSpecial();

    eng::Ref<eng::Image> img_icon;
    eng::Ref<eng::Text> txt_name, txt_des1, txt_des2, txt_money;
    eng::Ref<eng::Button> btn_get;
    eng::Ref<eng::Image> img_get;
    eng::Ref<eng::GameObject> obj_Look;
    SpecialData* _data = nullptr;  // owned by the item table
    int index_ = -1;
    bool isBuild_ = false;
    bool isLook = false;
    bool isGet = false;
    bool bound = false;
    bool paid = false;
};
