/*
 * Plays back scripted fingers and keys by posting them to the world's input queue. A small table
 * of fingers, filled on first press and never trimmed, holds where the script last put each
 * pointer and whether it is down. Every pointer call checks that table first, then updates it and
 * posts, so the table runs ahead of what the game reads until the world applies its platform
 * events. Keys skip the table and are posted unchecked.
 */
#include "engine/headless/HeadlessInput.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "engine/input/Input.h"
#include "engine/ui/UiScreen.h"

namespace wg {
namespace {

using TextFormat::Concat;

std::string Describe(int pointerId, glm::vec2 p) {
    return Concat("pointer ", pointerId, " at ", TextFormat::Vector(p));
}

// The edges count as inside. A NaN coordinate fails every comparison and so reads as off screen.
bool OnScreen(glm::vec2 p) {
    const glm::vec2 screen = ui::ScreenSize();
    return p.x >= 0.0f && p.y >= 0.0f && p.x <= screen.x && p.y <= screen.y;
}

} // namespace

// The pointer goes into the finger vector, so it must not be used after a push_back.
HeadlessInput::Finger* HeadlessInput::Find(int pointerId) {
    for (Finger& f : _fingers)
        if (f.id == pointerId) return &f;
    return nullptr;
}

const HeadlessInput::Finger* HeadlessInput::Find(int pointerId) const {
    for (const Finger& f : _fingers)
        if (f.id == pointerId) return &f;
    return nullptr;
}

bool HeadlessInput::Press(int pointerId, glm::vec2 position) {
    Finger* f = Find(pointerId);
    if (f && f->held) {
        Log::Error(Concat("HeadlessInput: press refused, ", Describe(pointerId, f->position), " is already down"));
        return false;
    }
    if (!OnScreen(position)) {
        Log::Error(Concat("HeadlessInput: press refused, ", Describe(pointerId, position), " is outside the screen"));
        return false;
    }
    // A finger that was lifted keeps its entry, so pressing the same id again reuses it instead of
    // adding a second one.
    if (!f) {
        _fingers.push_back({pointerId, position, true});
    } else {
        f->position = position;
        f->held = true;
    }
    Input::PostPointerDown(*_world, pointerId, position);
    return true;
}

bool HeadlessInput::MoveTo(int pointerId, glm::vec2 position) {
    Finger* f = Find(pointerId);
    if (!f || !f->held) {
        Log::Error(Concat("HeadlessInput: move refused, pointer ", pointerId, " is not down"));
        return false;
    }
    // Only finiteness is checked, not the screen bounds: a finger that is down may be dragged past
    // the edge.
    if (!(std::isfinite(position.x) && std::isfinite(position.y))) {
        Log::Error(Concat("HeadlessInput: move refused, ", Describe(pointerId, position), " is not a position"));
        return false;
    }
    f->position = position;
    Input::PostPointerMove(*_world, pointerId, position);
    return true;
}

bool HeadlessInput::MoveBy(int pointerId, glm::vec2 delta) {
    const Finger* f = Find(pointerId);
    // The zero fallback is never posted, because MoveTo refuses a pointer without an entry.
    return MoveTo(pointerId, (f ? f->position : glm::vec2(0.0f)) + delta);
}

bool HeadlessInput::Release(int pointerId) {
    Finger* f = Find(pointerId);
    if (!f || !f->held) {
        Log::Error(Concat("HeadlessInput: release refused, pointer ", pointerId, " is not down"));
        return false;
    }
    // The entry stays with its last position, which Position still reports after the release.
    f->held = false;
    Input::PostPointerUp(*_world, pointerId, f->position);
    return true;
}

bool HeadlessInput::Cancel(int pointerId) {
    Finger* f = Find(pointerId);
    if (!f || !f->held) {
        Log::Error(Concat("HeadlessInput: cancel refused, pointer ", pointerId, " is not down"));
        return false;
    }
    f->held = false;
    Input::PostPointerCancel(*_world, pointerId);
    return true;
}

void HeadlessInput::KeyDown(KeyCode key) { Input::PostKeyDown(*_world, key); }
void HeadlessInput::KeyUp(KeyCode key) { Input::PostKeyUp(*_world, key); }

bool HeadlessInput::IsHeld(int pointerId) const {
    const Finger* f = Find(pointerId);
    return f && f->held;
}

glm::vec2 HeadlessInput::Position(int pointerId) const {
    const Finger* f = Find(pointerId);
    return f ? f->position : glm::vec2(0.0f);
}

std::vector<glm::vec2> HeadlessInput::DragPath(glm::vec2 from, glm::vec2 to, float maxStep) {
    std::vector<glm::vec2> points;
    DragPath(from, to, maxStep, points);
    return points;
}

void HeadlessInput::DragPath(glm::vec2 from, glm::vec2 to, float maxStep, std::vector<glm::vec2>& points) {
    points.clear();
    const float distance = glm::length(to - from);
    if (distance <= 0.0f) return;
    // The small slack absorbs rounding: a ratio of 3.00001 gives 3 steps, not 4. A distance of 25
    // with maxStep 10 gives 3 steps of about 8.33. A maxStep of zero or less makes a single jump.
    const int steps = maxStep > 0.0f ? static_cast<int>(std::ceil(distance / maxStep - 1e-4f)) : 1;
    points.reserve(static_cast<size_t>(steps));
    // The last point is `to` itself, not an interpolated value, so the drag ends without rounding
    // error.
    for (int i = 1; i <= steps; ++i)
        points.push_back(i == steps ? to : from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
}

} // namespace wg
