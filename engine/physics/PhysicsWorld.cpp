#include "engine/physics/PhysicsWorld.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_timer.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"

// Box2D times every step, and every island inside it, for its b2Profile: about six reads of the
// wall clock per moving body per step, a tenth of a crowded match's frame. Nothing of ours reads
// b2Profile, so the game links a timer that does not read the clock. These definitions take the
// place of the shared library's own (Box2D calls them through its PLT); the profile reads zero.
b2Timer::b2Timer() = default;
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.f; }

namespace eng {

namespace {
// A fixture's user data is its collider's address; the lowest bit (free: colliders are aligned)
// marks the fixtures of pass-through colliders: solid shapes to Box2D, whose touching contacts
// the world switches off before the solver sees them (PreSolve).
constexpr uintptr_t kPassThroughMark = 1;

// Box2D 2.4 only hands out a fixture's user data through a non-const accessor.
uintptr_t UserWord(const b2Fixture& f) { return const_cast<b2Fixture&>(f).GetUserData().pointer; }
}  // namespace

Collider2D* ColliderOfFixture(const b2Fixture& f) {
    return reinterpret_cast<Collider2D*>(UserWord(f) & ~kPassThroughMark);
}

bool FixturePassesThrough(const b2Fixture& f) { return (UserWord(f) & kPassThroughMark) != 0; }

// Physics2D.cpp owns the matrix; the world re-filters when its version moves.
unsigned CollisionMatrixVersion();
bool LayersCollide(int a, int b);

namespace {
constexpr size_t kMaxEventsPerStep = 1u << 20;  // a callback loop that keeps adding contacts stops here

Collider2D* ColliderOf(b2Fixture* f) { return ColliderOfFixture(*f); }

uint64_t PairKey(const Collider2D* a, const Collider2D* b) {
    auto x = static_cast<uint64_t>(static_cast<uint32_t>(a->GetInstanceID()));
    auto y = static_cast<uint64_t>(static_cast<uint32_t>(b->GetInstanceID()));
    if (x > y) std::swap(x, y);
    return (x << 32) | y;
}

/// Moves a body-space shape into world space (the shapes our colliders build: circles, polygons).
void PlaceShape(b2Shape& shape, const b2Transform& xf) {
    switch (shape.GetType()) {
        case b2Shape::e_circle: {
            auto& c = static_cast<b2CircleShape&>(shape);
            c.m_p = b2Mul(xf, c.m_p);
            break;
        }
        case b2Shape::e_polygon: {
            auto& p = static_cast<b2PolygonShape&>(shape);
            for (int32 i = 0; i < p.m_count; ++i) {
                p.m_vertices[i] = b2Mul(xf, p.m_vertices[i]);
                p.m_normals[i] = b2Mul(xf.q, p.m_normals[i]);
            }
            p.m_centroid = b2Mul(xf, p.m_centroid);
            break;
        }
        default:
            Log::Error("physics: a shape of type {} cannot be placed in world space",
                       static_cast<int>(shape.GetType()));
    }
}

b2BodyType ToBox2D(BodyType t) {
    switch (t) {
        case BodyType::Dynamic: return b2_dynamicBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Static: break;
    }
    return b2_staticBody;
}
}  // namespace

PhysicsWorld::PhysicsWorld() : world_(b2Vec2(0, 0)) {
    world_.SetContactListener(this);
    world_.SetContactFilter(this);
    world_.SetAllowSleeping(false);  // a sleeping body would miss sensors created later
    // Characters move a few tiles a second: under a tenth of a tile per 0.02 s step, so they
    // cannot tunnel through a one-tile wall, and the time-of-impact pass is not worth its cost.
    world_.SetContinuousPhysics(false);
    matrixVersion_ = CollisionMatrixVersion();
    b2BodyDef ground;
    ground.type = b2_staticBody;
    ground_ = world_.CreateBody(&ground);
}

PhysicsWorld::~PhysicsWorld() {
    // Components outliving the world (should not happen: the scene clears objects first).
    for (auto& pb : bodies_) {
        for (Collider2D* c : pb->colliders) {
            c->body_ = nullptr;
            c->fixtures_.clear();
        }
        if (pb->rigidbody) pb->rigidbody->body_ = nullptr;
    }
    world_.SetContactListener(nullptr);
}

PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
    if (auto* w = scene.GetSystem<PhysicsWorld>()) return *w;
    return *scene.AddSystem<PhysicsWorld>();
}

