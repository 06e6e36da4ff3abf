/*
 * Deals a level's refill patterns as ready-converted colour matrices. StartOver begins a round by
 * resetting the cursor and reordering the pattern list; ProvideNextColorMatrix then walks that
 * list until HasNextColorMatrix turns false, while ProvideRandomColorMatrix picks from it without
 * moving the cursor. Both look the conversion up by the pattern's address, so reordering leaves
 * the cache valid.
 */
#include "game/board/SimpleColorMatrixProvider.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/board/GoalsController.h"
#include "game/utils/Extensions.h"

namespace wg {

SimpleColorMatrixProvider::SimpleColorMatrixProvider(std::span<const ColorTypeMatrix> matrices,
                                                     const GoalsController* goalsController, float difficulty)
    : _difficulty(difficulty), _goalsController(goalsController) {
    _matrices.reserve(matrices.size());
    // Each copy sits behind a shared_ptr, so shuffles and swaps move pointers while the addresses
    // used as cache keys stay put.
    for (const ColorTypeMatrix& matrix : matrices) _matrices.push_back(std::make_shared<const ColorTypeMatrix>(matrix));
    // Everything a refill needs is made here, at Build, so refilling a block allocates nothing.
    for (const auto& matrix : _matrices) GetConvertedMatrixFor(*matrix);
    _reordered.reserve(_matrices.size());
    _openGoals.reserve(kMostGoals);
}

bool SimpleColorMatrixProvider::HasNextColorMatrix() const { return nextIndex < static_cast<int>(_matrices.size()); }

void SimpleColorMatrixProvider::StartOver() {
    nextIndex = 0;
    const float r = Random::Gameplay().Value();
    // With difficulty 0.25, a draw of 0.6 favours the goals and a draw of 0.1 shuffles blindly.
    if (r >= _difficulty) {
        CalculateGameGoals(_openGoals);
        ShuffleColorMatricesOrderToMatchGoals(_openGoals);
    } else {
        ShuffleColorMatricesOrder();
    }
}

const ColorMatrix* SimpleColorMatrixProvider::ProvideNextColorMatrix() {
    // Past the last pattern this returns nullptr without logging; only StartOver rewinds the
    // cursor.
    if (ReportIfEmpty() || !HasNextColorMatrix()) return nullptr;
    const ColorTypeMatrix& matrix = *_matrices[static_cast<std::size_t>(nextIndex)];
    ++nextIndex;
    return &GetConvertedMatrixFor(matrix);
}

const ColorMatrix* SimpleColorMatrixProvider::ProvideRandomColorMatrix() {
    if (ReportIfEmpty()) return nullptr;
    const int index = Extensions::GetRandomIndex(_matrices);
    return &GetConvertedMatrixFor(*_matrices[static_cast<std::size_t>(index)]);
}

std::vector<LevelGoal> SimpleColorMatrixProvider::CalculateGameGoals() const {
    std::vector<LevelGoal> open;
    CalculateGameGoals(open);
    return open;
}

void SimpleColorMatrixProvider::CalculateGameGoals(std::vector<LevelGoal>& open) const {
    open.clear();
    if (_goalsController)
        for (const LevelGoal& goal : _goalsController->Goals())
            if (goal.value != 0) open.push_back(goal);
    Extensions::Shuffle(open);
}

void SimpleColorMatrixProvider::ShuffleColorMatricesOrder() { Extensions::Shuffle(_matrices); }

void SimpleColorMatrixProvider::ShuffleColorMatricesOrderToMatchGoals(std::span<const LevelGoal> goals) {
    // One matching cell is enough. With no open goals nothing matches, so the previous order
    // stands.
    auto holdsGoalColor = [&goals](const ColorTypeMatrix& matrix) {
        const glm::ivec2 size = matrix.colorMatrix.GridSize();
        for (int row = 0; row < size.y; ++row)
            for (int column = 0; column < size.x; ++column) {
                // Cells missing from the pattern are skipped before their colour is read.
                if (!matrix.colorMatrix.HasCell(column, row)) continue;
                const JellyColorType color = matrix.colorMatrix.GetCell(column, row);
                for (const LevelGoal& goal : goals)
                    if (goal.colorType == color) return true;
            }
        return false;
    };
    // A stable sort on a yes/no key is a stable partition; done by hand into a kept list, since
    // the library's stable algorithms take a buffer from the heap.
    _reordered.clear();
    // Two passes keep the order inside each group: A, B, C, D with B and D matching becomes B, D,
    // A, C.
    for (const auto& matrix : _matrices)
        if (holdsGoalColor(*matrix)) _reordered.push_back(matrix);
    for (const auto& matrix : _matrices)
        if (!holdsGoalColor(*matrix)) _reordered.push_back(matrix);
    // The swap leaves the old list's storage in _reordered, ready for the next round.
    _matrices.swap(_reordered);
}

const ColorMatrix& SimpleColorMatrixProvider::GetConvertedMatrixFor(const ColorTypeMatrix& colorTypeMatrix) {
    auto it = _convertedMatrices.find(&colorTypeMatrix);
    // The lookup comes first because emplace's arguments are evaluated before the call, which
    // would convert the pattern even on a hit.
    if (it == _convertedMatrices.end()) it = _convertedMatrices.emplace(&colorTypeMatrix, ConvertMatrix(colorTypeMatrix)).first;
    // Entries are never erased and a rehash does not move them, so the reference stays valid while
    // the provider lives.
    return it->second;
}

ColorMatrix SimpleColorMatrixProvider::ConvertMatrix(const ColorTypeMatrix& matrix) { return matrix.ToColorMatrix(); }

bool SimpleColorMatrixProvider::ReportIfEmpty() {
    if (!_matrices.empty()) return false;
    if (!_reportedEmpty) {
        _reportedEmpty = true;
        Log::Error("SimpleColorMatrixProvider: the level has no refill patterns (randomColorMatricesInEmptyBlock); "
                   "emptied blocks stay empty.");
    }
    return true;
}

} // namespace wg
