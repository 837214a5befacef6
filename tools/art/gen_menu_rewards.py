#!/usr/bin/env python3
"""Writes the daily login reward's and the battle pass's templates:
assets/UIPanel/LogPanel.json, assets/UIPanel/WarPanel.json and assets/UiPrefab/War_obj.json.

Built from the match screens' kit (gen_panels.py) on the 720 x 1280 portrait canvas. Run it, look
at the screens (`snooze-tool preview UIPanel/LogPanel out.png`), commit both. The code finds
controls by object name; child order matters where a comment says so.
"""
import json
import os

from gen_panels import OUT, OUTLINE, MOON, LAMP, LILAC, WHITE, rect, stretch, node, image, text, label, button

HERE = os.path.dirname(os.path.abspath(__file__))
PREFAB_OUT = os.path.join(HERE, "..", "..", "assets", "UiPrefab")
MINT = "#7fe0a0"
DIM = "#0b0d1c"

# The battle pass bar: the markers sit at mark / 3250 * BAR_LENGTH + BAR_START inside the track.
BAR_LENGTH = 748
BAR_START = 27
BAR_SCALE = 0.82
# The seventh day's picture is 2.5 times its sprite (a 128 x 160 card: 320 x 400); drawn at this.
SEVENTH_PICTURE_SCALE = 0.6  # the 802 px track drawn 658 px wide on the 720 px screen


# --- daily login ----------------------------------------------------------------------------------

def day_slot(i, pos, big=False):
    """One day: its card, the day caption, the picture (child 0 of it: the taken mark), the reward's
    kind (txt_Text2) and amount (txt_Text1), and the frame shown on the day on offer."""
    size = (640, 300) if big else (200, 236)
    taken = node("img_Taken", rect((0.5, 0.5), (0, 0), (220, 220) if big else (112, 112)), image("DayTaken"),
                 active=False)
    picture = node("img_Icon", rect((0.5, 0.5), (0, 0), (96, 96)), image("God", preserveAspect=True),
                   children=[taken])
    if big:
        # The seventh picture is sized by the code (its sprite x 2.5); this holder draws it smaller.
        holder = node("Picture", rect((0.5, 0.5), (-160, -4), (10, 10)), children=[picture])
        holder["scale"] = SEVENTH_PICTURE_SCALE
        kids = [holder,
                label("txt_Day", f"第{i + 1}天", pos=(120, 96), size=(340, 44), font=32, color=LAMP),
                label("Hint", "连续签到七天的大奖", pos=(120, 50), size=(340, 34), font=22, color=LILAC),
                label("txt_Text2", "", pos=(120, -14), size=(340, 56), font=40, color=MOON),
                label("txt_Text1", "", pos=(120, -76), size=(340, 56), font=40, color=LAMP)]
    else:
        kids = [label("txt_Day", f"第{i + 1}天", pos=(0, 92), size=(180, 36), font=26, color=LAMP),
                node("Picture", rect((0.5, 0.5), (0, 12), (10, 10)), children=[picture]),
                label("txt_Text2", "", pos=(0, -58), size=(190, 34), font=24, color=MOON),
                label("txt_Text1", "", pos=(0, -92), size=(190, 36), font=30, color=LAMP)]
    kids.append(node("img_Today", stretch(), image("DayTodayBig" if big else "DayToday"), active=False))
    return node(f"Day{i}", rect((0.5, 0.5), pos, size), image("DayCardBig" if big else "DayCard"), children=kids)


