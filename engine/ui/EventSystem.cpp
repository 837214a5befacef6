/*
 * Turns queued pointer changes into handler calls, normally once per frame at frame begin. Pushed
 * inputs, the scene's touches and the optional source share one queue, which Process replays in
 * order after laying out the UI. A Down looks up its handlers once and keeps them in a Pointer
 * until the Up, so moves and the release go to whoever had the press, not to what lies under the
 * finger later. Held presses that nobody took are offered again before the queue is replayed.
 * Handlers may destroy objects or queue more input, so stored references are checked again before
 * each call.
 */
#include "engine/ui/EventSystem.h"

#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"

namespace eng {

namespace {
// Climbs from the object to the root and skips destroyed or disabled components, so a press on a
// label reaches the button above it. Returns the Component rather than the H, because that is what
// a Ref can hold on to.
template <class H>
Component* FindHandler(GameObject* g) {
    for (Transform* t = g ? &g->transform() : nullptr; t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (!c->IsDestroyed() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return c.get();
    return nullptr;
}
// Checks a stored handler again at call time, since it may have been destroyed or disabled after
// the press. It also yields nullptr when the component does not implement H, as when a down
// handler takes no releases.
template <class H>
H* Live(const Ref<Component>& r) {
    Component* c = r.get();
    return c && c->isActiveAndEnabled() ? dynamic_cast<H*>(c) : nullptr;
}
}  // namespace

GameObject* PhysicsWorldPicker::Pick(Scene&, Vec2 screen, uint32_t mask, Vec2& world) {
    // Without a main camera `world` is left untouched; with one it is written even if no collider
    // is found.
    Camera* cam = Camera::Main();
    if (!cam) return nullptr;
    world = cam->ScreenToWorldPoint(screen);
    Collider2D* c = Physics2D::OverlapPoint(world, mask);
    return c ? &c->gameObject() : nullptr;
}

EventSystem& EventSystem::For(Scene& scene) {
    if (auto* s = scene.GetSystem<EventSystem>()) return *s;
    return *scene.AddSystem<EventSystem>();
}

// overWorld means that the UI was missed and the picker was asked, even if the picker found
// nothing. On a UI hit `world` is not written.
GameObject* EventSystem::HitAt(Scene& scene, Vec2 screen, Vec2& world, bool& overWorld) {
    overWorld = false;
    if (Graphic* g = UiSystem::For(scene).Raycast(scene, screen)) return &g->gameObject();
    if (!picker_) return nullptr;
    overWorld = true;
    return picker_->Pick(scene, screen, tappableLayers, world);
}

// The result points into pointers_, so it must be looked up again after anything that may add or
// erase pointers.
EventSystem::Pointer* EventSystem::Find(int id) {
    for (auto& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

bool EventSystem::IsPointerOverUI(Vec2 screen) {
    Scene* s = Scene::Active();
    return s && UiSystem::For(*s).Raycast(*s, screen) != nullptr;
}

GameObject* EventSystem::pressedObject(int id) const {
    for (auto& p : pointers_)
        if (p.id == id) return p.hit.get();
    return nullptr;
}

void EventSystem::GuardLayer(GameObject& layer) {
    // Destroyed layers are dropped here, so the list does not grow as screens come and go.
    std::erase_if(guarded_, [](const Ref<GameObject>& g) { return !g; });
    for (const auto& g : guarded_)
        if (g.get() == &layer) return;
    guarded_.emplace_back(&layer);
}

void EventSystem::LayerChanged() {
    lastLayerChange_ = Time::UnscaledTime();
    // A press made on the screen that was there before is not a tap on the one there now.
    for (Pointer& p : pointers_)
        if (!p.refused && OnGuardedLayer(p.hit.get())) p.click.reset();
}

bool EventSystem::Guarding() const {
    const double since = Time::UnscaledTime() - lastLayerChange_;
    // With guardSeconds 0.3 and a change at 5.0, a press at 5.2 is refused and one at 5.4 is not.
    // After a clock reset the difference is negative, which counts as not guarding.
    return since >= 0 && since < guardSeconds;  // a clock started again forgets older changes
}

bool EventSystem::OnGuardedLayer(GameObject* hit) const {
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        for (const auto& g : guarded_)
            if (g.get() == &t->gameObject()) return true;
    return false;
}

// Expects id and pressPos to be set. It only fills in the pointer and the event; the caller stores
// the pointer and then calls OnPointerDown.
void EventSystem::Press(Scene& scene, Pointer& p, PointerEvent& ev) {
    GameObject* hit = HitAt(scene, p.pressPos, p.world, p.overWorld);
    p.hit = hit;
    p.landed = hit != nullptr;
    // Returning before the lookups leaves down, drag and click empty, so later moves and the
    // release find no one to call.
    if (hit && Guarding() && OnGuardedLayer(hit)) {
        p.refused = true;
        ++refused_;
        return;
    }
    p.down = FindHandler<PointerDownHandler>(hit);
    p.drag = FindHandler<DragHandler>(hit);
    p.click = FindHandler<PointerClickHandler>(hit);
    ev.pressPosition = p.pressPos;
    ev.worldPosition = p.world;
}

void EventSystem::OfferUntakenPresses(Scene& scene) {
    // Held presses that found nothing, or that a fresh screen refused, wait for a control that
    // comes under the finger outside every screen (a joystick made on a match's first frame).
    // A screen never takes them, and a refused one never reaches the world.
    auto waiting = [](const Pointer& p) { return !p.landed || p.refused; };
    bool any = false;
    for (const Pointer& p : pointers_) any = any || waiting(p);
    if (!any) return;
    // Hit tests need current rectangles; the early return above spares this layout when no press
    // is waiting.
    UiSystem::For(scene).Layout(scene);
    for (size_t i = 0; i < pointers_.size(); ++i) {
        if (!waiting(pointers_[i])) continue;
        Pointer p = pointers_[i];
        Vec2 world;
        bool overWorld = false;
        GameObject* hit = HitAt(scene, p.lastPos, world, overWorld);
        // Keeps waiting if nothing is there, if a screen is there, or if a refused press would
        // reach the world. A press that had landed on nothing becomes refused once a screen slides
        // under it, which bars it from the world from then on.
        if (!hit || OnGuardedLayer(hit) || (p.refused && overWorld)) {
            if (hit && !p.landed) pointers_[i].landed = pointers_[i].refused = true;  // came after the finger
            continue;
        }
        // Drag distance is measured from pressPos: a finger that had wandered 40 pixels would
        // otherwise pass a threshold of 10 on its next small move.
        p.pressPos = p.lastPos;  // pressed from where the finger rests now
        p.refused = false;
        PointerEvent ev;
        ev.pointerId = p.id;
        ev.position = p.lastPos;
        Press(scene, p, ev);
        // Stored before the handler runs, so pressedObject already answers for this press inside
        // OnPointerDown.
        pointers_[i] = p;
        if (auto* h = Live<PointerDownHandler>(p.down)) h->OnPointerDown(ev);
    }
}

void EventSystem::FrameBegin(Scene& scene) { Process(scene); }

void EventSystem::Process(Scene& scene) {
    if (readInput)
        if (auto* input = scene.GetSystem<Input>())
            for (const Touch& t : input->touches()) {
                if (t.phase == TouchPhase::Began) {
                    // A touch that began away from where it is now was pressed at pressPosition.
                    queue_.push_back({PointerInput::Phase::Down, t.fingerId, t.pressPosition});
                    if (!(t.position == t.pressPosition))
                        queue_.push_back({PointerInput::Phase::Move, t.fingerId, t.position});
                } else if (t.phase == TouchPhase::Moved) {
                    queue_.push_back({PointerInput::Phase::Move, t.fingerId, t.position});
                } else if (t.phase == TouchPhase::Ended) {
                    queue_.push_back({PointerInput::Phase::Up, t.fingerId, t.position});
                }
            }
    if (source_) source_(queue_);
    // Runs before the empty check, because a control can appear under a resting finger in a frame
    // without input. New presses from this queue get their first repeat offer at the next call.
    OfferUntakenPresses(scene);
    if (queue_.empty()) return;
    std::vector<PointerInput> inputs;
    // Inputs that handlers push during the loop land in the emptied queue_ and wait for the next
    // call, so the list being walked never changes.
    inputs.swap(queue_);
    UiSystem::For(scene).Layout(scene);
    for (const PointerInput& in : inputs) {
        PointerEvent ev;
        ev.pointerId = in.pointerId;
        ev.position = in.position;
        switch (in.phase) {
            case PointerInput::Phase::Down: {
                // Keeps at most one Pointer per id, which Find relies on.
                std::erase_if(pointers_, [&](const Pointer& p) { return p.id == in.pointerId; });
                Pointer p;
                p.id = in.pointerId;
                p.pressPos = p.lastPos = in.position;
                Press(scene, p, ev);
                pointers_.push_back(p);
                if (auto* h = Live<PointerDownHandler>(p.down)) h->OnPointerDown(ev);
                break;
            }
            case PointerInput::Phase::Move:
            case PointerInput::Phase::Up: {
                Pointer* p = Find(in.pointerId);
                // Moves and releases without a known press, such as a hovering mouse, are ignored.
                if (!p) break;
                ev.pressPosition = p->pressPos;
                // Picked again only to refresh the world point; the object found does not replace
                // the pressed one.
                if (p->overWorld && picker_) picker_->Pick(scene, in.position, tappableLayers, p->world);
                ev.worldPosition = p->world;
                if (!(in.position == p->lastPos) && p->drag) {
                    // With a threshold of 10, a press at x 100 moved to 106 sends nothing. At 112
                    // the drag starts with a delta of 12, and a further move to 115 sends 3.
                    if (!p->dragging && Vec2::Distance(in.position, p->pressPos) >= dragThreshold) {
                        p->dragging = true;
                        ev.delta = in.position - p->pressPos;  // the drag takes the whole way from the press
                        // A component that handles both drag and click keeps its click; a
                        // different one, such as a button inside a scroll view, loses it.
                        if (p->click.get() != p->drag.get()) p->click.reset();
                        // The other handler gets its release now and is then forgotten, so the
                        // final Up does not release it twice.
                        if (p->down.get() != p->drag.get()) {
                            if (auto* h = Live<PointerUpHandler>(p->down)) h->OnPointerUp(ev);
                            p->down.reset();
                        }
                    } else {
                        ev.delta = in.position - p->lastPos;
                    }
                    if (p->dragging)
                        if (auto* h = Live<DragHandler>(p->drag)) h->OnDrag(ev);
                }
                p = Find(in.pointerId);  // a handler may have pushed or ended pointers
                if (!p) break;
                p->lastPos = in.position;
                if (in.phase == PointerInput::Phase::Move) break;
                // Copied and erased before the handlers run, so the pointer no longer counts as
                // held while they do.
                Pointer done = *p;
                std::erase_if(pointers_, [&](const Pointer& q) { return q.id == in.pointerId; });
                // The move part above may have set a delta for OnDrag; the release itself carries
                // none.
                ev.delta = {};
                if (auto* h = Live<PointerUpHandler>(done.down)) h->OnPointerUp(ev);
                if (done.click) {
                    Vec2 w;
                    bool overWorld = false;
                    GameObject* under = HitAt(scene, in.position, w, overWorld);
                    // Compares handlers, not hit objects, so pressing a button's label and
                    // releasing on its edge is still a click. The hit test follows OnPointerUp and
                    // so sees what that call changed.
                    if (FindHandler<PointerClickHandler>(under) == done.click.get())
                        if (auto* h = Live<PointerClickHandler>(done.click)) h->OnPointerClick(ev);
                }
                break;
            }
        }
    }
}

}  // namespace eng
