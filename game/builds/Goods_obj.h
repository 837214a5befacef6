#pragma once
// Goods_obj: one entry of the build menu. It shows an icon, a name, a level line, a
// description and a main button with the coin and power prices; turret and generator entries
// also have a sell button. It shows one Offer (game/builds/Offer.h), whatever building made it:
// a paid one charges the listed price, a free one (with the video badge) grants at once.
// Filled once, never changed.
//
// Template layout ("UiPrefab/Goods_obj"):
//   child 0 -> 0 -> 0  icon             child 1 -> 0  name      child 2  description
//   child 3 -> 0       main button: its child 0 coin price, 1 power price, 2 video badge (child 0 its text)
//   child 3 -> 1       sell button: its child 0 the sell price
//   child 4            level line
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "game/builds/Offer.h"

class Goods_obj : public eng::Component {
public:
    using Action = std::function<void()>;

    /// Fills the entry with `offer`: its labels and icon, its prices or the video badge, the sale
    /// button when it has one; the main button charges by the offer's rule, then runs its action
    /// and closes the menu.
    void SetOffer(const Offer& offer);
    void LookCancel();

    // What the entry shows (tests read the drawn labels through these).
    eng::Image* Icon() const { return img_icon.get(); }
    eng::Text* Name() const { return txt_name.get(); }
    eng::Text* Level() const { return txt_Leven.get(); }
    eng::Text* Des() const { return txt_des.get(); }
    eng::Text* MoneyText() const { return txt_Money.get(); }
    eng::Text* PowerText() const { return txt_Power.get(); }
    eng::Text* SellText() const { return txt_clear.get(); }
    eng::Text* VideoText() const { return txt_Video.get(); }
    eng::Button* MainButton() const { return btn_click.get(); }
    eng::Button* SellButton() const { return btn_clear.get(); }
    /// The sell button is shown; the prices / the video badge are visible (alpha above 0).
    bool SellShown() const;
    bool PricesShown() const;
    bool VideoShown() const;

private:
    void Awake() override;
    void Bind();
    void ShowSell(bool on);
    void SetIcon(const std::string& path, float sizeScale);
    /// The sell button: gives the sale's refund, reports it, runs its action, closes the menu.
    void SetSell(const Offer::Sale& sale);
    void OnMain(Action onPress);

    eng::Ref<eng::Image> img_icon;
    eng::Ref<eng::Text> txt_name, txt_Leven, txt_des;
    eng::Ref<eng::Button> btn_click, btn_clear;
    eng::Ref<eng::Text> txt_Money, txt_clear, txt_Power, txt_Video;
    eng::Ref<eng::CanvasGroup> img_video, img_money, img_power;
    bool bound = false;
};