def log_panel():
    days = [day_slot(i, ((i % 3 - 1) * 212, 292 - (i // 3) * 252)) for i in range(6)]
    days.append(day_slot(6, (0, -250), big=True))

    def take_button(name, sprite, x, caption, colour):
        return button(name, sprite, (0.5, 0.5), (x, -470), (280, 104), caption, 40, color=colour)
    # obj_Sheet holds the whole card: it pops in when the panel is shown, over the still backdrop.
    return node("LogPanel", stretch(), image(color=DIM, alpha=0.78, target=True),
                {"type": "LogPanel", "panelType": "Fix"}, children=[node("obj_Sheet", stretch(), children=[
                    node("Card", rect((0.5, 0.5), (0, -10), (690, 1130)), image("PanelBg")),
                    node("Ribbon", rect((0.5, 0.5), (0, 545), (520, 130)), image("PanelTitle"),
                         children=[node("Title", rect((0.5, 0.5), (0, 8), (480, 80)), text("每日签到", 54, WHITE))]),
                    label("Subtitle", "每天来领一份礼物，断签从第1天重新开始", pos=(0, 450), size=(640, 40), font=26,
                          color=MOON),
                    # Children by position: the seven days in order.
                    node("obj_Days", rect((0.5, 0.5), (0, 0), (680, 900)), children=days),
                    take_button("btn_Get", "BtnBlue", -150, "领取", WHITE),
                    take_button("btn_Doule", "BtnYellow", 150, "双倍领取", OUTLINE),
                ])])


# --- battle pass ----------------------------------------------------------------------------------

def war_panel():
    # Children by position: the track's first child is the fill (img_sliderEx), then one marker per
    # level in level order (the code places them by the levels' marks).
    pins = [node(f"Pin{k}", rect((0, 0.5), (BAR_START, 2), (30, 46), pivot=(0.5, 0)), image("PassPin"),
                 children=[label("Lv", str(k + 1), (0.5, 0), (0, -42), (60, 30), 24, MOON)]) for k in range(10)]
    fill = node("img_sliderEx", rect((0, 0.5), (BAR_START, 0), (BAR_LENGTH, 24), pivot=(0, 0.5)),
                image("PassBarFill", imageType="Filled", fillMethod="Horizontal", fillAmount=0))
    track = node("obj_Bar", dict(rect((0.5, 0.5), (0, 10), (BAR_LENGTH + 2 * BAR_START, 44))),
                 image("PassBar"), children=[fill] + pins)
    track["scale"] = BAR_SCALE
    header = node("Header", rect((0.5, 1), (0, -330), (690, 330)), image("PanelBg"), children=[
        label("ExCaption", "战令经验", pos=(-170, 118), size=(300, 34), font=24, color=LILAC),
        label("txt_Ex", "0", pos=(-170, 76), size=(300, 54), font=46, color=LAMP),
        label("CountCaption", "今日领取次数", pos=(170, 118), size=(300, 34), font=24, color=LILAC),
        label("txt_Count", " 3 / 3", pos=(170, 76), size=(300, 54), font=46, color=MOON),
        track,
        button("btn_Look", "BtnGreen", (0.5, 0.5), (0, -104), (340, 92), "领取经验 +50", 34),
    ])
    scroll = node("Scroll", rect((0.5, 1), (0, -512), (690, 750), pivot=(0.5, 1)),
                  image(color=DIM, alpha=0.35, target=True), {"type": "RectMask2D"},
                  {"type": "ScrollRect", "content": "Scroll/Content", "vertical": True, "horizontal": False},
                  children=[node("Content", {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
                                             "pivot": [0.5, 1], "sizeDelta": [0, 0]},
                                 {"type": "VerticalLayoutGroup", "padding": [25, 25, 14, 14], "spacing": 12,
                                  "controlChildWidth": True, "fitContent": True})])
    return node("WarPanel", stretch(), image("MenuBg", target=True), {"type": "WarPanel", "panelType": "Fix"},
                children=[
                    node("Shade", stretch(), image(color=DIM, alpha=0.45)),
                    node("Ribbon", rect((0.5, 1), (0, -70), (460, 118)), image("PanelTitle"),
                         children=[node("Title", rect((0.5, 0.5), (0, 8), (420, 76)), text("战令", 50, WHITE))]),
                    button("btn_back", "BtnBack", (0, 1), (58, -70), (84, 84)),
                    header,
                    scroll,
                ])


def war_entry():
    # The claim button starts in the look of a level not reached yet (its colours are remembered);
    # the tick under it shows once it is hidden (claimed).
    claimed = node("Claimed", rect((1, 0.5), (-104, 0), (170, 76)), children=[
        node("Tick", rect((0.5, 0.5), (-50, 0), (48, 48)), image("Check")),
        label("Text", "已领取", pos=(22, 0), size=(110, 40), font=28, color=MINT)])
    claim = node("btn_Get", rect((1, 0.5), (-104, 0), (176, 78)), image("BtnGreen", color="#6c7080", target=True),
                 {"type": "Button"},
                 children=[node("txt_Get", rect((0.5, 0.5), (0, 3), (170, 60)), text("经验不足", 30, "#c9cbe0"))])
    return node("War_obj", rect((0.5, 0.5), (0, 0), (640, 156)), image("GoodsCard"), {"type": "War_obj"}, children=[
        label("txt_lv", "0", (0, 0.5), (68, 14), (120, 50), 40, LAMP),
        label("LvCaption", "经验", (0, 0.5), (68, -30), (120, 30), 22, LILAC),
        node("IconFrame", rect((0, 0.5), (196, 0), (118, 118)), image("IconFrame"),
             children=[node("img_icon", rect((0.5, 0.5), (0, 0), (86, 86)), image("God", preserveAspect=True))]),
        node("txt_des", rect((0, 0.5), (272, 0), (190, 110), pivot=(0, 0.5)), text("", 28, MOON, "MiddleLeft")),
        claimed,
        claim,
    ])


def write(folder, name, tree):
    with open(os.path.join(folder, name + ".json"), "w", encoding="utf-8") as f:
        json.dump(tree, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    write(OUT, "LogPanel", log_panel())
    write(OUT, "WarPanel", war_panel())
    write(PREFAB_OUT, "War_obj", war_entry())


if __name__ == "__main__":
    main()
