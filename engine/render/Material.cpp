#include "engine/render/Material.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/Shader.h"

namespace wg {
namespace {

int MainColorId() {
    static const int id = Shader::PropertyToID("_Color");
    return id;
}

} // namespace

void Material::SetFloat(int propertyId, float value) {
    _floats[propertyId] = value;
    ++_revision;
}

float Material::GetFloat(int propertyId) const {
    auto it = _floats.find(propertyId);
    return it == _floats.end() ? 0.0f : it->second;
}

void Material::SetColor(int propertyId, glm::vec4 value) {
    _colors[propertyId] = value;
    ++_revision;
}

glm::vec4 Material::GetColor(int propertyId) const {
    auto it = _colors.find(propertyId);
    return it == _colors.end() ? glm::vec4(0.0f) : it->second;
}

bool Material::HasProperty(int propertyId) const {
    return _floats.count(propertyId) > 0 || _colors.count(propertyId) > 0;
}

glm::vec4 Material::Color() const { return GetColor(MainColorId()); }
void Material::SetColor(glm::vec4 value) { SetColor(MainColorId(), value); }

std::shared_ptr<Material> Material::FromJson(std::string name, const nlohmann::json& json,
                                             std::string_view source) {
    auto material = std::make_shared<Material>(std::move(name));
    const std::string where = std::string(source) + ": material '" + material->Name() + "'";
    if (!json.is_object()) {
        Log::Error(where + " is not an object");
        return material;
    }
    if (auto floats = json.find("floats"); floats != json.end()) {
        if (!floats->is_object()) {
            Log::Error(where + ": \"floats\" is not an object");
        } else {
            for (const auto& [key, value] : floats->items()) {
                if (!value.is_number()) {
                    Log::Error(where + ": float '" + key + "' is not a number");
                    continue;
                }
                material->SetFloat(Shader::PropertyToID(key), value.get<float>());
            }
        }
    }
    if (auto colors = json.find("colors"); colors != json.end()) {
        if (!colors->is_object()) {
            Log::Error(where + ": \"colors\" is not an object");
        } else {
            for (const auto& [key, value] : colors->items()) {
                const bool ok = value.is_array() && (value.size() == 3 || value.size() == 4) &&
                                std::all_of(value.begin(), value.end(),
                                            [](const nlohmann::json& c) { return c.is_number(); });
                if (!ok) {
                    Log::Error(where + ": colour '" + key + "' is not [r, g, b] or [r, g, b, a]");
                    continue;
                }
                glm::vec4 c(1.0f);
                for (size_t i = 0; i < value.size(); ++i)
                    c[static_cast<glm::length_t>(i)] = value[i].get<float>();
                material->SetColor(Shader::PropertyToID(key), c);
            }
        }
    }
    return material;
}

} // namespace wg
