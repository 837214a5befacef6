"""Icons and the interface kit: currencies, props, shop items, buttons, panels, bars, joystick."""
import math

from palette import (OUTLINE, NIGHT_0, NIGHT_1, NIGHT_2, NIGHT_3, MOON, MOON_D, LAMP, LAMP_D, ORANGE, RED,
                     PINK, MINT, GREEN, GREEN_D, TEAL, ICE, ICE_D, BLUE, PURPLE, PURPLE_L, WOOD, WOOD_L,
                     WOOD_D, STONE, STONE_L, GOLD, GOLD_L, GOLD_D, WHITE, IRON, RED_D)
from svg import Svg, shade
from sprites_world import _coin, _bolt, _snowflake, wrench


def coin_icon(size=64, stack=False):
    s = Svg(size, size)
    k = size / 64
    s.push(f"scale({k})")
    if stack:
        for i, (x, y) in enumerate(((20, 44), (44, 44), (32, 40), (26, 28), (38, 26))):
            s.ellipse(x, y + 4, 12, 5, fill=GOLD_D, sw=2.5)
            _coin(s, x, y, 12)
        s.star(52, 12, 5, fill=WHITE, stroke=None, points=4, inner=0.3)
    else:
        s.circle(32, 34, 26, fill=GOLD_D, sw=3)
        _coin(s, 32, 31, 26)
        s.path("M32 18 L35 27 L44 27 L37 33 L40 42 L32 36 L24 42 L27 33 L20 27 L29 27 Z", fill=GOLD_L, stroke=GOLD_D, sw=1.5)
    s.pop()
    return s


def token_icon(size=64):
    s = Svg(size, size)
    s.push(f"scale({size / 64})")
    s.circle(32, 32, 28, fill=s.rad(PURPLE_L, PURPLE, o1=0.6, o2=0.0), stroke=None)
    s.poly([(32, 4), (54, 24), (32, 60), (10, 24)], fill=s.lin(PURPLE_L, "#5e3aa8"), sw=3)
    s.poly([(10, 24), (54, 24), (32, 60)], fill="#7a52c8", sw=2)
    s.poly([(22, 24), (32, 4), (42, 24), (32, 60)], fill=WHITE, stroke=None, opacity=0.25)
    s.line(10, 24, 54, 24, sw=2)
    s.star(48, 12, 4, fill=WHITE, stroke=None, points=4, inner=0.3)
    s.pop()
    return s


def power_icon(size=64):
    s = Svg(size, size)
    s.push(f"scale({size / 64})")
    s.circle(32, 32, 26, fill=s.lin(shade(TEAL, 0.3), shade(TEAL, -0.35)), sw=3)
    _bolt(s, 32, 32, 1.45)
    s.gloss(24, 18, 8, 3.5)
    s.pop()
    return s


def prop_icon(i):
    s = Svg(96, 96)
    bg = [ICE_D, GOLD_D, BLUE][i]
    s.rect(4, 4, 88, 88, rx=20, fill=s.lin(shade(bg, 0.35), shade(bg, -0.3)), sw=4)
    s.rect(10, 9, 76, 26, rx=13, fill=WHITE, stroke=None, opacity=0.18)
    if i == 0:    # slow monsters: snowflake over a snail-slow clock
        _snowflake(s, 48, 48, 26, WHITE, 5)
        s.circle(48, 48, 7, fill=s.lin(WHITE, ICE), sw=2.5)
    elif i == 1:  # coins or power bonus
        _coin(s, 36, 52, 20)
        s.circle(62, 40, 16, fill=s.lin(shade(TEAL, 0.3), shade(TEAL, -0.3)), sw=3)
        _bolt(s, 62, 40, 0.9)
        s.star(24, 22, 5, fill=WHITE, stroke=None, points=4, inner=0.3)
    else:         # door shield
        s.path("M48 12 L76 22 Q76 60 48 82 Q20 60 20 22 Z", fill=s.lin(shade(ICE, 0.3), ICE_D), sw=4)
        s.path("M48 22 L66 28 Q66 55 48 70 Z", fill=WHITE, stroke=None, opacity=0.3)
        s.star(48, 46, 10, fill=GOLD_L, sw=2.5)
    return s


