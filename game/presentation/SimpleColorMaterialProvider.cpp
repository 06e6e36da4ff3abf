/*
 * Hands out shared materials by jelly colour in three kinds (plain, highlighted, non-highlighted)
 * and fades the last two. The constructor copies the colour table once for highlighting and once
 * for non-highlighting, then indexes the materials by kind and colour for the lookups. The lists,
 * the lookup and the callers hold the same material objects, so a fade that writes one float per
 * material shows on everything drawn with it, with no call to the jellies. The fades run as
 * sequences on a component this provider creates in the current world, and they write into the
 * provider's own members, so the destructor stops them.
 */
#include "game/presentation/SimpleColorMaterialProvider.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Shader.h"
#include "game/framework/SettingsAssetManager.h"
#include "game/presentation/PresentationSettings.h"
#include "game/ui/Base.h"

namespace wg {
namespace {

// Loud on purpose: a jelly in this colour means the colour table lacks an entry.
constexpr glm::vec4 kFallbackColor{1.0f, 0.0f, 1.0f, 1.0f};

// The result may be used as an index only once IsValid has accepted the colour.
std::size_t IndexOf(JellyColorType colorType) { return static_cast<std::size_t>(colorType); }

// Without loaded settings both durations are zero, so the provider can still be built.
SimpleColorMaterialProvider::BlendTimes BlendTimesFromSettings() {
    if (const auto* settings = SettingsAssetManager::GetSettingsAsset<PresentationSettings>())
        return {settings->highlight.highlightBlendDuration, settings->highlight.nonHighlightBlendDuration};
    return {0.0f, 0.0f};
}

// Makes a separate material, so its blend can change later without touching the source.
MaterialPtr CopyWithBlend(const Material& source, float blend) {
    auto copy = std::make_shared<Material>(source);
    copy->SetFloat(SimpleColorMaterialProvider::OverrideMainColorsLerpPropertyID(), blend);
    return copy;
}

} // namespace

int SimpleColorMaterialProvider::OverrideMainColorsLerpPropertyID() {
    // The name is looked up on the first call only; later calls reuse the id.
    static const int id = Shader::PropertyToID("_OverrideMainColorsLerp");
    return id;
}

SimpleColorMaterialProvider::SimpleColorMaterialProvider(const std::vector<ColorMaterial>& colorMaterials)
    : SimpleColorMaterialProvider(colorMaterials, BlendTimesFromSettings()) {}

SimpleColorMaterialProvider::SimpleColorMaterialProvider(const std::vector<ColorMaterial>& colorMaterials,
                                                         BlendTimes blendTimes)
    : _colorMaterials(colorMaterials), _blendTimes(blendTimes) {
    if (World* world = World::Current()) {
        GameObject& object = world->CreateObject("ColorMaterialProvider");
        sequencer = &object.AddComponent<Base>();
        _sequencerObject = object.Ref();
    } else {
        Log::Error("SimpleColorMaterialProvider: no world to run the highlight animations in");
    }

    _highlightColorMaterials.reserve(_colorMaterials.size());
    _nonHighlightColorMaterials.reserve(_colorMaterials.size());
    for (const ColorMaterial& entry : _colorMaterials) {
        ColorMaterial highlight = ColorMaterial::CopyOf(entry);
        // Both copies start at the value their fade ends on, 1 here and 0 below, so a material
        // handed out before any animation already looks finished.
        highlight.colorSharedMaterial->SetFloat(OverrideMainColorsLerpPropertyID(), 1.0f);
        ColorMaterial nonHighlight = ColorMaterial::CopyOf(entry);
        nonHighlight.colorSharedMaterial->SetFloat(OverrideMainColorsLerpPropertyID(), 0.0f);
        _highlightColorMaterials.push_back(std::move(highlight));
        _nonHighlightColorMaterials.push_back(std::move(nonHighlight));
    }

    // Lookups take the first entry of a colour; an entry without a material counts as missing.
    for (std::size_t i = 0; i < _colorMaterials.size(); ++i) {
        const ColorMaterial& entry = _colorMaterials[i];
        const std::size_t c = IndexOf(entry.colorType);
        // IsValid has to come first, since it guards the index into the lookup. If a colour is
        // listed twice, the second entry finds the slot taken and is skipped, though its copies
        // stay in the lists and are still faded.
        if (!IsValid(entry.colorType) || !entry.colorSharedMaterial || _lookup[0][c]) continue;
        _lookup[0][c] = entry.colorSharedMaterial;
        // The copied lists were filled in table order, so index i means the same entry in all
        // three. The rows 0, 1 and 2 must match the values of ColorMaterialKind, which
        // ProvideMaterial uses as the index.
        _lookup[1][c] = _highlightColorMaterials[i].colorSharedMaterial;
        _lookup[2][c] = _nonHighlightColorMaterials[i].colorSharedMaterial;
    }

    Material fallback("Fallback");
    fallback.SetColor(kFallbackColor);
    fallback.SetFloat(OverrideMainColorsLerpPropertyID(), 0.0f);
    // One fallback per kind, as separate objects, so fading the highlighted one leaves the other
    // two alone.
    _fallback[0] = std::make_shared<Material>(fallback);
    _fallback[1] = CopyWithBlend(fallback, 1.0f);
    _fallback[2] = CopyWithBlend(fallback, 0.0f);
}

SimpleColorMaterialProvider::~SimpleColorMaterialProvider() {
    // The running blends write through this provider; they must not outlive it.
    if (Base* s = Sequencer()) {
        s->KillSequence(HighlightSequenceID, tween::KillMode::Stop);
        s->KillSequence(NonHighlightSequenceID, tween::KillMode::Stop);
    }
}

// The raw pointer would dangle once the world destroys the object, so it is given out only while
// the reference says the object is alive.
Base* SimpleColorMaterialProvider::Sequencer() const { return _sequencerObject.IsAlive() ? sequencer : nullptr; }

MaterialPtr SimpleColorMaterialProvider::ProvideMaterial(JellyColorType colorType) {
    return ProvideMaterial(colorType, ColorMaterialKind::Plain);
}
MaterialPtr SimpleColorMaterialProvider::ProvideHighlightedMaterial(JellyColorType colorType) {
    return ProvideMaterial(colorType, ColorMaterialKind::Highlighted);
}
MaterialPtr SimpleColorMaterialProvider::ProvideNonHighlightedMaterial(JellyColorType colorType) {
    return ProvideMaterial(colorType, ColorMaterialKind::NonHighlighted);
}

// Returns the shared material itself, not a copy, so a change made by the caller shows on every
// user of it. An invalid colour and a colour with an empty slot both end at the fallback of the
// requested kind.
MaterialPtr SimpleColorMaterialProvider::ProvideMaterial(JellyColorType colorType, ColorMaterialKind kind) {
    const auto k = static_cast<std::size_t>(kind);
    if (IsValid(colorType))
        if (const MaterialPtr& found = _lookup[k][IndexOf(colorType)]) return found;
    ReportMissing(colorType);
    return _fallback[k];
}

void SimpleColorMaterialProvider::ReportMissing(JellyColorType colorType) {
    const auto raw = static_cast<uint32_t>(colorType);
    // One bit per colour limits the error to once each. Values 0 to 30 get their own bit (4 gives
    // 16); anything larger shares bit 31, which keeps the shift in range but means that after 40
    // is reported, 50 stays silent.
    const uint32_t bit = raw < 31 ? (1u << raw) : (1u << 31);
    if (_reportedMissing & bit) return;
    _reportedMissing |= bit;
    const std::string_view name = EnumName(colorType);
    Log::Error("SimpleColorMaterialProvider: the colour table has no material for colour " +
               (name.empty() ? std::to_string(static_cast<int>(colorType)) : std::string(name)) +
               "; its jellies draw with the fallback material");
}

std::optional<SimpleColorMaterialProvider::MaterialIdentity>
SimpleColorMaterialProvider::Identify(const MaterialPtr& material) const {
    // Empty lookup slots are null too, so a null material would otherwise match the first missing
    // colour.
    if (!material) return std::nullopt;
    for (std::size_t k = 0; k < _lookup.size(); ++k) {
        const auto kind = static_cast<ColorMaterialKind>(k);
        // Compares the pointers, not the contents, so a copy of a provided material is not
        // recognised. If two colours share one plain material, the lower colour index is returned.
        for (std::size_t c = 0; c < kColorCount; ++c)
            if (_lookup[k][c] == material) return MaterialIdentity{static_cast<JellyColorType>(c), kind, false};
        // A fallback serves any missing colour, so the kind can be told from it but the colour
        // cannot.
        if (_fallback[k] == material) return MaterialIdentity{JellyColorType::nan, kind, true};
    }
    return std::nullopt;
}

void SimpleColorMaterialProvider::AnimateHighlightMaterials() {
    Animate(_highlightColorMaterials, _fallback[1], HighlightSequenceID, 0.0f, 1.0f, _blendTimes.highlight);
}

void SimpleColorMaterialProvider::AnimateNonHighlightMaterials() {
    // Runs from 1 down to 0: these materials first take the highlighted look and then fade to the
    // normal one. The separate id lets this run alongside the highlight fade without either
    // stopping the other.
    Animate(_nonHighlightColorMaterials, _fallback[2], NonHighlightSequenceID, 1.0f, 0.0f, _blendTimes.nonHighlight);
}

void SimpleColorMaterialProvider::SetBlend(std::vector<ColorMaterial>& list, const MaterialPtr& fallback, float value) {
    const int id = OverrideMainColorsLerpPropertyID();
    for (ColorMaterial& entry : list) entry.colorSharedMaterial->SetFloat(id, value);
    // The fallback fades with the list, so jellies of a missing colour follow the same highlight.
    fallback->SetFloat(id, value);
}

void SimpleColorMaterialProvider::Animate(std::vector<ColorMaterial>& list, MaterialPtr& fallback, std::string_view id,
                                          float from, float to, float duration) {
    // The start value is written at once rather than left to the tween's first update. A call in
    // the middle of a fade, say at 0.6 on the way to 1, therefore jumps back to 0 and runs the
    // full duration again.
    SetBlend(list, fallback, from);
    Base* s = Sequencer();
    if (!s) {
        // Without the animation object the highlight still has to end up right.
        SetBlend(list, fallback, to);
        return;
    }
    // Otherwise the previous fade and the new one would both write the same float.
    s->KillSequence(id, tween::KillMode::Stop);
    // These point at the provider's members, not at locals, so they stay valid after this method
    // returns and for as long as the provider lives.
    std::vector<ColorMaterial>* target = &list;
    MaterialPtr* fallbackTarget = &fallback;
    tween::TweenHandle blend = s->gameObject().GetWorld().Tweens().FromTo(
        s->GetObjectRef(), [target, fallbackTarget](float v) { SetBlend(*target, *fallbackTarget, v); }, from, to,
        duration);
    // The id is what lets the next call and the destructor find this sequence and stop it.
    s->Sequence({blend}).SetId(id);
}

} // namespace wg
