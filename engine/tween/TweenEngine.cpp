/*
 * Creates, nests, steps and kills tweens and sequences that live in reusable pool slots. A node is
 * named by kind, index and generation; killing it raises the generation, so older handles stop
 * matching. New nodes are listed in _roots, and Step passes the playing ones that are not nested
 * to Advance, leaving members to their sequence. Killing happens in two stages: KillNode marks the
 * record dead and runs its callback, then FlushKilled resets and releases the slot once the
 * outermost Scope closes.
 */
#include "engine/tween/TweenEngine.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TextFormat.h"
#include "engine/tween/TweenCurves.h"

namespace wg::tween {

using detail::EntryKind;
using detail::NodeState;
using detail::SequenceData;
using detail::TweenData;
using detail::TweenMode;

// Killed slots are freed when the outermost engine call returns, so that a record stays intact
// (callbacks included) while any callback that runs from it is still on the stack.
class TweenEngine::Scope {
public:
    // The depth counts nested engine calls, so a Kill made from a callback inside Step does not
    // flush; the slots wait for Step's own scope to end.
    explicit Scope(TweenEngine& engine) : _engine(engine) { ++_engine._depth; }
    ~Scope() {
        if (--_engine._depth == 0) _engine.FlushKilled();
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    TweenEngine& _engine;
};

namespace {

// Infinity, NaN and negative durations all become 0, so creation still yields a tween instead of
// failing.
float CheckedDuration(float duration, const char* what) {
    if (std::isfinite(duration) && duration >= 0.0f) return duration;
    Log::Error(
        TextFormat::Concat("tween: ", what, " has an invalid duration (", TextFormat::Number(duration), "); using 0"));
    return 0.0f;
}

} // namespace

TweenEngine::TweenEngine() : TweenEngine(Settings{}) {}

TweenEngine::TweenEngine(const Settings& settings) : _defaultEase(settings.defaultEase) {
    _tweens.Reserve(settings.tweenCapacity);
    _sequences.Reserve(settings.sequenceCapacity);
    _curves.Reserve(1); // one chunk: curves are few at a time
    _roots.reserve(_tweens.Capacity() + _sequences.Capacity());
    // Sized for one entry per slot, so that killing does not have to allocate.
    _killed.reserve(_tweens.Capacity() + _sequences.Capacity());
}

TweenEngine::~TweenEngine() = default;

// ---- creation ------------------------------------------------------------------------------

void TweenEngine::Track(const NodeRef& ref) {
    // Acquiring a slot may have grown a pool, so the lists are resized to match. _killed needs no
    // more than one entry per slot: KillNode ignores dead nodes, and a slot is not reused before
    // the flush.
    const std::size_t slots = _tweens.Capacity() + _sequences.Capacity();
    if (_killed.capacity() < slots) _killed.reserve(slots);
    if (_roots.capacity() < slots) _roots.reserve(slots);
    _roots.push_back(ref);
}

// Sets the fields that differ from a reset slot; mode, accessors and values are left to the
// calling creator. The caller receives the identity through ref and must fill in the rest before
// returning a handle.
TweenData& TweenEngine::NewTween(ObjectRef target, float duration, NodeRef& ref) {
    const uint32_t index = _tweens.Acquire();
    TweenData& t = _tweens[index];
    t.alive = true;
    t.time = detail::Timeline{};
    t.time.duration = static_cast<double>(duration);
    t.ease = _defaultEase;
    t.target = target;
    ++_liveTweens;
    // The generation is read, not raised, here: KillNode already moved it on when the slot's last
    // owner died.
    ref = NodeRef{NodeKind::Tween, index, t.generation};
    Track(ref);
    return t;
}

TweenHandle TweenEngine::CreateValueTween(ObjectRef target, ValueKind kind, PackedGetter get, PackedSetter set,
                                          const glm::vec4* fixedStart, const glm::vec4& end, float duration) {
    NodeRef ref;
    TweenData& t = NewTween(target, CheckedDuration(duration, "tween"), ref);
    t.mode = TweenMode::Value;
    t.kind = kind;
    t.get = std::move(get);
    t.set = std::move(set);
    t.end = end;
    // Without a fixed start the flag stays unset, which marks t.start as holding no value chosen
    // by the caller.
    if (fixedStart) {
        t.start = *fixedStart;
        t.fixedStart = true;
    }
    return TweenHandle(this, ref.index, ref.generation);
}

TweenHandle TweenEngine::CreatePathTween(ObjectRef target, PackedGetter get, PackedSetter set,
                                         std::span<const glm::vec3> waypoints, float duration) {
    NodeRef ref;
    TweenData& t = NewTween(target, CheckedDuration(duration, "path tween"), ref);
    t.mode = TweenMode::Path;
    t.kind = ValueKind::Vec3;
    t.get = std::move(get);
    t.set = std::move(set);
    detail::CurveData& curve = NewCurve(t);
    curve.waypoints.assign(waypoints.begin(), waypoints.end());
    // The polyline is sampled when the tween starts; room for it is made now so that the start
    // allocates nothing.
    const std::size_t samples = waypoints.size() * static_cast<std::size_t>(kPathPointsPerSegment) + 1;
    curve.points.reserve(samples);
    curve.lengths.reserve(samples);
    if (!waypoints.empty()) t.end = Pack(waypoints.back());
    return TweenHandle(this, ref.index, ref.generation);
}

TweenHandle TweenEngine::CreateShakeTween(ObjectRef target, PackedGetter get, PackedSetter set,
                                          const ShakeParams& params) {
    NodeRef ref;
    TweenData& t = NewTween(target, CheckedDuration(params.duration, "shake"), ref);
    t.mode = TweenMode::Shake;
    t.kind = ValueKind::Vec3;
    t.get = std::move(get);
    t.set = std::move(set);
    // The keys are drawn at creation, so the order in which shakes are created decides which
    // random numbers each one gets. They are kept in the curve's points.
    MakeShakeOffsets(params, Random::Cosmetic(), NewCurve(t).points);
    return TweenHandle(this, ref.index, ref.generation);
}

detail::CurveData& TweenEngine::NewCurve(detail::TweenData& t) {
    // The index is kept on the tween so that FlushKilled can return the curve together with its
    // slot.
    t.curve = _curves.Acquire();
    return _curves[t.curve];
}

SequenceHandle TweenEngine::CreateSequence() {
    const uint32_t index = _sequences.Acquire();
    SequenceData& s = _sequences[index];
    s.alive = true;
    s.time = detail::Timeline{};
    ++_liveSequences;
    const NodeRef ref{NodeKind::Sequence, index, s.generation};
    Track(ref);
    return SequenceHandle(this, index, s.generation);
}

// ---- lookup --------------------------------------------------------------------------------

TweenData* TweenEngine::TweenAt(uint32_t index, uint32_t generation) {
    if (index >= _tweens.Capacity()) return nullptr;
    TweenData& t = _tweens[index];
    // Both tests are needed: alive rejects a slot waiting for its flush, and the generation
    // rejects a slot that now holds a newer tween. A handle with generation 4 finds nothing once
    // the slot is at 5.
    return t.alive && t.generation == generation ? &t : nullptr;
}

SequenceData* TweenEngine::SequenceAt(uint32_t index, uint32_t generation) {
    if (index >= _sequences.Capacity()) return nullptr;
    SequenceData& s = _sequences[index];
    return s.alive && s.generation == generation ? &s : nullptr;
}

bool TweenEngine::Alive(const NodeRef& ref) const {
    if (ref.kind == NodeKind::Tween) {
        if (ref.index >= _tweens.Capacity()) return false;
        const TweenData& t = _tweens[ref.index];
        return t.alive && t.generation == ref.generation;
    }
    if (ref.index >= _sequences.Capacity()) return false;
    const SequenceData& s = _sequences[ref.index];
    return s.alive && s.generation == ref.generation;
}

// Does not check the reference, so callers test Alive first; a stale one would reach whichever
// node owns the slot now.
NodeState& TweenEngine::State(const NodeRef& ref) {
    if (ref.kind == NodeKind::Tween) return _tweens[ref.index];
    return _sequences[ref.index];
}

const NodeState& TweenEngine::State(const NodeRef& ref) const {
    if (ref.kind == NodeKind::Tween) return _tweens[ref.index];
    return _sequences[ref.index];
}

bool TweenEngine::IsPlaying(const NodeRef& ref) const {
    if (!Alive(ref)) return false;
    const NodeState* s = &State(ref);
    // A member plays when the sequence at the top of its chain does.
    while (s->nested && s->parent != detail::kNoIndex) s = &_sequences[s->parent];
    return !s->paused;
}

// ---- settings ------------------------------------------------------------------------------

void TweenEngine::SetLoops(const NodeRef& ref, int count, LoopType type) {
    if (!Alive(ref)) return;
    NodeState& s = State(ref);
    // A parent sequence copied this node's full duration into its entry when it was added, so a
    // later change of loops would leave that span and the parent's length out of date.
    if (s.nested || !s.time.fresh) {
        Log::Error("tween: SetLoops ignored on a tween or sequence that is in a sequence or already playing");
        return;
    }
    // Any negative count means endless and is stored as -1, while 0 is raised to 1: -5 becomes -1,
    // 0 becomes 1, and 3 stays 3.
    s.time.loops = count < 0 ? -1 : std::max(count, 1);
    s.time.loopType = type;
}

void TweenEngine::SetIndependent(const NodeRef& ref, bool independent) {
    // Step reads this flag on the nodes it advances itself, so for a nested tree the flag of the
    // top sequence picks the clock.
    if (Alive(ref)) State(ref).independent = independent;
}

void TweenEngine::SetPaused(const NodeRef& ref, bool paused) {
    if (Alive(ref)) State(ref).paused = paused;
}

// ---- building sequences --------------------------------------------------------------------

SequenceData* TweenEngine::EditableSequence(uint32_t index, uint32_t generation, const char* operation) {
    SequenceData* s = SequenceAt(index, generation);
    if (!s) return nullptr; // stale handle: silently nothing, like every other operation
    if (!s->time.fresh || s->busy) {
        Log::Error(TextFormat::Concat("tween: ", operation, " ignored: the sequence", s->id.empty() ? "" : " \"", s->id,
                                      s->id.empty() ? "" : "\"", " has already started"));
        return nullptr;
    }
    return s;
}

namespace {

void InsertSorted(std::vector<detail::Entry>& entries, detail::Entry&& entry) {
    // upper_bound places a new entry after those with the same time, so ties keep the order in
    // which they were added. Adding time 1 to 0, 1, 1, 2 puts it at index 3.
    const auto at = std::upper_bound(entries.begin(), entries.end(), entry.time,
                                     [](double time, const detail::Entry& e) { return time < e.time; });
    entries.insert(at, std::move(entry));
}

// Only lengthens: an entry that ends earlier leaves the duration, including any added interval, as
// it is.
void Extend(SequenceData& s, double end) { s.time.duration = std::max(s.time.duration, end); }

} // namespace

void TweenEngine::AddMember(uint32_t sequence, uint32_t generation, const NodeRef& member, double atTime,
                            bool join) {
    // The checks that can refuse the member come before it is linked, so a rejected call leaves it
    // free to play alone or join another sequence.
    SequenceData* s = EditableSequence(sequence, generation, "adding to a sequence");
    if (!s || !Alive(member)) return;
    NodeState& m = State(member);
    if (m.nested) {
        Log::Error("tween: cannot add a tween or sequence that is already in a sequence");
        return;
    }
    if (!m.time.fresh) {
        Log::Error("tween: cannot add a tween or sequence to a sequence once it has started playing");
        return;
    }
    if (member.kind == NodeKind::Sequence) {
        // Climbs from the receiving sequence through its parents. Finding the member there means
        // the link would close a loop, and the climb in IsPlaying would then never end.
        for (uint32_t p = sequence; p != detail::kNoIndex; p = _sequences[p].parent) {
            if (p == member.index) {
                Log::Error("tween: a sequence cannot contain itself");
                return;
            }
        }
    }
    // Must come before the span is taken below, because the parent's length is built from a finite
    // full duration.
    if (m.time.Endless()) {
        Log::Error("tween: endless loops are not allowed inside a sequence; playing it once");
        m.time.loops = 1;
    }
    if (atTime < 0.0 || !std::isfinite(atTime)) {
        Log::Error(TextFormat::Concat("tween: insert time ", TextFormat::Number(atTime), " is invalid; using 0"));
        atTime = 0.0;
    }
    // Joining ignores atTime and starts with the last added member. If that began at 2 and lasts
    // 3, a joined member of length 5 also begins at 2 and extends the sequence to at least 7.
    const double time = join ? s->lastInsertTime : atTime;
    detail::Entry e;
    e.time = time;
    e.span = m.time.FullDuration();
    e.kind = member.kind == NodeKind::Tween ? EntryKind::Tween : EntryKind::Sequence;
    e.index = member.index;
    // Keeping the generation means that if the member is killed on its own, this entry will not
    // match a new tween that reuses the slot.
    e.generation = member.generation;
    // From here on Step skips the member as a root and drops it from _roots at its next cleanup.
    m.nested = true;
    m.parent = sequence;
    s->lastInsertTime = time;
    Extend(*s, time + e.span);
    InsertSorted(s->entries, std::move(e));
}

void TweenEngine::AddCallback(uint32_t sequence, uint32_t generation, double atTime, Callback&& callback) {
    SequenceData* s = EditableSequence(sequence, generation, "adding a callback");
    if (!s) return;
    if (atTime < 0.0 || !std::isfinite(atTime)) {
        Log::Error(TextFormat::Concat("tween: callback time ", TextFormat::Number(atTime), " is invalid; using 0"));
        atTime = 0.0;
    }
    detail::Entry e;
    e.time = atTime;
    e.kind = EntryKind::Callback;
    e.callback = std::move(callback);
    // The duration grows to include the callback, but lastInsertTime is left alone, so a later
    // join still lines up with the last tween or sequence.
    Extend(*s, atTime);
    InsertSorted(s->entries, std::move(e));
}

void TweenEngine::AddInterval(uint32_t sequence, uint32_t generation, double seconds, bool prepend) {
    SequenceData* s = EditableSequence(sequence, generation, "adding an interval");
    if (!s) return;
    // An invalid member or callback time falls back to 0, but an invalid interval is dropped,
    // leaving the timeline as it was.
    if (seconds < 0.0 || !std::isfinite(seconds)) {
        Log::Error(TextFormat::Concat("tween: interval ", TextFormat::Number(seconds), " is invalid; ignored"));
        return;
    }
    s->time.duration += seconds;
    // Prepending moves the existing entries by the same amount, which keeps them sorted. Entries
    // at 0 and 2 in a sequence of length 3 move to 1 and 3 after prepending 1, and the length
    // becomes 4. Appending adds just the empty time at the end.
    if (prepend) {
        for (detail::Entry& e : s->entries) e.time += seconds;
        s->lastInsertTime += seconds;
    }
}

// ---- killing and stepping ------------------------------------------------------------------

void TweenEngine::Kill(const NodeRef& ref, KillMode mode) {
    // Opened before anything else so that the record, and the callback running from it, outlive
    // the kill.
    Scope scope(*this);
    if (!Alive(ref)) return;
    NodeState& s = State(ref);
    // Stopping takes effect at once even from the node's own callback; the record stays in place
    // until the scope closes.
    if (mode == KillMode::Stop) {
        KillNode(ref);
    } else if (s.busy) {
        // Its own callback asked: the running advance finishes the job when it returns.
        s.completeRequested = true;
    } else {
        Finish(ref);
    }
}

void TweenEngine::KillNode(const NodeRef& ref) {
    if (!Alive(ref)) return;
    NodeState& s = State(ref);
    // The node is made dead and stale before its callback runs, so a callback that kills the same
    // node again, directly or through a handle, does nothing.
    s.alive = false;
    ++s.generation;
    // Wraparound skips 0: after 4294967295 comes 1, so a kill never leaves a slot at generation 0.
    if (s.generation == 0) s.generation = 1;
    _killed.push_back(ref);
    if (ref.kind == NodeKind::Tween) {
        --_liveTweens;
    } else {
        --_liveSequences;
        SequenceData& seq = _sequences[ref.index];
        for (std::size_t i = 0; i < seq.entries.size(); ++i) {
            const detail::Entry& e = seq.entries[i];
            if (e.kind == EntryKind::Callback) continue;
            // Members die in timeline order and before the sequence's own onKill runs. Members
            // already killed are skipped by the Alive test at the top.
            KillNode(NodeRef{e.kind == EntryKind::Tween ? NodeKind::Tween : NodeKind::Sequence, e.index, e.generation});
        }
    }
    s.onKill();
}

void TweenEngine::KillAll(KillMode mode) {
    Scope scope(*this);
    // The count is fixed up front, so tweens created by kill callbacks survive. The open scope
    // also keeps the freed slots from being reused while the loop runs.
    const std::size_t count = _roots.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copied, not referenced, because a callback that creates a tween can make _roots
        // reallocate.
        const NodeRef ref = _roots[i];
        // A nested node is left to the sequence that owns it, which kills it along with itself.
        if (!Alive(ref) || State(ref).nested) continue;
        Kill(ref, mode);
    }
}

void TweenEngine::FlushKilled() {
    for (const NodeRef& ref : _killed) {
        if (ref.kind == NodeKind::Tween) {
            TweenData& t = _tweens[ref.index];
            const uint32_t generation = t.generation;
            // Reset in place: the vectors keep their capacity for the next tween in this slot.
            t.time = detail::Timeline{};
            t.parent = detail::kNoIndex;
            t.nested = t.paused = t.independent = t.busy = t.completeRequested = t.completeFired = false;
            t.onComplete = nullptr;
            t.onKill = nullptr;
            t.onUpdate = nullptr;
            t.get = nullptr;
            t.set = nullptr;
            t.target = ObjectRef{};
            t.start = t.end = glm::vec4(0.0f);
            t.startTaken = t.fixedStart = false;
            // The curve's vectors are cleared but keep their memory for the next user. Dropping
            // the index stops the slot's next tween from releasing a curve it does not own.
            if (t.curve != detail::kNoIndex) {
                detail::CurveData& curve = _curves[t.curve];
                curve.waypoints.clear();
                curve.points.clear();
                curve.lengths.clear();
                _curves.Release(t.curve);
                t.curve = detail::kNoIndex;
            }
            t.generation = generation;
            _tweens.Release(ref.index);
        } else {
            SequenceData& s = _sequences[ref.index];
            s.time = detail::Timeline{};
            s.parent = detail::kNoIndex;
            s.nested = s.paused = s.independent = s.busy = s.completeRequested = s.completeFired = false;
            s.onComplete = nullptr;
            s.onKill = nullptr;
            s.onUpdate = nullptr;
            // Clearing the entries also destroys the callbacks stored in them, along with whatever
            // those captured.
            s.entries.clear();
            s.lastInsertTime = 0.0;
            s.id.clear();
            _sequences.Release(ref.index);
        }
    }
    _killed.clear();
}

void TweenEngine::Step(float scaledDt, float unscaledDt) {
    // A nested step would walk and compact _roots while the outer loop is still indexing it.
    if (_stepping) {
        Log::Error("tween: Step called from inside a tween callback; ignored");
        return;
    }
    _stepping = true;
    {
        Scope scope(*this);
        // A negative, infinite or NaN delta counts as 0, so a bad frame time holds tweens still
        // instead of moving them backwards or to an undefined position.
        const double scaled = std::isfinite(scaledDt) ? static_cast<double>(std::max(0.0f, scaledDt)) : 0.0;
        const double unscaled = std::isfinite(unscaledDt) ? static_cast<double>(std::max(0.0f, unscaledDt)) : 0.0;
        // What callbacks create lands after `count` and waits for the next step.
        const std::size_t count = _roots.size();
        for (std::size_t i = 0; i < count; ++i) {
            const NodeRef ref = _roots[i];
            if (!Alive(ref)) continue;
            const NodeState& s = State(ref);
            if (s.nested || s.paused || s.busy) continue;
            // A fresh node is sent to 0 whatever the delta, so the frame that first meets it shows
            // its start. A node already at 0.5 with a delta of 0.1 is sent to 0.6. The absolute
            // target lets Advance work out what lies between.
            const double target = s.time.fresh ? 0.0 : s.time.Position() + (s.independent ? unscaled : scaled);
            Advance(ref, target);
        }
        // Drop the dead and the nested, keeping creation order.
        std::size_t kept = 0;
        // Runs over the full list, not count, so nodes created during this step are kept. Writing
        // in place works because kept never passes i.
        for (std::size_t i = 0; i < _roots.size(); ++i) {
            const NodeRef ref = _roots[i];
            if (Alive(ref) && !State(ref).nested) _roots[kept++] = ref;
        }
        _roots.resize(kept);
    }
    _stepping = false;
}

} // namespace wg::tween