def special_item(key):
    s = Svg(96, 96)
    s.circle(48, 50, 42, fill=s.rad(MOON, MOON, o1=0.35, o2=0.0), stroke=None)
    s.shadow(48, 86, 26, 5)
    if key == "phone":       # sturdy door lock: a gold padlock on a door's planks, a heart on it
        s.rect(16, 14, 64, 70, rx=6, fill=s.lin(WOOD_L, WOOD_D), sw=4)
        for x in (37, 59):
            s.line(x, 16, x, 82, stroke=WOOD_D, sw=2.5)
        s.path("M36 46 L36 34 Q36 20 48 20 Q60 20 60 34 L60 46", stroke=OUTLINE, sw=9)
        s.path("M36 46 L36 34 Q36 20 48 20 Q60 20 60 34 L60 46", stroke=s.lin("#e0e6f0", IRON), sw=5)
        s.rect(26, 44, 44, 36, rx=7, fill=s.lin(GOLD_L, GOLD_D), sw=4)
        s.path("M48 72 Q36 63 39 56 Q42 50 48 55 Q54 50 57 56 Q60 63 48 72 Z", fill=RED, sw=2.5)
        s.gloss(36, 50, 6, 3)
    elif key == "nail":      # door with nails: a door bristling with spikes, a flame at its foot
        s.rect(24, 12, 48, 72, rx=5, fill=s.lin(WOOD_L, WOOD_D), sw=4)
        for y in (26, 46, 66):
            s.path(f"M72 {y - 6} L88 {y} L72 {y + 6} Z", fill=s.lin("#e0e6f0", IRON), sw=2.5)
            s.path(f"M24 {y - 6} L8 {y} L24 {y + 6} Z", fill=s.lin("#e0e6f0", IRON), sw=2.5)
            s.circle(48, y, 3.5, fill=STONE_L, sw=2)
        s.path("M36 86 Q28 72 38 62 Q40 72 46 70 Q44 58 54 52 Q54 64 62 68 Q66 78 58 86 Z",
               fill=s.lin(LAMP, RED), sw=3)
    elif key == "part":      # decoy pillow: a plump pillow with a target that calls the monsters
        s.path("M14 34 Q10 22 22 24 Q48 30 74 24 Q86 22 82 34 Q86 54 82 72 Q86 84 74 80 Q48 74 22 80"
               " Q10 84 14 72 Q10 54 14 34 Z", fill=s.lin(WHITE, ICE), sw=4)
        s.circle(48, 52, 17, fill=RED, sw=3)
        s.circle(48, 52, 11, fill=WHITE, stroke=None)
        s.circle(48, 52, 5.5, fill=RED, stroke=None)
        s.gloss(28, 36, 8, 4)
    elif key == "boom":      # full firepower: a slingshot turret with a flaming stone and an up arrow
        s.path("M30 84 L42 54 L28 30", stroke=OUTLINE, sw=10)
        s.path("M30 84 L42 54 L28 30", stroke=WOOD_L, sw=6)
        s.path("M42 54 L54 30", stroke=OUTLINE, sw=10)
        s.path("M42 54 L54 30", stroke=WOOD_L, sw=6)
        s.path("M28 30 Q40 44 54 30", stroke=RED_D, sw=3)
        s.circle(41, 36, 8, fill=s.lin(LAMP, ORANGE), sw=3)
        s.path("M66 86 L66 46 L56 46 L72 24 L88 46 L78 46 L78 86 Z", fill=s.lin(shade(GREEN, 0.3), GREEN_D), sw=3.5)
    elif key == "God2":      # lucky cat: a white cat waving one paw, holding a gold coin
        s.path("M26 40 L24 16 L40 30 Z", fill=WHITE, sw=3.5)
        s.path("M70 40 L72 16 L56 30 Z", fill=WHITE, sw=3.5)
        s.path("M30 26 L29 20 L36 27 Z", fill=PINK, stroke=None)
        s.path("M66 26 L67 20 L60 27 Z", fill=PINK, stroke=None)
        s.ellipse(48, 70, 28, 18, fill=s.lin(WHITE, MOON_D), sw=4)
        s.circle(48, 42, 24, fill=s.lin(WHITE, MOON), sw=4)
        s.path("M36 42 Q39 38 42 42", stroke=OUTLINE, sw=3)
        s.path("M54 42 Q57 38 60 42", stroke=OUTLINE, sw=3)
        s.path("M44 50 Q48 54 52 50", stroke=OUTLINE, sw=2.5)
        s.rect(30, 60, 36, 6, rx=3, fill=RED, sw=2.5)
        s.ellipse(80, 40, 8, 12, fill=WHITE, sw=3.5)          # the waving paw
        _coin(s, 48, 76, 11)
    elif key == "box":       # mystery box
        s.rect(18, 30, 60, 52, rx=6, fill=s.lin(shade(PURPLE, 0.3), "#5e3aa8"), sw=4)
        s.rect(14, 22, 68, 16, rx=4, fill=s.lin(shade(PURPLE, 0.45), PURPLE), sw=4)
        s.rect(42, 22, 12, 60, fill=s.lin(GOLD_L, GOLD_D, vertical=False), sw=3)
        # a question mark made of strokes
        s.path("M36 54 Q36 44 46 44 Q56 44 56 52 Q56 58 48 60 L48 66", stroke=OUTLINE, sw=8)
        s.path("M36 54 Q36 44 46 44 Q56 44 56 52 Q56 58 48 60 L48 66", stroke=WHITE, sw=4)
        s.circle(48, 75, 3.5, fill=WHITE, sw=2)
    else:                    # "build": a random building delivered with the match
        s.path("M18 44 L48 16 L78 44 Z", fill=s.lin(shade(RED, 0.3), "#a8303f"), sw=4)
        s.rect(24, 42, 48, 40, rx=4, fill=s.lin(MOON, MOON_D), sw=4)
        s.rect(42, 58, 12, 24, rx=2, fill=WOOD, sw=3)
        s.rect(28, 50, 10, 10, rx=2, fill=s.lin(LAMP, ORANGE), sw=2.5)
        s.rect(58, 50, 10, 10, rx=2, fill=s.lin(LAMP, ORANGE), sw=2.5)
        s.star(76, 20, 8, fill=GOLD_L, sw=2)
    return s


