#pragma once
// The colour-blind aid: while the player's switch is on, every jelly material carries its
// colour's symbol (the material float "_Symbol": the colour's number, 0 for none), which the
// renderer draws on the jelly; goal icons show the same symbols. Off by default.
//
//   red 1: circle   green 2: triangle   purple 3: diamond   yellow 4: star   blue 5: square
#include "game/ui/Base.h"

namespace wg {

class ColorBlindSymbols : public Base {
    WG_COMPONENT(ColorBlindSymbols)

public:
    ColorBlindSymbols() = default;
    ColorBlindSymbols(const ColorBlindSymbols& other) : Base(other) {}

    static int SymbolPropertyID(); // "_Symbol"
    static bool IsEnabled();
    // Flips the stored switch and tells every listener (materials, goal icons).
    static void Toogle();

    void Apply(bool enabled);

protected:
    void Start() override;
    void OnDestroy() override;
};

} // namespace wg
