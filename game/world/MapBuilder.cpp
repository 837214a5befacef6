#include "game/world/MapBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/AssetStore.h"
#include "engine/platform/Log.h"
#include "engine/scene/Template.h"
#include "game/world/WorldLayers.h"

namespace MapBuild {
namespace {

using nlohmann::json;

constexpr uint32_t kGidMask = 0x1FFFFFFFu;  // Tiled keeps flip flags in the top bits
constexpr int kMaxSide = 200;

// Draw order of the map's pictures, back to front.
enum Order { kTileOrder = 0, kFloorOrder = 1, kCrackOrder = 2, kBedOrder = 3, kDoorOrder = 4, kMarkOrder = 5, kFxOrder = 6 };

std::string TypeOf(const json& o) {
    if (auto it = o.find("type"); it != o.end() && it->is_string() && !it->get<std::string>().empty()) return it->get<std::string>();
    if (auto it = o.find("class"); it != o.end() && it->is_string()) return it->get<std::string>();
    return {};
}

const json* Property(const json& o, std::string_view name) {
    auto it = o.find("properties");
    if (it == o.end() || !it->is_array()) return nullptr;
    for (const json& p : *it)
        if (p.is_object() && p.value("name", "") == name && p.contains("value")) return &p["value"];
    return nullptr;
}

std::string StringProperty(const json& o, std::string_view name) {
    const json* v = Property(o, name);
    return v && v->is_string() ? v->get<std::string>() : std::string();
}

std::optional<int> IntProperty(const json& o, std::string_view name) {
    const json* v = Property(o, name);
    if (v && v->is_number_integer()) return v->get<int>();
    return std::nullopt;
}

std::optional<Kind> KindFromName(std::string_view s) {
    if (s == "void") return Kind::Void;
    if (s == "wall") return Kind::Wall;
    if (s == "way") return Kind::Way;
    if (s == "room") return Kind::Room;
    if (s == "door") return Kind::Door;
    if (s == "birth") return Kind::Birth;
    return std::nullopt;
}

struct TileInfo {
    Kind kind = Kind::Void;
    std::string sprite;
};

float Num(const json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_number() ? it->get<float>() : 0.f;
}

/// Helpers for making the template JSON.
json Obj(std::string name, eng::Vec2 pos = {}) {
    json o = {{"name", std::move(name)}};
    if (pos.x != 0 || pos.y != 0) o["position"] = {pos.x, pos.y};
    return o;
}
void AddComp(json& o, json comp) {
    if (!eng::ComponentRegistry::Has(comp["type"].get<std::string>())) return;
    o["components"].push_back(std::move(comp));
}
json Sprite(std::string path, int order, bool enabled = true) {
    json c = {{"type", "SpriteRenderer"}, {"sortingOrder", order}};
    if (!path.empty()) c["sprite"] = std::move(path);
    if (!enabled) c["enabled"] = false;
    return c;
}
json Box(float w, float h, bool trigger) { return {{"type", "BoxCollider2D"}, {"size", {w, h}}, {"isTrigger", trigger}}; }
void AddChild(json& parent, json child) { parent["children"].push_back(std::move(child)); }

int Hash(int r, int c) { return (r * 73856093) ^ (c * 19349663); }

std::string DefaultSprite(Kind k, int r, int c) {
    const int h = Hash(r, c) & 0x7fffffff;
    switch (k) {
        case Kind::Way:
        case Kind::Door: return h % 5 == 0 ? "Img/TileCorridor1" : "Img/TileCorridor0";
        case Kind::Birth: return "Img/TileBirth";
        case Kind::Wall: return h % 13 == 0 ? "Img/TileWall2" : h % 7 == 0 ? "Img/TileWall1" : h % 17 == 0 ? "Img/TileWall3" : "Img/TileWall0";
        case Kind::Room:  // under a room floor tile: nothing to see
        case Kind::Void: return {};
    }
    return {};
}

std::string FloorSprite(const Room& room) { return room.number % 2 ? "Img/TileFloor0" : "Img/TileFloor1"; }

}  // namespace

bool Walkable(Kind k) { return k == Kind::Way || k == Kind::Room || k == Kind::Door || k == Kind::Birth; }

std::optional<MapPlan> ReadTiled(const json& tmj, std::string name, std::string& error) {
    auto fail = [&](std::string why) -> std::optional<MapPlan> {
        error = std::move(why);
        return std::nullopt;
    };
    if (!tmj.is_object()) return fail("not a JSON object");
    if (tmj.value("orientation", "orthogonal") != "orthogonal") return fail("only orthogonal maps are supported");
    MapPlan plan;
    plan.name = std::move(name);
    plan.cols = tmj.value("width", 0);
    plan.rows = tmj.value("height", 0);
    if (plan.cols <= 0 || plan.rows <= 0 || plan.cols > kMaxSide || plan.rows > kMaxSide)
        return fail("width and height must be between 1 and 200 tiles");
    const float tw = static_cast<float>(tmj.value("tilewidth", 64));
    const float th = static_cast<float>(tmj.value("tileheight", 64));
    if (tw <= 0 || th <= 0) return fail("bad tile size");

    // Tile kinds from the embedded tilesets.
    std::vector<std::pair<uint32_t, TileInfo>> gids;
    if (auto ts = tmj.find("tilesets"); ts != tmj.end() && ts->is_array()) {
        for (const json& set : *ts) {
            if (set.contains("source")) return fail("tilesets must be embedded in the map (no external .tsj)");
            const uint32_t first = set.value("firstgid", 1u);
            if (auto tiles = set.find("tiles"); tiles != set.end() && tiles->is_array()) {
                for (const json& t : *tiles) {
                    std::string kindName = StringProperty(t, "kind");
                    if (kindName.empty()) kindName = TypeOf(t);
                    auto kind = KindFromName(kindName);
                    if (!kind) return fail("tile " + std::to_string(t.value("id", -1)) + " has no known kind ('" + kindName + "')");
                    gids.push_back({first + t.value("id", 0u), {*kind, StringProperty(t, "sprite")}});
                }
            }
        }
    }
    auto infoOf = [&](uint32_t gid) -> const TileInfo* {
        gid &= kGidMask;
        for (auto& [g, info] : gids)
            if (g == gid) return &info;
        return nullptr;
    };

    const json* ground = nullptr;
    const json* layers = tmj.contains("layers") && tmj["layers"].is_array() ? &tmj["layers"] : nullptr;
    if (!layers) return fail("no layers");
    for (const json& l : *layers)
        if (l.value("type", "") == "tilelayer" && l.value("name", "") == "Ground") ground = &l;
    if (!ground) return fail("no tile layer named \"Ground\"");
    if (ground->contains("encoding") && (*ground)["encoding"] != "csv") return fail("the Ground layer must be stored uncompressed (CSV or JSON array)");
    const json& data = (*ground)["data"];
    if (!data.is_array() || static_cast<int>(data.size()) != plan.cols * plan.rows)
        return fail("the Ground layer must hold width x height tiles");

    plan.cells.assign(static_cast<size_t>(plan.cols * plan.rows), Kind::Void);
    plan.cellSprites.assign(plan.cells.size(), {});
    for (int tr = 0; tr < plan.rows; ++tr) {
        for (int c = 0; c < plan.cols; ++c) {
            const json& g = data[static_cast<size_t>(tr * plan.cols + c)];
            if (!g.is_number_unsigned() && !g.is_number_integer()) return fail("the Ground layer holds a non-number");
            const uint32_t gid = g.get<uint32_t>();
            const int r = plan.rows - 1 - tr;
            const size_t cell = static_cast<size_t>(r * plan.cols + c);
            if ((gid & kGidMask) == 0) continue;
            const TileInfo* info = infoOf(gid);
            if (!info) return fail("cell (" + std::to_string(r) + ", " + std::to_string(c) + ") uses an unknown tile " + std::to_string(gid & kGidMask));
            plan.cells[cell] = info->kind;
            plan.cellSprites[cell] = info->sprite;
        }
    }

    auto toWorld = [&](float px, float py) { return eng::Vec2{px / tw - 0.5f, static_cast<float>(plan.rows) - py / th - 0.5f}; };
    auto centreOf = [&](const json& o) {
        return toWorld(Num(o, "x") + Num(o, "width") / 2, Num(o, "y") + Num(o, "height") / 2);
    };

    struct Part {
        std::string type;
        eng::Vec2 pos;
        std::optional<int> room;
        std::string dir;
    };
    std::vector<Part> parts;
    for (const json& l : *layers) {
        if (l.value("type", "") != "objectgroup" || !l.contains("objects") || !l["objects"].is_array()) continue;
        const std::string layerName = l.value("name", "");
        for (const json& o : l["objects"]) {
            const std::string type = TypeOf(o);
            const std::string oname = o.value("name", "");
            if (layerName == "Rooms" && type == "room") {
                Room room;
                room.name = oname;
                room.number = IntProperty(o, "number").value_or(0);
                const int c0 = static_cast<int>(std::lround(Num(o, "x") / tw));
                const int tr0 = static_cast<int>(std::lround(Num(o, "y") / th));
                room.cols = static_cast<int>(std::lround(Num(o, "width") / tw));
                room.rows = static_cast<int>(std::lround(Num(o, "height") / th));
                room.col0 = c0;
                room.row0 = plan.rows - tr0 - room.rows;
                plan.rooms.push_back(room);
            } else if (layerName == "Rooms" && (type == "Chair" || type == "Door" || type == "BuildPoint")) {
                parts.push_back({type, centreOf(o), IntProperty(o, "room"), StringProperty(o, "dir")});
            } else if (layerName == "Monsters" && type == "marker") {
                plan.markers.push_back({oname, centreOf(o)});
            } else if (layerName == "Monsters" && type == "spawn") {
                plan.spawnPoints.push_back(centreOf(o));
            } else if (layerName == "Decor" && type == "GroundCrack") {
                plan.groundCracks.push_back(centreOf(o));
            } else if (layerName == "Bounds" && (oname == "Bounds0" || oname == "Bounds1") && o.contains("polygon")) {
                auto& poly = plan.bounds[oname == "Bounds0" ? 0 : 1];
                for (const json& p : o["polygon"]) {
                    eng::Vec2 w = toWorld(Num(o, "x") + Num(p, "x"), Num(o, "y") + Num(p, "y"));
                    poly.push_back({w.x + 0.5f, w.y + 0.5f});  // polygon points are corners, not cell centres
                }
            }
        }
    }

    // Rooms: numbered 1.. in their "number" property, or in object order.
    for (size_t i = 0; i < plan.rooms.size(); ++i)
        if (plan.rooms[i].number == 0) plan.rooms[i].number = static_cast<int>(i) + 1;
    std::stable_sort(plan.rooms.begin(), plan.rooms.end(), [](const Room& a, const Room& b) { return a.number < b.number; });
    for (size_t i = 0; i < plan.rooms.size(); ++i)
        if (plan.rooms[i].number != static_cast<int>(i) + 1) return fail("room numbers must run 1, 2, 3 ... without gaps or repeats");

    for (const Part& p : parts) {
        Room* owner = nullptr;
        if (p.room) {
            for (Room& r : plan.rooms)
                if (r.number == *p.room) owner = &r;
        } else {
            for (Room& r : plan.rooms) {  // inside the room, or on its walls
                if (p.pos.x >= static_cast<float>(r.col0) - 1.5f && p.pos.x <= static_cast<float>(r.col0 + r.cols) + 0.5f &&
                    p.pos.y >= static_cast<float>(r.row0) - 1.5f && p.pos.y <= static_cast<float>(r.row0 + r.rows) + 0.5f) {
                    owner = &r;
                    break;
                }
            }
        }
        if (!owner) return fail(p.type + " at (" + std::to_string(p.pos.x) + ", " + std::to_string(p.pos.y) + ") belongs to no room");
        if (p.type == "Chair") owner->chair = p.pos;
        if (p.type == "BuildPoint") owner->buildPoint = p.pos;
        if (p.type == "Door") {
            owner->door = p.pos;
            if (p.dir == "V" || p.dir == "H")
                owner->doorVertical = p.dir == "V";
            else  // left or right of the room: a door in a vertical wall
                owner->doorVertical = p.pos.x < static_cast<float>(owner->col0) - 0.25f ||
                                      p.pos.x > static_cast<float>(owner->col0 + owner->cols) - 0.75f;
        }
    }

    // Camera bounds: one polygon serves both modes; none at all: the map's outline.
    if (plan.bounds[0].empty()) plan.bounds[0] = plan.bounds[1];
    if (plan.bounds[1].empty()) plan.bounds[1] = plan.bounds[0];
    if (plan.bounds[0].empty()) {
        const float w = static_cast<float>(plan.cols), h = static_cast<float>(plan.rows);
        plan.bounds[0] = plan.bounds[1] = {{-0.5f, -0.5f}, {w - 0.5f, -0.5f}, {w - 0.5f, h - 0.5f}, {-0.5f, h - 0.5f}};
    }
    return plan;
}

json MapTemplate(const MapPlan& plan) {
    const int wayLayer = WorldLayers::Get("Way");
    json root = Obj(plan.name);

    for (int b = 0; b < 2; ++b) {
        json holder = Obj("Bounds" + std::to_string(b));
        AddChild(holder, Obj("Frame"));
        AddChild(holder, Obj("Mask"));
        json shape = Obj("Shape");
        json pts = json::array();
        for (eng::Vec2 p : plan.bounds[b]) pts.push_back({p.x, p.y});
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
        const eng::Vec2 centre{static_cast<float>(room.col0) + (static_cast<float>(room.cols) - 1) / 2,
                               static_cast<float>(room.row0) + (static_cast<float>(room.rows) - 1) / 2};
        auto local = [&](eng::Vec2 w) { return eng::Vec2{w.x - centre.x, w.y - centre.y}; };
        json r = Obj(room.name.empty() ? "City" + std::to_string(room.number) : room.name, centre);
        AddChild(r, Obj("Builds"));
        const std::string floorSprite = FloorSprite(room);
        for (int row = room.row0 + room.rows - 1; row >= room.row0; --row) {
            for (int col = room.col0; col < room.col0 + room.cols; ++col) {
                if (row < 0 || row >= plan.rows || col < 0 || col >= plan.cols) continue;
                if (plan.At(row, col) != Kind::Room) continue;
                const eng::Vec2 w{static_cast<float>(col), static_cast<float>(row)};
                if (room.chair && std::abs(room.chair->x - w.x) < 0.5f && std::abs(room.chair->y - w.y) < 0.5f) continue;
                json f = Obj("Floor", local(w));
                f["tag"] = "floor";
                AddComp(f, Box(0.96f, 0.96f, true));
                AddComp(f, {{"type", "Floor_F"}});
                json img = Obj("Img");
                AddComp(img, Sprite(floorSprite, kFloorOrder));
                AddChild(f, std::move(img));
                json crack = Obj("Crack");
                AddComp(crack, Sprite("", kCrackOrder, false));
                AddChild(f, std::move(crack));
                json mark = Obj("Damage");
                mark["active"] = false;
                AddComp(mark, Sprite("Img/DamageMark", kFxOrder));
                AddChild(f, std::move(mark));
                AddChild(r, std::move(f));
            }
        }
        if (room.chair) {
            json chair = Obj("Chair", local(*room.chair));
            chair["tag"] = "chair";
            AddComp(chair, Box(0.8f, 0.8f, true));
            AddComp(chair, {{"type", "Chair_C"}});
            json burst = Obj("CoinBurst");
            AddChild(burst, Obj("NumBurst"));
            AddChild(chair, std::move(burst));
            json img = Obj("Img");
            AddComp(img, Sprite("Img/Chair0", kBedOrder));
            AddChild(chair, std::move(img));
            AddChild(r, std::move(chair));
        }
        if (room.door) {
            json door = Obj("Door", local(*room.door));
            door["tag"] = room.doorVertical ? "doorV" : "doorH";
            AddComp(door, room.doorVertical ? Box(0.5f, 1.f, true) : Box(1.f, 0.5f, true));
            AddComp(door, {{"type", "Door_D"}});
            json img = Obj("Img");
            AddComp(img, Sprite(room.doorVertical ? "Img/DoorV0" : "Img/Door0", kDoorOrder));
            json shield = Obj("Shield");
            shield["active"] = false;
            AddComp(shield, Sprite("Img/ShieldFx", kFxOrder));
            AddChild(img, std::move(shield));
            AddChild(door, std::move(img));
            AddChild(door, Obj("Hit"));
            json fire = Obj("Fire");
            fire["active"] = false;
            AddComp(fire, Sprite("Img/Fire0", kFxOrder));
            AddChild(door, std::move(fire));
            AddChild(r, std::move(door));
        }
        AddChild(r, Obj("BuildPoint", room.buildPoint ? local(*room.buildPoint) : eng::Vec2{}));
        AddChild(citys, std::move(r));

        // The room's wall, its cracks spread over the wall cells around the room.
        const std::string wallName = "Wall" + std::to_string(room.number);
        json wall = Obj(wallName, centre);
        AddComp(wall, {{"type", "Wall_obj"}});
        const float left = static_cast<float>(room.col0) - 1, right = static_cast<float>(room.col0 + room.cols);
        const float bottom = static_cast<float>(room.row0) - 1, top = static_cast<float>(room.row0 + room.rows);
        const eng::Vec2 spots[] = {{left, top}, {right, top}, {centre.x, top}, {left, bottom}, {right, bottom}};
        int k = 0;
        for (eng::Vec2 s : spots) {
            json crack = Obj("Crack", local(s));
            crack["active"] = false;
            AddComp(crack, Sprite("Img/WallCrack" + std::to_string(k++ % 3), kCrackOrder));
            AddChild(wall, std::move(crack));
        }
        AddChild(walls, std::move(wall));
        cityWall.push_back("Walls/" + wallName);
    }
    AddChild(root, std::move(citys));
    AddChild(root, std::move(walls));

    json markers = Obj("MonsterBirth");
    for (const Marker& m : plan.markers) {
        json o = Obj(m.name, m.pos);
        json look = Sprite("Img/Monster1", kMarkOrder);
        look["color"] = {1, 1, 1, 0.6};
        AddComp(o, look);
        AddChild(markers, std::move(o));
    }
    AddChild(root, std::move(markers));

    // Room cells show their room's floor in the grid too (under the bed, where no floor tile lies).
    std::vector<std::string> roomFloor(plan.cells.size());
    for (const Room& room : plan.rooms)
        for (int row = std::max(room.row0, 0); row < std::min(room.row0 + room.rows, plan.rows); ++row)
            for (int col = std::max(room.col0, 0); col < std::min(room.col0 + room.cols, plan.cols); ++col)
                roomFloor[static_cast<size_t>(row * plan.cols + col)] = FloorSprite(room);

    json mapTile = Obj("MapTile");
    json tiles = Obj("Tiles");
    AddComp(tiles, {{"type", "StaticLayer"}, {"sortingOrder", kTileOrder}});
    for (int r = plan.rows - 1; r >= 0; --r) {
        for (int c = 0; c < plan.cols; ++c) {
            const Kind k = plan.At(r, c);
            json t = Obj("Tile", {static_cast<float>(c), static_cast<float>(r)});
            if (Walkable(k)) {
                t["tag"] = k == Kind::Birth ? "birth" : "way";
                if (wayLayer >= 0) t["layer"] = wayLayer;
                AddComp(t, Box(1.f, 1.f, true));
            } else {
                t["tag"] = k == Kind::Wall ? "wall" : "Untagged";
                AddComp(t, Box(1.f, 1.f, false));
            }
            std::string sprite = plan.cellSprites[static_cast<size_t>(r * plan.cols + c)];
            if (sprite.empty() && k == Kind::Room) sprite = roomFloor[static_cast<size_t>(r * plan.cols + c)];
            if (sprite.empty()) sprite = DefaultSprite(k, r, c);
            if (!sprite.empty()) AddComp(t, Sprite(sprite, kTileOrder));
            AddChild(tiles, std::move(t));
        }
    }
    AddChild(mapTile, std::move(tiles));
    AddChild(root, std::move(mapTile));

    json pos = Obj("MonsterPos");
    int n = 0;
    for (eng::Vec2 p : plan.spawnPoints) AddChild(pos, Obj("P" + std::to_string(++n), p));
    AddChild(root, std::move(pos));

    json breach = Obj("OutBreach");
    n = 0;
    for (eng::Vec2 p : plan.groundCracks) {
        json crack = Obj("GroundCrack", p);
        crack["active"] = false;
        AddComp(crack, Sprite("Img/GroundCrack" + std::to_string(n++ % 3), kCrackOrder));
        AddChild(breach, std::move(crack));
    }
    AddChild(root, std::move(breach));

    AddComp(root, {{"type", "PlaneTxt"}, {"cityWall", cityWall}});
    return root;
}

}  // namespace MapBuild

eng::GameObject* BuildMapObject(const nlohmann::json& tmj, std::string name, eng::Transform* parent) {
    std::string error;
    auto plan = MapBuild::ReadTiled(tmj, name, error);
    if (!plan) {
        eng::Log::Error("地图错误！！ {}: {}", name, error);
        return nullptr;
    }
    return eng::InstantiateJson(MapBuild::MapTemplate(*plan), parent);
}

eng::GameObject* BuildMapObject(std::string_view name, eng::Transform* parent) {
    const std::string path = "MapGrid/" + std::string(name);
    auto doc = eng::AssetStore::Get().Load<eng::JsonAsset>(path);
    if (!doc) {
        eng::Log::Error("加载路径错误！！ {}", path);
        return nullptr;
    }
    return BuildMapObject(doc->json, std::string(name), parent);
}
