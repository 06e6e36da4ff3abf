/*
 * Examines a level record or the level list and collects errors and warnings, each with the path
 * of the field concerned. CheckLevel gathers the main field's colours once, then hands one result
 * object through the geometry, goal and refill passes. A pass may return early when a finding
 * makes its remaining checks pointless, but the passes after it still run. CheckLoaded puts the
 * loader's findings in front of these. Findings are only stored here; Lines and WriteToLog turn
 * them into text later.
 */
#include "game/flow/LevelCheck.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"

namespace wg {

namespace {

using TextFormat::Concat;
using TextFormat::ToText;

constexpr LevelFindingSeverity kError = LevelFindingSeverity::Error;
constexpr LevelFindingSeverity kWarning = LevelFindingSeverity::Warning;

// Takes the row before the column, the reverse of MatrixIndex and FieldColorAt. Row 4, column 3 of
// mainField becomes mainField.cells[4][3].
std::string CellPath(std::string_view matrixPath, int32_t row, int32_t column) {
    return Concat(matrixPath, ".cells[", row, "][", column, "]");
}

std::string BlockName(MatrixIndex block) {
    return Concat("block (column ", block.columnIndex, ", row ", block.rowIndex, ")");
}

std::string Quoted(JellyColorType color) { return Concat("\"", ToText(color), "\""); }

// Same-coloured regions (4-connected, nan cells skipped) that do not fill their bounding box.
// rowOffset/columnOffset place the matrix in the file for the field path.
void CheckRegions(const ColorMatrix& matrix, std::string_view matrixPath, int32_t rowOffset, int32_t columnOffset,
                  const std::string& owner, LevelCheckResult& result) {
    const auto rows = static_cast<int32_t>(matrix.size());
    // Shaped row by row like the matrix, so rows of different lengths are handled.
    std::vector<std::vector<bool>> seen(matrix.size());
    for (size_t r = 0; r < matrix.size(); ++r) seen[r].assign(matrix[r].size(), false);
    // Answers nan outside the matrix, which lets the fill below probe all four neighbours without
    // bounds checks of its own.
    auto at = [&](int32_t r, int32_t c) -> JellyColorType {
        if (r < 0 || r >= rows || c < 0 || c >= static_cast<int32_t>(matrix[static_cast<size_t>(r)].size()))
            return JellyColorType::nan;
        return matrix[static_cast<size_t>(r)][static_cast<size_t>(c)];
    };
    for (int32_t r = 0; r < rows; ++r) {
        const auto columns = static_cast<int32_t>(matrix[static_cast<size_t>(r)].size());
        for (int32_t c = 0; c < columns; ++c) {
            const JellyColorType color = at(r, c);
            if (color == JellyColorType::nan || seen[static_cast<size_t>(r)][static_cast<size_t>(c)]) continue;
            int32_t count = 0, top = r, bottom = r, left = c, right = c;
            // A stack of cells still to visit; the flood fill needs no recursion.
            std::vector<std::pair<int32_t, int32_t>> open{{r, c}};
            // Marked when pushed, not when popped. Otherwise a cell reached from two neighbours
            // would be pushed and counted twice, and the area test below would fail.
            seen[static_cast<size_t>(r)][static_cast<size_t>(c)] = true;
            while (!open.empty()) {
                const auto [y, x] = open.back();
                open.pop_back();
                ++count;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
                const std::pair<int32_t, int32_t> next[] = {{y - 1, x}, {y + 1, x}, {y, x - 1}, {y, x + 1}};
                for (const auto& [ny, nx] : next) {
                    // The order matters: the region's colour is not nan, so a match proves that
                    // the neighbour lies inside the matrix, and only then may seen be indexed.
                    if (at(ny, nx) != color || seen[static_cast<size_t>(ny)][static_cast<size_t>(nx)]) continue;
                    seen[static_cast<size_t>(ny)][static_cast<size_t>(nx)] = true;
                    open.emplace_back(ny, nx);
                }
            }
            // The region is a rectangle exactly when its cells fill the bounding box. An L of 3
            // cells spans 2 x 2, and 3 is not 4, so it is reported.
            if (count != (bottom - top + 1) * (right - left + 1))
                result.Add(kWarning, CellPath(matrixPath, rowOffset + r, columnOffset + c),
                           Concat("the ", Quoted(color), " region of ", owner,
                                  " is not a rectangle; a jelly covers a rectangle of cells"));
        }
    }
}

// Needs a blockWidth of at least 1, because it takes remainders by it; CheckLevel sees to that.
// The steps run from the whole board down to single cells, and the two early returns spare the
// later ones a board that is too large or has no block.
void CheckGeometry(const Level& level, LevelCheckResult& result) {
    const int32_t bw = level.blockWidth;
    const glm::ivec2 grid = level.mainField.colorMatrix.gridSize;
    const MatrixSize blocks = level.BlocksSize();

    // A 7 x 6 field with 2 x 2 blocks leaves 1 column and 0 rows over, so only the column part
    // goes into the message.
    const int32_t leftoverColumns = grid.x > 0 ? grid.x % bw : 0;
    const int32_t leftoverRows = grid.y > 0 ? grid.y % bw : 0;
    if (leftoverColumns != 0 || leftoverRows != 0) {
        std::string dropped;
        if (leftoverColumns != 0) dropped = Concat("the last ", leftoverColumns, " column(s)");
        if (leftoverRows != 0)
            dropped = Concat(dropped, dropped.empty() ? "" : " and ", "the last ", leftoverRows, " row(s)");
        result.Add(kWarning, "mainField.gridSize",
                   Concat("the ", grid.x, " x ", grid.y, " field is not a whole number of ", bw, " x ", bw, " blocks; ",
                          dropped, " are dropped"));
    }

    // Only whole blocks count towards the limit of 15: a field 16 cells wide passes with
    // blockWidth 3, whose 5 blocks cover 15 cells, but fails with blockWidth 2, whose 8 blocks
    // cover 16.
    const int64_t boardColumns = static_cast<int64_t>(blocks.width) * bw;
    const int64_t boardRows = static_cast<int64_t>(blocks.height) * bw;
    if (boardColumns > Level::maxBoardCells || boardRows > Level::maxBoardCells) {
        result.Add(kError, "mainField.gridSize",
                   Concat("the board's blocks cover ", boardColumns, " x ", boardRows, " cells, more than the ",
                          Level::maxBoardCells, " x ", Level::maxBoardCells, " the screen shows"));
        return;
    }

    // Stays false when there are no block squares at all, so a field smaller than one block ends
    // in the same error as a field of holes.
    bool anyBlock = false;
    for (int32_t r = 0; r < blocks.height; ++r)
        for (int32_t c = 0; c < blocks.width; ++c) anyBlock = anyBlock || !level.IsHole({c, r});
    if (!anyBlock) {
        result.Add(kError, "mainField",
                   Concat("the field has no block: every ", bw, " x ", bw,
                          " square is all nan or the field is smaller than one block"));
        // Beyond this point the board has at least one block row and one block column, so the
        // range 0 to count - 1 in the locked-index message is not empty.
        return;
    }

    // A line rotates between its first and last block; a hole in between would be rotated too.
    auto checkLine = [&](bool isRow, int32_t line) {
        const int32_t length = isRow ? blocks.width : blocks.height;
        auto cell = [&](int32_t i) { return isRow ? MatrixIndex{i, line} : MatrixIndex{line, i}; };
        // Both stay -1 on a line made only of holes, and the second loop then does not start.
        int32_t first = -1, last = -1;
        for (int32_t i = 0; i < length; ++i) {
            if (level.IsHole(cell(i))) continue;
            if (first < 0) first = i;
            last = i;
        }
        // Only holes strictly between the outermost blocks matter. For block, hole, block, hole,
        // first is 0 and last is 2, so position 1 is reported and the hole at the end is accepted.
        for (int32_t i = first + 1; first >= 0 && i < last; ++i) {
            const MatrixIndex hole = cell(i);
            if (!level.IsHole(hole)) continue;
            // The path names the top-left cell of the square, even when the nan that makes it a
            // hole is another of its cells.
            result.Add(kError, CellPath("mainField", hole.rowIndex * bw, hole.columnIndex * bw),
                       Concat("hole at ", BlockName(hole), " lies between the blocks of block ",
                              isRow ? "row " : "column ", line, ", which then cannot slide"));
        }
    };
    // Rows and columns are judged separately, so one hole can be reported twice, once for each
    // line that it interrupts.
    for (int32_t r = 0; r < blocks.height; ++r) checkLine(true, r);
    for (int32_t c = 0; c < blocks.width; ++c) checkLine(false, c);

    auto checkLocked = [&](const std::vector<int32_t>& indexes, const char* field, const char* what, int32_t count) {
        for (size_t i = 0; i < indexes.size(); ++i) {
            // With 3 block rows the indexes 0 to 2 pass, while -1 and 3 are errors. A repeated
            // index is not reported.
            if (indexes[i] >= 0 && indexes[i] < count) continue;
            result.Add(kError, Concat(field, "[", i, "]"),
                       Concat("block ", what, " ", indexes[i], " is outside the board's ", count, " block ", what,
                              "s (0 to ", count - 1, ")"));
        }
    };
    checkLocked(level.lockedRowIndexes, "lockedRowIndexes", "row", blocks.height);
    checkLocked(level.lockedColumnIndexes, "lockedColumnIndexes", "column", blocks.width);

    // Each block is examined alone, so a colour that runs over a border counts as a separate
    // region on each side. The border check below deals with such contacts.
    for (int32_t r = 0; r < blocks.height; ++r)
        for (int32_t c = 0; c < blocks.width; ++c)
            if (!level.IsHole({c, r}))
                CheckRegions(level.BlockColorMatrix({c, r}), "mainField", r * bw, c * bw, BlockName({c, r}), result);

    // Neighbouring blocks whose facing edges share a colour merge before the first move.
    auto checkBorder = [&](MatrixIndex a, MatrixIndex b, bool horizontal) {
        // Callers pass the neighbour without looking at the board's edge, so the bounds test on b
        // is what ends the last row and column.
        if (!blocks.Contains(b) || level.IsHole(a) || level.IsHole(b)) return;
        for (int32_t i = 0; i < bw; ++i) {
            // Here x and y give a cell on the edge of a that faces b. With blockWidth 2 and b in
            // block column 1, x is 1 and the facing cell is at x + 1, which is 2.
            const int32_t x = horizontal ? b.columnIndex * bw - 1 : a.columnIndex * bw + i;
            const int32_t y = horizontal ? a.rowIndex * bw + i : b.rowIndex * bw - 1;
            const JellyColorType color = level.FieldColorAt(x, y);
            const JellyColorType other = level.FieldColorAt(horizontal ? x + 1 : x, horizontal ? y : y + 1);
            if (color == JellyColorType::nan || color != other) continue;
            result.Add(kWarning, CellPath("mainField", y, x),
                       Concat(Quoted(color), " touches ", Quoted(color), " across the border of ", BlockName(a),
                              " and ", BlockName(b), ": the field merges before the first move"));
            // One warning per pair of blocks is enough, however many cells along the border match.
            return;
        }
    };
    for (int32_t r = 0; r < blocks.height; ++r)
        for (int32_t c = 0; c < blocks.width; ++c) {
            // Looking only right and down visits each neighbouring pair once.
            checkBorder({c, r}, {c + 1, r}, true);
            checkBorder({c, r}, {c, r + 1}, false);
        }
}

// Apart from a wrong number of goals, which ends the pass, each goal is examined in full, so one
// goal can collect several findings.
void CheckGoals(const Level& level, const std::vector<JellyColorType>& mainColors, LevelCheckResult& result) {
    if (level.goals.empty()) {
        result.Add(kWarning, "goals", "no goals: no goal can change, so the level is never won");
        return;
    }
    if (level.goals.size() > Level::maxGoals) {
        result.Add(kError, "goals",
                   Concat(level.goals.size(), " goals, more than the ", Level::maxGoals, " a level may have"));
        return;
    }
    bool allZero = true;
    for (size_t i = 0; i < level.goals.size(); ++i) {
        const LevelGoal& goal = level.goals[i];
        const std::string path = Concat("goals[", i, "]");
        // A negative value is not zero, so it gets its own error and also keeps the all-zero
        // warning away.
        allZero = allZero && goal.value == 0;
        if (goal.value < 0)
            result.Add(kError, Concat(path, ".value"), Concat("must not be negative, got ", goal.value));
        if (std::find(mainColors.begin(), mainColors.end(), goal.colorType) == mainColors.end())
            result.Add(kWarning, Concat(path, ".colorType"),
                       Level::GoalColorMissingMessage(static_cast<int>(i), goal.colorType));
        // Compares with earlier goals only, so the later goal of a pair carries the warning. The
        // break keeps the earliest match: with three goals of one colour, goals[2] is reported
        // against goals[0], not goals[1].
        for (size_t j = 0; j < i; ++j) {
            if (level.goals[j].colorType != goal.colorType) continue;
            result.Add(kWarning, Concat(path, ".colorType"),
                       Concat("duplicate goal colour ", Quoted(goal.colorType), " (also goals[", j,
                              "]); both goals are counted down, goals[", j, "] first"));
            break;
        }
    }
    if (allZero) result.Add(kWarning, "goals", "every goal is 0 from the start: no goal can change, so the level is never won");
}

void CheckRefills(const Level& level, const std::vector<JellyColorType>& mainColors, LevelCheckResult& result) {
    const std::string listPath = "randomColorMatricesInEmptyBlock";
    const auto& patterns = level.randomColorMatricesInEmptyBlock;
    if (patterns.empty()) {
        result.Add(kError, listPath, "no refill pattern: emptied blocks could not be refilled");
        return;
    }
    if (patterns.size() > Level::maxRefillPatterns) {
        result.Add(
            kError, listPath,
            Concat(patterns.size(), " refill patterns, more than the ", Level::maxRefillPatterns, " a level may have"));
        return;
    }
    const int32_t bw = level.blockWidth;
    for (size_t i = 0; i < patterns.size(); ++i) {
        const std::string path = Concat(listPath, "[", i, "]");
        const Array2DJellyColorType& grid = patterns[i].colorMatrix;
        // With a blockWidth below 1 the size test is skipped; that value already has its own
        // error, and comparing with it would add one more for each pattern.
        if (bw >= 1 && (grid.gridSize.x != bw || grid.gridSize.y != bw))
            result.Add(kError, Concat(path, ".gridSize"),
                       Concat("the pattern is ", grid.gridSize.x, " x ", grid.gridSize.y, " cells but blocks are ", bw,
                              " x ", bw));
        // Walks the cells really present rather than gridSize, so rows of unequal length are
        // covered, and reports each nan cell separately.
        for (size_t r = 0; r < grid.cells.size(); ++r)
            for (size_t c = 0; c < grid.cells[r].row.size(); ++c)
                if (grid.cells[r].row[c] == JellyColorType::nan)
                    result.Add(kError, CellPath(path, static_cast<int32_t>(r), static_cast<int32_t>(c)),
                               "a refill pattern cell must hold a colour, not nan");
        for (JellyColorType color : Level::FindColorsInMatrix(patterns[i])) {
            // Already reported cell by cell above.
            if (color == JellyColorType::nan) continue;
            // Unlike Level::IsColorsInMatricesOkForGame, this reports each missing colour of a
            // pattern, not just the first.
            if (std::find(mainColors.begin(), mainColors.end(), color) == mainColors.end())
                result.Add(kError, path, Level::ElementColorMissingMessage(static_cast<int>(i), color));
        }
        // The offsets are 0 because a pattern's cells are numbered from its own top-left corner.
        CheckRegions(patterns[i].ToColorMatrix(), path, 0, 0, Concat("refill pattern ", i), result);
    }
}

} // namespace

void LevelCheckResult::Add(LevelFindingSeverity severity, std::string field, std::string message) {
    // Keeps the flag in step with the list. Code that changes findings directly, as CheckLoaded
    // does, has to update hasErrors itself.
    hasErrors = hasErrors || severity == LevelFindingSeverity::Error;
    findings.push_back({severity, std::move(field), std::move(message)});
}

std::vector<std::string> LevelCheckResult::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(findings.size());
    // The level name is joined in only here, so it may be set or replaced after the findings were
    // added.
    for (const LevelFinding& f : findings) lines.push_back(f.Format(level));
    return lines;
}

