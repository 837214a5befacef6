#!/usr/bin/env python3
"""Writes every sprite of the game as SVG under assets/.

    python3 tools/art/gen_sprites.py            # writes into <repo>/assets
    python3 tools/art/gen_sprites.py --out DIR  # writes into DIR instead

The output is committed; the build only copies it. The drawing rules live in
assets/STYLE.md and the list of names in assets/ART_INDEX.md (also rewritten by
this script, from the descriptions given to `emit`).
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from svg import Svg  # noqa: E402
import characters  # noqa: E402
import sprites_world  # noqa: E402
import sprites_ui  # noqa: E402
import sprites_menu  # noqa: E402
import sprites_rewards  # noqa: E402

INDEX = []   # (folder, name, size, description)


def emit(out_root, folder, name, svg, desc):
    d = os.path.join(out_root, folder)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name + ".svg"), "w", encoding="utf-8", newline="\n") as f:
        f.write(svg.text())
    INDEX.append((folder, name, f"{svg.w}x{svg.h}", desc))


def gen_characters(out):
    for n, info in characters.SKINS.items():
        nick = info[0]
        s = Svg(64, 64)
        characters.draw_kid(s, n)
        emit(out, "Img", f"R{n}", s, f"skin {n} ({nick}) standing, world sprite and menu icon")
        for f in (0, 1):
            s = Svg(64, 64)
            characters.draw_kid(s, n, frame=f)
            emit(out, "Img", f"R{n}_{f}", s, f"skin {n} walking, frame {f}")
        s = Svg(64, 64)
        characters.draw_sleeper(s, n)
        emit(out, "Img", f"Sit{n}", s, f"skin {n} lying asleep on a bed (drawn over the bed sprite)")
        # card
        s = Svg(128, 160)
        card = info[7]
        s.rect(2, 2, 124, 156, rx=14, fill=s.lin(characters.shade(card, 0.35), characters.shade(card, -0.35)), sw=4)
        s.ellipse(64, 70, 54, 54, fill=s.rad("#ffffff", card, o1=0.55, o2=0.0), stroke=None)
        for x, y, r in ((20, 22, 4), (106, 34, 3), (96, 14, 2.2), (24, 60, 2.2), (110, 74, 2.6)):
            s.star(x, y, r, fill="#fff6d0", stroke=None, opacity=0.9)
        s.push("translate(-12.8 8) scale(2.4)")
        characters.draw_kid(s, n, sw=1.9)
        s.pop()
        s.rect(2, 2, 124, 156, rx=14, stroke="#1a1426", sw=4)
        s.rect(7, 7, 114, 146, rx=10, stroke="#fff6d0", sw=2, opacity=0.6)
        emit(out, "Img", f"Role{n}", s, f"skin {n} character card (matchmaking slots, daily reward of a skin)")
        # portrait
        s = Svg(96, 96)
        s.circle(48, 48, 44, fill=s.rad(characters.shade(card, 0.45), characters.shade(card, -0.3), cy="35%"), sw=4)
        s.push("translate(-14.4 11) scale(1.95)")
        characters.draw_head(s, n, sw=1.8)
        s.pop()
        s.circle(48, 48, 44, stroke="#ffe89a", sw=3)
        s.circle(48, 48, 46, stroke="#1a1426", sw=2.5)
        emit(out, "Img", f"Photo{n}", s, f"skin {n} round portrait (match panel rivals, battle pass skin reward)")
        # large wardrobe picture
        s = Svg(320, 400)
        s.ellipse(160, 210, 150, 170, fill=s.rad("#fff6d0", card, o1=0.55, o2=0.0), stroke=None)
        s.push("translate(-19.2 48) scale(5.6)")
        characters.draw_kid(s, n, sw=1.25)
        s.pop()
        emit(out, "RoleBg", f"R{n}", s, f"skin {n} large picture (main menu, wardrobe)")


def gen_monsters(out):
    for k, (nick, body, dark) in characters.MONSTERS.items():
        s = Svg(64, 64)
        characters.draw_monster(s, k, 0)
        emit(out, "Img", f"Monster{k}", s, f"monster kind {k} ({nick}), icon and still picture")
        for f in (0, 1):
            s = Svg(64, 64)
            characters.draw_monster(s, k, f)
            emit(out, "Img", f"Monster{k}_{f}", s, f"monster {k} walking, frame {f}")
            s = Svg(64, 64)
            characters.draw_monster(s, k, f, attack=True)
            emit(out, "Img", f"Monster{k}_Atk{f}", s, f"monster {k} attacking, frame {f}")


def gen_anims(out):
    """Animation sets for the engine's animator (format in assets/Anim/README.md)."""
    import json
    d = os.path.join(out, "Anim")
    os.makedirs(d, exist_ok=True)
    sets = {}
    sets["Role"] = {
        "parameters": [f"Role{n}" for n in characters.SKINS],
        "states": [{"name": f"Role{n}", "when": f"Role{n}", "frames": [f"Img/R{n}_0", f"Img/R{n}_1"],
                    "fps": 6, "loop": True} for n in characters.SKINS],
        "default": "Role1",
    }
    for k in characters.MONSTERS:
        sets[f"Monster{k}"] = {
            "parameters": ["Atk1"],
            "states": [
                {"name": "Atk", "when": "Atk1", "frames": [f"Img/Monster{k}_Atk0", f"Img/Monster{k}_Atk1"],
                 "fps": 6, "loop": False, "next": "Walk", "behaviour": "Monster"},
                {"name": "Walk", "frames": [f"Img/Monster{k}_0", f"Img/Monster{k}_1"], "fps": 5, "loop": True},
            ],
            "default": "Walk",
        }
    sets["Fire"] = {"parameters": [], "states": [{"name": "Burn", "frames": ["Img/Fire0", "Img/Fire1"], "fps": 8, "loop": True}],
                    "default": "Burn"}
    for name, data in sets.items():
        with open(os.path.join(d, name + ".json"), "w", encoding="utf-8", newline="\n") as fh:
            json.dump(data, fh, indent=2, ensure_ascii=False)
            fh.write("\n")
        INDEX.append(("Anim", name, "json", f"animation set: {', '.join(st['name'] for st in data['states'])}"))


