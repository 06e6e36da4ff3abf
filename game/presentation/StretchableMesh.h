#pragma once
// Stretches the jelly's skinned mesh along the two board axes when the jelly covers more than one
// cell. An extend size of 1 on an axis is one extra cell: the blend shape then has the weight of
// one cell (100 for the shipped mesh); the sign does not change the shape, because the jelly view
// shifts the jelly so that it grows towards its new cell.
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace wg {

class SkinnedMeshRenderer;

class StretchableMesh : public Behaviour {
    WG_COMPONENT(StretchableMesh)

    static constexpr int HorizontalStretchBlendShapeIndex = 0;
    static constexpr int VerticalStretchBlendShapeIndex = 1;

    // Set in the editor (the template); an instantiated copy points at its own renderer.
    SkinnedMeshRenderer* skinRenderer = nullptr;
    // Blend-shape weight of one cell of stretch; the mesh's contract, carried by the template.
    float blendShapeWeightPerCell = 100.0f;

    StretchableMesh() = default;
    StretchableMesh(const StretchableMesh&) = default;

    glm::vec2 ExtendSize() const { return _extendSize; }

    void SetHorizontalExtendSize(float size);
    void SetVerticalExtendSize(float size);
    void SetExtendSize(glm::vec2 size);
    void IncreaseExtendSize(glm::vec2 sizeDelta);

    void OnCloned(const CloneMap& map) override;

private:
    void SetWeight(int blendShape, float size);

    glm::vec2 _extendSize{0.0f};
};

} // namespace wg
