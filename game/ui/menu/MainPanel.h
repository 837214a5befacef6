#pragma once
// MainPanel: the home screen between matches. It shows the coins, the rare tokens, the best
// wave and the selected skin; it chooses normal or endless mode and starts a match; it opens
// the wardrobe, the battle pass, the special shop, the settings view and the notice view.
// Its first opening of a run runs the daily check (which may open the daily login panel) and
// resets the selections kept between matches (mode, skin, pre-game props).
//
// Controls, by object name in UIPanel/MainPanel: the nine buttons btn_audioSet, btn_notice,
// btn_ranking, btn_start, btn_shop, btn_pattern, btn_addtable, btn_cloth, btn_war, and
// btn_share; obj_notice (txt_notice, btn_closeNotice, and the link btn_link carrying
// TextYingShi); the notice button's badge is the first child of its first child;
// img_SelectIcon; ImgUp and ImgDown (whose first child shows while it rises); txt_money,
// txt_rare, txt_Round; obj_com, the mode chooser (btn_close, tog_con, tog_endless); txt_mode,
// the chosen mode's name on btn_pattern.
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Hooks.h"
#include "engine/scene/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "game/core/MessageManager.h"
#include "game/core/UiBase.h"

class RoleSkinData;

namespace UIPanel {

class MainPanel : public UiBase, public eng::PointerDownHandler {
public:
    /// The selected skin's picture. Class-wide: the wardrobe redraws it when it closes.
    static eng::Ref<eng::Image> img_SelectIcon;

    void InitPanel() override;
    void Show() override;
    void Hide() override;

    /// LocalMsg::SelectRole: redraws the selected skin's picture and keeps `data` in the profile's
    /// skin list at the place of its own skin number, never over another skin's record.
    void OnSelectRole(RoleSkinData* data);
    /// LocalMsg::RefreshMainPanel: the currency labels again.
    void OnRefreshPanel(MsgNone);
    /// A press on the menu's own background closes the mode chooser once it has been opened.
    void OnPointerDown(const eng::PointerEvent&) override;
    /// The share button: an offline game only notes it in the log.
    void ShareDouYing();

    // What is on screen, for tests.
    bool ChooserShown() const;
    bool NoticeShown() const;
    bool BadgeShown() const;
    std::string RoundText() const;
    std::string MoneyText() const;
    std::string RareText() const;
    std::string ModeText() const;

private:
    void Update() override;
    void OnStart();
    void OnCloth();
    void SetCurrencyLabels();
    void HitIt();
    void HitIt1();
    void ShowTip(const std::string& text);

    eng::Ref<eng::GameObject> obj_notice, obj_com, badge, imgDownGlow;
    eng::Ref<eng::Text> txt_notice, txt_money, txt_rare, txt_Round;
    eng::Ref<eng::Text> txt_mode;  // the chosen mode, on the chooser's button
    eng::Ref<eng::RectTransform> ImgUp, ImgDown;
    eng::Ref<eng::Toggle> tog_con, tog_endless;
    eng::Vec2 up, down;
    bool loginOpened_ = false;    // the daily check opened the daily login panel, not yet placed
    BusSubscriptions listeners_;  // for the run (the menu is never destroyed in a game)
};

/// The notice view's link: opens the notice document's address (a shipped setting,
/// Config/Notice.json "address") in the device's browser; only web addresses open.
class TextYingShi : public eng::Component {
public:
    /// Where the address is read from (asset path without extension).
    static constexpr const char* kSetting = "Config/Notice";
    void Tiao();
    /// The address from the setting ("" when it is missing or not text).
    static std::string Address();
    /// The notice's own text from the same setting ("" when it has none).
    static std::string NoticeText();

private:
    void Start() override;
};

}  // namespace UIPanel
