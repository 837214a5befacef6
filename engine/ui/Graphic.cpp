/*
 * Turns UI components into textured quads for the painter. Image and Text each work out a
 * rectangle in local units, y up, and hand it to DrawRect, which maps it to the screen and drops
 * what cannot show. Image shapes its rectangle and texture window by aspect and fill. Text renders
 * its string to a picture, keeps that until something visible in it changes, and places it by
 * alignment.
 */
#include "engine/ui/Graphic.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"
#include "engine/render/TextCache.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiJson.h"

namespace eng {

// The table's order must match TextAnchor, since the index is cast to it and Text splits it into
// column (% 3) and row (/ 3): LowerCenter is 7, so column 1, row 2. An unknown name leaves `out`
// as it was.
bool TextAnchorFromName(const std::string& n, TextAnchor& out) {
    static const char* kNames[] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                   "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
    for (int i = 0; i < 9; ++i)
        if (n == kNames[i]) {
            out = static_cast<TextAnchor>(i);
            return true;
        }
    return false;
}

RectTransform& Graphic::rectTransform() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) rt = gameObject().AddComponent<RectTransform>();
    return *rt;
}

// Called for its side effect: it adds a RectTransform if there is none. DrawnRect is const and can
// only look one up, falling back to an empty rectangle.
void Graphic::Awake() { rectTransform(); }

void Graphic::Load(const nlohmann::json& d, const TemplateContext&) {
    ui_json::ReadColor(d, "color", color);
    // Read after the colour, so a separate alpha overrides the one inside "color".
    ui_json::ReadFloat(d, "alpha", color.a);
    ui_json::ReadBool(d, "raycastTarget", raycastTarget);
}

// The context's alpha scales only alpha: colour 0.8, tint 0.5 and context 0.5 give 0.2.
Color Graphic::DrawColor(const UiDrawContext& ctx) const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * ctx.alpha};
}

void Graphic::DrawRect(const UiDrawContext& ctx, Rect r, Rect uv, Color c, const Texture* tex, const IntRect* src) {
    // Empty or practically invisible rectangles cost no draw call, so callers need not test for a
    // fill of 0 or a finished fade.
    if (r.w <= 0 || r.h <= 0 || c.a <= 0.001f) return;
    UiQuad q;
    // Corners run top left, top right, bottom right, bottom left in local space, where r.y is the
    // lower edge.
    q.corners[0] = ctx.localToScreen.Apply({r.x, r.y + r.h});
    q.corners[1] = ctx.localToScreen.Apply({r.x + r.w, r.y + r.h});
    q.corners[2] = ctx.localToScreen.Apply({r.x + r.w, r.y});
    q.corners[3] = ctx.localToScreen.Apply({r.x, r.y});
    // The transform may rotate the quad, so the clip test uses the bounding box of all four
    // corners. Merely touching the clip's edge counts as outside; a partly visible quad is passed
    // on whole.
    float x0 = q.corners[0].x, x1 = x0, y0 = q.corners[0].y, y1 = y0;
    for (const Vec2& v : q.corners) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    const Rect& k = ctx.clip;
    if (x1 <= k.x || x0 >= k.x + k.w || y1 <= k.y || y0 >= k.y + k.h) return;  // nothing of it shows
    q.uv = uv;
    q.color = c;
    q.texture = tex;
    q.src = src;
    ctx.painter.Draw(q);
}

// ---- Image -------------------------------------------------------------------------------

void Image::SetSprite(std::string_view path) { sprite = path.empty() ? nullptr : LoadSprite(path); }

void Image::SetFillAmount(float f) { fillAmount = std::clamp(f, 0.f, 1.f); }

void Image::SetNativeSize() {
    // Without a sprite, or with one of no width, the current size stays.
    if (!sprite || sprite->rect.w <= 0) return;
    auto& rt = rectTransform();
    // Both anchors go to one point so that the size delta is the whole size instead of an addition
    // to a stretched span.
    rt.SetAnchors(rt.anchorMin(), rt.anchorMin());
    rt.SetSizeDelta(sprite->NativeSize());
}

Rect Image::DrawnRect(Rect& uv) const {
    auto* rt = GetComponent<RectTransform>();
    Rect r = rt ? rt->rect() : Rect{};
    uv = {0, 0, 1, 1};
    // Fits the picture inside the rectangle and centres it. A square sprite in 200 x 100 has ratio
    // 1 against 2, so the width becomes 100 and x moves by 50.
    if (preserveAspect && sprite && sprite->rect.w > 0 && sprite->rect.h > 0 && r.w > 0 && r.h > 0) {
        float sa = float(sprite->rect.w) / float(sprite->rect.h);
        if (r.w / r.h > sa) {
            float w = r.h * sa;
            r.x += (r.w - w) * 0.5f;
            r.w = w;
        } else {
            float h = r.w / sa;
            r.y += (r.h - h) * 0.5f;
            r.h = h;
        }
    }
    // Runs after the aspect fit, so the fraction counts on the fitted picture. Rectangle and uv
    // are cut together, which crops the picture instead of squeezing it: at 0.25 of width 100 with
    // fillOrigin 1, x moves by 75, uv.x is 0.75 and both widths are a quarter.
    if (type == Type::Filled) {
        float f = std::clamp(fillAmount, 0.f, 1.f);
        if (fillMethod == FillMethod::Horizontal) {
            float w = r.w * f;
            if (fillOrigin == 1) {
                r.x += r.w - w;
                uv.x = 1 - f;
            }
            r.w = w;
            uv.w = f;
        } else {
            float h = r.h * f;
            if (fillOrigin == 1) {
                r.y += r.h - h;
            } else {
                // Filling from the bottom shows the last rows: at 0.25 the window starts at 0.75.
                // From the top, uv.y stays 0.
                uv.y = 1 - f;  // texture rows run top down
            }
            r.h = h;
            uv.h = f;
        }
    }
    return r;
}

