// The pitch occupancy grid: the active footballers bucketed into 5 m cells
// once per tick, so that each man's close neighbours are found in the 3 x 3
// cells around him, and the men standing close to the ball are marked.
// Fixed tables only; nothing is allocated.
#pragma once
#include "Core/math/MathFunctions.h"
#include "game/match/MatchEntities.h"

#include <cstdint>

constexpr int PITCHGRID_COLUMNS = 21;
constexpr int PITCHGRID_ROWS = 14;
// Men kept per cell; further men overwrite the last entry.
constexpr int PITCHGRID_CELL_MEN = 10;

struct PitchGridCell {
    int32_t valid;
    int32_t i; // column 0..20
    int32_t j; // row 0..13
};

// Fills the cell corners (module init).
void PitchGrid_Init();
// The per-tick rebuild: cell lists, neighbours, near-ball flags.
void PitchGrid_Update();
// The cell of a position; valid 0 (and i, j 0) off the grid.
void PitchGrid_CellOf(const Vector4 *position, PitchGridCell *out);
// 0, 1 or 2; 0 for a reference outside the table.
int PitchGrid_GetNeighbourCount(ManRef ref);
// The k-th (0 or 1) neighbour; {-1, -1} when there is none.
ManRef PitchGrid_GetNeighbour(ManRef ref, int k);
int PitchGrid_IsNearBall(ManRef ref);
// Men whose position fell in the cell this tick (may exceed the kept ten);
// 0 outside the grid.
int PitchGrid_GetCellCount(int i, int j);
// The k-th (0..9) man kept in the cell; {-1, -1} outside the table.
ManRef PitchGrid_GetCellMan(int i, int j, int k);
// The cell a man was last found in; 0 outside the table.
int PitchGrid_GetManCell(ManRef ref, int *outI, int *outJ);
// The corner point of cell (i, j); the origin for (0, 0).
Vector4 PitchGrid_GetCorner(int i, int j);
