/*
 * Shows a rocket model on a jelly while its rocket is armed, and sees the model off afterwards.
 * The view listens to the four events of the jelly's JellyBoosterRocket: arming takes a model from
 * SpareObjects and puts it under the jelly; clearing, expiry and use detach it and in the end give
 * it back. While a model rides here, the view also follows the jelly's slide events and runs a
 * routine that flattens the model near the slide bounds. A detached model finishes its animation
 * without the view, so the end callbacks hold copied values and no pointer to the view.
 */
#include "game/presentation/JellyBoosterRocketView.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "engine/core/World.h"
#include "game/presentation/AutoDestroyableParticle.h"
#include "game/presentation/BoosterRocketAnimator.h"
#include "game/presentation/JellyBlock.h"
#include "game/presentation/JellyBlockView.h"
#include "game/presentation/JellyBoosterRocket.h"
#include "game/presentation/JellyView.h"
#include "game/presentation/SpareObjects.h"
#include "game/utils/Extensions.h"

namespace wg {

// Copies the settings alone. The model, the slide routine and the subscription flags belong to the
// other view's object and are not taken over; Awake finds the jelly and rocket of the copy.
JellyBoosterRocketView::JellyBoosterRocketView(const JellyBoosterRocketView& other)
    : Base(other), slideDistanceToScale(other.slideDistanceToScale), slideScale(other.slideScale),
      bombParent(other.bombParent), rocketViewTemplate(other.rocketViewTemplate),
      particleTemplate(other.particleTemplate) {}

// Subscriptions end in OnDestroy: the rocket belongs to the jelly, which may already be gone here.
JellyBoosterRocketView::~JellyBoosterRocketView() = default;

// After the copy constructor bombParent still points into the source object, so it is swapped for
// its counterpart in the clone. Without a counterpart it becomes null, and models then go directly
// under this object's transform.
void JellyBoosterRocketView::OnCloned(const CloneMap& map) {
    if (bombParent) {
        GameObject* mapped = map.Map(&bombParent->gameObject());
        bombParent = mapped ? &mapped->transform() : nullptr;
    }
}

// ----------------------------------------------------------------------------- lifecycle

void JellyBoosterRocketView::Awake() {
    Base::Awake();
    jellyView = gameObject().GetComponent<JellyView>();
    boosterRocket = jellyView ? jellyView->FindBooster<JellyBoosterRocket>() : nullptr;
    if (!boosterRocket) {
        Log::Error(TextFormat::Concat("JellyBoosterRocketView on '", gameObject().Name(),
                                      "': no jelly with a rocket on its object."));
        return;
    }
    Subscribe();
    // Its model is parented here when a rocket is armed, in the middle of a turn.
    (bombParent ? bombParent : &transform())->ReserveChildren(1);
    if (boosterRocket->IsReadyForUse() && SpawnBombView()) {
        // Armed before this view could hear it: shown full size, squashed if already sliding.
        if (jellyView->GetSlideState() != SlideState::None)
            StartTrackSlide(jellyView->GetSlideState(), jellyView->GetSlideBounds());
    }
}

void JellyBoosterRocketView::OnDestroy() {
    // A model riding here is our child and goes with us; moving it now would reshape the
    // hierarchy being torn down.
    spawnedBombView = nullptr;
    // With the reference empty, SpawnedBombView returns nullptr from here on.
    spawnedBombRef = {};
    trackSlideRoutine = {};
    Unsubscribe();
    Base::OnDestroy();
}

// The flag makes repeated calls harmless: each booster event holds this view at most once.
void JellyBoosterRocketView::Subscribe() {
    if (_subscribed || !boosterRocket) return;
    _subscribed = true;
    boosterRocket->boosterReadyForUse.Subscribe<&JellyBoosterRocketView::OnBoosterReadyForUse>(this);
    boosterRocket->boosterCleared.Subscribe<&JellyBoosterRocketView::OnBoosterCleared>(this);
    boosterRocket->boosterExpired.Subscribe<&JellyBoosterRocketView::OnBoosterExpired>(this);
    boosterRocket->boosterUsed.Subscribe<&JellyBoosterRocketView::OnBoosterUsed>(this);
}

// Ends two independent sets: the slide events, held while a model rides here, and the booster
// events, held from Awake on. The slide set comes first because the early return below would
// otherwise skip it.
void JellyBoosterRocketView::Unsubscribe() {
    if (_slideSubscribed && jellyView) {
        _slideSubscribed = false;
        jellyView->startSlideHorizontally.Unsubscribe<&JellyBoosterRocketView::OnStartSlideHorizontally>(this);
        jellyView->startSlideVertically.Unsubscribe<&JellyBoosterRocketView::OnStartSlideVertically>(this);
        jellyView->finishSlideHorizontally.Unsubscribe<&JellyBoosterRocketView::OnFinishSlide>(this);
        jellyView->finishSlideVertically.Unsubscribe<&JellyBoosterRocketView::OnFinishSlide>(this);
    }
    if (!_subscribed || !boosterRocket) return;
    _subscribed = false;
    boosterRocket->boosterReadyForUse.Unsubscribe<&JellyBoosterRocketView::OnBoosterReadyForUse>(this);
    boosterRocket->boosterCleared.Unsubscribe<&JellyBoosterRocketView::OnBoosterCleared>(this);
    boosterRocket->boosterExpired.Unsubscribe<&JellyBoosterRocketView::OnBoosterExpired>(this);
    boosterRocket->boosterUsed.Unsubscribe<&JellyBoosterRocketView::OnBoosterUsed>(this);
}

// ----------------------------------------------------------------------------- booster events

void JellyBoosterRocketView::OnBoosterReadyForUse() {
    BoosterRocketAnimator* model = SpawnBombView();
    if (!model) return;
    // SpawnBombView hands the model over at full size, so it is set to zero before growing to 1.
    model->SetSizeFactor(0.0f);
    model->AnimateScale(1.0f, kScaleDuration);
}

void JellyBoosterRocketView::OnBoosterCleared() { RemoveBombView(); }

void JellyBoosterRocketView::OnBoosterExpired() {
    // Detached first, so the shrinking model is no longer tied to the jelly and a newly armed
    // rocket can get its own model meanwhile.
    BoosterRocketAnimator* model = DetachBombView();
    if (!model) return;
    // Read now, because the callback runs when the shrinking ends and must not reach back into
    // this view.
    const ObjectRef source = ModelSource();
    model->AnimateScale(0.0f, kScaleDuration, [model, source] { ReleaseModel(*model, source); });
}

void JellyBoosterRocketView::OnBoosterUsed(JellyView* target, float duration) {
    BoosterRocketAnimator* model = DetachBombView();
    if (!model) return;
    if (!target || !jellyView) {
        Log::Error(TextFormat::Concat("JellyBoosterRocketView on '", gameObject().Name(),
                                      "': rocket used without a target; it vanishes."));
        ReleaseModel(*model, ModelSource());
        return;
    }
    // Everything the landing needs is copied before the flight. The reference travels with the raw
    // template pointer so that SpawnBurst can tell whether the template still exists before using
    // it.
    const AutoDestroyableParticle* burst = particleTemplate;
    const ObjectRef burstRef = burst ? burst->GetObjectRef() : ObjectRef{};
    const ObjectRef source = ModelSource();
    model->AnimateFlyToJellyView(*jellyView, *target, duration, [model, burst, burstRef, source] {
        // The burst comes first, since it takes its place from the model, which is then given
        // back.
        SpawnBurst(burst, burstRef, model->GetPosition());
        ReleaseModel(*model, source);
    });
}

// ----------------------------------------------------------------------------- the model

BoosterRocketAnimator* JellyBoosterRocketView::SpawnedBombView() const {
    // The raw pointer counts only while the model's object is alive; the other methods ask here
    // instead of testing the pointer themselves.
    return spawnedBombRef.IsAlive() ? spawnedBombView : nullptr;
}

BoosterRocketAnimator* JellyBoosterRocketView::SpawnBombView() {
    // A model still riding here (armed twice without a use) makes way for the new one.
    RemoveBombView();
    if (!rocketViewTemplate || !rocketViewTemplate->GetObjectRef().IsAlive()) {
        Log::Error(TextFormat::Concat("JellyBoosterRocketView on '", gameObject().Name(),
                                      "': no rocket model template; nothing shown."));
        return nullptr;
    }
    Transform* parent = bombParent ? bombParent : &transform();
    GameObject& copy = SpareObjects::Take(rocketViewTemplate->gameObject(), parent);
    // Puts the model at its parent's origin, unrotated, whatever pose an earlier flight left it
    // in.
    copy.transform().SetLocalPosition(glm::vec3(0.0f));
    copy.transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    spawnedBombView = copy.GetComponent<BoosterRocketAnimator>();
    if (!spawnedBombView) {
        Log::Error(TextFormat::Concat("JellyBoosterRocketView on '", gameObject().Name(),
                                      "': the rocket model template has no BoosterRocketAnimator."));
        copy.GetWorld().Destroy(copy);
        return nullptr;
    }
    // A model used before comes back as new: full size, no trail.
    spawnedBombView->ResetForReuse();
    // Recorded only once the component is found, so a failed spawn leaves the view without a
    // model.
    spawnedBombRef = copy.Ref();
    // Slides matter only while there is a model to flatten; DetachBombView ends these
    // subscriptions again.
    if (jellyView && !_slideSubscribed) {
        _slideSubscribed = true;
        jellyView->startSlideHorizontally.Subscribe<&JellyBoosterRocketView::OnStartSlideHorizontally>(this);
        jellyView->startSlideVertically.Subscribe<&JellyBoosterRocketView::OnStartSlideVertically>(this);
        jellyView->finishSlideHorizontally.Subscribe<&JellyBoosterRocketView::OnFinishSlide>(this);
        jellyView->finishSlideVertically.Subscribe<&JellyBoosterRocketView::OnFinishSlide>(this);
    }
    return spawnedBombView;
}

// Gives the model up to the caller, who must animate or release it; nullptr when none is alive.
// The model is looked up and its slide routine stopped before the references are cleared, because
// StopTrackSlide finds the model through them. Subscriptions and references are cleared even when
// the model is already gone.
BoosterRocketAnimator* JellyBoosterRocketView::DetachBombView() {
    BoosterRocketAnimator* model = SpawnedBombView();
    StopTrackSlide();
    if (_slideSubscribed && jellyView) {
        _slideSubscribed = false;
        jellyView->startSlideHorizontally.Unsubscribe<&JellyBoosterRocketView::OnStartSlideHorizontally>(this);
        jellyView->startSlideVertically.Unsubscribe<&JellyBoosterRocketView::OnStartSlideVertically>(this);
        jellyView->finishSlideHorizontally.Unsubscribe<&JellyBoosterRocketView::OnFinishSlide>(this);
        jellyView->finishSlideVertically.Unsubscribe<&JellyBoosterRocketView::OnFinishSlide>(this);
    }
    spawnedBombView = nullptr;
    spawnedBombRef = {};
    // Without a parent the model no longer follows the jelly, so it can fly or shrink on its own.
    if (model) model->transform().SetParent(nullptr, true);
    return model;
}

// Takes the model away at once, with no animation; does nothing when there is none.
void JellyBoosterRocketView::RemoveBombView() {
    if (BoosterRocketAnimator* model = DetachBombView()) ReleaseModel(*model, ModelSource());
}

// The template's reference is the key under which SpareObjects gets a model back; it is empty when
// no template is set.
ObjectRef JellyBoosterRocketView::ModelSource() const {
    return rocketViewTemplate ? rocketViewTemplate->GetObjectRef() : ObjectRef{};
}

// Sequences are stopped before the model goes to the spares, so that none is left to change it
// there or after its next use begins.
void JellyBoosterRocketView::ReleaseModel(BoosterRocketAnimator& model, ObjectRef source) {
    model.KillSequences(tween::KillMode::Stop);
    SpareObjects::Give(source, model.gameObject());
}

// Works from the jelly template's view, before any jelly needs a model. A template that is unset
// or no longer alive is skipped.
void JellyBoosterRocketView::PrepareSpares(const JellyBoosterRocketView& jellyTemplate) {
    if (jellyTemplate.rocketViewTemplate && jellyTemplate.rocketViewTemplate->GetObjectRef().IsAlive())
        SpareObjects::Prepare(jellyTemplate.rocketViewTemplate->gameObject(), kSpareModels);
    if (jellyTemplate.particleTemplate && jellyTemplate.particleTemplate->GetObjectRef().IsAlive())
        SpareObjects::Prepare(jellyTemplate.particleTemplate->gameObject(), kSpareBursts);
}

void JellyBoosterRocketView::SpawnBurst(const AutoDestroyableParticle* particleTemplate, ObjectRef templateObject,
                                        glm::vec3 position) {
    // The order matters: the reference is checked before the template pointer is used below.
    if (!particleTemplate || !templateObject.IsAlive()) return;
    World* world = World::Current();
    if (!world) return;
    // The burst gets no parent, so it stays where the rocket landed whatever happens to the target
    // jelly.
    GameObject& copy = SpareObjects::Take(particleTemplate->gameObject(), nullptr);
    copy.transform().SetPosition(position);
    copy.transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // The hand-back is set before Play, so it is in place whenever the burst ends.
    if (AutoDestroyableParticle* burst = copy.GetComponent<AutoDestroyableParticle>()) {
        // Its end hands it back for the next burst.
        burst->onDispose = [templateObject](AutoDestroyableParticle& done) { SpareObjects::Give(templateObject, done.gameObject()); };
        burst->Play();
    }
}

// ----------------------------------------------------------------------------- slide squash

void JellyBoosterRocketView::OnStartSlideHorizontally(SlideBounds bounds) { StartTrackSlide(SlideState::Horizontal, bounds); }

void JellyBoosterRocketView::OnStartSlideVertically(SlideBounds bounds) { StartTrackSlide(SlideState::Vertical, bounds); }

void JellyBoosterRocketView::OnFinishSlide() { StopTrackSlide(); }

// Starts flattening for one slide. Any earlier routine is stopped first, so at most one sets the
// height. The slide may begin while a newly armed model is still growing, so the growth is cut
// short and the model set to full size.
void JellyBoosterRocketView::StartTrackSlide(SlideState state, SlideBounds bounds) {
    BoosterRocketAnimator* model = SpawnedBombView();
    if (!model) return;
    StopTrackSlide();
    model->StopAnimateScale();
    model->SetSizeFactor(1.0f);
    // The routine runs on the model, not on this view, which is why StopTrackSlide has to stop it
    // there.
    trackSlideRoutine = model->StartRoutine(TrackSlide(this, state, bounds));
}

void JellyBoosterRocketView::StopTrackSlide() {
    if (trackSlideRoutine.IsNull()) return;
    if (BoosterRocketAnimator* model = SpawnedBombView()) model->StopRoutine(trackSlideRoutine);
    // The handle is dropped even if the model is gone, so the next slide starts from a null
    // handle.
    trackSlideRoutine = {};
}

// Loops without an end of its own; StopTrackSlide ends it. The state and bounds are kept by value,
// so they stay those given at the start of the slide.
Routine JellyBoosterRocketView::TrackSlide(JellyBoosterRocketView* self, SlideState state, SlideBounds bounds) {
    for (;;) {
        self->ApplySlideSquash(state, bounds);
        co_await NextFrame{};
    }
}

void JellyBoosterRocketView::ApplySlideSquash(SlideState state, SlideBounds bounds) {
    BoosterRocketAnimator* model = SpawnedBombView();
    if (!model) return;
    const glm::vec3 position = PositionInBoundsSpace();
    // A horizontal slide is measured along x between Left and Right, a vertical one along z
    // between Bottom and Top.
    const bool horizontal = state == SlideState::Horizontal;
    const float p = horizontal ? position.x : position.z;
    const float min = horizontal ? bounds.Left : bounds.Bottom;
    const float max = horizontal ? bounds.Right : bounds.Top;
    model->SetHeightFactor(CalculateSlideHeight(p, min, max, slideDistanceToScale, slideScale));
}

// Needs a living model, which ApplySlideSquash has checked. If any link from the jelly up to the
// board is missing, the world position is returned unconverted.
glm::vec3 JellyBoosterRocketView::PositionInBoundsSpace() const {
    const glm::vec3 world = spawnedBombView->transform().Position();
    // Bounds are the board's local coordinates; the board is the parent of the jelly's block.
    if (jellyView)
        if (JellyBlockView* host = jellyView->HostJellyBlock())
            if (JellyBlock* block = host->OwnerBlock())
                if (Transform* board = block->transform().Parent()) return board->InverseTransformPoint(world);
    return world;
}

// Height factor for position p: scaleAtBound at either bound, rising evenly to 1 at `distance`
// inside it. With min 0, max 10, distance 2 and scaleAtBound 0.5, p = 1 gives 0.75, p = 5 gives 1
// and p = 9.5 gives 0.625. Positions beyond a bound are clamped to it, so p = -1 gives 0.5.
float JellyBoosterRocketView::CalculateSlideHeight(float p, float min, float max, float distance, float scaleAtBound) {
    const float span = std::max(distance, 0.0f);
    // The nearer bound decides; the exact middle goes to the max side. If distance is more than
    // half the range, the height never reaches 1: with min 0, max 2, distance 4 and scaleAtBound
    // 0.5, the middle gives 0.625.
    if (p - min < max - p) {
        // A zero or negative distance leaves no range to interpolate over, so the height jumps
        // from 1 to scaleAtBound at the bound itself.
        if (span == 0.0f) return p <= min ? scaleAtBound : 1.0f;
        const float end = min + span;
        return Extensions::Remap(std::min(std::max(p, min), end), min, end, scaleAtBound, 1.0f);
    }
    if (span == 0.0f) return p >= max ? scaleAtBound : 1.0f;
    const float start = max - span;
    return Extensions::Remap(std::min(std::max(p, start), max), start, max, 1.0f, scaleAtBound);
}

} // namespace wg
