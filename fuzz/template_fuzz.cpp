// The template reader: the input as a template, built in a scene with every engine and game
// component registered and the shipped templates at hand for "template" references, then
// stepped a frame and destroyed. Refusing the input is fine; crashing, a sanitizer report,
// a hang or running out of memory is not.
#include <nlohmann/json.hpp>

#include "FuzzKit.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzkit::SetUpOnce();
    fuzzkit::NextInput();
    const auto doc = nlohmann::json::parse(fuzzkit::Text(data, size), nullptr, false);
    if (doc.is_discarded()) return 0;
    eng::Scene scene;
    if (eng::GameObject* built = eng::InstantiateJson(doc, nullptr, "fuzz input")) {
        scene.Step(1.f / 60.f);
        scene.DestroyImmediate(built);
    }
    return 0;
}
