/*
 * Turns raw pointer and key events into the per-frame state that the game reads. Posting only
 * appends to one process-wide queue and asks the world for a single drain among its platform
 * events; the drain applies the queue in order to the touches and key bits. Both reading and
 * draining go through Live, which first rolls the state over when the world's frame count has
 * changed. An event that cannot be applied yet stays at the head of the queue and causes another
 * drain.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <bitset>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/TextFormat.h"
#include "engine/core/World.h"

namespace wg {
namespace {

enum class RawKind { Down, Move, Up, Cancel, KeyDown, KeyUp };

struct RawEvent {
    RawKind kind;
    int pointerId;
    glm::vec2 position;
    KeyCode key;
};

constexpr size_t kKeyCount = static_cast<size_t>(KeyCode::Count);

// One device for the process: the platform has one screen and one keyboard.
struct Device {
    std::vector<RawEvent> queue;
    World* drainWorld = nullptr; // the world that will apply the queue next frame
    std::vector<Touch> touches;
    // Starts below the frame counts in use, so the first access rolls over.
    int64_t frame = -1;
    glm::vec2 lastPosition{0.0f};
    // `held` lasts across frames; `down` and `up` are cleared at each roll-over.
    std::bitset<kKeyCount> held, down, up;

    Device() {
        queue.reserve(64);
        touches.reserve(10);
    }
};

Device& TheDevice() {
    static Device device = [] {
        // Registered once, while the device is first built. When the reset runs, it assigns a
        // fresh device, which drops queued events and the pending drain mark along with touches
        // and keys.
        StaticState::RegisterReset("input.Device", [] { TheDevice() = Device{}; });
        return Device{};
    }();
    return device;
}

int64_t CurrentFrame() {
    const World* w = World::Current();
    return w ? w->Time().frameCount : 0;
}

// A new frame forgets what ended and what was new in the last one.
void RollOver(Device& d) {
    // Makes repeated calls within a frame cheap and harmless: only the first one after the count
    // changes clears anything.
    const int64_t frame = CurrentFrame();
    if (frame == d.frame) return;
    d.frame = frame;
    // Touches that ended were kept for one frame so the game could see the end. remove_if
    // preserves order, so the list stays sorted by press, oldest first.
    d.touches.erase(std::remove_if(d.touches.begin(), d.touches.end(), [](const Touch& t) { return !t.IsHeld(); }),
                    d.touches.end());
    for (Touch& t : d.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0.0f, 0.0f};
        t.pressedThisFrame = false;
    }
    d.down.reset();
    d.up.reset();
}

// Every access to touches or keys must come through here, or it could see the previous frame's
// presses and releases.
Device& Live() {
    Device& d = TheDevice();
    RollOver(d);
    return d;
}

Touch* Find(Device& d, int pointerId) {
    for (Touch& t : d.touches)
        if (t.pointerId == pointerId) return &t;
    return nullptr;
}

void Drop(const char* what, int pointerId) {
    Log::Warning(TextFormat::Concat("Input: ", what, " of pointer ", std::to_string(pointerId), " dropped"));
}

// Applies one event; false when it has to wait for the next frame.
bool Apply(Device& d, const RawEvent& e) {
    if (e.kind == RawKind::KeyDown || e.kind == RawKind::KeyUp) {
        const auto k = static_cast<size_t>(e.key);
        // Value 0 and anything from Count up is consumed without effect, which also keeps the
        // bitset index in range.
        if (k == 0 || k >= kKeyCount) return true;
        // Only a change of state counts, so a repeated key-down while the key is held does not set
        // `down` again. A press and release in one frame leave both `down` and `up` set.
        if (e.kind == RawKind::KeyDown && !d.held[k]) {
            d.held[k] = true;
            d.down[k] = true;
        } else if (e.kind == RawKind::KeyUp && d.held[k]) {
            d.held[k] = false;
            d.up[k] = true;
        }
        return true;
    }
    Touch* t = Find(d, e.pointerId);
    switch (e.kind) {
    case RawKind::Down:
        // For down, up, down of one pointer in a frame, the first two apply and the third waits.
        // At the next roll-over the ended touch is erased, and the press then starts a new one.
        if (t && !t->IsHeld()) return false; // released this frame: press again next frame
        if (t) {
            Drop("second press", e.pointerId);
            return true;
        }
        d.touches.push_back({e.pointerId, e.position, {0.0f, 0.0f}, e.position, TouchPhase::Began, true});
        d.lastPosition = e.position;
        return true;
    case RawKind::Move:
        if (!t || !t->IsHeld()) {
            Drop("move", e.pointerId);
            return true;
        }
        // Deltas add up over the frame: moves from 10 to 14 and then to 20 leave a delta of 10.
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        // A touch that began this frame stays Began even if it moves, so the press is not hidden
        // from code that looks at the phase.
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        d.lastPosition = e.position;
        return true;
    case RawKind::Up:
    case RawKind::Cancel:
        if (!t || !t->IsHeld()) {
            Drop(e.kind == RawKind::Up ? "release" : "cancel", e.pointerId);
            return true;
        }
        // A cancel carries no real position, only zeros, so the touch keeps its last one.
        if (e.kind == RawKind::Up) {
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            d.lastPosition = e.position;
        }
        t->phase = e.kind == RawKind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
        return true;
    default:
        return true;
    }
}

void PostDrain(World& world);

void Drain(World* world) {
    Device& d = Live();
    // Cleared before applying, because PostDrain does nothing while the mark names this world, and
    // the leftover events below need a new drain.
    d.drainWorld = nullptr;
    size_t applied = 0;
    while (applied < d.queue.size() && Apply(d, d.queue[applied])) ++applied;
    // Stops at the first event that must wait, so everything behind it waits too, other pointers
    // included, and the order is preserved.
    d.queue.erase(d.queue.begin(), d.queue.begin() + static_cast<std::ptrdiff_t>(applied));
    if (!d.queue.empty() && world) PostDrain(*world);
}

void PostDrain(World& world) {
    Device& d = TheDevice();
    // Many posts before a drain share it: five events queue five entries but only one platform
    // event.
    if (d.drainWorld == &world) return;
    d.drainWorld = &world;
    World* w = &world;
    world.PostPlatformEvent([w] { Drain(w); });
}

void Post(World& world, RawEvent e) {
    TheDevice().queue.push_back(e);
    PostDrain(world);
}

} // namespace

namespace Input {

int TouchCount() { return static_cast<int>(Live().touches.size()); }

const Touch& GetTouch(int index) {
    Device& d = Live();
    if (index < 0 || index >= static_cast<int>(d.touches.size())) {
        Log::Error(TextFormat::Concat("Input.GetTouch: index ", std::to_string(index), " out of range (",
                                      std::to_string(d.touches.size()), " touches)"));
        static const Touch idle;
        return idle;
    }
    // Refers into the touch list, so it is good only until the next roll-over or drain changes
    // that list.
    return d.touches[static_cast<size_t>(index)];
}

const Touch* FindTouch(int pointerId) { return Find(Live(), pointerId); }

bool IsPressed(int pointerId) {
    const Touch* t = FindTouch(pointerId);
    return t && t->IsHeld();
}

bool GetPointerDown(int pointerId) {
    const Touch* t = FindTouch(pointerId);
    return t && t->pressedThisFrame;
}

bool GetPointerUp(int pointerId) {
    const Touch* t = FindTouch(pointerId);
    return t && !t->IsHeld();
}

bool AnyPointerPressed() {
    for (const Touch& t : Live().touches)
        if (t.IsHeld()) return true;
    return false;
}

glm::vec2 PointerPosition() {
    Device& d = Live();
    // The list is in press order, so the first held touch is the oldest one.
    for (const Touch& t : d.touches)
        if (t.IsHeld()) return t.position;
    return d.lastPosition;
}

bool GetKey(KeyCode key) {
    const auto k = static_cast<size_t>(key);
    // The range check must come first, since indexing a bitset does not check bounds.
    return k < kKeyCount && Live().held[k];
}

bool GetKeyDown(KeyCode key) {
    const auto k = static_cast<size_t>(key);
    return k < kKeyCount && Live().down[k];
}

bool GetKeyUp(KeyCode key) {
    const auto k = static_cast<size_t>(key);
    return k < kKeyCount && Live().up[k];
}

void PostPointerDown(World& world, int pointerId, glm::vec2 position) {
    Post(world, {RawKind::Down, pointerId, position, KeyCode::None});
}
void PostPointerMove(World& world, int pointerId, glm::vec2 position) {
    Post(world, {RawKind::Move, pointerId, position, KeyCode::None});
}
void PostPointerUp(World& world, int pointerId, glm::vec2 position) {
    Post(world, {RawKind::Up, pointerId, position, KeyCode::None});
}
void PostPointerCancel(World& world, int pointerId) {
    Post(world, {RawKind::Cancel, pointerId, {0.0f, 0.0f}, KeyCode::None});
}
void PostKeyDown(World& world, KeyCode key) { Post(world, {RawKind::KeyDown, 0, {0.0f, 0.0f}, key}); }
void PostKeyUp(World& world, KeyCode key) { Post(world, {RawKind::KeyUp, 0, {0.0f, 0.0f}, key}); }

} // namespace Input
} // namespace wg
