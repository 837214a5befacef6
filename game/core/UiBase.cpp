/*
 * Reads a panel's kind from template data and controls its visibility through one CanvasGroup.
 * Load sets the type, InitPanel finds or adds the group, and until then Show and Hide change no
 * visibility.
 */
#include "game/core/UiBase.h"

#include <nlohmann/json.hpp>

#include "engine/assets/JsonRead.h"
#include "engine/scene/GameObject.h"

void UiBase::Load(const nlohmann::json& data, const eng::TemplateContext&) {
    auto it = data.find("panelType");
    if (it == data.end()) return;
    if (it->is_number_integer()) {
        const auto v = eng::json_read::As<int>(*it);
        // A number outside 0..2, like an unknown string below, leaves the current type unchanged,
        // so the cast cannot produce an undeclared value.
        if (v && *v >= 0 && *v <= 2) type = static_cast<PanelType>(*v);
    } else if (it->is_string()) {
        const auto& s = it->get_ref<const std::string&>();
        if (s == "Normal") type = PanelType::Normal;
        else if (s == "Fix") type = PanelType::Fix;
        else if (s == "Mutual") type = PanelType::Mutual;
    }
}

void UiBase::InitPanel() {
    _canvasGroup = GetComponent<eng::CanvasGroup>();
    if (!_canvasGroup) _canvasGroup = gameObject().AddComponent<eng::CanvasGroup>();
}

void UiBase::Show() {
    transform().SetAsLastSibling();
    // Without a group the panel has still moved to the front.
    if (!_canvasGroup) return;
    _canvasGroup->alpha = 1;
    _canvasGroup->interactable = true;
    _canvasGroup->blocksRaycasts = true;
}

void UiBase::Hide() {
    if (!_canvasGroup) return;
    _canvasGroup->alpha = 0;
    _canvasGroup->interactable = false;
    _canvasGroup->blocksRaycasts = false;
}
