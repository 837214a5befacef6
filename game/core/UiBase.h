#pragma once
// UiBase: the base of every panel. A panel template (UIPanel/<PanelName>.json) carries one
// component derived from it, with its type in the data: { "type": "MyPanel", "panelType": "Normal" }
// ("panelType" takes Normal, Fix, Mutual or 0..2; Normal when absent).
#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"
#include "game/core/PanelName.h"

class UiBase : public eng::Component {
public:
    /// The panel object's transparency group; set by InitPanel.
    eng::CanvasGroup* _canvasGroup = nullptr;
    /// From the template data; never written by code.
    PanelType type = PanelType::Normal;

    /// Once, right after the panel is loaded: takes (or adds) the transparency group.
    virtual void InitPanel();
    /// Brings the panel on top of its siblings, opaque and taking input.
    virtual void Show();
    /// Transparent and ignoring input; the object stays active and keeps its place.
    virtual void Hide();

    void Load(const nlohmann::json& data, const eng::TemplateContext& ctx) override;

protected:
    /// Drawn and taking taps.
    bool Taking() const;
    /// Tells the pointer routing when this panel came or went (its guard against stray taps).
    void NoteChange(bool wasTaking);
};