void LevelCheckResult::WriteToLog() const {
    for (const LevelFinding& f : findings) {
        if (f.IsError()) Log::Error(f.Format(level));
        else Log::Warning(f.Format(level));
    }
}

LevelCheckResult LevelCheck::CheckLevel(const Level& level, std::string_view levelName) {
    LevelCheckResult result;
    result.level = std::string(levelName);
    const std::vector<JellyColorType> mainColors = Level::FindColorsInMatrix(level.mainField);

    if (level.maxMovesCount < 0)
        result.Add(kError, "maxMovesCount", Concat("must not be negative, got ", level.maxMovesCount));
    // A bad blockWidth rules out only the geometry pass. Goals and refill patterns are still
    // checked, so the designer sees their problems in the same run.
    if (level.blockWidth < 1) result.Add(kError, "blockWidth", Concat("must be at least 1, got ", level.blockWidth));
    else
        CheckGeometry(level, result);
    CheckGoals(level, mainColors, result);
    CheckRefills(level, mainColors, result);
    return result;
}

LevelCheckResult LevelCheck::CheckLoaded(const LevelLoadResult& loaded) {
    LevelCheckResult result;
    if (loaded.level) result = CheckLevel(*loaded.level, loaded.file);
    // Set again because CheckLevel is skipped when the loader produced no level, and the loader's
    // findings still need the file name.
    result.level = loaded.file;
    // The loader's findings come first, followed by those from the content checks.
    std::vector<LevelFinding> all = loaded.findings;
    all.insert(all.end(), result.findings.begin(), result.findings.end());
    result.findings = std::move(all);
    // The merged list bypassed Add, so the loader's errors must be carried over by hand.
    result.hasErrors = result.hasErrors || loaded.HasErrors();
    return result;
}

