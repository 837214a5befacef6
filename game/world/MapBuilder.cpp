/*
 * Turns a Tiled map document into game objects in three stages: the JSON is checked and read into
 * a MapPlan, the plan is written out as one tree of template nodes, and a TemplateBuild makes
 * objects from that tree. The reader does the checking and stops at the first fault with a text
 * naming it; the template stage relies on those checks and has no failure path. Pixels measured
 * down from the top become world units of one per tile measured up from the bottom, so row 0 is
 * the lowest row from the plan onwards. A MapBuildJob runs the first two stages in its constructor
 * and spreads just the last one over Step calls, and its Result stays null until that has
 * finished.
 */
#include "game/world/MapBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/AssetStore.h"
#include "engine/assets/JsonRead.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "game/world/DrawOrder.h"
#include "game/world/TileLayerData.h"
#include "game/world/WorldLayers.h"

namespace map_build {
namespace {

using nlohmann::json;

constexpr uint32_t kGidMask = 0x1FFFFFFFu;  // Tiled keeps flip flags in the top bits
// Keeps a map at 200 x 200 = 40000 cells at most, so the int products of rows and columns below
// cannot overflow.
constexpr int kMaxSide = 200;
// With 100 rooms on the largest map, MapTemplate's floor pass makes 100 x 40000 = 4 million Inside
// tests.
constexpr size_t kMaxRooms = 100;  // each room is checked against every cell

// The rooms' buildings and walls are templates (assets/Prefab); the map places them.
constexpr const char* kFloorTemplate = "Prefab/Floor";
constexpr const char* kBedTemplate = "Prefab/chair_obj";
// Index 1 is taken for the tag "doorV", index 0 for any other door tag.
constexpr const char* kDoorTemplate[2] = {"Prefab/DoorH", "Prefab/DoorV"};
constexpr const char* kWallTemplate = "Prefab/Wall";
constexpr const char* kWallCrackTemplate = "Prefab/WallCrack";

// The kind of a Tiled object: a non-empty "type" wins, and "class" is read when "type" is missing,
// empty or not a string.
std::string TypeOf(const json& o) {
    if (auto it = o.find("type"); it != o.end() && it->is_string() && !it->get<std::string>().empty())
        return it->get<std::string>();
    if (auto it = o.find("class"); it != o.end() && it->is_string()) return it->get<std::string>();
    return {};
}

// A string field, or "" when missing or not a string (names and kinds read this way
// are only compared, never trusted).
std::string_view TextField(const json& o, const char* key) {
    // The returned view points into the string held by `o`, so a caller that keeps the text past
    // the document must copy it, as the markers do.
    if (!o.is_object()) return {};
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? std::string_view(it->get_ref<const std::string&>()) : std::string_view();
}

// Tiled keeps custom properties as a list of {name, value} entries, so this is a linear search in
// which the first entry with both the name and a value wins. An entry that is no object reads as
// the name "" and is passed over. The pointer leads into `o`.
const json* Property(const json& o, std::string_view name) {
    if (!o.is_object()) return nullptr;
    auto it = o.find("properties");
    if (it == o.end() || !it->is_array()) return nullptr;
    for (const json& p : *it)
        if (TextField(p, "name") == name && p.contains("value")) return &p["value"];
    return nullptr;
}

// Missing, wrongly typed and empty values all come back as "", so callers test just for empty.
std::string StringProperty(const json& o, std::string_view name) {
    const json* v = Property(o, name);
    return v && v->is_string() ? v->get<std::string>() : std::string();
}

// Nothing when the property is missing or does not read as an int, which lets the caller put its
// own default in place with value_or.
std::optional<int> IntProperty(const json& o, std::string_view name) {
    const json* v = Property(o, name);
    return v ? eng::json_read::As<int>(*v) : std::nullopt;
}

// What a tileset tile makes of a map cell: `kind` decides walkability and the picture, while `tag`
// is carried unchanged to the cell's node.
struct TileInfo {
    Kind kind = Kind::Wall;
    std::string tag;
};

// Object coordinates beyond this many pixels are no map's; clamping keeps the arithmetic finite.
constexpr float kMaxCoordinate = 1e7f;

// A missing or unreadable field counts as 0. Point objects rely on this: without a width and
// height their centre is their own position.
float Num(const json& o, const char* key) {
    if (!o.is_object()) return 0.f;
    auto it = o.find(key);
    const auto v = it != o.end() ? eng::json_read::As<float>(*it) : std::nullopt;
    return v ? std::clamp(*v, -kMaxCoordinate, kMaxCoordinate) : 0.f;
}

/// Helpers for making the template JSON. A map makes thousands of these nodes: each is put
/// together key by key (nlohmann's brace lists copy every value they hold, a third of the map's
/// opening cost).
json Pair(float a, float b) {
    json::array_t v;
    v.reserve(2);
    v.emplace_back(a);
    v.emplace_back(b);
    return json(std::move(v));
}
// The position is written when either coordinate is non-zero, so (0, 3) gives [0, 3] and (0, 0)
// gives no key.
json Obj(std::string name, eng::Vec2 pos = {}) {
    json o(json::value_t::object);
    o.emplace("name", std::move(name));
    if (pos.x != 0 || pos.y != 0) o.emplace("position", Pair(pos.x, pos.y));
    return o;
}
// A component type that is not registered in the running program is left out silently, so the rest
// of the node still builds. `comp` must hold a string "type", since at() and get_ref throw
// otherwise. The first push turns the null made by operator[] into an array.
void AddComp(json& o, json comp) {
    if (!eng::ComponentRegistry::Has(comp.at("type").get_ref<const std::string&>())) return;
    o["components"].push_back(std::move(comp));
}
json Sprite(std::string path, int order, bool enabled = true) {
    json c(json::value_t::object);
    c.emplace("type", "SpriteRenderer");
    c.emplace("sortingOrder", order);
    if (!path.empty()) c.emplace("sprite", std::move(path));
    if (!enabled) c.emplace("enabled", false);
    return c;
}
// MapTemplate uses trigger boxes for walkable cells and solid ones for wall runs.
json Box(float w, float h, bool trigger) {
    json c(json::value_t::object);
    c.emplace("type", "BoxCollider2D");
    c.emplace("size", Pair(w, h));
    c.emplace("isTrigger", trigger);
    return c;
}
/// A node that builds the template at `path` here, named `name` (its fields go on top).
json Placed(const char* path, std::string name, eng::Vec2 pos) {
    json o = Obj(std::move(name), pos);
    o["template"] = path;
    return o;
}
// The child is moved in, so it must be complete first: changes made to the caller's variable
// afterwards would not reach the tree. Children keep the order of the calls.
void AddChild(json& parent, json child) { parent["children"].push_back(std::move(child)); }

// A fixed pick per cell (wall and floor variants); unsigned so the mixing wraps by definition.
int Hash(int r, int c) {
    // The top bit is cleared so that the result is never negative and the remainders taken from it
    // stay in 0..n-1. Cell (0, 0) hashes to 0, which every divisor divides, so as a street it
    // shows TileCorridor1 and as a wall TileWall2.
    const unsigned h = (static_cast<unsigned>(r) * 73856093u) ^ (static_cast<unsigned>(c) * 19349663u);
    return static_cast<int>(h & 0x7fffffffu);
}

std::string DefaultSprite(Kind k, int r, int c) {
    const int h = Hash(r, c) & 0x7fffffff;
    switch (k) {
        case Kind::Way: return h % 5 == 0 ? "Img/TileCorridor1" : "Img/TileCorridor0";
        case Kind::Birth: return "Img/TileBirth";
        case Kind::Wall:
            // The tests run in order and the first hit wins: a hash divisible by both 13 and 7,
            // such as 91, gives TileWall2, and one divisible by 7 and 17, such as 119, gives
            // TileWall1.
            return h % 13 == 0   ? "Img/TileWall2"
                   : h % 7 == 0  ? "Img/TileWall1"
                   : h % 17 == 0 ? "Img/TileWall3"
                                 : "Img/TileWall0";
        // An empty path tells MapTemplate to give the cell no sprite.
        case Kind::Void: return {};
    }
    return {};
}

// Odd and even room numbers alternate between two pictures, so rooms with consecutive numbers
// differ.
std::string FloorSprite(const Room& room) { return room.number % 2 ? "Img/TileFloor0" : "Img/TileFloor1"; }

}  // namespace

// Anything not listed here blocks, Void included. MapTemplate uses this one test both for the
// trigger boxes and for the wall runs, so a cell gets exactly one of the two.
bool Walkable(Kind k) { return k == Kind::Way || k == Kind::Birth; }

// Returns nothing and sets `error` at the first fault; a half-filled plan is dropped with it. On
// success `error` is left as it was. The size is read before the tiles and objects because both
// need plan.rows to turn the y axis over.
std::optional<MapPlan> ReadTiled(const json& tmj, std::string name, std::string& error) {
    auto fail = [&](std::string why) -> std::optional<MapPlan> {
        error = std::move(why);
        return std::nullopt;
    };
    if (!tmj.is_object()) return fail("not a JSON object");
    // Fields of the wrong type end the read with the field named (never an exception).
    eng::JsonReader reader = eng::JsonReader::Quiet(name);
    auto wrong = [&] { return fail(reader.firstError()); };
    std::string orientation = "orthogonal";
    if (!reader.Read(tmj, "orientation", orientation)) return wrong();
    if (orientation != "orthogonal") return fail("only orthogonal maps are supported");
    // Tiled stores an infinite map in chunks, while the cell loop below needs one list of cols x
    // rows numbers.
    if (tiled_data::IsInfinite(tmj)) return fail(tiled_data::kInfiniteMap);
    MapPlan plan;
    plan.name = std::move(name);
    plan.mode = StringProperty(tmj, "mode");
    if (!reader.Read(tmj, "width", plan.cols) || !reader.Read(tmj, "height", plan.rows)) return wrong();
    // This must come before the cell arrays are sized. The limit stands in the message as a
    // literal, so change it together with kMaxSide.
    if (plan.cols <= 0 || plan.rows <= 0 || plan.cols > kMaxSide || plan.rows > kMaxSide)
        return fail("width and height must be between 1 and 200 tiles");
    int tileW = 32, tileH = 32;
    if (!reader.Read(tmj, "tilewidth", tileW) || !reader.Read(tmj, "tileheight", tileH)) return wrong();
    // Both sizes are divisors in toWorld, so zero has to be refused first.
    if (tileW <= 0 || tileH <= 0 || tileW > 4096 || tileH > 4096) return fail("bad tile size");
    const float tw = static_cast<float>(tileW), th = static_cast<float>(tileH);
    // With 10 rows of 32-pixel tiles, pixel (64, 96) becomes (64 / 32, 10 - 96 / 32) = (2, 7).
    // plan.rows is read through a reference at the time of the call.
    auto toWorld = [&](float px, float py) { return eng::Vec2{px / tw, static_cast<float>(plan.rows) - py / th}; };
    // An object's x and y are taken as its top-left corner, so half its size is added before
    // converting: x 64 and width 32 give 80 / 32 = 2.5, the middle of column 2.
    auto centreOf = [&](const json& o) {
        return toWorld(Num(o, "x") + Num(o, "width") / 2, Num(o, "y") + Num(o, "height") / 2);
    };

    // Tile tags from the embedded tilesets.
    std::vector<std::pair<uint32_t, TileInfo>> gids;
    // A cell names its tile by a global number, the tileset's firstgid plus the tile's id within
    // the set. Tiles not listed under "tiles" get no entry here, and a cell that uses one fails
    // below as unknown.
    if (auto ts = tmj.find("tilesets"); ts != tmj.end() && ts->is_array()) {
        for (const json& set : *ts) {
            if (!set.is_object()) return fail("a tileset is not a JSON object");
            if (set.contains("source")) return fail("tilesets must be embedded in the map (no external .tsj)");
            uint32_t first = 1;
            if (!reader.Read(set, "firstgid", first)) return wrong();
            // Number 0 is taken by the empty cell, so a set cannot start there. The upper limit
            // also keeps the subtraction in the id check below from wrapping.
            if (first < 1 || first > kGidMask)
                return fail("a tileset's firstgid must be between 1 and " + std::to_string(kGidMask));
            if (auto tiles = set.find("tiles"); tiles != set.end() && tiles->is_array()) {
                for (const json& t : *tiles) {
                    uint32_t id = 0;
                    if (!reader.Read(t, "id", id)) return wrong();
                    const std::string tag = StringProperty(t, "tag");
                    if (tag.empty()) return fail("tile " + std::to_string(id) + " of the tileset has no tag");
                    // Compared by subtraction because first + id could wrap around: 1 + 0xFFFFFFFF
                    // would be 0, the number of the empty cell.
                    if (id > kGidMask - first)
                        return fail("tile " + std::to_string(id) + " is past the last tile number");
                    // Any tag other than "way" and "birth" blocks, so a new walkable kind of tile
                    // has to be named here. Void has no tag; it comes from empty cells.
                    const Kind kind = tag == "way" ? Kind::Way : tag == "birth" ? Kind::Birth : Kind::Wall;
                    gids.push_back({first + id, {kind, tag}});
                }
            }
        }
    }
    // The flip flags are masked off first, so a turned tile finds the entry of the plain one. If a
    // number occurs twice, the earlier entry wins. The pointer leads into `gids`, which must not
    // grow while it is in use.
    auto infoOf = [&](uint32_t gid) -> const TileInfo* {
        gid &= kGidMask;
        for (auto& [g, info] : gids)
            if (g == gid) return &info;
        return nullptr;
    };

    const json* layers = tmj.contains("layers") && tmj["layers"].is_array() ? &tmj["layers"] : nullptr;
    if (!layers) return fail("no layers");
    // Finds the first top-level layer of that name; layers nested inside groups are not searched.
    auto layer = [&](std::string_view n) -> const json* {
        for (const json& l : *layers)
            if (TextField(l, "name") == n) return &l;
        return nullptr;
    };
    const json* ground = layer("MapTile");
    if (!ground || TextField(*ground, "type") != "tilelayer") return fail("no tile layer named \"MapTile\"");
    std::string dataError;
    const auto data =
        tiled_data::TileNumbers(*ground, static_cast<size_t>(plan.cols) * static_cast<size_t>(plan.rows), dataError);
    if (!data) return fail(dataError);

    // Empty cells are skipped in the loop below, so these starting values are their final ones.
    plan.cells.assign(static_cast<size_t>(plan.cols * plan.rows), Kind::Void);
    plan.cellTags.assign(plan.cells.size(), "Untagged");
    for (int tr = 0; tr < plan.rows; ++tr) {
        for (int c = 0; c < plan.cols; ++c) {
            const uint32_t gid = (*data)[static_cast<size_t>(tr * plan.cols + c)];
            // Tiled lists the top row first: with 10 rows, tr 0 becomes r 9. It is the same turn
            // as in toWorld, which keeps objects and cells lined up.
            const int r = plan.rows - 1 - tr;
            const size_t cell = static_cast<size_t>(r * plan.cols + c);
            if ((gid & kGidMask) == 0) continue;  // an empty cell: blocked, nothing drawn
            const TileInfo* info = infoOf(gid);
            if (!info)
                return fail("cell (" + std::to_string(r) + ", " + std::to_string(c) + ") uses an unknown tile " +
                            std::to_string(gid & kGidMask));
            plan.cells[cell] = info->kind;
            plan.cellTags[cell] = info->tag;
        }
    }

    // Rooms: one object layer per room inside the group "Rooms", numbered by "index".
    if (const json* rooms = layer("Rooms"); rooms && rooms->contains("layers") && (*rooms)["layers"].is_array()) {
        int order = 0;
        for (const json& l : (*rooms)["layers"]) {
            if (TextField(l, "type") != "objectgroup") continue;
            // Counts object layers alone, so another kind of layer in the group does not shift the
            // default name and number.
            ++order;
            Room room;
            room.name = "City" + std::to_string(order);
            if (!reader.Read(l, "name", room.name)) return wrong();
            // Explicit and default numbers share one sequence: if the first layer has index 2 and
            // the second has none, both get 2 and the check after the sort refuses the map.
            room.number = IntProperty(l, "index").value_or(order);
            if (plan.rooms.size() >= kMaxRooms) return fail("more than " + std::to_string(kMaxRooms) + " rooms");
            bool hasArea = false;
            const auto objects = l.find("objects");
            if (objects != l.end() && !objects->is_array())
                return fail("room layer \"" + room.name + "\": objects must be a list");
            // The conditional yields a temporary list that lives as long as the loop, so nothing
            // may keep a reference to `o` after it. A layer without objects runs through zero
            // rounds and then fails for lack of an Area.
            for (const json& o : objects != l.end() ? *objects : json::array()) {
                if (!o.is_object())
                    return fail("room layer \"" + room.name + "\" holds an object that is not a JSON object");
                const std::string type = TypeOf(o);
                if (type == "area") {
                    // The camera and the monsters' targets rest on this rectangle: it must be a
                    // real one, on the map.
                    const float w = Num(o, "width"), h = Num(o, "height");
                    if (!(w > 0 && h > 0))
                        return fail(fmt::format(
                            "room layer \"{}\": the Area rectangle is {} x {}, not a real rectangle", room.name, w, h));
                    const eng::Vec2 tl = toWorld(Num(o, "x"), Num(o, "y"));
                    const eng::Vec2 br = toWorld(Num(o, "x") + w, Num(o, "y") + h);
                    // Overlapping the map is enough; the rectangle may stick out over an edge, but
                    // merely touching one counts as outside. The y tests look reversed because
                    // world y grows upwards, so tl.y is the larger one.
                    if (!(tl.x < plan.cols && br.x > 0 && br.y < plan.rows && tl.y > 0))
                        return fail(
                            fmt::format("room layer \"{}\": the Area rectangle lies outside the map", room.name));
                    // A later area object in the same layer replaces an earlier one.
                    room.left = tl.x, room.top = tl.y, room.right = br.x, room.bottom = br.y;
                    hasArea = true;
                } else if (type == "floor" || type == "chair" || type == "door" || type == "buildpoint") {
                    // Without a tag a door counts as "doorH", so a door in a vertical wall must
                    // carry "doorV" to get the other template and opening offset.
                    std::string tag = StringProperty(o, "tag");
                    if (tag.empty())
                        tag = type == "floor"   ? "floor"
                              : type == "chair" ? "chair"
                              : type == "door"  ? "doorH"
                                                : "Untagged";
                    std::string partName = type;
                    if (!reader.Read(o, "name", partName)) return wrong();
                    room.parts.push_back({type, std::move(partName), tag, centreOf(o)});
                }
            }
            if (!hasArea) return fail("room layer \"" + room.name + "\" has no Area rectangle");
            plan.rooms.push_back(std::move(room));
        }
    }
    // After sorting, room i must have number i + 1, so one comparison per room finds gaps and
    // repeats: 1, 3 fails at i = 1 and 1, 2, 2 at i = 2. A map without rooms passes.
    std::stable_sort(plan.rooms.begin(), plan.rooms.end(),
                     [](const Room& a, const Room& b) { return a.number < b.number; });
    for (size_t i = 0; i < plan.rooms.size(); ++i)
        if (plan.rooms[i].number != static_cast<int>(i) + 1)
            return fail("room numbers must run 1, 2, 3 ... without gaps or repeats");

    // These layers are optional: a missing one, or one without an object list, adds nothing.
    // `take` cannot end the loop or the read.
    auto points = [&](std::string_view layerName, auto take) {
        if (const json* l = layer(layerName); l && l->contains("objects") && (*l)["objects"].is_array())
            for (const json& o : (*l)["objects"]) take(o);
    };
    points("Markers", [&](const json& o) { plan.markers.push_back({std::string(TextField(o, "name")), centreOf(o)}); });
    points("MonsterPos", [&](const json& o) { plan.spawnPoints.push_back(centreOf(o)); });
    points("OutBreach", [&](const json& o) { plan.groundCracks.push_back(centreOf(o)); });
    // The camera is kept inside this polygon: a drawn one must be a real one, or the match would
    // show no world at all (a list of bare numbers read as one point three times).
    std::string boundsError;
    points("CameraBounds", [&](const json& o) {
        // The first object with a polygon settles the matter, whether it is accepted or refused;
        // these tests make the remaining rounds do nothing.
        if (!plan.bounds.empty() || !boundsError.empty() || !o.contains("polygon")) return;
        const json& polygon = o["polygon"];
        if (!polygon.is_array() || polygon.size() < 3) {
            boundsError = "the CameraBounds polygon needs at least three points";
            return;
        }
        std::vector<eng::Vec2> pts;
        for (const json& p : polygon) {
            // Checked before Num is used, because Num would quietly turn a bad coordinate into 0.
            if (!p.is_object() || !p.contains("x") || !p.contains("y") || !eng::json_read::As<float>(p["x"]) ||
                !eng::json_read::As<float>(p["y"])) {
                boundsError = fmt::format("a CameraBounds point is not {{\"x\": number, \"y\": number}}: {}",
                                          eng::json_read::Excerpt(p));
                return;
            }
            // Tiled gives polygon points relative to their object, so the object's position is
            // added to each.
            pts.push_back(toWorld(Num(o, "x") + Num(p, "x"), Num(o, "y") + Num(p, "y")));
        }
        float area = 0;
        // The shoelace sum, which is twice the signed area; the sign follows the drawing direction
        // and is dropped below. For (0,0), (4,0), (4,3), (0,3) the terms are 0, 12, 12, 0, so the
        // area is 24 / 2 = 12. Points on one line give 0.
        for (size_t i = 0; i < pts.size(); ++i) {
            const eng::Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
            area += a.x * b.y - b.x * a.y;
        }
        if (!(std::abs(area) / 2 >= 1.f)) {
            boundsError =
                fmt::format("the CameraBounds polygon encloses {} square units, less than one", std::abs(area) / 2);
            return;
        }
        // The overlap is tested on the polygon's bounding box, not on its edges.
        float left = pts[0].x, right = pts[0].x, bottom = pts[0].y, top = pts[0].y;
        for (const eng::Vec2 p : pts) {
            left = std::min(left, p.x), right = std::max(right, p.x);
            bottom = std::min(bottom, p.y), top = std::max(top, p.y);
        }
        if (!(left < plan.cols && right > 0 && bottom < plan.rows && top > 0)) {
            boundsError = "the CameraBounds polygon lies outside the map: the camera would show no world";
            return;
        }
        plan.bounds = std::move(pts);
    });
    // The lambda can return just from itself, so its error is carried out here to end the read.
    if (!boundsError.empty()) return fail(boundsError);
    if (plan.bounds.size() < 3) {  // no bounds drawn: the map's outline
        const float w = static_cast<float>(plan.cols), h = static_cast<float>(plan.rows);
        plan.bounds = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    }
    if (plan.groundCracks.empty()) {  // no cracks drawn: a few along the streets, outside the rooms
        int seen = 0;
        for (int r = 0; r < plan.rows; ++r)
            for (int c = 0; c < plan.cols; ++c) {
                const eng::Vec2 p = MapPlan::CellCentre(r, c);
                if (plan.At(r, c) != Kind::Way) continue;
                bool inRoom = false;
                for (const Room& room : plan.rooms) inRoom = inRoom || room.Inside(p);
                // The conditions short-circuit, so `seen` counts just the cells that pass the
                // others and at most 12 are taken. The scan starts at row 0, so the lowest rows
                // fill the quota first. The hash makes the choice the same on each load.
                if (!inRoom && (Hash(r, c) & 0x7fffffff) % 37 == 0 && seen++ < 12) plan.groundCracks.push_back(p);
            }
    }
    return plan;
}

// Expects a plan that ReadTiled accepted. Rooms and walls sit at their centre with their parts
// stored relative to it, while markers, tiles and cracks hang under holders without a position and
// keep world coordinates.
json MapTemplate(const MapPlan& plan) {
    // A negative value means no such layer; the cells then go without a "layer" key.
    const int wayLayer = world_layers::Get("Way");
    json root = Obj(plan.name);

    // Both holders get the same outline.
    for (int b = 0; b < 2; ++b) {
        json holder = Obj("Bounds" + std::to_string(b));
        AddChild(holder, Obj("Frame"));
        AddChild(holder, Obj("Mask"));
        json shape = Obj("Shape");
        json pts = json::array();
        for (eng::Vec2 p : plan.bounds) pts.push_back({p.x, p.y});
        // Only a shape for the camera: kept out of the physics world.
        AddComp(shape, {{"type", "PolygonCollider2D"}, {"points", pts}, {"isTrigger", true}, {"enabled", false}});
        AddChild(holder, std::move(shape));
        AddChild(root, std::move(holder));
    }

    json citys = Obj("Citys");
    AddChild(citys, Obj("CityBg"));
    json walls = Obj("Walls");
    json cityWall = json::array();
    for (const Room& room : plan.rooms) {
        const eng::Vec2 centre{(room.left + room.right) / 2, (room.bottom + room.top) / 2};
        // The room and its wall share this centre, so the same conversion serves both: with the
        // centre at (5, 5), a part at (6.5, 4) is stored as (1.5, -1).
        auto local = [&](eng::Vec2 w) { return eng::Vec2{w.x - centre.x, w.y - centre.y}; };
        json r = Obj(room.name, centre);
        AddChild(r, Obj("Builds"));
        for (const RoomPart& part : room.parts) {
            if (part.type == "floor") {
                json f = Placed(kFloorTemplate, "Floor", local(part.pos));
                f["tag"] = part.tag;
                AddChild(r, std::move(f));
            } else if (part.type == "chair") {
                json chair = Placed(kBedTemplate, "Chair", local(part.pos));
                chair["tag"] = part.tag;
                AddChild(r, std::move(chair));
            } else if (part.type == "door") {
                const bool vertical = part.tag == "doorV";
                // An open door stands beside its gap: closing slides it 0.58 up (a door in a
                // vertical wall) or 0.5 right (any other door), which brings it into the gap.
                const eng::Vec2 open = part.pos + OpenDoorOffset(vertical);
                json door = Placed(kDoorTemplate[vertical ? 1 : 0], "Door", local(open));
                door["tag"] = part.tag;
                AddChild(r, std::move(door));
            } else {
                // The reader lets just four types through, so what is left here is "buildpoint".
                AddChild(r, Obj("BuildPoint", local(part.pos)));
            }
        }
        // A room with no build point drawn still gets one, with no offset from the room's centre.
        if (std::none_of(room.parts.begin(), room.parts.end(),
                         [](const RoomPart& p) { return p.type == "buildpoint"; }))
            AddChild(r, Obj("BuildPoint"));
        AddChild(citys, std::move(r));

        // The room's wall, its cracks spread over the wall cells around the room.
        const std::string wallName = "Wall" + std::to_string(room.number);
        json wall = Placed(kWallTemplate, wallName, centre);
        // On the wall cells just outside the room's inside.
        const float left = room.left - 0.5f, right = room.right + 0.5f, bottom = room.bottom - 0.5f,
                    top = room.top + 0.5f;
        // The two upper corners, the top middle and the two lower corners. For a room whose left
        // edge is x = 2 the left cracks lie at 1.5, the middle of column 1. With k running from 0
        // to 4 they show pictures 0, 1, 2, 0, 1.
        const eng::Vec2 spots[] = {{left, top}, {right, top}, {centre.x, top}, {left, bottom}, {right, bottom}};
        int k = 0;
        for (eng::Vec2 s : spots) {
            json crack = Placed(kWallCrackTemplate, "Crack", local(s));
            // One template, three pictures by turns.
            crack["components"] = json::array({{{"type", "SpriteRenderer"},
                                                {"override", true},
                                                {"sprite", "Img/WallCrack" + std::to_string(k++ % 3)}}});
            AddChild(wall, std::move(crack));
        }
        AddChild(walls, std::move(wall));
        // This path must match the wall's name and its parent "Walls"; the list goes to the
        // PlaneTxt component at the end.
        cityWall.push_back("Walls/" + wallName);
    }
    AddChild(root, std::move(citys));
    AddChild(root, std::move(walls));

    json markers = Obj("MonsterBirth");
    for (const Marker& m : plan.markers) {
        json o = Obj(m.name, m.pos);
        json look = Sprite("Img/Monster1", draw_order::kMarker);
        look["color"] = {1, 1, 1, 0.6};
        AddComp(o, look);
        AddChild(markers, std::move(o));
    }
    AddChild(root, std::move(markers));

    // Room cells show their room's floor in the grid too (under the bed, where no floor tile lies).
    std::vector<std::string> roomFloor(plan.cells.size());
    // Rooms are taken in number order, so where two overlap the higher number's floor stays. An
    // empty entry means the cell belongs to no room.
    for (const Room& room : plan.rooms)
        for (int row = 0; row < plan.rows; ++row)
            for (int col = 0; col < plan.cols; ++col)
                if (room.Inside(MapPlan::CellCentre(row, col)))
                    roomFloor[static_cast<size_t>(row * plan.cols + col)] = FloorSprite(room);
    // The doorway too: with the leaf drawn aside, the gap reads as the way in, not as the street.
    for (const Room& room : plan.rooms)
        for (const RoomPart& part : room.parts) {
            // Rounded down with floor because a plain cast cuts towards zero: a door at x = -0.5
            // would land in column 0, whereas floor gives -1 and the range test drops it.
            const int row = static_cast<int>(std::floor(part.pos.y)), col = static_cast<int>(std::floor(part.pos.x));
            if (part.type == "door" && row >= 0 && row < plan.rows && col >= 0 && col < plan.cols)
                roomFloor[static_cast<size_t>(row * plan.cols + col)] = FloorSprite(room);
        }

    json mapTile = Obj("MapTile");
    json tiles = Obj("Tiles");
    // The map's pictures are drawn ahead while matchmaking shows it: the match's first frames
    // and the camera's later moves then find them ready.
    AddComp(tiles, {{"type", "StaticLayer"}, {"sortingOrder", draw_order::kTiles}, {"drawAhead", true}});
    for (int r = plan.rows - 1; r >= 0; --r) {
        for (int c = 0; c < plan.cols; ++c) {
            const Kind k = plan.At(r, c);
            json t = Obj("Tile", MapPlan::CellCentre(r, c));
            const size_t cell = static_cast<size_t>(r * plan.cols + c);
            t["tag"] = plan.cellTags[cell];
            if (Walkable(k)) {
                // Walkable cells get a trigger box, which blocks nothing.
                if (wayLayer >= 0) t["layer"] = wayLayer;
                AddComp(t, Box(1.f, 1.f, true));
            }  // blocked cells are solid through the merged wall runs below
            // Just street cells take the room's floor; wall and birth cells inside a room or
            // doorway keep their own picture.
            std::string sprite = k == Kind::Way ? roomFloor[cell] : std::string();
            if (sprite.empty()) sprite = DefaultSprite(k, r, c);
            if (!sprite.empty()) AddComp(t, Sprite(sprite, draw_order::kTiles));
            AddChild(tiles, std::move(t));
        }
    }
    AddChild(mapTile, std::move(tiles));
    // Solid walls as one box per horizontal run of blocked cells: the same obstacle as a box
    // per cell, at a fifth of the bodies the physics world has to step.
    json wallRuns = Obj("WallRuns");
    for (int r = 0; r < plan.rows; ++r) {
        // The loop header does not advance c, so both branches must. For blocked, blocked,
        // walkable, blocked, the first run covers columns 0 and 1 with width 1 - 0 + 1 = 2, column
        // 2 is stepped over, and column 3 gets a box of width 1. Void cells join runs with walls;
        // runs do not join across rows.
        for (int c = 0; c < plan.cols;) {
            if (Walkable(plan.At(r, c))) {
                ++c;
                continue;
            }
            int end = c;
            while (end + 1 < plan.cols && !Walkable(plan.At(r, end + 1))) ++end;
            // The box is centred midway between the run's outer cell centres; for a single cell
            // the two are the same point.
            const eng::Vec2 first = MapPlan::CellCentre(r, c), last = MapPlan::CellCentre(r, end);
            json run = Obj("Run", (first + last) * 0.5f);
            AddComp(run, Box(static_cast<float>(end - c + 1), 1.f, false));
            AddChild(wallRuns, std::move(run));
            c = end + 1;
        }
    }
    AddChild(mapTile, std::move(wallRuns));
    AddChild(root, std::move(mapTile));

    json pos = Obj("MonsterPos");
    int n = 0;
    // Spawn points keep the order of their layer and are named from P1 upwards.
    for (eng::Vec2 p : plan.spawnPoints) AddChild(pos, Obj("P" + std::to_string(++n), p));
    AddChild(root, std::move(pos));

    json breach = Obj("OutBreach");
    // The counter starts again so that the cracks go through the three pictures from 0.
    n = 0;
    for (eng::Vec2 p : plan.groundCracks) {
        json crack = Obj("GroundCrack", p);
        crack["active"] = false;
        AddComp(crack, Sprite("Img/GroundCrack" + std::to_string(n++ % 3), draw_order::kCrack));
        AddChild(breach, std::move(crack));
    }
    AddChild(root, std::move(breach));

    // Added last because `cityWall` is copied into the component here and has to be complete.
    AddComp(root, {{"type", "PlaneTxt"}, {"cityWall", cityWall}});
    return root;
}

}  // namespace map_build

