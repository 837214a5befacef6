#pragma once
// UiManager: loads each panel on first use (from UIPanel/<name>, under the main canvas), keeps
// it for the run, and shows and hides panels by their type.
//
//   UiManager::Ins().OpenUI(PanelName::MainPanel);
//   UiManager::Ins().CloseUI(PanelName::MainPanel);
//   auto* tips = static_cast<TryTipsPanel*>(UiManager::Ins().LoadUiBase(PanelName::TryTipsPanel));
//
// Normal panels form the panel stack while open; opening a Mutual panel hides the stack and
// closing it shows the stack again, in stack order. Errors go to the log:
//   "加载路径错误无！！"  no template;  "对应的ui没有继承UiBase"  no panel component;
//   "非法关闭！！"        closing a panel that was never opened.
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/core/PanelName.h"
#include "game/core/Singleton.h"
#include "game/core/UiBase.h"

class UiManager : public Singleton<UiManager> {
public:
    /// Takes the main canvas from MyTools::_canvas (set when the scene is created).
    UiManager();

    /// The main canvas (nullptr when the scene has none).
    eng::Canvas* Cas() const { return cas.get(); }

    /// Loads the panel if needed and shows it as its type says.
    void OpenUI(PanelName name);
    /// Closes it as its type says.
    void CloseUI(PanelName name);
    /// The panel, loaded and initialised on first use; nullptr when it cannot be loaded (or
    /// has destroyed itself).
    UiBase* LoadUiBase(PanelName name);

    /// Loads a panel ahead of its first opening (a screen's set-up spread over the frames before
    /// it shows) and keeps it out of sight and out of reach until it is opened. A panel already
    /// loaded is left as it is. Its Show and Hide run only when it is opened and closed.
    void Preload(PanelName name);
    /// Hears every panel the manager opens, once it shows (the game's headless run prints them).
    std::function<void(PanelName)> opened;

    /// Every panel loaded so far.
    std::map<PanelName, eng::Ref<UiBase>> uidic;

    /// The panel stack, in stack order: a panel added after one was removed takes the removed
    /// one's place in that order.
    class PanelStack {
    public:
        bool Contains(PanelName n) const;
        void Add(PanelName n, UiBase* panel);
        bool Remove(PanelName n);
        std::vector<PanelName> Order() const;
        std::vector<eng::Ref<UiBase>> Panels() const;
        size_t size() const;

    private:
        struct Slot {
            PanelName name;
            eng::Ref<UiBase> panel;
        };
        std::vector<std::optional<Slot>> slots_;
        std::vector<size_t> free_;  // freed places, the latest last
    };
    PanelStack uidiccache;

    /// Forgets every panel and takes the canvas again (tests only).
    void ResetForTests();

private:
    static eng::Canvas* CanvasOfMyTools();
    eng::Ref<eng::Canvas> cas;
};
