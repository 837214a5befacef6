/*
 * Parses hex colours, and builds, composes and inverts 2D affine maps.
 */
#include "engine/scene/Math.h"

#include <cstdlib>
#include <cstring>

namespace eng {

bool Color::FromHex(const char* text, Color& out) {
    if (!text || text[0] != '#') return false;
    size_t n = std::strlen(text + 1);
    if (n != 6 && n != 8) return false;
    // Alpha starts at 255, so a six-digit colour comes out opaque.
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < n / 2; ++i) {
        char pair[3] = {text[1 + 2 * i], text[2 + 2 * i], 0};
        char* end = nullptr;
        v[i] = static_cast<unsigned>(std::strtoul(pair, &end, 16));
        // Parsing stops at a non-hex digit: "#12345g" fails on its last pair, "5g", with `out`
        // still untouched.
        if (end != pair + 2) return false;
    }
    out = {v[0] / 255.f, v[1] / 255.f, v[2] / 255.f, v[3] / 255.f};
    return true;
}

// Scales, then rotates from +x towards +y, then translates: 90 degrees with scale (2, 1) sends (1,
// 0) to (0, 2) + t.
Affine2 Affine2::TRS(Vec2 t, float degrees, Vec2 s) {
    float r = degrees * kDegToRad;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

Affine2 Affine2::operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine2 Affine2::Inverse() const {
    float det = a * d - b * c;
    // A collapsed map, such as one with a zero scale, gives the identity instead of dividing by
    // zero.
    if (std::abs(det) < 1e-12f) return {};
    float id = 1.f / det;
    Affine2 r{d * id, -b * id, -c * id, a * id, 0, 0};
    // Chosen so that the inverse sends (tx, ty) back to the origin.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

}  // namespace eng
