#pragma once
// The whole headless game as the screen and level tests drive it: a session on a shipped level, a
// list of moves played through it, and taps made through the scripted pointer as a player's are.
#include <string>

#include <glm/glm.hpp>

#include "game/sim/GameSession.h"

namespace wg {
class GameObject;
}

namespace wg::test {

// A session on the shipped content at level `level` (1-based), saved progress in memory.
sim::SessionConfig ShippedLevel(int level);

// Plays "R0+1 C2-1 ..." move by move; false, with a test failure naming the move, at the first
// move that cannot be parsed or played.
bool PlayMoves(sim::GameSession& session, const std::string& moves);

// Boots to the start screen and idles half a second there, without the start tap; false (with a
// test failure) when the boot fails.
bool BootToStartScreen(sim::GameSession& session);

// A press and release, a frame each, at a screen point (pixels, origin lower left).
void TapAt(sim::GameSession& session, glm::vec2 point);
// A tap in the middle of what the object shows on screen (a failure if it has no rectangle).
void Tap(sim::GameSession& session, const GameObject& object);
// A tap under the board, away from every button: what starts a level on its start screen.
void TapBelowTheBoard(sim::GameSession& session);

} // namespace wg::test