// Reading and template making run to the end right here, so the constructor carries that whole
// cost. A map that fails is logged and leaves build_ empty; the job still exists and reports
// itself finished without a result. `tmj` is not needed after the constructor.
MapBuildJob::MapBuildJob(const nlohmann::json& tmj, std::string name, eng::Transform* parent) {
    std::string error;
    auto plan = map_build::ReadTiled(tmj, name, error);
    if (!plan) {
        eng::Log::Error("地图错误！！ {}: {}", name, error);  // "map error!! {}: {}"
        return;
    }
    build_ = std::make_unique<eng::TemplateBuild>(std::make_shared<const nlohmann::json>(map_build::MapTemplate(*plan)),
                                                  parent, std::move(name));
}

// Defined where TemplateBuild is a complete type, which the unique_ptr needs to delete it.
MapBuildJob::~MapBuildJob() = default;

// Null means the asset could not be loaded. A document that loads but is no valid map still gives
// a job, whose Result is null, so callers have to check both.
std::unique_ptr<MapBuildJob> MapBuildJob::Named(std::string_view name, eng::Transform* parent) {
    const std::string path = "MapGrid/" + std::string(name);
    auto doc = eng::AssetStore::Get().Load<eng::JsonAsset>(path);
    if (!doc) {
        eng::Log::Error("加载路径错误！！ {}", path);  // "wrong load path!! {}"
        return nullptr;
    }
    return std::make_unique<MapBuildJob>(doc->json, std::string(name), parent);
}

