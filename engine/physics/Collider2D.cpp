/*
 * Turns collider settings, from JSON or setters, into Box2D shapes, and answers bounds and point
 * tests on the result. Load only fills fields; OnEnable hands the collider to the scene's
 * PhysicsWorld, which calls BuildShapes with the object's scale and stores the fixtures in
 * fixtures_. Setters keep their value and call Rebuild, which does nothing until the collider has
 * a body; friction alone is written onto the live fixtures. Shape classes scale their own offset
 * and dimensions, as Box2D shapes carry no scale.
 */
#include "engine/physics/Collider2D.h"
#include "engine/assets/JsonRead.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace eng {

namespace {
constexpr float kMinExtent = 0.005f;  // Box2D welds points closer than this

// Takes [x, y], or a single number for both axes: "size": 2 reads as {2, 2}. A missing key gives
// the fallback.
Vec2 ReadVec(const nlohmann::json& data, const char* key, Vec2 fallback) {
    auto it = data.find(key);
    if (it == data.end()) return fallback;
    // Past float's range (1e39) is no size: it would be an infinite shape.
    if (it->is_array() && it->size() >= 2) {
        const auto x = json_read::As<float>((*it)[0]), y = json_read::As<float>((*it)[1]);
        if (x && y) return {*x, *y};
    }
    if (auto both = json_read::As<float>(*it)) return {*both, *both};
    return fallback;
}
float ReadFloat(const nlohmann::json& data, const char* key, float fallback) {
    auto it = data.find(key);
    return it != data.end() ? json_read::As<float>(*it).value_or(fallback) : fallback;
}

std::unique_ptr<b2Shape> Circle(Vec2 centre, float r) {
    auto c = std::make_unique<b2CircleShape>();
    c->m_p.Set(centre.x, centre.y);
    c->m_radius = std::max(r, kMinExtent);
    return c;
}
std::unique_ptr<b2Shape> Box(Vec2 centre, Vec2 half) {
    auto p = std::make_unique<b2PolygonShape>();
    // SetAsBox takes half extents. The floor gives a zero-sized box four distinct corners, which a
    // Box2D polygon needs.
    p->SetAsBox(std::max(half.x, kMinExtent), std::max(half.y, kMinExtent), b2Vec2(centre.x, centre.y), 0);
    return p;
}
// Twice the signed area of triangle o, a, b, positive for a left turn: (0,0), (1,0), (0,1) gives
// 1.
float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }
// Shoelace sum, positive for counter-clockwise outlines; a 1 x 1 square gives 1 or -1 by its
// winding.
float SignedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2& u = p[i];
        const Vec2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a / 2;
}
// Expects a, b, c counter-clockwise. Points on an edge count as inside, so an outline point
// touching an ear's edge blocks that cut.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}
// Needs 3 to 8 points, the range b2PolygonShape::Set takes. Set copies them, so the local vector
// may go.
void AddConvex(const std::vector<Vec2>& pts, std::vector<std::unique_ptr<b2Shape>>& out) {
    std::vector<b2Vec2> v;
    for (Vec2 p : pts) v.emplace_back(p.x, p.y);
    auto shape = std::make_unique<b2PolygonShape>();
    shape->Set(v.data(), static_cast<int32>(v.size()));
    out.push_back(std::move(shape));
}
}  // namespace

// Collider2D ---------------------------------------------------------------------------

void Collider2D::Load(const nlohmann::json& data, const TemplateContext&) {
    // A missing or wrongly typed flag leaves the current value, so the defaults survive partial
    // data.
    if (auto it = data.find("isTrigger"); it != data.end() && it->is_boolean()) isTrigger_ = it->get<bool>();
    if (auto it = data.find("passThrough"); it != data.end() && it->is_boolean()) passThrough_ = it->get<bool>();
    offset_ = ReadVec(data, "offset", offset_);
    density_ = ReadFloat(data, "density", density_);
    friction_ = ReadFloat(data, "friction", friction_);
}

void Collider2D::OnEnable() { PhysicsWorld::Of(scene()).AddCollider(*this); }

void Collider2D::OnDisable() {
    // PhysicsWorld::Of creates a world when the scene has none; the check keeps a collider that
    // was never added from doing that.
    if (body_) PhysicsWorld::Of(scene()).RemoveCollider(*this);
}

void Collider2D::Rebuild() {
    if (body_) PhysicsWorld::Of(scene()).RebuildCollider(*this);
}