def fix_ui():
    s = Svg(64, 64)
    s.circle(32, 32, 28, fill=s.lin(shade(ORANGE, 0.3), shade(ORANGE, -0.3)), sw=3)
    s.push("rotate(-45 32 32)")
    s.rect(29, 16, 6, 36, rx=3, fill=s.lin(WOOD_L, WOOD_D, vertical=False), sw=2.5)
    s.rect(20, 10, 24, 10, rx=3, fill=s.lin("#e0e6f0", "#6a7284"), sw=2.5)
    s.pop()
    s.push("rotate(45 32 32)")
    s.rect(29, 22, 6, 30, rx=3, fill=s.lin("#e0e6f0", "#8a92a8", vertical=False), sw=2.5)
    s.path("M24 20 Q24 9 32 9 Q40 9 40 20 L36 22 L36 15 L28 15 L28 22 Z", fill=s.lin("#e0e6f0", "#8a92a8"), sw=2.5)
    s.pop()
    s.gloss(22, 16, 7, 3)
    return s


def icon_null():
    s = Svg(128, 160)
    s.rect(2, 2, 124, 156, rx=14, fill=s.lin(NIGHT_3, NIGHT_1), sw=4)
    s.rect(8, 8, 112, 144, rx=10, stroke="#6a74b8", sw=2.5, extra='stroke-dasharray="8 6"')
    # a sleepy silhouette with a question mark
    s.circle(64, 62, 24, fill="#39407a", stroke=None)
    s.rect(36, 90, 56, 40, rx=18, fill="#39407a", stroke=None)
    s.path("M54 56 Q54 44 65 44 Q76 44 76 53 Q76 60 66 62 L66 70", stroke="#8a94d8", sw=7)
    s.circle(66, 80, 4, fill="#8a94d8", stroke=None)
    return s


# ---------------------------------------------------------------- UI kit
BUTTONS = {"Green": GREEN, "Yellow": "#ffb830", "Blue": BLUE, "Red": RED, "Purple": PURPLE, "Grey": "#7d8699"}


def button(colour, w=192, h=72):
    s = Svg(w, h)
    s.rect(2, 8, w - 4, h - 10, rx=22, fill=shade(colour, -0.45), sw=3)           # thick bottom lip
    s.rect(2, 2, w - 4, h - 12, rx=22, fill=s.lin(shade(colour, 0.3), shade(colour, -0.12)), sw=3)
    s.rect(12, 7, w - 24, (h - 12) * 0.36, rx=12, fill=WHITE, stroke=None, opacity=0.3)
    s.circle(w - 22, 14, 3, fill=WHITE, stroke=None, opacity=0.7)
    return s


def round_button(kind):
    s = Svg(64, 64)
    col = {"Close": RED, "Back": BLUE, "Setting": "#7d8699", "Pause": "#ffb830", "Plus": GREEN}[kind]
    s.circle(32, 34, 28, fill=shade(col, -0.45), sw=3)
    s.circle(32, 30, 28, fill=s.lin(shade(col, 0.3), shade(col, -0.12)), sw=3)
    s.ellipse(28, 16, 14, 6, fill=WHITE, stroke=None, opacity=0.3)
    def glyph(d, w=7):
        s.path(d, stroke=OUTLINE, sw=w + 4)
        s.path(d, stroke=WHITE, sw=w)
    if kind == "Close":
        glyph("M22 20 L42 40 M42 20 L22 40")
    elif kind == "Back":
        glyph("M36 18 L24 30 L36 42")
    elif kind == "Plus":
        glyph("M32 18 L32 42 M20 30 L44 30")
    elif kind == "Pause":
        glyph("M26 20 L26 40 M38 20 L38 40")
    else:
        for i in range(8):
            a = math.radians(i * 45)
            s.line(32 + 10 * math.cos(a), 30 + 10 * math.sin(a), 32 + 16 * math.cos(a), 30 + 16 * math.sin(a), stroke=OUTLINE, sw=9)
        s.circle(32, 30, 12, fill=WHITE, sw=3)
        for i in range(8):
            a = math.radians(i * 45)
            s.line(32 + 10 * math.cos(a), 30 + 10 * math.sin(a), 32 + 15 * math.cos(a), 30 + 15 * math.sin(a), stroke=WHITE, sw=5)
        s.circle(32, 30, 5, fill=shade(col, -0.2), sw=2.5)
    return s


