#include "engine/render/Material.h"

#include <algorithm>

#include "engine/core/Json.h"

#include "engine/core/Log.h"
#include "engine/render/Shader.h"

namespace wg {
namespace {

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
    properties.emplace_back(id, value);
}

int MainColorId() {
    static const int id = Shader::PropertyToID("_Color");
    return id;
}

} // namespace

void Material::SetFloat(int propertyId, float value) {
    Set(_floats, propertyId, value);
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

std::shared_ptr<Material> Material::FromJson(std::string name, const Json& json,
                                             std::string_view source) {
    auto material = std::make_shared<Material>(std::move(name));
    const std::string where = std::string(source) + ": material '" + material->Name() + "'";
    if (!json.IsObject()) {
        Log::Error(where + " is not an object");
        return material;
    }
    if (const Json* floats = json.Find("floats")) {
        if (!floats->IsObject()) {
            Log::Error(where + ": \"floats\" is not an object");
        } else {
            for (const auto& [key, value] : floats->Members()) {
                if (!value.IsNumber()) {
                    Log::Error(where + ": float '" + key + "' is not a number");
                    continue;
                }
                material->SetFloat(Shader::PropertyToID(key), static_cast<float>(value.Number()));
            }
        }
    }
    if (const Json* colors = json.Find("colors")) {
        if (!colors->IsObject()) {
            Log::Error(where + ": \"colors\" is not an object");
        } else {
            for (const auto& [key, value] : colors->Members()) {
                const bool ok = value.IsArray() && (value.Size() == 3 || value.Size() == 4) &&
                                std::all_of(value.Items().begin(), value.Items().end(),
                                            [](const Json& c) { return c.IsNumber(); });
                if (!ok) {
                    Log::Error(where + ": colour '" + key + "' is not [r, g, b] or [r, g, b, a]");
                    continue;
                }
                glm::vec4 c(1.0f);
                for (size_t i = 0; i < value.Size(); ++i)
                    c[static_cast<glm::length_t>(i)] = static_cast<float>(value[i].Number());
                material->SetColor(Shader::PropertyToID(key), c);
            }
        }
    }
    return material;
}

} // namespace wg
