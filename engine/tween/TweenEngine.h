#pragma once
// The tween engine: owns every tween and sequence in pools and advances them once per frame.
//
// Timing contract, relied on by the turn's timing:
// - Nothing runs inside the call that creates it. A new tween or sequence first steps at the next
//   Step, at elapsed time 0 (that step's dt is not applied): callbacks at time 0 fire and
//   zero-length tweens complete there. From the following Step on it advances by dt (scaled, or
//   unscaled when time-scale independent).
// - A tween takes its start value when its start time is first reached inside its sequence (or at
//   its first step when it plays on its own), never when it is created.
// - A step that passes several callbacks and tweens plays them all, in time order; every tween
//   passed ends exactly on its end value. A sequence or tween playing on its own that reaches its
//   end fires OnComplete, then is killed (OnKill).
// - Callbacks may kill or create anything, their own sequence included; nothing else misses its
//   step, and what they create first steps at the next Step.
// - A tween whose target object is dead is killed instead of touching the target; its sequence
//   carries on. A null ObjectRef means there is no object to check.
// - No heap allocation in a Step, nor in a frame that creates nothing; slots of killed tweens are
//   reused and the pools grow past their start capacity when needed.
#include <cstddef>
#include <span>
#include <type_traits>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenNodes.h"
#include "engine/tween/TweenTypes.h"

namespace wg::tween {

class TweenEngine {
public:
    struct Settings {
        std::size_t tweenCapacity = 500;
        std::size_t sequenceCapacity = 100;
        Ease defaultEase = Ease::Linear;
    };

    TweenEngine();
    explicit TweenEngine(const Settings& settings);
    ~TweenEngine();
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    // Advances everything once; call once per frame. Sequences and tweens marked time-scale
    // independent use unscaledDt, the rest scaledDt (so a time scale of 0 freezes only those).
    void Step(float scaledDt, float unscaledDt);

    // Kills every tween and sequence.
    void KillAll(KillMode mode = KillMode::Stop);

    // A tween from the target's current value (read by `get` when the tween starts) to `end`.
    // get: callable returning T; set: callable taking T (or const T&). Both are stored in place
    // and must fit kAccessorCapacity bytes.
    template <TweenValue T, class Get, class Set>
    TweenHandle To(ObjectRef target, Get get, Set set, const T& end, float duration) {
        return CreateValueTween(target, KindOf<T>(), WrapGetter<T>(std::move(get)), WrapSetter<T>(std::move(set)),
                                nullptr, Pack(end), duration);
    }
    // A tween between two given values; nothing is read from the target.
    template <TweenValue T, class Set>
    TweenHandle FromTo(ObjectRef target, Set set, const T& from, const T& to, float duration) {
        const glm::vec4 start = Pack(from);
        return CreateValueTween(target, KindOf<T>(), PackedGetter(), WrapSetter<T>(std::move(set)), &start,
                                Pack(to), duration);
    }
    // Moves a position from its current value through `waypoints` along a Catmull-Rom spline
    // (kPathPointsPerSegment samples per segment), at constant speed along the path before easing.
    template <class Get, class Set>
    TweenHandle Path(ObjectRef target, Get get, Set set, std::span<const glm::vec3> waypoints, float duration) {
        return CreatePathTween(target, WrapGetter<glm::vec3>(std::move(get)), WrapSetter<glm::vec3>(std::move(set)),
                               waypoints, duration);
    }
    // Shakes a position around the value it has when the shake starts, and returns to it.
    // Random draws come from Random::Cosmetic(), at creation.
    template <class Get, class Set>
    TweenHandle Shake(ObjectRef target, Get get, Set set, const ShakeParams& params) {
        return CreateShakeTween(target, WrapGetter<glm::vec3>(std::move(get)), WrapSetter<glm::vec3>(std::move(set)),
                                params);
    }

    SequenceHandle CreateSequence();

    Ease DefaultEase() const { return _defaultEase; }
    void SetDefaultEase(Ease ease) { _defaultEase = ease; }

