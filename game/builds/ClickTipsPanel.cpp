/*
 * Fills, sizes, places and empties the sheet of offers shown when something in the room is tapped.
 * Offers reach ShowOffers directly or through ShowTips and FixTheDoor, become entries under
 * _content, and then FitSheet picks the sheet's height and picture from the entry count and moves
 * it clear of the player's door. Hide is the common way out: the blank-area tap, the close button,
 * the end of the match and the loss of the watched object all lead there, and it destroys the
 * entries. InitPanel must have found _content before entries can be added.
 */
#include "game/builds/ClickTipsPanel.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/builds/Goods_obj.h"
#include "game/builds/OfferRules.h"
#include "game/builds/Special_obj.h"
#include "game/core/MessageManager.h"
#include "game/core/MyTools.h"
#include "game/core/ResManager.h"
#include "game/core/UiManager.h"
#include "game/world/DataCenter.h"

// Gives null when the loaded panel is not a ClickTipsPanel, so callers test the result.
ClickTipsPanel* ClickTipsPanel::Get() {
    return dynamic_cast<ClickTipsPanel*>(UiManager::Ins().LoadUiBase(PanelName::ClickTipsPanel));
}

void ClickTipsPanel::InitPanel() {
    UiBase::InitPanel();
    // Dropping earlier subscriptions first keeps a repeated InitPanel from closing the menu twice
    // per GameOver message.
    bus_.Clear();
    bus_.Listen(LocalMsg::GameOver, this, &ClickTipsPanel::OnGameOver);
    if (eng::Transform* sheet = transform().FindDeep("Sheet"))
        _sheet = sheet->gameObject().GetComponent<eng::RectTransform>();
    if (eng::Transform* goods = transform().FindDeep("Goods")) {
        _scrollView = goods->gameObject().GetComponentInChildren<eng::ScrollRect>();
        if (eng::ScrollRect* s = _scrollView.get()) _content = s->content.get();
    }
    if (!_content) eng::Log::Error("ClickTipsPanel: no list under \"Goods\"");
    // The sheet's close button does what a tap on the blank area does.
    if (eng::Transform* close = transform().FindDeep("btn_Close"))
        if (auto* b = close->gameObject().GetComponent<eng::Button>())
            b->onClick.AddListener([self = eng::Ref<ClickTipsPanel>(this)] {
                if (ClickTipsPanel* p = self.get()) p->OnPointerDown({});
            });
    // Publishes this panel as the current one; OnDestroy withdraws it.
    MyTools::Ins()._BuildPanel = this;
}

void ClickTipsPanel::OnDestroy() {
    bus_.Clear();
    // Cleared only while it still points here, so a newer panel that has registered itself is not
    // wiped out by the old one going away.
    if (MyTools::Ins()._BuildPanel == this) MyTools::Ins()._BuildPanel = nullptr;
}

void ClickTipsPanel::Show() { UiBase::Show(); }

// Two fields are needed because watched_ becomes empty both when nothing is watched and when the
// subject is destroyed. watching_ tells the cases apart: true with an empty watched_ means the
// subject has gone. Passing null ends the watch.
void ClickTipsPanel::Watch(eng::GameObject* subject) {
    watched_ = subject;
    watching_ = subject != nullptr;
}

void ClickTipsPanel::Update() {
    if (!watching_ || watched_) return;
    // Cleared before anything else so that the loss of a subject is handled once, even if the menu
    // is already hidden.
    watching_ = false;
    if (!IsShown()) return;
    MessageManager::Ins().BroadCast(LocalMsg::OnShowSelect, MsgNone{});
    Hide();
}

void ClickTipsPanel::Hide() {
    UiBase::Hide();
    watching_ = false;
    watched_.reset();
    // At once, so a menu opened again in the same frame lists only the new entries.
    if (eng::RectTransform* c = _content.get()) {
        // Walks a copy of the child list, because destroying an entry removes it from its parent's
        // children.
        std::vector<eng::Transform*> entries = c->transform().children();
        for (eng::Transform* entry : entries) eng::DestroyImmediate(&entry->gameObject());
    }
}

