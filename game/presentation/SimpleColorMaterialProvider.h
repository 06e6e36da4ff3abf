#pragma once
// Hands out the three materials of each jelly colour and animates the highlight blend
// ("_OverrideMainColorsLerp", 0 = normal colours, 1 = full highlight). Materials are shared: every
// highlighted jelly of a colour draws with the same material object, so one animation of that
// material fades all of them together, and a portal copy that holds the same object as its source
// jelly can never show a stale highlight.
//
// A colour with no entry in the colour table draws with a fallback material (one error per
// colour), which takes part in the blend animations like any other colour.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/render/Material.h"
#include "game/board/JellyColorType.h"
#include "game/presentation/GameSettings.h"
#include "game/presentation/IColorMaterialProvider.h"

namespace wg {

class Base;

// Which of a colour's three materials.
enum class ColorMaterialKind : uint8_t { Plain, Highlighted, NonHighlighted };

class SimpleColorMaterialProvider final : public IColorMaterialProvider {
public:
    static constexpr std::string_view HighlightSequenceID = "hl";
    static constexpr std::string_view NonHighlightSequenceID = "nl";
    static int OverrideMainColorsLerpPropertyID();

    struct BlendTimes {
        float highlight;    // 0 -> 1 fade of the highlighted materials, seconds
        float nonHighlight; // 1 -> 0 fade of the non-highlighted materials, seconds
    };

    // Creates the "ColorMaterialProvider" scene object that runs the animations, in the current
    // world. The entries keep the colour table's own material objects, which are never changed.
    SimpleColorMaterialProvider(const std::vector<ColorMaterial>& colorMaterials, BlendTimes blendTimes);
    // Blend times from PresentationSettings; when that cannot be loaded (logged) the blends are
    // instant.
    explicit SimpleColorMaterialProvider(const std::vector<ColorMaterial>& colorMaterials);
    ~SimpleColorMaterialProvider() override;
    SimpleColorMaterialProvider(const SimpleColorMaterialProvider&) = delete;
    SimpleColorMaterialProvider& operator=(const SimpleColorMaterialProvider&) = delete;

    MaterialPtr ProvideMaterial(JellyColorType colorType) override;
    MaterialPtr ProvideHighlightedMaterial(JellyColorType colorType) override;
    MaterialPtr ProvideNonHighlightedMaterial(JellyColorType colorType) override;
    void AnimateHighlightMaterials() override;
    void AnimateNonHighlightMaterials() override;

    MaterialPtr ProvideMaterial(JellyColorType colorType, ColorMaterialKind kind);
    // Which colour and kind a material handed out by this provider is; nothing for any other.
    struct MaterialIdentity {
        JellyColorType colorType;
        ColorMaterialKind kind;
        bool isFallback;
    };
    std::optional<MaterialIdentity> Identify(const MaterialPtr& material) const;

    // The behaviour that runs the blend animations (nullptr once its object is gone).
    Base* Sequencer() const;

private:
    static constexpr std::size_t kColorCount = 6;
    using Table = std::array<MaterialPtr, kColorCount>;

    void Animate(std::vector<ColorMaterial>& list, MaterialPtr& fallback, std::string_view id, float from, float to,
                 float duration);
    static void SetBlend(std::vector<ColorMaterial>& list, const MaterialPtr& fallback, float value);
    void ReportMissing(JellyColorType colorType);

    ObjectRef _sequencerObject;
    Base* sequencer = nullptr;
    std::vector<ColorMaterial> _colorMaterials;
    std::vector<ColorMaterial> _highlightColorMaterials;
    std::vector<ColorMaterial> _nonHighlightColorMaterials;
    BlendTimes _blendTimes;
    // First entry per colour, by colour value; null where the table has none.
    std::array<Table, 3> _lookup{};
    std::array<MaterialPtr, 3> _fallback{};
    uint32_t _reportedMissing = 0; // bit per colour
};

} // namespace wg
