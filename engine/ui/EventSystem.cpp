/*
 * Turns queued pointer inputs into handler calls. Each frame Process gathers touches and the
 * source's inputs behind whatever was pushed, then replays them in order. A press fixes which
 * components get the down, drag and click; later moves and the release look up that Pointer by id
 * and do not search for new targets, except to confirm a click. Handlers may change the scene or
 * the pointer list, so components are checked again before each call.
 */
#include "engine/ui/EventSystem.h"

#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"

namespace eng {

namespace {
template <class H>
Component* FindHandler(GameObject* g) {
    // The nearest object wins, and on one object the first matching component. Destroyed or
    // inactive components are passed over, so the search goes on to the parents.
    for (Transform* t = g ? &g->transform() : nullptr; t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (!c->IsDestroyed() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return c.get();
    return nullptr;
}
template <class H>
H* Live(const Ref<Component>& r) {
    // The component may have been disabled since the press, and it may not implement H at all: a
    // down handler without PointerUpHandler gives null here and gets no up call.
    Component* c = r.get();
    return c && c->isActiveAndEnabled() ? dynamic_cast<H*>(c) : nullptr;
}
}  // namespace

GameObject* PhysicsWorldPicker::Pick(Scene&, Vec2 screen, uint32_t mask, Vec2& world) {
    Camera* cam = Camera::Main();
    if (!cam) return nullptr;
    // Written before the query, so the caller gets a world point even when no collider is hit.
    // Without a main camera it stays unchanged.
    world = cam->ScreenToWorldPoint(screen);
    Collider2D* c = Physics2D::OverlapPoint(world, mask);
    return c ? &c->gameObject() : nullptr;
}

EventSystem& EventSystem::For(Scene& scene) {
    if (auto* s = scene.GetSystem<EventSystem>()) return *s;
    return *scene.AddSystem<EventSystem>();
}

GameObject* EventSystem::HitAt(Scene& scene, Vec2 screen, Vec2& world, bool& overWorld) {
    overWorld = false;
    if (Graphic* g = UiSystem::For(scene).Raycast(scene, screen)) return &g->gameObject();
    if (!picker_) return nullptr;
    // Set even if the pick then finds nothing: it means that no UI took the point, not that an
    // object was hit.
    overWorld = true;
    return picker_->Pick(scene, screen, tappableLayers, world);
}

// The result points into pointers_, so it holds only until an entry is added or erased.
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

void EventSystem::FrameBegin(Scene& scene) { Process(scene); }

void EventSystem::Process(Scene& scene) {
    if (readInput)
        if (auto* input = scene.GetSystem<Input>())
            for (const Touch& t : input->touches()) {
                if (t.phase == TouchPhase::Began) {
                    // A touch that began away from where it is now was pressed at pressPosition.
                    queue_.push_back({PointerInput::Phase::Down, t.fingerId, t.pressPosition});
                    // The extra move lets a quick swipe that began and travelled within one frame
                    // still count as a drag.
                    if (!(t.position == t.pressPosition))
                        queue_.push_back({PointerInput::Phase::Move, t.fingerId, t.position});
                } else if (t.phase == TouchPhase::Moved) {
                    queue_.push_back({PointerInput::Phase::Move, t.fingerId, t.position});
                } else if (t.phase == TouchPhase::Ended) {
                    queue_.push_back({PointerInput::Phase::Up, t.fingerId, t.position});
                }
            }
    if (source_) source_(queue_);
    if (queue_.empty()) return;
    std::vector<PointerInput> inputs;
    // Handlers that push inputs now fill the emptied queue_ for the next call, leaving the list
    // being walked untouched.
    inputs.swap(queue_);
    // Layout runs before the hit tests, which need current rectangles.
    UiSystem::For(scene).Layout(scene);
    for (const PointerInput& in : inputs) {
        PointerEvent ev;
        ev.pointerId = in.pointerId;
        ev.position = in.position;
        switch (in.phase) {
            case PointerInput::Phase::Down: {
                // Keeps one entry per id, which Find relies on.
                std::erase_if(pointers_, [&](const Pointer& p) { return p.id == in.pointerId; });
                Pointer p;
                p.id = in.pointerId;
                p.pressPos = p.lastPos = in.position;
                GameObject* hit = HitAt(scene, in.position, p.world, p.overWorld);
                p.hit = hit;
                // The three searches are separate, so a button inside a scroll view can take the
                // down and click while the scroll view takes the drag.
                p.down = FindHandler<PointerDownHandler>(hit);
                p.drag = FindHandler<DragHandler>(hit);
                p.click = FindHandler<PointerClickHandler>(hit);
                // Stored before the handler runs, so pressedObject already answers inside
                // OnPointerDown.
                pointers_.push_back(p);
                ev.pressPosition = in.position;
                ev.worldPosition = p.world;
                if (auto* h = Live<PointerDownHandler>(p.down)) h->OnPointerDown(ev);
                break;
            }
            case PointerInput::Phase::Move:
            case PointerInput::Phase::Up: {
                Pointer* p = Find(in.pointerId);
                if (!p) break;
                ev.pressPosition = p->pressPos;
                // Only the world point is wanted here; the object found is ignored, as the targets
                // stay those of the press.
                if (p->overWorld && picker_) picker_->Pick(scene, in.position, tappableLayers, p->world);
                ev.worldPosition = p->world;
                if (!(in.position == p->lastPos) && p->drag) {
                    // With a threshold of 10, a press at x 0 moved to 6 sends nothing; moving on
                    // to 12 starts the drag with delta 12, and then 15 gives delta 3. A release
                    // goes through here too, so it can start a drag itself.
                    if (!p->dragging && Vec2::Distance(in.position, p->pressPos) >= dragThreshold) {
                        p->dragging = true;
                        ev.delta = in.position - p->pressPos;  // the drag takes the whole way from the press
                        // When another component takes the drag, the pressed one loses its click
                        // and gets its up call now. Resetting down keeps the release from sending
                        // a second one.
                        if (p->click.get() != p->drag.get()) p->click.reset();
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
                Pointer done = *p;
                // Removed before the last calls, which work on the copy, so handlers see the
                // pointer as already up.
                std::erase_if(pointers_, [&](const Pointer& q) { return q.id == in.pointerId; });
                ev.delta = {};
                if (auto* h = Live<PointerUpHandler>(done.down)) h->OnPointerUp(ev);
                if (done.click) {
                    Vec2 w;
                    bool overWorld = false;
                    GameObject* under = HitAt(scene, in.position, w, overWorld);
                    // Compares handlers, not objects: press and release may hit different children
                    // of one button and still click.
                    if (FindHandler<PointerClickHandler>(under) == done.click.get())
                        if (auto* h = Live<PointerClickHandler>(done.click)) h->OnPointerClick(ev);
                }
                break;
            }
        }
    }
}

}  // namespace eng
