/*
 * Keeps a value within a range and shows its share of that range as the fill of an Image.
 */
#include "engine/ui/ProgressBar.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/UiJson.h"

namespace eng {

void ProgressBar::SetValue(float v) {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // std::clamp would let NaN through, so it becomes the lower bound.
    value_ = std::isnan(v) ? lo : std::clamp(v, lo, hi);
    ShowFill();
}

float ProgressBar::normalizedValue() const {
    const float span = maxValue - minValue;
    if (span == 0 || !std::isfinite(span)) return 0;
    // A reversed range works too: from 100 down to 0, the value 75 gives -25 / -100 = 0.25.
    return std::clamp((value_ - minValue) / span, 0.f, 1.f);
}

void ProgressBar::ShowFill() {
    if (Image* f = fill.get()) f->SetFillAmount(normalizedValue());
}

void ProgressBar::Load(const nlohmann::json& d, const TemplateContext& ctx) {
    ui_json::ReadFloat(d, "minValue", minValue);
    ui_json::ReadFloat(d, "maxValue", maxValue);
    if (GameObject* g = ctx.ResolveField(d, "fill")) {
        if (Image* img = g->GetComponent<Image>()) {
            img->type = Image::Type::Filled;
            fill = img;
        } else {
            Log::Error("ProgressBar: fill '{}' has no Image", g->name());
        }
    }
    // The range and the fill image must be loaded by now, as SetValue clamps to one and updates
    // the other.
    float v = minValue;
    ui_json::ReadFloat(d, "value", v);
    SetValue(v);
}

}  // namespace eng
