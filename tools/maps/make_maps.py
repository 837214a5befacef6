#!/usr/bin/env python3
"""Writes the two match maps (Planetxt: normal, Plane2: endless) as Tiled JSON maps in the
form game/world/MAPS.md describes. Open the result in Tiled to edit it by hand; run this
again only to start over.  Usage: make_maps.py <out-dir> [--fixtures]
(--fixtures: the small test maps of tests/fixtures/world/maps instead)"""
import json
import sys

TS = 64
KINDS = ["void", "wall", "way", "room", "door", "birth"]
GID = {k: i + 1 for i, k in enumerate(KINDS)}


class Map:
    def __init__(self, name, cols, rows):
        self.name, self.cols, self.rows = name, cols, rows
        self.cells = [["void"] * cols for _ in range(rows)]  # grid rows, row 0 at the bottom
        self.rooms, self.parts, self.monsters, self.decor = [], [], [], []
        self.properties = []

    def fill(self, c0, r0, c1, r1, kind):
        for r in range(r0, r1 + 1):
            for c in range(c0, c1 + 1):
                self.cells[r][c] = kind

    def px(self, c, r):  # pixel centre of a cell, Tiled's y down
        return c * TS + TS / 2, (self.rows - 1 - r) * TS + TS / 2

    def point(self, typ, c, r, name="", props=None):
        x, y = self.px(c, r)
        o = {"id": 0, "name": name, "type": typ, "x": x, "y": y, "width": 0, "height": 0,
             "point": True, "rotation": 0, "visible": True}
        if props:
            o["properties"] = [{"name": k, "type": "int" if isinstance(v, int) else "string", "value": v}
                               for k, v in props.items()]
        return o

    def room(self, number, c0, r0, w, h, door, chair):
        """A room with interior cells c0..c0+w-1, r0..r0+h-1, walls around, a door cell in the wall."""
        self.fill(c0 - 1, r0 - 1, c0 + w, r0 + h, "wall")
        self.fill(c0, r0, c0 + w - 1, r0 + h - 1, "room")
        dc, dr = door
        self.cells[dr][dc] = "door"
        top_tr = self.rows - (r0 + h)
        self.rooms.append({"id": 0, "name": "City%d" % number, "type": "room", "x": c0 * TS, "y": top_tr * TS,
                           "width": w * TS, "height": h * TS, "rotation": 0, "visible": True,
                           "properties": [{"name": "number", "type": "int", "value": number}]})
        self.parts.append(self.point("Chair", chair[0], chair[1], "Chair", {"room": number}))
        self.parts.append(self.point("Door", dc, dr, "Door", {"room": number}))
        self.parts.append(self.point("BuildPoint", c0 + w // 2, r0 + h // 2, "BuildPoint", {"room": number}))

    def write(self, path):
        data = []
        for tr in range(self.rows):
            r = self.rows - 1 - tr
            data += [GID[k] for k in self.cells[r]]
        next_id = 1
        groups = []
        for name, objs in (("Rooms", self.rooms + self.parts), ("Monsters", self.monsters), ("Decor", self.decor)):
            for o in objs:
                o["id"] = next_id
                next_id += 1
            groups.append({"type": "objectgroup", "name": name, "objects": objs, "opacity": 1, "visible": True,
                           "x": 0, "y": 0, "draworder": "topdown", "id": len(groups) + 2})
        w, h = self.cols * TS, self.rows * TS
        bounds = []
        for b in ("Bounds0", "Bounds1"):
            bounds.append({"id": next_id, "name": b, "type": "bounds", "x": 0, "y": 0, "rotation": 0, "visible": True,
                           "polygon": [{"x": 0, "y": 0}, {"x": w, "y": 0}, {"x": w, "y": h}, {"x": 0, "y": h}]})
            next_id += 1
        groups.append({"type": "objectgroup", "name": "Bounds", "objects": bounds, "opacity": 1, "visible": True,
                       "x": 0, "y": 0, "draworder": "topdown", "id": len(groups) + 2})
        doc = {
            "type": "map", "version": "1.10", "tiledversion": "1.10.2", "orientation": "orthogonal",
            "renderorder": "right-down", "infinite": False, "width": self.cols, "height": self.rows,
            "tilewidth": TS, "tileheight": TS, "nextlayerid": len(groups) + 2, "nextobjectid": next_id,
            "tilesets": [{"firstgid": 1, "name": "kinds", "tilewidth": TS, "tileheight": TS, "tilecount": len(KINDS),
                          "columns": 0, "margin": 0, "spacing": 0, "grid": {"orientation": "orthogonal", "width": TS, "height": TS},
                          "tiles": [{"id": i, "type": k, "image": "../Img/%s.svg" % IMAGES[k],
                                     "imagewidth": TS, "imageheight": TS} for i, k in enumerate(KINDS)]}],
            "properties": self.properties,
            "layers": [{"type": "tilelayer", "name": "Ground", "id": 1, "width": self.cols, "height": self.rows,
                        "x": 0, "y": 0, "opacity": 1, "visible": True, "data": data}] + groups,
        }
        with open(path, "w") as f:
            json.dump(doc, f, indent=1)
            f.write("\n")


IMAGES = {"void": "PanelBg", "wall": "TileWall0", "way": "TileCorridor0", "room": "TileFloor0",
          "door": "Door0", "birth": "TileBirth"}


def planetxt():
    m = Map("Planetxt", 41, 46)
    m.fill(0, 0, 40, 45, "wall")
    m.fill(1, 1, 39, 3, "way")      # bottom street, where the monsters come in
    m.fill(1, 1, 3, 44, "way")      # west and east streets
    m.fill(37, 1, 39, 44, "way")
    m.fill(1, 44, 39, 44, "way")    # north street
    m.fill(19, 1, 21, 44, "way")    # the main hall up the middle
    m.fill(4, 5, 8, 42, "void")     # gardens between the streets and the rooms
    m.fill(32, 5, 36, 42, "void")
    number = 1
    for k in range(5):
        r0 = 6 + 8 * k
        m.room(number, 11, r0, 7, 6, door=(18, r0 + 2), chair=(12, r0 + 4))
        number += 1
        m.room(number, 23, r0, 7, 6, door=(22, r0 + 3), chair=(28, r0 + 1))
        number += 1
    m.cells[23][20] = "birth"
    for name, (c, r) in (("M1", (2, 2)), ("M2", (38, 2)), ("M3", (2, 43)), ("M4", (38, 43))):
        m.monsters.append(m.point("marker", c, r, name))
    for i, (c, r) in enumerate(((2, 2), (38, 2))):
        m.monsters.append(m.point("spawn", c, r, "P%d" % (i + 1)))
    for i, (c, r) in enumerate(((5, 8), (7, 16), (5, 25), (7, 33), (34, 11), (35, 28), (33, 38))):
        m.decor.append(m.point("GroundCrack", c, r, "Crack%d" % (i + 1)))
    return m


def plane2():
    m = Map("Plane2", 29, 21)
    m.fill(0, 0, 28, 20, "wall")
    m.fill(1, 1, 27, 1, "way")
    m.fill(1, 19, 27, 19, "way")
    m.fill(1, 1, 3, 19, "way")
    m.fill(25, 1, 27, 19, "way")
    m.fill(13, 1, 15, 19, "way")
    m.room(1, 6, 3, 6, 6, door=(12, 5), chair=(7, 7))
    m.room(2, 17, 3, 6, 6, door=(16, 6), chair=(21, 4))
    m.room(3, 6, 11, 6, 6, door=(12, 13), chair=(7, 15))
    m.room(4, 17, 11, 6, 6, door=(16, 14), chair=(21, 12))
    m.cells[10][14] = "birth"
    for name, (c, r) in (("M1", (2, 2)), ("M2", (26, 2)), ("M3", (2, 18)), ("M4", (26, 18))):
        m.monsters.append(m.point("marker", c, r, name))
    for i, (c, r) in enumerate(((26, 18), (2, 18), (26, 2), (2, 2))):
        m.monsters.append(m.point("spawn", c, r, "P%d" % (i + 1)))
    for i, (c, r) in enumerate(((4, 10), (24, 10), (14, 20), (8, 1))):
        m.decor.append(m.point("GroundCrack", c, r, "Crack%d" % (i + 1)))
    return m


def tiny(broken=None):
    """A 9 x 7 endless-mode map with one room, for tests. `broken` names the one rule it breaks."""
    m = Map("Tiny", 9, 7)
    m.fill(0, 0, 8, 6, "wall")
    m.fill(1, 1, 7, 1, "way")
    m.fill(1, 1, 1, 5, "way")
    m.room(1, 4, 3, 3, 2, door=(5, 2), chair=(6, 4))
    if broken != "NoBirth":
        m.cells[5][1] = "birth"
    if broken == "WalledBed":
        m.cells[2][5] = "wall"          # the door cell bricked up
    bed = (6, 4) if broken != "FarBed" else (8, 6)
    m.parts[0] = m.point("Chair", bed[0], bed[1], "Chair", {"room": 1})
    if broken == "FarBed":
        m.parts[0]["x"] += 40           # off the grid's way tiles
    m.monsters.append(m.point("marker", 1, 1, "M1"))
    for name in ("M2", "M3", "M4"):
        m.monsters.append(m.point("marker", 7, 1, name))
    spawn = (7, 1) if broken != "FarSpawn" else (7, 6)
    m.monsters.append(m.point("spawn", spawn[0], spawn[1], "P1"))
    m.decor.append(m.point("GroundCrack", 3, 5, "Crack1"))
    m.properties = [{"name": "mode", "type": "string", "value": "endless"}]
    return m


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    if len(sys.argv) > 2 and sys.argv[2] == "--fixtures":
        tiny().write(out + "/Tiny.tmj")
        for b in ("NoBirth", "WalledBed", "FarBed", "FarSpawn"):
            tiny(b).write(out + "/" + b + ".tmj")
    else:
        planetxt().write(out + "/Planetxt.tmj")
        plane2().write(out + "/Plane2.tmj")
