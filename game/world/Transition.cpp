/*
 * A small state machine without timing: Transition_StartCovering sets covering, the next
 * Transition_Update makes it covered, and uncovering, freeing or resetting returns it to idle. The
 * uncovering state 3 is not set here.
 */
#include "game/world/Transition.h"

namespace {
constexpr int kIdle = 0, kCovering = 1, kCovered = 2;
int s_state = kIdle;
} // namespace

int Transition_GetState() { return s_state; }
void Transition_Render() {}

void Transition_Update()
{
    if (s_state == kCovering) s_state = kCovered;
}

void Transition_Free() { s_state = kIdle; }
void Transition_Reset() { s_state = kIdle; }

void Transition_StartCovering()
{
    // Starting while covered ends the transition at once.
    s_state = s_state == kCovered ? kIdle : kCovering;
}

void Transition_JumpCovered() { s_state = kCovered; }
void Transition_StartUncovering() { s_state = kIdle; }
