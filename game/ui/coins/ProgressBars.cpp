/*
 * Reads progress back from the rectangle's current width, reversing what SetProgress01 does.
 */
#include "game/ui/coins/ProgressBars.h"

#include "game/utils/Extensions.h"

namespace wg {

float ProgressBarWidthChange::GetProgress01() const {
    return Extensions::Remap(GetRectWidth(), startWidth, endWidth, 0.0f, 1.0f);
}

} // namespace wg
