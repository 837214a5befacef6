#pragma once
// The UI's frame work: the layout pass and the drawing of every canvas, after the world.
// Pointer routing lives in EventSystem.h.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Hooks.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiPainter.h"

namespace eng {

class Canvas;
class Graphic;
class Renderer;

/// Draws every canvas after the world: when the scene has a Renderer (engine/render), as its
/// render layer "ui" (order 100) on the render device; otherwise with the painter set here.
class UiSystem : public SceneSystem {
public:
    static constexpr int kRenderLayerOrder = 100;
    /// The scene's UI system, added when missing (and hooked to the scene's Renderer).
    static UiSystem& For(Scene& scene);
    /// Draws the canvases as a render layer of `renderer` from now on (For does it).
    void AttachRenderer(Renderer& renderer);

    /// The painter drawn with in Render (none: layout only). Not owned.
    void SetPainter(UiPainter* painter) { painter_ = painter; }
    UiPainter* painter() const { return painter_; }
    /// The screen in pixels when there is no painter (default 720 x 1280).
    void SetScreenSize(Vec2 pixels) { screen_ = pixels; }
    Vec2 screenSize() const { return painter_ ? painter_->screenSize() : screen_; }
    /// With false, Render does nothing: a renderer that calls DrawAll itself after its world
    /// pass turns this off.
    void SetDrawInRender(bool on) { drawInRender_ = on; }

    /// The root canvases (active), in drawing order.
    std::vector<Canvas*> Canvases(Scene& scene) const;
    /// Brings every rectangle up to date (layout groups, scroll bounds). After a change of the
    /// scene's structure (objects, components, activity) it looks at everything; otherwise it
    /// skips the subtrees without layout groups or scroll views in which no transform moved and
    /// no RectTransform setter changed anything (see Transform::subtreeChanged).
    void Layout(Scene& scene);
    /// Layout, then draws every canvas with `painter`.
    void DrawAll(Scene& scene, UiPainter& painter);
    /// The topmost graphic at a screen point that takes taps: a raycast target, enabled, active,
    /// not under a group that lets rays through, inside every mask above it. nullptr if none.
    Graphic* Raycast(Scene& scene, Vec2 screen);

    void Render(Scene& scene) override;

    void FrameBegin(Scene& scene) override;

private:
    UiPainter* painter_ = nullptr;
    Vec2 screen_{720, 1280};
    bool drawInRender_ = true;
    Renderer* renderer_ = nullptr;  // owns the "ui" layer and drops it when it goes, before or after us
    int layerId_ = 0;
    unsigned laidOutStructure_ = ~0u;  ///< the scene's structure version at the last layout
};

/// Adds, in this order, the scene's Input, EventSystem, UiSystem and TweenSystem (each only
/// when missing), so pointers are routed after input at frame begin. Call after InstallRenderer
/// (or later: the UiSystem finds the Renderer at the next frame).
void InstallUi(Scene& scene);

/// Registers the UI component types with the template registry (RegisterEngineComponents does).
void RegisterUiComponents();

}  // namespace eng
