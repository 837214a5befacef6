/*
 * Shows the pass experience as a number and a bar, and fills a list with one War_obj per level.
 * InitPanel finds the controls, reads the level count and places the bar's markers once; Show then
 * rebuilds the list and sets the bar, and Hide empties the list. The gain button changes the
 * profile through battle_pass and redraws only the labels and bar, because the entries watch the
 * experience themselves. All figures are read from the profile when drawn; the panel keeps no
 * copy.
 */
#include "game/ui/menu/WarPanel.h"

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Widgets.h"
#include "game/config/ConfigTools.h"
#include "game/core/MessageManager.h"
#include "game/core/PanelParts.h"
#include "game/core/ResManager.h"
#include "game/core/StringCon.h"
#include "game/profile/BattlePass.h"
#include "game/profile/PlayerData.h"
#include "game/ui/menu/War_obj.h"
#include "game/world/DataCenter.h"

namespace {
constexpr std::string_view kPanel = "WarPanel";
using panel_parts::Part;
// With two gains left this gives " 2 / 3"; the number counts down to 0 rather than up.
std::string GainsText(int left) { return fmt::format(" {0} / 3", left); }
constexpr float kFillSeconds = 0.35f;  // a gain runs the bar up to its new length
}  // namespace

void WarPanel::InitPanel() {
    UiBase::InitPanel();
    eng::Transform& root = transform();
    txt_Ex = Part<eng::Text>(root, "txt_Ex", kPanel);
    txt_Count = Part<eng::Text>(root, "txt_Count", kPanel);
    img_sliderEx = Part<eng::Image>(root, "img_sliderEx", kPanel);
    _content = Part<eng::RectTransform>(root, "Content", kPanel);
    // This count limits both the markers placed below and the entries built by Show.
    count = ConfigTools::Ins().GetWarDataLen();

    // The markers are the bar's siblings after it, one per level in level order.
    if (eng::Image* bar = img_sliderEx.get(); bar && bar->transform().parent()) {
        eng::Transform* holder = bar->transform().parent();
        int k = 0;
        bool past = false;
        // Sibling order carries the meaning here: whatever stands before the bar is skipped, and
        // the first child after it belongs to level 0. Inserting another object after the bar
        // would shift every later marker by one level.
        for (eng::Transform* c : holder->children()) {
            if (c == &bar->transform()) {
                past = true;
                continue;
            }
            if (!past) continue;
            auto* rect = c->gameObject().GetComponent<eng::RectTransform>();
            const WarData* row = k < count ? ConfigTools::Ins().GetWarData(k) : nullptr;
            // Counted before the checks, so a marker without a RectTransform still uses up its
            // level and the ones after it keep theirs.
            ++k;
            if (!rect) continue;
            if (!row) {
                c->gameObject().SetActive(false);  // more markers than levels
                continue;
            }
            // A mark at half of the full bar lands at 0.5 * 748 + 27 = 401. The cast keeps the
            // division from dropping the fraction, and the marker's own height is left alone.
            const float x = static_cast<float>(row->countEx) / battle_pass::kFullBar * kBarLength + kBarStart;
            rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
        }
    }
    if (auto* b = Part<eng::Button>(root, "btn_Look", kPanel)) b->onClick.AddListener([this] { OnLook(); });
    if (auto* b = Part<eng::Button>(root, "btn_back", kPanel)) b->onClick.AddListener([this] { Hide(); });
}

void WarPanel::Show() {
    UiBase::Show();
    ClearEntries();  // shown twice without a hide: one list, not two
    const PlayerData* player = DataCenter::Ins().player_data.get();
    if (!player) eng::Log::Error("WarPanel: no profile");
    // The bar jumps to its length on opening; only a gain animates it.
    ShowEx(false);
    eng::RectTransform* content = _content.get();
    auto tmpl = content ? ResManager::Ins().MyLoad<TemplateAsset>(StringCon::WarObj, ResFile::UiPrefab) : nullptr;
    if (content && !tmpl) eng::Log::Error("WarPanel: no entry template \"UiPrefab/War_obj\"");
    for (int i = 0; tmpl && i < count; ++i) {
        eng::GameObject* obj = eng::InstantiateJson(tmpl->json, &content->transform());
        War_obj* entry = obj ? obj->GetComponent<War_obj>() : nullptr;
        if (!entry) {
            eng::Log::Error("WarPanel: UiPrefab/War_obj has no War_obj");
            // The useless copy is removed so that it does not stay in the list as a blank row. The
            // loop stops because every further copy would come from the same template.
            if (obj) eng::DestroyImmediate(obj);
            break;
        }
        // Without a profile this passes false, so the levels are listed with their claim buttons
        // hidden.
        entry->Init(i, player && battle_pass::Unclaimed(*player, i));
    }
    if (auto* scroll = content ? content->transform().parent() : nullptr)
        if (auto* view = scroll->gameObject().GetComponent<eng::ScrollRect>())
            view->SetVerticalNormalizedPosition(1);  // the list opens at its first level
}

void WarPanel::Hide() {
    UiBase::Hide();
    ClearEntries();
}

void WarPanel::ClearEntries() {
    eng::RectTransform* content = _content.get();
    if (!content) return;
    // The pointers are gathered first because destroying an entry changes the child list that the
    // loop would be walking.
    std::vector<eng::GameObject*> entries;
    for (eng::Transform* c : content->transform().children()) entries.push_back(&c->gameObject());
    for (eng::GameObject* e : entries) eng::DestroyImmediate(e);
}

void WarPanel::ShowEx(bool animate) {
    const PlayerData* player = DataCenter::Ins().player_data.get();
    const int ex = player ? player->WarEx : 0;
    if (eng::Text* t = txt_Ex.get()) t->SetText(std::to_string(ex));
    if (eng::Text* t = txt_Count.get()) t->SetText(GainsText(player ? player->WarCount : 0));
    eng::Image* bar = img_sliderEx.get();
    if (!bar) return;
    // A run still going from an earlier gain would keep writing its own fill over the new one, so
    // it is ended before either branch sets the bar.
    eng::Tween::Kill(bar->gameObject());
    const float fill = battle_pass::BarFill(ex);
    if (!animate) {
        bar->SetFillAmount(fill);
        return;
    }
    // The start is read from the bar itself, so a second press within the 0.35 seconds continues
    // from the length on screen instead of jumping.
    eng::Tween::To([bar] { return bar->fillAmount; }, [bar](float f) { bar->SetFillAmount(f); }, fill, kFillSeconds,
                   bar);
}

void WarPanel::OnLook() {
    PlayerData* player = DataCenter::Ins().player_data.get();
    // Gain both tests and applies the gain, so it must be called once per press. A missing profile
    // ends in the same tip as a day with no gains left.
    if (!player || !battle_pass::Gain(*player)) {
        MessageManager::Ins().BroadCast(LocalMsg::ShowTipsText, std::string("明天再来看吧"));
        return;
    }
    ShowEx(true);
}

bool WarPanel::Shown() const { return _canvasGroup && _canvasGroup->alpha > 0; }

std::vector<War_obj*> WarPanel::Entries() const {
    std::vector<War_obj*> out;
    if (eng::RectTransform* content = _content.get())
        for (eng::Transform* c : content->transform().children())
            if (auto* e = c->gameObject().GetComponent<War_obj>()) out.push_back(e);
    return out;
}
