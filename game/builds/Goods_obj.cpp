#include "game/builds/Goods_obj.h"

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "engine/time/Time.h"
#include "game/builds/BuildEvents.h"
#include "game/builds/Floor_F.h"
#include "game/config/ConfigData.h"
#include "game/config/ConfigTools.h"
#include "game/core/MessageManager.h"
#include "game/core/MyTools.h"
#include "game/core/PanelParts.h"
#include "game/core/ResManager.h"
#include "game/core/UiManager.h"
#include "game/roles/RoleManager.h"
#include "game/world/DataCenter.h"

namespace {
using panel_parts::Child;
using panel_parts::On;
using panel_parts::SetShown;
using panel_parts::SetText;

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

void Goods_obj::OnMain(Action onPress) {
    eng::Button* b = btn_click.get();
    if (!b) return;
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(std::move(onPress));
}

void Goods_obj::SetSell(const char* kind, int price, Action cancel) {
    ShowSell(true);
    const float refund = static_cast<float>(price) * 0.8f;
    SetText(txt_clear.get(), fmt::format("{}", refund));
    eng::Button* b = btn_clear.get();
    if (!b) return;
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([kind, refund, cancel] {
        DataCenter::Ins().AddMoney(static_cast<int>(refund));
        BuildEvents::Report("sell", kind, -1, nullptr);
        if (cancel) cancel();
        CloseMenu();
    });
}

// Build entries --------------------------------------------------------------------------------

void Goods_obj::CreatWhatBuild(int count, Action action, Floor_F* obj) {
    Bind();
    gameObject().SetActive(true);
    ShowSell(false);
    SetAlpha(img_video.get(), 0);
    ConfigTools& cfg = ConfigTools::Ins();
    DataParent* row = nullptr;
    if (count == 0) {
        BatteryData* b = cfg.GetBatteryData(0);
        if (b) SetText(txt_Leven.get(), fmt::format("攻击力: {0}", b->attack));
        row = b;
    } else if (count == 1) {
        CassetteData* c = cfg.GetCassetteData(0);
        if (c) SetText(txt_Leven.get(), fmt::format("生成: {0}电力/秒", c->PdPower()));
        row = c;
    }
    if (!row) return;  // only turret and generator are built on a tile
    SetIcon(row->path, 0);
    SetText(txt_name.get(), row->name);
    SetText(txt_des.get(), row->des);
    SetText(txt_Money.get(), std::to_string(row->money));
    SetText(txt_Power.get(), std::to_string(row->power));
    eng::Ref<Floor_F> floor = obj;
    const bool turret = count == 0;
    const int price = row->money;
    OnMain([floor, turret, price, action] {
        if (!DataCenter::Ins().CheckPayMoney(price)) {
            Tip("金币不足");
            MessageManager::Ins().BroadCast(LocalMsg::PayShort, 1);
            return;
        }
        // The power price is shown but not charged.
        ConfigTools& c = ConfigTools::Ins();
        if (Floor_F* f = floor.get()) {
            if (turret) RoleManager::Ins().CreatBuildObj(f, c.GetBatteryData(0), nullptr, nullptr);
            else RoleManager::Ins().CreatCassetteObj(f, c.GetCassetteData(0), nullptr, nullptr);
        }
        if (action) action();
    });
}

// Upgrade pairs ----------------------------------------------------------------------------------

namespace {
/// The pay entry's button: charge, then the object's upgrade, then close.
Goods_obj::Action PayThenRun(int money, int power, Goods_obj::Action callback) {
    return [money, power, callback] {
        if (!DataCenter::Ins().CheckPayRes(money, power)) {
            Tip("资源不足");
            MessageManager::Ins().BroadCast(LocalMsg::PayShort, DataCenter::Ins().ShortOf(money, power));
            return;
        }
        if (callback) callback();
        CloseMenu();
    };
}
}  // namespace

void Goods_obj::InitLeveBattery(Action callback, Action cancel, int leven, bool LookVideo) {
    Bind();
    gameObject().SetActive(true);
    ConfigTools& cfg = ConfigTools::Ins();
    BatteryData* old = cfg.GetBatteryData(leven);
    BatteryData* next = cfg.GetBatteryData(leven + 1);
    if (!old || !next) return;
    SetIcon(next->path, 2);
    SetText(txt_name.get(), next->name);
    SetText(txt_des.get(), next->des);
    SetText(txt_Leven.get(), fmt::format("攻击力: {0}", next->attack));
    SetText(txt_Money.get(), std::to_string(next->money));
    SetText(txt_Power.get(), std::to_string(next->power));
    SetSell("turret", old->money, std::move(cancel));
    PriceOrFree(LookVideo, next->money, next->power, std::move(callback));
}

void Goods_obj::InitLeveCasette(Action callback, Action cancel, int leven, bool LookVideo) {
    Bind();
    gameObject().SetActive(true);
    ConfigTools& cfg = ConfigTools::Ins();
    CassetteData* old = cfg.GetCassetteData(leven);
    CassetteData* next = cfg.GetCassetteData(leven + 1);
    if (!old || !next) return;
    SetIcon(next->path, 2);
    SetText(txt_name.get(), next->name);
    SetText(txt_des.get(), next->des);
    SetText(txt_Leven.get(), fmt::format("电力: {0}电力/秒", next->PdPower()));
    SetText(txt_Money.get(), std::to_string(next->money));
    SetText(txt_Power.get(), std::to_string(next->power));
    SetSell("generator", old->money, std::move(cancel));
    PriceOrFree(LookVideo, next->money, next->power, std::move(callback));
}

void Goods_obj::InitLeveChair(Action callback, Action, int leven, bool LookVideo) {
    Bind();
    gameObject().SetActive(true);
    ConfigTools& cfg = ConfigTools::Ins();
    ChairData* old = cfg.GetChairData(leven);
    ChairData* next = cfg.GetChairData(leven + 1);
    if (!old || !next) return;
    SetIcon(next->path, 2);
    SetText(txt_name.get(), next->name);
    SetText(txt_des.get(), next->des);
    SetText(txt_Leven.get(), fmt::format("生成:{0}金币/秒", next->PdMoney()));
    // A bed costs the price of the level it leaves.
    SetText(txt_Money.get(), std::to_string(old->money));
    SetText(txt_Power.get(), std::to_string(old->power));
    ShowSell(false);
    PriceOrFree(LookVideo, old->money, old->power, std::move(callback));
}

void Goods_obj::InitLeveDoor(Action callback, Action, int leven, bool LookVideo) {
    Bind();
    gameObject().SetActive(true);
    ConfigTools& cfg = ConfigTools::Ins();
    DoorData* old = cfg.GetDoorData(leven);
    DoorData* next = cfg.GetDoorData(leven + 1);
    if (!old || !next) return;
    SetIcon(next->path, 1.8f);
    SetText(txt_name.get(), next->name);
    SetText(txt_des.get(), next->des);
    SetText(txt_Leven.get(), fmt::format("最大生命值: {}", next->blood));
    // A door costs the price of the level it leaves.
    SetText(txt_Money.get(), std::to_string(old->money));
    SetText(txt_Power.get(), std::to_string(old->power));
    ShowSell(false);
    PriceOrFree(LookVideo, old->money, old->power, std::move(callback));
}

void Goods_obj::PriceOrFree(bool paid, int money, int power, Action callback) {
    if (paid) {
        SetAlpha(img_video.get(), 0);
        OnMain(PayThenRun(money, power, std::move(callback)));
    } else {
        LookVideoLv(std::move(callback));
    }
}

void Goods_obj::LookVideoLv(Action callback) {
    SetAlpha(img_money.get(), 0);
    SetAlpha(img_power.get(), 0);
    OnMain([callback] {
        // The offer's video would pause the game; the reward is granted at once.
        eng::Time::SetTimeScale(0);
        eng::Time::SetTimeScale(1);
        if (callback) callback();
        CloseMenu();
    });
}

void Goods_obj::LookCancel() {
    eng::Time::SetTimeScale(1);
    Tip("广告取消");
}

// Repairs ------------------------------------------------------------------------------------------

void Goods_obj::FixDoor(Action callback, int leven) {
    Bind();
    gameObject().SetActive(true);
    if (DoorData* row = ConfigTools::Ins().GetDoorData(leven)) {
        SetIcon(row->path, 0);
        SetText(txt_name.get(), row->name);
        SetText(txt_des.get(), row->des);
    }
    SetText(txt_Leven.get(), "恢复全部生命值");
    SetText(txt_Video.get(), "恢复全部");
    SetAlpha(img_money.get(), 0);
    SetAlpha(img_power.get(), 0);
    ShowSell(false);
    OnMain([callback] {
        if (callback) callback();
        CloseMenu();
    });
}

void Goods_obj::FixBuild(Action callback) {
    Bind();
    SetAlpha(img_video.get(), 0);
    SetIcon("FixUI", 2);
    SetText(txt_name.get(), "修复");
    SetShown(txt_Leven.get(), false);
    SetShown(txt_des.get(), false);
    SetText(txt_Money.get(), "0");
    SetText(txt_Power.get(), std::to_string(FixMoney));
    ShowSell(false);
    const int price = FixMoney;
    OnMain([price, callback] {
        if (!DataCenter::Ins().CheckPayPower(price)) {
            Tip("能量不足");
            MessageManager::Ins().BroadCast(LocalMsg::PayShort, 2);
            return;
        }
        if (callback) callback();
        CloseMenu();
    });
}
