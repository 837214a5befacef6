#!/usr/bin/env python3
"""Writes the wardrobe and the special shop: assets/UIPanel/{ClothPanel,SpecialShopPanel}.json,
assets/UiPrefab/SelectRole_obj.json (one skin's entry) and assets/Anim/ClothRole.json (the
wardrobe's preview: each skin steps in place).

Built on the match screens' kit (gen_panels.py) and the 720 x 1280 canvas of assets/STYLE.md.
Run it, look at the screens (`snooze-tool preview UIPanel/ClothPanel out.png`), commit both.
The code finds controls by name; the child order of a skin button, of an entry and of the shop's
root matters (commented where it does).
"""
import json
import os

from gen_panels import LAMP, MOON, NIGHT, OUTLINE, WHITE, button, image, label, node, rect, stretch, text

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "..", "assets")
SKINS = 10


def write(folder, name, tree):
    with open(os.path.join(ASSETS, folder, name + ".json"), "w", encoding="utf-8") as f:
        json.dump(tree, f, ensure_ascii=False, indent=1)
        f.write("\n")


# --- the preview's animation set ----------------------------------------------------------------

def cloth_role_anim():
    # Standing, a step, standing, the other step: the skin marks time on the spot.
    states = [{"name": f"Role{n}", "when": f"Role{n}",
               "frames": [f"Img/R{n}", f"Img/R{n}_0", f"Img/R{n}", f"Img/R{n}_1"], "fps": 4, "loop": True}
              for n in range(1, SKINS + 1)]
    return {"parameters": [f"Role{n}" for n in range(1, SKINS + 1)], "states": states, "default": "Role1"}


# --- one skin's entry ---------------------------------------------------------------------------

def select_role_obj():
    # Children by position: 0 icon, 1 select button (0 the `look` face, 1 the `use` face), 2 txtTime.
    face_look = node("look", stretch(), image("BtnFree"), children=[
        node("Text", rect((0.5, 0.5), (8, 2), (60, 30)), text("解锁", 20, WHITE))])
    face_use = node("use", stretch(), children=[node("Text", stretch(), text("查看", 20, OUTLINE))])
    return node("SelectRole_obj", rect((0.5, 0), (0, -6), (132, 90), pivot=(0.5, 1)),
                image(color=NIGHT, alpha=0.82), {"type": "SelectRole_obj"}, children=[
                    # The icon is sized by code (0.51 of the large picture); the node scale fits it in.
                    {"name": "img_icon", "scale": 0.2, "components": [
                        rect((0, 0), (24, 24), (160, 200)),
                        {"type": "Image", "sprite": "RoleBg/R1", "preserveAspect": True, "raycastTarget": False}]},
                    node("btn_select", rect((1, 0), (-42, 24), (76, 40)), image("BtnGreen", target=True),
                         {"type": "Button"}, children=[face_look, face_use]),
                    node("txtTime", rect((0.5, 1), (0, -18), (128, 30)), text("看广告获取", 20, MOON, wrap=False)),
                ])


# --- the wardrobe -------------------------------------------------------------------------------

def skin_button(n, x, y):
    # Children by position: 0 selection frame, 1 portrait, 2 selected-but-locked mark,
    # 3 locked cover, 4 lock mark (the entry is added as child 5 by code).
    return node(f"btn_Role{n}", rect((0.5, 0.5), (x, y), (124, 156)), image("PanelBg", target=True),
                {"type": "Button"}, children=[
                    node("img_Select", rect((0.5, 0.5), (0, 0), (140, 172)), image(color=LAMP)),
                    node("img_Role", rect((0.5, 0.5), (0, 0), (116, 148)), image(f"Role{n}")),
                    node("img_LookMark", rect((1, 1), (-24, -18), (56, 40)), image("VideoBadge"), active=False),
                    node("img_Cover", rect((0.5, 0.5), (0, 0), (116, 148)), image(color="#0b0d1c", alpha=0.62),
                         active=False),
                    node("img_Lock", rect((0.5, 0.5), (0, -6), (56, 56)), image("Lock"), active=False),
                ])


def burst(name, sprite, count, size, radius, seconds):
    pieces = [node(f"p{i}", rect((0.5, 0.5), (0, 0), (size, size)), image(sprite, alpha=0)) for i in range(count)]
    return node(name, rect((0.5, 0.5), (0, 30), (10, 10)),
                {"type": "MenuBurst", "radius": radius, "seconds": seconds}, children=pieces)


