"""Map tiles, buildings and in-world effects (64 px = one tile)."""
import math
import random

from palette import (OUTLINE, NIGHT_1, NIGHT_2, NIGHT_3, MOON, LAMP, LAMP_D, ORANGE, RED, PINK, MINT,
                     GREEN, TEAL, ICE, ICE_D, BLUE, PURPLE, PURPLE_L, WOOD, WOOD_L, WOOD_D, STONE,
                     STONE_L, GOLD, GOLD_L, GOLD_D, WHITE, TIERS)
from svg import Svg, shade


# ---------------------------------------------------------------- tiles
def corridor(variant):
    s = Svg(64, 64)
    s.rect(0, 0, 64, 64, fill=s.lin("#2a3058", "#222848"), stroke=None)
    rnd = random.Random(10 + variant)
    stones = [(1, 1, 30, 30), (33, 1, 30, 30), (1, 33, 30, 30), (33, 33, 30, 30)] if variant == 0 else \
             [(1, 1, 40, 20), (43, 1, 20, 20), (1, 23, 20, 40), (23, 23, 40, 19), (23, 44, 40, 19)]
    for x, y, w, h in stones:
        c = shade("#353c6c", rnd.uniform(-0.08, 0.06))
        s.rect(x + 1, y + 1, w - 2, h - 2, rx=4, fill=s.lin(shade(c, 0.08), shade(c, -0.12)), stroke="#1c2140", sw=1.5)
        s.path(f"M{x + 4} {y + h - 3} L{x + 4} {y + 4} L{x + w - 4} {y + 4}", stroke="#5a62a0", sw=1, opacity=0.45)
    if variant == 1:
        s.ellipse(12, 52, 5, 2.5, fill=GREEN, stroke=None, opacity=0.35)
        s.ellipse(50, 12, 4, 2, fill=GREEN, stroke=None, opacity=0.3)
    return s


def room_floor(variant):
    s = Svg(64, 64)
    if variant == 0:   # warm planks
        for i in range(4):
            c = [WOOD, shade(WOOD, 0.06), shade(WOOD, -0.05), shade(WOOD, 0.02)][i]
            s.rect(0, i * 16, 64, 16, fill=s.lin(shade(c, 0.1), shade(c, -0.12)), stroke=None)
            s.line(0, i * 16 + 15.5, 64, i * 16 + 15.5, stroke=WOOD_D, sw=1.5)
            x = (i * 23 + 11) % 64
            s.line(x, i * 16, x, i * 16 + 15, stroke=WOOD_D, sw=1.2)
            s.line(0, i * 16 + 1.5, 64, i * 16 + 1.5, stroke=WOOD_L, sw=1, opacity=0.6)
            s.ellipse((x + 30) % 64, i * 16 + 8, 2.5, 1.2, stroke=WOOD_D, sw=0.8, opacity=0.7)
    else:              # soft carpet square
        s.rect(0, 0, 64, 64, fill=s.lin("#7a4f8a", "#5f3a70"), stroke=None)
        s.rect(4, 4, 56, 56, rx=6, stroke="#a27ab8", sw=2, opacity=0.8)
        for x in range(12, 64, 20):
            for y in range(12, 64, 20):
                s.star(x, y, 2.2, fill="#c8a8d8", stroke=None, opacity=0.6)
    return s


def wall(variant):
    s = Svg(64, 64)
    s.rect(0, 0, 64, 64, fill=s.lin("#4a3f6e", "#342b52"), stroke=None)
    for row in range(4):
        y = 16 + row * 12
        off = 0 if row % 2 == 0 else 10
        for x in range(-20 + off, 64, 20):
            s.rect(x + 1, y + 1, 18, 10, rx=2, fill=s.lin("#6a5a92", "#4e4274"), stroke="#231c3a", sw=1.2)
    if variant == 4:     # a wall tile below another wall: bricks all the way up
        for x in range(-10, 64, 20):
            s.rect(x + 1, 5, 18, 10, rx=2, fill=s.lin("#6a5a92", "#4e4274"), stroke="#231c3a", sw=1.2)
        s.rect(-9, -7, 18, 10, rx=2, fill=s.lin("#6a5a92", "#4e4274"), stroke="#231c3a", sw=1.2)
        for x in range(11, 64, 20):
            s.rect(x, -7, 18, 10, rx=2, fill=s.lin("#6a5a92", "#4e4274"), stroke="#231c3a", sw=1.2)
        return s
    # cap of the wall, lit by the moon
    s.rect(0, 0, 64, 15, fill=s.lin("#9a8cc8", "#6e60a0"), stroke=None)
    s.line(0, 15, 64, 15, stroke=OUTLINE, sw=2.5)
    s.line(0, 2, 64, 2, stroke="#c8bcf0", sw=1.5, opacity=0.7)
    if variant == 1:
        for x, y in ((10, 30), (44, 52), (30, 40)):
            s.ellipse(x, y, 6, 3, fill=GREEN, stroke=None, opacity=0.55)
            s.ellipse(x - 2, y - 1, 2.5, 1.2, fill=MINT, stroke=None, opacity=0.5)
    elif variant == 2:   # moonlit window
        s.rect(18, 22, 28, 30, rx=13, fill=s.lin("#1b2550", "#35508a"), sw=2.5)
        s.circle(37, 31, 5, fill=MOON, stroke=None)
        s.circle(35, 30, 4.5, fill="#26336a", stroke=None)
        s.star(25, 30, 1.6, fill=LAMP, stroke=None)
        s.star(28, 42, 1.2, fill=LAMP, stroke=None)
        s.line(32, 22, 32, 52, sw=2)
        s.line(18, 37, 46, 37, sw=2)
    elif variant == 3:   # pipe and a lamp
        s.rect(8, 15, 6, 49, fill=s.lin(STONE_L, STONE, vertical=False), sw=2)
        s.rect(6, 34, 10, 5, rx=2, fill=STONE, sw=1.8)
        s.path("M40 22 L52 22 L49 30 L43 30 Z", fill=s.lin(GOLD_L, GOLD_D), sw=2)
        s.ellipse(46, 36, 10, 7, fill=s.rad(LAMP, LAMP, o1=0.55, o2=0.0), stroke=None)
    return s


