/*
 * Stores blend shape weights as plain floats and bones as object references, which are resolved to
 * transforms again on each read, so a destroyed bone reads as nullptr instead of dangling. Weight
 * access passes through one logged bounds check, while a bad bone index fails quietly. After a
 * clone, OnCloned redirects the bone references through the clone map.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"

namespace wg {
namespace {

ObjectRef RefOf(Transform* t) { return t ? t->gameObject().Ref() : ObjectRef{}; }

Transform* TransformOf(ObjectRef ref) {
    GameObject* o = ref.Get();
    return o ? &o->transform() : nullptr;
}

// A reference whose object is gone has nothing to look up in the map, so it is returned unchanged.
ObjectRef Remap(ObjectRef ref, const CloneMap& map) {
    GameObject* o = ref.Get();
    return o ? map.Map(o)->Ref() : ref;
}

} // namespace

void SkinnedMeshRenderer::SetBlendShapeCount(int count) {
    if (count < 0) {
        Log::Error(TextFormat::Concat("SkinnedMeshRenderer on '", gameObject().Name(), "': negative blend shape count ",
                                      std::to_string(count)));
        return;
    }
    // Surviving weights keep their values: growing from 3 to 5 adds two zeros at the end.
    _weights.resize(static_cast<size_t>(count), 0.0f);
}

bool SkinnedMeshRenderer::CheckIndex(int index, const char* what) const {
    if (index >= 0 && index < BlendShapeCount()) return true;
    Log::Error(TextFormat::Concat("SkinnedMeshRenderer on '", gameObject().Name(), "': ", what, " blend shape ",
                                  std::to_string(index), " of ", std::to_string(BlendShapeCount())));
    return false;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (!CheckIndex(index, "set")) return;
    _weights[static_cast<size_t>(index)] = weight;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (!CheckIndex(index, "read")) return 0.0f;
    return _weights[static_cast<size_t>(index)];
}

void SkinnedMeshRenderer::SetBones(const std::vector<Transform*>& bones) {
    _bones.clear();
    // A null bone is stored as an empty reference, not skipped, so bone indices still match the
    // caller's list.
    for (Transform* b : bones) _bones.push_back(RefOf(b));
}

Transform* SkinnedMeshRenderer::Bone(int index) const {
    if (index < 0 || index >= BoneCount()) return nullptr;
    return TransformOf(_bones[static_cast<size_t>(index)]);
}

void SkinnedMeshRenderer::SetRootBone(Transform* root) { _rootBone = RefOf(root); }
Transform* SkinnedMeshRenderer::RootBone() const { return TransformOf(_rootBone); }

void SkinnedMeshRenderer::OnCloned(const CloneMap& map) {
    for (ObjectRef& b : _bones) b = Remap(b, map);
    _rootBone = Remap(_rootBone, map);
}

} // namespace wg