void Collider2D::SetTrigger(bool trigger) {
    // A rebuild drops the fixtures and their touches, so setting the same value must not cause
    // one.
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    Rebuild();
}
void Collider2D::SetPassThrough(bool on) {
    if (passThrough_ == on) return;
    // The pass-through mark sits in each fixture's user data, written when the fixture is created,
    // hence the rebuild.
    passThrough_ = on;
    Rebuild();
}
void Collider2D::SetOffset(Vec2 o) {
    offset_ = o;
    Rebuild();
}
void Collider2D::SetDensity(float d) {
    density_ = d;
    Rebuild();
}
void Collider2D::SetFriction(float f) {
    friction_ = f;
    // Done in place, so touches go on without an exit and enter. Box2D mixes friction when a
    // contact is created; contacts that already exist keep their old value.
    for (b2Fixture* fx : fixtures_) fx->SetFriction(f);
}

Rect Collider2D::bounds() const {
    if (!body_ || fixtures_.empty()) return {};
    b2AABB all;
    // A fresh b2AABB has unset corners, so the first box is copied rather than combined.
    bool first = true;
    for (b2Fixture* f : fixtures_) {
        b2AABB box;
        // Fixtures on the shared ground body hold world coordinates and the ground sits at the
        // origin unrotated, so one call serves both kinds of body. Circles and polygons have a
        // single child, index 0.
        f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
        if (first) all = box;
        else all.Combine(box);
        first = false;
    }
    return {all.lowerBound.x, all.lowerBound.y, all.upperBound.x - all.lowerBound.x,
            all.upperBound.y - all.lowerBound.y};
}

bool Collider2D::OverlapPoint(Vec2 p) const {
    for (b2Fixture* f : fixtures_)
        if (FixtureContainsPoint(*f, b2Vec2(p.x, p.y))) return true;
    return false;
}

// Shapes ---------------------------------------------------------------------------------

void BoxCollider2D::SetSize(Vec2 s) {
    size_ = s;
    Rebuild();
}
void BoxCollider2D::Load(const nlohmann::json& data, const TemplateContext& ctx) {
    Collider2D::Load(data, ctx);
    size_ = ReadVec(data, "size", size_);
}
void BoxCollider2D::BuildShapes(Vec2 scale, std::vector<std::unique_ptr<b2Shape>>& out) const {
    Vec2 o = offset();
    // The offset scales with the object: size {1, 1} at scale {2, 3} gives half extents {1, 1.5}.
    out.push_back(Box({o.x * scale.x, o.y * scale.y}, {size_.x * scale.x / 2, size_.y * scale.y / 2}));
}

void CircleCollider2D::SetRadius(float r) {
    radius_ = r;
    Rebuild();
}
void CircleCollider2D::Load(const nlohmann::json& data, const TemplateContext& ctx) {
    Collider2D::Load(data, ctx);
    radius_ = ReadFloat(data, "radius", radius_);
}
void CircleCollider2D::BuildShapes(Vec2 scale, std::vector<std::unique_ptr<b2Shape>>& out) const {
    Vec2 o = offset();
    // A circle cannot become an ellipse, so the larger scale wins: radius 0.5 at scale {2, 3}
    // becomes 1.5.
    out.push_back(Circle({o.x * scale.x, o.y * scale.y}, radius_ * std::max(scale.x, scale.y)));
}

