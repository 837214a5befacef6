/*
 * Fills one card from a template and acts on its button, in one of two modes. CheckOtherBuild
 * shows a building's yield, and a press pays it, removes the building and closes the menu.
 * InitSpecial shows a shop item as taken, priced or free, and a press leads to GrantSpecial, which
 * notes the prop, saves and broadcasts. Awake hides the price label, so a card has to be filled
 * after it. The flags paid and isGet hold each mode to one payout per card.
 */
#include "game/builds/Special_obj.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "engine/time/Random.h"
#include "engine/ui/RectTransform.h"
#include "game/builds/BuildEvents.h"
#include "game/config/ConfigData.h"
#include "game/core/MyTools.h"
#include "game/core/PanelParts.h"
#include "game/core/ResManager.h"
#include "game/core/UiManager.h"
#include "game/profile/PlayerData.h"
#include "game/profile/Pre_PropData.h"
#include "game/profile/Progress.h"
#include "game/world/DataCenter.h"

namespace {
using panel_parts::Child;
using panel_parts::On;
using panel_parts::SetShown;
using panel_parts::SetText;

/// Tall pictures at the card's icon scale would stick out of the icon frame: shrink to fit.
void FitInto(eng::Image* icon, float box) {
    eng::RectTransform& r = icon->rectTransform();
    const eng::Vec2 size = r.sizeDelta();
    const float longest = std::max(size.x, size.y);
    // A 200 x 100 picture in a box of 130 is scaled by 0.65 to 130 x 65; one that already fits
    // keeps its size, so nothing is enlarged.
    if (longest > box) r.SetSizeDelta(size * (box / longest));
}

}  // namespace

void Special_obj::Awake() {
    Bind();
    SetShown(txt_money.get(), false);
}

void Special_obj::Bind() {
    // The flag is set before the lookups, so a part that is not found stays null and is not
    // searched for again.
    if (bound) return;
    bound = true;
    eng::Transform& root = transform();
    img_icon = On<eng::Image>(Child(Child(Child(&root, 0), 0), 0));
    txt_name = On<eng::Text>(Child(Child(&root, 1), 0));
    txt_des1 = On<eng::Text>(Child(&root, 2));
    txt_des2 = On<eng::Text>(Child(&root, 3));
    eng::Transform* button = Child(Child(&root, 4), 0);
    btn_get = On<eng::Button>(button);
    img_get = On<eng::Image>(button);
    if (eng::Transform* look = Child(button, 0)) obj_Look = &look->gameObject();
    txt_money = On<eng::Text>(Child(button, 1));
    if (!btn_get || !img_icon || !txt_name || !txt_money)
        eng::Log::Error("Special_obj: the entry template is not laid out as expected");
}

void Special_obj::CheckOtherBuild(OtherBuildData* data, Action del) {
    Bind();
    if (!data) {
        eng::Log::Error("Special_obj: a collect entry without a building row");
        return;
    }
    if (eng::GameObject* look = obj_Look.get()) look->SetActive(false);
    eng::Text* price = txt_money.get();
    SetShown(price, true);
    SetShown(txt_des2.get(), false);
    // The label names its currency in words, so the coin icon is hidden.
    if (price)
        if (eng::Transform* coin = price->transform().GetChild(0)) coin->gameObject().SetActive(false);
    if (eng::Image* icon = img_icon.get()) {
        icon->SetSprite(ResManager::FullPath(data->path, ResFile::Img));
        MyTools::SetImageSize(icon, 2.6f);
        FitInto(icon, 130);
    }
    SetText(txt_name.get(), data->name);
    SetText(txt_des1.get(), data->des);
    // The flag picks the column: with witch set, money 50 reads "50金币" and the power column is
    // ignored.
    const bool coins = data->witch;
    const int amount = coins ? data->money : data->power;
    SetText(price, coins ? fmt::format("{0}金币", amount) : fmt::format("{0}电力", amount));
    eng::Button* b = btn_get.get();
    if (!b) return;
    // On a refilled card the earlier listener would otherwise run first, pay the earlier row's
    // amount and set paid.
    b->onClick.RemoveAllListeners();
    eng::Ref<Special_obj> self = this;
    b->onClick.AddListener([self, coins, amount, del] {
        Special_obj* entry = self.get();
        // One payment per entry, however many presses reach it before it goes.
        if (!entry || entry->paid) return;
        entry->paid = true;
        const Action remove = del;  // closing the menu destroys this entry and its listener
        if (coins) DataCenter::Ins().AddMoney(amount);
        else DataCenter::Ins().AddPower(amount);
        BuildEvents::Report("collect", "random", -1, nullptr);
        if (remove) remove();
        // Last: closing the menu destroys every entry, this one too.
        UiManager::Ins().CloseUI(PanelName::ClickTipsPanel);
    });
}

// The special shop --------------------------------------------------------------------------

