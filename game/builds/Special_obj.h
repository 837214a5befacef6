#pragma once
// Special_obj: the entry card of a special item. In the build menu it is a random building's
// collect entry: the building's picture, name and description and one button that pays the
// building's coins or power once, closes the menu and removes the building.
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

class Special_obj : public eng::Component {
public:
    using Action = std::function<void()>;

    /// The collect entry of a random building with row `data`; `del` removes the building.
    void CheckOtherBuild(OtherBuildData* data, Action del);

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

    eng::Ref<eng::Image> img_icon;
    eng::Ref<eng::Text> txt_name, txt_des1, txt_des2, txt_money;
    eng::Ref<eng::Button> btn_get;
    eng::Ref<eng::Image> img_get;
    eng::Ref<eng::GameObject> obj_Look;
    bool bound = false;
    bool paid = false;
};
