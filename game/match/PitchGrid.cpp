/*
 * Sorts the active men into cells and works out from those lists who stands close to whom and to
 * the ball. PitchGrid_Update makes several passes over one static table in a fixed order: the cell
 * lists must be complete before neighbours are searched, and the ball test reuses the cells stored
 * by the first pass. The getters return what the last update left, so positions changed since then
 * are not seen.
 */
#include "game/match/PitchGrid.h"

#include "game/match/Footballer.h"

#include <cmath>

namespace {

constexpr float kOriginX = -52.46f;
constexpr float kOriginZ = -34.8025f;
constexpr float kCellSize = 5.0f;
constexpr float kWidth = 104.92f;
constexpr float kDepth = 69.605f;
constexpr float kNeighbourDistSq = 2.25f; // 1.5 m
constexpr float kNearBallDistSq = 6.25f;  // 2.5 m
constexpr int kTeams = 2;
constexpr int kSlots = 11;
constexpr int kNeighbours = 2;

struct Grid {
    Vector4 corners[PITCHGRID_COLUMNS][PITCHGRID_ROWS];
    int8_t counts[PITCHGRID_COLUMNS][PITCHGRID_ROWS];
    ManRef men[PITCHGRID_COLUMNS][PITCHGRID_ROWS][PITCHGRID_CELL_MEN];
    // The per-man tables are indexed by team and slot, and keep their values for a man the update
    // does not visit.
    uint8_t manI[kTeams][kSlots];
    uint8_t manJ[kTeams][kSlots];
    uint8_t neighbourCount[kTeams][kSlots];
    ManRef neighbours[kTeams][kSlots][kNeighbours];
    int32_t nearBall[kTeams][kSlots];
};

Grid g;

bool ValidRef(ManRef r) { return r.team >= 0 && r.team < kTeams && r.slot >= 0 && r.slot < kSlots; }

float DistSqXZ(const Vector4 *a, const Vector4 *b)
{
    float dx = a->x - b->x;
    float dz = a->z - b->z;
    return dx * dx + dz * dz;
}

void FindNeighbours(Footballer *f)
{
    ManRef id = Footballer_GetId(f);
    g.neighbourCount[id.team][id.slot] = 0;
    const Vector4 *p = Footballer_GetPosition(f);
    int ci = g.manI[id.team][id.slot];
    int cj = g.manJ[id.team][id.slot];
    // A cell is 5 m wide and a neighbour is less than 1.5 m away, so the ring of adjacent cells is
    // enough.
    for (int i = ci - 1; i <= ci + 1; i++) {
        if (i < 0 || i >= PITCHGRID_COLUMNS) continue;
        for (int j = cj - 1; j <= cj + 1; j++) {
            if (j < 0 || j >= PITCHGRID_ROWS) continue;
            int kept = g.counts[i][j] < PITCHGRID_CELL_MEN ? g.counts[i][j] : PITCHGRID_CELL_MEN;
            for (int k = 0; k < kept; k++) {
                ManRef other = g.men[i][j][k];
                if (other.team == id.team && other.slot == id.slot) continue;
                Footballer *o = MatchEntities_GetManByRef(other);
                if (!o) continue;
                uint8_t &n = g.neighbourCount[id.team][id.slot];
                // The first two men in scan order are taken, not the two closest, and exactly 1.5
                // m does not count.
                if (DistSqXZ(p, Footballer_GetPosition(o)) < kNeighbourDistSq && n < kNeighbours)
                    g.neighbours[id.team][id.slot][n++] = other;
            }
        }
    }
}

} // namespace

void PitchGrid_Init()
{
    for (int i = 0; i < PITCHGRID_COLUMNS; i++)
        for (int j = 0; j < PITCHGRID_ROWS; j++)
            g.corners[i][j] = Vector4{kOriginX + kCellSize * (float)i, 0.0f, kOriginZ + kCellSize * (float)j, 1.0f};
}

void PitchGrid_CellOf(const Vector4 *position, PitchGridCell *out)
{
    if (!out) return;
    *out = PitchGridCell{0, 0, 0};
    if (!position) return;
    float dx = position->x - kOriginX;
    float dz = position->z - kOriginZ;
    // The negated form also rejects a NaN coordinate, which would slip through a plain
    // out-of-range test.
    if (!(dx >= 0.0f && dx <= kWidth && dz >= 0.0f && dz <= kDepth)) return;
    out->valid = 1;
    // The far edge still fits the table: 104.92 x 0.2 = 20.98 gives column 20, and 69.605 x 0.2 =
    // 13.92 gives row 13.
    out->i = (int32_t)std::floor(dx * 0.2f);
    out->j = (int32_t)std::floor(dz * 0.2f);
}

