#pragma once
// SelectRole_obj: one skin's entry, showing how the player holds it: "剩余:{n}次" uses left,
// "剩余:{n}天/时/分" of a rental, "看广告获取" when locked. Its select button shows the `use` face
// when the skin can be played and the `look` face (an advert) when it is locked.
//
// Template layout ("UiPrefab/SelectRole_obj"), by child position:
//   0 icon   1 select button (its child 0 the `look` face, child 1 the `use` face)   2 txtTime
//
// Pressing select sends LocalMsg::SelectRole with the skin's own record (its Path names the
// skin); on a locked skin it first tells "看个广告" and grants one use.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"

class RoleSkinData;

class SelectRole_obj : public eng::Component {
public:
    /// The entry of element `index` of the profile's skin list.
    void InitRole(int index);
    /// Judges the skin again (a rental that has ended is locked here) and shows the result.
    void RefreshSelect();

    RoleSkinData* Data() const { return data; }
    bool NeedLook() const { return needLook; }
    eng::Text* TimeText() const { return txtTime.get(); }
    eng::Button* SelectButton() const { return btn_select.get(); }

private:
    void Awake() override;
    void Bind();
    void OnSelect();

    RoleSkinData* data = nullptr;  // owned by the profile's skin list
    bool needLook = false;
    eng::Ref<eng::Image> img_icon;
    eng::Ref<eng::Button> btn_select;
    eng::Ref<eng::GameObject> obj_look, obj_use;
    eng::Ref<eng::Text> txtTime;
    bool bound = false;
};
