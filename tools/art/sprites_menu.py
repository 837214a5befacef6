"""The loading screen's and main menu's pictures: the menu's round icon buttons, the loading bar,
the stage under the selected skin, the mode chooser's two mode pictures."""
from palette import (OUTLINE, NIGHT_1, NIGHT_2, NIGHT_3, MOON, LAMP, LAMP_D, ORANGE, RED, PINK, MINT, GREEN,
                     TEAL, ICE, ICE_D, BLUE, PURPLE, PURPLE_L, GOLD, GOLD_L, GOLD_D, WHITE, WOOD, WOOD_D)
from svg import Svg, shade


def _icon_base(s, colour):
    """A round, pressable icon button: a darker lip under a glossy disc."""
    s.circle(48, 52, 42, fill=shade(colour, -0.45), sw=4)
    s.circle(48, 47, 42, fill=s.lin(shade(colour, 0.3), shade(colour, -0.15)), sw=4)
    s.ellipse(38, 22, 20, 8, fill=WHITE, stroke=None, opacity=0.3)


def menu_icon(kind):
    colour = {"Notice": ORANGE, "Rank": GOLD_D, "Desk": TEAL, "Share": GREEN, "Shop": PINK, "Pass": PURPLE,
              "Cloth": BLUE, "Mode": ICE_D}[kind]
    s = Svg(96, 96)
    _icon_base(s, colour)
    if kind == "Notice":      # a megaphone
        s.path("M26 40 L44 40 L66 26 L66 70 L44 56 L26 56 Z", fill=s.lin(WHITE, MOON), sw=3.5)
        s.rect(30, 56, 10, 14, rx=3, fill=MOON, sw=3)
        s.path("M72 38 Q78 48 72 58", stroke=WHITE, sw=4)
    elif kind == "Rank":      # a trophy
        s.path("M32 26 L64 26 L62 48 Q48 62 34 48 Z", fill=s.lin(GOLD_L, GOLD), sw=3.5)
        s.path("M32 30 Q20 30 24 42 Q28 48 35 48", stroke=OUTLINE, sw=4)
        s.path("M64 30 Q76 30 72 42 Q68 48 61 48", stroke=OUTLINE, sw=4)
        s.rect(44, 56, 8, 10, fill=GOLD, sw=3)
        s.rect(34, 66, 28, 8, rx=3, fill=s.lin(WOOD, WOOD_D), sw=3)
        s.star(48, 38, 7, fill=WHITE, stroke=None)
    elif kind == "Desk":      # a phone with a plus
        s.rect(32, 20, 32, 56, rx=7, fill=s.lin(NIGHT_3, NIGHT_1), sw=3.5)
        s.rect(36, 27, 24, 38, rx=3, fill=s.lin(ICE, ICE_D), sw=2)
        s.path("M48 37 L48 55 M39 46 L57 46", stroke=OUTLINE, sw=7)
        s.path("M48 37 L48 55 M39 46 L57 46", stroke=WHITE, sw=3.5)
    elif kind == "Share":     # three linked dots
        s.path("M34 48 L62 32 M34 48 L62 64", stroke=OUTLINE, sw=8)
        s.path("M34 48 L62 32 M34 48 L62 64", stroke=WHITE, sw=4)
        for x, y in ((32, 48), (63, 31), (63, 65)):
            s.circle(x, y, 9, fill=s.lin(WHITE, MOON), sw=3)
    elif kind == "Shop":      # a shopping bag with a star
        s.path("M38 34 Q38 18 48 18 Q58 18 58 34", stroke=OUTLINE, sw=4)
        s.path("M26 34 L70 34 L66 74 L30 74 Z", fill=s.lin(WHITE, MOON), sw=3.5)
        s.star(48, 54, 11, fill=LAMP, sw=2.5)
    elif kind == "Pass":      # a ribbon flag with a level star
        s.rect(30, 18, 6, 60, rx=2, fill=s.lin(WOOD, WOOD_D), sw=3)
        s.path("M36 22 L72 22 L62 36 L72 50 L36 50 Z", fill=s.lin(shade(RED, 0.3), RED), sw=3.5)
        s.star(50, 36, 8, fill=GOLD_L, sw=2)
        s.ellipse(33, 78, 12, 4, fill=OUTLINE, stroke=None, opacity=0.3)
    elif kind == "Cloth":     # a pyjama top with stars
        s.path("M34 22 L26 28 L18 44 L28 50 L32 42 L32 74 L64 74 L64 42 L68 50 L78 44 L70 28 L62 22 "
               "Q48 32 34 22 Z", fill=s.lin(PURPLE_L, PURPLE), sw=3.5)
        for x, y in ((42, 50), (55, 62), (52, 42)):
            s.star(x, y, 4.5, fill=LAMP, stroke=None)
        s.path("M48 30 L48 74", stroke=OUTLINE, sw=2.5)
    else:                     # Mode: two arrows chasing each other
        s.path("M28 44 Q30 26 52 26 L52 18 L68 32 L52 46 L52 38 Q40 38 38 46 Z", fill=s.lin(WHITE, MOON), sw=3)
        s.path("M68 52 Q66 70 44 70 L44 78 L28 64 L44 50 L44 58 Q56 58 58 50 Z", fill=s.lin(WHITE, MOON), sw=3)
    return s


