/*
 * Fills the main scene's settings from parsed JSON, section by section: camera, board, canvas,
 * touchpad. The camera goes through a table of keys, kinds and byte offsets, and the other
 * sections are read field by field. The first bad value ends the read with false; by then the
 * output may already hold earlier sections, so it must not be used after a failure.
 */
#include "game/scene/MainSceneSettings.h"

#include <cstddef>
#include <string>

namespace wg {
namespace {


// Scene units either way from the origin; the board and camera are a few tens from it.
constexpr float kMaxPosition = 1000.0f;

using Field = SettingsReader::Field;
using Kind = Field::Kind;
using Camera = MainSceneSettings::CameraSettings;
// One name serves as both the JSON key and the member, so renaming a member renames its key in the
// file. The position row is written out because it also carries a range.
#define WG_FIELD(kind, name) {#name, Kind::kind, offsetof(Camera, name)}
constexpr Field kCameraFields[] = {
    {"position", Kind::Vec3Within, offsetof(Camera, position), 0.0f, kMaxPosition},
    WG_FIELD(Vec3, eulerAngles),
    WG_FIELD(Bool, orthographic),
    WG_FIELD(Positive, orthographicSize),
    WG_FIELD(Positive, fieldOfView),
    WG_FIELD(Positive, nearClipPlane),
    WG_FIELD(Positive, farClipPlane),
    WG_FIELD(NonNegative, boardMargin),
    WG_FIELD(NonNegative, boardTopReserved),
    WG_FIELD(NonNegative, boardBottomReserved),
};
#undef WG_FIELD

} // namespace

bool MainSceneSettings::Read(const Json& file, SettingsReader& reader, MainSceneSettings& out) {
    const Json* camera = reader.Object(file, "", "camera");
    if (!camera) return false;
    CameraSettings& c = out.camera;
    // The table's offsets count from &c, so it has to be a CameraSettings.
    if (!reader.Fields(*camera, "camera", &c, kCameraFields)) return false;
    // At half the screen each side nothing would be left for the board.
    if (c.boardMargin >= 0.45f) return reader.Fail("camera.boardMargin", "must be below 0.45");
    // Reserves of 0.5 and 0.3 leave a fifth of the height and pass; 0.5 and 0.45 are refused.
    if (c.boardTopReserved + c.boardBottomReserved >= 0.9f)
        return reader.Fail("camera.boardTopReserved",
                           "together with camera.boardBottomReserved leaves less than a tenth of the screen for the board");
    if (c.fieldOfView >= 180.0f) return reader.Fail("camera.fieldOfView", "must be below 180 degrees");
    // The table already requires a positive near plane, so this check leaves 0 < near < far.
    if (c.farClipPlane <= c.nearClipPlane)
        return reader.Fail("camera.farClipPlane", "must be beyond camera.nearClipPlane");

    const Json* board = reader.Object(file, "", "board");
    if (!board || !reader.Vec3Within(*board, "board", "position", kMaxPosition, out.boardPosition)) return false;

    const Json* canvas = reader.Object(file, "", "canvas");
    std::string scaleMode;
    if (!canvas || !reader.Vec2(*canvas, "canvas", "referenceResolution", out.canvas.referenceResolution) ||
        !reader.String(*canvas, "canvas", "scaleMode", scaleMode))
        return false;
    if (out.canvas.referenceResolution.x < 1.0f || out.canvas.referenceResolution.y < 1.0f)
        return reader.Fail("canvas.referenceResolution", "must be at least 1 x 1 pixels");
    if (scaleMode == "fitReference") {
        out.canvas.scaleMode = ui::CanvasScaleMode::FitReference;
    } else if (scaleMode == "matchWidthOrHeight") {
        // The file's word and the enum's differ here. With "fitReference" the matchWidthOrHeight
        // key may be left out.
        out.canvas.scaleMode = ui::CanvasScaleMode::ScaleWithScreenSize;
        if (!reader.NonNegative(*canvas, "canvas", "matchWidthOrHeight", out.canvas.matchWidthOrHeight)) return false;
        if (out.canvas.matchWidthOrHeight > 1.0f)
            return reader.Fail("canvas.matchWidthOrHeight", "must be between 0 and 1");
    } else {
        return reader.Fail("canvas.scaleMode", {"must be \"fitReference\" or \"matchWidthOrHeight\", not \"", scaleMode, "\""});
    }

    const Json* touchpad = reader.Object(file, "", "touchpad");
    return touchpad &&
           reader.Positive(*touchpad, "touchpad", "horizontalSensitivity", out.touchpad.horizontalSensitivity) &&
           reader.Positive(*touchpad, "touchpad", "verticalSensitivity", out.touchpad.verticalSensitivity);
}

} // namespace wg
