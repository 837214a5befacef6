/*
 * Keeps the layer collision matrix shared by all physics worlds and answers overlap and ray
 * queries on the active scene's world. A query lets Box2D's tree propose fixtures by bounding box,
 * drops those Candidate rejects by layer or trigger setting, and then confirms or records the
 * rest. Matrix changes raise a version number, which PhysicsWorld compares at the start of its
 * step to re-filter existing contacts. PhysicsWorld.cpp declares CollisionMatrixVersion and
 * LayersCollide itself, so their signatures must match there.
 */
#include "engine/physics/Physics2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <array>

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

namespace eng {

namespace {
// rows[a] bit b set: layers a and b collide.
struct Matrix {
    std::array<uint32_t, Layers::kCount> rows;
    // Must rise with every change to rows; otherwise contacts that already exist keep the old
    // filtering.
    unsigned version = 1;
    Matrix() { rows.fill(Layers::kAllLayers); }
};
// Built on first use, so a call made during static initialisation still finds a filled matrix.
Matrix& TheMatrix() {
    static Matrix m;
    return m;
}
// Also guards the shifts below: shifting a 32-bit value by 32 or more is undefined.
bool ValidLayer(int l) { return l >= 0 && l < Layers::kCount; }

Collider2D* ColliderOf(b2Fixture* f) { return ColliderOfFixture(*f); }

/// The collider behind a fixture when a query may report it.
Collider2D* Candidate(b2Fixture* f, uint32_t mask) {
    Collider2D* c = ColliderOf(f);
    // The world zeroes the user data of fixtures removed in mid-step, and those have no collider
    // to report.
    if (!c) return nullptr;
    if (f->IsSensor() && !Physics2D::queriesHitTriggers) return nullptr;
    // categoryBits holds a layer index, not a bit: layer 3 passes when the mask contains 8.
    if (!(mask & (1u << f->GetFilterData().categoryBits))) return nullptr;
    return c;
}
/// Whether a query circle (centre `at`, no rotation) overlaps a fixture. The tree's boxes are
/// loose, so every candidate is confirmed here: circles and polygons by their direct tests, other
/// shapes through b2TestOverlap.
bool CircleOverlaps(const b2CircleShape& circle, const b2Transform& at, b2Fixture* f) {
    const b2Transform& xf = f->GetBody()->GetTransform();
    const b2Shape* shape = f->GetShape();
    switch (shape->GetType()) {
        case b2Shape::e_circle: {
            auto* c = static_cast<const b2CircleShape*>(shape);
            // at.p stands for the query centre, which holds only while the query circle's own m_p
            // is zero.
            b2Vec2 d = b2Mul(xf, c->m_p) - at.p;
            float r = circle.m_radius + c->m_radius;
            return b2Dot(d, d) <= r * r;
        }
        case b2Shape::e_polygon: {
            b2Manifold m;
            // Box2D counts the polygon's thin skin radius in, so a circle just short of a face
            // still overlaps.
            b2CollidePolygonAndCircle(&m, static_cast<const b2PolygonShape*>(shape), xf, &circle, at);
            return m.pointCount > 0;
        }
        default: return b2TestOverlap(&circle, 0, shape, 0, at, xf);
    }
}
}  // namespace

bool FixtureContainsPoint(const b2Fixture& f, b2Vec2 p) {
    // Points a hair outside still count, which absorbs rounding at the border: a circle of radius
    // 0.5 accepts up to 0.5001.
    constexpr float kSlop = 1e-4f;
    const b2Transform& xf = f.GetBody()->GetTransform();
    const b2Shape* shape = f.GetShape();
    switch (shape->GetType()) {
        case b2Shape::e_circle: {
            auto* c = static_cast<const b2CircleShape*>(shape);
            b2Vec2 d = p - b2Mul(xf, c->m_p);
            float r = c->m_radius + kSlop;
            return b2Dot(d, d) <= r * r;
        }
        case b2Shape::e_polygon: {
            auto* poly = static_cast<const b2PolygonShape*>(shape);
            // One inverse transform of the point replaces transforming each vertex and normal.
            b2Vec2 local = b2MulT(xf, p);
            // The shape is convex with outward normals, so lying beyond a single face is enough to
            // be outside.
            for (int32 i = 0; i < poly->m_count; ++i)
                if (b2Dot(poly->m_normals[i], local - poly->m_vertices[i]) > kSlop) return false;
            return true;
        }
        default: return f.TestPoint(p);
    }
}

unsigned CollisionMatrixVersion() { return TheMatrix().version; }
bool LayersCollide(int a, int b) {
    // A layer outside the matrix has no row to forbid anything, so it collides with all.
    if (!ValidLayer(a) || !ValidLayer(b)) return true;
    return (TheMatrix().rows[static_cast<size_t>(a)] >> b) & 1u;
}

bool Physics2D::queriesHitTriggers = true;

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) return;
    auto& m = TheMatrix();
    // Both rows are written to keep the matrix symmetric, since LayersCollide reads only row a.
    // Ignoring 1 and 3 clears bit 3 (value 8) in row 1 and bit 1 (value 2) in row 3.
    auto set = [&](int row, int col) {
        uint32_t bit = 1u << col;
        auto& r = m.rows[static_cast<size_t>(row)];
        r = ignore ? (r & ~bit) : (r | bit);
    };
    set(a, b);
    set(b, a);
    ++m.version;
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) { return !LayersCollide(a, b); }

