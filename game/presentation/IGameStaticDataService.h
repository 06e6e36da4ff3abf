#pragma once
// Read-only access to the jelly tuning values, and the grid layout every board part shares.
#include <glm/glm.hpp>

#include "engine/tween/Ease.h"
#include "game/board/MatrixIndex.h"

namespace wg {

class IGameStaticDataService {
public:
    virtual ~IGameStaticDataService() = default;

    virtual float JellyViewWidth() const = 0;
    virtual float DistanceBetweenJellyBlocks() const = 0;
    virtual float DelayBeforeMerge() const = 0;
    virtual float DelayAfterMerge() const = 0;
    virtual float DelayBetweenMerge() const = 0;
    virtual float MergeAnimationFlyDuration() const = 0;
    virtual tween::Ease MergeAnimationFlyEase() const = 0;
    virtual float MergeAnimationFlyToCounterDuration() const = 0;
    virtual tween::Ease MergeAnimationFlyToCounterEase() const = 0;
    virtual float MergeAnimationScaleDuration() const = 0;
    virtual tween::Ease MergeAnimationScaleEase() const = 0;
    virtual float ExtendAnimationDuration() const = 0;
    virtual float DelayAfterExtend() const = 0;
    virtual float JellyShowAnimationDuration() const = 0;
    virtual tween::Ease JellyShowAnimationEase() const = 0;
    virtual float JellyHideAnimationDuration() const = 0;
    virtual tween::Ease JellyHideAnimationEase() const = 0;

    // Centre of cell `matrixIndex` of a grid of square cells (side unitWidth, gaps distBetweenUnits)
    // laid out in the X-Z plane around the parent's origin: column 0 at the smallest x, row 0 at the
    // largest z, y = 0. Blocks on the board and jellies inside a block both use it.
    static glm::vec3 CalculateLocalPosition(float unitWidth, float distBetweenUnits, MatrixSize matrixSize,
                                            MatrixIndex matrixIndex) {
        const float u = unitWidth;
        const float d = distBetweenUnits;
        const auto w = static_cast<float>(matrixSize.width);
        const auto h = static_cast<float>(matrixSize.height);
        const float totalWidth = w * u + (w - 1.0f) * d;
        const float totalHeight = h * u + (h - 1.0f) * d;
        const float x = static_cast<float>(matrixIndex.columnIndex) * (u + d) + u * 0.5f - totalWidth * 0.5f;
        const float z = totalHeight * 0.5f - u * 0.5f - static_cast<float>(matrixIndex.rowIndex) * (u + d);
        return {x, 0.0f, z};
    }
};

} // namespace wg
