// Playback half of TweenEngine: walking timelines through their loops, playing the entries of a
// sequence in time order, and applying tween values.
#include <algorithm>
#include <cmath>

#include "engine/tween/TweenCurves.h"
#include "engine/tween/TweenEngine.h"

namespace wg::tween {

using detail::Entry;
using detail::EntryKind;
using detail::NodeState;
using detail::SequenceData;
using detail::Timeline;
using detail::TweenData;
using detail::TweenMode;

namespace {

detail::NodeRef MemberRef(const Entry& e) {
    return {e.kind == EntryKind::Tween ? NodeKind::Tween : NodeKind::Sequence, e.index, e.generation};
}

glm::vec4 Interpolate(ValueKind kind, const glm::vec4& from, const glm::vec4& to, float e) {
    if (kind == ValueKind::Quat) {
        return Pack(glm::slerp(Unpack<glm::quat>(from), Unpack<glm::quat>(to), e));
    }
    return from + (to - from) * e;
}

} // namespace

// Moves a node to `target` on its own timeline (loops included), then handles its completion.
void TweenEngine::Advance(const NodeRef& ref, double target) {
    if (!Alive(ref)) return;
    NodeState& s = State(ref);
    if (s.busy) return;
    target = std::min(target, s.time.FullDuration());
    if (!s.time.fresh && target == s.time.Position()) return; // nothing to play
    s.busy = true;
    Walk(ref, target);
    s.busy = false;
    if (!Alive(ref)) return;
    if (s.completeRequested) {
        s.completeRequested = false;
        Finish(ref);
        return;
    }
    if (ref.kind == NodeKind::Sequence) {
        s.onUpdate();
        if (!Alive(ref)) return;
    }
    if (s.time.AtEnd() && !s.completeFired) {
        s.completeFired = true;
        s.onComplete();
        if (!s.nested) KillNode(ref); // a member stays: its sequence may loop it again
    }
}

// Jumps to the end (of the current loop when endless), fires OnComplete, kills.
void TweenEngine::Finish(const NodeRef& ref) {
    if (!Alive(ref)) return;
    NodeState& s = State(ref);
    const Timeline& tl = s.time;
    const double end = tl.Endless() ? (tl.local >= tl.duration && !tl.fresh ? tl.Position()
                                                                           : (tl.loopIndex + 1) * tl.duration)
                                    : tl.FullDuration();
    s.busy = true;
    Walk(ref, end);
    s.busy = false;
    s.completeRequested = false;
    if (!Alive(ref)) return;
    if (!s.completeFired) {
        s.completeFired = true;
        s.onComplete();
    }
    KillNode(ref);
}

// Splits a move on the timeline into passes, one per loop crossed.
void TweenEngine::Walk(const NodeRef& ref, double target) {
    NodeState& s = State(ref);
    Timeline& tl = s.time;
    const double d = tl.duration;
    target = std::min(target, tl.FullDuration());
    bool includeFrom = tl.fresh;
    tl.fresh = false;
    if (target >= tl.Position() || includeFrom) {
        for (;;) {
            const bool last = !tl.Endless() && tl.loopIndex >= tl.loops - 1;
            double to = target - tl.loopIndex * d;
            if (to <= d || last || d <= 0.0) {
                to = std::clamp(to, tl.local, std::max(d, tl.local));
                if (to > tl.local || includeFrom) Pass(ref, tl.Content(tl.local), tl.Content(to), includeFrom);
                if (Alive(ref)) tl.local = to;
                return;
            }
            if (d > tl.local || includeFrom) Pass(ref, tl.Content(tl.local), tl.Content(d), includeFrom);
            if (!Alive(ref)) return;
            tl.local = d;
            ++tl.loopIndex;
            tl.local = 0.0;
            includeFrom = false;
            if (tl.loopType == LoopType::Restart) {
                // A new loop starts from the look of the first frame, and its time-0 entries play.
                if (ref.kind == NodeKind::Sequence) Rewind(ref);
                if (!Alive(ref)) return;
                includeFrom = true;
            }
        }
    }
    // Backwards: only a sequence member inside a Yoyo loop of its sequence goes this way.
    for (;;) {
        double to = target - tl.loopIndex * d;
        if (to >= 0.0 || tl.loopIndex == 0) {
            to = std::clamp(to, 0.0, tl.local);
            if (to < tl.local) Pass(ref, tl.Content(tl.local), tl.Content(to), false);
            if (Alive(ref)) tl.local = to;
            return;
        }
        if (tl.local > 0.0) Pass(ref, tl.Content(tl.local), tl.Content(0.0), false);
        if (!Alive(ref)) return;
        --tl.loopIndex;
        tl.local = d;
        if (tl.loopType == LoopType::Restart && ref.kind == NodeKind::Sequence) FastForward(ref);
        if (!Alive(ref)) return;
    }
}

void TweenEngine::Pass(const NodeRef& ref, double from, double to, bool includeFrom) {
    if (ref.kind == NodeKind::Tween) ApplyTween(ref, to);
    else PassSequence(ref, from, to, includeFrom);
}

// Plays the entries met between content times `from` and `to`, in the order of travel. The pass
// is cut at every callback: members are first brought to the callback's time, so a callback sees
// the state of its own moment even when one step jumps far past it.
void TweenEngine::PassSequence(const NodeRef& ref, double from, double to, bool includeFrom) {
    SequenceData& s = _sequences[ref.index];
    const std::size_t n = s.entries.size();
    if (from <= to) {
        std::size_t next = 0;
        for (;;) {
            std::size_t k = next;
            for (; k < n; ++k) {
                const Entry& e = s.entries[k];
                if (e.time > to) {
                    k = n;
                    break;
                }
                if (e.kind == EntryKind::Callback && (e.time > from || (includeFrom && e.time >= from))) break;
            }
            const double until = k < n ? s.entries[k].time : to;
            for (std::size_t j = 0; j < k; ++j) {
                const Entry& e = s.entries[j];
                if (e.kind == EntryKind::Callback || e.time > until) continue;
                const NodeRef member = MemberRef(e);
                if (!Alive(member)) continue;
                const double end = e.time + e.span;
                if (end > from || (includeFrom && end >= from) || State(member).time.fresh) {
                    Advance(member, std::clamp(until - e.time, 0.0, e.span));
                    if (!Alive(ref)) return;
                }
            }
            if (k >= n) return;
            s.entries[k].callback();
            if (!Alive(ref)) return;
            next = k + 1;
        }
    }
    std::size_t next = n;
    for (;;) {
        std::size_t k = next;
        bool found = false;
        while (k-- > 0) {
            const Entry& e = s.entries[k];
            if (e.kind == EntryKind::Callback && e.time < from && e.time >= to) {
                found = true;
                break;
            }
        }
        const double until = found ? s.entries[k].time : to;
        const std::size_t stop = found ? k + 1 : 0;
        for (std::size_t j = n; j-- > stop;) {
            const Entry& e = s.entries[j];
            if (e.kind == EntryKind::Callback) continue;
            if (e.time < from && e.time + e.span > until) {
                Advance(MemberRef(e), std::clamp(until - e.time, 0.0, e.span));
                if (!Alive(ref)) return;
            }
        }
        if (!found) return;
        s.entries[k].callback();
        if (!Alive(ref)) return;
        next = k;
    }
}

void TweenEngine::ApplyTween(const NodeRef& ref, double content) {
    TweenData& t = _tweens[ref.index];
    if (!t.target.IsNull() && !t.target.IsAlive()) {
        KillNode(ref);
        return;
    }
    if (!t.startTaken) {
        t.startTaken = true;
        if (!t.fixedStart) t.start = t.get();
        if (t.mode == TweenMode::Path) {
            const glm::vec3 first = Unpack<glm::vec3>(t.start);
            detail::CurveData& curve = _curves[t.curve];
            std::span<const glm::vec3> rest(curve.waypoints);
            // A first waypoint on the start point would make an empty first segment.
            if (!rest.empty() && glm::dot(rest.front() - first, rest.front() - first) < 1e-12f) {
                rest = rest.subspan(1);
            }
            SampleCatmullRom(first, rest, curve.points, curve.lengths);
        }
    }
    const double d = t.time.duration;
    const float p = d > 0.0 ? static_cast<float>(std::clamp(content / d, 0.0, 1.0)) : 1.0f;
    const float e = Evaluate(t.ease, p);
    glm::vec4 value;
    switch (t.mode) {
    case TweenMode::Value:
        value = p >= 1.0f ? t.end : p <= 0.0f ? t.start : Interpolate(t.kind, t.start, t.end, e);
        break;
    case TweenMode::Path: {
        const detail::CurveData& curve = _curves[t.curve];
        value = Pack(PointAtLengthFraction(curve.points, curve.lengths, p >= 1.0f ? 1.0f : e));
        break;
    }
    case TweenMode::Shake:
        value = Pack(Unpack<glm::vec3>(t.start) + ShakeOffsetAt(_curves[t.curve].points, p >= 1.0f ? 1.0f : e));
        break;
    }
    t.set(value);
    if (!Alive(ref)) return;
    t.onUpdate();
}

// Puts every started member back to its start, latest first, so that the earliest start value
// wins where members share a target; their time-0 entries play again on the next pass.
void TweenEngine::Rewind(const NodeRef& ref) {
    SequenceData& s = _sequences[ref.index];
    for (std::size_t i = s.entries.size(); i-- > 0;) {
        const Entry& e = s.entries[i];
        if (e.kind == EntryKind::Callback) continue;
        const NodeRef member = MemberRef(e);
        if (!Alive(member)) continue;
        NodeState& m = State(member);
        if (m.time.fresh) continue;
        if (member.kind == NodeKind::Sequence) Rewind(member);
        else if (_tweens[member.index].startTaken) ApplyTween(member, 0.0);
        if (!Alive(ref)) return;
        if (!Alive(member)) continue;
        m.time.loopIndex = 0;
        m.time.local = 0.0;
        m.time.fresh = true;
        m.completeFired = false;
    }
}

// The opposite of Rewind, for a Restart sequence walked backwards into its previous loop.
void TweenEngine::FastForward(const NodeRef& ref) {
    SequenceData& s = _sequences[ref.index];
    for (std::size_t i = 0; i < s.entries.size(); ++i) {
        const Entry& e = s.entries[i];
        if (e.kind == EntryKind::Callback) continue;
        const NodeRef member = MemberRef(e);
        if (!Alive(member)) continue;
        NodeState& m = State(member);
        m.time.fresh = false;
        m.time.loopIndex = m.time.Endless() ? 0 : m.time.loops - 1;
        m.time.local = m.time.duration;
        if (member.kind == NodeKind::Sequence) FastForward(member);
        else ApplyTween(member, m.time.Content(m.time.duration));
        if (!Alive(ref)) return;
    }
}

} // namespace wg::tween
