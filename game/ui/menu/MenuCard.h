#pragma once
// MenuCard: a card over a menu (a chooser, a notice) that keeps presses on it to itself, so a
// press inside the card does not reach the menu's background behind it.
#include "engine/scene/Component.h"
#include "engine/scene/Hooks.h"

class MenuCard : public eng::Component, public eng::PointerDownHandler {
public:
    void OnPointerDown(const eng::PointerEvent&) override {}
};