def load_bar(fill):
    s = Svg(560, 40)
    if fill:
        s.rect(4, 4, 552, 32, rx=16, fill=s.lin(GOLD_L, LAMP_D), stroke=None)
        s.rect(14, 8, 532, 9, rx=4.5, fill=WHITE, stroke=None, opacity=0.45)
        for x in range(40, 560, 48):
            s.star(x, 22, 5, fill=WHITE, stroke=None, points=4, inner=0.35, opacity=0.7)
    else:
        s.rect(2, 2, 556, 36, rx=18, fill=s.lin(NIGHT_1, NIGHT_2), sw=4)
        s.rect(8, 24, 544, 8, rx=4, fill=OUTLINE, stroke=None, opacity=0.3)
    return s


def stage():
    """The round rug the selected skin stands on, lit by a glow."""
    s = Svg(360, 120)
    s.ellipse(180, 60, 178, 58, fill=s.rad(LAMP, LAMP, o1=0.45, o2=0.0), stroke=None)
    s.ellipse(180, 66, 140, 34, fill=shade(PURPLE, -0.4), sw=4)
    s.ellipse(180, 60, 140, 34, fill=s.lin(PURPLE_L, PURPLE), sw=4)
    s.ellipse(180, 60, 112, 24, stroke=GOLD_L, sw=3, opacity=0.8)
    for x, y in ((120, 58), (180, 48), (240, 58), (150, 70), (210, 70)):
        s.star(x, y, 5, fill=GOLD_L, stroke=None, opacity=0.9)
    return s


def mode_picture(endless):
    """The mode chooser's pictures: five beds against the night (normal), an endless moon (endless)."""
    s = Svg(128, 128)
    s.rect(4, 4, 120, 120, rx=24, fill=s.lin(NIGHT_3, NIGHT_1), sw=4)
    if endless:
        s.circle(64, 60, 30, fill=s.rad(MOON, MOON, o1=0.5, o2=0.0), stroke=None)
        s.path("M40 64 Q40 44 52 44 Q60 44 64 64 Q68 84 76 84 Q88 84 88 64 Q88 44 76 44 Q68 44 64 64 "
               "Q60 84 52 84 Q40 84 40 64 Z", stroke=OUTLINE, sw=11)
        s.path("M40 64 Q40 44 52 44 Q60 44 64 64 Q68 84 76 84 Q88 84 88 64 Q88 44 76 44 Q68 44 64 64 "
               "Q60 84 52 84 Q40 84 40 64 Z", stroke=GOLD_L, sw=6)
    else:
        for i, x in enumerate((22, 43, 64, 85, 106)):
            y = 70 if i % 2 else 62
            s.rect(x - 9, y, 18, 26, rx=4, fill=s.lin(PINK if i == 2 else ICE, shade(PINK if i == 2 else ICE, -0.3)),
                   sw=2.5)
            s.circle(x, y + 2, 6, fill="#ffd2b0", sw=2)
        s.star(64, 34, 10, fill=GOLD, sw=2.5)
    s.rect(10, 10, 108, 22, rx=11, fill=WHITE, stroke=None, opacity=0.12)
    return s


def mode_frame():
    """The chosen mode's card: a glowing gold frame with a tick badge (drawn over the card)."""
    s = Svg(250, 330)
    s.rect(5, 5, 240, 320, rx=30, stroke=s.lin(GOLD_L, GOLD_D), sw=8)
    s.rect(12, 12, 226, 306, rx=24, stroke=WHITE, sw=2.5, opacity=0.55)
    s.circle(222, 28, 22, fill=s.lin(shade(GREEN, 0.3), shade(GREEN, -0.25)), sw=3.5)
    s.path("M210 29 L219 38 L235 20", stroke=OUTLINE, sw=9)
    s.path("M210 29 L219 38 L235 20", stroke=WHITE, sw=5)
    for x, y in ((20, 300), (230, 300), (20, 26)):
        s.star(x, y, 7, fill=GOLD_L, sw=2)
    return s


def generate(emit):
    what = {"Notice": "notice", "Rank": "best wave", "Desk": "add to desktop", "Share": "share", "Shop": "special shop",
            "Pass": "battle pass", "Cloth": "wardrobe", "Mode": "mode chooser"}
    for kind, desc in what.items():
        emit("Img", f"Menu{kind}", menu_icon(kind), f"main menu round icon button: {desc}")
    emit("Img", "LoadBarBg", load_bar(False), "loading bar, empty track (560x40)")
    emit("Img", "LoadBarFill", load_bar(True), "loading bar, gold fill (560x40, drawn with a fill amount)")
    emit("Img", "MenuStage", stage(), "main menu: the glowing rug under the selected skin (360x120)")
    emit("Img", "ModeNormal", mode_picture(False), "mode chooser: normal mode, five sleepers (128x128)")
    emit("Img", "ModeFrame", mode_frame(), "mode chooser: the chosen mode's gold frame with a tick (250x330)")
    emit("Img", "ModeEndless", mode_picture(True), "mode chooser: endless mode, an endless loop (128x128)")
