#pragma once
// The level's refill patterns, handed out in an order that favours the colours the goals still
// need, more or less often by the level's difficulty: each round draws r in [0, 1]; at or above
// the difficulty the patterns holding an open goal colour move to the front (stable), below it
// the patterns are shuffled blindly. The order carries over from one round to the next.
//
// A level without patterns cannot refill: every request answers nullptr and the first one logs
// one error (the provider is made anew for every level).
#include <memory>
#include <span>
#include <map>
#include <vector>

#include "game/board/ColorTypeMatrix.h"
#include "game/board/IColorMatrixProvider.h"
#include "game/flow/LevelGoal.h"

namespace wg {

class GoalsController;

class SimpleColorMatrixProvider final : public IColorMatrixProvider {
public:
    // Copies the patterns; the goals controller is read at every round and may be null (no goal
    // is then open).
    SimpleColorMatrixProvider(std::span<const ColorTypeMatrix> matrices, const GoalsController* goalsController,
                              float difficulty);

    bool HasNextColorMatrix() const override;
    void StartOver() override;
    const ColorMatrix* ProvideNextColorMatrix() override;
    const ColorMatrix* ProvideRandomColorMatrix() override;

    // The goals whose value is not 0, shuffled.
    std::vector<LevelGoal> CalculateGameGoals() const;
    void CalculateGameGoals(std::vector<LevelGoal>& open) const;
    void ShuffleColorMatricesOrder();
    // Stable: patterns holding a colour of `goals` first, each group in its previous order.
    void ShuffleColorMatricesOrderToMatchGoals(std::span<const LevelGoal> goals);
    // The cached conversion, made on first use.
    const ColorMatrix& GetConvertedMatrixFor(const ColorTypeMatrix& colorTypeMatrix);
    static ColorMatrix ConvertMatrix(const ColorTypeMatrix& matrix);

    // The current order, for inspection.
    const std::vector<std::shared_ptr<const ColorTypeMatrix>>& Matrices() const { return _matrices; }
    int NextIndex() const { return nextIndex; }
    float Difficulty() const { return _difficulty; }

private:
    bool ReportIfEmpty();

    int nextIndex = 0;
    // Reordered in place; the patterns themselves never change, so their addresses key the cache.
    std::vector<std::shared_ptr<const ColorTypeMatrix>> _matrices;
    float _difficulty;
    std::map<const ColorTypeMatrix*, ColorMatrix> _convertedMatrices;
    const GoalsController* _goalsController;
    bool _reportedEmpty = false;
    // Kept between rounds for their capacity: a goal per colour at most, and the patterns again.
    static constexpr std::size_t kMostGoals = 8;
    std::vector<LevelGoal> _openGoals;
    std::vector<std::shared_ptr<const ColorTypeMatrix>> _reordered;
};

} // namespace wg
