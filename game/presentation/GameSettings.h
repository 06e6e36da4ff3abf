#pragma once
// The board's look and timing: the colour table, the jelly tuning values and the level list, read
// from content/settings/GameSettings.json (format in content/README.md). No value has a default in
// code; a file that lacks one, or gives an impossible one, stops start-up.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"

#include "engine/render/Material.h"
#include "engine/tween/Ease.h"
#include "game/board/JellyColorType.h"
#include "game/framework/SettingsReader.h"

namespace wg {

// One colour of the table.
struct ColorMaterial {
    JellyColorType colorType = JellyColorType::nan;
    // Sprite name of the goal panel's icon for this colour.
    std::string icon;
    // Shared by every jelly of this colour; the colour-material provider works on copies.
    MaterialPtr colorSharedMaterial;

    ColorMaterial() = default;
    // Same colour and icon, a new material instance copied from the source's.
    static ColorMaterial CopyOf(const ColorMaterial& source);
};

struct GameSettings {
    static constexpr std::string_view kAssetPath = "settings/GameSettings.json";

    struct ColorSettings {
        // One entry per jelly colour (red, green, purple, yellow, blue), each colour once.
        std::vector<ColorMaterial> colorMaterials;
        // The first entry of that colour, or nullptr.
        const ColorMaterial* Find(JellyColorType colorType) const;
    };

    // Widths in scene units, times in seconds.
    struct JellySettings {
        float JellyViewWidth;
        float DistanceBetweenJellyBlocks;
        float DelayBeforeMerge;
        float DelayAfterMerge;
        float DelayBetweenMerge;
        float MergeAnimationFlyDuration;
        tween::Ease MergeAnimationFlyEase;
        float MergeAnimationFlyToCounterDuration;
        tween::Ease MergeAnimationFlyToCounterEase;
        float MergeAnimationScaleDuration;
        tween::Ease MergeAnimationScaleEase;
        float ExtendAnimationDuration;
        float DelayAfterExtend;
        float JellyShowAnimationDuration;
        tween::Ease JellyShowAnimationEase;
        float JellyHideAnimationDuration;
        tween::Ease JellyHideAnimationEase;
    };

    struct LevelSettings {
        // 1-based level number from which the list replays once the last level is passed.
        int loopLevelsFromLevel = 0;
        // Level files in play order, relative to the content root ("levels/001.json").
        std::vector<std::string> levels;

        // The editor's correction of the loop start: at least 1, at most the number of levels
        // (so 0 for an empty list). The loader refuses such values instead of correcting them.
        void OnValidate();
    };

    ColorSettings colorSettings;
    JellySettings jellySettings{};
    LevelSettings levelSettings;

    void OnValidate() { levelSettings.OnValidate(); }

    static bool Read(const Json& file, SettingsReader& reader, GameSettings& out);
};

} // namespace wg
