#pragma once
// The engine's internal records for tweens and sequences (what the handles point at), and the
// chunked slot pool that holds them. Not for use outside engine/tween.
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace wg::tween::detail {

inline constexpr uint32_t kNoIndex = std::numeric_limits<uint32_t>::max();

// Where a tween or sequence stands on its own timeline. Times are doubles so that endless loops
// keep their precision after hours of play.
struct Timeline {
    double duration = 0.0; // one loop
    int loops = 1;         // -1: endless
    LoopType loopType = LoopType::Restart;
    int loopIndex = 0;
    double local = 0.0;    // inside the current loop, in playing order (before Yoyo mirroring)
    bool fresh = true;     // the next forward pass includes time 0 (first play, or after a rewind)

    bool Endless() const { return loops < 0; }
    double Position() const { return loopIndex * duration + local; }
    double FullDuration() const {
        return Endless() ? std::numeric_limits<double>::infinity() : duration * loops;
    }
    bool AtEnd() const {
        if (fresh) return false;
        if (duration <= 0.0) return true;
        return !Endless() && loopIndex >= loops - 1 && local >= duration;
    }
    // Loop-local time to content time: odd Yoyo loops play backwards.
    double Content(double loopLocal) const {
        return (loopType == LoopType::Yoyo && (loopIndex & 1) != 0) ? duration - loopLocal : loopLocal;
    }
};

struct NodeRef {
    NodeKind kind = NodeKind::Tween;
    uint32_t index = kNoIndex;
    uint32_t generation = 0;
};

struct NodeState {
    Timeline time;
    uint32_t generation = 1; // bumped at every kill, so old handles go stale at once
    uint32_t parent = kNoIndex;
    bool alive = false;
    bool nested = false;  // a member of a sequence, driven by it
    bool paused = false;
    bool independent = false;
    bool busy = false;               // being advanced right now (re-entry guard)
    bool completeRequested = false;  // a kill to its end arrived while busy
    bool completeFired = false;
    Callback onComplete;
    Callback onKill;
    Callback onUpdate;
};

enum class TweenMode : uint8_t { Value, Path, Shake };

struct TweenData : NodeState {
    TweenMode mode = TweenMode::Value;
    ValueKind kind = ValueKind::Float;
    Ease ease = Ease::Linear;
    ObjectRef target;
    PackedGetter get;
    PackedSetter set;
    glm::vec4 start{0.0f};
    glm::vec4 end{0.0f};
    bool startTaken = false;
    bool fixedStart = false;
    uint32_t curve = kNoIndex; // path or shake: its points, in the engine's pool of curves
};

// The points of a path or a shake. Pooled apart from the tweens: few tweens have them, and a
// curve slot keeps its capacity for the next curve, so a flight in the middle of play reuses the
// room an earlier one made instead of growing a tween slot that never held a curve.
struct CurveData {
    // Room for a curve of four segments, made with the pool's chunk.
    static constexpr std::size_t kReservedWaypoints = 4;
    static constexpr std::size_t kReservedPoints = 64;
    CurveData() {
        waypoints.reserve(kReservedWaypoints);
        points.reserve(kReservedPoints);
        lengths.reserve(kReservedPoints);
    }
    std::vector<glm::vec3> waypoints; // path: as given
    std::vector<glm::vec3> points;    // path: sampled polyline; shake: offsets
    std::vector<float> lengths;       // path: cumulative length along the polyline
};

enum class EntryKind : uint8_t { Tween, Sequence, Callback };

struct Entry {
    double time = 0.0;
    double span = 0.0;
    EntryKind kind = EntryKind::Callback;
    uint32_t index = kNoIndex;
    uint32_t generation = 0;
    Callback callback;
};

struct SequenceData : NodeState {
    // Room for a sequence of the usual length, made with the slot: a slot reused for a longer
    // sequence than it held before would otherwise grow its list in the middle of play.
    static constexpr std::size_t kReservedEntries = 8;
    SequenceData() { entries.reserve(kReservedEntries); }

    std::vector<Entry> entries; // sorted by time; equal times keep the order they were added in
    double lastInsertTime = 0.0;
    std::string id;
};

// Slots in fixed chunks: growing never moves a record, so a record stays put while callbacks
// that create new tweens run in the middle of a step.
template <class T>
class SlotPool {
public:
    static constexpr uint32_t kChunk = 64;

    void Reserve(std::size_t count) {
        while (Capacity() < count) AddChunk();
    }
    std::size_t Capacity() const { return _chunks.size() * kChunk; }
    std::size_t InUse() const { return Capacity() - _free.size(); }

    uint32_t Acquire() {
        if (_free.empty()) AddChunk();
        const uint32_t index = _free.back();
        _free.pop_back();
        return index;
    }
    void Release(uint32_t index) { _free.push_back(index); }

    T& operator[](uint32_t index) { return _chunks[index / kChunk][index % kChunk]; }
    const T& operator[](uint32_t index) const { return _chunks[index / kChunk][index % kChunk]; }

private:
    void AddChunk() {
        const auto base = static_cast<uint32_t>(Capacity());
        _chunks.push_back(std::make_unique<T[]>(kChunk));
        _free.reserve(Capacity());
        // Lowest index handed out first.
        for (uint32_t i = kChunk; i > 0; --i) _free.push_back(base + i - 1);
    }

    std::vector<std::unique_ptr<T[]>> _chunks;
    std::vector<uint32_t> _free;
};

} // namespace wg::tween::detail
