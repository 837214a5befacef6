#pragma once
// The skin list a test profile starts with: ten skins "皮肤1" ... "皮肤10", the first owned with
// `firstUses` uses, the others locked.
#include <memory>
#include <string>

#include "game/config/ConfigData.h"

namespace testkit {

inline std::shared_ptr<RoleSkinList> TenSkins(int firstUses = 9999) {
    auto list = std::make_shared<RoleSkinList>();
    for (int n = 1; n <= 10; ++n)
        list->push_back(std::make_shared<RoleSkinData>(
            RoleSkinData{.Name = std::string("皮肤") + std::to_string(n), .Path = n, .Count = n == 1 ? firstUses : 0}));
    return list;
}

}  // namespace testkit