// All three conditions must hold, so a panel that is visible but takes no input does not count as
// shown.
bool ClickTipsPanel::IsShown() const { return _canvasGroup && _canvasGroup->blocksRaycasts && _canvasGroup->alpha > 0; }

int ClickTipsPanel::EntryCount() const {
    eng::RectTransform* c = _content.get();
    if (!c) return 0;
    return c->transform().childCount();
}

// The argument is ignored: the menu closes whatever the match's outcome.
void ClickTipsPanel::OnGameOver(bool) { Hide(); }

void ClickTipsPanel::OnPointerDown(const eng::PointerEvent&) {
    eng::Log::Info("点击了空白处");  // "tapped the blank area"
    MessageManager::Ins().BroadCast(LocalMsg::OnShowSelect, MsgNone{});
    Hide();
}

std::vector<std::string> ClickTipsPanel::Pictures() {
    std::vector<std::string> pictures = ResManager::PicturesOf(ResManager::FullPath("Goods_obj", ResFile::UiPrefab));
    // These names must match the ones FitSheet builds, or a sheet picture is decoded only when it
    // is first shown.
    for (int n = 1; n <= 3; ++n) pictures.push_back(fmt::format("Img/BuildSheet{}", n));
    return pictures;
}

// The entry comes back without an offer; the caller fills it with SetOffer. Null means the list,
// the template or its Goods_obj component is missing.
Goods_obj* ClickTipsPanel::CreatObject() {
    eng::RectTransform* c = _content.get();
    if (!c) return nullptr;
    auto tmpl = ResManager::Ins().MyLoad<TemplateAsset>("Goods_obj", ResFile::UiPrefab);
    eng::GameObject* obj = tmpl ? eng::InstantiateJson(tmpl->json, &c->transform()) : nullptr;
    Goods_obj* g = obj ? obj->GetComponent<Goods_obj>() : nullptr;
    if (!g) eng::Log::Error("ClickTipsPanel: no entry template \"UiPrefab/Goods_obj\"");
    return g;
}

void ClickTipsPanel::FitSheet() {
    // The sheet is drawn for one, two or three entries (a door's repair and its pair is the most).
    static constexpr float kHeights[] = {320, 490, 660};
    eng::RectTransform* sheet = _sheet.get();
    if (!sheet) return;
    // An empty list uses the smallest sheet and five entries use the largest, leaving the rest to
    // scrolling. The clamp also keeps the kHeights index within 0 to 2.
    const int n = std::clamp(EntryCount(), 1, 3);
    sheet->SetSizeDelta({sheet->sizeDelta().x, kHeights[n - 1]});
    if (auto* img = sheet->gameObject().GetComponent<eng::Image>()) img->SetSprite(fmt::format("Img/BuildSheet{}", n));
    // Must follow SetSizeDelta, since the placement reads the new height back from the sheet.
    PlaceSheetClearOfDoor();
}

// PlaceSheetClearOfDoor sets the pivot's y to 1 at the top and 0 at the bottom, so 0.5 separates
// the two.
bool ClickTipsPanel::SheetAtTop() const { return _sheet && _sheet->pivot().y > 0.5f; }

