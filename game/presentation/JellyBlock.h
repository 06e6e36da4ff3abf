#pragma once
// A board cell: a pooled object holding a square matrix of jellies. The board's rules talk only
// to the block; it answers from its main view and passes slide and portal notifications to both
// of its views. While its line slides and it sticks out over an end, its portal view shows a copy
// of it one line length away, entering at the other end.
#include <memory>

#include <glm/glm.hpp>

#include "game/board/ColorTypeMatrix.h"
#include "game/board/MatrixIndex.h"
#include "game/framework/ITemplatePoolElement.h"
#include "game/framework/TemplatePool.h"
#include "game/presentation/ISlidable.h"
#include "game/presentation/ISlidePortalable.h"
#include "game/presentation/JellyBlockView.h"
#include "game/presentation/PositionProvider.h"
#include "game/ui/Base.h"

namespace wg {

class IColorMaterialProvider;
class IGameStaticDataService;
class JellyView;

class JellyBlock : public Base, public ITemplatePoolElement, public ISlidable, public ISlidePortalable {
    WG_COMPONENT(JellyBlock)

    // Children of the block, set on the template: the main jellies live under the first, the
    // portal copy under the second, which moves during a slide. A missing one is made, with an
    // error, when the block is first asked for its views.
    Transform* mainBlockViewParent = nullptr;
    Transform* portalBlockViewParent = nullptr;

    JellyBlock() = default;
    // A copy shares only the template's settings; its views are its own.
    JellyBlock(const JellyBlock& other)
        : Base(other), ITemplatePoolElement(), ISlidable(), ISlidePortalable(),
          mainBlockViewParent(other.mainBlockViewParent), portalBlockViewParent(other.portalBlockViewParent) {}

    void OnCloned(const CloneMap& map) override;

    void OnRetrievedFromPool() override {}
    void OnReturnedToPool() override {}

    JellyBlockView& MainBlockView();
    JellyBlockView& PortalBlockView();

    // Hangs the block under the provider's transform at its local position and builds the main
    // view from the colour matrix with these services.
    void Build(const ColorMatrix& colorTypeMatrix, const PositionProvider& positionProvider,
               TemplatePool<JellyView>& jellyViewPool, IColorMaterialProvider& colorMaterialProvider,
               const IGameStaticDataService& gameStaticDataService);
    // Rebuilds the main view with the services it already has (refill).
    void Build(const ColorMatrix& colorTypeMatrix);
    // Slide state None; main view, then portal view cleared.
    void Clear();

    void AnimateJelliesShow() { MainBlockView().AnimateShow(); }
    void AnimateJelliesHide() { MainBlockView().AnimateHide(); }
    void ResetJelliesMaterials() { MainBlockView().ResetJelliesMaterials(); }

    int RowsCount() { return MainBlockView().RowsCount(); }
    int ColumnsCount() { return MainBlockView().ColumnsCount(); }
    JellyColorType GetColorTypeAt(MatrixIndex matrixIndex) { return MainBlockView().GetColorTypeAt(matrixIndex); }
    JellyView* FindJellyViewAt(MatrixIndex matrixIndex) { return MainBlockView().FindJellyViewAt(matrixIndex); }
    JellyView* FindJellyViewAt(int index) { return MainBlockView().FindJellyViewAt(index); }
    bool HasAnyJelly() { return MainBlockView().HasAnyJelly(); }
    int GetJelliesCount() { return MainBlockView().GetJelliesCount(); }
    void ExtendJellies() { MainBlockView().ExtendJellies(); }
    void PrintColorMatrix() { MainBlockView().PrintColorMatrix(); }

    // Moves the block to `position` (local) and shows, moves or drops the portal copy: a block
    // whose half width passes Left (Top) gets its copy at +(Right - Left) (at -(Top - Bottom)),
    // one that passes Right (Bottom) at the opposite offset; the Left (Top) test comes first.
    void ApplyHorizontalSlide(glm::vec3 position, SlideBounds slideBounds, float blockViewWidth);
    void ApplyVerticalSlide(glm::vec3 position, SlideBounds slideBounds, float blockViewWidth);
    // The line has settled: the portal copy goes.
    void FinishApplySlide() { PortalBlockView().Clear(); }

    // Set when one of its jellies leaves for a merge; the board reads and resets it.
    bool DirtyForMergeOrExtension() const { return _dirtyForMergeOrExtension; }
    void SetDirtyForMergeOrExtension(bool dirty) { _dirtyForMergeOrExtension = dirty; }

    SlideState GetSlideState() const override { return _slideState; }
    SlideBounds GetSlideBounds() const override { return _slideBounds; }
    void OnStartSlideVertically(SlideBounds bounds) override;
    void OnFinishSlideVertically() override;
    void OnStartSlideHorizontally(SlideBounds bounds) override;
    void OnFinishSlideHorizontally() override;
    void OnEnterSlidePortal() override;
    void OnExitSlidePortal() override;

protected:
    void Awake() override;

private:
    void EnsureViews();
    Transform& EnsureParent(Transform*& parent, const char* name);
    void PlacePortal(glm::vec3 offset);

    std::unique_ptr<JellyBlockView> mainBlockView;
    std::unique_ptr<JellyBlockView> portalBlockView;
    SlideState _slideState = SlideState::None;
    SlideBounds _slideBounds;
    bool _dirtyForMergeOrExtension = false;
};

} // namespace wg
