#pragma once
// What contact and pointer callbacks receive. The physics and input modules fill them in.
#include <string>

#include "engine/scene/Math.h"
#include "engine/scene/Object.h"

namespace eng {

class GameObject;
class Component;

/// The other side of a physics contact.
struct Contact2D {
    Ref<GameObject> other;  ///< the object whose collider touched ours
    Ref<Component> otherCollider;
    std::string otherTag;  ///< copied at contact time: safe even if `other` dies in a callback
    int otherLayer = 0;
    Vec2 point;  ///< a contact point in world units (solid contacts)
};

/// A pointer (touch or mouse) over a UI element or a tappable scene object.
struct PointerEvent {
    int pointerId = 0;
    Vec2 position;       ///< screen pixels, origin top-left
    Vec2 delta;          ///< screen pixels moved since the last event of this pointer
    Vec2 pressPosition;  ///< where the pointer went down
    Vec2 worldPosition;  ///< the position through the world camera
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent& e) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEvent& e) = 0;
};
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(const PointerEvent& e) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& e) = 0;
};

}  // namespace eng