uint32_t Physics2D::GetLayerCollisionMask(int layer) {
    return ValidLayer(layer) ? TheMatrix().rows[static_cast<size_t>(layer)] : 0;
}

void Physics2D::ResetCollisionMatrix() {
    TheMatrix().rows.fill(Layers::kAllLayers);
    ++TheMatrix().version;
}

int Physics2D::OverlapCircle(Vec2 centre, float radius, uint32_t layerMask, std::span<Collider2D*> buffer) {
    PhysicsWorld* w = PhysicsWorld::Active();
    // The callback stores a hit before it checks for room, so an empty buffer must not get that
    // far. Radius 0 is allowed and acts as a point.
    if (!w || buffer.empty() || radius < 0) return 0;
    struct Query : b2QueryCallback {
        b2CircleShape circle;
        b2Transform xf;
        uint32_t mask = 0;
        std::span<Collider2D*> out;
        int count = 0;
        // Returning true lets the tree walk go on, false ends it. Hits arrive in tree order, not
        // by distance.
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* c = Candidate(f, mask);
            if (!c) return true;
            if (!CircleOverlaps(circle, xf, f)) return true;
            // Only a collider of several shapes can turn up twice, such as a capsule made of a box
            // and two circles; the others skip the search.
            if (c->shapeCount() > 1)
                for (int i = 0; i < count; ++i)
                    if (out[static_cast<size_t>(i)] == c) return true;  // another shape of a collider already in
            out[static_cast<size_t>(count++)] = c;
            // Stops once the buffer is full: with room for two, the second hit returns false.
            return static_cast<size_t>(count) < out.size();
        }
    } q;
    q.circle.m_radius = radius;
    // The position goes into xf alone, as CircleOverlaps expects.
    q.circle.m_p.SetZero();
    q.xf.Set(b2Vec2(centre.x, centre.y), 0);
    q.mask = layerMask;
    q.out = buffer;
    b2AABB box;
    box.lowerBound.Set(centre.x - radius, centre.y - radius);
    box.upperBound.Set(centre.x + radius, centre.y + radius);
    w->world().QueryAABB(&q, box);
    return q.count;
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, uint32_t layerMask) {
    PhysicsWorld* w = PhysicsWorld::Active();
    if (!w) return nullptr;
    struct Query : b2QueryCallback {
        b2Vec2 p;
        uint32_t mask = 0;
        Collider2D* hit = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* c = Candidate(f, mask);
            if (!c || !FixtureContainsPoint(*f, p)) return true;
            hit = c;
            return false;
        }
    } q;
    q.p.Set(point.x, point.y);
    q.mask = layerMask;
    b2AABB box;
    // The box reaches as far as the tolerance in FixtureContainsPoint, so a point just off a
    // shape's edge still has that shape proposed.
    box.lowerBound = q.p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = q.p + b2Vec2(1e-4f, 1e-4f);
    w->world().QueryAABB(&q, box);
    return q.hit;
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 dir, float distance, uint32_t layerMask) {
    RaycastHit2D hit;
    PhysicsWorld* w = PhysicsWorld::Active();
    Vec2 unit = dir.Normalized();
    // Box2D's tree asserts on a ray of zero length, so a zero direction or distance ends here with
    // an empty hit.
    if (!w || distance <= 0 || unit.SqrMagnitude() == 0) return hit;
    struct Cast : b2RayCastCallback {
        uint32_t mask = 0;
        RaycastHit2D* hit = nullptr;
        // Fixtures come in no set order. Each accepted hit overwrites the last and shortens the
        // ray to itself, so the nearest remains. Box2D reports no hit on a shape the ray starts
        // inside.
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
            Collider2D* c = Candidate(f, mask);
            if (!c) return -1;  // not this one: go on as if it were not there
            hit->collider = c;
            hit->point = {p.x, p.y};
            hit->normal = {n.x, n.y};
            hit->fraction = fraction;
            return fraction;  // only nearer hits from now on
        }
    } cast;
    cast.mask = layerMask;
    cast.hit = &hit;
    b2Vec2 p1(origin.x, origin.y);
    b2Vec2 p2(origin.x + unit.x * distance, origin.y + unit.y * distance);
    w->world().RayCast(&cast, p1, p2);
    // The fraction is relative to the full ray: 0.25 of a distance of 8 is 2 units.
    if (hit) hit.distance = hit.fraction * distance;
    return hit;
}

}  // namespace eng
