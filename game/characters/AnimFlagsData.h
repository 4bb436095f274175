// The built-in property rows (one per bank slot and the closing row) and
// the move list, generated from the animation catalogue with the bank files.
#pragma once
#include "game/characters/AnimFlags.h"

extern const AnimPropRow kAnimPropRows[ANIMFLAGS_ROWS];
extern const AnimMoveRow kAnimMoveRows[ANIMFLAGS_MOVES];