Rect Image::DrawnRect() const {
    Rect uv;
    return DrawnRect(uv);
}

void Image::Draw(const UiDrawContext& ctx) {
    Rect uv;
    Rect r = DrawnRect(uv);
    // Without a sprite both texture and source are null, and the quad carries only its colour.
    DrawRect(ctx, r, uv, DrawColor(ctx), sprite ? sprite->texture.get() : nullptr, sprite ? &sprite->rect : nullptr);
}

void Image::Load(const nlohmann::json& d, const TemplateContext& ctx) {
    Graphic::Load(d, ctx);
    std::string path;
    ui_json::ReadString(d, "sprite", path);
    if (!path.empty()) SetSprite(path);
    std::string s;
    ui_json::ReadString(d, "imageType", s);
    if (s == "Filled") type = Type::Filled;
    s.clear();
    ui_json::ReadString(d, "fillMethod", s);
    if (s == "Vertical") fillMethod = FillMethod::Vertical;
    ui_json::ReadInt(d, "fillOrigin", fillOrigin);
    ui_json::ReadFloat(d, "fillAmount", fillAmount);
    // The value is read straight into the field, past SetFillAmount, so it is clamped here.
    fillAmount = std::clamp(fillAmount, 0.f, 1.f);
    ui_json::ReadBool(d, "preserveAspect", preserveAspect);
    bool native = false;
    ui_json::ReadBool(d, "nativeSize", native);
    // Must come after the sprite has been set, because the size is taken from it.
    if (native) SetNativeSize();
}

// ---- Text --------------------------------------------------------------------------------

const TextLabel& Text::BuildLabel(float scale) {
    auto* rt = GetComponent<RectTransform>();
    Rect r = rt ? rt->rect() : Rect{};
    TextStyle st;
    // Rounded to whole pixels but never below 1: size 24 at scale 1.5 gives 36.
    st.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
    // 0 stands for no wrapping, so a wrapped text in an empty rectangle gets at least 1.
    st.wrapWidth = wrap ? std::max(1.f, r.w * scale) : 0;
    st.hAlign = static_cast<int>(alignment) % 3;
    st.rich = richText;
    // The colour is in the picture (alpha is not): a tinted copy is many times slower than a
    // plain one on the software renderer, and colours change far less often than alphas.
    st.color = Color{color.r, color.g, color.b, 1};
    st.lineSpacing = lineSpacing;
    // Must name every style field that changes the picture, or a stale one would stay on screen.
    // The wrap width is cut to whole pixels, so 100.2 and 100.8 share a picture. Alpha is left
    // out, so a fade does not render again. The text comes last because it may itself contain the
    // separator.
    std::string key =
        fmt::format("{}|{}|{}|{}|{}|{:.3f},{:.3f},{:.3f}|{}", st.pixelSize, static_cast<int>(st.wrapWidth), st.hAlign,
                    st.rich, st.lineSpacing, st.color.r, st.color.g, st.color.b, text_);
    if (key != key_) {
        key_ = std::move(key);
        label_ = TextRenderer::Render(text_, st);
    }
    return label_;
}

void Text::Draw(const UiDrawContext& ctx) {
    if (text_.empty()) return;
    // Rasterised at the output's pixels (sharp on a high-density screen), laid out in the canvas's.
    const float raster = ctx.scale * TextCache::Get().outputScale();
    const TextLabel& l = BuildLabel(raster);
    if (!l.texture) return;
    Rect r = rectTransform().rect();
    // Back from raster pixels to canvas units: 300 pixels at raster 2 are 150 units wide.
    float w = l.width / raster, h = l.height / raster;
    int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    float x = col == 0 ? r.x : col == 1 ? r.x + (r.w - w) * 0.5f : r.x + r.w - w;
    // This is the label's upper edge with y up. For the middle row, a height of 100 and a label of
    // 20 give 60, so it spans 40 to 60.
    float top = row == 0 ? r.y + r.h : row == 1 ? r.y + (r.h + h) * 0.5f : r.y + h;
    Color c = DrawColor(ctx);
    // Taking DrawColor's red, green and blue would apply the colour twice, turning 0.5 into 0.25.
    // Its alpha is kept, since the picture holds none of it.
    c = {tint.r, tint.g, tint.b, c.a};  // the colour is in the picture
    DrawRect(ctx, {x, top - h, w, h}, {0, 0, 1, 1}, c, l.texture.get());
}

void Text::Load(const nlohmann::json& d, const TemplateContext& ctx) {
    Graphic::Load(d, ctx);
    ui_json::ReadString(d, "text", text_);
    ui_json::ReadInt(d, "fontSize", fontSize);
    std::string a;
    ui_json::ReadString(d, "alignment", a);
    // A name that does not match is logged and the earlier alignment stays.
    if (!a.empty() && !TextAnchorFromName(a, alignment)) Log::Error("Text: unknown alignment {}", a);
    ui_json::ReadBool(d, "wrap", wrap);
    ui_json::ReadBool(d, "richText", richText);
    ui_json::ReadFloat(d, "lineSpacing", lineSpacing);
}

}  // namespace eng