def toggle(on):
    s = Svg(96, 48)
    col = GREEN if on else "#7d8699"
    s.rect(3, 5, 90, 40, rx=20, fill=s.lin(shade(col, -0.25), shade(col, 0.15)), sw=3)
    x = 72 if on else 24
    s.circle(x, 25, 17, fill=s.lin(WHITE, "#c8cce0"), sw=3)
    s.ellipse(x - 4, 18, 7, 3.5, fill=WHITE, stroke=None, opacity=0.8)
    if on:
        s.path("M18 25 L25 32 L38 18", stroke=WHITE, sw=4.5)
    else:
        s.circle(71, 25, 7, stroke=WHITE, sw=4)
    return s


def panel(light):
    s = Svg(256, 256)
    if light:
        s.rect(3, 3, 250, 250, rx=28, fill=s.lin(MOON, MOON_D), sw=5)
        s.rect(12, 12, 232, 232, rx=20, stroke=WOOD_L, sw=3, opacity=0.8)
    else:
        s.rect(3, 3, 250, 250, rx=28, fill=s.lin(NIGHT_3, NIGHT_1), sw=5)
        s.rect(12, 12, 232, 232, rx=20, stroke="#7a84d0", sw=3, opacity=0.8)
        for x, y in ((30, 30), (226, 30), (30, 226), (226, 226)):
            s.star(x, y, 5, fill=LAMP, stroke=None, opacity=0.8)
    s.rect(20, 10, 216, 40, rx=18, fill=WHITE, stroke=None, opacity=0.12)
    return s


def title_ribbon():
    s = Svg(320, 80)
    for side in (-1, 1):
        x = 160 + side * 140
        s.path(f"M{x - side * 30} 26 L{x + side * 16} 26 L{x} 46 L{x + side * 16} 66 L{x - side * 30} 66 Z", fill=shade(RED, -0.3), sw=3)
    s.path("M30 14 Q160 2 290 14 L290 58 Q160 46 30 58 Z", fill=s.lin(shade(RED, 0.3), shade(RED, -0.15)), sw=4)
    s.path("M40 20 Q160 9 280 20", stroke=WHITE, sw=3, opacity=0.35)
    return s


def badge_dot():
    s = Svg(32, 32)
    s.circle(16, 16, 13, fill=s.lin(shade(RED, 0.3), shade(RED, -0.2)), sw=3)
    s.ellipse(13, 10, 5, 2.5, fill=WHITE, stroke=None, opacity=0.55)
    return s


def badge_level():
    s = Svg(48, 56)
    s.path("M24 3 L44 11 Q44 38 24 53 Q4 38 4 11 Z", fill=s.lin(GOLD_L, GOLD_D), sw=3)
    s.path("M24 9 L38 15 Q38 35 24 46 Q10 35 10 15 Z", fill=s.lin(shade(BLUE, 0.2), shade(BLUE, -0.3)), sw=2)
    return s


def video_badge():
    s = Svg(56, 40)
    s.rect(3, 3, 50, 34, rx=9, fill=s.lin(shade(RED, 0.3), shade(RED, -0.2)), sw=3)
    s.poly([(22, 11), (36, 20), (22, 29)], fill=WHITE, sw=2.5)
    s.ellipse(18, 9, 10, 3, fill=WHITE, stroke=None, opacity=0.3)
    return s


SHEET_HEIGHTS = (320, 490, 660)   # the build menu's sheet for one, two and three entries


def build_sheet(h):
    """The build menu's sheet: a night-blue panel drawn at its shown size, so the corners stay round."""
    w = 680
    s = Svg(w, h)
    s.rect(3, 3, w - 6, h - 6, rx=34, fill=s.lin(NIGHT_3, NIGHT_1), sw=5)
    s.rect(13, 13, w - 26, h - 26, rx=26, stroke="#7a84d0", sw=3, opacity=0.8)
    s.rect(24, 10, w - 48, 46, rx=20, fill=WHITE, stroke=None, opacity=0.10)
    for x, y in ((34, 34), (w - 34, 34), (34, h - 34), (w - 34, h - 34)):
        s.star(x, y, 6, fill=LAMP, stroke=None, opacity=0.85)
    return s


