/*
 * Gives behaviours a registry of tween sequences, setters for single transform components, and
 * factories for tweens on their own object. A factory only returns a tween; Sequence joins such
 * parts and lists the result in `sequences`, through which it can be paused, resumed or killed by
 * id or all together. A listed sequence removes itself through its kill callback, and OnDisable
 * and the destructor stop those that are left. Material operations need a Renderer; without one
 * they log an error, and the tween factory returns a null handle, which Sequence skips.
 */
#include "game/ui/Base.h"

#include <algorithm>
#include <string>

#include "engine/core/DelayedCall.h"
#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"

namespace wg {

namespace {
int Id(const char* name) { return Shader::PropertyToID(name); }
} // namespace

// The name is looked up on the first call and the id kept in the static, so no lookup runs during
// program start-up. The getters below work the same way.
int Base::CorvakMainColorPropertyID() {
    static const int id = Id("_Color");
    return id;
}
int Base::CorvakSkinColorPropertyID() {
    static const int id = Id("_SkinColor");
    return id;
}
int Base::CorvakShadowColorPropertyID() {
    static const int id = Id("_ShadowColor");
    return id;
}
int Base::CorvakMainTexturePropertyID() {
    static const int id = Id("_MainTex");
    return id;
}
int Base::CorvakOverrideColorLerpPropertyID() {
    static const int id = Id("_OverrideColorLerp");
    return id;
}
int Base::CorvakOverrideColorPropertyID() {
    static const int id = Id("_OverrideColor");
    return id;
}
int Base::CorvakOverrideMainTexturePropertyID() {
    static const int id = Id("_OverrideMainTex");
    return id;
}
int Base::CorvakOverrideMainColorsLerpPropertyID() {
    static const int id = Id("_OverrideMainColorsLerp");
    return id;
}
int Base::CorvakSpecularColorPropertyID() {
    static const int id = Id("_SpecularColor");
    return id;
}
int Base::CorvakRimColorPropertyID() {
    static const int id = Id("_RimColor");
    return id;
}

Base::~Base() {
    // Sequences registered while the object was inactive never met a disable step; their kill
    // callbacks point here, so they must die with this behaviour.
    while (!sequences.empty()) {
        // Taken off the list before the kill, so Unregister finds nothing to erase and the loop
        // gets shorter each turn even if the callback doesn't run.
        const tween::SequenceHandle s = sequences.back();
        sequences.pop_back();
        s.Kill(tween::KillMode::Stop);
    }
}

// ----------------------------------------------------------------------------- registry

tween::SequenceHandle Base::Sequence(std::span<const SequencePart> parts) {
    // The sequence is listed even when there are no usable parts. Setting an id is left to the
    // caller, through the returned handle.
    tween::SequenceHandle sequence = Tweens().CreateSequence();
    // Interface animations keep their speed when game time is slowed or stopped.
    if (gameObject().Layer() == kUILayer) sequence.SetTimeScaleIndependent(true);
    for (const SequencePart& part : parts) {
        // A factory that found nothing to animate returned a null handle and said so already.
        if (part.isSequence) {
            if (!part.sequence.IsNull()) sequence.Append(part.sequence);
        } else if (!part.tween.IsNull()) {
            sequence.Append(part.tween);
        }
    }
    // The callback captures `this`, so a sequence must not outlive the behaviour; the destructor
    // sees to that.
    sequence.OnKill([this, sequence] { Unregister(sequence); });
    sequences.push_back(sequence);
    return sequence;
}

// A handle that isn't listed is normal here: the kill methods and the destructor take theirs off
// the list before killing.
void Base::Unregister(tween::SequenceHandle sequence) {
    const auto it = std::find(sequences.begin(), sequences.end(), sequence);
    if (it != sequences.end()) sequences.erase(it);
}

// Kills every sequence with this id, not just the first. An empty id is ignored, so it can't sweep
// up sequences that were given no name.
void Base::KillSequence(std::string_view id, tween::KillMode mode) {
    if (id.empty()) return;
    // Backwards, removing each match before killing it: a completing kill runs callbacks that may
    // change the list, so the index is clamped after every kill.
    std::size_t i = sequences.size();
    while (i > 0) {
        --i;
        // Say the match at index 4 of 5 is erased and its callbacks remove three more. One is
        // left, the next index 3 is out of range, and `i` becomes 1 so that index 0 is still
        // looked at.
        if (i >= sequences.size()) {
            i = sequences.size();
            continue;
        }
        // Copied, because the erase below would invalidate a reference into the list.
        const tween::SequenceHandle s = sequences[i];
        if (s.Id() != id) continue;
        sequences.erase(sequences.begin() + static_cast<std::ptrdiff_t>(i));
        s.Kill(mode);
    }
}

void Base::KillSequences(tween::KillMode mode) {
    // The list is emptied first, so it ends empty even if a kill callback never runs; sequences
    // started by those callbacks are new and stay registered.
    std::vector<tween::SequenceHandle> doomed;
    doomed.swap(sequences);
    // Newest first. The callbacks' Unregister searches `sequences`, not `doomed`, so this walk
    // isn't disturbed.
    for (std::size_t i = doomed.size(); i-- > 0;) doomed[i].Kill(mode);
    doomed.clear();
    // Skipped when a callback has started something new, since swapping would then take it off the
    // list.
    if (sequences.empty()) sequences.swap(doomed); // keep the capacity for the next ones
}

// A paused sequence stays listed, so it can still be killed or resumed. The loop holds iterators
// into the list, so pausing must not add or remove entries.
void Base::PauseSequence(std::string_view id) {
    if (id.empty()) return;
    for (const tween::SequenceHandle& s : sequences)
        if (s.Id() == id) s.Pause();
}

void Base::PauseSequences() {
    for (const tween::SequenceHandle& s : sequences) s.Pause();
}

void Base::ResumeSequence(std::string_view id) {
    if (id.empty()) return;
    for (const tween::SequenceHandle& s : sequences)
        if (s.Id() == id) s.Play();
}

// Also restarts sequences paused one by one through PauseSequence; nothing records who paused
// them.
void Base::ResumeSequences() {
    for (const tween::SequenceHandle& s : sequences) s.Play();
}

// Being listed isn't enough: the handle must also be active, so a dead one left in the list
// doesn't count.
bool Base::ContainsSequence(std::string_view id) const {
    if (id.empty()) return false;
    return std::any_of(sequences.begin(), sequences.end(),
                       [id](const tween::SequenceHandle& s) { return s.IsActive() && s.Id() == id; });
}

bool Base::IsAnySequenceRunning() const {
    return std::any_of(sequences.begin(), sequences.end(), [](const tween::SequenceHandle& s) { return s.IsActive(); });
}

// Not registered, so used alone it isn't stopped by OnDisable. Pass it to Sequence as a part, as
// DelaySequence does.
tween::SequenceHandle Base::Delay(float delay) { return Tweens().CreateSequence().AppendInterval(delay); }

// The callback runs when playback reaches this part, so it marks the end only when it is the last
// one. Like Delay, it isn't registered.
tween::SequenceHandle Base::OnFinish(tween::Callback callback) {
    return Tweens().CreateSequence().AppendCallback(std::move(callback));
}

// Built through Sequence, so the wait is listed, ends with OnDisable and follows the time rule for
// the interface layer.
tween::SequenceHandle Base::DelaySequence(float delay, tween::Callback onFinish) {
    return Sequence({Delay(delay), OnFinish(std::move(onFinish))});
}

// Runs as a routine, not a sequence: the kill and pause methods here don't reach it, and the
// caller picks the clock.
RoutineHandle Base::DelayAction(float delay, DelayedAction action, TimeClock clock) {
    return DelayCall(*this, delay, std::move(action), clock);
}

// A subclass with its own OnDisable must call this one, or its sequences run on until the
// destructor.
void Base::OnDisable() { KillSequences(tween::KillMode::Stop); }

tween::TweenEngine& Base::Tweens() const { return gameObject().GetWorld().Tweens(); }

// ----------------------------------------------------------------------------- immediate values

void Base::SetPositionX(float x) {
    // The single-component setters read the whole vector, change one part and write it back, so
    // the other two keep their current values.
    glm::vec3 p = GetPosition();
    p.x = x;
    SetPosition(p);
}
void Base::SetPositionY(float y) {
    glm::vec3 p = GetPosition();
    p.y = y;
    SetPosition(p);
}
void Base::SetPositionZ(float z) {
    glm::vec3 p = GetPosition();
    p.z = z;
    SetPosition(p);
}
void Base::SetLocalPositionX(float x) {
    glm::vec3 p = GetLocalPosition();
    p.x = x;
    SetLocalPosition(p);
}
void Base::SetLocalPositionY(float y) {
    glm::vec3 p = GetLocalPosition();
    p.y = y;
    SetLocalPosition(p);
}
void Base::SetLocalPositionZ(float z) {
    glm::vec3 p = GetLocalPosition();
    p.z = z;
    SetLocalPosition(p);
}
// The angles are read back from the current rotation, and several sets of angles can describe the
// same one. The other two may therefore differ from the numbers last set, though they stand for
// the same orientation.
void Base::SetRotationX(float x) {
    glm::vec3 e = GetEulerRotation();
    e.x = x;
    SetRotation(e);
}
void Base::SetRotationY(float y) {
    glm::vec3 e = GetEulerRotation();
    e.y = y;
    SetRotation(e);
}
void Base::SetRotationZ(float z) {
    glm::vec3 e = GetEulerRotation();
    e.z = z;
    SetRotation(e);
}
void Base::SetLocalRotationX(float x) {
    glm::vec3 e = GetLocalEulerRotation();
    e.x = x;
    SetLocalRotation(e);
}
void Base::SetLocalRotationY(float y) {
    glm::vec3 e = GetLocalEulerRotation();
    e.y = y;
    SetLocalRotation(e);
}
void Base::SetLocalRotationZ(float z) {
    glm::vec3 e = GetLocalEulerRotation();
    e.z = z;
    SetLocalRotation(e);
}
void Base::SetScaleX(float x) {
    glm::vec3 s = GetScale();
    s.x = x;
    SetScale(s);
}
void Base::SetScaleY(float y) {
    glm::vec3 s = GetScale();
    s.y = y;
    SetScale(s);
}
void Base::SetScaleZ(float z) {
    glm::vec3 s = GetScale();
    s.z = z;
    SetScale(s);
}

// Only logs, so the caller goes on and must return something harmless itself.
void Base::NotImplemented(const char* operation) const {
    Log::Error(TextFormat::Concat(operation, " is not implemented for ", gameObject().Name(),
                                  ": it has no component that operation works on."));
}

// Has already logged when it returns null, so callers need just the null check.
Renderer* Base::RequireRenderer(const char* operation) const {
    if (auto* r = gameObject().GetComponent<Renderer>()) return r;
    NotImplemented(operation);
    return nullptr;
}

// Later changes to the caller's material don't reach this renderer. A null material clears the
// renderer's own.
void Base::SetMaterial(MaterialPtr material) {
    // An own copy, as assigning an instance material does.
    if (Renderer* r = RequireRenderer("SetMaterial"))
        r->sharedMaterial = material ? std::make_shared<Material>(*material) : nullptr;
}

// Keeps the very object passed in, so a change to it shows on every renderer that shares it.
void Base::SetSharedMaterial(MaterialPtr material) {
    if (Renderer* r = RequireRenderer("SetSharedMaterial")) r->sharedMaterial = std::move(material);
}

// Goes through material(), as the MaterialFloat tween does, so set and tweened values land in the
// same place.
void Base::SetMaterialFloat(int propertyId, float value) {
    if (Renderer* r = RequireRenderer("SetMaterialFloat")) r->material().SetFloat(propertyId, value);
}

// ----------------------------------------------------------------------------- tween factories

namespace {
// Axis helpers: a float tween of one component of a vector value.
template <int Axis>
glm::vec3 WithAxis(glm::vec3 v, float value) {
    // `v` is a copy, so the caller's vector is untouched: WithAxis<1> of (1, 2, 3) with 9 gives
    // (1, 9, 3).
    v[Axis] = value;
    return v;
}
} // namespace

// The lambdas hold a bare Transform pointer, good only while the object lives; the object
// reference goes to the engine along with them. The other transform tweens are built the same way.
tween::TweenHandle Base::Move(glm::vec3 end, float duration) {
    Transform* t = &transform();
    return Tweens().To<glm::vec3>(GetObjectRef(), [t] { return t->Position(); },
                                  [t](glm::vec3 v) { t->SetPosition(v); }, end, duration);
}
// The setter reads the position afresh and replaces x only, so MoveX and MoveY can run together:
// from (0, 0, 0), writing x = 2 and then y = 3 gives (2, 3, 0). Move writes all three components
// and would override them.
tween::TweenHandle Base::MoveX(float end, float duration) {
    Transform* t = &transform();
    return Tweens().To<float>(GetObjectRef(), [t] { return t->Position().x; },
                              [t](float v) { t->SetPosition(WithAxis<0>(t->Position(), v)); }, end, duration);
}
tween::TweenHandle Base::MoveY(float end, float duration) {
    Transform* t = &transform();
    return Tweens().To<float>(GetObjectRef(), [t] { return t->Position().y; },
                              [t](float v) { t->SetPosition(WithAxis<1>(t->Position(), v)); }, end, duration);
}
tween::TweenHandle Base::MoveZ(float end, float duration) {
    Transform* t = &transform();
    return Tweens().To<float>(GetObjectRef(), [t] { return t->Position().z; },
                              [t](float v) { t->SetPosition(WithAxis<2>(t->Position(), v)); }, end, duration);
}
// Relative to the parent, so the object still follows a parent that moves during the tween; Move
// steers the world position instead.
tween::TweenHandle Base::MoveLocal(glm::vec3 end, float duration) {
    Transform* t = &transform();
    return Tweens().To<glm::vec3>(GetObjectRef(), [t] { return t->LocalPosition(); },
                                  [t](glm::vec3 v) { t->SetLocalPosition(v); }, end, duration);
}
tween::TweenHandle Base::MoveLocalX(float end, float duration) {
    Transform* t = &transform();
    return Tweens().To<float>(GetObjectRef(), [t] { return t->LocalPosition().x; },
                              [t](float v) { t->SetLocalPosition(WithAxis<0>(t->LocalPosition(), v)); }, end,
                              duration);
}
tween::TweenHandle Base::MoveLocalY(float end, float duration) {
    Transform* t = &transform();
    return Tweens().To<float>(GetObjectRef(), [t] { return t->LocalPosition().y; },
                              [t](float v) { t->SetLocalPosition(WithAxis<1>(t->LocalPosition(), v)); }, end,
                              duration);
}
tween::TweenHandle Base::MoveLocalZ(float end, float duration) {
    Transform* t = &transform();
    return Tweens().To<float>(GetObjectRef(), [t] { return t->LocalPosition().z; },
                              [t](float v) { t->SetLocalPosition(WithAxis<2>(t->LocalPosition(), v)); }, end,
                              duration);
}

// The points are world positions, since the getter and setter are those of Move.
tween::TweenHandle Base::MovePath(std::span<const glm::vec3> points, float duration) {
    Transform* t = &transform();
    return Tweens().Path(GetObjectRef(), [t] { return t->Position(); }, [t](glm::vec3 v) { t->SetPosition(v); },
                         points, duration);
}

tween::TweenHandle Base::Rotate(glm::quat end, float duration) {
    Transform* t = &transform();
    return Tweens().To<glm::quat>(GetObjectRef(), [t] { return t->Rotation(); },
                                  [t](glm::quat q) { t->SetRotation(q); }, end, duration);
}
// The angles become a single orientation first, so whole turns are lost: one turn and a bit ends
// as just the bit.
tween::TweenHandle Base::Rotate(glm::vec3 endEuler, float duration) { return Rotate(Rotation::Euler(endEuler), duration); }
// The other two angles are read now, when the tween is made, not when it starts. At (10, 20, 30),
// RotateX to 90 aims for (90, 20, 30), even if an earlier part of the same sequence turns the
// object. The tween writes the whole rotation, so unlike MoveX and MoveY, two of these running
// together overwrite each other.
tween::TweenHandle Base::RotateX(float end, float duration) {
    return Rotate(WithAxis<0>(GetEulerRotation(), end), duration);
}
tween::TweenHandle Base::RotateY(float end, float duration) {
    return Rotate(WithAxis<1>(GetEulerRotation(), end), duration);
}
tween::TweenHandle Base::RotateZ(float end, float duration) {
    return Rotate(WithAxis<2>(GetEulerRotation(), end), duration);
}
tween::TweenHandle Base::RotateLocal(glm::quat end, float duration) {
    Transform* t = &transform();
    return Tweens().To<glm::quat>(GetObjectRef(), [t] { return t->LocalRotation(); },
                                  [t](glm::quat q) { t->SetLocalRotation(q); }, end, duration);
}
tween::TweenHandle Base::RotateLocal(glm::vec3 endEuler, float duration) {
    return RotateLocal(Rotation::Euler(endEuler), duration);
}
// As with RotateX, the remaining angles are fixed at the time of the call, here relative to the
// parent.
tween::TweenHandle Base::RotateLocalX(float end, float duration) {
    return RotateLocal(WithAxis<0>(GetLocalEulerRotation(), end), duration);
}
tween::TweenHandle Base::RotateLocalY(float end, float duration) {
    return RotateLocal(WithAxis<1>(GetLocalEulerRotation(), end), duration);
}
tween::TweenHandle Base::RotateLocalZ(float end, float duration) {
    return RotateLocal(WithAxis<2>(GetLocalEulerRotation(), end), duration);
}

tween::TweenHandle Base::Scale(glm::vec3 end, float duration) {
    Transform* t = &transform();
    return Tweens().To<glm::vec3>(GetObjectRef(), [t] { return t->LocalScale(); },
                                  [t](glm::vec3 v) { t->SetLocalScale(v); }, end, duration);
}
// Replaces one component of the current scale at each write, so the three axes can be tweened at
// the same time.
tween::TweenHandle Base::ScaleX(float end, float duration) {
    Transform* t = &transform();
    return Tweens().To<float>(GetObjectRef(), [t] { return t->LocalScale().x; },
                              [t](float v) { t->SetLocalScale(WithAxis<0>(t->LocalScale(), v)); }, end, duration);
}
tween::TweenHandle Base::ScaleY(float end, float duration) {
    Transform* t = &transform();
    return Tweens().To<float>(GetObjectRef(), [t] { return t->LocalScale().y; },
                              [t](float v) { t->SetLocalScale(WithAxis<1>(t->LocalScale(), v)); }, end, duration);
}
tween::TweenHandle Base::ScaleZ(float end, float duration) {
    Transform* t = &transform();
    return Tweens().To<float>(GetObjectRef(), [t] { return t->LocalScale().z; },
                              [t](float v) { t->SetLocalScale(WithAxis<2>(t->LocalScale(), v)); }, end, duration);
}

tween::TweenHandle Base::MaterialFloat(int propertyId, float end, float duration) {
    Renderer* r = RequireRenderer("MaterialFloat");
    if (!r) return {};
    // material() is asked for at each read and write instead of being kept, so the tween holds no
    // pointer to a material that may be replaced meanwhile. The renderer pointer is kept and must
    // stay valid.
    return Tweens().To<float>(GetObjectRef(), [r, propertyId] { return r->material().GetFloat(propertyId); },
                              [r, propertyId](float v) { r->material().SetFloat(propertyId, v); }, end, duration);
}

tween::TweenHandle Base::ShakePosition(const ShakeSettings& settings) {
    return ShakePosition(settings.duration, settings.strength, settings.vibrato, settings.fadeOut);
}

// The other two overloads end up here. The shake works on the world position, with a strength for
// each axis.
tween::TweenHandle Base::ShakePosition(float duration, glm::vec3 strength, int vibrato, bool fadeOut) {
    Transform* t = &transform();
    tween::ShakeParams params;
    params.duration = duration;
    params.strength = strength;
    params.vibrato = vibrato;
    // Fixed for every shake made here; ShakeSettings isn't asked for it.
    params.randomness = 90.0f;
    params.fadeOut = fadeOut;
    return Tweens().Shake(GetObjectRef(), [t] { return t->Position(); }, [t](glm::vec3 v) { t->SetPosition(v); },
                          params);
}

// One strength goes to all three axes, so 0.5 also shakes z by 0.5. To stay in a plane, use the
// vector overload with a zero component.
tween::TweenHandle Base::ShakePosition(float duration, float strength, int vibrato, bool fadeOut) {
    return ShakePosition(duration, glm::vec3(strength), vibrato, fadeOut);
}

} // namespace wg
