// Properties of the animations the footballers play. (So far the least
// form: no animation has been played.)
#pragma once

struct Man;

// 1 when the character has not played an animation yet or its current
// animation has property 4.
int AnimProp_IsCurrentFlag4OrFresh(const Man *man);

// 1 when the animation has a ball contact (property 6).
int AnimProp_Flag6(int animId);
// The animation id of a move.
int AnimProp_ResolveId(int moveId);
// 1 and the rate when the animation plays at a fixed rate, else 0.
int AnimProp_GetFixedRate(float *outRate, int animId);

// 1 when the character's current animation reaches its end (less its
// blend-out) within the next time step and nothing is queued.
int AnimProp_IsCurrentFinishing(const Man *man);
// 1 when the animation has property 57 (goalkeeper animations that hold the
// ball).
int AnimProp_Flag57(int animId);

// Per-match entries and steps called by the match handler (least form:
// each records its call).
void AnimProp_Init();
