#!/usr/bin/env python3
"""Writes the loading screen's and the main menu's templates: assets/UIPanel/{LoadPanel,MainPanel}.json.

Same kit and canvas as the match screens (gen_panels.py). The loading screen finds its parts by
child position (comments mark the places that matter); the main menu by object name.
Look at them with `snooze-tool preview UIPanel/LoadPanel out.png` and in a Phone's screenshots.
"""
import json
import os

from gen_panels import (OUT, OUTLINE, NIGHT, MOON, LAMP, ICE, LILAC, WHITE, rect, stretch, node, image, text, label,
                        button, card)

CREAM_INK = "#6e4228"


def skin_picture(n):
    return {"type": "Image", "raycastTarget": False, "sprite": f"RoleBg/R{n}", "preserveAspect": True}


def title(y, big=92):
    # A dark copy under the name keeps it readable over the moon.
    return [label("LogoShade", "Snooze Siege", (0.5, 1), (5, y - 5), (680, 120), big, OUTLINE),
            label("Logo", "Snooze Siege", (0.5, 1), (0, y), (680, 120), big, LAMP),
            label("Sub", "梦乡保卫战", (0.5, 1), (0, y - 92), (500, 64), 46, MOON)]


# --- the loading screen ------------------------------------------------------------------------

def load_panel():
    tips_lines = ["倒计时结束前跑进房间躺上床，不然就输啦", "床每秒都产金币，先升床再造炮台",
                  "门被打坏前记得修门，发电机让高级建筑有电"]
    tips_kids = [
        # 0: the start button; its child 0 is the countdown label.
        node("btn_Start", rect((0.5, 0.5), (0, -236), (360, 104)), image("BtnYellow", target=True),
             {"type": "Button"},
             children=[node("txt_time", stretch(), text("3", 44, OUTLINE))]),
        # 1: the ribbon with the page's title.
        node("Ribbon", rect((0.5, 1), (0, 4), (420, 104)), image("PanelTitle"),
             children=[node("Title", rect((0.5, 0.5), (0, 6), (380, 70)), text("温馨提示", 42, WHITE))]),
        # 2..4: the tips.
    ]
    for i, line in enumerate(tips_lines):
        tips_kids.append(node(f"Tip{i}", rect((0.5, 0.5), (0, 196 - i * 110), (540, 96)),
                              image(color="#e9dcb4"),
                              children=[node("Dot", rect((0, 0.5), (34, 0), (36, 36)), image("Star")),
                                        node("Text", rect((0.5, 0.5), (24, 0), (460, 90)),
                                             text(line, 28, OUTLINE, "MiddleLeft"))]))
    # 5: the toggle ("I have read the notes"); child 2 is the notes link btn_Scrall.
    tips_kids.append(node("toggle", rect((0.5, 0.5), (-150, -122), (44, 44)), image("StarEmpty", target=True),
                          {"type": "Toggle", "graphic": "tips/toggle/Check", "isOn": True},
                          children=[node("Check", stretch(), image("Check")),
                                    node("Label", rect((0, 0.5), (141, 0), (170, 44)),
                                         text("我已阅读", 26, CREAM_INK, "MiddleLeft")),
                                    node("btn_Scrall", rect((0, 0.5), (272, 0), (170, 48)),
                                         image(color="#ffffff", alpha=0, target=True), {"type": "Button"},
                                         children=[node("Text", stretch(), text("《游戏须知》", 26, "#3d8fd9"))])]))
    tips = node("tips", rect((0.5, 0.5), (0, -30), (620, 700)), image("PanelBgLight", target=True),
                children=tips_kids)

    notes = ("这是一款完全离线的单机游戏：不联网、不收集个人信息，存档只保存在本机。"
             "\n\n每晚的怪物会越来越强，合理分配金币和电力，守住你的床！")
    read_page = node("readLoad", stretch(), image(color=NIGHT, alpha=0.8, target=True), children=[
        node("Card", rect((0.5, 0.5), (0, 0), (600, 640)), image("PanelBgLight", target=True), children=[
            node("Body", stretch(), children=[
                node("Content", stretch(), children=[
                    node("Text", rect((0.5, 0.5), (0, 70), (520, 360)), text(notes, 28, OUTLINE, "UpperLeft")),
                    button("btn_Read", "BtnGreen", (0.5, 0.5), (-130, -220), (220, 84), "我知道了", 32),
                    button("btn_NoRead", "BtnGrey", (0.5, 0.5), (130, -220), (220, 84), "关闭", 32),
                ]),
            ]),
            node("Ribbon", rect((0.5, 1), (0, 4), (420, 104)), image("PanelTitle"),
                 children=[node("Title", rect((0.5, 0.5), (0, 6), (380, 70)), text("游戏须知", 42, WHITE))]),
        ]),
    ])
    bar = node("_slider", rect((0.5, 0), (0, 210), (560, 40)), image("LoadBarBg"),
               {"type": "ProgressBar", "fill": "_slider/Fill", "minValue": 0, "maxValue": 1, "value": 0},
               children=[node("Fill", stretch(), image("LoadBarFill", imageType="Filled", fillMethod="Horizontal",
                                                       fillAmount=0)),
                         node("Caption", rect((0.5, 1), (0, 44), (560, 44)), text("正在进入梦乡……", 30, MOON))])
    return node("LoadPanel", stretch(), image(color=NIGHT, target=True),
                {"type": "LoadMainPanel", "panelType": "Normal"},
                children=[
                    # 0: the night art.
                    node("img_Night", stretch(), image("MenuBg"), children=[
                        node("Stage", rect((0.5, 0), (0, 330), (540, 180)), image("MenuStage")),
                        node("Kid", {"type": "RectTransform", "anchor": [0.5, 0], "pivot": [0.5, 0],
                                     "anchoredPosition": [0, 380], "size": [256, 320]}, skin_picture(1)),
                        node("Ghost", rect((0, 0), (140, 640), (140, 140)), image("Monster1")),
                        node("Imp", rect((1, 0), (-130, 700), (120, 120)), image("Monster3")),
                        node("Zzz", rect((0.5, 0), (140, 690), (64, 64)), image("Zzz")),
                    ]),
                    # 1: the loading bar.
                    bar,
                    # 2: the title.
                    node("Title", stretch(), children=title(-170)),
                    # 3: the backdrop of the tips page.
                    node("obj_BG", stretch(), image(color=NIGHT, alpha=0.72, target=True)),
                    # 4: the tips page.
                    tips,
                    # 5: the notes page (opened from the toggle's link).
                    read_page,
                    label("Version", "离线版 · 存档保存在本机", (0.5, 0), (0, 40), (600, 36), 22, LILAC),
                ])


