/*
 * Writes each colour's number, or 0 when the aid is off, into the materials the jellies share.
 * Toogle stores the switch and raises a global event, and each started component answers it
 * through Apply.
 */
#include "game/board/ColorBlindSymbols.h"

#include "engine/render/Shader.h"
#include "game/board/JellyBlocksController.h"
#include "game/flow/GlobalEvents.h"
#include "game/framework/PrefsKeysGlobal.h"
#include "game/framework/PrefsX.h"
#include "game/presentation/SimpleColorMaterialProvider.h"

namespace wg {

int ColorBlindSymbols::SymbolPropertyID() {
    // Looked up on the first call and kept for later ones.
    static const int id = Shader::PropertyToID("_Symbol");
    return id;
}

bool ColorBlindSymbols::IsEnabled() { return PrefsX::GetSwitch(PrefsKeysGlobal::ColorBlindKey, false); }

void ColorBlindSymbols::Toogle() {
    const bool enabled = !IsEnabled();
    // Stored before the event, so a listener that calls IsEnabled reads the new value.
    PrefsX::SetBool(PrefsKeysGlobal::ColorBlindKey, enabled);
    GlobalEvents::ColorBlindSymbolsChanged.Call(enabled);
}

void ColorBlindSymbols::Start() {
    Base::Start();
    GlobalEvents::ColorBlindSymbolsChanged.Subscribe<&ColorBlindSymbols::Apply>(this);
    // The event tells only of later changes, so the stored state is applied once here.
    Apply(IsEnabled());
}

void ColorBlindSymbols::OnDestroy() {
    GlobalEvents::ColorBlindSymbolsChanged.Unsubscribe<&ColorBlindSymbols::Apply>(this);
    Base::OnDestroy();
}

void ColorBlindSymbols::Apply(bool enabled) {
    auto* board = gameObject().GetComponent<JellyBlocksController>();
    IColorMaterialProvider* provider = board ? board->ColorMaterialProvider() : nullptr;
    // Without a board or provider nothing is marked; a later Apply looks for them again.
    if (!provider) return;
    // Materials are shared per colour and highlight state: marking each one marks every jelly.
    for (int c = 1; c < static_cast<int>(JellyColorType::blue) + 1; ++c) {
        const auto color = static_cast<JellyColorType>(c);
        const float symbol = enabled ? static_cast<float>(c) : 0.0f;
        for (const MaterialPtr& m : {provider->ProvideMaterial(color), provider->ProvideHighlightedMaterial(color),
                                     provider->ProvideNonHighlightedMaterial(color)})
            if (m) m->SetFloat(SymbolPropertyID(), symbol);
    }
}

} // namespace wg
