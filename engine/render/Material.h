#pragma once
// A material is a name plus shader properties by id: floats and colours. It is a plain value:
// copying it makes an independent instance. Renderers share materials through shared_ptr, so one
// change to a shared material shows on every renderer that holds it.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace wg {

class Material {
public:
    Material() = default;
    explicit Material(std::string name) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    void SetFloat(int propertyId, float value);
    // 0 when the material does not have the property.
    float GetFloat(int propertyId) const;
    void SetColor(int propertyId, glm::vec4 value);
    // Transparent black when the material does not have the property.
    glm::vec4 GetColor(int propertyId) const;
    bool HasProperty(int propertyId) const;

    // The main colour, "_Color".
    glm::vec4 Color() const;
    void SetColor(glm::vec4 value);

    // Grows on every property write, so a renderer can skip re-uploading an unchanged material.
    uint64_t Revision() const { return _revision; }

private:
    std::string _name;
    // A handful of properties each: searched in order, in the order they were first set.
    std::vector<std::pair<int, float>> _floats;
    std::vector<std::pair<int, glm::vec4>> _colors;
    uint64_t _revision = 0;
};

using MaterialPtr = std::shared_ptr<Material>;

} // namespace wg
