/*
 * Turns calls on small value handles into calls on the engine that owns the tweens and sequences.
 * A handle holds only an engine pointer, a slot index and a generation; these are packed into a
 * node reference for each engine call, so the handle has no playback state of its own. Code that
 * takes a reference from State tests IsActive first, while the pointer lookups TweenAt and
 * SequenceAt are tested for null. Sequence building works out a start time from the current
 * duration where needed, then leaves the edit to the engine.
 */
#include "engine/tween/TweenHandle.h"

#include <limits>

#include "engine/tween/TweenEngine.h"

namespace wg::tween {

template <class Self, NodeKind Kind>
bool NodeHandle<Self, Kind>::IsActive() const {
    return _engine && _engine->Alive({Kind, _index, _generation});
}

template <class Self, NodeKind Kind>
bool NodeHandle<Self, Kind>::IsPlaying() const {
    return _engine && _engine->IsPlaying({Kind, _index, _generation});
}

// Const because only the engine's record changes; the returned handle is a fresh copy naming the
// same node.
template <class Self, NodeKind Kind>
Self NodeHandle<Self, Kind>::SetLoops(int count, LoopType type) const {
    if (_engine) _engine->SetLoops({Kind, _index, _generation}, count, type);
    return AsSelf();
}

template <class Self, NodeKind Kind>
Self NodeHandle<Self, Kind>::SetTimeScaleIndependent(bool independent) const {
    if (_engine) _engine->SetIndependent({Kind, _index, _generation}, independent);
    return AsSelf();
}

// State returns a reference and so cannot report a dead node, hence the IsActive test; on a dead
// handle the callback is dropped. For a sequence member it can fire again, since Rewind clears
// completeFired when a Restart sequence loops.
template <class Self, NodeKind Kind>
Self NodeHandle<Self, Kind>::OnComplete(Callback callback) const {
    if (IsActive()) _engine->State({Kind, _index, _generation}).onComplete = std::move(callback);
    return AsSelf();
}

template <class Self, NodeKind Kind>
Self NodeHandle<Self, Kind>::OnKill(Callback callback) const {
    if (IsActive()) _engine->State({Kind, _index, _generation}).onKill = std::move(callback);
    return AsSelf();
}

// A tween runs this once per pass, a sequence once per Advance. A tween with three 1 s loops moved
// from 0 to 2.5 in one step updates three times (at 1, 1 and 0.5), a sequence just once.
template <class Self, NodeKind Kind>
Self NodeHandle<Self, Kind>::OnUpdate(Callback callback) const {
    if (IsActive()) _engine->State({Kind, _index, _generation}).onUpdate = std::move(callback);
    return AsSelf();
}

template <class Self, NodeKind Kind>
Self NodeHandle<Self, Kind>::Pause() const {
    if (_engine) _engine->SetPaused({Kind, _index, _generation}, true);
    return AsSelf();
}

template <class Self, NodeKind Kind>
Self NodeHandle<Self, Kind>::Play() const {
    if (_engine) _engine->SetPaused({Kind, _index, _generation}, false);
    return AsSelf();
}

template <class Self, NodeKind Kind>
void NodeHandle<Self, Kind>::Kill(bool complete) const {
    if (_engine) _engine->Kill({Kind, _index, _generation}, complete);
}

template <class Self, NodeKind Kind>
void NodeHandle<Self, Kind>::Complete() const {
    Kill(true);
}

template <class Self, NodeKind Kind>
float NodeHandle<Self, Kind>::Duration() const {
    return IsActive() ? static_cast<float>(_engine->State({Kind, _index, _generation}).time.duration) : 0.0f;
}

template <class Self, NodeKind Kind>
float NodeHandle<Self, Kind>::FullDuration() const {
    if (!IsActive()) return 0.0f;
    const auto& time = _engine->State({Kind, _index, _generation}).time;
    return time.Endless() ? std::numeric_limits<float>::infinity() : static_cast<float>(time.FullDuration());
}

// Keeps rising through mirrored Yoyo loops, since local counts in playing order: duration 2,
// loopIndex 1 and local 0.5 give 2.5.
template <class Self, NodeKind Kind>
float NodeHandle<Self, Kind>::Elapsed() const {
    return IsActive() ? static_cast<float>(_engine->State({Kind, _index, _generation}).time.Position()) : 0.0f;
}

template <class Self, NodeKind Kind>
int NodeHandle<Self, Kind>::CompletedLoops() const {
    if (!IsActive()) return 0;
    const auto& time = _engine->State({Kind, _index, _generation}).time;
    // Walk stops at the end of a loop without raising loopIndex, so a full local counts as one
    // more: three 1 s loops end at loopIndex 2, local 1, giving 3. The fresh test keeps a
    // zero-length node at 0 until it has played.
    return time.loopIndex + (time.local >= time.duration && !time.fresh ? 1 : 0);
}

// The method bodies live in this source file, so other files link against these two
// instantiations; a further handle type would need its own.
template class NodeHandle<TweenHandle, NodeKind::Tween>;
template class NodeHandle<SequenceHandle, NodeKind::Sequence>;

// ---- tweens --------------------------------------------------------------------------------

TweenHandle TweenHandle::SetEase(Ease ease) const {
    if (_engine) {
        // ApplyTween reads the ease at every update, so a change during play applies from the next
        // update and can make the value jump.
        if (detail::TweenData* t = _engine->TweenAt(_index, _generation)) t->ease = ease;
    }
    return *this;
}

// Linear is also the answer for a dead tween, whatever the engine's default ease; IsActive tells
// the cases apart.
Ease TweenHandle::GetEase() const {
    if (_engine) {
        if (detail::TweenData* t = _engine->TweenAt(_index, _generation)) return t->ease;
    }
    return Ease::Linear;
}

// ---- sequences -----------------------------------------------------------------------------

namespace {
detail::NodeRef RefOf(NodeKind kind, uint32_t index, uint32_t generation) { return {kind, index, generation}; }
} // namespace

// Index and generation mean something only in the engine that issued them, so handles from another
// engine, null ones included, are turned away here.
SequenceHandle SequenceHandle::Append(TweenHandle tween) const {
    if (_engine && tween._engine == _engine) {
        auto* s = _engine->SequenceAt(_index, _generation);
        // The duration covers one loop, so the sequence's own loop count does not move the append
        // point.
        const double at = s ? s->time.duration : 0.0;
        _engine->AddMember(_index, _generation, RefOf(NodeKind::Tween, tween._index, tween._generation), at, false);
    }
    return *this;
}

SequenceHandle SequenceHandle::Append(SequenceHandle sequence) const {
    if (_engine && sequence._engine == _engine) {
        auto* s = _engine->SequenceAt(_index, _generation);
        const double at = s ? s->time.duration : 0.0;
        _engine->AddMember(_index, _generation, RefOf(NodeKind::Sequence, sequence._index, sequence._generation),
                           at, false);
    }
    return *this;
}

// With join set, the start comes from the last member added, and the 0.0 is only a filler.
SequenceHandle SequenceHandle::Join(TweenHandle tween) const {
    if (_engine && tween._engine == _engine) {
        _engine->AddMember(_index, _generation, RefOf(NodeKind::Tween, tween._index, tween._generation), 0.0, true);
    }
    return *this;
}

SequenceHandle SequenceHandle::Join(SequenceHandle sequence) const {
    if (_engine && sequence._engine == _engine) {
        _engine->AddMember(_index, _generation, RefOf(NodeKind::Sequence, sequence._index, sequence._generation),
                           0.0, true);
    }
    return *this;
}

SequenceHandle SequenceHandle::Insert(float atTime, TweenHandle tween) const {
    if (_engine && tween._engine == _engine) {
        _engine->AddMember(_index, _generation, RefOf(NodeKind::Tween, tween._index, tween._generation), static_cast<double>(atTime),
                           false);
    }
    return *this;
}

SequenceHandle SequenceHandle::Insert(float atTime, SequenceHandle sequence) const {
    if (_engine && sequence._engine == _engine) {
        _engine->AddMember(_index, _generation, RefOf(NodeKind::Sequence, sequence._index, sequence._generation),
                           static_cast<double>(atTime), false);
    }
    return *this;
}

// Entries have no interval kind, so a gap exists only in the entry times and the duration.
SequenceHandle SequenceHandle::AppendInterval(float seconds) const {
    if (_engine) _engine->AddInterval(_index, _generation, static_cast<double>(seconds), false);
    return *this;
}

SequenceHandle SequenceHandle::PrependInterval(float seconds) const {
    if (_engine) _engine->AddInterval(_index, _generation, static_cast<double>(seconds), true);
    return *this;
}

// PassSequence brings earlier members to the callback's time before calling it. With a 1 s tween
// before it, a step from 0.9 to 1.3 ends the tween, then runs the callback.
SequenceHandle SequenceHandle::AppendCallback(Callback callback) const {
    if (_engine) {
        auto* s = _engine->SequenceAt(_index, _generation);
        const double at = s ? s->time.duration : 0.0;
        _engine->AddCallback(_index, _generation, at, std::move(callback));
    }
    return *this;
}

// A Yoyo sequence meets the callback in both directions: with a duration of 1, one at 0.25 runs at
// elapsed 0.25 and 1.75.
SequenceHandle SequenceHandle::InsertCallback(float atTime, Callback callback) const {
    if (_engine) _engine->AddCallback(_index, _generation, static_cast<double>(atTime), std::move(callback));
    return *this;
}

SequenceHandle SequenceHandle::SetId(std::string_view id) const {
    if (_engine) {
        // The text is copied, so the caller's view need not outlive the call.
        if (auto* s = _engine->SequenceAt(_index, _generation)) s->id.assign(id);
    }
    return *this;
}

// The view points into the sequence's own string and does not keep it alive; copy it before
// changing the id or letting the sequence end.
std::string_view SequenceHandle::Id() const {
    if (_engine) {
        if (auto* s = _engine->SequenceAt(_index, _generation)) return s->id;
    }
    return {};
}

} // namespace wg::tween