PhysicsWorld* PhysicsWorld::Active() {
    Scene* s = Scene::Active();
    return s ? s->GetSystem<PhysicsWorld>() : nullptr;
}

// Bodies ---------------------------------------------------------------------------

PhysicsBody& PhysicsWorld::BodyFor(GameObject& obj) {
    if (auto it = byObject_.find(&obj); it != byObject_.end()) return *it->second;
    auto pb = std::make_unique<PhysicsBody>();
    pb->object = &obj;
    Transform& t = obj.transform();
    pb->syncedPosition = t.position();
    pb->syncedRotation = t.rotation();
    pb->layer = obj.layer();
    pb->shared = true;
    pb->body = ground_;
    pb->bodyPosition.Set(pb->syncedPosition.x, pb->syncedPosition.y);
    pb->bodyAngle = pb->syncedRotation * kDegToRad;
    pb->index = bodies_.size();
    PhysicsBody* raw = pb.get();
    bodies_.push_back(std::move(pb));
    byObject_[&obj] = raw;
    moversDirty_ = true;
    return *raw;
}

void PhysicsWorld::DestroyBody(PhysicsBody& pb) {
    for (Collider2D* c : pb.colliders) {
        c->body_ = nullptr;
        c->fixtures_.clear();
    }
    if (pb.rigidbody) pb.rigidbody->body_ = nullptr;
    if (pb.shared) {
        // Its shapes are gone already (DestroyFixtures); the ground stays.
    } else if (world_.IsLocked()) {
        // Inside a Box2D callback: unhook it now, destroy it after the step.
        for (b2Fixture* f = pb.body->GetFixtureList(); f; f = f->GetNext()) f->GetUserData().pointer = 0;
        pb.body->GetUserData().pointer = 0;
        doomed_.insert(pb.body);
    } else {
        world_.DestroyBody(pb.body);
    }
    byObject_.erase(pb.object);
    moversDirty_ = true;
    size_t i = pb.index;
    if (i + 1 != bodies_.size()) {
        std::swap(bodies_[i], bodies_.back());
        bodies_[i]->index = i;
    }
    bodies_.pop_back();  // frees pb
}

void PhysicsWorld::ReleaseIfEmpty(PhysicsBody& pb) {
    if (pb.colliders.empty() && !pb.rigidbody) DestroyBody(pb);
}

void PhysicsWorld::ApplyBodySettings(PhysicsBody& pb) {
    b2Body* b = pb.body;
    Rigidbody2D* rb = pb.rigidbody;
    b2BodyType type = rb ? ToBox2D(rb->type_) : b2_staticBody;
    if (b->GetType() != type) {
        b->SetType(type);
        moversDirty_ = true;
    }
    if (!rb) return;
    b->SetFixedRotation(rb->fixedRotation_);
    b->SetLinearDamping(rb->drag_);
    b->SetAngularDamping(rb->angularDrag_);
    b->SetGravityScale(rb->gravityScale_);
    if (type != b2_staticBody) {
        b->SetLinearVelocity(b2Vec2(rb->velocity_.x, rb->velocity_.y));
        b->SetAngularVelocity(rb->angularVelocity_ * kDegToRad);
    }
}

void PhysicsWorld::RefreshBodyTransform(PhysicsBody& pb) {
    if (pb.shared) {
        if (!world_.IsLocked()) MoveToOwnBody(pb);
        return;
    }
    Transform& t = pb.object->transform();
    pb.syncedPosition = t.position();
    pb.syncedRotation = t.rotation();
    pb.body->SetTransform(b2Vec2(pb.syncedPosition.x, pb.syncedPosition.y), pb.syncedRotation * kDegToRad);
    pb.bodyPosition = pb.body->GetPosition();
    pb.bodyAngle = pb.body->GetAngle();
}

