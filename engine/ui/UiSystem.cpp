/*
 * Lays out, draws and hit-tests the canvases of a scene. Canvases() gives the top-level canvases
 * in drawing order; Layout refreshes their rectangles from the root down, DrawAll runs Layout and
 * then walks the same trees with a painter, and Raycast walks them backwards to find the topmost
 * graphic. With a Renderer attached, drawing happens in a layer callback; otherwise Render may
 * draw through painter_. LayoutPass skips unchanged subtrees by means of notes kept in the
 * RectTransforms and the Transforms' change marks.
 */
#include "engine/ui/UiSystem.h"

#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <optional>

#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace eng {

namespace {

// Sibling indices from the root down: sorts objects into hierarchy order.
std::vector<int> HierarchyKey(Transform& t) {
    // The second child of the first root gets {0, 1}, which compares after its parent {0} and
    // before the next root {1}.
    std::vector<int> key;
    for (Transform* p = &t; p; p = p->parent()) key.push_back(p->GetSiblingIndex());
    std::reverse(key.begin(), key.end());
    return key;
}

// Walks all ancestors, not just the direct parent, so a canvas nested at any depth is recognised.
bool UnderAnotherCanvas(const Canvas& c) {
    for (Transform* p = c.transform().parent(); p; p = p->parent())
        for (Canvas* other : Canvas::Live())
            if (&other->transform() == p) return true;
    return false;
}

}  // namespace

/// One layout pass over a canvas's tree. `full`: look at every node (after a change of
/// structure); otherwise skip the plain subtrees in which nothing changed.
struct LayoutPass {
    bool full;

