#pragma once
// Shows the rocket of the jelly on the same object: a small model that grows on the jelly when the
// rocket is armed, rides along and squashes near the ends of a sliding line, and when the rocket
// is used flies in an arc to its target and bursts there, or shrinks away when it found none.
//
// It follows the rocket from the moment it is created, and a rocket already armed by then is
// shown at once, so a portal copy armed in its first frame shows its rocket too.
//
// Once a model has left the jelly (flying or shrinking away) it finishes on its own: the jelly
// may be pooled and armed again meanwhile, and its new model is a different one. Models and
// bursts are not destroyed when they are done but wait inactive for the next rocket
// (SpareObjects), so rockets cost no allocation in play.
#include <glm/glm.hpp>

#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "game/board/SlideBounds.h"
#include "game/board/SlideState.h"
#include "game/ui/Base.h"

namespace wg {

class AutoDestroyableParticle;
class BoosterRocketAnimator;
class JellyBoosterRocket;
class JellyView;

class JellyBoosterRocketView : public Base {
    WG_COMPONENT(JellyBoosterRocketView)

public:
    static constexpr float kScaleDuration = 0.2f;
    // Models and bursts made ready at a board's Build: enough for the rockets of a busy turn.
    static constexpr int kSpareModels = 8;
    static constexpr int kSpareBursts = 4;
    // Makes the spare models and bursts of the rocket views that copies of this template get.
    static void PrepareSpares(const JellyBoosterRocketView& jellyTemplate);

    // --- set on the template
    // Distance from a slide bound within which the rocket is squashed, and its height right at the
    // bound (in authored units).
    float slideDistanceToScale = 1.0f;
    float slideScale = 0.0f;
    // Where the model sits on the jelly.
    Transform* bombParent = nullptr;
    const BoosterRocketAnimator* rocketViewTemplate = nullptr;
    // The burst at the end of a flight.
    const AutoDestroyableParticle* particleTemplate = nullptr;

    JellyBoosterRocketView() = default;
    JellyBoosterRocketView(const JellyBoosterRocketView& other);
    ~JellyBoosterRocketView() override;

    void OnCloned(const CloneMap& map) override;

    // The model riding on the jelly now, or nullptr.
    BoosterRocketAnimator* SpawnedBombView() const;
    bool IsTrackingSlide() const { return !trackSlideRoutine.IsNull(); }
    JellyView* Jelly() const { return jellyView; }
    JellyBoosterRocket* BoosterRocket() const { return boosterRocket; }

    // The model's height for position p on a slide axis bounded by [min, max]: 1 at least
    // `distance` from both bounds, down linearly to `scaleAtBound` at a bound and beyond. A zero
    // (or negative) distance gives scaleAtBound at or past a bound and 1 inside.
    static float CalculateSlideHeight(float p, float min, float max, float distance, float scaleAtBound);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnBoosterReadyForUse();
    void OnBoosterCleared();
    void OnBoosterExpired();
    void OnBoosterUsed(JellyView* target, float duration);
    void OnStartSlideHorizontally(SlideBounds bounds);
    void OnStartSlideVertically(SlideBounds bounds);
    void OnFinishSlide();

    void Subscribe();
    void Unsubscribe();
    // The model at bombParent, slide events followed. nullptr (logged) without a template.
    BoosterRocketAnimator* SpawnBombView();
    // Slide events dropped, squash stopped, model destroyed and forgotten.
    void RemoveBombView();
    // The model leaves the jelly to finish on its own; nullptr when none rides on it.
    BoosterRocketAnimator* DetachBombView();
    void StartTrackSlide(SlideState state, SlideBounds bounds);
    void StopTrackSlide();
    void ApplySlideSquash(SlideState state, SlideBounds bounds);
    // The model's position in the space the slide bounds are given in (the board's).
    glm::vec3 PositionInBoundsSpace() const;
    static void SpawnBurst(const AutoDestroyableParticle* particleTemplate, ObjectRef templateObject, glm::vec3 position);
    ObjectRef ModelSource() const;
    // A model done with (removed, shrunk away or landed) waits for the next arming.
    static void ReleaseModel(BoosterRocketAnimator& model, ObjectRef source);
    static Routine TrackSlide(JellyBoosterRocketView* self, SlideState state, SlideBounds bounds);

    JellyView* jellyView = nullptr;
    JellyBoosterRocket* boosterRocket = nullptr;
    BoosterRocketAnimator* spawnedBombView = nullptr;
    ObjectRef spawnedBombRef;
    RoutineHandle trackSlideRoutine;
    bool _subscribed = false;
    bool _slideSubscribed = false;
};

} // namespace wg
