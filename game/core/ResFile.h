#pragma once
// Asset categories. A member's name is its folder in the asset store (Temp: no folder).
#include <cstdint>
#include <string_view>

enum class ResFile : int32_t {
    Temp = 0,
    Contr = 1,
    Img = 2,
    MapGrid = 3,
    Music = 4,
    Prefab = 5,
    Role = 6,
    RoleBg = 7,
    Texture2DS = 8,
    UIPanel = 9,
    UiPrefab = 10,
    Config = 11,
};

/// The folder of a category, spelled as the member ("" for Temp and unknown values).
constexpr std::string_view ResFileFolder(ResFile f) {
    switch (f) {
        case ResFile::Temp: return "";
        case ResFile::Contr: return "Contr";
        case ResFile::Img: return "Img";
        case ResFile::MapGrid: return "MapGrid";
        case ResFile::Music: return "Music";
        case ResFile::Prefab: return "Prefab";
        case ResFile::Role: return "Role";
        case ResFile::RoleBg: return "RoleBg";
        case ResFile::Texture2DS: return "Texture2DS";
        case ResFile::UIPanel: return "UIPanel";
        case ResFile::UiPrefab: return "UiPrefab";
        case ResFile::Config: return "Config";
    }
    return "";
}
