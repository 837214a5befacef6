// The Tiled map reader with the walk grid: the input as a .tmj, read into a map plan and the
// plan turned into the map's template; read into the path finder's walk grid.
#include <nlohmann/json.hpp>

#include "FuzzKit.h"
#include "game/world/MapBuilder.h"
#include "game/world/TiledGrid.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzkit::SetUpOnce();
    fuzzkit::NextInput();
    const auto doc = nlohmann::json::parse(fuzzkit::Text(data, size), nullptr, false);
    if (doc.is_discarded()) return 0;
    std::string error;
    if (auto plan = map_build::ReadTiled(doc, "fuzz", error)) (void)map_build::MapTemplate(*plan);
    (void)Maze::GridFromTiledMap(doc, error);
    return 0;
}