// True means there is nothing left to do, which includes a refused map, so a loop that waits for
// true ends either way and Result tells success from failure. done_ is set before the solver
// setting, so that runs once per job however often Step is called.
bool MapBuildJob::Step(long steps) {
    if (!build_ || done_) return true;
    if (!build_->Step(steps)) return false;
    done_ = true;
    // In a match every moving body (characters, monsters) touches only static ones: walls, doors,
    // beds, buildings; monsters pass through each other and through the characters. One body
    // against fixed shapes settles in a pass or two, so Box2D's 8 and 3 solver passes (meant for
    // stacks of moving bodies) are halved: they were a third of a crowded match's frame.
    if (eng::GameObject* map = build_->Result()) eng::PhysicsWorld::Of(map->scene()).SetSolverIterations(4, 2);
    return true;
}

// Held back until done_ so that no caller gets hold of a half-built map.
eng::GameObject* MapBuildJob::Result() const { return done_ && build_ ? build_->Result() : nullptr; }

// Builds in one blocking call; a refused map gives null.
eng::GameObject* BuildMapObject(const nlohmann::json& tmj, std::string name, eng::Transform* parent) {
    MapBuildJob job(tmj, std::move(name), parent);
    job.Step(eng::TemplateBuild::kEverything);
    return job.Result();
}

// Lists the templates that MapTemplate places; a new piece placed there has to be added here as
// well.
std::vector<std::string> MapPieceTemplates() {
    return {map_build::kFloorTemplate,   map_build::kBedTemplate,  map_build::kDoorTemplate[0],
            map_build::kDoorTemplate[1], map_build::kWallTemplate, map_build::kWallCrackTemplate};
}

// Null both when the asset is missing and when the map is refused; the log text tells which.
eng::GameObject* BuildMapObject(std::string_view name, eng::Transform* parent) {
    auto job = MapBuildJob::Named(name, parent);
    if (!job) return nullptr;
    job->Step(eng::TemplateBuild::kEverything);
    return job->Result();
}
