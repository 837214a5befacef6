#pragma once
// Colliders: the shapes of an object in the physics world. A collider attaches to the
// Rigidbody2D on its own object, or to a static body of its own when the object has none.
//
/// A collider takes part in the world while it is enabled and its object is active; turning
/// it off (SetEnabled(false), SetActive(false), Destroy) removes its shape at once and the
/// objects it touched get their exit callbacks after the next physics step.
/// Shape setters rebuild the shape at once. The object's scale is read when the shape is
/// built (a later scale change needs a setter call or Rebuild()).
#include <box2d/b2_shape.h>

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

class b2Fixture;

namespace eng {

class PhysicsWorld;
struct PhysicsBody;

class Collider2D : public Component {
public:
    bool isTrigger() const { return isTrigger_; }
    /// Trigger to solid (or back) at run time: the shape is rebuilt, so what it overlapped gets a
    /// trigger exit and then, once solid, a collision enter (and is pushed out).
    void SetTrigger(bool trigger);
    /// A pass-through collider neither pushes nor is pushed, yet hears what solid colliders it
    /// runs into as a solid one would (collision callbacks, the contact point included); it and
    /// triggers pass through each other unheard. Queries see it as solid. Its touches cost the
    /// contact solver nothing, so a crowd that only needs to know what it runs into is cheap.
    /// A trigger turning solid around it is a fresh touch. Template data: "passThrough": true.
    bool passesThrough() const { return passThrough_; }
    void SetPassThrough(bool on);
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 o);
    float density() const { return density_; }
    void SetDensity(float d);
    float friction() const { return friction_; }
    void SetFriction(float f);

    /// The body this collider's shapes live on (nullptr while it is not in the world).
    PhysicsBody* body() const { return body_; }
    /// How many Box2D shapes it is made of (0 while it is not in the world).
    int shapeCount() const { return static_cast<int>(fixtures_.size()); }
    /// World-space bounds of its shapes (empty rect when not in the world).
    Rect bounds() const;
    /// True when the world point lies inside one of its shapes.
    bool OverlapPoint(Vec2 worldPoint) const;
    /// Rebuilds the shapes from the current data and the object's scale.
    void Rebuild();

    void Load(const nlohmann::json& data, const TemplateContext& ctx) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Appends this collider's Box2D shapes in body space (the object's own frame, scaled).
    virtual void BuildShapes(Vec2 scale, std::vector<std::unique_ptr<b2Shape>>& out) const = 0;

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    bool passThrough_ = false;
    Vec2 offset_;
    float density_ = 1.f;
    float friction_ = 0.f;
    PhysicsBody* body_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size() const { return size_; }
    void SetSize(Vec2 s);
    void Load(const nlohmann::json& data, const TemplateContext& ctx) override;

protected:
    void BuildShapes(Vec2 scale, std::vector<std::unique_ptr<b2Shape>>& out) const override;

private:
    Vec2 size_{1, 1};
};

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);
    void Load(const nlohmann::json& data, const TemplateContext& ctx) override;

protected:
    void BuildShapes(Vec2 scale, std::vector<std::unique_ptr<b2Shape>>& out) const override;

private:
    float radius_ = 0.5f;
};

/// A stadium: a box with round ends along its long axis (vertical or horizontal).
class CapsuleCollider2D : public Collider2D {
public:
    enum class Direction { Vertical, Horizontal };
    Vec2 size() const { return size_; }
    void SetSize(Vec2 s);
    Direction direction() const { return direction_; }
    void SetDirection(Direction d);
    void Load(const nlohmann::json& data, const TemplateContext& ctx) override;

protected:
    void BuildShapes(Vec2 scale, std::vector<std::unique_ptr<b2Shape>>& out) const override;

private:
    Vec2 size_{0.5f, 1.f};
    Direction direction_ = Direction::Vertical;
};

/// A simple polygon (convex or not, either winding) in local space; concave outlines and
/// outlines of more than 8 points are split into triangles.
class PolygonCollider2D : public Collider2D {
public:
    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> localPoints);
    /// The outline in world space (offset, then the object's transform), in the order given.
    std::vector<Vec2> WorldPoints() const;
    void Load(const nlohmann::json& data, const TemplateContext& ctx) override;

protected:
    void BuildShapes(Vec2 scale, std::vector<std::unique_ptr<b2Shape>>& out) const override;

private:
    std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace eng