# --- the main menu ------------------------------------------------------------------------------

def round_icon(name, sprite, anchor, pos, caption, children=None):
    return node(name, rect(anchor, pos, (112, 112)), image(color="#ffffff", alpha=0, target=True),
                {"type": "Button"},
                children=[node("Icon", rect((0.5, 0.5), (0, 10), (96, 96)), image(sprite), children=children or []),
                          node("Caption", rect((0.5, 0), (0, -14), (150, 36)), text(caption, 26, WHITE))])


def mode_toggle(name, sprite, x, caption, body, on):
    return node(name, rect((0.5, 0.5), (x, -10), (250, 330)), image("PanelBg", target=True),
                {"type": "Toggle", "graphic": f"obj_com/{name}/Mark", "isOn": on, "group": "obj_com"},
                children=[node("Picture", rect((0.5, 0.5), (0, 60), (128, 128)), image(sprite)),
                          node("Name", rect((0.5, 0.5), (0, -34), (230, 50)), text(caption, 36, LAMP)),
                          node("Body", rect((0.5, 0.5), (0, -100), (220, 80)), text(body, 24, MOON)),
                          node("Mark", stretch(), image("ModeFrame"))])


def main_panel():
    purse = []
    for i, (icon, name, colour) in enumerate((("IconCoin", "txt_money", LAMP), ("IconToken", "txt_rare", LILAC))):
        purse.append(node(f"Purse{i}", rect((0, 1), (150 + i * 240, -64), (220, 64)), image("PursePill"),
                          children=[node("Icon", rect((0, 0.5), (32, 0), (48, 48)), image(icon)),
                                    node(name, rect((0.5, 0.5), (20, 0), (150, 56)), text("0", 34, colour))]))
    notice_text = "欢迎来到梦乡保卫战！"  # the game shows the text of Config/Notice.json
    chooser = node("obj_com", rect((0.5, 0.5), (0, 0), (620, 560)), image("PanelBgLight", target=True),
                   {"type": "MenuCard"}, {"type": "ToggleGroup", "allowSwitchOff": False},
                   children=[
                       node("Ribbon", rect((0.5, 1), (0, 4), (420, 104)), image("PanelTitle"),
                            children=[node("Title", rect((0.5, 0.5), (0, 6), (380, 70)), text("选择模式", 42, WHITE))]),
                       mode_toggle("tog_con", "ModeNormal", -150, "普通模式", "和五个对手比谁撑到最后", True),
                       mode_toggle("tog_endless", "ModeEndless", 150, "无尽模式", "独自坚守，挑战最高波次", False),
                       label("Hint", "点击空白处关闭", pos=(0, -222), size=(460, 40), font=24, color=CREAM_INK),
                       button("btn_close", "BtnClose", (1, 1), (-20, -20), (80, 80)),
                   ])
    notice = node("obj_notice", stretch(), image(color=NIGHT, alpha=0.78, target=True), {"type": "MenuCard"},
                  children=[node("Card", rect((0.5, 0.5), (0, 0), (620, 660)), image("PanelBgLight", target=True),
                                 children=[
                                     node("Ribbon", rect((0.5, 1), (0, 4), (420, 104)), image("PanelTitle"),
                                          children=[node("Title", rect((0.5, 0.5), (0, 6), (380, 70)),
                                                         text("公告", 42, WHITE))]),
                                     node("txt_notice", rect((0.5, 0.5), (0, 30), (520, 400)),
                                          text(notice_text, 30, OUTLINE, "UpperLeft")),
                                     button("btn_link", "BtnBlue", (0.5, 0.5), (0, -230), (360, 96), "查看完整公告", 34,
                                            children=[]),
                                     button("btn_closeNotice", "BtnClose", (1, 1), (-20, -20), (80, 80)),
                                 ])])
    # The link carries the component that opens the notice document.
    notice["children"][0]["children"][2]["components"].append({"type": "TextYingShi"})
    left = [round_icon("btn_notice", "MenuNotice", (0, 1), (76, -240), "公告",
                       children=[node("Badge", rect((1, 1), (-10, -10), (32, 32)), image("Badge"))]),
            round_icon("btn_ranking", "MenuRank", (0, 1), (76, -400), "纪录"),
            round_icon("btn_addtable", "MenuDesk", (0, 1), (76, -560), "桌面"),
            round_icon("btn_share", "MenuShare", (0, 1), (76, -720), "分享")]
    right = [round_icon("btn_shop", "MenuShop", (1, 1), (-76, -240), "商店"),
             round_icon("btn_war", "MenuPass", (1, 1), (-76, -400), "战令"),
             round_icon("btn_cloth", "MenuCloth", (1, 1), (-76, -560), "衣橱")]
    return node("MainPanel", stretch(), image("MenuBg", target=True),
                {"type": "MainPanel", "panelType": "Normal"},
                children=[
                    node("TopBar", {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
                                    "pivot": [0.5, 1], "anchoredPosition": [0, 0], "sizeDelta": [0, 128]},
                         image(color=NIGHT, alpha=0.6)),
                    *purse,
                    button("btn_audioSet", "BtnSetting", (1, 1), (-60, -64), (84, 84)),
                    node("Title", stretch(), children=title(-170, 84)),
                    node("Stage", rect((0.5, 0), (0, 420), (540, 180)), image("MenuStage")),
                    # The selected skin stands on the rug (the size is the picture's own, set by the code).
                    node("img_SelectIcon", {"type": "RectTransform", "anchor": [0.5, 0], "pivot": [0.5, 0],
                                            "anchoredPosition": [0, 455], "size": [320, 400]}, skin_picture(1)),
                    node("ImgUp", rect((0, 0), (200, 860), (120, 120)), image("Monster1")),
                    node("ImgDown", rect((1, 0), (-200, 800), (72, 72)), image("Zzz"),
                         children=[node("Glow", rect((0.5, 0.5), (0, 0), (110, 110)), image("Light", alpha=0))]),
                    node("RoundPill", rect((0.5, 0), (0, 330), (360, 60)), image("PursePill"),
                         children=[node("txt_Round", stretch(), text("最高波次：0", 32, LAMP))]),
                    *left, *right,
                    button("btn_pattern", "BtnBlue", (0.5, 0), (0, 230), (300, 84), None,
                           children=[node("txt_mode", rect((0.5, 0.5), (22, 0), (230, 70)), text("普通模式", 34, WHITE)),
                                     node("Icon", rect((0, 0.5), (10, 0), (64, 64)), image("MenuMode"))]),
                    button("btn_start", "BtnYellow", (0.5, 0), (0, 110), (440, 124), "开始游戏", 52, color=OUTLINE),
                    chooser,
                    notice,
                ])


def main():
    for name, tree in (("LoadPanel", load_panel()), ("MainPanel", main_panel())):
        with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(tree, f, ensure_ascii=False, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
