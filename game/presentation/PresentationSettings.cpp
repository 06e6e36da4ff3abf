#include "game/presentation/PresentationSettings.h"

#include <algorithm>
#include <initializer_list>

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"

namespace wg {
namespace {


// A misspelt member would otherwise be ignored while the value it meant to set is reported missing
// elsewhere, or not at all.



bool ReadJellyEffect(const Json& file, SettingsReader& reader, PresentationSettings::JellyEffect& out) {
    constexpr std::string_view p = "jellyEffect";
    const Json* s = reader.Object(file, "", p);
    if (!s || !reader.OnlyKnown(*s, p, {"deltaDistanceForMaxDeviation", "moveBackLerp", "moveBackDeceleration"}))
        return false;
    if (!reader.Positive(*s, p, "deltaDistanceForMaxDeviation", out.deltaDistanceForMaxDeviation) ||
        !reader.NonNegative(*s, p, "moveBackLerp", out.moveBackLerp) ||
        !reader.NonNegative(*s, p, "moveBackDeceleration", out.moveBackDeceleration))
        return false;
    if (out.moveBackDeceleration >= 1.0f)
        Log::Warning(std::string(PresentationSettings::kAssetPath) +
                     ": field \"jellyEffect.moveBackDeceleration\": " + TextFormat::Number(out.moveBackDeceleration) +
                     " is 1 or more, so a swing would never die down; jellies will not swing back");
    return true;
}

bool ReadBones(const Json& file, SettingsReader& reader, PresentationSettings::JellyBones& out) {
    constexpr std::string_view p = "jellyBones";
    const Json* s = reader.Object(file, "", p);
    if (!s || !reader.OnlyKnown(*s, p, {"effectLerp", "bones"})) return false;
    if (!reader.NonNegative(*s, p, "effectLerp", out.effectLerp)) return false;
    const Json* list = reader.Array(*s, p, "bones");
    if (!list) return false;
    out.bones.clear();
    for (std::size_t i = 0; i < list->Size(); ++i) {
        const std::string path = SettingsReader::Index("jellyBones.bones", i);
        const Json& entry = (*list)[i];
        if (!entry.IsObject())
            return reader.Fail(path, {"must be an object, not ", SettingsReader::KindName(entry)});
        if (!reader.OnlyKnown(entry, path, {"name", "localPosition", "maxPosition", "maxRotation"})) return false;
        PresentationSettings::Bone bone{};
        if (!reader.String(entry, path, "name", bone.name) || !reader.Vec3(entry, path, "localPosition", bone.localPosition) ||
            !reader.Float(entry, path, "maxPosition", bone.maxPosition) ||
            !reader.Float(entry, path, "maxRotation", bone.maxRotation))
            return false;
        if (bone.name.empty()) return reader.Fail(SettingsReader::Join(path, "name"), "must not be empty");
        out.bones.push_back(std::move(bone));
    }
    return true;
}

bool ReadStretch(const Json& file, SettingsReader& reader, PresentationSettings::Stretch& out) {
    constexpr std::string_view p = "stretch";
    const Json* s = reader.Object(file, "", p);
    return s && reader.OnlyKnown(*s, p, {"mesh", "blendShapeWeightPerCell"}) && reader.String(*s, p, "mesh", out.mesh) &&
           reader.Positive(*s, p, "blendShapeWeightPerCell", out.blendShapeWeightPerCell);
}

bool ReadHighlight(const Json& file, SettingsReader& reader, PresentationSettings::Highlight& out) {
    constexpr std::string_view p = "highlight";
    const Json* s = reader.Object(file, "", p);
    return s && reader.OnlyKnown(*s, p, {"highlightBlendDuration", "nonHighlightBlendDuration"}) &&
           reader.NonNegative(*s, p, "highlightBlendDuration", out.highlightBlendDuration) &&
           reader.NonNegative(*s, p, "nonHighlightBlendDuration", out.nonHighlightBlendDuration);
}

bool ReadJellyTemplate(const Json& file, SettingsReader& reader, PresentationSettings::JellyTemplate& out) {
    constexpr std::string_view p = "jellyTemplate";
    const Json* s = reader.Object(file, "", p);
    if (!s || !reader.OnlyKnown(*s, p, {"height", "bombParentLocalPosition", "slideDistanceToScale", "slideScale"}))
        return false;
    return reader.Positive(*s, p, "height", out.height) &&
           reader.Vec3(*s, p, "bombParentLocalPosition", out.bombParentLocalPosition) &&
           reader.Positive(*s, p, "slideDistanceToScale", out.slideDistanceToScale) &&
           reader.NonNegative(*s, p, "slideScale", out.slideScale);
}

bool ReadBlockTemplate(const Json& file, SettingsReader& reader, PresentationSettings::JellyBlockTemplate& out) {
    constexpr std::string_view p = "jellyBlockTemplate";
    const Json* s = reader.Object(file, "", p);
    return s && reader.OnlyKnown(*s, p, {"colliderHeight", "baseMesh", "baseColor", "baseHeight"}) &&
           reader.Positive(*s, p, "colliderHeight", out.colliderHeight) && reader.String(*s, p, "baseMesh", out.baseMesh) &&
           reader.Color(*s, p, "baseColor", out.baseColor) && reader.Positive(*s, p, "baseHeight", out.baseHeight);
}

bool ReadRocketTemplate(const Json& file, SettingsReader& reader, PresentationSettings::RocketModelTemplate& out) {
    constexpr std::string_view p = "rocketModelTemplate";
    const Json* s = reader.Object(file, "", p);
    if (!s || !reader.OnlyKnown(*s, p, {"mesh", "color", "localScale", "trailLifetime", "trailRate", "flyDuration"})) return false;
    return reader.String(*s, p, "mesh", out.mesh) && reader.Color(*s, p, "color", out.color) && reader.Vec3(*s, p, "localScale", out.localScale) &&
           reader.Positive(*s, p, "trailLifetime", out.trailLifetime) &&
           reader.NonNegative(*s, p, "trailRate", out.trailRate) &&
           reader.Positive(*s, p, "flyDuration", out.flyDuration);
}

} // namespace

bool PresentationSettings::Read(const Json& file, SettingsReader& reader, PresentationSettings& out) {
    if (!file.IsObject()) return reader.Fail("", {"must be an object, not ", SettingsReader::KindName(file)});
    if (!reader.OnlyKnown(file, "",
                   {"jellyEffect", "jellyBones", "stretch", "highlight", "jellyTemplate", "jellyBlockTemplate",
                    "rocketModelTemplate"}))
        return false;
    return ReadJellyEffect(file, reader, out.jellyEffect) && ReadBones(file, reader, out.jellyBones) &&
           ReadStretch(file, reader, out.stretch) && ReadHighlight(file, reader, out.highlight) &&
           ReadJellyTemplate(file, reader, out.jellyTemplate) && ReadBlockTemplate(file, reader, out.jellyBlockTemplate) &&
           ReadRocketTemplate(file, reader, out.rocketModelTemplate);
}

} // namespace wg
