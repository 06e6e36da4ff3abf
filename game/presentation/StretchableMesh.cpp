/*
 * Turns a size in extra cells into blend-shape weights, one shape per axis; the setters record the
 * size first and then pass it to SetWeight.
 */
#include "game/presentation/StretchableMesh.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace wg {

void StretchableMesh::SetHorizontalExtendSize(float size) {
    _extendSize.x = size;
    SetWeight(HorizontalStretchBlendShapeIndex, size);
}

void StretchableMesh::SetVerticalExtendSize(float size) {
    _extendSize.y = size;
    SetWeight(VerticalStretchBlendShapeIndex, size);
}

void StretchableMesh::SetExtendSize(glm::vec2 size) {
    SetHorizontalExtendSize(size.x);
    SetVerticalExtendSize(size.y);
}

// Adds to the recorded size, so steps build on each other: (1, 0) plus (0, -1) gives (1, -1), and
// both shapes get weight 100 at the default scale.
void StretchableMesh::IncreaseExtendSize(glm::vec2 sizeDelta) {
    SetHorizontalExtendSize(_extendSize.x + sizeDelta.x);
    SetVerticalExtendSize(_extendSize.y + sizeDelta.y);
}

void StretchableMesh::SetWeight(int blendShape, float size) {
    if (!skinRenderer) {
        // The size is still kept, so a jelly without a mesh keeps its layout right.
        Log::Error(
            TextFormat::Concat("StretchableMesh on '", gameObject().Name(), "': no skinned mesh renderer to stretch"));
        return;
    }
    skinRenderer->SetBlendShapeWeight(blendShape, std::fabs(size * blendShapeWeightPerCell));
}

// Without this the copy would stretch the template's renderer.
void StretchableMesh::OnCloned(const CloneMap& map) { skinRenderer = map.Map(skinRenderer); }

} // namespace wg
