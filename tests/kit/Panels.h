#pragma once
// The panels the panel manager has loaded, looked up by name as the game's own code does.
#include "game/core/UiBase.h"
#include "game/core/UiManager.h"

namespace testkit {

/// The loaded panel called `name`, or nullptr when it was never opened.
inline UiBase* LoadedPanel(PanelName name) {
    auto& panels = UiManager::Ins().uidic;
    auto it = panels.find(name);
    return it != panels.end() ? it->second.get() : nullptr;
}

/// The loaded panel called `name` as its own class, or nullptr.
template <class T>
T* PanelOf(PanelName name) {
    return dynamic_cast<T*>(LoadedPanel(name));
}

}  // namespace testkit
