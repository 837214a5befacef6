#include "game/builds/Special_obj.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/builds/BuildEvents.h"
#include "game/config/ConfigData.h"
#include "game/core/MyTools.h"
#include "game/core/ResManager.h"
#include "game/core/UiManager.h"
#include "game/world/DataCenter.h"

namespace {

eng::Transform* Child(eng::Transform* t, int i) { return t ? t->GetChild(i) : nullptr; }

template <class T>
T* On(eng::Transform* t) {
    return t ? t->gameObject().GetComponent<T>() : nullptr;
}

void SetText(eng::Text* t, std::string s) {
    if (t) t->SetText(std::move(s));
}

void SetShown(eng::Component* c, bool on) {
    if (c) c->gameObject().SetActive(on);
}

/// Tall pictures at the card's icon scale would stick out of the icon frame: shrink to fit.
void FitInto(eng::Image* icon, float box) {
    eng::RectTransform& r = icon->rectTransform();
    const eng::Vec2 size = r.sizeDelta();
    const float longest = std::max(size.x, size.y);
    if (longest > box) r.SetSizeDelta(size * (box / longest));
}

}  // namespace

void Special_obj::Awake() {
    Bind();
    SetShown(txt_money.get(), false);
}

void Special_obj::Bind() {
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
    if (price)
        if (eng::Transform* coin = price->transform().GetChild(0)) coin->gameObject().SetActive(false);
    if (eng::Image* icon = img_icon.get()) {
        icon->SetSprite(ResManager::FullPath(data->path, ResFile::Img));
        MyTools::SetImageSize(icon, 2.6f);
        FitInto(icon, 130);
    }
    SetText(txt_name.get(), data->name);
    SetText(txt_des1.get(), data->des);
    const bool coins = data->witch;
    const int amount = coins ? data->money : data->power;
    SetText(price, coins ? fmt::format("{0}金币", amount) : fmt::format("{0}电力", amount));
    eng::Button* b = btn_get.get();
    if (!b) return;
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
