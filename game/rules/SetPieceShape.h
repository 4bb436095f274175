// The set-piece shape: the roles and targets of the men during a restart. A
// stand-in until the set pieces are built: it is never active.
#pragma once

struct ManRef;
struct Vector4;

// 1 with the man's target in `target` while the shape gives him one; 0 and
// the target untouched otherwise (always, until the shape is built).
int SetPieceShape_GetManTarget(ManRef man, Vector4 *target);
