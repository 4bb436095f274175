// Support positions and the ball into space. A stand-in until user control is
// built: its entries, called by the match handler, do nothing.
#pragma once
#include "Core/math/MathFunctions.h"

struct Footballer;

// 1 when the man is one of his team's support men; nobody is yet.
int Support_IsSupporter(const Footballer *f);
// The team's active support man; none yet.
Footballer *Support_GetActiveMan(int team);
// The point to play the ball into space for the computer's holder; none yet
// (0, the point untouched).
int Support_BallIntoSpaceTarget(Vector4 *out);

void Support_Init();
void Support_InitHook();
void Support_Hook();
void Support_UpdateGrid();
