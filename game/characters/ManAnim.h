// Animation state of a footballer character. (So far the least form: no
// character plays an animation.)
#pragma once

struct Man;

// The id of the character's current animation, -1 when none.
int ManAnim_GetAnimId(const Man *man);
// Milliseconds since the current animation started, 0 when none.
float ManAnim_GetElapsed(const Man *man);
// The time position in the current animation in milliseconds.
float ManAnim_GetFrame(const Man *man);

// Per-match entries and steps called by the match handler (least form:
// each records its call).
struct Man;
void ManAnim_PlayDefault(Man *a0, int a1, int a2);
void ManAnim_FrameStart(Man *a0);
void ManAnim_ControlGained(Man *a0);
void ManAnim_Touched(Man *a0);
void ManAnim_RestartStep(Man *a0, int a1);
void ManAnim_Step(Man *a0);
void ManAnim_HeldStep(Man *a0);
