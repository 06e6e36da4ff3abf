/*
 * Builds the quoted text form of a grid index for logs.
 */
#include "game/board/MatrixIndex.h"

#include "engine/core/TextFormat.h"

namespace wg {

std::string MatrixIndex::ToString() const {
    return "\"" + TextFormat::ToText(columnIndex) + ":" + TextFormat::ToText(rowIndex) + "\"";
}

} // namespace wg
