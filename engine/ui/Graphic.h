#pragma once
// Pictures of the UI: Image (a sprite or a plain colour, with fill bars) and Text (plain or
// rich labels). Both are Graphics: a colour with alpha, drawn in their RectTransform, and
// (raycastTarget) able to take taps.
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/ui/TextRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiPainter.h"

namespace eng {

class Canvas;
class RectTransform;

/// Where a point or a label sits inside a rectangle.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
bool TextAnchorFromName(const std::string& name, TextAnchor& out);

/// What a Graphic draws with: the painter and its own place on the screen.
struct UiDrawContext {
    UiPainter& painter;
    const Canvas& canvas;
    Affine2 localToScreen;  ///< this object's local space -> screen pixels
    float alpha = 1;        ///< the product of the canvas groups above
    float scale = 1;        ///< screen pixels per canvas unit
    Rect clip{0, 0, 1e9f, 1e9f};  ///< screen pixels that can show (the screen, or the masks above)
};

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    /// Multiplies the colour when drawn; buttons and toggles set it (pressed, disabled).
    Color tint = Color::White();

    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
    void SetColor(Color c) { color = c; }
    RectTransform& rectTransform();

    void Awake() override;
    void Load(const nlohmann::json& data, const TemplateContext& ctx) override;
    virtual void Draw(const UiDrawContext& ctx) = 0;

protected:
    /// Draws `r` (local units) with `uv` of `tex` (or plain when null).
    static void DrawRect(const UiDrawContext& ctx, Rect r, Rect uv, Color c, const Texture* tex,
                         const IntRect* src = nullptr);
    Color DrawColor(const UiDrawContext& ctx) const;
};

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical };

    std::shared_ptr<Sprite> sprite;  ///< none: a plain rectangle of the colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;     ///< Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    float fillAmount = 1;   ///< 0..1, used by Filled images
    bool preserveAspect = false;

    /// The sprite at an asset path ("Img/Photo1", through LoadSprite); an empty path removes it.
    void SetSprite(std::string_view path);
    void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
    void SetFillAmount(float f);
    /// Sizes the rectangle to the sprite's pixels (one canvas unit per pixel).
    void SetNativeSize();
    /// The rectangle actually covered (local units): preserveAspect and fill applied.
    Rect DrawnRect() const;

    void Load(const nlohmann::json& data, const TemplateContext& ctx) override;
    void Draw(const UiDrawContext& ctx) override;

private:
    Rect DrawnRect(Rect& uv) const;
};

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    int fontSize = 28;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;        ///< wrap at the rectangle's width
    bool richText = false;   ///< <color=#rrggbb>...</color> spans
    float lineSpacing = 1;

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    /// The label as last drawn (rasterised again only when text, size, wrap width,
    /// alignment or colour changes; alpha and fades never rasterise).
    const TextLabel& label() const { return label_; }
    /// Rasterises now for a canvas scale (drawing does this itself; tests and layouts call it).
    const TextLabel& BuildLabel(float scale);

    void Load(const nlohmann::json& data, const TemplateContext& ctx) override;
    void Draw(const UiDrawContext& ctx) override;

private:
    std::string text_;
    TextLabel label_;
    std::string key_;
};

}  // namespace eng

namespace eng {
/// Text whose rich markup is on by default (the game's "rich" labels).
class RichText : public Text {
public:
    RichText() { richText = true; }
};
}  // namespace eng
