#pragma once
// The three materials of each jelly colour and the blends that fade the highlight in and out.
// Materials are shared: every jelly of a colour in the same highlight state holds the same object,
// so one blend animation changes all of them together.
#include "engine/render/Material.h"
#include "game/board/JellyColorType.h"

namespace wg {

class IColorMaterialProvider {
public:
    virtual ~IColorMaterialProvider() = default;

    // The normal material of the colour.
    virtual MaterialPtr ProvideMaterial(JellyColorType colorType) = 0;
    // Drawn on the jellies of a batch that will merge when the slide is released.
    virtual MaterialPtr ProvideHighlightedMaterial(JellyColorType colorType) = 0;
    // Drawn on jellies that just left such a batch.
    virtual MaterialPtr ProvideNonHighlightedMaterial(JellyColorType colorType) = 0;
    // Restart the blend of every highlighted material from 0 to 1.
    virtual void AnimateHighlightMaterials() = 0;
    // Restart the blend of every non-highlighted material from 1 to 0.
    virtual void AnimateNonHighlightMaterials() = 0;
};

} // namespace wg
