/*
 * Draws a random point around a reference position, between a minimum and a maximum distance,
 * favouring some cells of a weighted grid. TargetGrid_ChoosePoint mirrors the request into the
 * grid's frame, lists the cells that the ring may touch, and adjusts the weights of cells where
 * men stand. It then draws one cell by weight and a point inside it, and mirrors the point back.
 * The random numbers come from generator 0, and a step that finds nothing makes the whole choice
 * return 0.
 */
#include "game/rules/TargetGrid.h"

#include "Core/system/Random.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"

#include <cmath>

namespace {

constexpr float kGoalLineX = 52.46f;
constexpr float kTouchLineZ = 34.8025f;

float Fraction0()
{
    const uint32_t mask = Random_GetMask(0);
    // Dividing by the generator's mask scales the number to a fraction; a zero mask gives 0
    // instead of a division by zero.
    return mask ? (float)Random_Get(0) / (float)mask : 0.0f;
}

float Dist2(float ax, float az, float bx, float bz)
{
    const float dx = ax - bx, dz = az - bz;
    return dx * dx + dz * dz;
}

// Flipping a sign twice restores it, so the same function maps into the grid's frame and back.
// Height is dropped to 0.
Vector4 ToGrid(const TargetGridRequest *q, const Vector4 *p)
{
    return {q->flipX ? -p->x : p->x, 0.0f, q->flipZ ? -p->z : p->z, 1.0f};
}

// Cells are numbered row by row: with 4 columns, cell 6 is column 2 of row 1. The grid's Y limits
// are pitch z values. Columns and rows must not be zero.
void CellRect(const TargetGrid *g, int cell, float *x0, float *z0, float *x1, float *z1)
{
    const float dx = (g->maxX - g->minX) / (float)g->columns, dz = (g->maxY - g->minY) / (float)g->rows;
    const int c = cell % (int)g->columns, r = cell / (int)g->columns;
    *x0 = g->minX + (float)c * dx;
    *x1 = g->minX + (float)(c + 1) * dx;
    *z0 = g->minY + (float)r * dz;
    *z1 = g->minY + (float)(r + 1) * dz;
}

// The grid's cell a grid-frame point lies in, -1 outside the area.
int CellOf(const TargetGrid *g, float x, float z)
{
    if (x < g->minX || x > g->maxX || z < g->minY || z > g->maxY) return -1;
    const float dx = (g->maxX - g->minX) / (float)g->columns, dz = (g->maxY - g->minY) / (float)g->rows;
    int c = dx > 0.0f ? (int)((x - g->minX) / dx) : 0, r = dz > 0.0f ? (int)((z - g->minY) / dz) : 0;
    // A point exactly on the upper edge would fall one past the end: on a 0 to 40 grid of 4
    // columns, x = 40 gives 4 and is pulled back to 3.
    if (c >= (int)g->columns) c = (int)g->columns - 1;
    if (r >= (int)g->rows) r = (int)g->rows - 1;
    return r * (int)g->columns + c;
}

// Where the circle about (rx, rz) of radius b meets the line z = at, on the
// side of rx that `toward` lies; `toward` when it does not meet it.
float CrossingX(float rx, float rz, float b, float at, float toward)
{
    const float h = b * b - (at - rz) * (at - rz);
    if (h < 0.0f) return toward;
    const float s = std::sqrt(h);
    return toward >= rx ? rx + s : rx - s;
}

} // namespace

int PassGrid_WeightedPick(const float *weights, float total, int count)
{
    if (!weights || count <= 0) return -1;
    // Weights are taken off the draw until it is used up. For weights 1, 3, 2 and a fraction of
    // 0.5 it goes 3, 2, -1, which picks index 1. If rounding leaves a rest after the last weight,
    // index 0 is returned.
    float r = total * Fraction0();
    for (int i = 0; i < count; i++) {
        r -= weights[i];
        if (r <= 0.0f) return i;
    }
    return 0;
}