    // Live (not yet killed) tweens and sequences, nested ones included.
    std::size_t TweenCount() const { return _liveTweens; }
    std::size_t SequenceCount() const { return _liveSequences; }
    std::size_t TweenCapacity() const { return _tweens.Capacity(); }
    std::size_t SequenceCapacity() const { return _sequences.Capacity(); }

private:
    template <class S, NodeKind K>
    friend class NodeHandle;
    friend class TweenHandle;
    friend class SequenceHandle;
    class Scope;
    using NodeRef = detail::NodeRef;

    template <TweenValue T, class Get>
    static PackedGetter WrapGetter(Get get) {
        static_assert(sizeof(Get) <= kAccessorCapacity, "tween getter captures too much: capture a pointer");
        return PackedGetter([g = std::move(get)]() mutable { return Pack(static_cast<T>(g())); });
    }
    template <TweenValue T, class Set>
    static PackedSetter WrapSetter(Set set) {
        static_assert(sizeof(Set) <= kAccessorCapacity, "tween setter captures too much: capture a pointer");
        return PackedSetter([s = std::move(set)](const glm::vec4& v) mutable { s(Unpack<T>(v)); });
    }

    TweenHandle CreateValueTween(ObjectRef target, ValueKind kind, PackedGetter get, PackedSetter set,
                                 const glm::vec4* fixedStart, const glm::vec4& end, float duration);
    TweenHandle CreatePathTween(ObjectRef target, PackedGetter get, PackedSetter set,
                                std::span<const glm::vec3> waypoints, float duration);
    TweenHandle CreateShakeTween(ObjectRef target, PackedGetter get, PackedSetter set, const ShakeParams& params);
    detail::TweenData& NewTween(ObjectRef target, float duration, NodeRef& ref);
    detail::CurveData& NewCurve(detail::TweenData& t);
    void Track(const NodeRef& ref);

    // Handle plumbing.
    bool Alive(const NodeRef& ref) const;
    detail::NodeState& State(const NodeRef& ref);
    const detail::NodeState& State(const NodeRef& ref) const;
    detail::TweenData* TweenAt(uint32_t index, uint32_t generation);
    detail::SequenceData* SequenceAt(uint32_t index, uint32_t generation);
    bool IsPlaying(const NodeRef& ref) const;
    void SetLoops(const NodeRef& ref, int count, LoopType type);
    void SetIndependent(const NodeRef& ref, bool independent);
    void SetPaused(const NodeRef& ref, bool paused);
    void Kill(const NodeRef& ref, KillMode mode);
    void AddMember(uint32_t sequence, uint32_t generation, const NodeRef& member, double atTime, bool join);
    void AddCallback(uint32_t sequence, uint32_t generation, double atTime, Callback&& callback);
    void AddInterval(uint32_t sequence, uint32_t generation, double seconds, bool prepend);
    detail::SequenceData* EditableSequence(uint32_t index, uint32_t generation, const char* operation);

    // Playback (TweenPlayback.cpp).
    void Advance(const NodeRef& ref, double target);
    void Finish(const NodeRef& ref);
    void Walk(const NodeRef& ref, double target);
    void Pass(const NodeRef& ref, double from, double to, bool includeFrom);
    void PassSequence(const NodeRef& ref, double from, double to, bool includeFrom);
    void ApplyTween(const NodeRef& ref, double content);
    void Rewind(const NodeRef& ref);
    void FastForward(const NodeRef& ref);
    void KillNode(const NodeRef& ref);
    void FlushKilled();

    detail::SlotPool<detail::TweenData> _tweens;
    detail::SlotPool<detail::SequenceData> _sequences;
    detail::SlotPool<detail::CurveData> _curves;
    std::vector<NodeRef> _roots;  // everything ever created, in creation order; compacted after steps
    std::vector<NodeRef> _killed; // slots to free once no callback is running
    std::size_t _liveTweens = 0;
    std::size_t _liveSequences = 0;
    int _depth = 0;
    bool _stepping = false;
    Ease _defaultEase = Ease::Linear;
};

} // namespace wg::tween