def birth_tile():
    s = Svg(64, 64)
    s.rect(0, 0, 64, 64, fill=s.lin("#2a3058", "#222848"), stroke=None)
    s.circle(32, 32, 28, fill=s.rad(MINT, TEAL, o1=0.55, o2=0.05), stroke=None)
    s.circle(32, 32, 22, stroke=MINT, sw=3, opacity=0.9)
    s.circle(32, 32, 22, stroke=OUTLINE, sw=1, opacity=0.6)
    for i in range(8):
        a = math.radians(i * 45)
        s.circle(32 + 26 * math.cos(a), 32 + 26 * math.sin(a), 1.8, fill=MINT, stroke=None)
    s.star(32, 33, 11, fill=s.lin("#e8fff0", MINT), sw=2.5)
    s.gloss(29, 27, 3.5, 1.8, opacity=0.6)
    return s


# ---------------------------------------------------------------- doors
def _door_body(s, lv, broken=False):
    """Horizontal door in a 64 x 32 frame: a slab across the doorway between two posts."""
    t = min(lv // 2, 5)
    body, light, dark, accent = TIERS[t]
    # posts
    for x in (0, 56):
        s.rect(x + 1, 1, 7, 30, rx=2, fill=s.lin("#8a7cb8", "#4e4274", vertical=False), sw=2.5)
    if broken:
        g = s.lin(shade(WOOD, 0.15), shade(WOOD, -0.25))
        s.path("M9 6 L24 5 L27 12 L22 18 L26 26 L9 27 Z", fill=g, sw=2.5)
        s.path("M55 6 L40 5 L37 13 L42 19 L38 27 L55 27 Z", fill=g, sw=2.5)
        s.path("M24 5 L27 12 L22 18 L26 26", stroke=WOOD_L, sw=1.2)
        for x, y, a in ((31, 22, 30), (34, 9, -20)):
            s.push(f"rotate({a} {x} {y})")
            s.rect(x - 4, y - 1.5, 8, 3, fill=WOOD_L, sw=1.5)
            s.pop()
        return
    g = s.lin(light, dark)
    s.rect(8, 4, 48, 24, rx=4, fill=g, sw=3)
    if t == 0:       # planks
        for x in (20, 32, 44):
            s.line(x, 6, x, 26, stroke=dark, sw=1.5)
        s.rect(10, 13.5, 44, 5, fill=shade(body, -0.15), sw=1.5)
    elif t == 1:     # banded wood
        for x in (20, 32, 44):
            s.line(x, 6, x, 26, stroke=dark, sw=1.2)
        for y in (9, 21):
            s.rect(9, y, 46, 3.5, fill=s.lin("#c0c8d8", "#6a7284"), sw=1.2)
    elif t in (2, 3):  # plated metal with rivets
        s.rect(12, 8, 40, 16, rx=2, fill=shade(body, 0.1), stroke=dark, sw=1.5)
        for x in (14, 50):
            for y in (10, 22):
                s.circle(x, y, 1.4, fill=accent, stroke=dark, sw=0.8)
        s.line(32, 6, 32, 26, stroke=dark, sw=2)
    else:            # vault door
        s.circle(32, 16, 8.5, fill=s.lin(accent, dark), sw=2)
        for i in range(6):
            a = math.radians(i * 60)
            s.line(32, 16, 32 + 8 * math.cos(a), 16 + 8 * math.sin(a), stroke=dark, sw=1.4)
        s.circle(32, 16, 3, fill=accent, sw=1.5)
        if t == 5:
            for x in (16, 48):
                s.star(x, 16, 4, fill=PURPLE_L, sw=1.2)
    if lv % 2 == 1 or lv == 10:   # the second level of a tier gets a bright rim
        s.rect(10.5, 6.5, 43, 19, rx=3, stroke=GOLD_L if t != 4 else WHITE, sw=1.6, opacity=0.9)
    s.gloss(20, 7.5, 9, 1.6, opacity=0.45)
    # level pips: one dot per level inside the tier, on both posts
    pips = lv - t * 2 + 1 if lv < 10 else 3
    for x in (4.5, 59.5):
        for i in range(pips):
            s.circle(x, 8 + i * 7, 2.1, fill=GOLD_L, stroke=OUTLINE, sw=1)


def door(lv, vertical, broken=False):
    if vertical:
        s = Svg(32, 64)
        s.push("matrix(0 1 -1 0 32 0)")
    else:
        s = Svg(64, 32)
    _door_body(s, lv, broken)
    if vertical:
        s.pop()
    return s


# ---------------------------------------------------------------- beds
BLANKETS = ["#8a8fb0", "#4f7ef0", "#3cc4b4", "#ff8fb1", "#7fe0a0", "#e8505b", "#ff9a3c", "#8d6cd9", "#4f7ef0", "#e8505b"]


def bed(lv):
    s = Svg(64, 64)
    t = min(lv // 2, 4) if lv < 9 else 5
    body, light, dark, accent = TIERS[t]
    frame = s.lin(light, dark)
    s.shadow(32, 60, 26, 3.5)
    k = 0.82 + lv * 0.02
    s.push(f"translate({32 - 32 * k} {60 - 60 * k}) scale({k})")
    if lv >= 7:   # canopy posts
        for x in (8, 56):
            s.rect(x - 2.5, 2, 5, 56, rx=2, fill=frame, sw=2)
            s.circle(x, 3, 3.5, fill=s.lin(GOLD_L, GOLD_D), sw=2)
    # headboard
    if lv == 0:
        s.rect(12, 8, 40, 50, rx=6, fill=s.lin("#c8b890", "#9a8860"), sw=3)   # straw mat
        for y in range(14, 56, 6):
            s.line(14, y, 50, y, stroke="#8a7850", sw=1)
    else:
        s.path("M10 20 L10 10 Q32 0 54 10 L54 20 Z" if lv >= 5 else "M10 20 L10 8 L54 8 L54 20 Z", fill=frame, sw=3)
        if lv >= 5:
            s.path("M29 9 Q32 6 35 9 L32 13 Z" if lv < 8 else "M26 10 L32 4 L38 10 L32 14 Z",
                   fill=PINK if lv < 8 else RED, sw=1.5)
        s.rect(10, 17, 44, 41, rx=5, fill=frame, sw=3)
        s.rect(13, 19, 38, 37, rx=4, fill=s.lin(WHITE, "#d8dcf0"), sw=2)  # mattress
    # pillow
    s.rect(17, 21, 30, 10, rx=5, fill=s.lin(WHITE, "#d0d6ee"), sw=2)
    if lv >= 4:
        s.path("M19 26 L45 26", stroke=shade(BLANKETS[lv], 0.4), sw=1.2)
    # blanket
    bc = BLANKETS[lv]
    s.path("M12 34 Q32 30 52 34 L52 54 Q52 58 48 58 L16 58 Q12 58 12 54 Z", fill=s.lin(shade(bc, 0.25), shade(bc, -0.25)), sw=2.5)
    s.path("M12.5 37 Q32 33 51.5 37", stroke=shade(bc, 0.55), sw=2.2)
    if lv >= 3:
        for x, y in ((20, 44), (32, 49), (44, 43), (26, 53), (40, 53)):
            (s.star(x, y, 2, fill=shade(bc, 0.6), stroke=None) if lv >= 6 else s.circle(x, y, 1.6, fill=shade(bc, 0.55), stroke=None))
    if lv >= 6:
        s.rect(12, 55, 40, 3, fill=s.lin(GOLD_L, GOLD_D), stroke=None)
    if lv == 9:
        s.star(32, 12, 4, fill=GOLD_L, sw=1.2)
        s.circle(15, 13, 1.6, fill=ICE, stroke=None)
        s.circle(49, 13, 1.6, fill=MINT, stroke=None)
    s.gloss(22, 36, 8, 2, opacity=0.35)
    s.pop()
    return s


# ---------------------------------------------------------------- turret
def turret(lv):
    s = Svg(64, 64)
    t = lv // 2
    body, light, dark, accent = TIERS[t]
    k = 0.7 + 0.033 * lv
    s.shadow(32, 58, 22 * k + 2, 4)
    if lv >= 8:
        s.circle(32, 34, 30, fill=s.rad(PURPLE_L, PURPLE, o1=0.5, o2=0.0), stroke=None)
    s.push(f"translate({32 - 32 * k} {60 - 60 * k}) scale({k})")
    # base: stone plinth of the tier
    s.path("M10 44 L14 32 L50 32 L54 44 L50 56 L14 56 Z", fill=s.lin(light, dark), sw=3)
    s.path("M14 33 L50 33", stroke=accent, sw=1.5, opacity=0.7)
    if lv % 2 == 1:
        s.rect(14, 46, 36, 4, fill=accent, stroke=None, opacity=0.7)
    for x in (18, 46):
        s.circle(x, 51, 1.8, fill=accent, stroke=dark, sw=0.8)
    # barrels
    n = 1 if lv < 4 else (2 if lv < 8 else 3)
    xs = {1: [32], 2: [25, 39], 3: [22, 32, 42]}[n]
    for x in xs:
        s.rect(x - 4, 4 if x == 32 or n == 2 else 8, 8, 26, rx=2.5, fill=s.lin("#c0c8d8", "#4c5366", vertical=False), sw=2.5)
        s.rect(x - 5, 3 if x == 32 or n == 2 else 7, 10, 5, rx=1.5, fill=s.lin(light, dark), sw=2)
    # turret head
    s.circle(32, 34, 14, fill=s.rad(shade(light, 0.3), dark, cx="40%", cy="35%", r="65%"), sw=3)
    s.circle(32, 34, 6, fill=s.lin(accent, body), sw=2)
    if lv >= 2:
        s.circle(32, 34, 2.8, fill={1: ICE, 2: MINT, 3: ICE, 4: RED, 5: PURPLE_L}.get(t, ICE), stroke=None)
    if lv >= 6:  # crown spikes
        for a in (-60, -20, 20, 60):
            x = 32 + 14 * math.sin(math.radians(a + 180))
            y = 34 + 14 * math.cos(math.radians(a + 180)) * -1
            s.poly([(x - 3, y + 1.5), (x, y - 5), (x + 3, y + 1.5)], fill=GOLD_L, sw=1.5)
    s.gloss(27, 28, 5, 2.5, opacity=0.5)
    s.pop()
    # star rating under the turret: one per tier
    for i in range(t + 1):
        x = 32 + (i - t / 2) * 8
        s.star(x, 60, 3.4, fill=GOLD, sw=1.2)
    return s


# ---------------------------------------------------------------- generator
GEN_TIERS = [0, 1, 1, 2, 3, 4, 5]


def generator(lv):
    s = Svg(64, 64)
    body, light, dark, accent = TIERS[GEN_TIERS[lv]]
    k = 0.74 + 0.043 * lv
    s.shadow(32, 58, 22 * k + 2, 4)
    if lv >= 5:
        s.circle(32, 32, 30, fill=s.rad(LAMP, LAMP, o1=0.45, o2=0.0), stroke=None)
    s.push(f"translate({32 - 32 * k} {60 - 60 * k}) scale({k})")
    # coils on the roof
    coils = 1 + lv // 2
    for i in range(coils):
        x = 32 + (i - (coils - 1) / 2) * 10
        s.rect(x - 2.5, 6, 5, 12, rx=1.5, fill=s.lin(ORANGE, "#b05a10", vertical=False), sw=2)
        s.circle(x, 6, 3.2, fill=s.rad(WHITE, ICE), sw=1.8)
    # cabinet
    s.rect(10, 16, 44, 40, rx=7, fill=s.lin(light, dark), sw=3)
    s.rect(15, 22, 34, 26, rx=5, fill=s.lin("#23284a", "#3a4478"), sw=2)
    # bolt
    s.path("M35 24 L24 37 L31 37 L28 47 L40 33 L33 33 Z", fill=s.lin(GOLD_L, LAMP_D), sw=2)
    for i in range(min(lv + 1, 5)):
        s.circle(17 + i * 7.5, 52, 1.8, fill=MINT if i <= lv else STONE, stroke=OUTLINE, sw=0.8)
    s.gloss(20, 20, 7, 2, opacity=0.45)
    s.pop()
    return s


# ---------------------------------------------------------------- random buildings
OTHER = [
    ("piggy bank (coins)", "coin"),
    ("treasure chest (coins)", "coin"),
    ("money tree (coins)", "coin"),
    ("gold fountain (coins)", "coin"),
    ("battery pack (power)", "power"),
    ("little windmill (power)", "power"),
    ("glowing crystal (power)", "power"),
    ("solar lamp (power)", "power"),
]


def other_building(i):
    s = Svg(64, 64)
    s.shadow(32, 58, 20, 4)
    if i == 0:   # piggy bank
        g = s.lin(shade(PINK, 0.3), shade(PINK, -0.25))
        for x in (20, 40):
            s.rect(x, 46, 6, 10, rx=2.5, fill=g, sw=2.5)
        s.ellipse(32, 38, 22, 16, fill=g, sw=3)
        s.poly([(20, 26), (22, 16), (29, 24)], fill=g, sw=2.5)
        s.ellipse(12, 40, 5, 6, fill=shade(PINK, 0.15), sw=2.5)
        s.circle(10.5, 39, 1.1, fill=OUTLINE, stroke=None)
        s.circle(13.5, 39, 1.1, fill=OUTLINE, stroke=None)
        s.circle(21, 34, 2, fill=OUTLINE, stroke=None)
        s.rect(30, 23, 12, 3, rx=1.5, fill=OUTLINE, stroke=None)
        _coin(s, 36, 14, 7)
        s.gloss(28, 28, 8, 3)
    elif i == 1:  # chest
        s.rect(10, 30, 44, 26, rx=4, fill=s.lin(WOOD_L, WOOD_D), sw=3)
        s.path("M10 32 Q10 16 32 16 Q54 16 54 32 Z", fill=s.lin(shade(WOOD_L, 0.2), WOOD), sw=3)
        for x in (18, 46):
            s.rect(x - 2.5, 17, 5, 39, fill=s.lin(GOLD_L, GOLD_D), sw=1.5)
        _coin(s, 26, 26, 6)
        _coin(s, 38, 24, 6)
        s.rect(28, 32, 8, 9, rx=2, fill=s.lin(GOLD_L, GOLD_D), sw=2)
        s.gloss(22, 21, 8, 2.5)
    elif i == 2:  # money tree
        s.path("M28 56 L30 36 L34 36 L36 56 Z", fill=s.lin(WOOD_L, WOOD_D), sw=2.5)
        s.circle(32, 26, 20, fill=s.rad(MINT, GREEN, cx="40%", cy="35%"), sw=3)
        s.circle(20, 36, 9, fill=s.rad(MINT, GREEN), sw=2.5)
        s.circle(44, 36, 9, fill=s.rad(MINT, GREEN), sw=2.5)
        for x, y in ((24, 20), (40, 18), (32, 32), (19, 36), (45, 36)):
            _coin(s, x, y, 4.5)
        s.rect(22, 52, 20, 6, rx=2, fill=s.lin(RED, shade(RED, -0.3)), sw=2.5)
    elif i == 3:  # fountain
        s.ellipse(32, 48, 24, 9, fill=s.lin(STONE_L, STONE), sw=3)
        s.ellipse(32, 46, 19, 6, fill=s.lin(GOLD_L, GOLD), sw=2)
        s.rect(28, 22, 8, 24, rx=2, fill=s.lin(STONE_L, STONE, vertical=False), sw=2.5)
        s.ellipse(32, 22, 11, 4, fill=s.lin(STONE_L, STONE), sw=2.5)
        s.path("M32 18 Q24 10 18 30 M32 18 Q40 10 46 30", stroke=ICE, sw=3)
        _coin(s, 32, 11, 5)
    elif i == 4:  # battery pack
        s.rect(16, 14, 32, 42, rx=6, fill=s.lin(shade(GREEN, 0.3), GREEN_D()), sw=3)
        s.rect(26, 8, 12, 7, rx=2, fill=s.lin(STONE_L, STONE), sw=2.5)
        s.rect(20, 20, 24, 30, rx=3, fill="#23284a", sw=2)
        for j in range(3):
            s.rect(23, 40 - j * 9, 18, 7, rx=1.5, fill=MINT, stroke=None)
        _bolt(s, 32, 33, 0.9)
        s.gloss(22, 18, 4, 2)
    elif i == 5:  # windmill
        s.path("M24 56 L28 24 L36 24 L40 56 Z", fill=s.lin(MOON, "#b8a880"), sw=3)
        s.rect(29, 42, 6, 14, rx=2, fill=WOOD, sw=2)
        for a in (0, 90, 180, 270):
            s.push(f"rotate({a + 20} 32 22)")
            s.path("M32 22 L30 2 L38 4 L34 22 Z", fill=s.lin(WHITE, ICE), sw=2)
            s.pop()
        s.circle(32, 22, 3.5, fill=s.lin(GOLD_L, GOLD_D), sw=2)
        _bolt(s, 50, 44, 0.55)
    elif i == 6:  # crystal
        s.circle(32, 32, 26, fill=s.rad(PURPLE_L, PURPLE, o1=0.6, o2=0.0), stroke=None)
        s.ellipse(32, 52, 16, 5, fill=s.lin(STONE_L, STONE), sw=2.5)
        s.poly([(32, 6), (44, 22), (38, 52), (26, 52), (20, 22)], fill=s.lin(PURPLE_L, "#5e3aa8"), sw=3)
        s.poly([(32, 6), (36, 22), (32, 52), (28, 22)], fill=WHITE, stroke=None, opacity=0.35)
        s.poly([(20, 22), (44, 22)], stroke=OUTLINE, sw=1.5)
        s.poly([(14, 34), (20, 38), (18, 52), (12, 50)], fill=s.lin(PURPLE_L, PURPLE), sw=2)
        s.poly([(50, 34), (44, 38), (46, 52), (52, 50)], fill=s.lin(PURPLE_L, PURPLE), sw=2)
    else:         # solar lamp
        s.rect(30, 26, 4, 30, fill=s.lin(STONE_L, STONE, vertical=False), sw=2)
        s.ellipse(32, 56, 10, 3, fill=STONE, sw=2)
        s.circle(32, 22, 18, fill=s.rad(LAMP, LAMP, o1=0.6, o2=0.0), stroke=None)
        s.path("M20 16 L44 16 L40 28 L24 28 Z", fill=s.lin(GOLD_L, LAMP_D), sw=2.5)
        s.rect(18, 10, 28, 6, rx=2, fill=s.lin("#5a7ad8", "#2c4aa8"), sw=2.5)
        for x in (25, 32, 39):
            s.line(x, 11, x, 15, stroke=ICE, sw=1)
        _bolt(s, 32, 22, 0.4)
    return s


def GREEN_D():
    return "#2f8048"


def _coin(s, x, y, r):
    s.circle(x, y, r, fill=s.lin(GOLD_L, GOLD_D), sw=max(1.2, r * 0.35))
    s.circle(x, y, r * 0.55, stroke=GOLD_D, sw=max(0.8, r * 0.18))
    s.gloss(x - r * 0.35, y - r * 0.4, r * 0.35, r * 0.2, opacity=0.7)


def _bolt(s, x, y, k):
    pts = [(3, -14), (-9, 2), (-1, 2), (-4, 14), (9, -3), (1, -3)]
    s.poly([(x + px * k, y + py * k) for px, py in pts], fill=s.lin(GOLD_L, LAMP_D), sw=2)


# ---------------------------------------------------------------- cracks
def _crack(s, rnd, x, y, ang, length, width, depth=0):
    pts = [(x, y)]
    seg = max(3, int(length / 6))
    for _ in range(seg):
        ang += rnd.uniform(-0.6, 0.6)
        x += math.cos(ang) * length / seg
        y += math.sin(ang) * length / seg
        pts.append((x, y))
    d = "M" + " L".join(f"{px:.1f} {py:.1f}" for px, py in pts)
    s.path(d, stroke="#c8c0e8", sw=width + 2.2, opacity=0.45)
    s.path(d, stroke=OUTLINE, sw=width)
    if depth < 2:
        for j in range(1, len(pts) - 1, 2):
            if rnd.random() < 0.6:
                px, py = pts[j]
                _crack(s, rnd, px, py, ang + rnd.choice((-1, 1)) * rnd.uniform(0.6, 1.2), length * 0.45, width * 0.6, depth + 1)


def breach(n):
    s = Svg(64, 64)
    rnd = random.Random(100 + n)
    cx, cy = rnd.uniform(26, 38), rnd.uniform(26, 38)
    s.ellipse(cx, cy, 10 + n, 8 + n * 0.6, fill="#000000", stroke=None, opacity=0.18)
    arms = 3 + n % 3
    for i in range(arms):
        a = i * 2 * math.pi / arms + rnd.uniform(-0.4, 0.4)
        _crack(s, rnd, cx, cy, a, rnd.uniform(16, 26), 3.4)
    # a few loose chips
    for _ in range(3):
        x, y = rnd.uniform(10, 54), rnd.uniform(10, 54)
        s.poly([(x, y), (x + 3, y + 1), (x + 1, y + 3)], fill=STONE_L, sw=1)
    return s


def ground_crack(n):
    s = Svg(128, 64)
    rnd = random.Random(300 + n)
    s.ellipse(64, 32, 50, 20, fill="#000000", stroke=None, opacity=0.15)
    _crack(s, rnd, 10, 32 + rnd.uniform(-8, 8), 0.0, 108, 4)
    return s


def wall_crack(n):
    s = Svg(64, 64)
    rnd = random.Random(500 + n)
    x = rnd.uniform(16, 48)
    _crack(s, rnd, x, 16, math.pi / 2 + rnd.uniform(-0.4, 0.4), 40, 2.4)
    return s


# ---------------------------------------------------------------- effects and markers
def gift():
    s = Svg(64, 64)
    s.shadow(32, 58, 20, 4)
    s.rect(12, 26, 40, 30, rx=4, fill=s.lin(shade(RED, 0.25), RED_D()), sw=3)
    s.rect(9, 18, 46, 12, rx=3, fill=s.lin(shade(RED, 0.35), RED), sw=3)
    s.rect(28, 18, 8, 38, fill=s.lin(GOLD_L, GOLD_D, vertical=False), sw=2)
    s.path("M32 18 Q20 4 16 12 Q14 18 32 18 Z", fill=s.lin(GOLD_L, GOLD), sw=2.5)
    s.path("M32 18 Q44 4 48 12 Q50 18 32 18 Z", fill=s.lin(GOLD_L, GOLD), sw=2.5)
    s.gloss(18, 22, 5, 2)
    s.star(52, 10, 4, fill=GOLD_L, stroke=None)
    s.star(10, 40, 2.5, fill=GOLD_L, stroke=None)
    return s


def RED_D():
    return "#a8303f"


def shield_fx():
    s = Svg(96, 64)
    s.ellipse(48, 34, 46, 30, fill=s.rad(ICE, BLUE, o1=0.15, o2=0.55, c_mid=ICE, mid_at="75%"), stroke=ICE, sw=3)
    s.path("M12 26 Q22 8 44 6", stroke=WHITE, sw=4, opacity=0.7)
    for i in range(6):
        a = math.radians(200 + i * 28)
        s.line(48 + 40 * math.cos(a), 34 + 26 * math.sin(a), 48 + 34 * math.cos(a), 34 + 22 * math.sin(a), stroke=WHITE, sw=2, opacity=0.7)
    return s


def fire_fx(f):
    s = Svg(48, 48)
    w = 1.0 if f == 0 else 0.9
    s.path(f"M24 46 Q{6 * w + 4} 40 10 28 Q12 18 18 {14 if f == 0 else 12} Q18 22 23 24 Q20 12 28 {2 if f == 0 else 5} "
           f"Q30 14 36 18 Q35 24 38 {22 if f == 0 else 20} Q42 30 38 40 Q34 46 24 46 Z",
           fill=s.lin(LAMP, RED), sw=2.5)
    s.path("M24 44 Q16 40 17 32 Q20 34 22 32 Q22 24 27 20 Q28 28 31 30 Q34 36 30 42 Q28 44 24 44 Z", fill=s.lin(WHITE, LAMP), stroke=None)
    return s


def ice_fx():
    s = Svg(64, 64)
    s.rect(6, 10, 52, 48, rx=10, fill=s.lin(ICE, ICE_D, o1=0.35, o2=0.55), stroke=ICE, sw=2.5)
    s.path("M12 20 L20 14 M14 30 L26 16", stroke=WHITE, sw=3, opacity=0.8)
    for x, y, h in ((10, 58, 14), (22, 60, 10), (46, 59, 13), (56, 57, 9)):
        s.poly([(x - 4, y), (x, y - h), (x + 4, y)], fill=s.lin(WHITE, ICE), sw=1.8)
    _snowflake(s, 48, 18, 7, WHITE, 2)
    return s


def _snowflake(s, x, y, r, col, w):
    for i in range(3):
        a = math.radians(i * 60)
        s.line(x - r * math.cos(a), y - r * math.sin(a), x + r * math.cos(a), y + r * math.sin(a), stroke=OUTLINE, sw=w + 2)
    for i in range(3):
        a = math.radians(i * 60)
        s.line(x - r * math.cos(a), y - r * math.sin(a), x + r * math.cos(a), y + r * math.sin(a), stroke=col, sw=w)


def wrench(scale=1.0, size=48):
    s = Svg(size, size)
    s.push(f"scale({size / 48})")
    s.circle(24, 24, 21, fill=s.lin(shade(TEAL, 0.3), shade(TEAL, -0.3)), sw=3)
    s.push("rotate(45 24 24)")
    s.rect(21, 14, 6, 26, rx=3, fill=s.lin("#e0e6f0", "#8a92a8", vertical=False), sw=2)
    s.path("M16 14 Q16 5 24 5 Q32 5 32 14 L28 16 L28 10 L20 10 L20 16 Z", fill=s.lin("#e0e6f0", "#8a92a8"), sw=2)
    s.pop()
    s.gloss(17, 13, 5, 2.5)
    s.pop()
    return s


def select_marker(style):
    s = Svg(64, 64)
    if style == 0:   # gold corner brackets
        for (x, y, dx, dy) in ((3, 3, 1, 1), (61, 3, -1, 1), (3, 61, 1, -1), (61, 61, -1, -1)):
            d = f"M{x} {y + 14 * dy} L{x} {y} L{x + 14 * dx} {y}"
            s.path(d, stroke=OUTLINE, sw=7)
            s.path(d, stroke=GOLD, sw=3.5)
    else:            # soft mint ring
        s.circle(32, 32, 27, fill=s.rad(MINT, MINT, o1=0.0, o2=0.35), stroke=None)
        s.circle(32, 32, 27, stroke=OUTLINE, sw=6)
        s.circle(32, 32, 27, stroke=MINT, sw=3)
        for a in (0, 90, 180, 270):
            s.push(f"rotate({a} 32 32)")
            s.poly([(32, 1), (28, 8), (36, 8)], fill=MINT, sw=1.5)
            s.pop()
    return s


def build_spot():
    """A free tile that takes a building: a soft mint inset with dashed corners and a "+"."""
    s = Svg(64, 64)
    s.rect(6, 6, 52, 52, rx=10, fill=s.rad(MINT, MINT, o1=0.32, o2=0.12), stroke=None)
    for (x, y, dx, dy) in ((8, 8, 1, 1), (56, 8, -1, 1), (8, 56, 1, -1), (56, 56, -1, -1)):
        d = f"M{x} {y + 10 * dy} L{x} {y + 3 * dy} Q{x} {y} {x + 3 * dx} {y} L{x + 10 * dx} {y}"
        s.path(d, stroke=OUTLINE, sw=5, opacity=0.55)
        s.path(d, stroke=MINT, sw=2.5)
    plus = "M32 21 L32 43 M21 32 L43 32"
    s.path(plus, stroke=OUTLINE, sw=8)
    s.path(plus, stroke=MOON, sw=4.5)
    s.gloss(27, 26, 3, 1.5, opacity=0.5)
    return s


def door_gap(vertical):
    """The open doorway's threshold: lamp light spilling over a worn sill, a few sparkles."""
    s = Svg(64, 64)
    s.ellipse(32, 32, 30 if not vertical else 24, 24 if not vertical else 30,
              fill=s.rad(GOLD_L, LAMP, o1=0.8, o2=0.0, c_mid=LAMP, mid_at="50%"), stroke=None)
    if vertical:
        s.rect(26, 5, 12, 54, rx=5, fill=s.lin(GOLD_L, WOOD_L, vertical=False), stroke=OUTLINE, sw=2)
        sparkles = ((14, 16), (50, 30), (15, 46))
    else:
        s.rect(5, 26, 54, 12, rx=5, fill=s.lin(GOLD_L, WOOD_L), stroke=OUTLINE, sw=2)
        sparkles = ((16, 14), (32, 50), (48, 15))
    for x, y in sparkles:
        s.star(x, y, 4, fill=WHITE, stroke=None, points=4, inner=0.35, opacity=0.9)
    return s


def guide_glow():
    """The doorway the first match points at: a warm pulsing ring of lamp light (96 px)."""
    s = Svg(96, 96)
    s.circle(48, 48, 46, fill=s.rad(GOLD_L, LAMP, o1=0.75, o2=0.0, c_mid=LAMP, mid_at="55%"), stroke=None)
    s.circle(48, 48, 30, stroke=OUTLINE, sw=6, opacity=0.6)
    s.circle(48, 48, 30, stroke=GOLD_L, sw=3)
    for a in range(0, 360, 45):
        s.push(f"rotate({a} 48 48)")
        s.star(48, 9, 3.2, fill=WHITE, stroke=None, points=4, inner=0.35, opacity=0.9)
        s.pop()
    return s


def guide_arrow():
    """A chunky gold arrow pointing down (64 px): at the screen edge it is turned toward the goal."""
    s = Svg(64, 64)
    pts = [(22, 4), (42, 4), (42, 30), (56, 30), (32, 60), (8, 30), (22, 30)]
    s.poly(pts, fill=s.lin(GOLD_L, GOLD_D), sw=3.5)
    s.poly([(26, 8), (32, 8), (32, 34), (26, 34)], fill=WHITE, stroke=None, opacity=0.4)
    return s


def damage_mark():
    s = Svg(32, 32)
    s.poly([(16, 3), (30, 28), (2, 28)], fill=s.lin(LAMP, ORANGE), sw=3)
    s.rect(14.5, 10, 3, 10, rx=1.5, fill=OUTLINE, stroke=None)
    s.circle(16, 24, 1.8, fill=OUTLINE, stroke=None)
    return s


def particle(kind):
    s = Svg(24, 24)
    if kind == "coin":
        _coin(s, 12, 12, 9)
    elif kind == "power":
        _bolt(s, 12, 12, 0.75)
    elif kind == "spark":
        s.star(12, 12, 10, fill=s.rad(WHITE, LAMP), stroke=None, inner=0.3, points=4)
    else:  # puff of dust
        for x, y, r in ((9, 13, 6), (15, 11, 7), (13, 16, 5)):
            s.circle(x, y, r, fill="#d8d0f0", stroke=None, opacity=0.6)
    return s


def bullet(tier):
    """A glowing pellet in the turret tier's colour (16 px); flies from the turret to its target."""
    base, light, dark, pale = TIERS[tier]
    s = Svg(16, 16)
    s.circle(8, 8, 7.5, fill=s.rad(pale, base, o1=0.9, o2=0.0), stroke=None)
    s.circle(8, 8, 4.2, fill=s.rad(WHITE, light), sw=1.6)
    s.ellipse(6.8, 6.6, 1.6, 1.0, fill=WHITE, stroke=None, opacity=0.8)
    return s


def hit_burst():
    """The flash where a bullet lands: a white-hot star with an orange rim."""
    s = Svg(24, 24)
    s.circle(12, 12, 11, fill=s.rad(LAMP, ORANGE, o1=0.8, o2=0.0), stroke=None)
    s.star(12, 12, 10, fill=s.rad(WHITE, ORANGE), stroke=None, inner=0.38, points=6)
    s.circle(12, 12, 3, fill=WHITE, stroke=None)
    return s


def muzzle_flash():
    """The flash at the barrel when a turret fires (tinted per level tier by the template)."""
    s = Svg(24, 24)
    s.circle(12, 12, 11, fill=s.rad(WHITE, WHITE, o1=0.7, o2=0.0), stroke=None)
    s.poly([(12, 1), (15, 10), (23, 12), (15, 14), (12, 23), (9, 14), (1, 12), (9, 10)], fill=s.rad(WHITE, LAMP), stroke=None)
    return s


def zzz():
    s = Svg(32, 32)
    for (x, y, k) in ((10, 22, 1.0), (22, 10, 0.7)):
        d = f"M{x - 5 * k} {y - 5 * k} L{x + 5 * k} {y - 5 * k} L{x - 5 * k} {y + 5 * k} L{x + 5 * k} {y + 5 * k}"
        s.path(d, stroke=OUTLINE, sw=5 * k)
        s.path(d, stroke="#d6e2ff", sw=2.4 * k)
    return s


def generate(emit):
    for v in (0, 1):
        emit("Img", f"TileCorridor{v}", corridor(v), f"corridor floor tile, variant {v} ({'flagstones' if v == 0 else 'mossy stones'})")
        emit("Img", f"TileFloor{v}", room_floor(v), f"room floor tile, variant {v} ({'wood planks' if v == 0 else 'carpet'})")
    for v, what in enumerate(("plain bricks", "mossy bricks", "moonlit window", "pipe and lamp",
                              "bricks without a cap (for a wall tile below another wall tile)")):
        emit("Img", f"TileWall{v}", wall(v), f"wall tile, {what}")
    emit("Img", "TileBirth", birth_tile(), "birth tile: glowing start marker where the player appears")
    for lv in range(11):
        emit("Img", f"Door{lv}", door(lv, False), f"door level {lv}, horizontal (DoorData `path`, menu icon)")
        emit("Img", f"DoorV{lv}", door(lv, True), f"door level {lv}, vertical (DoorData `path2`)")
    emit("Img", "DoorBroken", door(0, False, True), "broken horizontal door (health 0)")
    emit("Img", "DoorVBroken", door(0, True, True), "broken vertical door (health 0)")
    for lv in range(10):
        emit("Img", f"Chair{lv}", bed(lv), f"bed level {lv} (ChairData `path`)")
        emit("Img", f"Battery{lv}", turret(lv), f"turret level {lv} (BatteryData `path`); stars = level / 2 + 1")
    for lv in range(7):
        emit("Img", f"Cassette{lv}", generator(lv), f"generator level {lv} (CassetteData `path`)")
    for i, (what, kind) in enumerate(OTHER):
        emit("Img", f"Other{i}", other_building(i), f"random building {i}: {what} (OtherBuildData `path`)")
    for n in range(1, 8):
        emit("Img", f"Breach{n}", breach(n), f"floor crack {n} of 7 (earthquake), drawn over a tile")
    for n in range(3):
        emit("Img", f"GroundCrack{n}", ground_crack(n), f"ground crack decoration {n} (children of the map's \"OutBreach\")")
        emit("Img", f"WallCrack{n}", wall_crack(n), f"wall crack decoration {n} (children of a wall object)")
    emit("Img", "Gift", gift(), "gift parcel that falls into the player's room")
    emit("Img", "ShieldFx", shield_fx(), "door shield bubble (shown while the shield prop is up)")
    emit("Img", "Fire0", fire_fx(0), "door fire effect, frame 0")
    emit("Img", "Fire1", fire_fx(1), "door fire effect, frame 1")
    emit("Img", "IceFx", ice_fx(), "slow-down effect over a monster (child 2 of a monster)")
    emit("Img", "Wrench", wrench(), "repair marker shown over a door's health bar (Wrench_obj)")
    emit("Img", "Select0", select_marker(0), "floor selection marker, gold corner brackets")
    emit("Img", "Select1", select_marker(1), "floor selection marker, mint ring")
    emit("Img", "BuildSpot", build_spot(), "a free floor tile of the player's room that takes a building")
    emit("Img", "DoorGap", door_gap(False), "threshold glow in an open horizontal door's gap (the way in)")
    emit("Img", "DoorGapV", door_gap(True), "threshold glow in an open vertical door's gap (the way in)")
    emit("Img", "GuideGlow", guide_glow(), "first-match guidance: glow on the doorway of a free room (96x96)")
    emit("Img", "GuideArrow", guide_arrow(), "first-match guidance: arrow pointing down, turned toward its goal")
    emit("Img", "DamageMark", damage_mark(), "damage marker: a building on this tile is stopped by an earthquake")
    for k in ("coin", "power", "spark", "dust"):
        emit("Img", f"Fx_{k}", particle(k), f"particle: {k}")
    emit("Img", "Zzz", zzz(), "sleep bubble")
    for t in range(5):
        emit("Img", f"Bullet{t}", bullet(t), f"turret bullet, levels {2 * t}-{2 * t + 1} (tier {t} colour)")
    emit("Img", "Fx_hit", hit_burst(), "particle: a bullet's hit on a monster")
    emit("Img", "Fx_muzzle", muzzle_flash(), "particle: a turret's muzzle flash (tinted per tier)")