void PhysicsWorld::AttachRigidbody(Rigidbody2D& rb) {
    if (rb.body_) return;
    PhysicsBody& pb = BodyFor(rb.gameObject());
    if (pb.rigidbody && pb.rigidbody != &rb) {
        Log::Error("object '{}' has two Rigidbody2D; the second is ignored", rb.gameObject().name());
        return;
    }
    if (pb.shared) {
        if (world_.IsLocked()) {
            Log::Error("Rigidbody2D of '{}' added during the physics step; ignored", rb.gameObject().name());
            return;
        }
        MoveToOwnBody(pb);
    }
    pb.rigidbody = &rb;
    rb.body_ = &pb;
    ApplyBodySettings(pb);
}

void PhysicsWorld::DetachRigidbody(Rigidbody2D& rb) {
    PhysicsBody* pb = rb.body_;
    if (!pb) return;
    b2Vec2 v = pb->body->GetLinearVelocity();
    rb.velocity_ = {v.x, v.y};
    rb.angularVelocity_ = pb->body->GetAngularVelocity() * kRadToDeg;
    rb.body_ = nullptr;
    pb->rigidbody = nullptr;
    ResetInterpolation(*pb);
    pb->object->transform().SetDrawOffset({});
    if (pb->colliders.empty()) {
        DestroyBody(*pb);
        return;
    }
    ApplyBodySettings(*pb);  // its colliders stay, on a static body
}

// Colliders ------------------------------------------------------------------------

void PhysicsWorld::CreateFixtures(Collider2D& c, PhysicsBody& pb) {
    Vec2 s = c.gameObject().transform().lossyScale();
    std::vector<std::unique_ptr<b2Shape>> shapes;
    c.BuildShapes({std::abs(s.x), std::abs(s.y)}, shapes);
    b2Transform placement(pb.bodyPosition, b2Rot(pb.bodyAngle));
    const b2Transform here(pb.shared ? b2Vec2(0, 0) : pb.bodyPosition, b2Rot(0));
    for (auto& shape : shapes) {
        if (pb.shared) PlaceShape(*shape, placement);
        // A shape far past any world of ours (a typo'd 5e37) stalls the solver for ever: refused.
        b2AABB box;
        shape->ComputeAABB(&box, here, 0);
        const float extent = std::max({std::abs(box.lowerBound.x), std::abs(box.lowerBound.y),
                                       std::abs(box.upperBound.x), std::abs(box.upperBound.y)});
        if (!(extent <= kMaxWorldExtent)) {
            Log::Error("collider of '{}' refused: it reaches {} units from the world's centre, past {}",
                       c.gameObject().name(), extent, kMaxWorldExtent);
            continue;
        }
        b2FixtureDef def;
        def.shape = shape.get();
        def.density = c.density_;
        def.friction = c.friction_;
        const bool passThrough = c.passThrough_ && !c.isTrigger_;
        def.isSensor = c.isTrigger_;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&c) | (passThrough ? kPassThroughMark : 0);
        def.filter.categoryBits = static_cast<uint16>(pb.layer);  // a cache of the layer, see Physics2D.h
        c.fixtures_.push_back(pb.body->CreateFixture(&def));
    }
}

void PhysicsWorld::DestroyFixtures(Collider2D& c) {
    if (!c.body_) return;
    b2Body* b = c.body_->body;
    for (b2Fixture* f : c.fixtures_) {
        if (world_.IsLocked()) {
            f->GetUserData().pointer = 0;  // cannot go while Box2D runs: after the step, or with its body
            if (c.body_->shared) doomedFixtures_.push_back(f);
        } else {
            b->DestroyFixture(f);  // fires EndContact for what it touched
        }
    }
    c.fixtures_.clear();
}

void PhysicsWorld::MoveToOwnBody(PhysicsBody& pb) {
    Transform& t = pb.object->transform();
    pb.syncedPosition = t.position();
    pb.syncedRotation = t.rotation();
    pb.syncedPlacement = t.placementVersion();
    pb.compared = true;
    rehoming_ = &pb;
    for (Collider2D* c : pb.colliders) DestroyFixtures(*c);
    rehoming_ = nullptr;
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(pb.syncedPosition.x, pb.syncedPosition.y);
    def.angle = pb.syncedRotation * kDegToRad;
    def.allowSleep = false;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&pb);
    pb.body = world_.CreateBody(&def);
    pb.shared = false;
    pb.bodyPosition = pb.body->GetPosition();
    pb.bodyAngle = pb.body->GetAngle();
    for (Collider2D* c : pb.colliders) CreateFixtures(*c, pb);
    moversDirty_ = true;
}

