/*
 * Keeps one process-wide table of 32 names, indexed by layer number, which definition, lookup and
 * mask building share; an empty string marks an unnamed slot.
 */
#include "engine/scene/Layers.h"

#include <array>

#include "engine/platform/Log.h"

namespace eng {
namespace {
// Built on the first call, so code running during static initialisation can already use it.
std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> n;
        n[0] = "Default";
        return n;
    }();
    return names;
}
}  // namespace

void Layers::Define(int index, std::string name) {
    if (index < 0 || index >= kCount) {
        Log::Error("layer index {} is outside 0..31", index);
        return;
    }
    Names()[static_cast<size_t>(index)] = std::move(name);
}

// If two layers share a name, the lowest index wins; an empty name matches no slot.
int Layers::NameToLayer(std::string_view name) {
    for (int i = 0; i < kCount; ++i)
        if (!Names()[static_cast<size_t>(i)].empty() && Names()[static_cast<size_t>(i)] == name) return i;
    Log::Error("unknown layer name '{}'", name);
    return -1;
}

const std::string& Layers::LayerToName(int index) {
    static const std::string none;
    if (index < 0 || index >= kCount) return none;
    return Names()[static_cast<size_t>(index)];
}

uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto n : names) {
        int i = NameToLayer(n);
        // The -1 of an unknown name must not reach the shift. Layers 0 and 3 give 0x9.
        if (i >= 0) mask |= 1u << i;
    }
    return mask;
}

void Layers::ResetToDefaults() {
    for (auto& n : Names()) n.clear();
    Names()[0] = "Default";
}

}  // namespace eng
