#pragma once
// One jelly piece of a block: it sits in a rectangle of its block's cells, drawn as one mesh
// stretched over that rectangle and centred on it. It animates itself (grow-in, shrink-out,
// extension, the merge flight) with sequences registered on itself, so returning it to its pool
// (which deactivates it) stops them all.
//
// The rectangle is the truth: InitialMatrixPosition is its anchor corner and ExtendSize how far it
// reaches from there along each axis (negative = towards lower indexes). Growing on the anchor's
// side of a jelly that already spans several cells moves the anchor instead of flipping the
// extent, so a jelly never believes it covers less than its block gave it.
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/InplaceFunction.h"
#include "engine/core/ObjectRef.h"
#include "engine/render/Material.h"
#include "game/board/JellyColorType.h"
#include "game/board/MatrixIndex.h"
#include "game/framework/ITemplatePoolElement.h"
#include "game/framework/Multicast.h"
#include "game/presentation/IJellyBooster.h"
#include "game/presentation/ISlidable.h"
#include "game/presentation/ISlidePortalable.h"
#include "game/presentation/PositionProvider.h"
#include "game/ui/Base.h"

namespace wg {

class IGameStaticDataService;
class JellyBlockView;
class JellyEffectDeviationProvider;
class Renderer;
class StretchableMesh;

class JellyView : public Base, public ITemplatePoolElement, public ISlidable, public ISlidePortalable {
    WG_COMPONENT(JellyView)

    // Held in place: a merge's callbacks never reach the heap.
    using MergeCallback = InplaceFunction<void(), 48>;

    // Every jelly's rocket flies this long.
    static constexpr float RocketFlyDuration = 1.0f;
    // Sequence ids, for tests and for stopping one animation when another takes over.
    static constexpr std::string_view ShowSequenceID = "show";
    static constexpr std::string_view HideSequenceID = "hide";
    static constexpr std::string_view ExtendSequenceID = "ext";
    static constexpr std::string_view MergeSequenceID = "merge";

    // Set on the template; an instantiated copy points at its own parts.
    Renderer* jellyRenderer = nullptr;
    StretchableMesh* stretchableMesh = nullptr;
    JellyEffectDeviationProvider* jellyEffect = nullptr;

    JellyView();
    JellyView(const JellyView& other);
    ~JellyView() override;

    void OnCloned(const CloneMap& map) override;

    // --- pool
    // Slide state None, boosters cleared, free to merge again.
    void OnRetrievedFromPool() override;
    // No block holds it any more: it cannot merge, and it stops mirroring or being mirrored.
    void OnReturnedToPool() override;

    // --- placing
    // A fresh one-cell jelly of `colorType` in cell `initialMatrixPosition` of `block`, under the
    // provider's transform at its local position, scale 1, with the colour's normal material.
    void ResetView(JellyBlockView& block, MatrixIndex initialMatrixPosition, JellyColorType colorType,
                   const PositionProvider& positionProvider, const IGameStaticDataService& dataService);
    // A portal copy of `source` under `parent`: same cells, colour, stretch, material and local
    // position. From now on it is the source's copy and the source's material changes are passed
    // on to it. Its boosters are armed by MirrorReadyBoosters, once the copy holds its cells.
    void ResetView(JellyBlockView& block, Transform& parent, JellyView& source);
    // A portal copy arms each of its boosters whose counterpart on the source is ready.
    void MirrorReadyBoosters();

    // --- look
    // Back to the normal material of its colour (the portal copy follows).
    void ResetMaterial();
    // Highlight and non-highlight (the portal copy follows).
    void SetJellySharedMaterial(MaterialPtr material);
    MaterialPtr GetJellySharedMaterial() const;
    // Scale 0 now, then grows to 1.
    void AnimateShow();
    // Shrinks to 0 where it is; stays in its block.
    void AnimateHide();

    // --- growing
    // Grows the rectangle by `delta` at once (no wobble from the jump).
    void ForceExtendSizeByDelta(glm::ivec2 delta);
    void ForceExtendSizeByDelta(MatrixIndex delta) { ForceExtendSizeByDelta(glm::ivec2(delta.columnIndex, delta.rowIndex)); }
    // Grows the rectangle by `delta` at once and animates the drawing towards it over `duration`;
    // several such animations may overlap and add up. onFinish runs when this one ends.
    void AnimateExtendSizeByDelta(glm::ivec2 delta, float duration, tween::Callback onFinish = {});

