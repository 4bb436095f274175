// Animation property queries: every rule that depends on an animation's
// properties asks one accessor per property number, answered by the
// animation property table and the move list. Also the handful of queries
// on a footballer's current animation.
#pragma once

struct Man;

// The animation a move plays (move property 0); -1 for an unknown move.
int AnimProp_ResolveId(int moveId);
// 1 when the move plays mirrored (move property 1).
int AnimProp_IsMirroredMove(int moveId);
// 1 when the animation has flag property n (0 for an animation not loaded).
int AnimProp_HasFlag(int animId, int property);
int AnimProp_Flag3(int animId);
int AnimProp_Flag4(int animId);
int AnimProp_Flag6(int animId);
int AnimProp_Flag8(int animId);
int AnimProp_Flag30(int animId);
int AnimProp_Flag57(int animId);
int AnimProp_Flag99(int animId);
int AnimProp_Flag101(int animId);
// Property 78; writes the rate (value property 79) when set.
int AnimProp_GetFixedRate(float *outRate, int animId);
// Property 80; writes value property 81 when set.
int AnimProp_GetScale80(float *outValue, int animId);

// Current animation of a man.
// 1 when the man has played no animation yet.
int AnimProp_IsManFresh(const Man *man);
int AnimProp_CurrentFlag3(const Man *man);
// The same; 0 while the man's second animation record is active (the least
// player keeps none).
int AnimProp_CurrentFlag3Checked(const Man *man);
// Fresh, or the current animation has property 4.
int AnimProp_IsCurrentFlag4OrFresh(const Man *man);
// The current animation ends (less its blend-out) within the next time
// step and nothing is queued.
int AnimProp_IsCurrentFinishing(const Man *man);

// Match init; the keeper save list waits for the goalkeeper code.
void AnimProp_Init();