// Judges a cell by its centre and its near and far corners: 1 for a good fit, 0.5 for partial, 0
// for none. With the reference at 0,0, a centre at 10,0 and half sides of 5, the far corner is at
// 15,5: a reach of 12 gives 0.5 and a reach of 16 gives 1. The minimum mode reverses the test and
// wants the cell outside the circle.
float TargetGrid_CellFit(int mode, const Vector4 *r, float radius, const Vector4 *c, float hx, float hz)
{
    const float fx = c->x >= r->x ? c->x + hx : c->x - hx, fz = c->z >= r->z ? c->z + hz : c->z - hz;
    const float nx = c->x >= r->x ? c->x - hx : c->x + hx, nz = c->z >= r->z ? c->z - hz : c->z + hz;
    const float r2 = radius * radius;
    const float dc = Dist2(c->x, c->z, r->x, r->z), df = Dist2(fx, fz, r->x, r->z), dn = Dist2(nx, nz, r->x, r->z);
    if (mode == TARGETGRID_FIT_REACH) {
        if (dc < r2) return df < r2 ? 1.0f : 0.5f;
        return dn < r2 ? 0.5f : 0.0f;
    }
    if (dc > r2) return dn > r2 ? 1.0f : 0.5f;
    return df > r2 ? 0.5f : 0.0f;
}

void TargetGrid_BuildCandidates(const TargetGrid *g, const Vector4 *r, float reach, float minimum,
                                TargetGridCandidates *out)
{
    // Cleared before the early returns, so a grid without weights or cells reads as an empty list.
    out->count = 0;
    out->total = 0.0f;
    for (int i = 0; i < TARGETGRID_MAX_CELLS; i++) out->positionOf[i] = -1;
    if (!g || !g->columnWeights || !g->rowWeights) return;
    const int cols = g->columns > TARGETGRID_MAX_SIDE ? TARGETGRID_MAX_SIDE : (int)g->columns;
    const int rows = g->rows > TARGETGRID_MAX_SIDE ? TARGETGRID_MAX_SIDE : (int)g->rows;
    if (cols <= 0 || rows <= 0) return;
    const float hx = (g->maxX - g->minX) / (float)cols * 0.5f, hz = (g->maxY - g->minY) / (float)rows * 0.5f;
    for (int row = 0; row < rows; row++) {
        for (int col = 0; col < cols; col++) {
            // hx and hz are half sides, so centres lie at odd multiples: from minX 0 with hx 5,
            // column 2 is centred at 25.
            const Vector4 c = {g->minX + (2.0f * (float)col + 1.0f) * hx, 0.0f,
                               g->minY + (2.0f * (float)row + 1.0f) * hz, 1.0f};
            const float fr = TargetGrid_CellFit(TARGETGRID_FIT_REACH, r, reach, &c, hx, hz);
            const float fm = TargetGrid_CellFit(TARGETGRID_FIT_MINIMUM, r, minimum, &c, hx, hz);
            if (fr == 0.0f || fm == 0.0f) continue;
            const int cell = row * cols + col, n = out->count++;
            out->cells[n] = cell;
            // The reverse map lets the caller go from a man's cell to its candidate; -1 marks a
            // cell left out.
            out->positionOf[cell] = n;
            out->weights[n] = fr * fm * (float)g->columnWeights[col] * (float)g->rowWeights[row];
            out->present[n] = 0;
            out->total += out->weights[n];
        }
    }
}

