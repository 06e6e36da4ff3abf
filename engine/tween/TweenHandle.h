#pragma once
// Handles to tweens and sequences owned by a TweenEngine. A handle names a pool slot and its
// generation: once the tween or sequence is killed (or has completed, which kills it) every
// operation through the handle is ignored and every query returns its "not there" value, even
// after the slot has been reused. Handles are cheap values; the engine must outlive them.
//
// Setters return the handle itself so that building reads as a chain:
//   engine.CreateSequence().SetId("pulse").Append(a).Join(b).AppendInterval(0.2f).SetLoops(-1, LoopType::Yoyo);
#include <cstdint>
#include <string_view>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace wg::tween {

class TweenEngine;

enum class NodeKind : uint8_t { Tween, Sequence };

// What tweens and sequences share.
template <class Self, NodeKind Kind>
class NodeHandle {
public:
    NodeHandle() = default;

    bool IsNull() const { return _engine == nullptr; }
    // Not yet killed (a completed one is killed).
    bool IsActive() const;
    // Active and not paused. A tween inside a sequence plays when its sequence does.
    bool IsPlaying() const;

    // count: number of plays; -1 plays forever; 0 is read as 1. Only before the first step, and not
    // on a member of a sequence (its place in the sequence is fixed when it is added).
    Self SetLoops(int count, LoopType type = LoopType::Restart) const;
    // True: advances by unscaled frame time (screens, objects on the "UI" layer). Ignored for
    // members of a sequence, which follow their sequence.
    Self SetTimeScaleIndependent(bool independent) const;
    // One callback of each kind; setting one again replaces it.
    Self OnComplete(Callback callback) const; // on reaching the end (before OnKill)
    Self OnKill(Callback callback) const;     // when killed for any reason, completion included
    Self OnUpdate(Callback callback) const;   // after every update that moved it

    // Pause and Play apply to tweens and sequences that play on their own.
    Self Pause() const;
    Self Play() const;
    void Kill(KillMode mode = KillMode::Stop) const;
    // Same as Kill(KillMode::JumpToEnd).
    void Complete() const;

    float Duration() const;     // one loop, seconds
    float FullDuration() const; // all loops; infinity for endless loops
    float Elapsed() const;      // position on the whole timeline, loops included
    int CompletedLoops() const;

    friend bool operator==(const NodeHandle&, const NodeHandle&) = default;

protected:
    friend class TweenEngine;
    NodeHandle(TweenEngine* engine, uint32_t index, uint32_t generation)
        : _engine(engine), _index(index), _generation(generation) {}
    Self AsSelf() const { return Self(_engine, _index, _generation); }

    TweenEngine* _engine = nullptr;
    uint32_t _index = 0;
    uint32_t _generation = 0;
};

class TweenHandle : public NodeHandle<TweenHandle, NodeKind::Tween> {
public:
    TweenHandle() = default;
    TweenHandle SetEase(Ease ease) const;
    Ease GetEase() const;

private:
    friend class TweenEngine;
    friend class SequenceHandle;
    friend class NodeHandle<TweenHandle, NodeKind::Tween>;
    TweenHandle(TweenEngine* engine, uint32_t index, uint32_t generation)
        : NodeHandle(engine, index, generation) {}
};

class SequenceHandle : public NodeHandle<SequenceHandle, NodeKind::Sequence> {
public:
    SequenceHandle() = default;

    // Building. Only before the sequence's first step; a tween or sequence joins at most one
    // sequence, and only before it has played on its own. Errors are logged and the call ignored.
    SequenceHandle Append(TweenHandle tween) const;       // starts where the sequence ends now
    SequenceHandle Append(SequenceHandle sequence) const;
    SequenceHandle Join(TweenHandle tween) const;         // starts with the last one added
    SequenceHandle Join(SequenceHandle sequence) const;
    SequenceHandle Insert(float atTime, TweenHandle tween) const;
    SequenceHandle Insert(float atTime, SequenceHandle sequence) const;
    SequenceHandle AppendInterval(float seconds) const;
    SequenceHandle PrependInterval(float seconds) const; // shifts everything already added
    SequenceHandle AppendCallback(Callback callback) const;
    SequenceHandle InsertCallback(float atTime, Callback callback) const;

    // Text id for registries ("pulse", "c.p"); empty unless set.
    SequenceHandle SetId(std::string_view id) const;
    std::string_view Id() const;

private:
    friend class TweenEngine;
    friend class NodeHandle<SequenceHandle, NodeKind::Sequence>;
    SequenceHandle(TweenEngine* engine, uint32_t index, uint32_t generation)
        : NodeHandle(engine, index, generation) {}
};

} // namespace wg::tween