void PhysicsWorld::AddCollider(Collider2D& c) {
    if (c.body_) return;
    if (world_.IsLocked()) {
        Log::Error("collider of '{}' added during the physics step; ignored", c.gameObject().name());
        return;
    }
    PhysicsBody& pb = BodyFor(c.gameObject());
    pb.colliders.push_back(&c);
    c.body_ = &pb;
    CreateFixtures(c, pb);
}

void PhysicsWorld::RemoveCollider(Collider2D& c) {
    PhysicsBody* pb = c.body_;
    if (!pb) return;
    DestroyFixtures(c);
    c.body_ = nullptr;
    std::erase(pb->colliders, &c);
    ReleaseIfEmpty(*pb);
}

void PhysicsWorld::RebuildCollider(Collider2D& c) {
    if (!c.body_ || world_.IsLocked()) return;
    DestroyFixtures(c);
    CreateFixtures(c, *c.body_);
}

void PhysicsWorld::ObjectDestroyed(Scene&, GameObject& obj) {
    // Components normally leave in OnDisable; this catches any that did not.
    if (auto it = byObject_.find(&obj); it != byObject_.end()) {
        PhysicsBody& pb = *it->second;
        for (Collider2D* c : pb.colliders) DestroyFixtures(*c);
        DestroyBody(pb);
    }
}

// The step ---------------------------------------------------------------------------

void PhysicsWorld::RebuildMovers() {
    movers_.clear();
    for (auto& up : bodies_) {
        // Shapes on the shared ground are looked at only when a watched transform changed; a
        // static object that has moved once (a collider on a moving child) is checked each step.
        up->object->transform().SetWatched(up->shared);
        if (!up->shared) movers_.push_back(up.get());
    }
    moversDirty_ = false;
    watchedSeen_ = ~0u;  // look at everything once
}

void PhysicsWorld::SyncIn(float dt) {
    bool refilterAll = matrixVersion_ != CollisionMatrixVersion();
    matrixVersion_ = CollisionMatrixVersion();
    if (moversDirty_) RebuildMovers();
    if (refilterAll || watchedSeen_ != Transform::WatchedChangeCount()) {
        watchedSeen_ = Transform::WatchedChangeCount();
        for (auto& up : bodies_) SyncBody(*up, refilterAll, dt);
    } else {
        for (PhysicsBody* pb : movers_) SyncBody(*pb, false, dt);
    }
}

void PhysicsWorld::SyncBody(PhysicsBody& pb, bool refilterAll, float dt) {
    const Transform& t = pb.object->transform();
    // Only a transform whose world placement may have changed is read again.
    Vec2 p = pb.syncedPosition;
    float r = pb.syncedRotation;
    if (!pb.compared || t.placementVersion() != pb.syncedPlacement) {
        pb.compared = true;
        pb.syncedPlacement = t.placementVersion();
        p = t.position();
        r = t.rotation();
    }
    const bool moved = p != pb.syncedPosition || r != pb.syncedRotation;
    if (moved && pb.shared) {
        MoveToOwnBody(pb);  // off the shared ground, at its new placement
    } else if (moved) {
        // Moved through its transform: the body follows (a teleport).
        pb.syncedPosition = p;
        pb.syncedRotation = r;
        pb.body->SetTransform(b2Vec2(p.x, p.y), r * kDegToRad);
        pb.bodyPosition = pb.body->GetPosition();
        pb.bodyAngle = pb.body->GetAngle();
    }
    if (pb.object->layer() != pb.layer) SetFilters(pb, true);
    else if (refilterAll) SetFilters(pb, false);
    if (Rigidbody2D* rb = pb.rigidbody; rb && rb->hasMoveTarget_) {
        rb->hasMoveTarget_ = false;
        if (pb.body->GetType() == b2_staticBody) return;
        pb.moving = true;
        pb.savedVelocity = pb.body->GetLinearVelocity();
        b2Vec2 to(rb->moveTarget_.x, rb->moveTarget_.y);
        b2Vec2 v = to - pb.body->GetPosition();
        // Box2D damps a dynamic body's velocity before it moves it: the move is made whole.
        const float damping = pb.body->GetType() == b2_dynamicBody ? pb.body->GetLinearDamping() : 0.f;
        v *= (1.f + dt * damping) / dt;
        pb.body->SetLinearVelocity(v);
    }
}

