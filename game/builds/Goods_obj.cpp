/*
 * Shows one Offer as a menu entry and carries out its purchase or sale. SetOffer finds the
 * template's parts, writes the labels, hides either the prices or the video badge, and wires the
 * buttons. A press on the main button then goes through Charge, the offer's action and the closing
 * of the menu, in that order, while the sell button has its own path that pays coins back. Parts
 * are found by child position, so reordering the template's children breaks the entry.
 */
#include "game/builds/Goods_obj.h"

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "engine/time/Time.h"
#include "game/builds/BuildEvents.h"
#include "game/core/MessageManager.h"
#include "game/core/MyTools.h"
#include "game/core/PanelParts.h"
#include "game/core/ResManager.h"
#include "game/core/UiManager.h"
#include "game/world/DataCenter.h"

namespace {
using panel_parts::Child;
using panel_parts::On;
using panel_parts::SetShown;
using panel_parts::SetText;

// Adds a group where the template has none, so a part can be hidden by alpha while its object
// stays active. A missing child gives nullptr, which SetAlpha accepts.
eng::CanvasGroup* GroupOn(eng::Transform* t) {
    if (!t) return nullptr;
    auto* g = t->gameObject().GetComponent<eng::CanvasGroup>();
    return g ? g : t->gameObject().AddComponent<eng::CanvasGroup>();
}

void SetAlpha(eng::CanvasGroup* g, float a) {
    if (g) g->alpha = a;
}

void CloseMenu() { UiManager::Ins().CloseUI(PanelName::ClickTipsPanel); }
void Tip(const char* text) { MessageManager::Ins().BroadCast(LocalMsg::ShowTipsText, std::string(text)); }

}  // namespace

void Goods_obj::Awake() { Bind(); }

// Called from both Awake and SetOffer, so the parts are found whichever comes first. The flag is
// set before the lookups: a template that does not fit is reported once and not searched again.
void Goods_obj::Bind() {
    if (bound) return;
    bound = true;
    eng::Transform& root = transform();
    img_icon = On<eng::Image>(Child(Child(Child(&root, 0), 0), 0));
    txt_name = On<eng::Text>(Child(Child(&root, 1), 0));
    txt_Leven = On<eng::Text>(Child(&root, 4));
    txt_des = On<eng::Text>(Child(&root, 2));
    eng::Transform* click = Child(Child(&root, 3), 0);
    eng::Transform* clear = Child(Child(&root, 3), 1);
    btn_click = On<eng::Button>(click);
    btn_clear = On<eng::Button>(clear);
    txt_Money = On<eng::Text>(Child(click, 0));
    txt_clear = On<eng::Text>(Child(clear, 0));
    txt_Power = On<eng::Text>(Child(click, 1));
    eng::Transform* video = Child(click, 2);
    txt_Video = On<eng::Text>(Child(video, 0));
    img_video = GroupOn(video);
    img_money = GroupOn(Child(click, 0));
    img_power = GroupOn(Child(click, 1));
    if (!btn_click || !img_icon || !txt_name)
        eng::Log::Error("Goods_obj: the entry template is not laid out as expected");
}

// Also false when a parent is inactive, even if the button itself is switched on.
bool Goods_obj::SellShown() const { return btn_clear && btn_clear->gameObject().activeInHierarchy(); }
bool Goods_obj::PricesShown() const { return img_money && img_money->alpha > 0 && img_power && img_power->alpha > 0; }
bool Goods_obj::VideoShown() const { return img_video && img_video->alpha > 0; }

void Goods_obj::ShowSell(bool on) { SetShown(btn_clear.get(), on); }

void Goods_obj::SetIcon(const std::string& path, float sizeScale) {
    eng::Image* icon = img_icon.get();
    if (!icon) return;
    icon->SetSprite(ResManager::FullPath(path, ResFile::Img));
    if (sizeScale > 0) MyTools::SetImageSize(icon, sizeScale);
}

// Replaces the listener instead of adding one; otherwise a second fill would run both offers on
// one press.
void Goods_obj::OnMain(Action onPress) {
    eng::Button* b = btn_click.get();
    if (!b) return;
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(std::move(onPress));
}

