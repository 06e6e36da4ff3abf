#pragma once
// The scene's named layers. The table is fixed: content names layers, code looks them up once.
// A layer mask has bit n set for layer n.
#include <initializer_list>
#include <string>
#include <string_view>

namespace wg {

class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kUI = 5;
    static constexpr int kJellyBlock = 8;

    // -1 for a name that is not a layer.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed layer or a number outside 0..31.
    static const std::string& LayerToName(int layer);
};

class LayerMask {
public:
    static constexpr int kEverything = ~0;
    // The mask of the named layers; an unknown name is logged and adds nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    // The bit of one layer; 0 for a number outside 0..31.
    static int OfLayer(int layer);
    static bool Contains(int mask, int layer) { return (mask & OfLayer(layer)) != 0; }
};

} // namespace wg
