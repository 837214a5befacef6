#pragma once
// The physics world of a scene: a Box2D world with no gravity (top-down; one world unit is
// one map tile), stepped once per fixed step. Colliders and rigidbodies find (or add) it
// through PhysicsWorld::Of(scene); nobody else needs to touch it.
//
/// One fixed step, in order:
///   1. objects moved through their transform since the last step teleport their bodies
///   2. b2World::Step (contacts are only recorded while it runs)
///   3. bodies whose removal was asked for while the world was locked are destroyed (a set)
///   4. dynamic and kinematic bodies write their placement back to their transforms
///   5. contact callbacks, in the order Box2D reported them: each enter/exit goes to every live
///      component of both objects (an object or component destroyed by an earlier callback is
///      skipped; the other side still gets its call, with the tag and layer copied at contact time)
/// After the step's FixedUpdate, each interpolating body notes where its object ended the step.
///
/// Drawing between steps: every frame (after Update), a dynamic or kinematic body that
/// interpolates (Rigidbody2D::interpolate, on by default) gets its transform's draw offset set so
/// that it is drawn at lerp(end of the step before, end of the last step, Scene::fixedStepFraction()).
/// Steps come at 50 Hz and frames at any rate, so without this a walk is drawn in uneven jumps.
/// Game code still reads the stepped placement. An object moved outside the fixed steps (a
/// teleport in Update) is drawn where it is, from then on.
/// A collider pair with several shapes (capsules, split polygons) reports one enter and one exit.
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/scene/Hooks.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace eng {

class Collider2D;
class Rigidbody2D;

/// Whether a world point lies in a fixture's shape, edges included. A point on the seam of two
/// triangles of a split polygon must not fall between them when rounding puts it a hair outside
/// both, so the test allows a slop far below anything a game can place.
bool FixtureContainsPoint(const b2Fixture& f, b2Vec2 worldPoint);

/// The collider a fixture was made for (nullptr once it is being taken down).
Collider2D* ColliderOfFixture(const b2Fixture& f);
/// Whether a fixture is a pass-through collider's: solid to Box2D, but its touches are never solved.
bool FixturePassesThrough(const b2Fixture& f);

/// The world's record of one object's body.
///
/// Static colliders that have never moved share one body, the world's ground, with their shapes
/// placed in world space: a map has about a thousand of them (walls, floor tiles, doors), and
/// Box2D walks every body several times a step. The first time such an object moves (or gets a
/// Rigidbody2D) it moves to a body of its own; what it touched hears no exit and enter for that.
struct PhysicsBody {
    b2Body* body = nullptr;  ///< the ground body while `shared`
    bool shared = false;
    GameObject* object = nullptr;
    Rigidbody2D* rigidbody = nullptr;  ///< nullptr: a static body for colliders alone
    std::vector<Collider2D*> colliders;
    Vec2 syncedPosition;           ///< the transform's world placement at the last sync
    unsigned syncedPlacement = 0;  ///< the transform's placementVersion when last compared
    bool compared = false;
    float syncedRotation = 0;
    b2Vec2 bodyPosition;  ///< the body's placement at the last write-back
    float bodyAngle = 0;
    int layer = 0;        ///< the object's layer when its fixtures were last filtered
    bool moving = false;  ///< a MovePosition is under way this step
    b2Vec2 savedVelocity;
    size_t index = 0;  ///< in PhysicsWorld::bodies_
    // Interpolated drawing: the object's world position at the end of the last two fixed steps.
    Vec2 stepFrom, stepTo;
    unsigned stepPlacement = 0;  ///< the transform's placementVersion when stepTo was taken
    bool stepKnown = false;
};

/// How far from the world's centre a collider may reach, in world units (a map of ours is a
/// few hundred across); a collider beyond it is refused with a log line naming its object.
inline constexpr float kMaxWorldExtent = 100000.f;

class PhysicsWorld : public SceneSystem, private b2ContactListener, private b2ContactFilter {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    /// The scene's world, added on first use.
    static PhysicsWorld& Of(Scene& scene);
    /// The active scene's world, or nullptr when it has none.
    static PhysicsWorld* Active();

    void FixedStep(Scene& scene, float dt) override;
    void AfterFixedStep(Scene& scene) override;
    /// Sets the draw offsets of the interpolating bodies for this frame.
    void AfterUpdate(Scene& scene, float dt) override;
    void ObjectDestroyed(Scene& scene, GameObject& obj) override;

    b2World& world() { return world_; }
    /// Solver passes per step (Box2D's recommended 8 and 3 by default). A game whose moving bodies
    /// only ever push against static ones converges in far fewer.
    void SetSolverIterations(int velocity, int position);
    int velocityIterations() const { return velocityIterations_; }
    int positionIterations() const { return positionIterations_; }
    size_t bodyCount() const { return bodies_.size(); }
    /// Contact callbacks delivered so far (enter and exit, both sides counted once per event).
    size_t deliveredEvents() const { return delivered_; }

    // Used by colliders and rigidbodies.
    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c);
    void RebuildCollider(Collider2D& c);
    void AttachRigidbody(Rigidbody2D& rb);
    void DetachRigidbody(Rigidbody2D& rb);
    void ApplyBodySettings(PhysicsBody& pb);
    /// Forgets where the body's object was drawn from: the next frame draws it where it is.
    void ResetInterpolation(PhysicsBody& pb);
    void RefreshBodyTransform(PhysicsBody& pb);

private:
    struct Side {
        Ref<GameObject> object;
        Ref<Collider2D> collider;
        std::string tag;
        int layer = 0;
    };
    struct Event {
        bool enter;
        bool trigger;
        Side a, b;
        Vec2 point;
    };

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void Record(b2Contact* contact, bool enter);
    void Deliver();
    void DeliverTo(const Side& self, const Side& other, const Event& e);
    PhysicsBody& BodyFor(GameObject& obj);
    void ReleaseIfEmpty(PhysicsBody& pb);
    void DestroyBody(PhysicsBody& pb);
    void CreateFixtures(Collider2D& c, PhysicsBody& pb);
    void DestroyFixtures(Collider2D& c);
    /// Gives a shared static object a body of its own at its current placement.
    void MoveToOwnBody(PhysicsBody& pb);
    void SetFilters(PhysicsBody& pb, bool layerChanged);
    void ReleaseHeldExits();
    void SyncIn(float dt);
    void SyncBody(PhysicsBody& pb, bool refilterAll, float dt);
    void RebuildMovers();
    void SyncOut();
    /// Bodies whose objects moved since the last fixed step are drawn from where they are now.
    void ForgetMovesOutsideSteps();
    void ForgetMoveOutsideSteps(PhysicsBody& pb);

    b2World world_;
    b2Body* ground_ = nullptr;                ///< at the origin, unrotated: its shapes are in world space
    std::vector<b2Fixture*> doomedFixtures_;  // ground shapes whose removal was asked for while locked
    // While an object moves to its own body, the exits its old shapes fire are held: a pair that
    // touches again in the next step never left; the rest are delivered after that step.
    const PhysicsBody* rehoming_ = nullptr;
    std::unordered_map<uint64_t, Event> heldExits_;
    std::vector<std::unique_ptr<PhysicsBody>> bodies_;
    std::vector<PhysicsBody*> movers_;  ///< the bodies of their own (all but the shared statics)
    bool moversDirty_ = true;
    unsigned watchedSeen_ = ~0u;  ///< Transform::WatchedChangeCount() at the last full look
    std::unordered_map<GameObject*, PhysicsBody*> byObject_;
    std::unordered_set<b2Body*> doomed_;  // removal asked for while the world was locked
    std::unordered_map<uint64_t, int> pairTouches_;
    std::vector<Event> events_;
    unsigned matrixVersion_ = 0;
    size_t delivered_ = 0;
    int velocityIterations_ = 8;
    int positionIterations_ = 3;
};

}  // namespace eng
