#pragma once
// Jellies of one colour that merge together. Kept in the order they joined, so the merge phase and
// its logs walk a batch the same way on every run; a jelly covering several cells is one entry.
#include <initializer_list>
#include <span>
#include <vector>

namespace wg {

class JellyView;

class JellyViewMergeBatch {
public:
    JellyViewMergeBatch() = default;
    // Duplicates collapse; null entries are ignored.
    explicit JellyViewMergeBatch(std::span<JellyView* const> jellyViews);
    JellyViewMergeBatch(std::initializer_list<JellyView*> jellyViews)
        : JellyViewMergeBatch(std::span<JellyView* const>(jellyViews.begin(), jellyViews.size())) {}

    const std::vector<JellyView*>& JellyViews() const { return _jellyViews; }
    int Count() const { return static_cast<int>(_jellyViews.size()); }
    bool Contains(const JellyView* jellyView) const;

    // False when it was already in the batch (or null).
    bool TryAddJellyView(JellyView* jellyView);
    void AddJellyViewsFromAnotherBatch(const JellyViewMergeBatch& otherBatch);
    bool ContainsAnyJellyView(std::span<JellyView* const> jellyViews) const;
    bool ContainsAnyJellyViewFromAnotherBatch(const JellyViewMergeBatch& otherBatch) const;

private:
    std::vector<JellyView*> _jellyViews;
};

} // namespace wg