def goods_card():
    """One entry of the build menu (640 x 156): a lifted slate card with a lamp-lit top edge."""
    w, h = 640, 156
    s = Svg(w, h)
    s.rect(3, 7, w - 6, h - 9, rx=22, fill=shade(NIGHT_1, -0.35), sw=3)
    s.rect(3, 3, w - 6, h - 10, rx=22, fill=s.lin(shade(NIGHT_3, 0.18), NIGHT_2), sw=3)
    s.rect(14, 8, w - 28, 22, rx=10, fill=WHITE, stroke=None, opacity=0.08)
    s.line(24, 5, w - 24, 5, stroke=LAMP, sw=2, opacity=0.35)
    return s


def icon_frame():
    """The round frame behind an entry's icon."""
    s = Svg(132, 132)
    s.rect(3, 3, 126, 126, rx=26, fill=s.rad(shade(NIGHT_3, 0.35), NIGHT_1, cx="40%", cy="35%"), sw=4)
    s.rect(11, 11, 110, 110, rx=20, stroke=LAMP, sw=2, opacity=0.35)
    return s


def free_button():
    """The free entry's main button: purple, with the video badge's play triangle."""
    w, h = 176, 92
    s = Svg(w, h)
    s.rect(2, 8, w - 4, h - 10, rx=24, fill=shade(PURPLE, -0.45), sw=3)
    s.rect(2, 2, w - 4, h - 12, rx=24, fill=s.lin(shade(PURPLE, 0.3), shade(PURPLE, -0.12)), sw=3)
    s.rect(12, 7, w - 24, (h - 12) * 0.34, rx=12, fill=WHITE, stroke=None, opacity=0.28)
    s.rect(12, 26, 40, 30, rx=8, fill=s.lin(shade(RED, 0.3), shade(RED, -0.2)), sw=2.5)
    s.poly([(27, 32), (39, 41), (27, 50)], fill=WHITE, sw=2)
    return s


def star_icon(filled=True):
    s = Svg(48, 48)
    s.star(24, 25, 21, fill=s.lin(GOLD_L, GOLD_D) if filled else "#3a4070", sw=3, inner=0.5)
    if filled:
        s.ellipse(19, 15, 5, 2.5, fill=WHITE, stroke=None, opacity=0.6)
    return s


def lock_icon():
    s = Svg(48, 48)
    s.path("M15 22 L15 16 Q15 6 24 6 Q33 6 33 16 L33 22", stroke=OUTLINE, sw=8)
    s.path("M15 22 L15 16 Q15 6 24 6 Q33 6 33 16 L33 22", stroke=STONE_L, sw=4)
    s.rect(9, 20, 30, 24, rx=6, fill=s.lin(GOLD_L, GOLD_D), sw=3)
    s.circle(24, 30, 3.5, fill=OUTLINE, stroke=None)
    s.rect(22.5, 31, 3, 7, rx=1.5, fill=OUTLINE, stroke=None)
    return s


def check_icon():
    s = Svg(48, 48)
    s.circle(24, 24, 21, fill=s.lin(shade(GREEN, 0.3), shade(GREEN, -0.25)), sw=3)
    s.path("M13 25 L21 33 L36 16", stroke=OUTLINE, sw=9)
    s.path("M13 25 L21 33 L36 16", stroke=WHITE, sw=5)
    return s


def cross_mark():
    s = Svg(96, 96)
    s.path("M18 18 L78 78 M78 18 L18 78", stroke=OUTLINE, sw=20)
    s.path("M18 18 L78 78 M78 18 L18 78", stroke=RED, sw=12)
    s.path("M20 18 L44 42", stroke=WHITE, sw=3, opacity=0.5)
    return s


def light_rays():
    s = Svg(256, 256)
    for i in range(12):
        a0 = math.radians(i * 30 - 6)
        a1 = math.radians(i * 30 + 6)
        s.poly([(128, 128), (128 + 128 * math.cos(a0), 128 + 128 * math.sin(a0)),
                (128 + 128 * math.cos(a1), 128 + 128 * math.sin(a1))], fill=s.rad(GOLD_L, GOLD_L, o1=0.9, o2=0.0, cx="50%", cy="50%", r="50%"), stroke=None)
    s.circle(128, 128, 70, fill=s.rad(WHITE, GOLD_L, o1=0.8, o2=0.0), stroke=None)
    return s


