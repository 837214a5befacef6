// snooze-tool preview: renders a UI or world template to a PNG, headless.
//   snooze-tool preview <template> <out.png> [--frames N] [--drag X1 Y1 X2 Y2]... [--tap X Y]...
//                       [--ortho SIZE]                             (--help explains them)
// <template> is an asset path ("UIPanel/SamplePanel") or a .json file anywhere. A template
// without a Canvas that holds UI (RectTransforms) is put under a 720 x 1280 canvas; a world
// template gets a camera at the origin when it brings none. Taps (screen pixels) are played
// one every few frames (after the drags) before the picture is taken.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ToolCommand.h"
#include "engine/Engine.h"
#include "engine/assets/JsonRead.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/WholeFile.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace tool {
namespace {

bool HasUi(eng::GameObject& g) { return !g.GetComponentsInChildren<eng::RectTransform>(true).empty(); }

struct PreviewOptions {
    std::string templ, out;
    int frames = 3;
    float ortho = 8;
    std::vector<std::pair<float, float>> taps;
    std::vector<std::tuple<float, float, float, float>> drags;
};

constexpr int kMaxFrames = 100000;
constexpr float kMaxPixel = 100000;  // screen pixels; the screen is 720 x 1280

int RunPreview(const PreviewOptions& o) {
    const std::string& templ = o.templ;
    const std::string& out = o.out;
    const int frames = o.frames;
    const float ortho = o.ortho;
    eng::Log::SetConsole(true);
    eng::RegisterEngineComponents();
    eng::Time::Reset();
    eng::Scene scene;
    eng::Renderer* renderer = eng::InstallRenderer(scene, eng::RenderDevice::CreateOffscreen());
    eng::InstallUi(scene);
    eng::Input& input = eng::Input::Of(scene);

    eng::GameObject* root = nullptr;
    if (templ.ends_with(".json") && std::filesystem::is_regular_file(templ)) {
        std::string why;
        auto j = eng::json_read::ParseBounded(eng::ReadWholeFile(templ).value_or(""), &why);
        if (j.is_discarded()) {
            std::fprintf(stderr, "preview: cannot build %s: it %s\n", templ.c_str(),
                         why == "not valid JSON" ? "is not valid JSON" : why.c_str());
            return 1;
        }
        root = eng::InstantiateJson(j, nullptr, templ);
    } else {
        root = eng::Instantiate(templ);
    }
    if (!root) {
        std::fprintf(stderr, "preview: cannot build %s\n", templ.c_str());
        return 1;
    }
    if (!root->GetComponentInChildren<eng::Canvas>(true) && HasUi(*root)) {
        auto* canvas = scene.CreateGameObject("Canvas");
        canvas->AddComponent<eng::Canvas>();
        canvas->AddComponent<eng::CanvasScaler>();
        root->transform().SetParent(&canvas->transform(), false);
    }
    if (!eng::Camera::Main()) {
        auto* cam = scene.CreateGameObject("Main Camera")->AddComponent<eng::Camera>();
        cam->orthographicSize = ortho;
        cam->backgroundColor = {0.12f, 0.13f, 0.16f, 1};
    }
    eng::InputScript script;
    long frame = 1;
    for (auto& [x1, y1, x2, y2] : o.drags) {
        script.Drag(frame, 0, {x1, y1}, {x2, y2}, 8);
        frame += 12;
    }
    for (auto& [x, y] : o.taps) {
        script.Tap(frame, {x, y});
        frame += 4;
    }
    input.Play(script);
    int total = frames + static_cast<int>(frame) + 2;
    for (int i = 0; i < total; ++i) scene.Step(1.f / 60.f);
    if (!renderer->SaveScreenshot(out)) return 1;
    std::printf("preview: %s -> %s (%d frames)\n", templ.c_str(), out.c_str(), total);
    return 0;
}

Run SetUpPreview(CLI::App& cmd) {
    auto o = std::make_shared<PreviewOptions>();
    const auto pixel = cli::Within(-kMaxPixel, kMaxPixel);
    cmd.add_option("template", o->templ, "an asset path (\"UIPanel/SamplePanel\") or a .json file")->required();
    cmd.add_option("out", o->out, "the PNG file to write")->required();
    cmd.add_option("--frames", o->frames, "frames to run after the input (default 3)")
        ->check(cli::Within(1, kMaxFrames));
    cmd.add_option("--drag", o->drags, "drag one finger from X1 Y1 to X2 Y2 (screen pixels); may repeat")
        ->allow_extra_args(false)
        ->check(pixel);
    cmd.add_option("--tap", o->taps, "tap at X Y (screen pixels), after the drags; may repeat")
        ->allow_extra_args(false)
        ->check(pixel);
    cmd.add_option("--ortho", o->ortho, "half the height of a world template's view, in world units (default 8)")
        ->check(cli::Within(0.1f, 1000.f));
    return [o] { return RunPreview(*o); };
}

ToolCommand reg{"preview", "renders a UI or world template to a PNG, headless", &SetUpPreview};

}  // namespace
}  // namespace tool
