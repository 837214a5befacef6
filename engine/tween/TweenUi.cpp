// The fades of UI components (image, text, canvas group). The anchored move (AnchorPos) is a
// value tween like the transform tweens, in Tween.cpp.
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng {

Tweener Tween::Fade(Image& image, float alpha, float seconds) {
    Image* p = &image;
    return To([p] { return p->color.a; }, [p](float a) { p->color.a = a; }, alpha, seconds, p);
}
Tweener Tween::Fade(Text& text, float alpha, float seconds) {
    Text* p = &text;
    return To([p] { return p->color.a; }, [p](float a) { p->color.a = a; }, alpha, seconds, p);
}
Tweener Tween::Fade(CanvasGroup& group, float alpha, float seconds) {
    CanvasGroup* p = &group;
    return To([p] { return p->alpha; }, [p](float a) { p->alpha = a; }, alpha, seconds, p);
}
}  // namespace eng
