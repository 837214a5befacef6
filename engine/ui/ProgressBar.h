#pragma once
// ProgressBar: a value kept inside [minValue, maxValue], shown by a filled Image (its fill amount
// is the value's share of the range). Not draggable: a loading bar, an experience bar.
//
//   { "type": "ProgressBar", "fill": "Bar/Fill", "minValue": 0, "maxValue": 1, "value": 0 }
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Graphic.h"

namespace eng {

class ProgressBar : public Component {
public:
    Ref<Image> fill;  ///< the picture that fills; made a horizontal Filled image when set from data
    float minValue = 0;
    float maxValue = 1;

    float value() const { return value_; }
    /// Keeps `v` inside the range (a NaN goes to the minimum) and shows it.
    void SetValue(float v);
    /// The value's share of the range, 0..1 (0 for an empty range).
    float normalizedValue() const;

    void Load(const nlohmann::json& data, const TemplateContext& ctx) override;

private:
    void ShowFill();
    float value_ = 0;
};

}  // namespace eng
