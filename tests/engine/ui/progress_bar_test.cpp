// The progress bar from its template data: the value stays inside the range and the fill shows
// its share of it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ProgressBar.h"
#include "kit/TestWorld.h"

namespace {

TEST(ProgressBar, KeepsItsValueInRangeAndFillsByItsShare) {
    testkit::TestWorld w;
    const auto tmpl = nlohmann::json::parse(R"({
        "name": "Bar",
        "components": [ { "type": "RectTransform" },
                        { "type": "ProgressBar", "fill": "Fill", "minValue": 2, "maxValue": 6, "value": 3 } ],
        "children": [ { "name": "Fill", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] } ]
    })");
    eng::GameObject* g = eng::InstantiateJson(tmpl);
    ASSERT_NE(g, nullptr);
    auto* bar = g->GetComponent<eng::ProgressBar>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->fill);
    EXPECT_EQ(bar->fill->type, eng::Image::Type::Filled);
    EXPECT_FLOAT_EQ(bar->fill->fillAmount, 0.25f);

    struct Case {
        float set, value, fill;
    };
    const Case cases[] = {{4, 4, 0.5f}, {9, 6, 1}, {-1, 2, 0}, {NAN, 2, 0}, {INFINITY, 6, 1}};
    for (const Case& c : cases) {
        bar->SetValue(c.set);
        EXPECT_FLOAT_EQ(bar->value(), c.value) << c.set;
        EXPECT_FLOAT_EQ(bar->fill->fillAmount, c.fill) << c.set;
    }
    bar->maxValue = bar->minValue;  // an empty range shows nothing rather than dividing by zero
    bar->SetValue(5);
    EXPECT_FLOAT_EQ(bar->normalizedValue(), 0);
}

}  // namespace