void CapsuleCollider2D::SetSize(Vec2 s) {
    size_ = s;
    Rebuild();
}
void CapsuleCollider2D::SetDirection(Direction d) {
    direction_ = d;
    Rebuild();
}
void CapsuleCollider2D::Load(const nlohmann::json& data, const TemplateContext& ctx) {
    Collider2D::Load(data, ctx);
    size_ = ReadVec(data, "size", size_);
    // Any string other than "Horizontal" means vertical; a value that is no string changes
    // nothing.
    if (auto it = data.find("direction"); it != data.end() && it->is_string())
        direction_ = it->get<std::string>() == "Horizontal" ? Direction::Horizontal : Direction::Vertical;
}
void CapsuleCollider2D::BuildShapes(Vec2 scale, std::vector<std::unique_ptr<b2Shape>>& out) const {
    Vec2 o = offset();
    Vec2 c{o.x * scale.x, o.y * scale.y};
    float w = size_.x * scale.x, h = size_.y * scale.y;
    bool vertical = direction_ == Direction::Vertical;
    float across = vertical ? w : h, along = vertical ? h : w;
    float r = across / 2;
    // The default size {0.5, 1} gives r = 0.25 and half = 0.25: caps centred 0.25 above and below
    // the middle, 1 unit from tip to tip.
    float half = along / 2 - r;  // from the centre to each cap's centre
    // With no real straight part left, one circle does: size {1, 1} gives half = 0 and a circle of
    // radius 0.5.
    if (half <= kMinExtent) {
        out.push_back(Circle(c, std::max(r, along / 2)));
        return;
    }
    Vec2 axis = vertical ? Vec2{0, 1} : Vec2{1, 0};
    out.push_back(Box(c, vertical ? Vec2{r, half} : Vec2{half, r}));
    out.push_back(Circle(c + axis * half, r));
    out.push_back(Circle(c - axis * half, r));
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> localPoints) {
    points_ = std::move(localPoints);
    Rebuild();
}
// Reads the live transform, not the fixtures, so it also works outside the world and follows a
// scale change that the built shapes have not yet picked up.
std::vector<Vec2> PolygonCollider2D::WorldPoints() const {
    std::vector<Vec2> out;
    out.reserve(points_.size());
    Affine2 m = transform().localToWorld();
    for (Vec2 p : points_) out.push_back(m.Apply(p + offset()));
    return out;
}
void PolygonCollider2D::Load(const nlohmann::json& data, const TemplateContext& ctx) {
    Collider2D::Load(data, ctx);
    auto it = data.find("points");
    if (it == data.end()) return;
    std::vector<Vec2> pts;
    if (it->is_array())
        for (const auto& p : *it)
            if (p.is_array() && p.size() >= 2)
                if (auto x = json_read::As<float>(p[0]), y = json_read::As<float>(p[1]); x && y)
                    pts.push_back({*x, *y});
    // Malformed pairs were skipped above, so four entries with one bad still make a triangle. With
    // fewer than three left, the previous outline stays.
    if (pts.size() < 3) {
        Log::Error("PolygonCollider2D of '{}': points need at least three [x, y] pairs", gameObject().name());
        return;
    }
    points_ = std::move(pts);
}
void PolygonCollider2D::BuildShapes(Vec2 scale, std::vector<std::unique_ptr<b2Shape>>& out) const {
    std::vector<Vec2> pts;
    for (Vec2 p : points_) {
        Vec2 q = p + offset();
        pts.push_back({q.x * scale.x, q.y * scale.y});
    }
    if (pts.size() < 3) return;
    float area = SignedArea(pts);
    // A nearly flat outline has no usable inside or winding; the collider then stays in the world
    // with no shapes.
    if (std::abs(area) < kMinExtent * kMinExtent) return;
    // Cross and InTriangle are read below as if the outline ran counter-clockwise; a clockwise one
    // would show every convex corner as reflex.
    if (area < 0) std::reverse(pts.begin(), pts.end());  // counter-clockwise from here on
    bool convex = true;
    // Zero passes, so extra points along a straight side do not force a split.
    for (size_t i = 0; i < pts.size() && convex; ++i)
        convex = Cross(pts[i], pts[(i + 1) % pts.size()], pts[(i + 2) % pts.size()]) >= 0;
    // Box2D polygons have a fixed vertex limit, so a larger convex outline is cut into triangles
    // too.
    if (convex && pts.size() <= static_cast<size_t>(b2_maxPolygonVertices)) {
        AddConvex(pts, out);
        return;
    }
    // Ear clipping: cut off convex corners that hold no other point until a triangle is left.
    std::vector<Vec2> ring = pts;
    // Each pass removes one point. The L (0,0), (2,0), (2,1), (1,1), (1,2), (0,2) takes three cuts
    // and leaves a last triangle: areas 1, 0.5, 1 and 0.5, together its 3.
    for (int guard = 0; ring.size() > 3 && guard < 10000; ++guard) {
        bool cut = false;
        for (size_t i = 0; i < ring.size(); ++i) {
            size_t ip = (i + ring.size() - 1) % ring.size(), in = (i + 1) % ring.size();
            Vec2 a = ring[ip], b = ring[i], c = ring[in];
            if (Cross(a, b, c) <= 1e-7f) continue;  // reflex or flat corner
            bool empty = true;
            for (size_t k = 0; k < ring.size() && empty; ++k)
                if (k != ip && k != i && k != in && InTriangle(ring[k], a, b, c)) empty = false;
            if (!empty) continue;
            // Cross is twice the area, hence the 2. A sliver yields no shape, but its corner still
            // leaves the ring so that clipping can go on.
            if (std::abs(Cross(a, b, c)) > 2 * kMinExtent * kMinExtent) AddConvex({a, b, c}, out);
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            cut = true;
            // The erase shifted the indices, so the scan starts over on the smaller ring.
            break;
        }
        if (!cut) break;  // self-crossing outline: keep what was cut so far
    }
    // A ring still longer than three points, left by the early break, adds nothing more.
    if (ring.size() == 3 && Cross(ring[0], ring[1], ring[2]) > 2 * kMinExtent * kMinExtent) AddConvex(ring, out);
}

}  // namespace eng
