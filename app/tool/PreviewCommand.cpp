// snooze-tool preview: renders a UI or world template to a PNG, headless.
//   snooze-tool preview <template> <out.png> [--frames N] [--drag X1 Y1 X2 Y2]... [--tap X Y]... [--ortho
//   SIZE]
// <template> is an asset path ("UIPanel/SamplePanel") or a .json file anywhere. A template
// without a Canvas that holds UI (RectTransforms) is put under a 720 x 1280 canvas; a world
// template gets a camera at the origin when it brings none. Taps (screen pixels) are played
// one every few frames (after the drags) before the picture is taken.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ToolCommand.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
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

int Usage() {
    std::fprintf(stderr,
                 "usage: snooze-tool preview <template> <out.png> [--frames N] [--drag X1 Y1 X2 Y2]... "
                 "[--tap X Y]... [--ortho SIZE]\n");
    return 2;
}

bool HasUi(eng::GameObject& g) {
    return !g.GetComponentsInChildren<eng::RectTransform>(true).empty();
}

int RunPreview(const Args& args) {
    if (args.size() < 2) return Usage();
    std::string templ = args[0], out = args[1];
    int frames = 3;
    float ortho = 8;
    std::vector<eng::Vec2> taps;
    std::vector<std::pair<eng::Vec2, eng::Vec2>> drags;
    for (size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--frames" && i + 1 < args.size())
            frames = std::max(1, std::atoi(args[++i].c_str()));
        else if (args[i] == "--ortho" && i + 1 < args.size())
            ortho = static_cast<float>(std::atof(args[++i].c_str()));
        else if (args[i] == "--tap" && i + 2 < args.size()) {
            float x = static_cast<float>(std::atof(args[i + 1].c_str())),
                  y = static_cast<float>(std::atof(args[i + 2].c_str()));
            taps.push_back({x, y});
            i += 2;
        } else if (args[i] == "--drag" && i + 4 < args.size()) {
            auto f = [&](size_t k) { return static_cast<float>(std::atof(args[i + k].c_str())); };
            drags.push_back({{f(1), f(2)}, {f(3), f(4)}});
            i += 4;
        } else
            return Usage();
    }
    eng::Log::SetConsole(true);
    eng::RegisterEngineComponents();
    eng::Time::Reset();
    eng::Scene scene;
    eng::Renderer* renderer = eng::InstallRenderer(scene, eng::RenderDevice::CreateOffscreen());
    eng::InstallUi(scene);
    eng::Input& input = eng::Input::Of(scene);

    eng::GameObject* root = nullptr;
    if (templ.ends_with(".json") && std::filesystem::is_regular_file(templ)) {
        std::ifstream f(templ);
        auto j = nlohmann::json::parse(f, nullptr, false);
        if (j.is_discarded()) {
            std::fprintf(stderr, "preview: %s is not JSON\n", templ.c_str());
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
    for (auto& d : drags) {
        script.Drag(frame, 0, d.first, d.second, 8);
        frame += 12;
    }
    for (auto& t : taps) {
        script.Tap(frame, t);
        frame += 4;
    }
    input.Play(script);
    int total = frames + static_cast<int>(frame) + 2;
    for (int i = 0; i < total; ++i) scene.Step(1.f / 60.f);
    if (!renderer->SaveScreenshot(out)) return 1;
    std::printf("preview: %s -> %s (%d frames)\n", templ.c_str(), out.c_str(), total);
    return 0;
}

ToolCommand reg{"preview",
                "<template> <out.png> [--frames N] [--drag X1 Y1 X2 Y2]... [--tap X Y]... [--ortho SIZE]",
                "renders a UI or world template to a PNG, headless", &RunPreview};

}  // namespace
}  // namespace tool
