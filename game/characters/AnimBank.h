// Stands in for the animation bank until it is built: no bank is loaded, so
// no animation is found.
#pragma once
#include <cstdint>

// What the match reads of an animation.
struct AnimInfo {
    uint16_t endTime;        // milliseconds
    float ballContactTime;   // milliseconds
};

// Copies the animation's info; false when the animation is not in the bank.
bool AnimBank_GetInfo(AnimInfo *out, int animId);

// Loads the bank: the front-end set when frontEnd is 1, the match set when 0.
void AnimBank_Load(int frontEnd);
// Tells the bank whether a match is running (1) or not (0).
void AnimBank_SetInMatch(int inMatch);