def edge_flash():
    """Red at the screen's edges, clear in the middle: flashed when the player's door breaks."""
    s = Svg(180, 320)
    band = 56
    s.rect(0, 0, 180, band, fill=s.lin(RED, RED, o1=0.9, o2=0.0), stroke=None)
    s.rect(0, 320 - band, 180, band, fill=s.lin(RED, RED, o1=0.0, o2=0.9), stroke=None)
    s.rect(0, 0, band * 0.6, 320, fill=s.lin(RED, RED, vertical=False, o1=0.9, o2=0.0), stroke=None)
    s.rect(180 - band * 0.6, 0, band * 0.6, 320, fill=s.lin(RED, RED, vertical=False, o1=0.0, o2=0.9), stroke=None)
    return s


def blood(kind):
    s = Svg(64, 10)
    if kind == "Bg":
        s.rect(1, 1, 62, 8, rx=4, fill="#1a1426", stroke="#0a0812", sw=1.5)
        s.rect(2.5, 2.5, 59, 2, rx=1, fill="#3a3458", stroke=None)
    else:
        col = {"Fill": GREEN, "FillRed": RED, "FillDoor": ORANGE}[kind]
        s.rect(0, 0, 64, 10, rx=4, fill=s.lin(shade(col, 0.35), shade(col, -0.25)), stroke=None)
        s.rect(2, 1.5, 60, 2.5, rx=1.2, fill=WHITE, stroke=None, opacity=0.45)
    return s


def joystick(part):
    if part == "Base":
        s = Svg(200, 200)
        s.circle(100, 100, 94, fill=s.rad(NIGHT_3, NIGHT_1, o1=0.55, o2=0.75), stroke="#8a94d8", sw=5, opacity=0.9)
        s.circle(100, 100, 60, stroke="#8a94d8", sw=2, opacity=0.5)
        for a in (0, 90, 180, 270):
            s.push(f"rotate({a} 100 100)")
            s.poly([(100, 14), (90, 28), (110, 28)], fill="#c8cef8", stroke=None, opacity=0.8)
            s.pop()
    else:
        s = Svg(96, 96)
        s.circle(48, 52, 40, fill="#000000", stroke=None, opacity=0.25)
        s.circle(48, 48, 40, fill=s.rad(shade(LAMP, 0.5), LAMP_D, cx="40%", cy="35%", r="65%"), sw=4)
        s.ellipse(40, 32, 16, 8, fill=WHITE, stroke=None, opacity=0.5)
    return s


def menu_bg():
    s = Svg(360, 640)
    s.rect(0, 0, 360, 640, fill=s.lin(NIGHT_0, "#3a3270"), stroke=None)
    s.circle(270, 110, 70, fill=s.rad(MOON, MOON, o1=0.35, o2=0.0), stroke=None)
    s.circle(270, 110, 38, fill=s.lin(WHITE, MOON), stroke=None)
    s.circle(256, 100, 7, fill=MOON_D, stroke=None, opacity=0.6)
    s.circle(282, 124, 5, fill=MOON_D, stroke=None, opacity=0.6)
    import random
    rnd = random.Random(7)
    for _ in range(40):
        x, y = rnd.uniform(0, 360), rnd.uniform(0, 380)
        s.star(x, y, rnd.uniform(1.2, 3.2), fill=WHITE if rnd.random() < 0.6 else LAMP, stroke=None,
               points=4, inner=0.35, opacity=rnd.uniform(0.5, 1.0))
    # rooftops with lit windows
    s.path("M0 470 L0 420 L40 390 L80 420 L80 400 L130 360 L180 400 L180 430 L230 390 L280 430 L280 410 L320 380 L360 410 L360 470 Z", fill="#1c1a3a", stroke=None)
    for x, y in ((30, 430), (120, 400), (140, 400), (220, 430), (310, 420)):
        s.rect(x, y, 10, 12, rx=2, fill=LAMP, stroke=None, opacity=0.9)
    s.rect(0, 470, 360, 170, fill=s.lin("#1c1a3a", NIGHT_0), stroke=None)
    return s


# --- match screens: portrait frames, purse, prop counts, repair, click effect, tips ---------------

def photo_frame(mine):
    s = Svg(104, 104)
    ring = GOLD if mine else "#7a84d0"
    s.circle(52, 54, 48, fill=shade(ring, -0.45), sw=4)
    s.circle(52, 50, 48, fill=s.lin(shade(ring, 0.25), shade(ring, -0.2)), sw=4)
    s.circle(52, 50, 40, fill=s.lin(NIGHT_2, NIGHT_0), sw=3)
    s.ellipse(36, 20, 14, 5, fill=WHITE, stroke=None, opacity=0.35)
    if mine:
        s.star(52, 8, 9, fill=GOLD_L, sw=2.5)
    return s


