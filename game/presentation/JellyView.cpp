/*
 * Runs the visible life of one pooled jelly: placing it on a block, showing and hiding it, growing
 * it over cells, sliding it and merging it away. ResetView binds it to a block and must come
 * before anything that needs cell sizes or animation timings. The covered cells are kept as an
 * anchor cell and a signed extent that change at once, while the drawn position and stretch may
 * catch up through tweens. A jelly can be linked to a portal copy, which receives its material
 * changes. A merge ends by handing the jelly back to the pool through the block that held it.
 */
#include "game/presentation/JellyView.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "game/framework/SettingsAssetManager.h"
#include "game/presentation/IColorMaterialProvider.h"
#include "game/presentation/IGameStaticDataService.h"
#include "game/presentation/JellyBlockView.h"
#include "game/presentation/JellyBoosterRocket.h"
#include "game/presentation/JellyEffectDeviationProvider.h"
#include "game/presentation/PresentationSettings.h"
#include "game/presentation/StretchableMesh.h"

namespace wg {

namespace {

// Squared length under which a fly point means "no counter to fly to".
constexpr float kNoFlyPointEpsilon = 1e-10f;

// Grows one axis of a rectangle given as anchor and signed extent. Growth on the side the extent
// points to (or from a single cell) lengthens the extent; growth on the anchor's side moves the
// anchor and lengthens the extent in its own direction, so the covered span always grows.
void GrowAxis(int32_t& anchor, int32_t& extent, int32_t growth) {
    if (growth == 0) return;
    // Anchor 3 with extent 2 covers 3 to 5; growth of 1 makes the extent 3 and the span 3 to 6.
    if (extent == 0 || (extent > 0) == (growth > 0)) {
        extent += growth;
        return;
    }
    // Anchor 3 with extent 2 and growth of -1 becomes anchor 2 with extent 3, covering 2 to 5. A
    // negative extent works in mirror image: anchor 5, extent -2 and growth of 1 give anchor 6 and
    // extent -3.
    anchor += growth;
    extent += extent > 0 ? std::abs(growth) : -std::abs(growth);
}

} // namespace

JellyView::JellyView() {
    CreateBoosters();
    ReserveSlideEvents();
}

// Boosters are made anew because each holds a reference to its own jelly. The three component
// pointers still name the template's parts until OnCloned maps them; host, portal links and merge
// state are not taken over.
JellyView::JellyView(const JellyView& other)
    : Base(other), ITemplatePoolElement(), ISlidable(), ISlidePortalable(), jellyRenderer(other.jellyRenderer),
      stretchableMesh(other.stretchableMesh), jellyEffect(other.jellyEffect) {
    CreateBoosters();
    ReserveSlideEvents();
}

// A rocket's model subscribes when it is armed, in the middle of a turn.
void JellyView::ReserveSlideEvents() {
    constexpr std::size_t kListeners = 2;
    startSlideVertically.Reserve(kListeners);
    finishSlideVertically.Reserve(kListeners);
    startSlideHorizontally.Reserve(kListeners);
    finishSlideHorizontally.Reserve(kListeners);
}

JellyView::~JellyView() = default;

void JellyView::OnCloned(const CloneMap& map) {
    jellyRenderer = map.Map(jellyRenderer);
    stretchableMesh = map.Map(stretchableMesh);
    jellyEffect = map.Map(jellyEffect);
}

// The fly duration is read once here, so a later change of the settings does not reach a jelly
// that already exists.
void JellyView::CreateBoosters() {
    _boosters.clear();
    const PresentationSettings* look = SettingsAssetManager::GetSettingsAsset<PresentationSettings>();
    const float flyDuration = look ? look->rocketModelTemplate.flyDuration : RocketFlyDuration;
    _boosters.emplace_back(JellyBoosterType::Rocket, std::make_unique<JellyBoosterRocket>(*this, flyDuration));
}

// ----------------------------------------------------------------------------- pool

void JellyView::OnRetrievedFromPool() {
    // Wipes what the last use left behind. Callbacks of a merge that never finished are dropped
    // without being called, and boosters are cleared so that the jelly starts unarmed.
    _slideState = SlideState::None;
    _isMerging = false;
    _releasedCells.clear();
    _onReachMergePoint = nullptr;
    _onFinishMerge = nullptr;
    for (auto& entry : _boosters) entry.second->ClearBooster();
}

void JellyView::OnReturnedToPool() {
    // From here on CanMerge refuses until a ResetView binds the jelly again. The host pointer is
    // left as it is.
    _isHeld = false;
    UnlinkPortal();
}

// ----------------------------------------------------------------------------- placing

void JellyView::BindHost(JellyBlockView& block) {
    _host = &block;
    // The host is a plain pointer, so the object of its parent transform stands in as the sign of
    // life that HostJellyBlock checks before handing it out.
    _hostRef = block.Parent().gameObject().Ref();
    _isHeld = true;
}

JellyBlockView* JellyView::HostJellyBlock() const { return _hostRef.IsAlive() ? _host : nullptr; }

void JellyView::ResetView(JellyBlockView& block, MatrixIndex initialMatrixPosition, JellyColorType colorType,
                          const PositionProvider& positionProvider, const IGameStaticDataService& dataService) {
    // Must precede the material change below, which is passed on to a linked portal copy: a link
    // from the last use would recolour a jelly that no longer belongs to this one.
    UnlinkPortal();
    BindHost(block);
    _initialMatrixPosition = initialMatrixPosition;
    _colorType = colorType;
    _gameStaticDataService = &dataService;

    _extendSize = glm::ivec2(0);
    if (stretchableMesh) stretchableMesh->SetExtendSize(glm::vec2(0.0f));
    _releasedCells.clear();
    // Room for one entry per cell of the block, so a block of 2 by 3 reserves 6 and recording
    // released cells need not allocate up to that number.
    _releasedCells.reserve(static_cast<std::size_t>(block.RowsCount() * block.ColumnsCount()));

    if (IColorMaterialProvider* provider = block.ColorMaterialProvider())
        SetJellySharedMaterial(provider->ProvideMaterial(colorType));
    else
        Log::Error(
            TextFormat::Concat("JellyView '", gameObject().Name(), "': its block view has no colour materials."));

    transform().SetParent(positionProvider.transform, false);
    transform().SetLocalPosition(positionProvider.localPosition);
    // A hide or a merge leaves the scale at 0, so it has to be restored for the next use.
    transform().SetLocalScale(glm::vec3(1.0f));

    SetWobbleEnabled(true);
    // Comes after the placing, because the reset takes the current position as the rest point;
    // done earlier, the jump to the new place would be read as motion.
    ResetWobble();
}

// Turns this jelly into the portal copy of source, taking its cells, colour and look but not its
// armed boosters, which MirrorReadyBoosters brings over separately.
void JellyView::ResetView(JellyBlockView& block, Transform& parent, JellyView& source) {
    UnlinkPortal();
    BindHost(block);
    _initialMatrixPosition = source._initialMatrixPosition;
    _colorType = source._colorType;
    _gameStaticDataService = source._gameStaticDataService;

    // Drawn exactly as the source is drawn now.
    _extendSize = source._extendSize;
    if (stretchableMesh) {
        // The drawn size can differ from the logical one while a growth animation runs: a source
        // with extent 2 may be drawn at 1.2, and the copy has to match what is seen.
        const glm::vec2 drawn =
            source.stretchableMesh ? source.stretchableMesh->ExtendSize() : glm::vec2(source._extendSize);
        stretchableMesh->SetExtendSize(drawn);
    }
    SetJellySharedMaterial(source.GetJellySharedMaterial());

    transform().SetParent(&parent, false);
    transform().SetLocalPosition(source.transform().LocalPosition());
    transform().SetLocalScale(glm::vec3(1.0f));

    SetWobbleEnabled(true);
    ResetWobble();

    // Both directions are stored with an object reference beside the pointer. This replaces any
    // link the source had to an earlier copy, which UnlinkPortal allows for.
    _portalSource = {&source, source.GetObjectRef()};
    source._portalCopy = {this, GetObjectRef()};
}

void JellyView::MirrorReadyBoosters() {
    // Called on the copy, and does nothing without a source. It only arms boosters: one that is
    // ready here but not on the source stays ready.
    const JellyView* source = PortalSource();
    if (!source) return;
    for (auto& entry : source->_boosters) {
        if (!entry.second->IsReadyForUse()) continue;
        if (IJellyBooster* mine = FindBooster(entry.first)) mine->MakeReadyForUse(entry.second->StateMergeBlocks());
    }
}

void JellyView::UnlinkPortal() {
    // The partner is cleared only if it still points back here. When a source has moved on from
    // copy A to copy B, unlinking A must not cut the link to B.
    if (JellyView* source = _portalSource.Get(); source && source->_portalCopy.jelly == this) source->_portalCopy = {};
    if (JellyView* copy = _portalCopy.Get(); copy && copy->_portalSource.jelly == this) copy->_portalSource = {};
    _portalSource = {};
    _portalCopy = {};
}

JellyView* JellyView::PortalSource() const { return _portalSource.Get(); }
JellyView* JellyView::PortalCopy() const { return _portalCopy.Get(); }

// ----------------------------------------------------------------------------- look

void JellyView::ResetMaterial() {
    JellyBlockView* host = HostJellyBlock();
    IColorMaterialProvider* provider = host ? host->ColorMaterialProvider() : nullptr;
    if (!provider) {
        Log::Error(TextFormat::Concat("JellyView '", gameObject().Name(),
                                      "': no block view with colour materials to reset from."));
        return;
    }
    SetJellySharedMaterial(provider->ProvideMaterial(_colorType));
}

void JellyView::SetJellySharedMaterial(MaterialPtr material) {
    if (jellyRenderer) jellyRenderer->sharedMaterial = material;
    // Passed on so that both halves of a jelly seen at two edges keep the same colour.
    if (JellyView* copy = PortalCopy()) copy->SetJellySharedMaterial(std::move(material));
}

MaterialPtr JellyView::GetJellySharedMaterial() const { return jellyRenderer ? jellyRenderer->sharedMaterial : nullptr; }

void JellyView::AnimateShow() {
    // Show and hide both drive the scale, so whichever is running is stopped first or the two
    // would fight over it. Showing starts from 0, whereas hiding starts from the present scale.
    KillSequence(HideSequenceID);
    KillSequence(ShowSequenceID);
    SetScale(0.0f);
    const IGameStaticDataService* service = _gameStaticDataService;
    if (!service) {
        // Without timings the jelly goes straight to the end state and does not stay invisible at
        // 0.
        SetScale(1.0f);
        return;
    }
    Sequence({Scale(1.0f, service->JellyShowAnimationDuration()).SetEase(service->JellyShowAnimationEase())})
        .SetId(ShowSequenceID);
}

void JellyView::AnimateHide() {
    KillSequence(ShowSequenceID);
    KillSequence(HideSequenceID);
    const IGameStaticDataService* service = _gameStaticDataService;
    if (!service) {
        SetScale(0.0f);
        return;
    }
    Sequence({Scale(0.0f, service->JellyHideAnimationDuration()).SetEase(service->JellyHideAnimationEase())})
        .SetId(HideSequenceID);
}

// ----------------------------------------------------------------------------- growing

float JellyView::CellWidth() const { return _gameStaticDataService ? _gameStaticDataService->JellyViewWidth() : 0.0f; }

glm::vec3 JellyView::GrowRectangle(glm::ivec2 delta) {
    const AxisMatrixRange oldColumns = ColumnExtendRange();
    const AxisMatrixRange oldRows = RowExtendRange();
    GrowAxis(_initialMatrixPosition.columnIndex, _extendSize.x, delta.x);
    GrowAxis(_initialMatrixPosition.rowIndex, _extendSize.y, delta.y);
    const AxisMatrixRange columns = ColumnExtendRange();
    const AxisMatrixRange rows = RowExtendRange();
    // Centre shift in cells; rows grow towards -z.
    const float dc = static_cast<float>((columns.From + columns.To) - (oldColumns.From + oldColumns.To)) * 0.5f;
    const float dr = static_cast<float>((rows.From + rows.To) - (oldRows.From + oldRows.To)) * 0.5f;
    const float w = CellWidth();
    return {w * dc, 0.0f, -w * dr};
}

void JellyView::ForceExtendSizeByDelta(glm::ivec2 delta) {
    // Switching the wobble off and on again makes the provider take the new position as its rest
    // point, so the instant shift does not set the jelly wobbling.
    SetWobbleEnabled(false);
    const glm::vec3 shift = GrowRectangle(delta);
    transform().SetLocalPosition(transform().LocalPosition() + shift);
    if (stretchableMesh) stretchableMesh->SetExtendSize(glm::vec2(_extendSize));
    SetWobbleEnabled(true);
}

tween::TweenHandle JellyView::AdditiveDrawTween(glm::vec3 positionDelta, glm::vec2 stretchDelta, float duration) {
    Transform* t = &transform();
    StretchableMesh* mesh = stretchableMesh;
    return Tweens().FromTo<float>(
        GetObjectRef(),
        [t, mesh, positionDelta, stretchDelta, previous = 0.0f](float value) mutable {
            // Adds only the progress since the last call, so it can run alongside other changes to
            // position and stretch. Going from 0.25 to 0.75 applies half of each delta. Clamping
            // keeps the total at one full delta, and a tween stopped midway leaves the rest
            // unapplied.
            const float step = std::clamp(value, 0.0f, 1.0f) - std::clamp(previous, 0.0f, 1.0f);
            previous = value;
            t->SetLocalPosition(t->LocalPosition() + positionDelta * step);
            if (mesh) mesh->IncreaseExtendSize(stretchDelta * step);
        },
        0.0f, 1.0f, duration);
}

void JellyView::AnimateExtendSizeByDelta(glm::ivec2 delta, float duration, std::function<void()> onFinish) {
    const glm::ivec2 before = _extendSize;
    const glm::vec3 shift = GrowRectangle(delta);
    // The change in extent, not delta itself, since the two differ when the anchor moves: extent 2
    // with delta -1 becomes extent 3, a stretch of +1. The cells already count as grown while the
    // drawing catches up.
    const glm::vec2 stretch = glm::vec2(_extendSize - before);
    Sequence({AdditiveDrawTween(shift, stretch, duration), OnFinish([fn = std::move(onFinish)] {
                  if (fn) fn();
              })})
        .SetId(ExtendSequenceID);
}

// ----------------------------------------------------------------------------- merging

bool JellyView::CanMerge() const { return _isHeld && !_isMerging && HostJellyBlock() != nullptr; }

bool JellyView::Merge(glm::vec3 mergePoint, glm::vec3 flyPoint, MergeCallback onReachMergePoint,
                      MergeCallback onFinishMerge) {
    // Both refusals come before any state is touched, and the callbacks passed in are then neither
    // kept nor called.
    if (!CanMerge()) {
        Log::Error(TextFormat::Concat("JellyView '", gameObject().Name(),
                                      "': merge refused, it is already merging or no block holds it."));
        return false;
    }
    const IGameStaticDataService* service = _gameStaticDataService;
    if (!service) {
        Log::Error(
            TextFormat::Concat("JellyView '", gameObject().Name(), "': merge refused, it has no tuning values."));
        return false;
    }
    // Stays set after the merge has finished and is cleared only when the jelly is next retrieved
    // from the pool, so one use allows one merge.
    _isMerging = true;
    _onReachMergePoint = std::move(onReachMergePoint);
    _onFinishMerge = std::move(onFinishMerge);
    KillSequence(ShowSequenceID);
    KillSequence(HideSequenceID);

    // The test is on the squared length, so points within 0.00001 of the origin count as none,
    // while (0.001, 0, 0) with 1e-6 is still flown to.
    const bool flyToCounter = glm::dot(flyPoint, flyPoint) >= kNoFlyPointEpsilon;
    tween::TweenHandle flyToCounterTween;
    if (flyToCounter)
        flyToCounterTween = Move(flyPoint, service->MergeAnimationFlyToCounterDuration())
                                .SetEase(service->MergeAnimationFlyToCounterEase());

    Unparent();
    // The block lets go of the jelly now, but the host pointer is kept because FinishMerge needs
    // it to return the jelly to the pool.
    if (JellyBlockView* host = HostJellyBlock()) host->ReleaseJellyView(*this);

    // Back to one cell while it flies; the rectangle itself stays as it was.
    const float shrinkDuration = service->MergeAnimationFlyDuration() + service->MergeAnimationScaleDuration() * 0.65f;
    const float w = CellWidth();
    // Leads from the centre of the rectangle back to its anchor cell, half the extent away. With
    // cells 2 wide and an extent of (1, 0) that is -2 * 1 * 0.5 = -1 in x; z has the opposite sign
    // because rows grow towards -z.
    const glm::vec3 shift(-w * static_cast<float>(_extendSize.x) * 0.5f, 0.0f, w * static_cast<float>(_extendSize.y) * 0.5f);
    // Runs beside the merge sequence under its own id. A flight of 0.4 and a scale time of 0.2
    // give 0.4 + 0.2 * 0.65 = 0.53.
    Sequence({AdditiveDrawTween(shift, -glm::vec2(_extendSize), shrinkDuration)}).SetId(ExtendSequenceID);

    tween::SequenceHandle useBoosters = OnFinish([this] { UseReadyBoosters(); });
    // Reads the member when it runs instead of capturing the callback, so one cleared in the
    // meantime is not called.
    tween::SequenceHandle reach = OnFinish([this] {
        if (_onReachMergePoint) _onReachMergePoint();
    });
    tween::TweenHandle flyToMergePoint =
        Move(mergePoint, service->MergeAnimationFlyDuration()).SetEase(service->MergeAnimationFlyEase());
    tween::TweenHandle shrink =
        Scale(0.0f, service->MergeAnimationScaleDuration()).SetEase(service->MergeAnimationScaleEase());
    // Has to stay last in either sequence, as it gives the jelly back to the pool.
    tween::SequenceHandle finish = OnFinish([this] { FinishMerge(); });
    if (flyToCounter)
        Sequence({useBoosters, reach, flyToMergePoint, flyToCounterTween, shrink, finish}).SetId(MergeSequenceID);
    else
        Sequence({useBoosters, reach, flyToMergePoint, shrink, finish}).SetId(MergeSequenceID);
    return true;
}

void JellyView::UseReadyBoosters() {
    for (auto& entry : _boosters)
        if (entry.second->IsReadyForUse()) entry.second->Use();
}

void JellyView::FinishMerge() {
    // Taken out first, because once the jelly is pooled it may be reused and its members
    // overwritten. The callback runs last, when the jelly is already back in the pool, and it runs
    // even if the block is gone.
    MergeCallback onFinish = std::move(_onFinishMerge);
    _onFinishMerge = nullptr;
    _onReachMergePoint = nullptr;
    if (JellyBlockView* host = HostJellyBlock())
        host->ReturnJellyViewToPool(*this);
    else
        Log::Error(TextFormat::Concat("JellyView '", gameObject().Name(),
                                      "': merged, but the block it left is gone; not pooled."));
    if (onFinish) onFinish();
}

// ----------------------------------------------------------------------------- boosters

IJellyBooster* JellyView::FindBooster(JellyBoosterType boosterType) const {
    // The result is still owned by this jelly, and is null when it has no booster of that type.
    for (const auto& entry : _boosters)
        if (entry.first == boosterType) return entry.second.get();
    return nullptr;
}

// ----------------------------------------------------------------------------- slide

void JellyView::OnStartSlideVertically(SlideBounds bounds) {
    // Bounds and state are stored before the event is raised, so a listener that asks the jelly
    // sees the slide that has just begun.
    _slideBounds = bounds;
    _slideState = SlideState::Vertical;
    startSlideVertically.Invoke(bounds);
}

void JellyView::OnFinishSlideVertically() {
    // Only the state is reset; the bounds keep their last value and mean something only while the
    // state is not None.
    _slideState = SlideState::None;
    finishSlideVertically.Invoke();
}

void JellyView::OnStartSlideHorizontally(SlideBounds bounds) {
    _slideBounds = bounds;
    // Replaces whatever state was set, without raising the finish event of a vertical slide still
    // under way; callers have to end one slide before starting another.
    _slideState = SlideState::Horizontal;
    startSlideHorizontally.Invoke(bounds);
}

void JellyView::OnFinishSlideHorizontally() {
    _slideState = SlideState::None;
    finishSlideHorizontally.Invoke();
}

void JellyView::OnEnterSlidePortal() { SetWobbleEnabled(false); }
// Switching back on makes the position after the portal the new rest point, so the jump from one
// edge to the other causes no wobble.
void JellyView::OnExitSlidePortal() { SetWobbleEnabled(true); }

void JellyView::SetWobbleEnabled(bool enabled) {
    if (jellyEffect) jellyEffect->SetIsEffectEnabled(enabled);
}

void JellyView::ResetWobble() {
    if (jellyEffect) jellyEffect->ResetEffect();
}

} // namespace wg
