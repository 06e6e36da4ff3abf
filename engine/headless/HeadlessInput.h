#pragma once
// Scripted pointer and keyboard for tests and the simulator.
//   [x] presses, moves and releases per pointer id, several fingers at once
//   [x] key presses and releases
//   [x] refuses presses outside the screen and moves of pointers that are not down
//   [ ] mouse wheel, text entry
// Every call posts to the world like a real back end: it takes effect in the platform events of
// the next StepFrame, so one script line per frame reads as one frame of a finger.
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/KeyCode.h"

namespace wg {

class World;

class HeadlessInput {
public:
    explicit HeadlessInput(World& world) : _world(&world) {}

    // Each returns false (with an error in the log) and posts nothing when refused.
    bool Press(int pointerId, glm::vec2 position);
    bool MoveTo(int pointerId, glm::vec2 position);
    bool MoveBy(int pointerId, glm::vec2 delta);
    // Released where the pointer last was.
    bool Release(int pointerId);
    bool Cancel(int pointerId);
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);

    bool IsHeld(int pointerId) const;
    // Where the script last put the pointer (the origin for one never pressed).
    glm::vec2 Position(int pointerId) const;

    // Points from `from` (excluded) to `to` (included), at most `maxStep` pixels apart, evenly
    // spaced: one MoveTo per frame along them is a steady drag.
    static std::vector<glm::vec2> DragPath(glm::vec2 from, glm::vec2 to, float maxStep);
    // The same into `points` (emptied first).
    static void DragPath(glm::vec2 from, glm::vec2 to, float maxStep, std::vector<glm::vec2>& points);

private:
    struct Finger {
        int id;
        glm::vec2 position;
        bool held;
    };
    Finger* Find(int pointerId);
    const Finger* Find(int pointerId) const;

    World* _world;
    std::vector<Finger> _fingers;
};

} // namespace wg