def purse_pill():
    s = Svg(250, 64)
    s.rect(3, 6, 244, 54, rx=27, fill=shade(NIGHT_0, -0.3), sw=3)
    s.rect(3, 3, 244, 52, rx=26, fill=s.lin(NIGHT_3, NIGHT_1), sw=3)
    s.rect(66, 12, 168, 34, rx=17, fill=NIGHT_0, stroke=None, opacity=0.55)
    s.rect(18, 8, 200, 12, rx=6, fill=WHITE, stroke=None, opacity=0.14)
    return s


def count_badge():
    s = Svg(46, 40)
    s.rect(2, 4, 42, 34, rx=17, fill=shade(RED, -0.45), sw=2.5)
    s.rect(2, 2, 42, 32, rx=16, fill=s.lin(shade(RED, 0.25), shade(RED, -0.15)), sw=2.5)
    s.ellipse(16, 9, 9, 3, fill=WHITE, stroke=None, opacity=0.4)
    return s


def repair_button():
    s = Svg(104, 104)
    s.rect(4, 8, 96, 92, rx=24, fill=shade(ORANGE, -0.45), sw=4)
    s.rect(4, 4, 96, 90, rx=24, fill=s.lin(shade(ORANGE, 0.3), shade(ORANGE, -0.2)), sw=4)
    s.rect(12, 10, 80, 26, rx=13, fill=WHITE, stroke=None, opacity=0.22)
    # a door leaf with a wrench across it
    s.rect(34, 26, 36, 50, rx=5, fill=s.lin(WOOD_L, WOOD), sw=3)
    s.line(40, 40, 64, 40, stroke=WOOD_D, sw=2.5)
    s.line(40, 56, 64, 56, stroke=WOOD_D, sw=2.5)
    s.push("translate(8 10) scale(0.85)")
    s.path("M30 74 L70 34", stroke=OUTLINE, sw=14)
    s.path("M30 74 L70 34", stroke="#c8cce0", sw=8)
    s.circle(72, 32, 11, fill="#c8cce0", sw=3)
    s.circle(76, 28, 5, fill=shade(ORANGE, -0.1), stroke=None)
    s.pop()
    return s


def click_ring():
    s = Svg(150, 150)
    s.circle(75, 75, 66, fill=s.rad(WHITE, LAMP, o1=0.0, o2=0.0, c_mid=LAMP, mid_at="70%"), stroke=None)
    s.circle(75, 75, 60, stroke=LAMP, sw=6, opacity=0.9)
    for i in range(8):
        a = math.radians(i * 45 + 22.5)
        s.star(75 + 64 * math.cos(a), 75 + 64 * math.sin(a), 8 if i % 2 else 5, fill=WHITE if i % 2 else LAMP,
               stroke=None, points=4, inner=0.35)
    s.path("M75 8 A67 67 0 0 1 142 75", stroke=WHITE, sw=5, opacity=0.8)
    return s


def tip_bubble():
    """Drawn at its full size on screen (600 x 84): a stretched picture is slow on software renderers."""
    w = 600
    s = Svg(w, 84)
    s.rect(4, 8, w - 8, 72, rx=36, fill="#000000", stroke=None, opacity=0.28)
    s.rect(4, 4, w - 8, 70, rx=35, fill=s.lin(NIGHT_3, NIGHT_0), sw=4, opacity=0.92)
    s.rect(20, 10, w - 40, 16, rx=8, fill=WHITE, stroke=None, opacity=0.13)
    s.star(26, 39, 6, fill=LAMP, stroke=None, points=4, inner=0.35)
    s.star(w - 26, 39, 6, fill=LAMP, stroke=None, points=4, inner=0.35)
    return s


def hurt_mark():
    """The pulsing warning of a hurt building (Img_Hurt rocks and pulses it)."""
    s = Svg(64, 64)
    s.circle(32, 32, 30, fill=s.rad(RED, RED, o1=0.55, o2=0.0), stroke=None)
    s.poly([(32, 8), (56, 52), (8, 52)], fill=s.lin(shade(ORANGE, 0.25), shade(RED, -0.1)), sw=3.5)
    s.path("M32 22 L32 38", stroke=WHITE, sw=6)
    s.circle(32, 45, 3.5, fill=WHITE, stroke=None)
    return s


