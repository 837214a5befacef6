#include "game/core/UiBase.h"

#include <nlohmann/json.hpp>

#include "engine/assets/JsonRead.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"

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
    // Taps belong to the screen they were aimed at: a screen that has just come or gone takes
    // no press for a moment (a double tap on a button that changes screens lands on one screen).
    eng::EventSystem::For(scene()).GuardLayer(gameObject());
}

bool UiBase::Taking() const { return _canvasGroup && _canvasGroup->alpha > 0 && _canvasGroup->blocksRaycasts; }

void UiBase::NoteChange(bool wasTaking) {
    if (wasTaking != Taking()) eng::EventSystem::For(scene()).LayerChanged();
}

void UiBase::Show() {
    transform().SetAsLastSibling();
    if (!_canvasGroup) return;
    const bool was = Taking();
    _canvasGroup->alpha = 1;
    _canvasGroup->interactable = true;
    _canvasGroup->blocksRaycasts = true;
    NoteChange(was);
}

void UiBase::Hide() {
    if (!_canvasGroup) return;
    const bool was = Taking();
    _canvasGroup->alpha = 0;
    _canvasGroup->interactable = false;
    _canvasGroup->blocksRaycasts = false;
    NoteChange(was);
}
