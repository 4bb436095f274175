// Marker lists of the set-piece positioning: keep the free-kick wall men and
// the corner men out of the marker set, and make up for men out of play with
// spare active men. Works on the position-target table registered at init.
#pragma once
#include "Core/math/MathFunctions.h"

// Registers the [2][11] position-target table; DeInit releases the
// registration (the table stays in place).
void SetPieceSupport_Init(Vector4 (*targets)[11]);
void SetPieceSupport_DeInit();

// Between listing the wall candidates and building the wall: drops inactive
// men from the list, fills it up to n with spare men, and clears the wall
// men's marking flags.
void SetPieceSupport_FilterWallList(int team, const int flagsIn[11], const int *listIn, int n,
                                    int flagsOut[11], int *listOut, int *countOut);
// At a corner for the defending team: the men of formation slots 1 and 2 (or
// spare men for inactive ones) become the corner men and carry no flag.
void SetPieceSupport_AssignCornerMen(int team, const int flagsIn[11], int flagsOut[11]);
