"""The ten sleepy kids (skins 1..10) and the three monster kinds.

Every character is drawn in a 64 x 64 frame (one tile); bigger pictures reuse
the same drawing under a scale transform with a thinner outline, so that the
outline on screen stays about the same weight everywhere.
"""
import math

from palette import OUTLINE, SKIN, SKIN_D, WHITE, PINK, GOLD, GOLD_L, GOLD_D, RED, ICE, ICE_D
from svg import shade  # noqa: F401

# name, pyjama, trim, hair colour, hair style, hat, slipper colour, card colour
SKINS = {
    1: ("Snoozy", "#4f7ef0", "#d6e2ff", "#7a4a2a", "short", "nightcap", "#f4e9c8", "#3a5bd0"),
    2: ("Rosie", "#ff8fb1", "#fff0f5", "#ffd060", "pigtails", "bow", "#ffffff", "#e0608a"),
    3: ("Dino", "#4cbf6b", "#b8f0c0", "#000000", "none", "dinohood", "#2f8048", "#2f9050"),
    4: ("Mimi", "#ffd66b", "#fff4c8", "#2a2233", "bob", "catears", "#ff8fb1", "#d8a020"),
    5: ("Merlin", "#8d6cd9", "#f0e4ff", "#c0c8d8", "short", "wizard", "#5e3aa8", "#6040b0"),
    6: ("Bun", "#f4eef8", "#ffc8dc", "#000000", "none", "bunnyhood", "#ff8fb1", "#c070a0"),
    7: ("Foxy", "#ff9a3c", "#fff0e0", "#000000", "none", "foxhood", "#6e4228", "#d06a20"),
    8: ("Beat", "#3cc4b4", "#d0fff4", "#3a2a4a", "spiky", "headphones", "#1f7f78", "#1f8f88"),
    9: ("Count", "#54487a", "#e8505b", "#1a1426", "slick", "vampire", "#1a1426", "#7a2038"),
    10: ("Royal", "#e8505b", "#ffe89a", "#ffb030", "bob", "crown", "#ffc83d", "#c88a12"),
}


def _hair(s, style, col, sw):
    light = shade(col, 0.25) if col != "#000000" else col
    g = s.lin(light, shade(col, -0.25))
    if style == "short":
        s.path("M17.5 22 Q16 6 32 6.5 Q48 6 46.5 22 Q44 14.5 38 15 Q35 11 29 14.5 Q22 13.5 17.5 22 Z", fill=g, sw=sw)
    elif style == "pigtails":
        for x in (15, 49):
            s.circle(x, 17, 5.5, fill=g, sw=sw)
        s.path("M17.5 22 Q16 6 32 6.5 Q48 6 46.5 22 Q45 13 32 12.5 Q20 13 17.5 22 Z", fill=g, sw=sw)
    elif style == "bob":
        s.path("M16.5 30 Q13 6 32 6.5 Q51 6 47.5 30 L44 30 Q45 17 38 15.5 Q33 12 26 15.5 Q19 17 20 30 Z", fill=g, sw=sw)
    elif style == "spiky":
        s.path("M17.5 22 L16 12 L21 13 L22 6 L27 10 L32 4 L36 10 L42 6 L42 13 L48 12 L46.5 22 "
               "Q44 15 38 15.5 Q32 12 26 15.5 Q20 15 17.5 22 Z", fill=g, sw=sw)
    elif style == "slick":
        s.path("M17.5 22 Q15 6 32 6.5 Q49 6 46.5 22 Q44 13 34 14 L32 18 L30 14 Q20 13 17.5 22 Z", fill=g, sw=sw)


def _face(s, sw, asleep=False, fangs=False):
    # eyes
    if asleep:
        for x in (26.5, 37.5):
            s.path(f"M{x - 3} 23 Q{x} 25.5 {x + 3} 23", stroke=OUTLINE, sw=sw * 0.6)
    else:
        for x in (26.5, 37.5):
            s.ellipse(x, 23, 2.4, 3.0, fill=OUTLINE, stroke=None)
            s.circle(x - 0.8, 21.8, 0.95, fill=WHITE, stroke=None)
    s.ellipse(22.8, 27.2, 2.7, 1.6, fill=PINK, stroke=None, opacity=0.65)
    s.ellipse(41.2, 27.2, 2.7, 1.6, fill=PINK, stroke=None, opacity=0.65)
    if asleep:
        s.ellipse(32, 29, 1.6, 1.2, fill=OUTLINE, stroke=None, opacity=0.8)
    else:
        s.path("M29.5 28.2 Q32 30.6 34.5 28.2", stroke=OUTLINE, sw=sw * 0.55)
    if fangs:
        s.poly([(29.8, 28.9), (30.9, 28.9), (30.35, 31)], fill=WHITE, stroke=OUTLINE, sw=0.6)
        s.poly([(33.1, 28.9), (34.2, 28.9), (33.65, 31)], fill=WHITE, stroke=OUTLINE, sw=0.6)


