#include "game/scene/MainSceneSettings.h"

#include <string>

namespace wg {
namespace {

using Json = nlohmann::json;

template <int N>
bool Vector(SettingsReader& reader, const Json& object, std::string_view path, std::string_view key,
            glm::vec<N, float>& out) {
    const Json* list = reader.Array(object, path, key);
    if (!list) return false;
    const std::string field = SettingsReader::Join(path, key);
    if (list->size() != static_cast<size_t>(N))
        return reader.Fail(field, "must be a list of " + std::to_string(N) + " numbers");
    for (int i = 0; i < N; ++i)
        if (!reader.FloatValue((*list)[static_cast<size_t>(i)], SettingsReader::Index(field, static_cast<size_t>(i)),
                               out[i]))
            return false;
    return true;
}

bool Bool(SettingsReader& reader, const Json& object, std::string_view path, std::string_view key, bool& out) {
    const Json* value = reader.Member(object, path, key);
    if (!value) return false;
    if (!value->is_boolean())
        return reader.Fail(SettingsReader::Join(path, key),
                           "must be true or false, not " + std::string(SettingsReader::KindName(*value)));
    out = value->get<bool>();
    return true;
}

} // namespace

bool MainSceneSettings::Read(const Json& file, SettingsReader& reader, MainSceneSettings& out) {
    const Json* camera = reader.Object(file, "", "camera");
    if (!camera) return false;
    CameraSettings& c = out.camera;
    if (!Vector<3>(reader, *camera, "camera", "position", c.position) ||
        !Vector<3>(reader, *camera, "camera", "eulerAngles", c.eulerAngles) ||
        !Bool(reader, *camera, "camera", "orthographic", c.orthographic) ||
        !reader.Positive(*camera, "camera", "orthographicSize", c.orthographicSize) ||
        !reader.Positive(*camera, "camera", "fieldOfView", c.fieldOfView) ||
        !reader.Positive(*camera, "camera", "nearClipPlane", c.nearClipPlane) ||
        !reader.Positive(*camera, "camera", "farClipPlane", c.farClipPlane))
        return false;
    if (c.fieldOfView >= 180.0f) return reader.Fail("camera.fieldOfView", "must be below 180 degrees");
    if (c.farClipPlane <= c.nearClipPlane)
        return reader.Fail("camera.farClipPlane", "must be beyond camera.nearClipPlane");

    const Json* board = reader.Object(file, "", "board");
    if (!board || !Vector<3>(reader, *board, "board", "position", out.boardPosition)) return false;

    const Json* canvas = reader.Object(file, "", "canvas");
    if (!canvas || !Vector<2>(reader, *canvas, "canvas", "referenceResolution", out.canvas.referenceResolution) ||
        !reader.NonNegative(*canvas, "canvas", "matchWidthOrHeight", out.canvas.matchWidthOrHeight))
        return false;
    if (out.canvas.referenceResolution.x < 1.0f || out.canvas.referenceResolution.y < 1.0f)
        return reader.Fail("canvas.referenceResolution", "must be at least 1 x 1 pixels");
    if (out.canvas.matchWidthOrHeight > 1.0f) return reader.Fail("canvas.matchWidthOrHeight", "must be between 0 and 1");

    const Json* touchpad = reader.Object(file, "", "touchpad");
    return touchpad &&
           reader.Positive(*touchpad, "touchpad", "horizontalSensitivity", out.touchpad.horizontalSensitivity) &&
           reader.Positive(*touchpad, "touchpad", "verticalSensitivity", out.touchpad.verticalSensitivity);
}

} // namespace wg
