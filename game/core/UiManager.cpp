/*
 * Loads panels from their templates on first request, keeps each one in uidic, and shows or hides
 * it by its type. OpenUI goes through LoadUiBase, so a panel that was not preloaded is built
 * there; CloseUI only looks in uidic and never loads. The stack records which Normal panels are
 * open, and it keeps them recorded while a Mutual panel has them hidden, which is how closing that
 * panel can bring them back.
 */
#include "game/core/UiManager.h"

#include "engine/platform/Log.h"
#include "engine/scene/Template.h"
#include "game/core/MyTools.h"
#include "game/core/ResManager.h"

eng::Canvas* UiManager::CanvasOfMyTools() {
    auto& canvas = MyTools::Ins()._canvas;
    return canvas ? canvas->GetComponent<eng::Canvas>() : nullptr;
}

UiManager::UiManager() : cas(CanvasOfMyTools()) {}

void UiManager::ResetForTests() {
    uidic.clear();
    uidiccache = PanelStack();
    cas = CanvasOfMyTools();
}

// A panel that destroyed itself keeps its uidic entry, so later calls return null instead of
// building it again. A failed load leaves no entry, so the next call tries again.
UiBase* UiManager::LoadUiBase(PanelName name) {
    if (auto it = uidic.find(name); it != uidic.end()) return it->second.get();
    auto tmpl = ResManager::Ins().MyLoad<TemplateAsset>(PanelNameText(name), ResFile::UIPanel);
    if (!tmpl) {
        eng::Log::Error("加载路径错误无！！");  // "wrong load path, nothing there!!"
        return nullptr;
    }
    eng::Transform* parent = cas ? &cas->transform() : nullptr;  // no canvas: a scene root
    eng::GameObject* obj = eng::InstantiateJson(tmpl->json, parent);
    UiBase* panel = obj ? obj->GetComponent<UiBase>() : nullptr;
    if (!panel) {
        eng::Log::Error("对应的ui没有继承UiBase");  // "that panel does not derive from UiBase"
        return nullptr;
    }
    // Recorded before InitPanel, so a lookup of the same name from inside InitPanel finds this
    // panel instead of creating a second one.
    uidic[name] = panel;
    panel->InitPanel();
    return panel;
}

void UiManager::Preload(PanelName name) {
    // Without this check, preloading a panel that is already open would make it vanish.
    if (uidic.count(name)) return;
    UiBase* panel = LoadUiBase(name);
    if (!panel || !panel->_canvasGroup) return;
    eng::CanvasGroup& group = *panel->_canvasGroup;
    // The group is set directly because Hide is virtual and a panel's own version may do more than
    // hide.
    group.alpha = 0;
    group.interactable = false;
    group.blocksRaycasts = false;
}

void UiManager::OpenUI(PanelName name) {
    UiBase* panel = LoadUiBase(name);
    if (!panel) return;
    switch (panel->type) {
        case PanelType::Mutual:
            // Panels() returns a copy, so a Hide that changes the stack does not disturb this
            // loop. The references are tested because a stacked panel may have been destroyed.
            for (auto& p : uidiccache.Panels())
                if (p) p->Hide();
            panel->Show();
            break;
        case PanelType::Normal:
            // Opening a panel twice must not give it two slots, since Remove clears only the first
            // match.
            if (!uidiccache.Contains(name)) uidiccache.Add(name, panel);
            panel->transform().SetAsLastSibling();
            panel->Show();
            break;
        case PanelType::Fix: panel->Show(); break;
    }
    if (opened) opened(name);
}

void UiManager::CloseUI(PanelName name) {
    auto it = uidic.find(name);
    if (it == uidic.end()) {
        eng::Log::Error("非法关闭！！");  // "illegal close!!"
        return;
    }
    UiBase* panel = it->second.get();
    if (!panel) return;  // a panel that destroyed itself stays closed
    switch (panel->type) {
        case PanelType::Normal:
            // A Normal panel that is loaded but not in the stack is left alone: its Hide does not
            // run again.
            if (uidiccache.Remove(name)) panel->Hide();
            break;
        case PanelType::Mutual:
            for (auto& p : uidiccache.Panels())
                if (p) p->Show();
            break;
        case PanelType::Fix: break;
    }
}

// The panel stack ---------------------------------------------------------------

bool UiManager::PanelStack::Contains(PanelName n) const {
    for (const auto& s : slots_)
        if (s && s->name == n) return true;
    return false;
}

// Reuses the most recently freed slot before growing. With A, B, C in slots 0 to 2, removing A and
// then B and adding D and then E puts D in slot 1 and E in slot 0, so the order reads E, D, C.
void UiManager::PanelStack::Add(PanelName n, UiBase* panel) {
    if (!free_.empty()) {
        size_t at = free_.back();
        free_.pop_back();
        slots_[at] = Slot{n, panel};
        return;
    }
    slots_.push_back(Slot{n, panel});
}

bool UiManager::PanelStack::Remove(PanelName n) {
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i] && slots_[i]->name == n) {
            // The slot is emptied, not erased, so the indices held in free_ stay valid.
            slots_[i].reset();
            free_.push_back(i);
            return true;
        }
    }
    return false;
}

std::vector<PanelName> UiManager::PanelStack::Order() const {
    std::vector<PanelName> out;
    for (const auto& s : slots_)
        if (s) out.push_back(s->name);
    return out;
}

std::vector<eng::Ref<UiBase>> UiManager::PanelStack::Panels() const {
    std::vector<eng::Ref<UiBase>> out;
    for (const auto& s : slots_)
        if (s) out.push_back(s->panel);
    return out;
}

size_t UiManager::PanelStack::size() const {
    size_t n = 0;
    for (const auto& s : slots_)
        if (s) ++n;
    return n;
}