    // --- merging
    // A block view holds it and it has not started merging.
    bool CanMerge() const;
    bool IsMerging() const { return _isMerging; }
    // Leaves its block and flies to `mergePoint` (world), on to `flyPoint` (world) unless that is
    // the zero vector, shrinks away and goes back to the pool. Its ready boosters are used and
    // onReachMergePoint runs as the flight begins; onFinishMerge after the return to the pool.
    // Refused (logged, false, no callback) when CanMerge() is false.
    bool Merge(glm::vec3 mergePoint, glm::vec3 flyPoint, MergeCallback onReachMergePoint = {},
               MergeCallback onFinishMerge = {});

    // --- boosters
    template <class T>
    T* FindBooster() const {
        return dynamic_cast<T*>(FindBooster(T::kBoosterType));
    }
    IJellyBooster* FindBooster(JellyBoosterType boosterType) const;
    // Calls fn on each booster in registration order.
    template <class F>
    void ForEachBooster(F&& fn) const {
        for (const auto& entry : _boosters) fn(*entry.second);
    }

    // --- state
    MatrixIndex InitialMatrixPosition() const { return _initialMatrixPosition; }
    glm::ivec2 ExtendSize() const { return _extendSize; }
    AxisMatrixRange ColumnExtendRange() const {
        return AxisMatrixRange::Covering(_initialMatrixPosition.columnIndex, _extendSize.x);
    }
    AxisMatrixRange RowExtendRange() const { return AxisMatrixRange::Covering(_initialMatrixPosition.rowIndex, _extendSize.y); }
    bool Covers(MatrixIndex cell) const {
        return ColumnExtendRange().Contains(cell.columnIndex) && RowExtendRange().Contains(cell.rowIndex);
    }
    JellyColorType ColorType() const { return _colorType; }
    // The block view that owns it, nullptr when that view is gone. A merging jelly keeps the view
    // it left.
    JellyBlockView* HostJellyBlock() const;
    // The jelly this one mirrors, when it is a portal copy that is still showing it.
    JellyView* PortalSource() const;
    bool IsPortalCopy() const { return PortalSource() != nullptr; }
    // The portal copy currently mirroring this jelly, if any.
    JellyView* PortalCopy() const;
    // The cells of its block it held when it left to merge, in fill order; empty before that.
    std::span<const MatrixIndex> ReleasedCells() const { return _releasedCells; }

    // --- ISlidable, ISlidePortalable
    SlideState GetSlideState() const override { return _slideState; }
    SlideBounds GetSlideBounds() const override { return _slideBounds; }
    void OnStartSlideVertically(SlideBounds bounds) override;
    void OnFinishSlideVertically() override;
    void OnStartSlideHorizontally(SlideBounds bounds) override;
    void OnFinishSlideHorizontally() override;
    // Wobble off around the wrap-around jump, and on again with the new position as rest point.
    void OnEnterSlidePortal() override;
    void OnExitSlidePortal() override;

    Multicast<SlideBounds> startSlideVertically;
    Multicast<> finishSlideVertically;
    Multicast<SlideBounds> startSlideHorizontally;
    Multicast<> finishSlideHorizontally;

private:
    // Releasing a jelly records the cells it held.
    friend class JellyBlockView;

    struct LinkedJelly {
        JellyView* jelly = nullptr;
        ObjectRef ref;
        JellyView* Get() const { return ref.IsAlive() ? jelly : nullptr; }
    };

    void CreateBoosters();
    void ReserveSlideEvents();
    void BindHost(JellyBlockView& block);
    void UnlinkPortal();
    void SetWobbleEnabled(bool enabled);
    void ResetWobble();
    // Grows the rectangle by delta; returns the move of its centre in the parent's space.
    glm::vec3 GrowRectangle(glm::ivec2 delta);
    // Moves and stretches the drawing by the given amounts over `duration`, adding only the change
    // since its previous update, so overlapping ones sum up.
    tween::TweenHandle AdditiveDrawTween(glm::vec3 positionDelta, glm::vec2 stretchDelta, float duration);
    float CellWidth() const;
    void UseReadyBoosters();
    void FinishMerge();

    std::vector<std::pair<JellyBoosterType, std::unique_ptr<IJellyBooster>>> _boosters;
    const IGameStaticDataService* _gameStaticDataService = nullptr;
    JellyBlockView* _host = nullptr;
    // The host view's parent object: the view lives exactly as long as the block that holds it.
    ObjectRef _hostRef;
    LinkedJelly _portalCopy;
    LinkedJelly _portalSource;
    MatrixIndex _initialMatrixPosition;
    glm::ivec2 _extendSize{0};
    JellyColorType _colorType = JellyColorType::nan;
    SlideState _slideState = SlideState::None;
    SlideBounds _slideBounds;
    bool _isHeld = false;
    bool _isMerging = false;
    MergeCallback _onReachMergePoint;
    MergeCallback _onFinishMerge;
    // Reserved for a whole block when placed, so a release never reaches the heap.
    std::vector<MatrixIndex> _releasedCells;
};

} // namespace wg
