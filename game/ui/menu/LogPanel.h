#pragma once
// LogPanel: the daily login reward. Seven day slots show the cycle (the days already taken in
// this streak carry a taken mark); two buttons take today's reward, plain or doubled (granted at
// once, no advert), save the profile and close the panel. The main menu's daily check opens it
// once a day; the day offered is fixed when the panel is made (once per run).
//
// Controls, by object name in UIPanel/LogPanel: obj_Days with the seven slots as its children in
// day order, each holding img_Icon (the picture; its child 0 is the taken mark), txt_Text2 (the
// reward's kind) and txt_Text1 (its amount, or the skin's number), and optionally img_Today
// (shown on the day offered, glowing); btn_Get and btn_Doule; optionally obj_Sheet, the card
// that pops in when the panel is shown.
#include <array>

#include "engine/scene/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "game/core/UiBase.h"

class LogPanel : public UiBase {
public:
    static constexpr int kSlots = 7;

    void InitPanel() override;
    void Show() override;
    void Hide() override;
    /// Grants the reward of day `dayCount` (0..6), doubled or not, then saves and hides.
    void GetDayAward(int dayCount, bool isDouble);

    /// The day of the cycle this panel offers (0..6).
    int DayCount() const { return dayCount; }
    bool Shown() const;

private:
    struct Slot {
        eng::Ref<eng::Image> picture;
        eng::Ref<eng::GameObject> taken;
        eng::Ref<eng::Text> kind, amount;
        eng::Ref<eng::GameObject> today;
    };
    void FillSlot(int i, Slot& slot);

    std::array<Slot, kSlots> slots_;
    eng::Ref<eng::GameObject> _sheet;  // the card and everything on it (pops in when shown)
    int dayCount = 0;
    bool taken_ = false;  // one reward per panel, which lives for the run
};