// Prefers the bottom, and stays there when the door, camera or canvas is missing. Take a canvas
// 1280 high and a sheet of 660: the bottom place covers a door between -4 and 736, the top place
// one between 560 and 1300. A door at 300 sends the sheet to the top. At 700 both places cover it,
// and as it lies above the middle, 640, the sheet stays at the bottom.
void ClickTipsPanel::PlaceSheetClearOfDoor() {
    static constexpr float kBottomGap = 36, kTopGap = 20, kDoorMargin = 40;  // canvas units
    eng::RectTransform* sheet = _sheet.get();
    if (!sheet) return;
    bool top = false;
    eng::GameObject* room = DataCenter::Ins().CityPlayer.get();
    eng::Transform* door = room ? room->transform().Find("Door") : nullptr;
    eng::Camera* cam = MyTools::Ins()._cameraMain.get();
    eng::GameObject* canvasObj = MyTools::Ins()._canvas.get();
    eng::Canvas* canvas = canvasObj ? canvasObj->GetComponent<eng::Canvas>() : nullptr;
    if (door && cam && canvas) {
        const float height = canvas->size().y, h = sheet->sizeDelta().y;
        // The door's height above the screen's bottom, in canvas units.
        const float y = canvas->ScreenToCanvas(cam->WorldToScreenPoint(door->position())).y + height / 2;
        const bool bottomCovers = y < kBottomGap + h + kDoorMargin && y > kBottomGap - kDoorMargin;
        const bool topCovers = y > height - kTopGap - h - kDoorMargin && y < height - kTopGap + kDoorMargin;
        top = bottomCovers && !(topCovers && y > height / 2);
    }
    const float edge = top ? 1.f : 0.f;
    // Anchor and pivot share one edge, so the offset below is simply the gap to that edge:
    // negative is downwards from the top, positive upwards from the bottom.
    sheet->SetAnchors({0.5f, edge}, {0.5f, edge});
    sheet->SetPivot({0.5f, edge});
    sheet->SetAnchoredPosition({0, top ? -kTopGap : kBottomGap});
}

// Appends without clearing, and the sheet is fitted to the whole list, not just to the offers
// passed in. Emptying the list is left to Hide.
void ClickTipsPanel::ShowOffers(const std::vector<Offer>& offers) {
    for (const Offer& o : offers) {
        if (o.collectCard) {
            AddCollectEntry(o);
            continue;
        }
        if (Goods_obj* g = CreatObject()) g->SetOffer(o);
    }
    FitSheet();
}

bool ClickTipsPanel::AddCollectEntry(const Offer& o) {
    eng::RectTransform* c = _content.get();
    if (!c) return false;
    auto tmpl = ResManager::Ins().MyLoad<TemplateAsset>("Special_obj", ResFile::UiPrefab);
    eng::GameObject* obj = tmpl ? eng::InstantiateJson(tmpl->json, &c->transform()) : nullptr;
    Special_obj* entry = obj ? obj->GetComponent<Special_obj>() : nullptr;
    if (!entry) {
        eng::Log::Error("ClickTipsPanel: no entry template \"UiPrefab/Special_obj\"");
        return false;
    }
    entry->CheckOtherBuild(o.collect, o.action);
    return true;
}

void ClickTipsPanel::ShowTips(GoodsType witch, Action callback, Action cancel, int leven, int count, Floor_F* floor) {
    std::vector<Offer> offers;
    switch (witch) {
        case GoodsType::Floor:
            if (floor) offers = OfferRules::Build(floor, callback);
            // A count of 1 keeps only the first build entry, and a negative count keeps none. A
            // null floor yields no offers, yet the sheet is still fitted.
            if (static_cast<int>(offers.size()) > count) offers.resize(static_cast<size_t>(std::max(0, count)));
            break;
        case GoodsType::Battery: offers = OfferRules::Upgrade(BuildKind::Turret, leven, callback, cancel); break;
        case GoodsType::Cassette: offers = OfferRules::Upgrade(BuildKind::Generator, leven, callback, cancel); break;
        case GoodsType::Chair: offers = OfferRules::Upgrade(BuildKind::Bed, leven, callback, cancel); break;
        case GoodsType::Door: offers = OfferRules::Upgrade(BuildKind::Door, leven, callback, cancel); break;
        case GoodsType::Default: offers.push_back(OfferRules::TileRepair(callback)); break;
        default: eng::Log::Error("检查输入"); return;  // "check the input"
    }
    ShowOffers(offers);
}

void ClickTipsPanel::FixTheDoor(Action callback, int leven) {
    ShowOffers({OfferRules::DoorRepair(leven, std::move(callback))});
}

void ClickTipsPanel::OnClickOtherBuild(OtherBuildData* buildData, Action del) {
    // The sheet is refitted only if the card was really added.
    if (AddCollectEntry(OfferRules::Collect(buildData, std::move(del)))) FitSheet();
}
