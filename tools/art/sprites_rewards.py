"""The daily login reward's and the battle pass's own pieces: day cards, the taken mark, the
experience bar with its fill and level pins. Each is drawn at the size it is shown at."""
from palette import OUTLINE, NIGHT_0, NIGHT_1, NIGHT_2, NIGHT_3, LAMP, GREEN, GOLD, GOLD_L, GOLD_D, PURPLE, WHITE
from svg import Svg, shade

DAY_CARD = (200, 236)
DAY_CARD_BIG = (640, 300)
BAR = (802, 44)        # the bar's track; the fill runs from x = 27 for 748 px
BAR_FILL = (748, 24)


def day_card(w, h, big=False):
    """A slate card with a lamp-lit top edge; the seventh day's is wider, with gold trim and stars."""
    s = Svg(w, h)
    s.rect(3, 7, w - 6, h - 9, rx=24, fill=shade(NIGHT_1, -0.35), sw=3)
    top = shade(PURPLE, -0.35) if big else shade(NIGHT_3, 0.18)
    s.rect(3, 3, w - 6, h - 10, rx=24, fill=s.lin(top, NIGHT_2), sw=3)
    s.rect(14, 8, w - 28, 26, rx=12, fill=WHITE, stroke=None, opacity=0.08)
    s.line(26, 5, w - 26, 5, stroke=LAMP, sw=2, opacity=0.45)
    if big:
        s.rect(11, 11, w - 22, h - 26, rx=18, stroke=GOLD, sw=3, opacity=0.75)
        for x, y, r in ((34, 36, 8), (w - 34, 36, 8), (34, h - 44, 6), (w - 34, h - 44, 6), (w - 70, 60, 5)):
            s.star(x, y, r, fill=LAMP, stroke=None, opacity=0.85)
    return s


def today_frame(w, h):
    """The glowing frame around the day on offer."""
    s = Svg(w, h)
    s.rect(2, 2, w - 4, h - 4, rx=26, stroke=GOLD_L, sw=4)
    s.rect(7, 7, w - 14, h - 14, rx=22, stroke=LAMP, sw=3, opacity=0.55)
    for x, y in ((14, 14), (w - 14, 14)):
        s.star(x, y, 9, fill=GOLD_L, sw=2)
    return s


def taken_mark():
    """Over a day already taken: the picture dimmed under a big green tick."""
    s = Svg(112, 112)
    s.circle(56, 56, 52, fill="#0b0d1c", stroke=None, opacity=0.55)
    s.circle(56, 58, 30, fill=s.lin(shade(GREEN, 0.3), shade(GREEN, -0.25)), sw=3)
    s.path("M41 59 L52 70 L73 46", stroke=OUTLINE, sw=11)
    s.path("M41 59 L52 70 L73 46", stroke=WHITE, sw=6)
    s.ellipse(48, 40, 9, 4, fill=WHITE, stroke=None, opacity=0.45)
    return s


def bar_track():
    w, h = BAR
    s = Svg(w, h)
    s.rect(3, 5, w - 6, h - 6, rx=(h - 6) / 2, fill=shade(NIGHT_0, -0.3), sw=3)
    s.rect(3, 3, w - 6, h - 8, rx=(h - 8) / 2, fill=s.lin(NIGHT_0, NIGHT_1), sw=3)
    s.rect(27, 10, BAR_FILL[0], BAR_FILL[1] - 2, rx=11, fill="#0b0d1c", stroke=None, opacity=0.6)
    return s


def bar_fill():
    w, h = BAR_FILL
    s = Svg(w, h)
    s.rect(0, 0, w, h, rx=h / 2, fill=s.lin(GOLD_L, GOLD_D, c_mid=GOLD), stroke=None)
    s.rect(8, 3, w - 16, h * 0.3, rx=3, fill=WHITE, stroke=None, opacity=0.45)
    return s


def bar_pin():
    """A level's mark on the bar: a gold diamond on a short stem, its tip on the bar."""
    s = Svg(30, 46)
    s.line(15, 22, 15, 44, stroke=OUTLINE, sw=5)
    s.line(15, 22, 15, 44, stroke=GOLD_L, sw=2)
    s.poly([(15, 2), (27, 14), (15, 26), (3, 14)], fill=s.lin(GOLD_L, GOLD_D), sw=2.5)
    s.ellipse(12, 9, 4, 2, fill=WHITE, stroke=None, opacity=0.6)
    return s


def generate(emit):
    emit("Img", "DayCard", day_card(*DAY_CARD), "daily reward day card (200x236, drawn at its size)")
    emit("Img", "DayCardBig", day_card(*DAY_CARD_BIG, big=True), "daily reward seventh-day card (640x300)")
    emit("Img", "DayToday", today_frame(*DAY_CARD), "glowing frame around the day on offer (200x236)")
    emit("Img", "DayTodayBig", today_frame(*DAY_CARD_BIG), "glowing frame around the seventh day on offer")
    emit("Img", "DayTaken", taken_mark(), "daily reward taken mark: dimmed disk and a green tick")
    emit("Img", "PassBar", bar_track(), "battle pass bar track (802x44; the fill runs at x 27..775)")
    emit("Img", "PassBarFill", bar_fill(), "battle pass bar fill, gold (748x24, a horizontal fill)")
    emit("Img", "PassPin", bar_pin(), "battle pass level marker on the bar")
