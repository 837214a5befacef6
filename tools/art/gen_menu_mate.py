#!/usr/bin/env python3
"""Writes the matchmaking screen's template: assets/UIPanel/MatePanel.json.

Two views share the screen: the rival view (six rival cards around the player's own card) and
the endless view (the player facing the monsters). The panel finds its controls by name:
btn_Back, btn_Ready (its label txt_Ready), txt_Timer, txt_mate, txt_MoShiName, RoleView,
EndlessView, Slot0..Slot6 (each with img_Role and txt_Name; Slot2 is the player's), monster2,
monster3, roleWuJing. Pictures are sized by the code at 2.5 times their pixels, so each sits
in a scaled holder ("Pic") that brings it to the card.
Run it, then look: `snooze-tool preview UIPanel/MatePanel out.png`.
"""
import json
import os

from gen_panels import LAMP, MOON, OUTLINE, button, image, label, node, rect, stretch, text

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "UIPanel")


def holder(name, pos, scale, picture, sprite):
    """A scaled holder for a picture the code resizes to 2.5x its pixels."""
    pic = node(picture, rect((0.5, 0.5), (0, 0), (320, 400)), image(sprite))
    n = node(name, rect((0.5, 0.5), pos, (10, 10)), children=[pic])
    n["scale"] = scale
    return n


def slot(i, pos, mine):
    w, h = (216, 256) if mine else (204, 246)
    name = "我" if mine else "等待..."
    return node(f"Slot{i}", rect((0.5, 0.5), pos, (w, h)), image("PanelBgLight" if mine else "PanelBg"), children=[
        node("Glow", rect((0.5, 0.5), (0, 22), (w - 40, w - 40)), image("Light", alpha=0.35 if mine else 0.12)),
        holder("Pic", (0, 24), 0.42 if mine else 0.4, "img_Role", "Role1" if mine else "icon_null"),
        node("NameBar", rect((0.5, 0), (0, 30), (w - 28, 46)), image(color="#1a1426", alpha=0.55), children=[
            node("txt_Name", stretch(), text(name, 28, LAMP if mine else MOON))]),
    ])


def role_view():
    cards = [slot(2, (0, 322), True)]
    for k, i in enumerate((0, 1, 3, 4, 5, 6)):
        col, row = k % 3, k // 3
        cards.append(slot(i, ((col - 1) * 224, -22 - row * 268), False))
    return node("RoleView", rect((0.5, 0.5), (0, -20), (720, 900)), children=[
        node("Versus", rect((0.5, 0.5), (0, 150), (160, 60)), text("VS", 48, LAMP)),
        *cards,
    ])


def endless_view():
    return node("EndlessView", rect((0.5, 0.5), (0, -20), (720, 900)), active=False, children=[
        node("MeCard", rect((0.5, 0.5), (0, 260), (300, 340)), image("PanelBgLight")),
        holder("MeHolder", (0, 270), 0.62, "roleWuJing", "Role1"),
        node("Versus", rect((0.5, 0.5), (0, 40), (200, 90)), text("VS", 76, LAMP)),
        node("MonsterCard", rect((0.5, 0.5), (0, -220), (600, 300)), image("PanelBg")),
        node("Glow2", rect((0.5, 0.5), (-140, -210), (230, 230)), image("Light", alpha=0.25)),
        node("Glow3", rect((0.5, 0.5), (140, -210), (230, 230)), image("Light", alpha=0.25)),
        holder("Holder2", (-140, -210), 1.1, "monster2", "Monster2"),
        holder("Holder3", (140, -210), 1.1, "monster3", "Monster3"),
    ])


def mate_panel():
    return node("MatePanel", stretch(), image("MenuBg", target=True),
                {"type": "MatePanel", "panelType": "Normal"}, children=[
                    node("Shade", stretch(), image(color="#141831", alpha=0.45)),
                    button("btn_Back", "BtnBack", (0, 1), (62, -66), (88, 88)),
                    node("Ribbon", rect((0.5, 1), (0, -78), (440, 116)), image("PanelTitle"), children=[
                        node("txt_MoShiName", rect((0.5, 0.5), (0, 6), (400, 76)), text("普通模式", 44, "#ffffff"))]),
                    label("txt_mate", "匹配中", (0.5, 1), (-70, -180), (200, 56), 38, MOON),
                    node("TimerPill", rect((0.5, 1), (100, -180), (140, 56)), image("PursePill"), children=[
                        node("txt_Timer", stretch(), text("0", 36, LAMP))]),
                    role_view(),
                    endless_view(),
                    button("btn_Ready", "BtnYellow", (0.5, 0), (0, 128), (380, 124), children=[
                        node("txt_Ready", stretch(), text("准备", 46, OUTLINE))]),
                ])


def main():
    with open(os.path.join(OUT, "MatePanel.json"), "w", encoding="utf-8") as f:
        json.dump(mate_panel(), f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
