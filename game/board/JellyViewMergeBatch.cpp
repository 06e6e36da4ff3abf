#include "game/board/JellyViewMergeBatch.h"

#include <algorithm>

namespace wg {

JellyViewMergeBatch::JellyViewMergeBatch(std::span<JellyView* const> jellyViews) {
    _jellyViews.reserve(jellyViews.size());
    for (JellyView* jellyView : jellyViews) TryAddJellyView(jellyView);
}

bool JellyViewMergeBatch::Contains(const JellyView* jellyView) const {
    return std::find(_jellyViews.begin(), _jellyViews.end(), jellyView) != _jellyViews.end();
}

bool JellyViewMergeBatch::TryAddJellyView(JellyView* jellyView) {
    if (jellyView == nullptr || Contains(jellyView)) return false;
    _jellyViews.push_back(jellyView);
    return true;
}

void JellyViewMergeBatch::AddJellyViewsFromAnotherBatch(const JellyViewMergeBatch& otherBatch) {
    for (JellyView* jellyView : otherBatch._jellyViews) TryAddJellyView(jellyView);
}

bool JellyViewMergeBatch::ContainsAnyJellyView(std::span<JellyView* const> jellyViews) const {
    return std::any_of(jellyViews.begin(), jellyViews.end(), [this](const JellyView* j) { return j && Contains(j); });
}

bool JellyViewMergeBatch::ContainsAnyJellyViewFromAnotherBatch(const JellyViewMergeBatch& otherBatch) const {
    return ContainsAnyJellyView(otherBatch._jellyViews);
}

} // namespace wg
