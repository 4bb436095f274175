// The animation bank. (So far the least form: no bank is loaded.)
#pragma once
#include <cstdint>

// What the match reads of an animation.
struct AnimInfo {
    uint16_t endTime;        // milliseconds
    float ballContactTime;   // milliseconds
};

// Copies the animation's info; false when the animation is not in the bank.
bool AnimBank_GetInfo(AnimInfo *out, int animId);

// Per-match entries and steps called by the match handler (least form:
// each records its call).
void AnimBank_Load(int a0);
void AnimBank_SetInMatch(int a0);
