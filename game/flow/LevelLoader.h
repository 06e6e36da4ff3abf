#pragma once
// Reads level files. Every problem is reported, not just the first, each with the file, the field
// (a path such as "mainField.cells[2][3]") and the reason; nothing is thrown and no input crashes.
//
// A level file is one JSON object: difficulty (number), maxMovesCount (integer), goals (array of
// { "colorType": name, "value": integer }), lockedColumnIndexes and lockedRowIndexes (arrays of
// integers), blockWidth (integer, optional, 2 when missing), mainField and each entry of
// randomColorMatricesInEmptyBlock ({ "gridSize": { "x": columns, "y": rows }, "cells": rows of
// colour names, "cellSize" optional and unused }). cells[y][x] is row y, column x.
// A key given twice in one object is an error (which of the two was meant cannot be known), and
// so is a matrix of more than Level::maxMatrixCells rows or cells in a row.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"

#include "game/flow/Level.h"
#include "game/flow/LevelFinding.h"

namespace wg {

struct LevelLoadResult {
    // The name used in messages: the content path or the file name the caller gave.
    std::string file;
    // Present only when there was no error.
    std::optional<Level> level;
    // Errors, and warnings for fields the game does not know (a likely typo).
    std::vector<LevelFinding> findings;

    bool HasErrors() const;
    // Errors to the error log, warnings to the warning log, each line naming the file.
    void WriteToLog() const;
};

namespace LevelLoader {
LevelLoadResult FromText(std::string_view text, std::string_view file);
LevelLoadResult FromJson(const Json& json, std::string_view file);
// A path relative to the content root, e.g. "levels/001.json".
LevelLoadResult FromContent(std::string_view relativePath);
} // namespace LevelLoader

} // namespace wg