def write_index(out):
    lines = ["# Art index", "",
             "Every sprite the game ships, by folder. Load a sprite by `<Folder>/<Name>` (no extension).",
             "Sizes are the SVG's native pixel size; 64 px is one tile (one world unit).",
             "This file is written by `tools/art/gen_sprites.py`; edit the generator, not this file.", ""]
    folder = None
    for f, name, size, desc in sorted(INDEX, key=lambda r: (r[0], _natural(r[1]))):
        if f != folder:
            lines += ["", f"## {f}/", "", "| Name | Size | What it is |", "|---|---|---|"]
            folder = f
        lines.append(f"| `{name}` | {size} | {desc} |")
    lines += ["", "## Music/ (written at build time by tools/soundgen, not in the source tree)", "",
              "| Name | What it is |", "|---|---|",
              "| `Atk` | turret shot |", "| `CreateBuild` | placing a turret, generator or random building |",
              "| `CreatMonster` | a monster appears |", "| `Matk` | a monster's blow |",
              "| `Fail` | game over, lost |", "| `Winner` | game over, won |",
              "| `CountDown` | the 30-second match countdown (30.5 s, one tick a second, beeps over the last 5 s) |",
              "| `MainMusic` | main music, a 30 s seamless loop (the tips panel's music source; play it looping) |",
              "", "## Texture2DS/ (written at build time by tools/numbergen, not in the source tree)", "",
              "One `<amount>.svg` per distinct bed `PdMoney` and generator `PdPower` of `Config/AllData.csv`,",
              "named by the decimal text (`12.svg`) and drawn as \"+12\" (amounts of 0 or less without the plus).", "",
              "## Names the balance tables should use", "",
              "| Table column | Sprite names |", "|---|---|",
              "| turret rows (`Battery`) `path` | `Battery0` .. `Battery9` |",
              "| generator rows (`Cassette`) `path` | `Cassette0` .. `Cassette6` |",
              "| bed rows (`Chair`) `path` | `Chair0` .. `Chair9` |",
              "| door rows (`Door`) `path` (horizontal) / `path2` (vertical) | `Door0` .. `Door10` / `DoorV0` .. `DoorV10` |",
              "| OtherBuildData.csv `path` | `Other0` .. `Other7` (0-3 coin buildings, 4-7 power buildings) |",
              "| SpecialData.csv `path` | `phone`, `nail`, `part`, `boom`, `God2`, `box`, `build` (rows 0..6) |",
              "| DayData / WarConfig icons | `God`, `Mb`, `Role1`..`Role10`, `Photo1`..`Photo10` (derived by the game) |"]
    with open(os.path.join(out, "ART_INDEX.md"), "w", encoding="utf-8", newline="\n") as fh:
        fh.write("\n".join(lines) + "\n")


def _natural(name):
    import re
    return [int(t) if t.isdigit() else t for t in re.split(r"(\d+)", name)]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", default=os.path.normpath(os.path.join(here, "..", "..", "assets")))
    args = ap.parse_args()
    gen_characters(args.out)
    gen_monsters(args.out)
    sprites_world.generate(lambda *a: emit(args.out, *a))
    sprites_ui.generate(lambda *a: emit(args.out, *a))
    sprites_menu.generate(lambda *a: emit(args.out, *a))
    sprites_rewards.generate(lambda *a: emit(args.out, *a))
    gen_anims(args.out)
    write_index(args.out)
    print(f"wrote {len(INDEX)} sprites into {args.out}")


if __name__ == "__main__":
    main()
