#pragma once
// The pointer and keyboard as the game sees them during one frame.
//
// Back ends feed raw events through the Post calls; each becomes part of the next frame's
// platform events, so every behaviour of a frame reads the same state, and the state changes
// only between frames. Every press gets a pointer id from the back end (a finger, or the mouse);
// positions are screen pixels with the origin at the lower-left corner, y up.
//
// A press and its release may fall into the same frame; the touch then reads as pressed this
// frame and ended. A second press of the same pointer within one frame waits for the next frame,
// so no press is lost.
#include <glm/glm.hpp>

#include "engine/input/KeyCode.h"

namespace wg {

class World;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int pointerId = 0;
    glm::vec2 position{0.0f};
    // Movement during this frame.
    glm::vec2 deltaPosition{0.0f};
    glm::vec2 pressPosition{0.0f};
    TouchPhase phase = TouchPhase::Stationary;
    // Went down during this frame (stays true when it also ended in this frame).
    bool pressedThisFrame = false;

    bool IsHeld() const { return phase != TouchPhase::Ended && phase != TouchPhase::Canceled; }
};

namespace Input {

// --- reading (any behaviour, any phase of the frame)
// Touches of this frame, oldest press first; those that ended in this frame are still listed.
int TouchCount();
// An out-of-range index logs an error and reads as an idle touch.
const Touch& GetTouch(int index);
const Touch* FindTouch(int pointerId);
bool IsPressed(int pointerId);
bool GetPointerDown(int pointerId); // went down this frame
bool GetPointerUp(int pointerId);   // ended or was cancelled this frame
bool AnyPointerPressed();
// The oldest held pointer, else where the last pointer was seen.
glm::vec2 PointerPosition();

bool GetKey(KeyCode key);
bool GetKeyDown(KeyCode key);
bool GetKeyUp(KeyCode key);

// --- feeding (back ends, the headless scripter)
// Inconsistent events (a move of a pointer that is not down, a second press of a held one) are
// logged as warnings and dropped.
void PostPointerDown(World& world, int pointerId, glm::vec2 position);
void PostPointerMove(World& world, int pointerId, glm::vec2 position);
void PostPointerUp(World& world, int pointerId, glm::vec2 position);
// The platform took the pointer away (focus loss): it ends without being released anywhere.
void PostPointerCancel(World& world, int pointerId);
void PostKeyDown(World& world, KeyCode key);
void PostKeyUp(World& world, KeyCode key);

} // namespace Input
} // namespace wg
