// The set-piece layouts. Every layout is stored for one end and one side:
// the ball at the end x < 0 (the goal at x = -52.46 is the one attacked) and
// on the side z >= 0; the set-piece code mirrors them to the ball. A man's
// third word is 1 for the men at the ball (taking side) or for a marker
// (defending side), else 0.
//
// An entry at the other end (x 35.83..52.46, |z| <= 34.8025) is no place but
// a mark: on a taking row (corners, near free kicks) it names the second man
// at the ball, who stands where the chosen taker's place is; on a near free
// kick's defending row it names a man of the wall, whose place the wall
// gives.
#include "tools/datagen/world/WorldGen.h"

#include <cmath>
#include <cstring>

namespace {

const int kRoles[13][11] = {
    {0, 1, 3, 3, 1, 8, 6, 6, 8, 9, 9},  {0, 1, 3, 3, 1, 6, 6, 10, 9, 9, 10}, {0, 1, 3, 3, 1, 6, 6, 7, 10, 9, 10},
    {0, 1, 3, 3, 1, 8, 6, 6, 8, 7, 9},  {0, 3, 3, 3, 5, 5, 8, 6, 8, 9, 9},   {0, 1, 3, 3, 1, 2, 8, 6, 6, 8, 9},
    {0, 3, 3, 3, 8, 6, 6, 8, 10, 9, 10}, {0, 1, 3, 3, 3, 1, 2, 6, 6, 6, 9},  {0, 1, 3, 3, 1, 2, 6, 6, 10, 9, 10},
    {0, 1, 3, 3, 1, 2, 6, 6, 7, 9, 9},  {0, 1, 3, 1, 2, 8, 6, 6, 8, 9, 9},   {0, 3, 3, 3, 5, 5, 7, 10, 9, 9, 10},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

constexpr float kHalfLength = 52.46f;
constexpr float kHalfWidth = 34.8025f;
// Where the marks are written: inside the far end's zone.
constexpr float kMarkX = 44.0f;
constexpr float kMarkStep = 0.5f;
constexpr int kMaxWall = 6;

struct Spot {
    float x, z;
    uint32_t flag;
};
struct Row {
    Spot s[11];
    bool set[11];
};

// A stored spot stays a metre inside the lines.
Spot Inside(float x, float z, uint32_t flag)
{
    const float mx = kHalfLength - 1.0f, mz = kHalfWidth - 1.0f;
    x = x < -mx ? -mx : x > mx ? mx : x;
    z = z < -mz ? -mz : z > mz ? mz : z;
    return {x, z, flag};
}

// Takes the next unused spot of a list; false when all are used.
struct Spots {
    const float (*xz)[2];
    int n, next;
    bool Take(float *x, float *z)
    {
        if (next >= n) return false;
        *x = xz[next][0];
        *z = xz[next][1];
        next++;
        return true;
    }
};

bool IsBack(int role) { return role == 1 || role == 4; }
bool IsCentreBack(int role) { return role == 2 || role == 3; }
bool IsWide(int role) { return role == 8 || role == 10; }

// Fills the slots not yet set from the lists in order.
void FillFrom(Row &row, const int roles[11], bool (*want)(int), Spots *lists[], int nLists, uint32_t flag)
{
    for (int s = 1; s < 11; s++) {
        if (row.set[s] || !want(roles[s])) continue;
        float x = 0, z = 0;
        for (int l = 0; l < nLists; l++)
            if (lists[l]->Take(&x, &z)) {
                row.s[s] = Inside(x, z, flag);
                row.set[s] = true;
                break;
            }
    }
}

bool Any(int) { return true; }
bool Forward(int role) { return role == 9; }
bool MidOrForward(int role) { return role == 5 || role == 6 || role == 7 || role == 9 || role == 10 || role == 8; }
bool Central(int role) { return role == 5 || role == 6 || role == 7 || role == 2 || role == 3; }

int FindSlot(const int roles[11], bool (*want)(int), int not1 = -1)
{
    for (int s = 10; s >= 1; s--)
        if (want(roles[s]) && s != not1) return s;
    return -1;
}

Row CornerAttack(int formation)
{
    const int *roles = kRoles[formation];
    Row row{};
    row.s[0] = Inside(25.0f, 0.0f, 0);
    row.set[0] = true;
    int taker = FindSlot(roles, IsWide);
    if (taker < 0) taker = FindSlot(roles, MidOrForward);
    int second = FindSlot(roles, IsWide, taker);
    if (second < 0) second = FindSlot(roles, IsBack, taker);
    row.s[taker] = Inside(-52.0f, 34.0f, 1);
    row.set[taker] = true;
    if (second > 0) {
        row.s[second] = Spot{kMarkX, 0.0f, 1};
        row.set[second] = true;
    }
    static const float box[][2] = {{-49.5f, 3.0f}, {-47.0f, -4.0f}, {-46.5f, 6.5f}, {-48.0f, -8.5f},
                                   {-44.5f, 1.0f}, {-43.0f, -2.5f}};
    static const float edge[][2] = {{-35.5f, 2.0f}, {-34.0f, -10.0f}, {-33.0f, 12.0f}, {-30.0f, -2.0f}};
    static const float back[][2] = {{-5.0f, -12.0f}, {-6.0f, 14.0f}, {2.0f, 0.0f}, {-8.0f, -24.0f}, {-10.0f, 24.0f}};
    Spots b{box, 6, 0}, e{edge, 4, 0}, k{back, 5, 0};
    Spots *boxFirst[3] = {&b, &e, &k}, *edgeFirst[3] = {&e, &k, &b}, *backFirst[3] = {&k, &e, &b};
    FillFrom(row, roles, Forward, boxFirst, 3, 0);
    // The two tallest defenders go up.
    int up = 0;
    for (int s = 1; s < 11 && up < 2; s++)
        if (!row.set[s] && IsCentreBack(roles[s])) {
            float x, z;
            if (b.Take(&x, &z) || e.Take(&x, &z)) {
                row.s[s] = Inside(x, z, 0);
                row.set[s] = true;
                up++;
            }
        }
    FillFrom(row, roles, MidOrForward, boxFirst, 3, 0);
    FillFrom(row, roles, Central, edgeFirst, 3, 0);
    FillFrom(row, roles, Any, backFirst, 3, 0);
    return row;
}

Row CornerDefence(int formation, int variant)
{
    const int *roles = kRoles[formation];
    Row row{};
    row.s[0] = Inside(-51.8f, 1.0f, 0);
    row.set[0] = true;
    // Post men: two, one or none by variant.
    const int posts = 2 - variant;
    int placed = 0;
    static const float post[2][2] = {{-51.5f, 3.4f}, {-51.5f, -3.4f}};
    for (int s = 1; s < 11 && placed < posts; s++)
        if (IsBack(roles[s]) || (roles[s] == 8 && placed < posts)) {
            row.s[s] = Inside(post[placed][0], post[placed][1], 0);
            row.set[s] = true;
            placed++;
        }
    // One forward stays up (two with the zonal variant's spare men).
    static const float up[][2] = {{-18.0f, 2.0f}, {-22.0f, -14.0f}};
    Spots u{up, variant == 2 ? 2 : 1, 0};
    Spots *upFirst[1] = {&u};
    FillFrom(row, roles, Forward, upFirst, 1, 0);
    static const float box[][2] = {{-47.0f, 2.0f},  {-46.0f, -3.5f}, {-45.0f, 6.0f}, {-44.0f, -7.0f},
                                   {-42.0f, 0.0f},  {-40.5f, 4.0f},  {-43.0f, 10.0f}, {-41.0f, -10.0f}};
    static const float edge[][2] = {{-36.0f, -2.0f}, {-35.0f, 10.0f}, {-33.0f, -14.0f}, {-30.0f, 4.0f}};
    Spots b{box, 8, 0}, e{edge, 4, 0};
    Spots *boxFirst[2] = {&b, &e};
    FillFrom(row, roles, Any, boxFirst, 2, 1);
    return row;
}

Row Penalty(bool taking, bool shootOut)
{
    Row row{};
    const float spot = -kHalfLength + 11.0f;
    if (taking) {
        row.s[0] = shootOut ? Inside(-38.0f, -19.0f, 0) : Inside(30.0f, 0.0f, 0);
        row.s[10] = Inside(spot + 1.2f, 0.0f, 1);
    } else {
        row.s[0] = Inside(-52.0f, 0.0f, 0);
    }
    int k = 0;
    for (int s = 1; s < 11; s++) {
        if (taking && s == 10) continue;
        if (shootOut) {
            // The others wait in the centre circle, the two sides apart.
            const float x = taking ? -2.0f - (float)(k % 2) : 2.0f + (float)(k % 2);
            row.s[s] = Inside(x, -6.0f + 1.5f * (float)k, 0);
        } else {
            // Outside the area and the arc, side by side.
            const float x = taking ? -32.0f : -30.5f;
            const float z = (k % 2 ? -1.0f : 1.0f) * (4.0f + 3.0f * (float)(k / 2)) + (taking ? 0.0f : 1.5f);
            row.s[s] = Inside(x, z, 0);
        }
        k++;
    }
    for (bool &b : row.set) b = true;
    return row;
}

void PushOut(Spot *s, float bx, float bz, float radius)
{
    const float dx = s->x - bx, dz = s->z - bz;
    const float d = std::sqrt(dx * dx + dz * dz);
    if (d >= radius) return;
    if (d < 0.01f) {
        s->x = bx - radius;
        return;
    }
    s->x = bx + dx / d * radius;
    s->z = bz + dz / d * radius;
}

// A near free kick from cell (column, row) of the grid: 8 columns of
// 5.365227 m from 9.538181 m out, 7 rows of 4.971786 m across.
Row FreeKick(int cell, bool taking)
{
    const int column = cell / 7, across = cell % 7;
    const float bx = -(9.538181f + ((float)column + 0.5f) * 5.365227f);
    const float bz = ((float)across + 0.5f) * 4.971786f;
    const int *roles = kRoles[0];
    Row row{};
    if (taking) {
        row.s[0] = Inside(35.0f, 0.0f, 0);
        row.s[7] = Inside(bx + 0.8f, bz + 0.4f, 1);  // the taker
        row.s[6] = Spot{kMarkX, 0.0f, 1};            // the second man at the ball
        row.set[0] = row.set[6] = row.set[7] = true;
        // Attackers on the line of the last defenders, the rest behind.
        const float line = bx - 14.0f < -46.0f ? -46.0f : bx - 14.0f;
        static const float front[][2] = {{0, 2}, {1, -5}, {-1, 8}, {0.5f, -11}, {-0.5f, 14}};
        int f = 0;
        for (int s = 1; s < 11; s++) {
            if (row.set[s]) continue;
            if (roles[s] == 9 || roles[s] == 3 || roles[s] == 8) {
                if (f < 5) {
                    row.s[s] = Inside(line + front[f][0], front[f][1], 0);
                    f++;
                } else {
                    row.s[s] = Inside(bx + 12.0f, (float)(s - 5) * 4.0f, 0);
                }
            } else {
                row.s[s] = Inside(bx + 22.0f, (s % 2 ? -1.0f : 1.0f) * 12.0f, 0);
            }
            row.set[s] = true;
        }
        return row;
    }
    // Defending: the keeper toward the ball's side of his goal, the wall
    // between ball and goal, markers in the area, a forward up.
    row.s[0] = Inside(-51.5f, bz * 0.1f, 0);
    row.set[0] = true;
    const int wall = WorldGen_FreeKickWallSize(cell);
    static const int wallSlots[kMaxWall] = {6, 7, 5, 8, 9, 4};
    for (int w = 0; w < wall; w++) {
        const int s = wallSlots[w];
        row.s[s] = Spot{kMarkX + kMarkStep * (float)w, 0.0f, 0};
        row.set[s] = true;
    }
    const float deep = bx - 10.0f < -47.0f ? -47.0f : bx - 10.0f;
    // Slots 1..9 less the wall: up to nine markers.
    static const float mark[9][2] = {{0, 1},  {1, -4},  {-1, 6}, {1.5f, -9}, {-1.5f, 11},
                                     {2, 15}, {2, -14}, {3, 3},  {4, -6}};
    int m = 0;
    for (int s = 1; s < 11; s++) {
        if (row.set[s]) continue;
        if (s == 10) {
            row.s[s] = Inside(bx + 30.0f > 0.0f ? 0.0f : bx + 30.0f, -6.0f, 0);
        } else {
            row.s[s] = Inside(deep + mark[m][0], mark[m][1], 1);
            PushOut(&row.s[s], bx, bz, 9.2f);
            row.s[s] = Inside(row.s[s].x > 0.0f ? 0.0f : row.s[s].x, row.s[s].z, 1);
            m++;
        }
        row.set[s] = true;
    }
    return row;
}

void PutRow(std::vector<uint8_t> &out, int index, const Row &row)
{
    for (int s = 0; s < 11; s++) {
        uint8_t *e = out.data() + ((size_t)index * 11 + (size_t)s) * 12;
        uint32_t x, z;
        std::memcpy(&x, &row.s[s].x, 4);
        std::memcpy(&z, &row.s[s].z, 4);
        const uint32_t v[3] = {x, z, row.s[s].flag};
        for (int k = 0; k < 3; k++)
            for (int b = 0; b < 4; b++) e[4 * k + b] = (uint8_t)(v[k] >> (8 * b));
    }
}

} // namespace

int WorldGen_FreeKickWallSize(int cell)
{
    if (cell < 0 || cell >= 56) return 0;
    const int column = cell / 7, across = cell % 7;
    const float bx = -(9.538181f + ((float)column + 0.5f) * 5.365227f);
    const float bz = ((float)across + 0.5f) * 4.971786f;
    // Distance and angle from the middle of the goal.
    const float dx = bx + kHalfLength, dz = bz;
    const float d = std::sqrt(dx * dx + dz * dz);
    const float angle = std::atan2(dz, dx) * 57.29578f;
    int wall = d <= 22.0f ? 6 : d <= 27.0f ? 5 : d <= 32.0f ? 4 : d <= 37.0f ? 3 : d <= 42.0f ? 2 : 1;
    // The wider the angle, the less of the goal a wall has to cover.
    if (angle > 60.0f) wall -= 3;
    else if (angle > 45.0f) wall -= 2;
    else if (angle > 30.0f) wall -= 1;
    if (d > 45.0f) wall = 0;
    return wall < 0 ? 0 : wall > kMaxWall ? kMaxWall : wall;
}

int WorldGen_SlotRole(int formation, int slot)
{
    return formation >= 0 && formation < 13 && slot >= 0 && slot < 11 ? kRoles[formation][slot] : 16;
}

std::vector<uint8_t> WorldGen_Positions()
{
    std::vector<uint8_t> out(172 * 11 * 12, 0);
    // Rows no set piece reads hold the plain defending corner of "4-4-2".
    const Row plain = CornerDefence(0, 0);
    for (int r = 0; r < 172; r++) PutRow(out, r, plain);
    // Corners, taking side, by formation.
    const int attackRows[13] = {14, 7, 9, 18, 6, 4, 19, 5, 14, 14, 14, 14, 7};
    for (int f = 0; f < 12; f++) PutRow(out, attackRows[f], CornerAttack(f));
    // Corners, defending side, by formation and variant; the custom
    // formation's row 0 takes the "4-4-2" one.
    const int defenceRows[12][3] = {{17, 15, 16}, {23, 25, 24}, {26, 27, 28}, {32, 33, 34}, {35, 37, 36}, {44, 46, 45},
                                    {51, 50, 52}, {17, 15, 16}, {17, 15, 16}, {17, 15, 16}, {17, 15, 16}, {23, 25, 24}};
    // Shared rows are written by the first formation that reads them.
    bool written[172] = {};
    for (int f = 0; f < 12; f++)
        for (int v = 0; v < 3; v++) {
            const int r = defenceRows[f][v];
            if (written[r]) continue;
            written[r] = true;
            PutRow(out, r, CornerDefence(f, v));
        }
    PutRow(out, 0, CornerDefence(0, 0));
    // Penalties and the shoot-out.
    PutRow(out, 57, Penalty(true, false));
    PutRow(out, 56, Penalty(false, false));
    PutRow(out, 170, Penalty(true, true));
    PutRow(out, 171, Penalty(false, true));
    // Near free kicks by grid cell.
    for (int cell = 0; cell < 56; cell++) {
        PutRow(out, 58 + cell, FreeKick(cell, true));
        PutRow(out, 114 + cell, FreeKick(cell, false));
    }
    return out;
}
