/*
 * Collects distinct jelly pointers in joining order, in a fixed array until it is full and then
 * wholly in a vector. Additions all pass through TryAddJellyView, whose linear search keeps out
 * duplicates.
 */
#include "game/board/JellyViewMergeBatch.h"

#include <algorithm>

namespace wg {

JellyViewMergeBatch::JellyViewMergeBatch(std::span<JellyView* const> jellyViews) {
    for (JellyView* jellyView : jellyViews) TryAddJellyView(jellyView);
}

bool JellyViewMergeBatch::Contains(const JellyView* jellyView) const {
    const auto jellies = JellyViews();
    return std::find(jellies.begin(), jellies.end(), jellyView) != jellies.end();
}

bool JellyViewMergeBatch::TryAddJellyView(JellyView* jellyView) {
    if (jellyView == nullptr || Contains(jellyView)) return false;
    if (_overflow.empty() && _count < kInlineCapacity) {
        _inline[_count++] = jellyView;
        return true;
    }
    // The 17th jelly first copies the 16 inline ones across, because Data() reads only the vector
    // once it is non-empty.
    if (_overflow.empty()) _overflow.assign(_inline.begin(), _inline.begin() + static_cast<std::ptrdiff_t>(_count));
    _overflow.push_back(jellyView);
    ++_count;
    return true;
}

void JellyViewMergeBatch::AddJellyViewsFromAnotherBatch(const JellyViewMergeBatch& otherBatch) {
    // Merging a batch into itself changes nothing: each entry is already present, so the span
    // being walked never reallocates.
    for (JellyView* jellyView : otherBatch.JellyViews()) TryAddJellyView(jellyView);
}

bool JellyViewMergeBatch::ContainsAnyJellyView(std::span<JellyView* const> jellyViews) const {
    return std::any_of(jellyViews.begin(), jellyViews.end(), [this](const JellyView* j) { return j && Contains(j); });
}

bool JellyViewMergeBatch::ContainsAnyJellyViewFromAnotherBatch(const JellyViewMergeBatch& otherBatch) const {
    return ContainsAnyJellyView(otherBatch.JellyViews());
}

} // namespace wg