def draw_head(s, n, sw=3.0, asleep=False):
    """Head, hair and hat of skin n, centred on (32, 21)."""
    name, pj, trim, hair, style, hat, slip, card = SKINS[n]
    skin_fill = s.rad(shade(SKIN, 0.35), SKIN_D, cx="38%", cy="35%", r="70%")
    # things behind the head
    if hat in ("dinohood", "bunnyhood", "foxhood"):
        hood = s.lin(shade(pj, 0.2), shade(pj, -0.22))
        if hat == "bunnyhood":
            for x, a in ((24, -12), (40, 12)):
                s.push(f"rotate({a} {x} 10)")
                s.ellipse(x, -1, 5, 12, fill=hood, sw=sw)
                s.ellipse(x, 0, 2.4, 8.5, fill=PINK, stroke=None, opacity=0.85)
                s.pop()
        if hat == "foxhood":
            for pts in (((15, 14), (17, -1), (27, 8)), ((49, 14), (47, -1), (37, 8))):
                s.poly(pts, fill=hood, sw=sw)
            s.poly([(18, 10), (18.5, 2), (24, 7.5)], fill="#fff0e0", stroke=None)
            s.poly([(46, 10), (45.5, 2), (40, 7.5)], fill="#fff0e0", stroke=None)
        if hat == "dinohood":
            for i, x in enumerate((22, 32, 42)):
                y = 3.5 if i == 1 else 5.5
                s.poly([(x - 4.5, y + 5), (x, y - 4), (x + 4.5, y + 5)], fill="#ffd66b", sw=sw * 0.8)
        s.circle(32, 21, 17.2, fill=hood, sw=sw)
    if hat == "vampire":
        s.path("M12 36 L10 14 L20 22 Z", fill=RED, sw=sw)
        s.path("M52 36 L54 14 L44 22 Z", fill=RED, sw=sw)
    if hat == "catears":
        for pts, inner in ((((17, 14), (19, 2), (28, 9)), ((19.5, 11), (20.3, 5.5), (25, 9))),
                           (((47, 14), (45, 2), (36, 9)), ((44.5, 11), (43.7, 5.5), (39, 9)))):
            s.poly(pts, fill=s.lin("#4a3a55", hair), sw=sw)
            s.poly(inner, fill=PINK, stroke=None)
    # ears + head
    if hat not in ("dinohood", "bunnyhood", "foxhood"):
        s.circle(17.6, 23.5, 3.2, fill=SKIN_D, sw=sw * 0.8)
        s.circle(46.4, 23.5, 3.2, fill=SKIN_D, sw=sw * 0.8)
    r = 12.6 if hat in ("dinohood", "bunnyhood", "foxhood") else 14.3
    s.circle(32, 22 if r < 14 else 21, r, fill=skin_fill, sw=sw)
    if style != "none":
        _hair(s, style, hair, sw)
    if hat in ("dinohood", "bunnyhood", "foxhood"):
        s.path("M19.8 17 Q32 7.5 44.2 17", stroke=shade(pj, -0.3), sw=sw * 0.7)
    _face(s, sw, asleep=asleep, fangs=(hat == "vampire"))
    s.gloss(25, 14, 5, 2.6, opacity=0.35)
    # things on top
    if hat == "nightcap":
        cap = s.lin(shade(pj, 0.25), shade(pj, -0.2))
        s.path("M17 15 Q20 2 34 1.5 Q48 1 56 12 Q50 8 44 9 Q47 12 47 15 Q32 10 17 15 Z", fill=cap, sw=sw)
        s.path("M17 15 Q32 9.5 47 15", stroke=trim, sw=sw * 1.3)
        s.path("M17 15 Q32 9.5 47 15", stroke=OUTLINE, sw=sw * 0.4, opacity=0.0)
        s.circle(56, 13, 4.2, fill=s.rad(WHITE, "#d6e2ff"), sw=sw)
        for x, y in ((26, 6.5), (37, 4.5)):
            s.star(x, y, 2.2, fill=GOLD_L, stroke=None)
    elif hat == "bow":
        s.push("rotate(-15 44 9)")
        s.path("M44 9 L36 4 L36 14 Z", fill=RED, sw=sw * 0.8)
        s.path("M44 9 L52 4 L52 14 Z", fill=RED, sw=sw * 0.8)
        s.circle(44, 9, 2.6, fill=shade(RED, 0.3), sw=sw * 0.8)
        s.pop()
    elif hat == "wizard":
        hatg = s.lin(shade(pj, 0.2), shade(pj, -0.3))
        s.path("M14 14 Q32 8 50 14 L44 12 Q38 -6 30 -7 Q34 2 22 12 Z", fill=hatg, sw=sw)
        s.path("M12.5 15.5 Q32 8 51.5 15.5 Q32 12.5 12.5 15.5 Z", fill=shade(pj, -0.3), sw=sw)
        s.star(33, 4, 2.8, fill=GOLD, stroke=None)
        s.star(40, 10, 1.8, fill=GOLD_L, stroke=None)
    elif hat == "headphones":
        s.path("M16 24 Q15 3 32 3 Q49 3 48 24", stroke=OUTLINE, sw=sw * 2.2)
        s.path("M16 24 Q15 3 32 3 Q49 3 48 24", stroke="#e8505b", sw=sw * 1.1)
        for x in (16.5, 47.5):
            s.rect(x - 4, 18, 8, 11, rx=3.5, fill=s.lin("#ff7a84", RED), sw=sw)
        # round glasses
        for x in (26.5, 37.5):
            s.circle(x, 23, 4.3, fill=WHITE, sw=sw * 0.5, opacity=0.35)
            s.circle(x, 23, 4.3, stroke=OUTLINE, sw=sw * 0.5)
        s.line(30.8, 23, 33.2, 23, sw=sw * 0.5)
    elif hat == "crown":
        cg = s.lin(GOLD_L, GOLD_D)
        s.path("M20 12 L18.5 1 L25 6 L32 -1 L39 6 L45.5 1 L44 12 Z", fill=cg, sw=sw)
        s.circle(32, 7.5, 2.2, fill=RED, sw=sw * 0.5)
        s.circle(24, 8.5, 1.5, fill="#4f7ef0", sw=sw * 0.4)
        s.circle(40, 8.5, 1.5, fill="#4cbf6b", sw=sw * 0.4)
        s.gloss(26, 4.5, 2, 1, opacity=0.6)


