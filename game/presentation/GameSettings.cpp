#include "game/presentation/GameSettings.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/TextFormat.h"
#include "engine/core/Resources.h"
#include "engine/render/Shader.h"

namespace wg {

// Gives the copy a material of its own, so changing its colours does not alter the source, as
// sharing the pointer would.
ColorMaterial ColorMaterial::CopyOf(const ColorMaterial& source) {
    ColorMaterial copy;
    copy.colorType = source.colorType;
    copy.icon = source.icon;
    // A source without a material yields a default one, so the copy's pointer is never null.
    copy.colorSharedMaterial =
        source.colorSharedMaterial ? std::make_shared<Material>(*source.colorSharedMaterial) : std::make_shared<Material>();
    return copy;
}

// A linear search returning a pointer into the vector; it holds only until colorMaterials is
// changed. Null means the colour has no entry.
const ColorMaterial* GameSettings::ColorSettings::Find(JellyColorType colorType) const {
    for (const ColorMaterial& entry : colorMaterials)
        if (entry.colorType == colorType) return &entry;
    return nullptr;
}

// Pulls the value into range instead of refusing it, as ReadLevelSettings does. With 3 levels, -2
// becomes 1 and 9 becomes 3. The upper limit is applied last, so an empty list gives 0.
void GameSettings::LevelSettings::OnValidate() {
    if (loopLevelsFromLevel <= 0) loopLevelsFromLevel = 1;
    const int count = static_cast<int>(levels.size());
    if (loopLevelsFromLevel > count) loopLevelsFromLevel = count;
}

namespace {

// Checked and built here rather than by Material::FromJson, which skips bad entries: a broken
// colour table must stop start-up.
bool ReadMaterial(const Json& entry, const std::string& path, SettingsReader& reader, MaterialPtr& out,
                  const std::string& name) {
    const Json* material = reader.Object(entry, path, "colorSharedMaterial");
    if (!material) return false;
    auto built = std::make_shared<Material>(name);
    const std::string where = SettingsReader::Join(path, "colorSharedMaterial");
    for (const auto& [key, value] : material->Members())
        if (key != "floats" && key != "colors") return reader.Fail(SettingsReader::Join(where, key), "is not a material member (floats, colors)");
    if (const Json* floats = material->Find("floats")) {
        const std::string fp = SettingsReader::Join(where, "floats");
        if (!floats->IsObject())
            return reader.Fail(fp, {"must be an object, not ", SettingsReader::KindName(*floats)});
        for (const auto& [key, value] : floats->Members()) {
            float v = 0.0f;
            if (!reader.FloatValue(value, SettingsReader::Join(fp, key), v)) return false;
            built->SetFloat(Shader::PropertyToID(key), v);
        }
    }
    const Json* colors = material->Find("colors");
    if (!colors) return reader.Fail(SettingsReader::Join(where, "colors"), "is missing");
    const std::string cp = SettingsReader::Join(where, "colors");
    if (!colors->IsObject()) return reader.Fail(cp, {"must be an object, not ", SettingsReader::KindName(*colors)});
    if (!colors->Contains("_Color")) return reader.Fail(SettingsReader::Join(cp, "_Color"), "is missing");
    for (const auto& [key, value] : colors->Members()) {
        const std::string field = SettingsReader::Join(cp, key);
        if (!value.IsArray() || value.Size() != 4)
            return reader.Fail(field, "must be a list of four numbers [r, g, b, a]");
        glm::vec4 color(0.0f);
        for (std::size_t i = 0; i < 4; ++i) {
            float& c = color[static_cast<glm::length_t>(i)];
            if (!reader.FloatValue(value[i], SettingsReader::Index(field, i), c)) return false;
            if (c < 0.0f || c > 1.0f)
                return reader.Fail(SettingsReader::Index(field, i), {"must be between 0 and 1 (is ", TextFormat::Number(c), ")"});
        }
        built->SetColor(Shader::PropertyToID(key), color);
    }
    out = std::move(built);
    return true;
}

bool ReadColorSettings(const Json& file, SettingsReader& reader, GameSettings::ColorSettings& out) {
    const Json* section = reader.Object(file, "", "colorSettings");
    if (!section) return false;
    const Json* list = reader.Array(*section, "colorSettings", "colorMaterials");
    if (!list) return false;
    // Entries from an earlier read would otherwise be reported as duplicates by the Find below.
    out.colorMaterials.clear();
    for (std::size_t i = 0; i < list->Size(); ++i) {
        const std::string path = SettingsReader::Index("colorSettings.colorMaterials", i);
        const Json& entry = (*list)[i];
        ColorMaterial color;
        std::string colorName;
        if (!reader.String(entry, path, "colorType", colorName)) return false;
        const std::optional<JellyColorType> type = ParseJellyColorType(colorName);
        const std::string typeField = SettingsReader::Join(path, "colorType");
        if (!type) return reader.Fail(typeField, {"\"", colorName, "\" is not a jelly colour"});
        // nan is an enum value, so it needs its own refusal after the name has parsed.
        if (*type == JellyColorType::nan) return reader.Fail(typeField, "nan is no colour and has no material");
        // Finds only entries accepted so far, because the current one is not added until the end
        // of the loop body.
        if (out.Find(*type)) return reader.Fail(typeField, {"\"", colorName, "\" is listed twice"});
        color.colorType = *type;
        if (!reader.String(entry, path, "icon", color.icon)) return false;
        if (color.icon.empty()) return reader.Fail(SettingsReader::Join(path, "icon"), "must name a sprite");
        if (!ReadMaterial(entry, path, reader, color.colorSharedMaterial, "Jelly." + colorName)) return false;
        out.colorMaterials.push_back(std::move(color));
    }
    // With duplicates already refused, passing this loop means exactly one entry for each listed
    // colour except nan, so a Find for any of those succeeds after loading.
    for (JellyColorType type : kJellyColorTypes)
        if (type != JellyColorType::nan && !out.Find(type))
            return reader.Fail("colorSettings.colorMaterials", {"has no entry for ", EnumName(type)});
    return true;
}

// Beyond these a board no longer fits the screen or a merge never visibly ends.
constexpr float kMaxJellyWidth = 10.0f; // scene units
// The upper limit for each single duration or delay in the table below, not for their sum.
constexpr float kMaxSeconds = 10.0f;

using Field = SettingsReader::Field;
using Kind = Field::Kind;
using Jelly = GameSettings::JellySettings;
// The macro argument serves as both the JSON key and the member name, so renaming a member also
// changes the key that settings files must use.
#define WG_SECONDS(name) {#name, Kind::Range, offsetof(Jelly, name), 0.0f, kMaxSeconds}
#define WG_EASE(name) {#name, Kind::Ease, offsetof(Jelly, name)}
// A new JellySettings member needs a row here; without one it is not read from the file and keeps
// its default. The offsets require the output to be a JellySettings object.
constexpr Field kJellyFields[] = {
    {"JellyViewWidth", Kind::RangeAbove, offsetof(Jelly, JellyViewWidth), 0.0f, kMaxJellyWidth},
    {"DistanceBetweenJellyBlocks", Kind::Range, offsetof(Jelly, DistanceBetweenJellyBlocks), 0.0f, kMaxJellyWidth},
    WG_SECONDS(DelayBeforeMerge),
    WG_SECONDS(DelayAfterMerge),
    WG_SECONDS(DelayBetweenMerge),
    WG_SECONDS(MergeAnimationFlyDuration),
    WG_EASE(MergeAnimationFlyEase),
    WG_SECONDS(MergeAnimationFlyToCounterDuration),
    WG_EASE(MergeAnimationFlyToCounterEase),
    WG_SECONDS(MergeAnimationScaleDuration),
    WG_EASE(MergeAnimationScaleEase),
    WG_SECONDS(ExtendAnimationDuration),
    WG_SECONDS(DelayAfterExtend),
    WG_SECONDS(JellyShowAnimationDuration),
    WG_EASE(JellyShowAnimationEase),
    WG_SECONDS(JellyHideAnimationDuration),
    WG_EASE(JellyHideAnimationEase),
};
#undef WG_SECONDS
#undef WG_EASE

bool ReadJellySettings(const Json& file, SettingsReader& reader, GameSettings::JellySettings& out) {
    const Json* s = reader.Object(file, "", "jellySettings");
    // A null section stops here before it is dereferenced.
    return s && reader.Fields(*s, "jellySettings", &out, kJellyFields);
}

bool ReadLevelSettings(const Json& file, SettingsReader& reader, GameSettings::LevelSettings& out) {
    const Json* s = reader.Object(file, "", "levelSettings");
    if (!s) return false;
    const Json* list = reader.Array(*s, "levelSettings", "levels");
    if (!list) return false;
    // An empty list is refused first, since no loop level from 1 to the count could then exist.
    if (list->Empty()) return reader.Fail("levelSettings.levels", "must list at least one level");
    out.levels.clear();
    for (std::size_t i = 0; i < list->Size(); ++i) {
        const std::string field = SettingsReader::Index("levelSettings.levels", i);
        std::string path;
        if (!reader.StringValue((*list)[i], field, path)) return false;
        // Checked before the path is stored, so levels holds only paths that passed.
        if (!IsSafeRelativePath(path))
            return reader.Fail(field, {"\"", path, "\" must be a path relative to the content folder, inside it"});
        out.levels.push_back(std::move(path));
    }
    if (!reader.Int(*s, "levelSettings", "loopLevelsFromLevel", out.loopLevelsFromLevel)) return false;
    const int count = static_cast<int>(out.levels.size());
    // Level numbers count from 1, so the count itself is valid. With 5 levels, 6 fails here, 0
    // fails the next check, and 1 to 5 pass. The two checks are separate to give each mistake its
    // own message.
    if (out.loopLevelsFromLevel > count)
        return reader.Fail("levelSettings.loopLevelsFromLevel",
                           {"is ", TextFormat::Integer(out.loopLevelsFromLevel),
                            ", past the end of levelSettings.levels, which lists ", TextFormat::Integer(count),
                            count == 1 ? " level" : " levels"});
    if (out.loopLevelsFromLevel < 1)
        return reader.Fail("levelSettings.loopLevelsFromLevel",
                           {"must be a level number from 1 to ", TextFormat::Integer(count), " (is ",
                            TextFormat::Integer(out.loopLevelsFromLevel), ")"});
    return true;
}

} // namespace

// The sections are read in order and the first failure skips the rest. Sections already read stay
// in out, so a bad level list still leaves new colours and timings there; a caller must discard
// out on false.
bool GameSettings::Read(const Json& file, SettingsReader& reader, GameSettings& out) {
    if (!file.IsObject()) return reader.Fail("", {"must hold an object, not ", SettingsReader::KindName(file)});
    return ReadColorSettings(file, reader, out.colorSettings) && ReadJellySettings(file, reader, out.jellySettings) &&
           ReadLevelSettings(file, reader, out.levelSettings);
}

} // namespace wg
