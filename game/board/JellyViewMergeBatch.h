#pragma once
// Jellies of one colour that merge together. Kept in the order they joined, so the merge phase and
// its logs walk a batch the same way on every run; a jelly covering several cells is one entry.
// A batch keeps its first jellies in place and reaches for the heap only when it outgrows them,
// so finding and copying the batches of a turn allocates nothing.
#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <vector>

namespace wg {

class JellyView;

class JellyViewMergeBatch {
public:
    static constexpr std::size_t kInlineCapacity = 16;

    JellyViewMergeBatch() = default;
    // Duplicates collapse; null entries are ignored.
    explicit JellyViewMergeBatch(std::span<JellyView* const> jellyViews);
    JellyViewMergeBatch(std::initializer_list<JellyView*> jellyViews)
        : JellyViewMergeBatch(std::span<JellyView* const>(jellyViews.begin(), jellyViews.size())) {}

    std::span<JellyView* const> JellyViews() const { return {Data(), _count}; }
    int Count() const { return static_cast<int>(_count); }
    bool Contains(const JellyView* jellyView) const;

    // False when it was already in the batch (or null).
    bool TryAddJellyView(JellyView* jellyView);
    void AddJellyViewsFromAnotherBatch(const JellyViewMergeBatch& otherBatch);
    bool ContainsAnyJellyView(std::span<JellyView* const> jellyViews) const;
    bool ContainsAnyJellyViewFromAnotherBatch(const JellyViewMergeBatch& otherBatch) const;

private:
    JellyView* const* Data() const { return _overflow.empty() ? _inline.data() : _overflow.data(); }

    std::array<JellyView*, kInlineCapacity> _inline{};
    // Every jelly of the batch, once there are more than fit in place.
    std::vector<JellyView*> _overflow;
    std::size_t _count = 0;
};

} // namespace wg
