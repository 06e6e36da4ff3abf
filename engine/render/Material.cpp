/*
 * Keeps floats and colours in two separate id-keyed lists, searched by the same two helpers.
 * Setters write through Set and then advance the revision; getters only read. The main-colour pair
 * forwards to the by-id calls.
 */
#include "engine/render/Material.h"

#include "engine/render/Shader.h"

namespace wg {
namespace {

// The pointer aims into the vector, so a later append may invalidate it; callers copy the value at
// once.
template <class T>
const T* Find(const std::vector<std::pair<int, T>>& properties, int id) {
    for (const auto& [key, value] : properties)
        if (key == id) return &value;
    return nullptr;
}

template <class T>
void Set(std::vector<std::pair<int, T>>& properties, int id, T value) {
    for (auto& [key, old] : properties)
        if (key == id) {
            old = value;
            return;
        }
    // Reached only when no entry matched, so each id appears once per list.
    properties.emplace_back(id, value);
}

int MainColorId() {
    static const int id = Shader::PropertyToID("_Color");
    return id;
}

} // namespace

void Material::SetFloat(int propertyId, float value) {
    Set(_floats, propertyId, value);
    // Rewriting an equal value counts too: setting 0.5 twice adds 2.
    ++_revision;
}

float Material::GetFloat(int propertyId) const {
    const float* found = Find(_floats, propertyId);
    return found ? *found : 0.0f;
}

void Material::SetColor(int propertyId, glm::vec4 value) {
    Set(_colors, propertyId, value);
    ++_revision;
}

glm::vec4 Material::GetColor(int propertyId) const {
    const glm::vec4* found = Find(_colors, propertyId);
    return found ? *found : glm::vec4(0.0f);
}

bool Material::HasProperty(int propertyId) const {
    return Find(_floats, propertyId) || Find(_colors, propertyId);
}

glm::vec4 Material::Color() const { return GetColor(MainColorId()); }
void Material::SetColor(glm::vec4 value) { SetColor(MainColorId(), value); }

} // namespace wg
