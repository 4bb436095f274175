// The dribble stage's move tables: how far and for how long a man carrying
// the ball travels with each touch-on-the-move animation, by the sector
// offset between his heading and the way he turns, and the mean run with the
// ball. Built once at match init from the animation bank; constant after.
#pragma once
#include "Core/math/MathFunctions.h"

// The three move families.
enum DribbleMoveKind {
    DRIBBLEMOVE_RUN = 0,        // run-with-ball, even offsets 0..8, -6..-2
    DRIBBLEMOVE_TURN = 1,       // turn-with-ball, the same offsets
    DRIBBLEMOVE_SMALL_TURN = 2, // small turns, offsets 0, 1, 8, -1
};

constexpr int DRIBBLEMOVES_ENTRIES = 8;
constexpr int DRIBBLEMOVES_SMALL_ENTRIES = 4;

struct DribbleMove {
    Vector4 displacement; // in the man's frame: x ahead, z to his left
    float duration;       // animation ms
};

// Builds the tables (the longer of each pair of variants) and the mean of
// the eight run-with-ball animations. Missing animations give empty moves.
void DribbleMoves_Init();
// The table index of a sector offset: small turns 0 -> 0, 1 -> 1, 8 -> 2,
// -1 -> 3; the others 0, 2, 4, 6, 8, -6, -4, -2 -> 0..7. -1 for any other
// offset.
int DribbleMoves_Index(int kind, int offset);
// The move of the family for the offset; null for an offset it lacks.
const DribbleMove *DribbleMoves_Get(int kind, int offset);
// The mean displacement and duration of the run-with-ball animations.
const DribbleMove *DribbleMoves_GetMeanRun();
