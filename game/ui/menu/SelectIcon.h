#pragma once
// The main menu's picture of the skin chosen for the next match (MainPanel.img_SelectIcon). The
// main menu puts its image here when it is built; whoever changes the choice redraws it (the
// wardrobe when it closes, the main menu when a skin is chosen).
#include "engine/scene/Object.h"
#include "engine/ui/Graphic.h"

struct SelectIcon {
    /// The main menu's image (empty before the main menu is built, or after it is gone).
    static inline eng::Ref<eng::Image> img_SelectIcon;

    /// "R{n}" from RoleBg/ with n = DataCenter.SelectRoleIndex, at its native size; does nothing
    /// without the image.
    static void Redraw();
};
