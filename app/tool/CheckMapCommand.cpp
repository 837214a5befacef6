// snooze-tool check-map / map-shot: the designer's checks and pictures of a match map.
//
//   snooze-tool check-map <map> [--endless]                 (--help explains the arguments)
//       Builds the map as a match would and checks its layout rules; prints one line per
//       broken rule and exits with 1, or prints "ok" and exits with 0. Usage errors exit with 2.
//   snooze-tool map-shot <map> <out.png> [--ppu N]
//       Draws the whole map off-screen (N pixels per tile, default 32) into a PNG.
//
// <map> is a map name (Planetxt, Plane2: MapGrid/<name>.tmj in the data folder) or the path of
// a .tmj file. Maps other than the two shipped ones are checked at their own size, in normal
// mode unless --endless is given or the map has the property mode = "endless".
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "ToolCommand.h"
#include "engine/Engine.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/JsonRead.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/Log.h"
#include "engine/platform/WholeFile.h"
#include "engine/render/Camera.h"
#include "engine/render/PngSave.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/world/MapBuilder.h"
#include "game/world/MapCheck.h"

namespace tool {
namespace {

struct LoadedMap {
    nlohmann::json tmj;
    std::string name;
};

std::optional<LoadedMap> ReadMap(const std::string& arg) {
    eng::AssetStore::Get().SetRoot(eng::DataFolders::Shipped());
    LoadedMap m;
    const bool isFile = arg.size() > 4 && arg.substr(arg.size() - 4) == ".tmj";
    if (isFile) {
        std::error_code ec;
        if (std::filesystem::is_directory(arg, ec)) {
            std::fprintf(stderr, "'%s' is a folder, not a map file\n", arg.c_str());
            return std::nullopt;
        }
        std::optional<std::string> text = eng::ReadWholeFile(arg);
        if (!text) {
            std::fprintf(stderr, "cannot read '%s'\n", arg.c_str());
            return std::nullopt;
        }
        std::string why;
        m.tmj = eng::json_read::ParseBounded(*text, &why);
        if (m.tmj.is_discarded()) {
            std::fprintf(stderr, "'%s' is refused: %s\n", arg.c_str(), why.c_str());
            return std::nullopt;
        }
        m.name = std::filesystem::path(arg).stem().string();
    } else {
        auto doc = eng::AssetStore::Get().Load<eng::JsonAsset>("MapGrid/" + arg);
        if (!doc) {
            std::fprintf(stderr, "no map named '%s' in the data folder\n", arg.c_str());
            return std::nullopt;
        }
        m.tmj = doc->json;
        m.name = arg;
    }
    if (!m.tmj.is_object()) {
        std::fprintf(stderr, "%s: the map is %s, not a Tiled map object\n", m.name.c_str(),
                     std::string(eng::json_read::KindOf(m.tmj)).c_str());
        return std::nullopt;
    }
    return m;
}

// The largest map-shot picture: 64 M pixels, 256 MB of RGBA (a 200 x 200 map at 40 pixels a tile).
constexpr long long kMaxShotPixels = 64LL * 1024 * 1024;

bool EndlessProperty(const nlohmann::json& tmj) {
    if (auto it = tmj.find("properties"); it != tmj.end() && it->is_array())
        for (auto& p : *it)
            if (p.is_object() && eng::json_read::As<std::string>(p.value("name", nlohmann::json())) == "mode" &&
                eng::json_read::As<std::string>(p.value("value", nlohmann::json())) == "endless")
                return true;
    return false;
}

struct CheckMapOptions {
    std::string map;
    bool endless = false;
};

int RunCheckMap(const CheckMapOptions& o) {
    eng::Log::SetConsole(false);
    auto m = ReadMap(o.map);
    if (!m) return cli::kUsageError;
    eng::RegisterEngineComponents();
    eng::Scene scene;
    std::string error;
    auto plan = map_build::ReadTiled(m->tmj, m->name, error);
    if (!plan) {
        std::printf("%s: %s\n", m->name.c_str(), error.c_str());
        return 1;
    }
    eng::GameObject* map = eng::InstantiateJson(map_build::MapTemplate(*plan));
    if (!map) {
        std::printf("%s: the map object could not be built\n", m->name.c_str());
        return 1;
    }
    const bool endless = o.endless || EndlessProperty(m->tmj);
    auto bad = map_check::Check(*map, map_check::RulesFor(m->name, plan->cols, plan->rows, endless));
    for (auto& line : bad) std::printf("%s: %s\n", m->name.c_str(), line.c_str());
    if (bad.empty()) std::printf("%s: ok\n", m->name.c_str());
    return bad.empty() ? 0 : 1;
}

struct MapShotOptions {
    std::string map, out;
    int ppu = 32;
};

int RunMapShot(const MapShotOptions& o) {
    const int ppu = o.ppu;
    eng::Log::SetConsole(false);
    auto m = ReadMap(o.map);
    if (!m) return cli::kUsageError;
    // Sized before anything is built: a legal 200 x 200 map at 128 pixels a tile is a 2.6 GB
    // picture (past what a surface can address); refuse what cannot be held. A size that is not
    // a whole number leaves 0 here and is refused by the map reader below.
    const int cols = eng::json_read::As<int>(m->tmj.value("width", nlohmann::json())).value_or(0);
    const int rows = eng::json_read::As<int>(m->tmj.value("height", nlohmann::json())).value_or(0);
    const long long pixels = static_cast<long long>(cols) * ppu * static_cast<long long>(rows) * ppu;
    if (pixels > kMaxShotPixels) {
        std::fprintf(stderr,
                     "%s: a %d x %d map at --ppu %d is a %lld-pixel picture, more than %lld; use a smaller --ppu\n",
                     m->name.c_str(), cols, rows, ppu, pixels, kMaxShotPixels);
        return 1;
    }
    eng::RegisterEngineComponents();
    eng::Scene scene;
    eng::Renderer* renderer = eng::InstallRenderer(scene, eng::RenderDevice::CreateOffscreen());
    eng::GameObject* map = BuildMapObject(m->tmj, m->name);
    if (!map) {
        std::fprintf(stderr, "%s: the map could not be built (see the log)\n", m->name.c_str());
        for (auto& e : eng::Log::Captured()) std::fprintf(stderr, "  %s\n", e.text.c_str());
        return 1;
    }
    eng::GameObject* camObj = scene.CreateGameObject("Camera");
    auto* cam = camObj->AddComponent<eng::Camera>();
    const float viewW = static_cast<float>(eng::RenderDevice::kLogicalWidth) / static_cast<float>(ppu);
    const float viewH = static_cast<float>(eng::RenderDevice::kLogicalHeight) / static_cast<float>(ppu);
    cam->orthographicSize = viewH / 2;
    cam->backgroundColor = {0.07f, 0.08f, 0.12f, 1};

    const int outW = cols * ppu, outH = rows * ppu;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, outW, outH, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return 1;
    for (int ty = 0; ty * viewH < static_cast<float>(rows); ++ty) {
        for (int tx = 0; tx * viewW < static_cast<float>(cols); ++tx) {
            const float left = static_cast<float>(tx) * viewW;  // the map spans (0, 0) to (cols, rows)
            const float top = static_cast<float>(rows) - static_cast<float>(ty) * viewH;
            camObj->transform().SetPosition({left + viewW / 2, top - viewH / 2});
            renderer->DrawFrame(scene);
            SDL_Surface* frame = renderer->CaptureFrame();
            if (!frame) {
                SDL_FreeSurface(out);
                std::fprintf(stderr, "map-shot: nothing was drawn\n");
                return 1;
            }
            SDL_Rect dst{tx * eng::RenderDevice::kLogicalWidth, ty * eng::RenderDevice::kLogicalHeight, frame->w,
                         frame->h};
            SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(frame, nullptr, out, &dst);
            SDL_FreeSurface(frame);
        }
    }
    const std::string why = eng::SavePng(out, o.out);
    SDL_FreeSurface(out);
    if (!why.empty()) {
        std::fprintf(stderr, "map-shot: cannot write '%s': %s\n", o.out.c_str(), why.c_str());
        return 1;
    }
    std::printf("%s: %d x %d px written to %s\n", m->name.c_str(), outW, outH, o.out.c_str());
    return 0;
}

constexpr const char* kMapHelp = "a map name (Planetxt, Plane2) or the path of a .tmj file";

Run SetUpCheckMap(CLI::App& cmd) {
    auto o = std::make_shared<CheckMapOptions>();
    cmd.add_option("map", o->map, kMapHelp)->required();
    cmd.add_flag("--endless", o->endless, "check by the endless mode's rules (also when the map says mode = endless)");
    cmd.footer("Prints one line per broken rule and exits with 1, or \"ok\" and exits with 0.");
    return [o] { return RunCheckMap(*o); };
}

Run SetUpMapShot(CLI::App& cmd) {
    auto o = std::make_shared<MapShotOptions>();
    cmd.add_option("map", o->map, kMapHelp)->required();
    cmd.add_option("out", o->out, "the PNG file to write")->required();
    cmd.add_option("--ppu", o->ppu, "pixels per tile (default 32)")->check(cli::Within(4, 128));
    return [o] { return RunMapShot(*o); };
}

ToolCommand checkMap{"check-map", "checks a match map's layout rules", &SetUpCheckMap};
ToolCommand mapShot{"map-shot", "draws a whole match map into a PNG", &SetUpMapShot};

}  // namespace
}  // namespace tool
