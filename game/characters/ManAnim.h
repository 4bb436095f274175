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