void PhysicsWorld::SetFilters(PhysicsBody& pb, bool layerChanged) {
    pb.layer = pb.object->layer();
    b2Filter filter;
    filter.categoryBits = static_cast<uint16>(pb.layer);
    for (Collider2D* c : pb.colliders)
        for (b2Fixture* f : c->fixtures_) {
            if (layerChanged) f->SetFilterData(filter);  // re-filters its contacts
            else f->Refilter();
        }
}

void PhysicsWorld::SyncOut() {
    if (moversDirty_) RebuildMovers();
    for (PhysicsBody* body : movers_) {
        PhysicsBody& pb = *body;
        if (pb.moving) {
            pb.moving = false;
            pb.body->SetLinearVelocity(pb.savedVelocity);
        }
        b2Vec2 bp = pb.body->GetPosition();
        float ba = pb.body->GetAngle();
        if (bp == pb.bodyPosition && ba == pb.bodyAngle) continue;
        pb.bodyPosition = bp;
        pb.bodyAngle = ba;
        Transform& t = pb.object->transform();
        t.SetPosition({bp.x, bp.y});
        if (!pb.body->IsFixedRotation()) t.SetRotation(ba * kRadToDeg);
        pb.syncedPosition = t.position();
        pb.syncedRotation = t.rotation();
    }
}

void PhysicsWorld::SetSolverIterations(int velocity, int position) {
    velocityIterations_ = std::clamp(velocity, 1, 100);
    positionIterations_ = std::clamp(position, 1, 100);
}

void PhysicsWorld::FixedStep(Scene&, float dt) {
    ForgetMovesOutsideSteps();
    SyncIn(dt);
    world_.Step(dt, velocityIterations_, positionIterations_);
    for (b2Body* b : doomed_) world_.DestroyBody(b);
    doomed_.clear();
    for (b2Fixture* f : doomedFixtures_) ground_->DestroyFixture(f);
    doomedFixtures_.clear();
    ReleaseHeldExits();
    SyncOut();
    Deliver();
}

// Interpolated drawing -------------------------------------------------------------

namespace {
bool Interpolates(const PhysicsBody& pb) {
    const Rigidbody2D* rb = pb.rigidbody;
    return rb && rb->interpolate && rb->bodyType() != BodyType::Static;
}
}  // namespace

void PhysicsWorld::ResetInterpolation(PhysicsBody& pb) { pb.stepKnown = false; }

void PhysicsWorld::AfterFixedStep(Scene&) {
    if (moversDirty_) RebuildMovers();
    for (PhysicsBody* pb : movers_) {
        if (!Interpolates(*pb)) continue;
        const Transform& t = pb->object->transform();
        const Vec2 now = t.position();
        pb->stepFrom = pb->stepKnown ? pb->stepTo : now;
        pb->stepTo = now;
        pb->stepPlacement = t.placementVersion();
        pb->stepKnown = true;
    }
}

void PhysicsWorld::ForgetMoveOutsideSteps(PhysicsBody& pb) {
    const Transform& t = pb.object->transform();
    if (pb.stepKnown && t.placementVersion() == pb.stepPlacement) return;  // untouched since the step
    const Vec2 now = t.position();
    // Not stepped yet, or moved since the last step (a teleport): from here on, no sweep.
    if (!pb.stepKnown || now != pb.stepTo) {
        pb.stepFrom = pb.stepTo = now;
        pb.stepKnown = true;
    }
    pb.stepPlacement = t.placementVersion();
}

void PhysicsWorld::ForgetMovesOutsideSteps() {
    if (moversDirty_) RebuildMovers();
    for (PhysicsBody* pb : movers_)
        if (Interpolates(*pb)) ForgetMoveOutsideSteps(*pb);
}

void PhysicsWorld::AfterUpdate(Scene& scene, float) {
    if (moversDirty_) RebuildMovers();
    const float keep = 1.f - scene.fixedStepFraction();
    for (PhysicsBody* pb : movers_) {
        if (!Interpolates(*pb)) continue;
        ForgetMoveOutsideSteps(*pb);
        pb->object->transform().SetDrawOffset((pb->stepFrom - pb->stepTo) * keep);
    }
}

