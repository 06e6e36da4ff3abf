/*
 * Reads the parsed settings JSON into a PresentationSettings. Tables pair a JSON key with a value
 * kind and a byte offset, so a flat section is checked and stored by one generic reader call; the
 * bones, being a nested list, get their own loop. Reading goes section by section and stops at the
 * first failure, which means `out` can be partly filled when Read returns false and must not be
 * used then.
 */
#include "game/presentation/PresentationSettings.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"

namespace wg {
namespace {

using Field = SettingsReader::Field;
using Kind = Field::Kind;
using P = PresentationSettings;
// The member name is also the JSON key, so renaming a member changes the key the file has to use.
// The offset counts from the start of the section's struct, so a table fits only a pointer to that
// same struct.
#define WG_FIELD(type, kind, name) {#name, Kind::kind, offsetof(P::type, name)}

constexpr Field kJellyEffectFields[] = {
    WG_FIELD(JellyEffect, Positive, deltaDistanceForMaxDeviation),
    WG_FIELD(JellyEffect, NonNegative, moveBackLerp),
    WG_FIELD(JellyEffect, NonNegative, moveBackDeceleration),
};
constexpr Field kBoneFields[] = {
    WG_FIELD(Bone, String, name),
    WG_FIELD(Bone, Vec3, localPosition),
    WG_FIELD(Bone, Float, maxPosition),
    WG_FIELD(Bone, Float, maxRotation),
};
constexpr Field kStretchFields[] = {
    WG_FIELD(Stretch, String, mesh),
    WG_FIELD(Stretch, Positive, blendShapeWeightPerCell),
};
constexpr Field kHighlightFields[] = {
    WG_FIELD(Highlight, NonNegative, highlightBlendDuration),
    WG_FIELD(Highlight, NonNegative, nonHighlightBlendDuration),
};
constexpr Field kJellyTemplateFields[] = {
    WG_FIELD(JellyTemplate, Positive, height),
    WG_FIELD(JellyTemplate, Vec3, bombParentLocalPosition),
    WG_FIELD(JellyTemplate, Positive, slideDistanceToScale),
    WG_FIELD(JellyTemplate, NonNegative, slideScale),
};
constexpr Field kBlockTemplateFields[] = {
    WG_FIELD(JellyBlockTemplate, Positive, colliderHeight),
    WG_FIELD(JellyBlockTemplate, String, baseMesh),
    WG_FIELD(JellyBlockTemplate, Color, baseColor),
    WG_FIELD(JellyBlockTemplate, Positive, baseHeight),
};
constexpr Field kRocketFields[] = {
    WG_FIELD(RocketModelTemplate, String, mesh),
    WG_FIELD(RocketModelTemplate, Color, color),
    WG_FIELD(RocketModelTemplate, Vec3, localScale),
    WG_FIELD(RocketModelTemplate, Positive, trailLifetime),
    WG_FIELD(RocketModelTemplate, NonNegative, trailRate),
    WG_FIELD(RocketModelTemplate, Positive, flyDuration),
};
#undef WG_FIELD

bool ReadJellyEffect(const Json& file, SettingsReader& reader, PresentationSettings::JellyEffect& out) {
    if (!reader.Section(file, "jellyEffect", &out, kJellyEffectFields)) return false;
    // A value this high still loads: 0.9 passes silently, while 1.0 logs the warning and makes
    // SwingBackEnabled() return false.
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
    // Reading into an object that already holds bones replaces them instead of appending.
    out.bones.clear();
    for (std::size_t i = 0; i < list->Size(); ++i) {
        // The index goes into the path so that an error names the exact list entry that failed.
        const std::string path = SettingsReader::Index("jellyBones.bones", i);
        const Json& entry = (*list)[i];
        if (!entry.IsObject())
            return reader.Fail(path, {"must be an object, not ", SettingsReader::KindName(entry)});
        PresentationSettings::Bone bone{};
        // Unknown keys are refused before the values are read, and both calls use the same table,
        // so a new Bone member needs just one more row there.
        if (!reader.OnlyFields(entry, path, kBoneFields) || !reader.Fields(entry, path, &bone, kBoneFields)) return false;
        // Checked by hand, because the table row only asks for a string.
        if (bone.name.empty()) return reader.Fail(SettingsReader::Join(path, "name"), "must not be empty");
        out.bones.push_back(std::move(bone));
    }
    return true;
}

} // namespace

bool PresentationSettings::Read(const Json& file, SettingsReader& reader, PresentationSettings& out) {
    if (!file.IsObject()) return reader.Fail("", {"must be an object, not ", SettingsReader::KindName(file)});
    // A new section needs its key in this list as well as a read call below; with only the read
    // call, a file containing that section would be refused here.
    if (!reader.OnlyKnown(file, "",
                   {"jellyEffect", "jellyBones", "stretch", "highlight", "jellyTemplate", "jellyBlockTemplate",
                    "rocketModelTemplate"}))
        return false;
    return ReadJellyEffect(file, reader, out.jellyEffect) && ReadBones(file, reader, out.jellyBones) &&
           reader.Section(file, "stretch", &out.stretch, kStretchFields) &&
           reader.Section(file, "highlight", &out.highlight, kHighlightFields) &&
           reader.Section(file, "jellyTemplate", &out.jellyTemplate, kJellyTemplateFields) &&
           reader.Section(file, "jellyBlockTemplate", &out.jellyBlockTemplate, kBlockTemplateFields) &&
           reader.Section(file, "rocketModelTemplate", &out.rocketModelTemplate, kRocketFields);
}

} // namespace wg
