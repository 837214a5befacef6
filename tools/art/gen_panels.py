#!/usr/bin/env python3
"""Writes the match screens' panel templates: assets/UIPanel/{GamePanel,TryTipsPanel,GameOverPanel}.json.

The layout is code here so the three screens share one kit (bars, cards, buttons, labels) and
stay on the 720 x 1280 portrait canvas of assets/STYLE.md. Run it, look at the screens
(`snooze-tool preview UIPanel/<name> out.png`, or the sandbox's screenshots), commit both.
The match code finds controls by object name; child order matters where a comment says so.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "UIPanel")

OUTLINE = "#1a1426"
NIGHT = "#141831"
MOON = "#f4e9c8"
LAMP = "#ffd66b"
ICE = "#7fd6ff"
LILAC = "#b89cf0"
WHITE = "#ffffff"


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchor": list(anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "size": list(size)}


def stretch():
    return {"type": "RectTransform", "stretch": True}


def node(name, *components, children=None, active=True):
    n = {"name": name, "components": list(components)}
    if not active:
        n["active"] = False
    if children:
        n["children"] = children
    return n


def image(sprite=None, color=None, alpha=None, target=False, **extra):
    c = {"type": "Image", "raycastTarget": target}
    if sprite:
        c["sprite"] = "Img/" + sprite
    if color:
        c["color"] = color
    if alpha is not None:
        c["alpha"] = alpha
    c.update(extra)
    return c


def text(t, size=32, color=WHITE, align="MiddleCenter", **extra):
    c = {"type": "Text", "text": t, "fontSize": size, "alignment": align, "color": color}
    c.update(extra)
    return c


def label(name, t, anchor=(0.5, 0.5), pos=(0, 0), size=(300, 50), font=32, color=WHITE, align="MiddleCenter"):
    return node(name, rect(anchor, pos, size), text(t, font, color, align))


def button(name, sprite, anchor, pos, size, caption=None, font=34, children=None, color=WHITE):
    kids = []
    if caption:
        kids.append(node("Text", stretch(), text(caption, font, color)))
    kids += children or []
    return node(name, rect(anchor, pos, size), image(sprite, target=True), {"type": "Button"}, children=kids)


def card(name, size, title, body, active=False, light=True):
    """A dialog or settings card: a panel, a title ribbon on its top edge, then its body."""
    w, h = size
    kids = [node("Ribbon", rect((0.5, 1), (0, 4), (400, 100)), image("PanelTitle"),
                 children=[node("Title", rect((0.5, 0.5), (0, 6), (380, 70)), text(title, 40, WHITE))])]
    return node(name, rect((0.5, 0.5), (0, 0), size), image("PanelBgLight" if light else "PanelBg", target=True),
                children=kids + body, active=active)


# --- the match panel ----------------------------------------------------------------------------

def game_panel():
    top = node("TopBar", {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                          "anchoredPosition": [0, 0], "sizeDelta": [0, 108]},
               image(color=NIGHT, alpha=0.72))
    photos, names = [], []
    for i in range(6):
        x = (i - 2.5) * 114
        mine = i == 5
        # Children by position: 0 the portrait, 1 the cross mark.
        frame = image("PhotoFrameMe" if mine else "PhotoFrame")
        photos.append(node(f"Slot{i}", rect((0.5, 0.5), (x, 0), (104, 104)), frame,
                           children=[node("img_Photo", rect((0.5, 0.5), (0, 2), (84, 84)), image("Photo1")),
                                     node("obj_X", rect((0.5, 0.5), (0, 0), (92, 92)), image("Cross"), active=False)]))
        names.append(label(f"Name{i}", "我" if mine else f"对手{i + 1}", pos=(x, 0), size=(110, 30), font=22,
                           color=LAMP if mine else MOON))
    purse = []
    for side, icon, name, colour in ((-1, "IconCoin", "txt_Money", LAMP), (1, "IconPower", "txt_Power", ICE)):
        purse.append(node(f"Purse{'Coin' if side < 0 else 'Power'}", rect((0.5, 1), (side * 170, -326), (250, 64)),
                          image("PursePill"),
                          children=[node("Icon", rect((0, 0.5), (34, 0), (48, 48)), image(icon)),
                                    node(name, rect((0.5, 0.5), (22, 0), (170, 56)), text("50", 36, colour))]))
    props = []
    for i in range(3):
        # Child 0 is the count badge with the count label: the panel reads it by position.
        props.append(button(f"btn_Prop{i}", f"Prop{i}", (0.5, 0.5), (0, 180 - i * 124), (96, 96), children=[
            node("Num", rect((1, 0), (-4, 6), (46, 40)), image("CountBadge"),
                 children=[node("txt", stretch(), text("1", 26, WHITE))])]))
    props.append(button("btn_fixDoor", "RepairButton", (0.5, 0.5), (0, -196), (104, 104), children=[
        node("Caption", rect((0.5, 0), (0, -14), (140, 30)), text("修门", 22, MOON))]))
    # The player's door's health, under the coins once the player lies down (DangerSigns).
    door_bar = node("obj_DoorBar", rect((0.5, 1), (-170, -380), (250, 34)), active=False, children=[
        node("Icon", rect((0, 0.5), (22, 0), (44, 22)), image("Door0")),
        node("Track", rect((0.5, 0.5), (22, 0), (190, 20)), image("BloodBg")),
        node("img_DoorFill", rect((0.5, 0.5), (22, 0), (186, 14)),
             image("BloodFillDoor", imageType="Filled", fillMethod="Horizontal", fillAmount=1)),
    ])
    return node("GamePanel", stretch(), {"type": "GamePanel", "panelType": "Normal"},
                {"type": "DangerSigns"}, {"type": "MatchGuide"}, children=[
        top,
        button("btn_Back", "BtnBack", (0, 1), (58, -54), (84, 84)),
        label("txt_Round", "当前波次：1", (0.5, 1), (0, -54), (420, 60), 36),
        button("btn_System", "BtnSetting", (1, 1), (-58, -54), (84, 84)),
        node("obj_Roles", rect((0.5, 1), (0, -166), (700, 110)), children=photos),
        node("txt_name", rect((0.5, 1), (0, -240), (700, 30)), children=names),
        *purse,
        door_bar,
        node("txt_Time", rect((0.5, 1), (0, -470), (320, 150)), text("30", 130, "#ffe680")),
        node("obj_Prop", rect((1, 0.5), (-74, -20), (120, 520)), children=props, active=False),
        # First-match guidance: the arrow toward a free room, turned by MatchGuide.
        node("img_GuideArrow", rect((0.5, 0.5), (0, 0), (88, 88)), image("GuideArrow"), active=False),
        # The red edges when the player's door breaks; its sound is the alarm.
        node("img_EdgeFlash", stretch(), image("EdgeFlash", alpha=0), {"type": "AudioSource"}),
        # The click effect over a pressed prop, drawn above everything of the panel.
        node("trs_Click", rect((0.5, 0.5), (0, 0), (150, 150)), image("ClickRing"),
             {"type": "CanvasGroup", "alpha": 0, "interactable": False, "blocksRaycasts": False}),
    ])


# --- the tips overlay ---------------------------------------------------------------------------

def toggle_row(name, caption, y):
    return [label(f"Label{caption}", caption, pos=(-110, y), size=(180, 60), font=36, color=OUTLINE),
            node(name, rect((0.5, 0.5), (110, y), (128, 64)), image("ToggleOn", target=True),
                 {"type": "Toggle", "graphic": f"obj_System/{name}/Off", "isOn": False},
                 children=[node("Off", stretch(), image("ToggleOff"))])]


def tips_panel():
    system = card("obj_System", (520, 440), "设置",
                  toggle_row("tog_CloseMusic", "音乐", 70) + toggle_row("tog_CloseSound", "音效", -40) +
                  [label("Hint", "点击空白处关闭", pos=(0, -150), size=(460, 40), font=24, color="#6e4228")])
    gift = card("_GiftObj", (560, 620), "神秘礼物", [
        node("Glow", rect((0.5, 0.5), (0, 90), (420, 420)), image("Light"), {"type": "Img_Hurt"}),
        node("img_Gift", rect((0.5, 0.5), (0, 90), (170, 170)), image("Gift")),
        label("Body", "送你一座随机建筑，放进你的房间", pos=(0, -60), size=(480, 90), font=30, color=OUTLINE),
        button("btnLookV", "BtnGreen", (0.5, 0.5), (0, -170), (320, 96), "立即领取", 38),
        label("Note", "免费，无需看视频，马上到账", pos=(0, -250), size=(480, 36), font=22, color="#6e4228"),
    ])
    prop = card("_PropGamePanel", (560, 620), "道具用完了", [
        node("Glow", rect((0.5, 0.5), (0, 90), (420, 420)), image("Light"), {"type": "Img_Hurt"}),
        node("img_iconProp", rect((0.5, 0.5), (0, 90), (150, 150)), image("Prop0")),
        label("Body", "再领一个，这一局马上能用", pos=(0, -60), size=(480, 90), font=30, color=OUTLINE),
        button("btn_GetProp", "BtnYellow", (0.5, 0.5), (0, -170), (320, 96), "免费领取", 38, color=OUTLINE),
        label("Note", "免费，无需看视频，马上到账", pos=(0, -250), size=(480, 36), font=22, color="#6e4228"),
    ])
    tip = node("obj_Tip", rect((0.5, 0.5), (0, -40), (600, 84)), image("TipBubble"),
               children=[node("txt_Tipstxt", rect((0.5, 0.5), (0, 2), (560, 70)), text("", 36, WHITE))])
    return node("TryTipsPanel", stretch(), {"type": "TryTipsPanel", "panelType": "Fix"},
                {"type": "AudioSource", "clip": "Music/MainMusic", "loop": True, "volume": 0.6, "playOnAwake": True},
                children=[node("img_Bg", stretch(), image(color="#0b0d1c", alpha=0)),
                          system, gift, prop,
                          button("btn_no", "BtnClose", (0.5, 0.5), (262, 292), (80, 80)),
                          tip])


# --- the game-over screen -----------------------------------------------------------------------

def game_over_panel():
    def reward_button(name, sprite, y, caption, colour):
        return button(name, sprite, (0.5, 0.5), (0, y), (420, 112), children=[
            node("Text", rect((0.5, 0.5), (0, 16), (400, 50)), text(caption, 38, colour)),
            node("txt_Amount", rect((0.5, 0.5), (0, -24), (400, 34)), text("+200金币", 26, colour))])
    return node("GameOverPanel", stretch(), image(color="#0b0d1c", alpha=0.78, target=True),
                {"type": "GameOverPanel", "panelType": "Normal"}, {"type": "AudioSource"},
                children=[
                    node("Card", rect((0.5, 0.5), (0, -10), (640, 860)), image("PanelBg")),
                    node("Ribbon", rect((0.5, 0.5), (0, 420), (520, 130)), image("PanelTitle"),
                         children=[node("txt_title", rect((0.5, 0.5), (0, 8), (480, 80)), text("游戏结束", 54, WHITE))]),
                    node("IconFrame", rect((0.5, 0.5), (0, 282), (150, 150)), image("PhotoFrameMe"),
                         children=[node("img_icon", rect((0.5, 0.5), (0, 2), (122, 122)), image("Photo1"))]),
                    # The match's story: a record badge by the portrait, the wave and time, why it was lost.
                    label("txt_Record", "新纪录", pos=(158, 322), size=(150, 48), font=34, color=LAMP),
                    label("txt_Wave", "到达波次：1", pos=(-130, 182), size=(260, 40), font=30, color=MOON),
                    label("txt_MatchTime", "本局用时：0:00", pos=(130, 182), size=(260, 40), font=30, color=MOON),
                    label("txt_Reason", "", pos=(0, 142), size=(580, 34), font=26, color="#ff8fb1"),
                    label("Caption", "本局奖励", pos=(0, 105), size=(400, 44), font=30, color=MOON),
                    node("img_light", rect((0.5, 0.5), (0, 0), (440, 440)), image("Light")),
                    node("img_money", rect((0.5, 0.5), (-100, 10), (150, 150)), image("God")),
                    node("img_Spmoney", rect((0.5, 0.5), (100, 10), (136, 136)), image("Mb"),
                         children=[node("txt_Spmoney", rect((0.5, 0), (0, -26), (140, 50)), text("0", 40, LILAC))]),
                    reward_button("btn_double", "BtnYellow", -165, "双倍领取", OUTLINE),
                    reward_button("btn_Next", "BtnBlue", -290, "领取", WHITE),
                    button("btn_Share", "BtnGreen", (0.5, 0.5), (0, -385), (200, 64), "分享", 30),
                ])


def main():
    for name, tree in (("GamePanel", game_panel()), ("TryTipsPanel", tips_panel()),
                       ("GameOverPanel", game_over_panel())):
        with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(tree, f, ensure_ascii=False, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
