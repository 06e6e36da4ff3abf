#pragma once
// The colour-blind symbol over a goal icon: shown while the switch is on, in the shape of the
// goal's colour (the same shapes the jellies carry). Follows the switch and the goal each frame,
// so a goal changed by a reset or a switch flipped in the settings shows at once.
#include <string_view>

#include "game/board/JellyColorType.h"
#include "game/ui/Base.h"

namespace wg {

class GoalElement;

class ColorBlindGoalSymbol : public Base {
    WG_COMPONENT(ColorBlindGoalSymbol)

public:
    ColorBlindGoalSymbol() = default;
    ColorBlindGoalSymbol(const ColorBlindGoalSymbol& other) : Base(other), element(other.element), symbol(other.symbol) {}

    GoalElement* element = nullptr;
    Base* symbol = nullptr; // an image above the goal icon

    // The sprite of a colour's symbol; empty for nan.
    static std::string_view SymbolSprite(JellyColorType colorType);

protected:
    void LateUpdate() override;
};

} // namespace wg