def draw_kid(s, n, frame=None, sw=3.0):
    """Standing (frame None) or walking (frame 0/1) kid of skin n in the 64 x 64 frame."""
    name, pj, trim, hair, style, hat, slip, card = SKINS[n]
    bob = -1.2 if frame == 0 else 0.0
    swing = {None: 0, 0: 1, 1: -1}[frame]
    s.shadow(32, 60, 13, 3.4)
    # cape behind the body
    if hat in ("vampire", "crown"):
        capeg = s.lin(shade(pj if hat == "vampire" else "#8a2030", 0.05), shade(pj if hat == "vampire" else "#8a2030", -0.35))
        s.path(f"M19 {34 + bob} Q14 50 16 {57 + bob} L48 {57 + bob} Q50 50 45 {34 + bob} Z", fill=capeg, sw=sw)
    # legs (walk: one leg lifted)
    legc = s.lin(shade(pj, -0.05), shade(pj, -0.3))
    for i, x in enumerate((24.5, 33)):
        lift = (2.5 if (i == 0) == (swing > 0) else 0) if swing else 0
        h = 12 - lift
        s.rect(x, 45, 6.5, h, rx=3, fill=legc, sw=sw)
        s.ellipse(x + 3.25, 45 + h, 4.6, 2.8, fill=slip, sw=sw * 0.85)
    s.push(f"translate(0 {bob})")
    # arms
    bodyg = s.lin(shade(pj, 0.22), shade(pj, -0.18))
    for side, x in ((-1, 19.5), (1, 44.5)):
        a = side * 8 + swing * side * 14
        s.push(f"rotate({a} {x} 35)")
        s.rect(x - 3.6, 33, 7.2, 12.5, rx=3.6, fill=bodyg, sw=sw)
        s.circle(x, 46, 3.1, fill=SKIN, sw=sw * 0.8)
        s.pop()
    # body
    s.rect(19.5, 32, 25, 16.5, rx=7.5, fill=bodyg, sw=sw)
    if n in (1, 5):
        for x, y in ((25, 38), (38, 42), (31, 45)):
            s.star(x, y, 1.9, fill=trim, stroke=None)
    elif n in (2, 10, 4):
        s.rect(21.5, 39.5, 21, 2.2, fill=trim, stroke=None, opacity=0.8)
    elif n in (3, 7):
        s.ellipse(32, 42, 7, 5.5, fill=trim, stroke=None, opacity=0.9)
    elif n == 6:
        s.circle(32, 41.5, 4, fill=trim, stroke=None)
    elif n == 8:
        s.path("M24 40 L28 37 L31 42 L35 37 L40 41", stroke=trim, sw=1.6)
    elif n == 9:
        s.path("M27 33 L32 43 L37 33 Z", fill=WHITE, sw=sw * 0.5)
        s.path("M30 34 L32 36 L34 34", stroke=RED, sw=1.4)
    if n not in (3, 7, 6, 9):
        s.path("M27 32.5 Q32 36.5 37 32.5", stroke=trim, sw=1.8)
        s.circle(32, 38.5, 1.05, fill=trim, stroke=None)
        s.circle(32, 43.5, 1.05, fill=trim, stroke=None)
    if hat == "dinohood":
        s.path(f"M44 44 Q52 46 55 40 Q52 50 43 48 Z", fill=bodyg, sw=sw * 0.8)
    if hat == "foxhood":
        s.path("M43 44 Q54 44 56 35 Q58 48 46 50 Z", fill=bodyg, sw=sw * 0.8)
        s.path("M53 40 Q56 38 56 35 Q58 42 54 45 Z", fill=WHITE, stroke=None)
    s.gloss(25, 35, 4, 1.6, opacity=0.3)
    draw_head(s, n, sw=sw)
    s.pop()