int TargetGrid_DrawPoint(const TargetGrid *g, int cell, const Vector4 *r, float reach, float minimum, Vector4 *out)
{
    *out = *r;
    float x0, z0, x1, z1;
    CellRect(g, cell, &x0, &z0, &x1, &z1);
    const float a2 = reach * reach, b2 = minimum * minimum;
    // Near and far sides as seen from the reference.
    const float cx = (x0 + x1) * 0.5f, cz = (z0 + z1) * 0.5f;
    const float nearX = cx >= r->x ? x0 : x1, farX = cx >= r->x ? x1 : x0;
    const float nearZ = cz >= r->z ? z0 : z1, farZ = cz >= r->z ? z1 : z0;
    if (Dist2(nearX, nearZ, r->x, r->z) < b2 && Dist2(farX, farZ, r->x, r->z) >= b2) {
        // The minimum circle bites the near corner off: keep the bounding
        // box of what lies outside it.
        float nx = nearX, nz = nearZ;
        // The side moves only when both its corners are inside the minimum circle. For a reference
        // at 0,0, a minimum of 5 and a cell of x 2 to 10, z 0 to 3, the corner 2,3 is inside, so
        // the near side moves from x 2 to x 4.
        if (Dist2(nearX, farZ, r->x, r->z) < b2) nx = CrossingX(r->x, r->z, minimum, farZ, farX);
        if (Dist2(farX, nearZ, r->x, r->z) < b2) nz = CrossingX(r->z, r->x, minimum, farX, farZ);
        if (nearX == x0) x0 = nx;
        else x1 = nx;
        if (nearZ == z0) z0 = nz;
        else z1 = nz;
    }
    x0 = std::fmax(x0, r->x - reach);
    x1 = std::fmin(x1, r->x + reach);
    z0 = std::fmax(z0, r->z - reach);
    z1 = std::fmin(z1, r->z + reach);
    // Only the half with x from 0 to the goal line is used in the grid's frame; the request's
    // flips bring the other half here.
    x0 = std::fmax(x0, 0.0f);
    x1 = std::fmin(x1, kGoalLineX);
    z0 = std::fmax(z0, -kTouchLineZ);
    z1 = std::fmin(z1, kTouchLineZ);
    if (!(x1 - x0 > 0.0f) || !(z1 - z0 > 0.0f)) return 0;
    // The box still has parts outside the ring, so points are drawn until one fits. The limit on
    // tries keeps a thin overlap from looping for long.
    for (int i = 0; i < TARGETGRID_MAX_DRAWS; i++) {
        const float x = x0 + (x1 - x0) * Fraction0();
        const float z = z0 + (z1 - z0) * Fraction0();
        const float d = Dist2(x, z, r->x, r->z);
        if (d < a2 && d > b2) {
            *out = {x, 0.0f, z, 1.0f};
            return 1;
        }
    }
    return 0;
}

int TargetGrid_ChoosePoint(const TargetGridRequest *q, Vector4 *out)
{
    if (!q || !q->grid || !out) return 0;
    const TargetGrid *g = q->grid;
    const Vector4 r = ToGrid(q, &q->reference);
    TargetGridCandidates c;
    TargetGrid_BuildCandidates(g, &r, q->reach, q->minimum, &c);
    if (c.count <= 0) return 0;
    for (int team = 0; team < 2; team++) {
        for (int slot = 0; slot < 11; slot++) {
            if (!MatchEntities_IsManActive(team, slot)) continue;
            const Footballer *f = MatchEntities_GetManChecked(team, slot);
            if (!f) continue;
            const Vector4 p = ToGrid(q, Footballer_GetPosition(f));
            const int cell = CellOf(g, p.x, p.z);
            if (cell < 0 || c.positionOf[cell] < 0) continue;
            const int n = c.positionOf[cell];
            // Applied once for each man, so several men in a cell add up: weight 4 with scale 0.5
            // and offset -0.5 becomes 1.5, then 0.25. The floor of 0 keeps negative weights out of
            // the draw.
            c.weights[n] = std::fmax(0.0f, c.weights[n] * q->scale[team] + q->offset[team]);
            c.present[n] = 1;
        }
    }
    // The men changed the weights, so the total from the candidate list no longer fits and is
    // summed again.
    c.total = 0.0f;
    for (int i = 0; i < c.count; i++) c.total += c.weights[i];
    if (!(c.total > 0.0f)) return 0;
    const int pick = PassGrid_WeightedPick(c.weights, c.total, c.count);
    if (pick < 0) return 0;
    Vector4 p;
    // No second cell is tried when this one yields no point, and the caller's output stays
    // untouched.
    if (!TargetGrid_DrawPoint(g, c.cells[pick], &r, q->reach, q->minimum, &p)) return 0;
    *out = ToGrid(q, &p);
    return 1;
}
