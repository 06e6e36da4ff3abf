#pragma once
// A mesh deformed by blend shapes and bones. The mesh is named for the renderer back end, which
// also decides what each blend shape does; here the weights are data (0 is the rest shape, 100
// the full shape, and larger weights extrapolate, which the jelly stretch relies on).
//
// Bones are objects of this renderer's own hierarchy. An instantiated copy points at the copies
// of its template's bones, never at the template's.
#include <string>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/render/Renderer.h"

namespace wg {

class Transform;

class SkinnedMeshRenderer : public Renderer {
    WG_COMPONENT(SkinnedMeshRenderer)
    std::string mesh;

    // The mesh decides how many shapes it has; weights start at 0. Shrinking drops weights.
    void SetBlendShapeCount(int count);
    int BlendShapeCount() const { return static_cast<int>(_weights.size()); }
    // An index outside the mesh's shapes is logged and ignored (reads give 0).
    void SetBlendShapeWeight(int index, float weight);
    float GetBlendShapeWeight(int index) const;

    void SetBones(const std::vector<Transform*>& bones);
    int BoneCount() const { return static_cast<int>(_bones.size()); }
    // The bone's transform, or nullptr when that object was destroyed or the index is outside.
    Transform* Bone(int index) const;
    void SetRootBone(Transform* root);
    Transform* RootBone() const;

    void OnCloned(const CloneMap& map) override;

private:
    bool CheckIndex(int index, const char* what) const;

    std::vector<float> _weights;
    std::vector<ObjectRef> _bones;
    ObjectRef _rootBone;
};

} // namespace wg
