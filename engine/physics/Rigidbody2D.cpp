/*
 * Keeps a body's settings in plain fields and mirrors them into a Box2D body while body_ is set.
 * Enabling attaches the component to the scene's physics world and disabling detaches it. Setters
 * write the field first and then the live body, so a value set while detached is kept. Velocity
 * and position getters prefer the live body, because the simulation changes it between calls.
 */
#include "engine/physics/Rigidbody2D.h"
#include "engine/assets/JsonRead.h"

#include <box2d/b2_body.h>

#include <nlohmann/json.hpp>

#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace eng {

namespace {
// A missing key and a value that doesn't convert to float both give the fallback. Load passes the
// current field, so bad data leaves the setting as it was.
float ReadFloat(const nlohmann::json& data, const char* key, float fallback) {
    auto it = data.find(key);
    return it != data.end() ? json_read::As<float>(*it).value_or(fallback) : fallback;
}
}  // namespace

void Rigidbody2D::Load(const nlohmann::json& data, const TemplateContext&) {
    if (auto it = data.find("bodyType"); it != data.end() && it->is_string()) {
        const auto& t = it->get_ref<const std::string&>();
        if (t == "Dynamic") type_ = BodyType::Dynamic;
        else if (t == "Kinematic") type_ = BodyType::Kinematic;
        else if (t == "Static") type_ = BodyType::Static;
        else Log::Error("Rigidbody2D of '{}': unknown bodyType '{}'", gameObject().name(), t);
    }
    if (auto it = data.find("fixedRotation"); it != data.end() && it->is_boolean()) fixedRotation_ = it->get<bool>();
    if (auto it = data.find("interpolate"); it != data.end() && it->is_boolean()) interpolate = it->get<bool>();
    gravityScale_ = ReadFloat(data, "gravityScale", gravityScale_);
    drag_ = ReadFloat(data, "drag", drag_);
    angularDrag_ = ReadFloat(data, "angularDrag", angularDrag_);
}

void Rigidbody2D::OnEnable() { PhysicsWorld::Of(scene()).AttachRigidbody(*this); }
void Rigidbody2D::OnDisable() {
    if (body_) PhysicsWorld::Of(scene()).DetachRigidbody(*this);
}

void Rigidbody2D::SetBodyType(BodyType t) {
    type_ = t;
    if (body_) {
        // velocity_ holds only the last value set, while forces and contacts have since changed
        // the body's own. Both velocities are read back before the settings are applied, so the
        // fields don't carry stale motion.
        velocity_ = velocity();
        angularVelocity_ = angularVelocity();
        PhysicsWorld::Of(scene()).ApplyBodySettings(*body_);
    }
}

Vec2 Rigidbody2D::velocity() const {
    if (!body_) return velocity_;
    b2Vec2 v = body_->body->GetLinearVelocity();
    return {v.x, v.y};
}
void Rigidbody2D::SetVelocity(Vec2 v) {
    velocity_ = v;
    if (body_) body_->body->SetLinearVelocity(b2Vec2(v.x, v.y));
}
float Rigidbody2D::angularVelocity() const {
    // Box2D works in radians per second, this class in degrees: 180 here is about 3.14 in the
    // body.
    return body_ ? body_->body->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}
void Rigidbody2D::SetAngularVelocity(float d) {
    angularVelocity_ = d;
    if (body_) body_->body->SetAngularVelocity(d * kDegToRad);
}
void Rigidbody2D::SetFixedRotation(bool on) {
    fixedRotation_ = on;
    if (body_) body_->body->SetFixedRotation(on);
}
void Rigidbody2D::SetDrag(float d) {
    drag_ = d;
    if (body_) body_->body->SetLinearDamping(d);
}
void Rigidbody2D::SetAngularDrag(float d) {
    angularDrag_ = d;
    if (body_) body_->body->SetAngularDamping(d);
}
float Rigidbody2D::mass() const { return body_ ? body_->body->GetMass() : 0.f; }

Vec2 Rigidbody2D::position() const {
    if (!body_) return transform().position();
    b2Vec2 p = body_->body->GetPosition();
    return {p.x, p.y};
}
void Rigidbody2D::SetPosition(Vec2 world) {
    transform().SetPosition(world);
    // Drops a target left by an earlier MovePosition, which would otherwise outlive the teleport.
    hasMoveTarget_ = false;
    if (body_) {
        PhysicsWorld& world = PhysicsWorld::Of(scene());
        world.RefreshBodyTransform(*body_);
        world.ResetInterpolation(*body_);
    }
}
void Rigidbody2D::MovePosition(Vec2 target) {
    if (!body_) {
        transform().SetPosition(target);
        return;
    }
    // Nothing moves yet: the target waits for the physics step, and a second call before then
    // replaces it.
    hasMoveTarget_ = true;
    moveTarget_ = target;
}
void Rigidbody2D::AddForce(Vec2 f) {
    // Without a body the force is dropped, not stored. The true wakes a sleeping body, which would
    // otherwise ignore it.
    if (body_) body_->body->ApplyForceToCenter(b2Vec2(f.x, f.y), true);
}
void Rigidbody2D::AddImpulse(Vec2 i) {
    if (body_) body_->body->ApplyLinearImpulseToCenter(b2Vec2(i.x, i.y), true);
}

}  // namespace eng