void Goods_obj::SetSell(const Offer::Sale& sale) {
    ShowSell(true);
    const float refund = sale.refund;
    SetText(txt_clear.get(), fmt::format("{}", refund));
    eng::Button* b = btn_clear.get();
    if (!b) return;
    b->onClick.RemoveAllListeners();
    // The values are captured by copy because the button is pressed long after the Offer passed in
    // may be gone. `kind` is a string_view, so only the view is copied and its text must outlive
    // the button.
    b->onClick.AddListener([kind = sale.kind, refund, cancel = sale.sell] {
        // The cast drops any fraction: a refund of 12.5 adds 12 coins.
        DataCenter::Ins().AddMoney(static_cast<int>(refund));
        BuildEvents::Report("sell", kind, -1, nullptr);
        if (cancel) cancel();
        CloseMenu();
    });
}

namespace {

/// Charges the offer's price by its rule; false (with the tip and the shortage) when the purse
/// cannot pay it.
bool Charge(const Offer& o) {
    DataCenter& dc = DataCenter::Ins();
    MessageManager& bus = MessageManager::Ins();
    switch (o.charge) {
        case Offer::Charge::Coins:
            if (dc.CheckPayMoney(o.money)) return true;
            Tip("金币不足");
            // A shortage of coins is sent as 1 and one of power as 2; where both prices count,
            // ShortOf chooses the value.
            bus.BroadCast(LocalMsg::PayShort, 1);
            return false;
        case Offer::Charge::CoinsAndPower:
            if (dc.CheckPayRes(o.money, o.power)) return true;
            Tip("资源不足");
            bus.BroadCast(LocalMsg::PayShort, dc.ShortOf(o.money, o.power));
            return false;
        case Offer::Charge::Power:
            if (dc.CheckPayPower(o.power)) return true;
            Tip("能量不足");
            bus.BroadCast(LocalMsg::PayShort, 2);
            return false;
        case Offer::Charge::Advert:
            // The offer's video would pause the game; the reward is granted at once.
            eng::Time::SetTimeScale(0);
            eng::Time::SetTimeScale(1);
            return true;
        case Offer::Charge::Free: return true;
    }
    // Reached only by a value outside the enum; nothing is granted then.
    return false;
}

}  // namespace

void Goods_obj::SetOffer(const Offer& o) {
    Bind();
    gameObject().SetActive(true);
    // An empty icon name keeps the picture the template came with.
    if (!o.icon.empty()) SetIcon(o.icon, o.iconScale);
    SetText(txt_name.get(), o.name);
    if (o.showDetails) {
        SetText(txt_Leven.get(), o.levelLine);
        SetText(txt_des.get(), o.des);
    } else {
        SetShown(txt_Leven.get(), false);
        SetShown(txt_des.get(), false);
    }
    if (o.charge != Offer::Charge::Free) {
        SetText(txt_Money.get(), std::to_string(o.money));
        SetText(txt_Power.get(), std::to_string(o.power));
    }
    if (!o.badgeText.empty()) SetText(txt_Video.get(), o.badgeText);
    // Alphas are only lowered here and not raised again, so an entry suits a single fill. Giving a
    // paid offer and then a free one to the same entry would leave the badge and both prices
    // hidden.
    if (o.Paid()) {
        SetAlpha(img_video.get(), 0);
    } else {
        SetAlpha(img_money.get(), 0);
        SetAlpha(img_power.get(), 0);
    }
    if (o.sale) SetSell(*o.sale);
    else ShowSell(false);
    // The whole offer is copied into the listener, so its callbacks live as long as the button
    // keeps it. When Charge fails, the action does not run and the menu stays open, letting the
    // player choose another entry.
    OnMain([o] {
        if (!Charge(o)) return;
        if (o.action) o.action();
        if (o.closesMenu) CloseMenu();
    });
}

void Goods_obj::LookCancel() {
    eng::Time::SetTimeScale(1);
    Tip("广告取消");
}