void PitchGrid_Update()
{
    for (auto &column : g.counts)
        for (int8_t &c : column) c = 0;

    ManIterator it;
    for (Footballer *f = MatchEntities_FirstActiveMan(&it); f; f = MatchEntities_NextActiveMan(&it)) {
        ManRef id = Footballer_GetId(f);
        if (!ValidRef(id)) continue;
        PitchGridCell cell;
        PitchGrid_CellOf(Footballer_GetPosition(f), &cell);
        if (!cell.valid) continue; // off the grid: keeps an earlier tick's cell
        int8_t &count = g.counts[cell.i][cell.j];
        // The eleventh man finds count 10 and is written at index 9, over the tenth.
        int at = count < PITCHGRID_CELL_MEN - 1 ? count : PITCHGRID_CELL_MEN - 1;
        g.men[cell.i][cell.j][at] = id;
        // Stops at 127, since a wrap to a negative count would give a negative index above.
        if (count < INT8_MAX) count++;
        g.manI[id.team][id.slot] = (uint8_t)cell.i;
        g.manJ[id.team][id.slot] = (uint8_t)cell.j;
    }

    // A separate pass, since a man may be the neighbour of one visited before him.
    for (Footballer *f = MatchEntities_FirstActiveMan(&it); f; f = MatchEntities_NextActiveMan(&it))
        if (ValidRef(Footballer_GetId(f))) FindNeighbours(f);

    // Cleared before the ball is looked at, so the early returns below leave the active men
    // unmarked.
    for (Footballer *f = MatchEntities_FirstActiveMan(&it); f; f = MatchEntities_NextActiveMan(&it)) {
        ManRef id = Footballer_GetId(f);
        if (ValidRef(id)) g.nearBall[id.team][id.slot] = 0;
    }
    BallState *ball = MatchEntities_GetBall();
    if (!ball) return;
    PitchGridCell ballCell;
    PitchGrid_CellOf(&ball->position, &ballCell);
    if (!ballCell.valid) return;
    for (Footballer *f = MatchEntities_FirstActiveMan(&it); f; f = MatchEntities_NextActiveMan(&it)) {
        ManRef id = Footballer_GetId(f);
        if (!ValidRef(id)) continue;
        int di = g.manI[id.team][id.slot] - ballCell.i;
        int dj = g.manJ[id.team][id.slot] - ballCell.j;
        // The 2.5 m limit is less than a cell, so a man more than one cell away is dismissed
        // without measuring.
        if (di < -1 || di > 1 || dj < -1 || dj > 1) continue;
        if (DistSqXZ(Footballer_GetPosition(f), &ball->position) >= kNearBallDistSq) continue;
        if (Footballer_HasBall(f) || Footballer_HasTouchedBall(f)) continue;
        g.nearBall[id.team][id.slot] = 1;
    }
}

int PitchGrid_GetNeighbourCount(ManRef ref) { return ValidRef(ref) ? g.neighbourCount[ref.team][ref.slot] : 0; }

ManRef PitchGrid_GetNeighbour(ManRef ref, int k)
{
    if (!ValidRef(ref) || k < 0 || k >= g.neighbourCount[ref.team][ref.slot]) return ManRef{-1, -1};
    return g.neighbours[ref.team][ref.slot][k];
}

int PitchGrid_IsNearBall(ManRef ref) { return ValidRef(ref) ? g.nearBall[ref.team][ref.slot] : 0; }

int PitchGrid_GetCellCount(int i, int j)
{
    if (i < 0 || i >= PITCHGRID_COLUMNS || j < 0 || j >= PITCHGRID_ROWS) return 0;
    return g.counts[i][j];
}

ManRef PitchGrid_GetCellMan(int i, int j, int k)
{
    if (i < 0 || i >= PITCHGRID_COLUMNS || j < 0 || j >= PITCHGRID_ROWS || k < 0 || k >= PITCHGRID_CELL_MEN)
        return ManRef{-1, -1};
    // Entries at or beyond the cell's current count are left from earlier updates, so bound k by
    // PitchGrid_GetCellCount.
    return g.men[i][j][k];
}

int PitchGrid_GetManCell(ManRef ref, int *outI, int *outJ)
{
    if (!ValidRef(ref)) return 0;
    if (outI) *outI = g.manI[ref.team][ref.slot];
    if (outJ) *outJ = g.manJ[ref.team][ref.slot];
    // Also answers 1, with cell (0, 0), for a man never yet found on the grid.
    return 1;
}

Vector4 PitchGrid_GetCorner(int i, int j)
{
    if (i < 0 || i >= PITCHGRID_COLUMNS || j < 0 || j >= PITCHGRID_ROWS) return Vector4{0, 0, 0, 1};
    return g.corners[i][j];
}