def generate(emit):
    emit("Img", "God", coin_icon(64, stack=True), "coins reward icon (battle pass / daily reward `God`)")
    emit("Img", "Mb", token_icon(64), "rare token reward icon (battle pass / daily reward `Mb`)")
    emit("Img", "IconCoin", coin_icon(48), "coin icon for price labels and the purse")
    emit("Img", "IconPower", power_icon(48), "power icon for price labels and the purse")
    emit("Img", "IconToken", token_icon(48), "rare token icon for the profile bar")
    names = ("slow the monsters (snowflake)", "coins or power bonus", "door shield")
    for i in range(3):
        emit("Img", f"Prop{i}", prop_icon(i), f"match prop {i}: {names[i]}")
    items = [("phone", "sturdy door lock: door health up"), ("nail", "door with nails: door fire"),
             ("part", "decoy pillow: the monsters come to your room"), ("boom", "full firepower: turret damage up"),
             ("God2", "lucky cat: extra coins"), ("box", "mystery box"),
             ("build", "random building at match start (seventh shop row)")]
    for key, what in items:
        emit("Img", key, special_item(key), f"special shop item \"{key}\": {what} (SpecialData `path`)")
    emit("Img", "FixUI", fix_ui(), "tile repair icon of the build menu")
    emit("Img", "icon_null", icon_null(), "empty matchmaking slot (card size, like Role{n})")
    for c, col in BUTTONS.items():
        emit("Img", f"Btn{c}", button(col), f"{c.lower()} wide button background (192x72, stretchable)")
    for k in ("Close", "Back", "Setting", "Pause", "Plus"):
        emit("Img", f"Btn{k}", round_button(k), f"round {k.lower()} button")
    emit("Img", "ToggleOn", toggle(True), "switch, on")
    emit("Img", "ToggleOff", toggle(False), "switch, off")
    emit("Img", "PanelBg", panel(False), "night-blue panel background (stretchable, 28 px corners)")
    emit("Img", "PanelBgLight", panel(True), "cream paper panel background (stretchable, 28 px corners)")
    emit("Img", "PanelTitle", title_ribbon(), "title ribbon for panel headers")
    emit("Img", "Badge", badge_dot(), "red notification dot")
    emit("Img", "BadgeLevel", badge_level(), "shield-shaped level badge (write the number over it)")
    emit("Img", "VideoBadge", video_badge(), "video badge: the reward is free (play triangle)")
    for n, h in enumerate(SHEET_HEIGHTS, 1):
        emit("Img", f"BuildSheet{n}", build_sheet(h), f"build menu sheet for {n} entr{'y' if n == 1 else 'ies'} (680x{h}, drawn at its size)")
    emit("Img", "GoodsCard", goods_card(), "build menu entry card (640x156)")
    emit("Img", "IconFrame", icon_frame(), "frame behind a build menu entry's icon")
    emit("Img", "BtnFree", free_button(), "free upgrade button of the build menu (video badge look)")
    emit("Img", "Star", star_icon(True), "gold star")
    emit("Img", "StarEmpty", star_icon(False), "empty star slot")
    emit("Img", "Lock", lock_icon(), "padlock (skin not owned, level locked)")
    emit("Img", "Check", check_icon(), "green tick (claimed, owned)")
    emit("Img", "Cross", cross_mark(), "red cross over a dead rival's portrait")
    emit("Img", "Light", light_rays(), "glow rays behind game-over rewards")
    emit("Img", "EdgeFlash", edge_flash(), "red screen-edge flash when the player's door breaks (180x320, stretched)")
    emit("Img", "BloodBg", blood("Bg"), "health bar background")
    emit("Img", "BloodFill", blood("Fill"), "health bar fill, green (characters)")
    emit("Img", "BloodFillRed", blood("FillRed"), "health bar fill, red (monsters)")
    emit("Img", "BloodFillDoor", blood("FillDoor"), "health bar fill, orange (doors)")
    emit("Img", "JoyBase", joystick("Base"), "on-screen joystick base")
    emit("Img", "JoyKnob", joystick("Knob"), "on-screen joystick knob")
    emit("Img", "WrenchIcon", wrench(size=64), "door repair button icon")
    emit("Img", "MenuBg", menu_bg(), "night-town background for the loading and menu screens (scale 2x to 720x1280)")
    emit("Img", "PhotoFrame", photo_frame(False), "match panel portrait frame of a rival")
    emit("Img", "PhotoFrameMe", photo_frame(True), "match panel portrait frame of the player (gold, star)")
    emit("Img", "PursePill", purse_pill(), "match panel coin / power counter background")
    emit("Img", "CountBadge", count_badge(), "red count badge on a prop button")
    emit("Img", "RepairButton", repair_button(), "door repair button of the props bar")
    emit("Img", "ClickRing", click_ring(), "click effect over a pressed prop or repair button (spins)")
    emit("Img", "TipBubble", tip_bubble(), "floating tip background (600x84, drawn at its size)")
    emit("Img", "HurtMark", hurt_mark(), "rocking, pulsing warning mark (Img_Hurt)")