namespace {
/// The prop slot each named item notes (the box and the building item are told apart below).
int SlotOfItem(const std::string& path) {
    static const char* const kNames[] = {"phone", "nail", "part", "boom", "God2"};
    // The position in the list is the slot, so "part" gives 2 and the order must not change. "box"
    // gives -1, which is why GrantSpecial tests for it first.
    for (int k = 0; k < 5; ++k)
        if (path == kNames[k]) return k;
    return -1;
}
constexpr int kBoxSlot = 5;
constexpr int kBuildSlot = 6;
constexpr int kBuildKinds = 8;  // random building rows 0..7
}  // namespace

bool Special_obj::BadgeShown() const { return obj_Look && obj_Look->activeSelf(); }

void Special_obj::InitSpecial(SpecialData* data, int index, bool isBuild) {
    Bind();
    if (!data) {
        eng::Log::Error("Special_obj: a shop entry without an item row");
        return;
    }
    DataCenter& dc = DataCenter::Ins();
    if (!dc.pre_PropData) dc.pre_PropData = std::make_shared<Pre_PropData>();
    const Pre_PropData& props = *dc.pre_PropData;
    eng::Text* price = txt_money.get();
    eng::GameObject* coin =
        price && price->transform().GetChild(0) ? &price->transform().GetChild(0)->gameObject() : nullptr;
    if (eng::Image* icon = img_icon.get()) {
        icon->SetSprite(ResManager::FullPath(data->path, ResFile::Img));
        MyTools::SetImageSize(icon, 1.3f);
        FitInto(icon, 130);
    }
    SetText(txt_name.get(), data->name);
    SetText(txt_des1.get(), data->des);
    SetText(txt_des2.get(), data->des2);
    index_ = index;
    isBuild_ = isBuild;
    eng::Button* b = btn_get.get();
    // Cleared before the test below, so a card already taken is left with no listener.
    if (b) b->onClick.RemoveAllListeners();

    if (index >= 0 && index < static_cast<int>(props.bool_list.size()) && props.bool_list[static_cast<size_t>(index)]) {
        if (eng::GameObject* look = obj_Look.get()) look->SetActive(false);
        SetShown(price, true);
        SetText(price, "已获取");
        if (coin) coin->SetActive(false);
        isGet = true;
        if (eng::Image* img = img_get.get()) img->SetColor({0.5f, 0.5f, 0.5f, 1});
        return;
    }
    _data = data;
    const int cost = data->money;
    const PlayerData* profile = dc.player_data.get();
    const int coins = profile ? profile->ComMoney : 0;
    // Exactly enough coins count: 300 at a price of 300 shows the price, 299 the badge. Without a
    // profile the purse counts as 0.
    isLook = coins >= cost;
    if (isLook) {
        SetText(price, fmt::format("{0}", cost));
        if (coin) coin->SetActive(true);
    }
    if (eng::GameObject* look = obj_Look.get()) look->SetActive(!isLook);
    SetShown(price, isLook);
    if (!b) return;
    eng::Ref<Special_obj> self = this;
    b->onClick.AddListener([self] {
        Special_obj* entry = self.get();
        if (!entry || entry->isGet || !entry->_data) return;
        if (entry->isLook) DataCenter::Ins().CheckPlayerMoney(entry->_data->money);
        // An entry that showed the badge (too few coins) gives the prop free, as an advert would.
        entry->GrantSpecial();
    });
}

void Special_obj::GrantSpecial() {
    // One grant per entry: the shop builds new entries after it.
    isGet = true;
    DataCenter& dc = DataCenter::Ins();
    if (!dc.pre_PropData) dc.pre_PropData = std::make_shared<Pre_PropData>();
    Pre_PropData& props = *dc.pre_PropData;
    // Writes without a range check, so both lists need at least seven places: the highest slot
    // used is 6.
    auto note = [&props](int slot, int number) {
        props.bool_list[static_cast<size_t>(slot)] = true;
        props.num_list[static_cast<size_t>(slot)] = number;
    };
    if (isBuild_) {
        // The row is drawn now, at the grant, and kept as the slot's number.
        note(kBuildSlot, eng::Random::RangeInclusive(0, kBuildKinds - 1));
    } else if (_data->path == "box") {
        // The box gives one of the five named props. With k = 2 and hurt 30, slot 2 holds 30 and
        // slot 5 holds 2; both are marked, so InitSpecial shows both as taken.
        const int k = eng::Random::RangeInclusive(0, 4);
        note(k, _data->hurt);
        note(kBoxSlot, k);
    } else if (const int k = SlotOfItem(_data->path); k >= 0) {
        note(k, _data->hurt);
    } else {
        // Only the note is left out: the saving and the broadcast below still run.
        eng::Log::Error("Special_obj: the item {} notes no prop", _data->path);
    }
    // Paid for now, used at the next lie-down: the coins and the prop go to disk together, so
    // a restart in between loses neither.
    NoteWaitingProps(CurrentProgress(), props);
    // Without a loaded profile nothing is written here, and the note in pre_PropData stays in
    // memory.
    if (MyTools::Ins().ProfileLoaded()) {
        MyTools::Ins().SaveRoleData();
        MyTools::Ins().SaveProgress();
    }
    // Sent last, so handlers find the prop already noted; nothing after it touches this entry,
    // which a rebuilt shop may have destroyed.
    MessageManager::Ins().BroadCast(LocalMsg::BuyForSpecialShop, MsgNone{});
}
