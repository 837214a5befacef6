// The scene runtime at the size of the game's largest scene (~2,500 objects: a 41 x 46
// tile map plus rooms and characters): instantiating it from a template, and one frame.
#include <benchmark/benchmark.h>

#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

namespace {

struct Idle : eng::Component {
    void Update() override {}
};

nlohmann::json MapLikeTemplate(int objects) {
    // A root, a tile container with rows of tiles, and rooms with a few children each.
    nlohmann::json tiles = nlohmann::json::array();
    int made = 2;
    for (; made < objects * 3 / 4; ++made)
        tiles.push_back({{"name", "Tile"}, {"position", {made % 41, made / 41}}, {"components", {{{"type", "Idle"}}}}});
    nlohmann::json rooms = nlohmann::json::array();
    while (made < objects) {
        nlohmann::json room = {
            {"name", "Room"}, {"components", {{{"type", "Idle"}}}}, {"children", nlohmann::json::array()}};
        ++made;
        for (int k = 0; k < 9 && made < objects; ++k, ++made)
            room["children"].push_back({{"name", "Part"}, {"components", {{{"type", "Idle"}}}}});
        rooms.push_back(room);
    }
    return {{"name", "Map"},
            {"children", {{{"name", "MapTile"}, {"children", tiles}}, {{"name", "Rooms"}, {"children", rooms}}}}};
}

void Setup() {
    eng::Log::SetConsole(false);
    eng::ComponentRegistry::Register<Idle>("Idle");
}

void BM_Instantiate2500(benchmark::State& state) {
    Setup();
    auto tmpl = MapLikeTemplate(2500);
    eng::Scene scene;
    for (auto _ : state) {
        eng::GameObject* root = eng::InstantiateJson(tmpl);
        benchmark::DoNotOptimize(root);
        state.PauseTiming();
        scene.DestroyImmediate(root);
        scene.Step(0);
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(2500);
}
BENCHMARK(BM_Instantiate2500)->Unit(benchmark::kMillisecond);

void BM_Frame2500Idle(benchmark::State& state) {
    Setup();
    eng::Scene scene;
    eng::InstantiateJson(MapLikeTemplate(2500));
    scene.Step(1.f / 60.f);  // Starts
    for (auto _ : state) scene.Step(1.f / 60.f);
    state.counters["objects"] = static_cast<double>(scene.objectCount());
}
BENCHMARK(BM_Frame2500Idle)->Unit(benchmark::kMicrosecond);

}  // namespace
