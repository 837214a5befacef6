#pragma once
// Named layers 0..31. The engine knows only "Default" (0); the game names the rest at start.
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    /// Names layer `index` (0..31). Replaces an earlier name.
    static void Define(int index, std::string name);
    /// The index of a layer name, or -1 (and a log line) for an unknown name.
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int index);
    /// A mask with the bits of the named layers; unknown names are left out.
    static uint32_t Mask(std::initializer_list<std::string_view> names);
    static void ResetToDefaults();
};

}  // namespace eng