def cloth_panel():
    buttons = []
    for i in range(SKINS):
        row, col = divmod(i, 5)
        buttons.append(skin_button(i + 1, (col - 2) * 138, -40 - row * 260))
    stage = node("Stage", rect((0.5, 0.5), (0, 270), (640, 440)), image("PanelBg"), children=[
        node("teXiao3", rect((0.5, 0.5), (0, 30), (420, 420)), image("Light", alpha=0.85), active=False),
        node("img_icon", rect((0.5, 0.5), (0, 30), (256, 256)), image("R1", preserveAspect=True),
             {"type": "Animator", "controller": "Anim/ClothRole"}),
        burst("teXiao", "Star", 10, 40, 190, 0.8),
        burst("teXiao2", "Fx_spark", 8, 30, 120, 0.6),
        node("NamePlate", rect((0.5, 0), (0, 24), (340, 62)), image("PursePill"), children=[
            node("txt_RoleName", stretch(), text("睡衣小子", 34, LAMP))]),
    ])
    use = node("btn_UseCloths", rect((0.5, 0.5), (0, -545), (340, 96)), image("BtnYellow", target=True),
               {"type": "Button"}, children=[
                   node("use", stretch(), children=[node("Text", stretch(), text("使用", 42, OUTLINE))]),
                   node("look", stretch(), image("BtnFree"), active=False, children=[
                       node("Text", rect((0.5, 0.5), (30, 4), (250, 60)), text("免费解锁", 38, WHITE))]),
               ])
    return node("ClothPanel", stretch(), image("MenuBg", target=True), {"type": "ClothPanel", "panelType": "Normal"},
                children=[
                    node("Shade", stretch(), image(color=NIGHT, alpha=0.45)),
                    node("Ribbon", rect((0.5, 1), (0, -66), (420, 104)), image("PanelTitle"), children=[
                        node("Title", rect((0.5, 0.5), (0, 6), (380, 70)), text("衣橱", 44, WHITE))]),
                    button("btn_Back", "BtnBack", (0, 1), (58, -62), (84, 84)),
                    stage,
                    node("btn_AllRole", rect((0.5, 0.5), (0, 0), (700, 560)), children=buttons),
                    use,
                ])


# --- the special shop ---------------------------------------------------------------------------

def special_shop_panel():
    # Children by position: 1 the close button, 2 the scroll view whose child 0 holds the entries.
    scroll = node("Scroll", rect((0.5, 0.5), (0, -90), (660, 900)), image(color=NIGHT, alpha=0.01, target=True),
                  {"type": "RectMask2D"},
                  {"type": "ScrollRect", "content": "Scroll/Content", "vertical": True, "horizontal": False},
                  children=[node("Content", {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
                                             "pivot": [0.5, 1], "sizeDelta": [0, 0]},
                                 {"type": "VerticalLayoutGroup", "padding": [10, 10, 6, 10], "spacing": 12,
                                  "childAlignment": "UpperCenter", "fitContent": True})])
    return node("SpecialShopPanel", stretch(), image(color="#0b0d1c", alpha=0.8, target=True),
                {"type": "SpecialShopPanel", "panelType": "Normal"}, children=[
                    node("Card", rect((0.5, 0.5), (0, -20), (690, 1150)), image("PanelBg")),
                    button("btn_ShopClose", "BtnClose", (0.5, 0.5), (300, 540), (84, 84)),
                    scroll,
                    node("Ribbon", rect((0.5, 0.5), (0, 548), (460, 110)), image("PanelTitle"), children=[
                        node("Title", rect((0.5, 0.5), (0, 6), (420, 76)), text("特惠商店", 46, WHITE))]),
                    node("CoinBar", rect((0.5, 0.5), (0, 440), (300, 64)), image("PursePill"), children=[
                        node("Icon", rect((0, 0.5), (36, 0), (48, 48)), image("IconCoin")),
                        node("txt_Coins", rect((0.5, 0.5), (22, 0), (200, 56)), text("0", 36, LAMP))]),
                    label("Hint", "道具在下一局开始时生效", pos=(0, 392), size=(600, 36), font=24, color=MOON),
                ])


def main():
    write("Anim", "ClothRole", cloth_role_anim())
    write("UiPrefab", "SelectRole_obj", select_role_obj())
    write("UIPanel", "ClothPanel", cloth_panel())
    write("UIPanel", "SpecialShopPanel", special_shop_panel())


if __name__ == "__main__":
    main()
