/*
 * Turns a goal's colour into a sprite name and brings the symbol object in line with it each
 * frame. The active flag and the sprite are written only when they differ from what is wanted.
 */
#include "game/ui/hud/ColorBlindGoalSymbol.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/board/ColorBlindSymbols.h"
#include "game/ui/hud/GoalPanel.h"

namespace wg {

std::string_view ColorBlindGoalSymbol::SymbolSprite(JellyColorType colorType) {
    switch (colorType) {
    case JellyColorType::red: return "sym_circle";
    case JellyColorType::green: return "sym_triangle";
    case JellyColorType::purple: return "sym_diamond";
    case JellyColorType::yellow: return "sym_star";
    case JellyColorType::blue: return "sym_square";
    // Leaves the switch for the empty name, which LateUpdate takes as a reason to hide the symbol.
    case JellyColorType::nan: break;
    }
    return {};
}

void ColorBlindGoalSymbol::LateUpdate() {
    if (!element || !symbol) return;
    const std::string_view sprite = SymbolSprite(element->GoalColorType());
    const bool show = !sprite.empty() && ColorBlindSymbols::IsEnabled();
    GameObject& o = symbol->gameObject();
    if (o.ActiveSelf() != show) o.SetActive(show);
    if (!show) return;
    if (ui::Image* image = o.GetComponent<ui::Image>(); image && image->spriteName != sprite) image->spriteName = sprite;
}

} // namespace wg