// Contacts ---------------------------------------------------------------------------

bool PhysicsWorld::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    if (!ColliderOf(fa) || !ColliderOf(fb)) return false;
    // A pass-through shape and a trigger never touch: Box2D would test the pair's overlap every
    // step for a touch nobody is told of.
    if ((FixturePassesThrough(*fa) && fb->IsSensor()) || (FixturePassesThrough(*fb) && fa->IsSensor())) return false;
    return LayersCollide(fa->GetFilterData().categoryBits, fb->GetFilterData().categoryBits);
}

void PhysicsWorld::BeginContact(b2Contact* contact) { Record(contact, true); }

void PhysicsWorld::PreSolve(b2Contact* contact, const b2Manifold*) {
    // Box2D enables every touching contact afresh each step; a pass-through pair is told of its
    // touch but never solved (nor pushed apart).
    if (FixturePassesThrough(*contact->GetFixtureA()) || FixturePassesThrough(*contact->GetFixtureB()))
        contact->SetEnabled(false);
}
void PhysicsWorld::EndContact(b2Contact* contact) { Record(contact, false); }

void PhysicsWorld::Record(b2Contact* contact, bool enter) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b || a == b) return;
    uint64_t key = PairKey(a, b);
    // One enter when the first shape pair of two colliders touches, one exit when the last lets go.
    bool held = false;
    if (enter) {
        if (pairTouches_[key]++ != 0) return;
        if (heldExits_.erase(key) != 0) return;  // touches again after a move to its own body
    } else {
        auto it = pairTouches_.find(key);
        if (it == pairTouches_.end()) return;
        if (--it->second != 0) return;
        pairTouches_.erase(it);
        held = rehoming_ && (a->body_ == rehoming_ || b->body_ == rehoming_);
    }
    Event e;
    e.enter = enter;
    e.trigger = fa->IsSensor() || fb->IsSensor();
    auto side = [](Collider2D* c) {
        GameObject& g = c->gameObject();
        return Side{Ref<GameObject>(&g), Ref<Collider2D>(c), g.tag(), g.layer()};
    };
    e.a = side(a);
    e.b = side(b);
    if (enter && !e.trigger && contact->GetManifold()->pointCount > 0) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        e.point = {wm.points[0].x, wm.points[0].y};
    }
    if (held) heldExits_.insert_or_assign(key, std::move(e));
    else events_.push_back(std::move(e));
}

void PhysicsWorld::ReleaseHeldExits() {
    if (heldExits_.empty()) return;
    // What a moved object no longer touches hears its exit now, in a fixed order.
    std::vector<std::pair<uint64_t, Event>> left(heldExits_.begin(), heldExits_.end());
    heldExits_.clear();
    std::sort(left.begin(), left.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [key, e] : left) events_.push_back(std::move(e));
}

void PhysicsWorld::Deliver() {
    // Callbacks may add events (a collider switched off inside one): they go out in this pass.
    for (size_t i = 0; i < events_.size() && i < kMaxEventsPerStep; ++i) {
        Event e = events_[i];  // the vector may grow under us
        DeliverTo(e.a, e.b, e);
        DeliverTo(e.b, e.a, e);
        ++delivered_;
    }
    events_.clear();
}

void PhysicsWorld::DeliverTo(const Side& self, const Side& other, const Event& e) {
    GameObject* g = self.object.get();
    if (!g || !self.collider) return;  // destroyed by an earlier callback: skipped
    Contact2D c;
    c.other = other.object;
    c.otherCollider = Ref<Component>(other.collider.get());
    c.otherTag = other.tag;
    c.otherLayer = other.layer;
    c.point = e.point;
    // Every component hears it (a disabled one too, so it can switch itself back on).
    std::vector<Component*> targets;
    targets.reserve(g->components().size());
    for (auto& comp : g->components()) targets.push_back(comp.get());
    for (Component* comp : targets) {
        if (g->IsDestroyed()) return;
        if (comp->IsDestroyed()) continue;
        if (e.trigger) {
            if (e.enter) comp->OnTriggerEnter2D(c);
            else comp->OnTriggerExit2D(c);
        } else {
            if (e.enter) comp->OnCollisionEnter2D(c);
            else comp->OnCollisionExit2D(c);
        }
    }
}

}  // namespace eng
