#pragma once
// Which panel, and how a panel behaves when opened and closed. A PanelName member's name is
// also the name of its template in UIPanel/.
#include <cstdint>
#include <string_view>

enum class PanelName : int32_t {
    MainPanel = 0,
    GamePanel = 1,
    TryTipsPanel = 2,
    ClickTipsPanel = 3,
    GameOverPanel = 4,
    MatePanel = 5,
    LogPanel = 6,
    LoadPanel = 7,
    SpecialShopPanel = 8,
    WarPanel = 9,
    ClothPanel = 10,
};

/// The member's name ("" for a value that is not a member).
constexpr std::string_view PanelNameText(PanelName n) {
    switch (n) {
        case PanelName::MainPanel: return "MainPanel";
        case PanelName::GamePanel: return "GamePanel";
        case PanelName::TryTipsPanel: return "TryTipsPanel";
        case PanelName::ClickTipsPanel: return "ClickTipsPanel";
        case PanelName::GameOverPanel: return "GameOverPanel";
        case PanelName::MatePanel: return "MatePanel";
        case PanelName::LogPanel: return "LogPanel";
        case PanelName::LoadPanel: return "LoadPanel";
        case PanelName::SpecialShopPanel: return "SpecialShopPanel";
        case PanelName::WarPanel: return "WarPanel";
        case PanelName::ClothPanel: return "ClothPanel";
    }
    return "";
}

enum class PanelType : int32_t {
    Normal = 0,  ///< joins the panel stack when opened, leaves it when closed
    Fix = 1,     ///< shown when opened; closing it through the manager does nothing
    Mutual = 2,  ///< hides the whole stack when opened, shows it again when closed
};
