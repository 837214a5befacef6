#pragma once
// War_obj: one level of the battle pass list (UiPrefab/War_obj): the level's experience mark,
// its reward's icon and description, and the claim button. The button reads "点击领取" once the
// pass experience reaches the level's mark and "经验不足" (in the colours the template gives it)
// before; it is hidden once the level is claimed.
//
// Controls, by object name: txt_lv, img_icon, txt_des, btn_Get with its image (img_Get, on the
// button itself) and its label txt_Get.
#include "engine/scene/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "game/config/ConfigData.h"

class War_obj : public eng::Component {
public:
    /// Fills the entry for level `index`; `isShow`: the level is not claimed yet.
    void Init(int index, bool isShow);
    /// Sets the claim button's look for the pass experience now.
    void Ex();
    /// The claim button: claims the level's reward when its mark is reached.
    void Claim();

    const WarData* data = nullptr;
    /// The level cannot be claimed yet (its experience mark is not reached).
    bool notGet = false;
    int Index() const { return index_; }
    bool ClaimShown() const;

    void Awake() override;
    void Update() override;  // keeps the button's look in step with the experience

private:
    void FindParts();

    eng::Ref<eng::Text> txt_lv, txt_des, txt_Get;
    eng::Ref<eng::Image> img_icon, img_Get;
    eng::Ref<eng::Button> btn_Get;
    eng::Color oldColr, oldtxt;
    int index_ = -1;
    bool found_ = false;
    int shownState_ = -1;  // the look last set: 0 claimable, 1 not yet
};