    static bool SameRect(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

    /// Lays out `g` and below; returns whether that subtree is plain (no layout group or scroll view).
    bool Node(GameObject& g, const Rect& parentRect) const {
        if (!g.activeSelf()) return true;  // activating it later is a change of structure
        Transform& t = g.transform();
        auto* rt = g.GetComponent<RectTransform>();
        // Skipping needs all of these: a node laid out before, no layout group or scroll view
        // below, no change mark, and the same parent rectangle. The last matters because a
        // stretched child changes size with its parent even when its own inputs do not.
        if (!full && rt && rt->refreshed_ && rt->plainSubtree_ && !t.subtreeChanged() &&
            SameRect(rt->parentRect_, parentRect))
            return true;  // nothing here moved or changed
        // Without a RectTransform the children are laid out against an empty rectangle at the
        // origin.
        Rect mine{};
        auto* lg = g.GetComponent<LayoutGroup>();
        auto* sr = g.GetComponent<ScrollRect>();
        bool plain = !lg && !sr;
        if (rt) {
            // The order matters: Arrange needs this node's fresh rectangle and runs before the
            // children's Refresh, so what it sets on them takes effect in this pass. Clamp waits
            // until the content below has been laid out.
            rt->Refresh(parentRect);
            if (lg && lg->enabled()) lg->Arrange(*rt);
            mine = rt->rect();
        }
        // The call stands left of &&, so a child is still laid out after an earlier sibling turned
        // out not to be plain.
        for (Transform* child : t.children()) plain = Node(child->gameObject(), mine) && plain;
        if (sr && sr->enabled()) sr->Clamp();
        if (rt) rt->plainSubtree_ = plain;
        // Cleared last, so marks left on this node by its own layout do not make the next pass
        // visit it again.
        t.ClearSubtreeChanged();
        return plain;
    }
};

namespace {

// Scales and flips y about the screen's centre. With scale 2 on a 720 x 1280 screen, canvas point
// (10, 20) lands at (380, 600).
Affine2 CanvasToScreen(const Canvas& c) {
    float k = c.scaleFactor();
    Vec2 s = c.screenSize();
    Affine2 m;
    m.a = k;
    m.d = -k;
    m.tx = s.x * 0.5f;
    m.ty = s.y * 0.5f;
    return m;
}

// The screen rectangle that holds a rect transform's four corners.
Rect ScreenBox(const RectTransform& rt, const Affine2& localToScreen) {
    Rect r = rt.rect();
    Vec2 p[4] = {localToScreen.Apply({r.x, r.y}), localToScreen.Apply({r.x + r.w, r.y}),
                 localToScreen.Apply({r.x, r.y + r.h}), localToScreen.Apply({r.x + r.w, r.y + r.h})};
    // Takes the extremes of the four corners, since rotation, mirroring and the y flip change
    // which corner is outermost. A turned rectangle's box is therefore larger than the rectangle.
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlaps(const Rect& a, const Rect& b) {
    // Strict comparisons: rectangles that merely share an edge do not overlap.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Disjoint rectangles give a size of 0 rather than a negative one, which the mask code tests
    // to skip a subtree.
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// Draws one canvas's tree, parents before children and siblings in order, so later objects cover
// earlier ones. Alpha and clip are passed down as arguments, so a change made for one subtree does
// not leak into its siblings.
struct Drawer {
    UiPainter& painter;
    const Canvas& canvas;
    Affine2 canvasToScreen;
    Affine2 canvasFromWorld;
    float scale;
    Rect screen;

    void Node(GameObject& g, float alpha, const std::optional<Rect>& clip) {
        if (!g.activeSelf()) return;
        if (auto* grp = g.GetComponent<CanvasGroup>(); grp && grp->enabled())
            alpha = grp->ignoreParentGroups ? grp->alpha : alpha * grp->alpha;
        if (alpha <= 0.001f) return;  // nothing under here shows (labels are not even rasterised)
        // Local to world to canvas to screen, applied from right to left.
        Affine2 toScreen = canvasToScreen * canvasFromWorld * g.transform().localToWorld();
        auto* rt = g.GetComponent<RectTransform>();
        const Rect box = rt ? ScreenBox(*rt, toScreen) : Rect{};
        const Rect& limit = clip ? *clip : screen;
        for (auto& c : g.components()) {
            auto* gr = dynamic_cast<Graphic*>(c.get());
            if (!gr || gr->IsDestroyed() || !gr->enabled() || !rt) continue;
            // Labels may overflow their box, except out of a mask: one scrolled out of its list is
            // not even rasterised.
            if (!Overlaps(box, limit) && (clip || !dynamic_cast<Text*>(gr))) continue;
            gr->Draw(UiDrawContext{painter, canvas, toScreen, alpha, scale, limit});
        }
        std::optional<Rect> inner = clip;
        bool masked = false;
        auto* mask = g.GetComponent<RectMask2D>();
        if (mask && mask->enabled() && rt) {
            masked = true;
            // Nested masks narrow each other. The mask's screen box is used, so a turned mask
            // clips to its upright bounds.
            inner = clip ? Intersect(*clip, box) : box;
            // Leaves before SetClip is called, so there is no clip to restore.
            if (inner->w <= 0 || inner->h <= 0) return;
            painter.SetClip(&*inner);
        }
        for (Transform* child : g.transform().children()) Node(child->gameObject(), alpha, inner);
        // Puts the enclosing clip back; otherwise siblings drawn next would be cut by this mask.
        if (masked) painter.SetClip(clip ? &*clip : nullptr);
    }
};

// Searches in the reverse of drawing order: children from last to first, then the object's own
// graphics from last to first. The first hit is thus the one drawn on top.
Graphic* HitNode(GameObject& g, Vec2 screen) {
    if (!g.activeSelf()) return nullptr;
    // Closes the whole subtree to hits, unlike raycastTarget, which concerns a single graphic.
    if (auto* grp = g.GetComponent<CanvasGroup>(); grp && grp->enabled() && !grp->blocksRaycasts) return nullptr;
    auto* rt = g.GetComponent<RectTransform>();
    if (auto* mask = g.GetComponent<RectMask2D>(); mask && mask->enabled() && rt && !rt->ContainsScreenPoint(screen))
        return nullptr;
    const auto& kids = g.transform().children();
    for (size_t i = kids.size(); i-- > 0;)
        if (Graphic* h = HitNode(kids[i]->gameObject(), screen)) return h;
    // An object without a rectangle cannot be hit itself, but its children were already tried
    // above.
    if (!rt) return nullptr;
    const auto& comps = g.components();
    for (size_t i = comps.size(); i-- > 0;) {
        auto* gr = dynamic_cast<Graphic*>(comps[i].get());
        if (gr && !gr->IsDestroyed() && gr->enabled() && gr->raycastTarget && rt->ContainsScreenPoint(screen))
            return gr;
    }
    return nullptr;
}

}  // namespace

// Creates the system on first use and reuses it afterwards. If the scene has no Renderer yet,
// FrameBegin attaches one once it appears.
UiSystem& UiSystem::For(Scene& scene) {
    UiSystem* s = scene.GetSystem<UiSystem>();
    if (!s) s = scene.AddSystem<UiSystem>();
    if (!s->renderer_)
        if (auto* r = scene.GetSystem<Renderer>()) s->AttachRenderer(*r);
    return *s;
}

void UiSystem::AttachRenderer(Renderer& r) {
    if (renderer_ == &r) return;
    // Takes the layer off the previous renderer, which would otherwise go on drawing this UI as
    // well.
    if (renderer_) renderer_->RemoveLayer(layerId_);
    renderer_ = &r;
    // The layer callback now draws, so Render must not draw the same frame again.
    drawInRender_ = false;
    layerId_ = r.AddLayer("ui", kRenderLayerOrder, [this](RenderDevice& device, Scene& scene) {
        DevicePainter painter(device);
        screen_ = painter.screenSize();
        DrawAll(scene, painter);
    });
}

void UiSystem::FrameBegin(Scene& scene) {
    if (!renderer_)
        if (auto* r = scene.GetSystem<Renderer>()) AttachRenderer(*r);
}

std::vector<Canvas*> UiSystem::Canvases(Scene& scene) const {
    // Top-level canvases of this scene (a canvas inside another draws as part of it),
    // in sortingOrder, then hierarchy order.
    std::vector<std::pair<std::vector<int>, Canvas*>> found;
    for (Canvas* c : Canvas::Live())
        if (&c->scene() == &scene && !c->IsDestroyed() && !UnderAnotherCanvas(*c))
            found.emplace_back(HierarchyKey(c->transform()), c);
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        // sortingOrder decides first; the hierarchy key breaks ties, giving canvases of equal
        // order a stable sequence.
        if (a.second->sortingOrder != b.second->sortingOrder) return a.second->sortingOrder < b.second->sortingOrder;
        return a.first < b.first;
    });
    std::vector<Canvas*> out;
    for (auto& f : found) out.push_back(f.second);
    return out;
}

void UiSystem::Layout(Scene& scene) {
    Vec2 screen = screenSize();
    // A changed structure version forces a visit to every active node, since an added or moved
    // object may not be covered by the skip notes.
    const LayoutPass pass{scene.structureVersion() != laidOutStructure_};
    for (Canvas* c : Canvases(scene)) {
        c->SetScreenSize(screen);
        RectTransform& rt = c->rectTransform();
        // Pins the canvas's own rectangle to its centre at the canvas size. The size is read after
        // SetScreenSize, so a resize can count in this pass. The empty parent then makes the
        // reference point (0, 0).
        rt.SetFixed({0.5f, 0.5f}, c->size());
        rt.SetAnchoredPosition({0, 0});
        rt.Refresh(Rect{});
        Rect mine = rt.rect();
        for (Transform* child : c->transform().children()) pass.Node(child->gameObject(), mine);
        c->transform().ClearSubtreeChanged();
    }
    // Layout changes no structure, so a pass after this one may skip what is unchanged.
    laidOutStructure_ = scene.structureVersion();
}

void UiSystem::DrawAll(Scene& scene, UiPainter& painter) {
    UiPainter* keep = painter_;
    painter_ = &painter;
    // Layout comes first, so the transforms read while drawing are current.
    Layout(scene);
    Vec2 screen = painter.screenSize();
    for (Canvas* c : Canvases(scene)) {
        Drawer d{painter,
                 *c,
                 CanvasToScreen(*c),
                 c->transform().worldToLocal(),
                 c->scaleFactor(),
                 {0, 0, screen.x, screen.y}};
        d.Node(c->gameObject(), 1, std::nullopt);
    }
    // Lifts any clip, so whatever draws next with this painter is not cut.
    painter.SetClip(nullptr);
    painter_ = keep;
}

// Goes from the last drawn canvas to the first. It runs no layout itself, so hits are tested
// against the positions of the latest Layout.
Graphic* UiSystem::Raycast(Scene& scene, Vec2 screen) {
    auto canvases = Canvases(scene);
    for (size_t i = canvases.size(); i-- > 0;)
        if (Graphic* g = HitNode(canvases[i]->gameObject(), screen)) return g;
    return nullptr;
}

void UiSystem::Render(Scene& scene) {
    if (!drawInRender_) return;
    if (painter_) DrawAll(scene, *painter_);
    else Layout(scene);
}

void InstallUi(Scene& scene) {
    Input::Of(scene);
    EventSystem::For(scene);
    UiSystem::For(scene);
}

// ---- registry ----------------------------------------------------------------------------

void RegisterUiComponents() {
    // The strings are the "type" names used in template data, so renaming one breaks the templates
    // that use it.
    ComponentRegistry::Register<RectTransform>("RectTransform");
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<CanvasScaler>("CanvasScaler");
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
    ComponentRegistry::Register<RectMask2D>("RectMask2D");
    ComponentRegistry::Register<Image>("Image");
    ComponentRegistry::Register<Text>("Text");
    ComponentRegistry::Register<RichText>("RichText");
    ComponentRegistry::Register<Button>("Button");
    ComponentRegistry::Register<Toggle>("Toggle");
    ComponentRegistry::Register<ToggleGroup>("ToggleGroup");
    ComponentRegistry::Register<ScrollRect>("ScrollRect");
    ComponentRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    ComponentRegistry::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    ComponentRegistry::Register<ProgressBar>("ProgressBar");
}

}  // namespace eng
