#pragma once
// A body that moves: dynamic (driven by velocity and forces), kinematic (moved by velocity
// or MovePosition, pushes dynamic bodies, gets no contacts against static ones) or static.
// The world has no gravity (top-down); gravityScale is kept as data only.
//
/// Its colliders are the colliders on the same object. Dynamic and kinematic bodies write
/// their position (and rotation, unless fixedRotation) back to the transform after every
/// physics step; moving the transform yourself teleports the body before the next step.
/// Values set while the body is out of the world (object inactive) apply when it returns.
/// A dynamic or kinematic body is drawn between its last two fixed steps (`interpolate`, on by
/// default; "interpolate": false in template data draws it at its stepped placement).
/// SetPosition is a teleport: it is drawn at the new place at once.
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace eng {

struct PhysicsBody;
class PhysicsWorld;

enum class BodyType { Dynamic, Kinematic, Static };

class Rigidbody2D : public Component {
public:
    BodyType bodyType() const { return type_; }
    void SetBodyType(BodyType t);
    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    float angularVelocity() const;  ///< degrees per second
    void SetAngularVelocity(float degreesPerSecond);
    bool fixedRotation() const { return fixedRotation_; }
    void SetFixedRotation(bool on);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float s) { gravityScale_ = s; }
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    float mass() const;
    bool interpolate = true;

    /// The body's position (the transform's world position when it is not in the world).
    Vec2 position() const;
    /// Teleports the body and its transform at once.
    void SetPosition(Vec2 world);
    /// Moves the body to `target` over the next physics step (with contacts on the way).
    void MovePosition(Vec2 target);
    void AddForce(Vec2 force);
    void AddImpulse(Vec2 impulse);

    void Load(const nlohmann::json& data, const TemplateContext& ctx) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    BodyType type_ = BodyType::Dynamic;
    Vec2 velocity_;
    float angularVelocity_ = 0;
    bool fixedRotation_ = false;
    float gravityScale_ = 0;
    float drag_ = 0, angularDrag_ = 0.05f;
    bool hasMoveTarget_ = false;
    Vec2 moveTarget_;
    PhysicsBody* body_ = nullptr;
};

}  // namespace eng
