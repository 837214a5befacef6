/*
 * Moves a camera after its target and keeps its view within a polygon. LateUpdate eases the
 * position, confines it and stores it in the transform, then works out a jitter that goes to
 * Camera::shakeOffset alone. Confine serves both steps and SnapToTarget: it clamps to the bounding
 * box, then nudges corners for shapes that are not rectangles. Without a Camera on the object, the
 * view counts as a single point.
 */
#include "engine/render/FollowCamera.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"

namespace eng {
namespace {
Vec2 ClosestOnSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len = ab.SqrMagnitude();
    // Projects p onto the line and clamps the result to the segment. When a and b coincide, t is 0
    // and a is returned, which avoids a division by zero.
    float t = len > 1e-12f ? std::clamp(Vec2::Dot(p - a, ab) / len, 0.f, 1.f) : 0.f;
    return a + ab * t;
}
Vec2 ClosestOnBoundary(Vec2 p, const std::vector<Vec2>& poly) {
    // Reads the first point, so the polygon must not be empty.
    Vec2 best = poly[0];
    float bestD = 1e30f;
    for (size_t i = 0; i < poly.size(); ++i) {
        Vec2 q = ClosestOnSegment(p, poly[i], poly[(i + 1) % poly.size()]);
        float d = (q - p).SqrMagnitude();
        if (d < bestD) {
            bestD = d;
            best = q;
        }
    }
    return best;
}
}  // namespace

bool PointInPolygon(Vec2 p, const std::vector<Vec2>& poly) {
    if (poly.size() < 3) return false;
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        Vec2 a = poly[i], b = poly[j];
        if ((ClosestOnSegment(p, a, b) - p).SqrMagnitude() < 1e-10f) return true;
        // The first test holds only when the edge's ends lie on different sides of p.y, so b.y -
        // a.y is not zero in the division. Each crossing to the right of p flips the result.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

void FollowCamera::SetBoundsPolygon(std::vector<Vec2> pts) {
    bounds_ = std::move(pts);
    // Fewer than three points enclose no area, so the bounds are dropped and Confine returns
    // positions unchanged.
    if (bounds_.size() < 3) {
        bounds_.clear();
        return;
    }
    // A rectangle with axis-aligned sides: the bounding-box clamp is already exact.
    boundsIsRect_ = false;
    if (bounds_.size() == 4) {
        int aligned = 0;
        for (size_t i = 0; i < 4; ++i) {
            Vec2 a = bounds_[i], b = bounds_[(i + 1) % 4];
            if (std::fabs(a.x - b.x) < 1e-5f || std::fabs(a.y - b.y) < 1e-5f) ++aligned;
        }
        boundsIsRect_ = aligned == 4;
    }
}

Vec2 FollowCamera::Confine(Vec2 c, Vec2 half) const {
    if (bounds_.empty()) return c;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vec2 p : bounds_) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    auto clampAxis = [](float v, float lo, float hi, float h) {
        // With edges 0 and 10, h = 3 keeps v between 3 and 7, while h = 6 does not fit and gives
        // the centre, 5.
        if (hi - lo <= 2 * h) return (lo + hi) * 0.5f;
        return std::clamp(v, lo + h, hi - h);
    };
    c = {clampAxis(c.x, x0, x1, half.x), clampAxis(c.y, y0, y1, half.y)};
    if (boundsIsRect_) return c;
    // Nudge: move the view by the largest step that brings an outside corner onto the edge.
    for (int iter = 0; iter < 16; ++iter) {
        Vec2 corners[4] = {{c.x - half.x, c.y - half.y},
                           {c.x + half.x, c.y - half.y},
                           {c.x + half.x, c.y + half.y},
                           {c.x - half.x, c.y + half.y}};
        Vec2 push;
        float pushLen = 0;
        for (Vec2 k : corners) {
            if (PointInPolygon(k, bounds_)) continue;
            Vec2 d = ClosestOnBoundary(k, bounds_) - k;
            // pushLen holds a squared length, which is enough for comparing and saves a square
            // root.
            if (d.SqrMagnitude() > pushLen) {
                pushLen = d.SqrMagnitude();
                push = d;
            }
        }
        if (pushLen == 0) break;
        // The slight overshoot carries the corner just past the edge, so rounding is less likely
        // to leave it outside.
        c += push * 1.0001f;
    }
    return c;
}

Camera* FollowCamera::camera() const { return GetComponent<Camera>(); }

// Impulses add up: two of 0.3 in the same frame give an amplitude of 0.6.
void FollowCamera::GenerateImpulse(float strength) { shake_ += strength > 0 ? strength : impulseStrength; }

void FollowCamera::SnapToTarget() {
    Camera* cam = camera();
    Vec2 half = cam ? cam->HalfExtents() : Vec2{};
    Vec2 goal = target ? target->transform().drawnPosition() + offset : transform().position();
    transform().SetPosition(Confine(goal, half));
}

void FollowCamera::LateUpdate() {
    float dt = Time::DeltaTime();
    Camera* cam = camera();
    Vec2 half = cam ? cam->HalfExtents() : Vec2{};
    Vec2 pos = transform().position();
    if (target) {
        Vec2 goal = target->transform().drawnPosition() + offset;  // where it is seen, so it does not judder
        // With damping 0.15 and a frame of 1/60 s, k is about 0.105. The exponential makes two
        // half-length frames close the same share of the gap as one full frame.
        float k = damping <= 0 ? 1.f : 1.f - std::exp(-dt / damping);
        pos = Vec2::Lerp(pos, goal, k);
    }
    pos = Confine(pos, half);
    transform().SetPosition(pos);
    Vec2 jitter;
    // With an impulse of 0.3 and a decay of 6, the shake falls below this limit after about 1.33
    // s.
    if (shake_ > 1e-4f) {
        auto next = [this] {
            // A xorshift step: a state of zero would stay zero, so the seed must be nonzero.
            rng_ ^= rng_ << 13;
            rng_ ^= rng_ >> 17;
            rng_ ^= rng_ << 5;
            return (rng_ & 0xFFFFFF) / float(0xFFFFFF) * 2.f - 1.f;
        };
        jitter = Vec2{next(), next()} * shake_;
        jitter = Confine(pos + jitter, half) - pos;  // a shake at a wall does not show what lies beyond
        shake_ *= std::exp(-shakeDecay * dt);
    } else {
        shake_ = 0;
    }
    if (cam) cam->shakeOffset = jitter;
}

void FollowCamera::OnDisable() {
    // LateUpdate no longer runs once disabled, so the last jitter would otherwise stay in the
    // drawn view.
    if (Camera* cam = camera()) cam->shakeOffset = {};
}

void FollowCamera::Load(const nlohmann::json& data, const TemplateContext& ctx) {
    Component::Load(data, ctx);
    if (GameObject* t = ctx.ResolveField(data, "target")) target = t;
    ctx.reader().Read(data, "damping", damping);
    ctx.reader().Read(data, "impulseStrength", impulseStrength);
    ctx.reader().Read(data, "shakeDecay", shakeDecay);
    if (auto it = data.find("offset"); it != data.end()) {
        // Both numbers must be readable, or the offset keeps its old value and the field is
        // reported.
        const auto x = it->is_array() && it->size() == 2 ? json_read::As<float>((*it)[0]) : std::nullopt;
        const auto y = it->is_array() && it->size() == 2 ? json_read::As<float>((*it)[1]) : std::nullopt;
        if (x && y) offset = {*x, *y};
        else ctx.reader().Wrong("offset", "[x, y]", *it);
    }
}

}  // namespace eng
