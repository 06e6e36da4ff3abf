/*
 * Maps between layer names, layer numbers and mask bits, using one fixed table built on first use.
 * Unnamed layers hold an empty string there.
 */
#include "engine/physics/Layers.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"

namespace wg {
namespace {

const std::array<std::string, Layers::kCount>& Names() {
    static const std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> n{};
        n[Layers::kDefault] = "Default";
        n[Layers::kUI] = "UI";
        n[Layers::kJellyBlock] = "JellyBlock";
        return n;
    }();
    return names;
}

} // namespace

int Layers::NameToLayer(std::string_view name) {
    // Without this, an empty name would match the first unnamed layer, number 1.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kCount; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    if (layer < 0 || layer >= kCount) return none;
    return Names()[static_cast<size_t>(layer)];
}

int LayerMask::OfLayer(int layer) {
    if (layer < 0 || layer >= Layers::kCount) return 0;
    // Shifts an unsigned one, so layer 31 reaches the top bit without signed overflow.
    return static_cast<int>(1u << static_cast<unsigned>(layer));
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view name : names) {
        const int layer = Layers::NameToLayer(name);
        if (layer < 0) {
            Log::Error(TextFormat::Concat("LayerMask: no layer named '", name, "'"));
            continue;
        }
        // "UI" and "JellyBlock" are layers 5 and 8, giving 32 | 256 = 288.
        mask |= OfLayer(layer);
    }
    return mask;
}

} // namespace wg
