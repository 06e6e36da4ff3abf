#pragma once
// The named layers the game's rules depend on, each resolved once to its number and mask.
#include <string_view>

#include "engine/physics/Layers.h"

namespace wg {

class LayerInfo {
public:
    explicit LayerInfo(std::string_view name)
        : _name(name), _layer(Layers::NameToLayer(name)), _mask(_layer >= 0 ? 1 << _layer : 0) {}

    std::string_view GetLayerName() const { return _name; }
    int GetLayer() const { return _layer; }
    int GetLayerMask() const { return _mask; }

private:
    std::string_view _name;
    int _layer;
    int _mask;
};

struct GameLayers {
    // Slide input raycasts against this layer only.
    static const LayerInfo& JellyBlock() {
        static const LayerInfo info("JellyBlock");
        return info;
    }
};

} // namespace wg