def draw_sleeper(s, n, sw=3.0):
    """Skin n lying on a bed, seen from above, head at the top, asleep."""
    name, pj, trim, hair, style, hat, slip, card = SKINS[n]
    blanket = s.lin(shade(pj, 0.25), shade(pj, -0.2))
    # body under the blanket
    s.rect(15, 28, 34, 32, rx=8, fill=blanket, sw=sw)
    s.path("M15.5 35 Q32 31 48.5 35", stroke=trim, sw=sw * 1.2)
    for x, y in ((23, 44), (38, 48), (30, 54), (41, 39)):
        s.circle(x, y, 1.4, fill=trim, stroke=None, opacity=0.8)
    s.gloss(24, 38, 6, 2, opacity=0.25)
    # hands peeking over the blanket edge
    s.circle(22, 34, 3.2, fill=SKIN, sw=sw * 0.8)
    s.circle(42, 34, 3.2, fill=SKIN, sw=sw * 0.8)
    s.push("translate(7.5 -2) scale(0.76)")
    draw_head(s, n, sw=sw / 0.76, asleep=True)
    s.pop()
    # z z
    for (x, y, k) in ((52, 10, 1.0), (58, 3, 0.7)):
        d = f"M{x - 3 * k} {y - 3 * k} L{x + 3 * k} {y - 3 * k} L{x - 3 * k} {y + 3 * k} L{x + 3 * k} {y + 3 * k}"
        s.path(d, stroke=OUTLINE, sw=sw * 1.3 * k)
        s.path(d, stroke="#d6e2ff", sw=sw * 0.55 * k)


# --------------------------------------------------------------------------
# Monsters

MONSTERS = {
    1: ("Ghost", "#cbbcff", "#7a5cc8"),
    2: ("Slime", "#7fe07a", "#2f9048"),
    3: ("Imp", "#8a3a5a", "#3a1230"),
}


def _eyes(s, xs, y, r, colour, sw, angry=False, pupil=OUTLINE):
    for i, x in enumerate(xs):
        s.ellipse(x, y, r, r * 1.15, fill=colour, sw=sw * 0.6)
        s.circle(x + (0.5 if i == 0 else -0.5), y + 0.6, r * 0.5, fill=pupil, stroke=None)
        s.circle(x - r * 0.35, y - r * 0.45, r * 0.22, fill=WHITE, stroke=None)
        if angry:
            side = 1 if i == 0 else -1
            s.line(x - r * 1.2 * side, y - r * 1.6, x + r * 0.9 * side, y - r * 0.9, sw=sw * 0.8)


