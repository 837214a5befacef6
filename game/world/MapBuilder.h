#pragma once
// The map builder: turns a map drawn in Tiled (MapGrid/<name>.tmj, format in
// assets/MapGrid/README.md) into the map object the match code expects, laid out by position and
// name:
//   child 0 "Bounds0", child 1 "Bounds1": the camera bounds polygon at their child 2
//            (endless mode reads child 0's, normal mode child 1's)
//   child 2 "Citys": child 0 a backdrop holder, children 1.. the rooms, in room-number order
//   child 3 "Walls": one wall object per room ("Wall<n>"), its children the hidden wall cracks
//   child 4 "MonsterBirth": the spawn markers "M1".."M4"
//   child 5 "MapTile": its child 0 holds every tile, top row first, each row from column 0
//   child 6 "MonsterPos": the spawn points, in the map's object order
//   child 7 "OutBreach": the hidden ground cracks
// A room: child 0 "Builds" (the player's buildings), then its floor tiles (tag "floor"), then
// "Chair" (tag "chair"), "Door" (tag "doorH" or "doorV"), "BuildPoint".
// The rooms' buildings and walls are templates placed as nested template nodes: floor tiles
// Prefab/Floor, the bed spot Prefab/chair_obj (the very tree of a working bed), doors
// Prefab/DoorH and Prefab/DoorV, walls Prefab/Wall with Prefab/WallCrack cracks; their
// components come with the templates (game/builds/README.md). Components the map object itself
// carries (PlaneTxt) are attached only when their type is registered.
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/scene/Template.h"

namespace map_build {

/// What a grid cell is, by its tile's tag in the map.
enum class Kind { Void, Wall, Way, Birth };

/// A room object (floor tile, bed spot, door, build point) in the room layer's order.
struct RoomPart {
    std::string type;  ///< "floor", "chair", "door", "buildpoint"
    std::string name;
    std::string tag;
    eng::Vec2 pos;
};

struct Room {
    std::string name;
    int number = 0;                                  ///< 1-based room number (its place under "Citys")
    float left = 0, bottom = 0, right = 0, top = 0;  ///< the room's inside (its "Area"), world units
    std::vector<RoomPart> parts;
    bool Inside(eng::Vec2 p) const { return p.x > left && p.x < right && p.y > bottom && p.y < top; }
};

struct Marker {
    std::string name;
    eng::Vec2 pos;
};

/// A Tiled map read into cells and objects, in world units: one unit per tile, cell (r, c)
/// centred at (c + 0.5, r + 0.5); row 0 is the bottom row of the map.
struct MapPlan {
    std::string name;
    std::string mode;  ///< the map's "mode" property ("normal", "endless")
    int cols = 0, rows = 0;
    std::vector<Kind> cells;              ///< row-major, row 0 first
    std::vector<std::string> cellTags;    ///< the tile's tag, per cell
    std::vector<Room> rooms;              ///< sorted by number
    std::vector<Marker> markers;          ///< "M1".. spawn markers
    std::vector<eng::Vec2> spawnPoints;   ///< in object order
    std::vector<eng::Vec2> groundCracks;  ///< from an optional "OutBreach" layer, else picked on the streets
    std::vector<eng::Vec2> bounds;        ///< camera bounds polygon (world points)
    Kind At(int row, int col) const {
        return cells[static_cast<size_t>(row) * static_cast<size_t>(cols) + static_cast<size_t>(col)];
    }
    static eng::Vec2 CellCentre(int row, int col) {
        return {static_cast<float>(col) + 0.5f, static_cast<float>(row) + 0.5f};
    }
};

/// Reads a Tiled JSON map. Nothing (and `error` set) when it is not a map of the agreed form.
std::optional<MapPlan> ReadTiled(const nlohmann::json& tmj, std::string name, std::string& error);
/// The object template (engine template schema) of a map plan.
nlohmann::json MapTemplate(const MapPlan& plan);
/// True when the cell kind is walkable in the grid.
bool Walkable(Kind k);
/// How far a door stands from its gap while open (closing slides it back in): 0.58 down for a
/// door in a vertical wall, 0.5 left for any other. The gap is the door's position minus this.
inline eng::Vec2 OpenDoorOffset(bool vertical) { return vertical ? eng::Vec2{0, -0.58f} : eng::Vec2{-0.5f, 0}; }

}  // namespace map_build

/// A map built a slice at a time, so a screen that waits anyway (matchmaking) spreads it over its
/// frames; BuildMapObject is the same build in one go. The objects, their identities, random
/// draws and physics bodies come in the same order however it is sliced (eng::TemplateBuild).
class MapBuildJob {
public:
    /// Reads the map (a malformed one is logged and finishes at once with no result).
    MapBuildJob(const nlohmann::json& tmj, std::string name, eng::Transform* parent = nullptr);
    MapBuildJob(const MapBuildJob&) = delete;
    MapBuildJob& operator=(const MapBuildJob&) = delete;
    /// Destroyed unfinished, it takes its half-built map away.
    ~MapBuildJob();
    /// The map asset MapGrid/<name>; nullptr (and a log line) when it is missing.
    static std::unique_ptr<MapBuildJob> Named(std::string_view name, eng::Transform* parent = nullptr);
    /// About `steps` steps of the build (an object, a component's data, the wake-up); true once
    /// finished.
    bool Step(long steps);
    /// The map once finished; nullptr before, and when it could not be built.
    eng::GameObject* Result() const;

private:
    std::unique_ptr<eng::TemplateBuild> build_;
    bool done_ = false;
};

/// Builds the map named `name` ("Planetxt", "Plane2": the asset MapGrid/<name>.tmj) under
/// `parent`. nullptr (and a log line) when the map is missing or malformed.
eng::GameObject* BuildMapObject(std::string_view name, eng::Transform* parent = nullptr);
/// The templates every map places (floor, bed, doors, walls), for a screen to decode their
/// pictures ahead of the build.
std::vector<std::string> MapPieceTemplates();
/// The same from a map already read (tools, tests).
eng::GameObject* BuildMapObject(const nlohmann::json& tmj, std::string name, eng::Transform* parent = nullptr);
