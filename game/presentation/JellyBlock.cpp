/*
 * Drives one board cell through two views: the main one holds the jellies, the portal one a copy
 * for the end of the line where the block re-enters. The views are made on first use, so methods
 * reach them through MainBlockView and PortalBlockView, not through the fields. The full Build has
 * to come before a refill, because it hands the main view its services. During a drag the Apply
 * methods place the block and decide at each step whether the portal copy is built, moved or
 * cleared.
 */
#include "game/presentation/JellyBlock.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/presentation/IGameStaticDataService.h"
#include "game/presentation/JellyTemplates.h"

namespace wg {

// The copy constructor takes over the template's pointers. Without this mapping to the clone's own
// children, a pooled block would build its jellies under the template.
void JellyBlock::OnCloned(const CloneMap& map) {
    if (mainBlockViewParent) mainBlockViewParent = &map.Map(&mainBlockViewParent->gameObject())->transform();
    if (portalBlockViewParent) portalBlockViewParent = &map.Map(&portalBlockViewParent->gameObject())->transform();
}

void JellyBlock::Awake() {
    // A block made without its two parents (one only raycast against) is told about it only
    // when it is first asked to hold jellies.
    if (mainBlockViewParent && portalBlockViewParent) EnsureViews();
}

// Takes the field by reference, so a parent made here is stored in it and the error is logged
// once, not at each access.
Transform& JellyBlock::EnsureParent(Transform*& parent, const char* name) {
    if (!parent) {
        Log::Error(TextFormat::Concat("JellyBlock '", gameObject().Name(), "': no ", name, " set; making one."));
        parent = &gameObject().GetWorld().CreateObject(name, &transform()).transform();
    }
    return *parent;
}

void JellyBlock::EnsureViews() {
    if (!mainBlockView)
        mainBlockView = std::make_unique<JellyBlockView>(EnsureParent(mainBlockViewParent, "mainBlockViewParent"), this);
    if (!portalBlockView)
        portalBlockView =
            std::make_unique<JellyBlockView>(EnsureParent(portalBlockViewParent, "portalBlockViewParent"), this);
}

JellyBlockView& JellyBlock::MainBlockView() {
    EnsureViews();
    return *mainBlockView;
}

JellyBlockView& JellyBlock::PortalBlockView() {
    EnsureViews();
    return *portalBlockView;
}

void JellyBlock::Build(const ColorMatrix& colorTypeMatrix, const PositionProvider& positionProvider,
                       TemplatePool<JellyView>& jellyViewPool, IColorMaterialProvider& colorMaterialProvider,
                       const IGameStaticDataService& gameStaticDataService) {
    transform().SetParent(positionProvider.transform, false);
    transform().SetLocalPosition(positionProvider.localPosition);
    // Has to run before the portal's reservation, which reads its row and column counts from the
    // matrix built here.
    MainBlockView().Build(colorTypeMatrix, jellyViewPool, colorMaterialProvider, gameStaticDataService);
    // The portal is built in the middle of a drag; its cells are ready before then.
    PortalBlockView().ReserveCells(MainBlockView().RowsCount(), MainBlockView().ColumnsCount());
    // One template serves every block width, so the collider that presses hit and the slabs under
    // the jellies are sized here to this level's block view.
    const float width = gameStaticDataService.JellyViewWidth() * static_cast<float>(colorTypeMatrix.size());
    // Jellies 0.5 wide in a 2 x 2 matrix give a width of 1. The height stays as the template set
    // it.
    if (auto* collider = gameObject().GetComponent<BoxCollider>()) {
        collider->size.x = width;
        collider->size.z = width;
    }
    // Both parents are set by now, since the view accessors above make any that the template
    // lacked. A parent without a base child is passed over.
    for (Transform* parent : {mainBlockViewParent, portalBlockViewParent})
        if (Transform* base = parent ? JellyTemplates::FindChild(*parent, JellyTemplates::kBlockBaseName) : nullptr) {
            const glm::vec3 scale = base->LocalScale();
            base->SetLocalScale(glm::vec3(width, scale.y, width));
        }
}

// Position, collider and slabs stay as the full Build left them, so a refill should have the same
// matrix size.
void JellyBlock::Build(const ColorMatrix& colorTypeMatrix) { MainBlockView().Build(colorTypeMatrix); }

// The views keep their services, so a refill can follow directly.
void JellyBlock::Clear() {
    _slideState = SlideState::None;
    MainBlockView().Clear();
    PortalBlockView().Clear();
}

// ----------------------------------------------------------------------------- slide

void JellyBlock::PlacePortal(glm::vec3 offset) {
    JellyBlockView& portal = PortalBlockView();
    // The copy is made at the first step past an end; later steps only move it. It also takes over
    // the slide state from the main view, because the start notification came before its jellies
    // existed.
    if (!portal.IsBuilt()) portal.Build(MainBlockView());
    portalBlockViewParent->SetLocalPosition(offset);
}

// With Left -3, Right 3 and a width of 2, a block at x = -2.5 has its left edge at -3.5, so the
// copy goes 6 to the right, centred on 3.5. A block that just touches an end gets no copy.
void JellyBlock::ApplyHorizontalSlide(glm::vec3 position, SlideBounds slideBounds, float blockViewWidth) {
    transform().SetLocalPosition(position);
    const float h = blockViewWidth * 0.5f;
    const float span = slideBounds.Right - slideBounds.Left;
    if (position.x - h < slideBounds.Left)
        PlacePortal({span, 0.0f, 0.0f});
    else if (position.x + h > slideBounds.Right)
        PlacePortal({-span, 0.0f, 0.0f});
    else
        PortalBlockView().Clear();
}

// Top is the larger z. With Top 3, Bottom -3 and a width of 2, a block at z = 2.5 reaches 3.5, so
// its copy stands 6 lower, at -3.5.
void JellyBlock::ApplyVerticalSlide(glm::vec3 position, SlideBounds slideBounds, float blockViewWidth) {
    transform().SetLocalPosition(position);
    const float h = blockViewWidth * 0.5f;
    const float span = slideBounds.Top - slideBounds.Bottom;
    if (position.z + h > slideBounds.Top)
        PlacePortal({0.0f, 0.0f, -span});
    else if (position.z - h < slideBounds.Bottom)
        PlacePortal({0.0f, 0.0f, span});
    else
        PortalBlockView().Clear();
}

// The main view stores the state and bounds as well, and a portal copy built later in the drag
// reads them from there.
void JellyBlock::OnStartSlideVertically(SlideBounds bounds) {
    _slideState = SlideState::Vertical;
    _slideBounds = bounds;
    MainBlockView().OnStartSlideVertically(bounds);
    PortalBlockView().OnStartSlideVertically(bounds);
}

void JellyBlock::OnFinishSlideVertically() {
    _slideState = SlideState::None;
    MainBlockView().OnFinishSlideVertically();
    PortalBlockView().OnFinishSlideVertically();
}

void JellyBlock::OnStartSlideHorizontally(SlideBounds bounds) {
    _slideState = SlideState::Horizontal;
    _slideBounds = bounds;
    MainBlockView().OnStartSlideHorizontally(bounds);
    PortalBlockView().OnStartSlideHorizontally(bounds);
}

void JellyBlock::OnFinishSlideHorizontally() {
    _slideState = SlideState::None;
    MainBlockView().OnFinishSlideHorizontally();
    PortalBlockView().OnFinishSlideHorizontally();
}

void JellyBlock::OnEnterSlidePortal() {
    MainBlockView().OnEnterSlidePortal();
    PortalBlockView().OnEnterSlidePortal();
}

void JellyBlock::OnExitSlidePortal() {
    MainBlockView().OnExitSlidePortal();
    PortalBlockView().OnExitSlidePortal();
}

} // namespace wg
