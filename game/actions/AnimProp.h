// Properties of the animations the footballers play. The animation bank and
// the characters' playback answer them through queries installed here once
// they are loaded; until then no animation has a property, no character has
// played one (each counts as fresh) and none is finishing one.
#pragma once

struct Man;

// The answers of the animation bank and the characters' playback.
struct AnimPropQueries {
    // 1 when the animation has the property.
    int (*hasProperty)(int animId, int property);
    // 1 when the character's current animation reaches its end (less its
    // blend-out) within the next time step and nothing is queued.
    int (*isCurrentFinishing)(const Man *man);
};
// Installs the queries (kept by pointer); null removes them.
void AnimProp_SetQueries(const AnimPropQueries *queries);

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

// Match init; the keeper save list waits for the animation bank.
void AnimProp_Init();
