/*
 * Puts the chosen skin's picture on the main menu's image, sizing it only once the new sprite is
 * in place.
 */
#include "game/ui/menu/SelectIcon.h"

#include <fmt/format.h>

#include "game/core/MyTools.h"
#include "game/core/ResManager.h"
#include "game/world/DataCenter.h"

void SelectIcon::Redraw() {
    eng::Image* icon = img_SelectIcon.get();
    if (!icon) return;
    icon->SetSprite(
        ResManager::Ins().MyLoad<eng::Sprite>(fmt::format("R{0}", DataCenter::Ins().SelectRoleIndex), ResFile::RoleBg));
    MyTools::SetImageSize(icon, 1);
}