def draw_monster(s, kind, frame=0, attack=False, sw=3.0):
    """Monster `kind` (1..3) in the 64 x 64 frame; frame 0/1 of walking or attacking."""
    name, body, dark = MONSTERS[kind]
    g = s.lin(shade(body, 0.35), dark)
    if kind == 1:   # ghost: floats, wavy hem, arms up to scare when attacking
        bob = -2 if frame == 0 else 0
        s.shadow(32, 60, 12 if frame == 0 else 13.5, 3.2, opacity=0.22)
        s.push(f"translate(0 {bob})")
        if frame == 0:
            hem = "M14 54 L15 30 Q16 9 32 9 Q48 9 49 30 L50 56 Q46 52 42 56 Q38 60 35 56 Q32 52 28 56 Q24 60 21 56 Q18 52 14 54 Z"
        else:
            hem = "M14 56 L15 30 Q16 9 32 9 Q48 9 49 30 L50 54 Q46 59 42 55 Q38 51 35 55 Q32 59 28 55 Q24 51 21 55 Q18 59 14 56 Z"
        s.path(hem, fill=g, sw=sw)
        for side in (-1, 1):
            if attack:
                s.push(f"rotate({side * (35 + frame * 12)} {32 + side * 15} 34)")
                s.ellipse(32 + side * 15, 24, 4, 9, fill=g, sw=sw * 0.9)
                s.pop()
            else:
                s.ellipse(32 + side * 16.5, 36, 3.8, 5.5, fill=g, sw=sw * 0.9)
        s.gloss(24, 17, 6, 3, opacity=0.5)
        if attack:
            _eyes(s, (25.5, 38.5), 25, 4.2, "#ffe36b", sw, angry=True, pupil=RED)
            s.ellipse(32, 39, 6, 6.5, fill="#3a1230", sw=sw * 0.8)
            s.ellipse(32, 42, 3.5, 2.4, fill=RED, stroke=None)
        else:
            s.ellipse(25.5, 26, 3.6, 5, fill=OUTLINE, stroke=None)
            s.ellipse(38.5, 26, 3.6, 5, fill=OUTLINE, stroke=None)
            s.circle(24.5, 24, 1.3, fill=WHITE, stroke=None)
            s.circle(37.5, 24, 1.3, fill=WHITE, stroke=None)
            s.ellipse(32, 36, 3.2, 3.8, fill=OUTLINE, stroke=None)
            s.ellipse(32, 38, 1.8, 1.4, fill=PINK, stroke=None)
            s.ellipse(22, 32, 2.5, 1.5, fill=PINK, stroke=None, opacity=0.5)
            s.ellipse(42, 32, 2.5, 1.5, fill=PINK, stroke=None, opacity=0.5)
        s.pop()
    elif kind == 2:   # slime: squash and stretch, lunges with teeth
        if attack:
            w, h = (22, 30) if frame == 0 else (25, 24)
        else:
            w, h = (20, 22) if frame == 0 else (23, 19)
        base = 58
        s.shadow(32, 60, w * 0.75, 3.4, opacity=0.26)
        top = base - h * 2
        s.path(f"M{32 - w} {base} Q{32 - w - 2} {base - h * 0.9} {32 - w * 0.55} {top + h * 0.45} "
               f"Q32 {top - 4} {32 + w * 0.55} {top + h * 0.45} Q{32 + w + 2} {base - h * 0.9} {32 + w} {base} "
               f"Q{32 + w * 0.5} {base + 2} 32 {base} Q{32 - w * 0.5} {base + 2} {32 - w} {base} Z", fill=g, sw=sw)
        # drips and bubbles
        s.path(f"M{32 + w * 0.6} {base - 2} Q{32 + w * 0.62} {base + 3} {32 + w * 0.5} {base + 3} Q{32 + w * 0.4} {base + 3} {32 + w * 0.45} {base - 1} Z", fill=g, sw=sw * 0.7)
        s.circle(32 - w * 0.55, base - h * 0.5, 2.2, fill=shade(body, 0.5), stroke=None, opacity=0.7)
        s.circle(32 + w * 0.45, base - h * 0.9, 1.5, fill=shade(body, 0.5), stroke=None, opacity=0.7)
        s.gloss(32 - w * 0.35, top + h * 0.45, w * 0.28, h * 0.16, opacity=0.55)
        ey = top + h * 0.85
        if attack:
            _eyes(s, (32,), ey - 2, 7.5, "#ffe36b", sw, pupil=RED)
            s.line(25, ey - 10.5, 31, ey - 8, sw=sw)
            s.line(39, ey - 10.5, 33, ey - 8, sw=sw)
            my = ey + 9
            s.path(f"M{32 - w * 0.55} {my} Q32 {my + 12} {32 + w * 0.55} {my} Z", fill="#3a1230", sw=sw * 0.8)
            for i in range(5):
                x = 32 - w * 0.45 + i * w * 0.225
                s.poly([(x - 2, my + 0.5), (x + 2, my + 0.5), (x, my + 4)], fill=WHITE, stroke=None)
        else:
            _eyes(s, (32,), ey, 6.8, WHITE, sw)
            s.path(f"M27 {ey + 9} Q32 {ey + 12} 37 {ey + 9}", stroke=OUTLINE, sw=sw * 0.7)
    else:   # imp: little shadow beast with horns and claws
        s.shadow(32, 60, 14, 3.4)
        lift = (0, 2.5) if frame == 0 else (2.5, 0)
        for i, x in enumerate((22, 37)):
            h = 10 - lift[i]
            s.rect(x, 47, 6.5, h, rx=3, fill=s.lin(dark, shade(dark, -0.3)), sw=sw)
            for k in (-2, 0.5, 3):
                s.line(x + 3.25 + k, 47 + h, x + 3.25 + k * 1.3, 49 + h, sw=sw * 0.6)
        s.path("M46 46 Q58 48 57 36 Q60 34 60 38 Q61 52 46 51 Z", fill=dark, sw=sw * 0.8)
        s.poly([(56, 38), (61, 33), (59.5, 40)], fill=RED, sw=sw * 0.6)
        # horns
        s.path("M19 22 Q11 12 14 3 Q19 13 26 16 Z", fill=s.lin("#fff0d8", "#c8a878"), sw=sw)
        s.path("M45 22 Q53 12 50 3 Q45 13 38 16 Z", fill=s.lin("#fff0d8", "#c8a878"), sw=sw)
        # furry body
        fur = "M14 34 L10 30 L15 28 L13 22 L19 22 Q20 12 32 12 Q44 12 45 22 L51 22 L49 28 L54 30 L50 34 Q53 44 46 49 L18 49 Q11 44 14 34 Z"
        s.path(fur, fill=g, sw=sw)
        s.gloss(26, 19, 6, 2.6, opacity=0.3)
        if attack:
            for side in (-1, 1):
                x = 32 + side * 21
                y = 20 + frame * 4
                s.path(f"M{32 + side * 14} 36 Q{x} 34 {x} {y}", stroke=OUTLINE, sw=sw * 3)
                s.path(f"M{32 + side * 14} 36 Q{x} 34 {x} {y}", stroke=body, sw=sw * 1.6)
                for k in (-3, 0, 3):
                    s.path(f"M{x + k} {y} L{x + k * 1.4} {y - 5}", stroke=WHITE, sw=sw * 0.8)
            _eyes(s, (25, 39), 27, 4.3, "#ffe36b", sw, angry=True, pupil=RED)
            s.path("M23 36 Q32 47 41 36 Z", fill="#3a1230", sw=sw * 0.8)
            for x in (26, 30, 34, 38):
                s.poly([(x - 1.6, 36.5), (x + 1.6, 36.5), (x, 40)], fill=WHITE, stroke=None)
        else:
            for side in (-1, 1):
                s.ellipse(32 + side * 18, 40, 4, 5.5, fill=g, sw=sw * 0.9)
            _eyes(s, (25, 39), 27, 4.0, "#ffe36b", sw, pupil=OUTLINE)
            s.path("M26 37 Q32 41 38 37", stroke=OUTLINE, sw=sw * 0.7)
            s.poly([(28.5, 37.6), (30.5, 38.6), (29.3, 40.5)], fill=WHITE, stroke=None)
            s.poly([(35.5, 37.6), (33.5, 38.6), (34.7, 40.5)], fill=WHITE, stroke=None)