LevelCheckResult LevelCheck::CheckLevelList(std::span<const std::string> levels, int32_t loopLevelsFromLevel,
                                            std::string_view settingsName) {
    LevelCheckResult result;
    result.level = std::string(settingsName);
    // Capped before the cast so that a huge size cannot turn into a negative count.
    const auto count = static_cast<int32_t>(std::min<size_t>(levels.size(), INT32_MAX));
    if (count == 0) {
        result.Add(kError, "levels", "the level list is empty: there is no level to play");
        return result;
    }
    // Levels are numbered from 1 here. In a list of 10, a value of 0 becomes 1 and 12 becomes 10,
    // each with a warning, while 10 is left as it is.
    const int32_t clamped = ClampLoopLevelsFromLevel(loopLevelsFromLevel, count);
    if (clamped != loopLevelsFromLevel)
        result.Add(
            kWarning, "loopLevelsFromLevel",
            Concat(loopLevelsFromLevel, " is outside the level list (1 to ", count, "); it is clamped to ", clamped));
    return result;
}

int32_t LevelCheck::ClampLoopLevelsFromLevel(int32_t loopLevelsFromLevel, int32_t levelsCount) {
    // The inner max keeps the upper bound from falling below 1, since std::clamp is undefined when
    // its bounds are reversed. An empty list therefore gives 1.
    return std::clamp(loopLevelsFromLevel, 1, std::max(1, levelsCount));
}

} // namespace wg
