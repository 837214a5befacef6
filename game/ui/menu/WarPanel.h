#pragma once
// WarPanel: the battle pass. An experience bar (full at 3250) with a marker at each level's
// mark, the experience and the day's gains left (" {0} / 3"), the gain button (+50, three times
// a day, then "明天再来看吧"), and a scrolling list of the levels (War_obj), built each time the
// panel is shown and destroyed when it is hidden.
//
// Controls, by object name in UIPanel/WarPanel: txt_Ex, txt_Count, btn_Look, btn_back,
// img_sliderEx (the bar's fill; the siblings after it are the level markers, in level order)
// and Content (the list's container, under the scroll view).
#include <vector>

#include "engine/scene/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/UiBase.h"

class War_obj;

class WarPanel : public UiBase {
public:
    /// The markers' horizontal place: mark / 3250 * kBarLength + kBarStart.
    static constexpr float kBarLength = 748;
    static constexpr float kBarStart = 27;

    void InitPanel() override;
    void Show() override;
    void Hide() override;
    /// The gain button: +50 experience while gains are left today, else the come-back tip.
    void OnLook();

    bool Shown() const;
    /// The entries of the list now (in level order).
    std::vector<War_obj*> Entries() const;

private:
    /// The experience and gains labels and the bar (run up to its length when `animate`).
    void ShowEx(bool animate);
    void ClearEntries();

    eng::Ref<eng::Text> txt_Ex, txt_Count;
    eng::Ref<eng::Image> img_sliderEx;
    eng::Ref<eng::RectTransform> _content;
    int count = 0;
};
