/*
 * Keeps a record, rebuilt by each update, of who has the ball and how close the other men stand
 * round a computer-driven holder. The update compares possession with the record of the previous
 * call, then rebuilds the sector tables that the query functions read from one static state. The
 * tables stay empty for a human holder. Separately, a debug map turns the pitch, ball and men into
 * rectangles in a heap buffer, which must be created, then filled, then drawn.
 */
#include "game/ai/HolderWatch.h"

#include "Core/graphics/Blitter2D.h"
#include "Core/system/Heap.h"
#include "game/control/ActiveMan.h"
#include "game/match/BallTypes.h"
#include "game/match/PitchGeom.h"
#include "game/match/Angle.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"

#include <cmath>

namespace {
constexpr int kMen = 11;
constexpr float kBehindRadius = 6.0f;
constexpr int kBehindValue = 3;

struct HolderWatchState {
    int team, slot;
    int changed;
    int cpuHolder;
    int newCpuPossession;
    float distance[2][HOLDERWATCH_SECTORS];
    int found[2][HOLDERWATCH_SECTORS];
    float behindRadius;
    int behindValue;
};
HolderWatchState s;

void ResetTables()
{
    for (int side = 0; side < 2; side++)
        for (int k = 0; k < HOLDERWATCH_SECTORS; k++) {
            s.distance[side][k] = HOLDERWATCH_NONE_DISTANCE;
            s.found[side][k] = 0;
        }
}

int ValidSector(int side, int sector)
{
    return (side == HOLDERWATCH_TEAMMATES || side == HOLDERWATCH_OPPONENTS) && sector >= 0 &&
           sector < HOLDERWATCH_SECTORS;
}
} // namespace

void HolderWatch_Init()
{
    s.team = -1;
    s.slot = -1;
    s.changed = 0;
    s.cpuHolder = 0;
    s.newCpuPossession = 0;
    s.behindRadius = kBehindRadius;
    s.behindValue = kBehindValue;
    ResetTables();
}

void HolderWatch_Update()
{
    int team = -1, slot = -1;
    if (Possession_HasHolder()) {
        team = Possession_GetTeam();
        slot = Possession_GetHolderSlot();
        // An out-of-range team or slot counts as no holder. Both become -1 together, so the later
        // tests need only look at the team.
        if (!MatchEntities_IsValidTeam(team) || slot < 0 || slot >= kMen) team = slot = -1;
    }
    // Compared before the new values are stored. Losing the ball counts as a change too, from a
    // man to -1 and -1.
    s.changed = (team != s.team || slot != s.slot);
    s.team = team;
    s.slot = slot;
    s.cpuHolder = 0;
    if (team >= 0) {
        const int mode = ActiveMan_GetControlMode(team, slot);
        s.cpuHolder = mode == CONTROL_CPU_SLOT || (ActiveMan_IsCpuTeam(team) && mode == CONTROL_KEEPER);
    }
    // A man who keeps the ball while control of him passes to the computer does not raise this,
    // because the holder has not changed.
    s.newCpuPossession = s.changed && s.cpuHolder;

    // Cleared ahead of the early return, so distances from an earlier computer holder do not
    // linger once a human or nobody has the ball.
    ResetTables();
    if (!s.cpuHolder) return;
    const Vector4 *h = Footballer_GetLocation(MatchEntities_GetMan(team, slot));
    for (int t = 0; t < 2; t++) {
        const int side = t == team ? HOLDERWATCH_TEAMMATES : HOLDERWATCH_OPPONENTS;
        for (int m = 0; m < kMen; m++) {
            if (t == team && m == slot) continue;
            const Vector4 *p = Footballer_GetLocation(MatchEntities_GetMan(t, m));
            Vector4 v{p->x - h->x, p->y - h->y, p->z - h->z, 0.0f};
            const int k = Angle_VectorToSector(&v, 16);
            const float d = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
            // Each sector keeps its smallest distance: opponents at 12 and 7 in one sector leave
            // 7. A man farther off than 104.92 still marks the sector found but leaves the
            // distance at its reset value.
            if (d < s.distance[side][k]) s.distance[side][k] = d;
            s.found[side][k] = 1;
        }
    }
}

void HolderWatch_GetHolder(int *team, int *slot)
{
    *team = s.team;
    *slot = s.slot;
}

int HolderWatch_IsCpuHolder() { return s.cpuHolder; }
int HolderWatch_IsNewCpuPossession() { return s.newCpuPossession; }
int HolderWatch_HasChanged() { return s.changed; }

float HolderWatch_GetSectorDistance(int side, int sector)
{
    return ValidSector(side, sector) ? s.distance[side][sector] : HOLDERWATCH_NONE_DISTANCE;
}

int HolderWatch_IsSectorFound(int side, int sector) { return ValidSector(side, sector) ? s.found[side][sector] : 0; }

int HolderWatch_IsSectorOnlyTeammates(int sector)
{
    return HolderWatch_IsSectorFound(HOLDERWATCH_TEAMMATES, sector) &&
           !HolderWatch_IsSectorFound(HOLDERWATCH_OPPONENTS, sector);
}

int HolderWatch_IsSectorOnlyOpponents(int sector)
{
    return HolderWatch_IsSectorFound(HOLDERWATCH_OPPONENTS, sector) &&
           !HolderWatch_IsSectorFound(HOLDERWATCH_TEAMMATES, sector);
}

void HolderWatch_GetHeadingDistances(float *teammate, float *opponent)
{
    // With no holder, sector 0 is read; the tables are in their reset state then, so both results
    // are 104.92.
    int k = 0;
    if (s.team >= 0) k = Angle_ToSector(Footballer_GetHeading(MatchEntities_GetMan(s.team, s.slot)), 16);
    *teammate = s.distance[HOLDERWATCH_TEAMMATES][k];
    *opponent = s.distance[HOLDERWATCH_OPPONENTS][k];
}

float HolderWatch_GetBehindRadius() { return s.behindRadius; }

void HolderWatch_SetBehind(float radius, int value)
{
    s.behindRadius = radius;
    s.behindValue = value;
}

// ---- debug overhead map ----

namespace {
constexpr float kMapX = 350.0f, kMapY = 100.0f, kMapScale = 2.0f;
constexpr float kMapMan = 1.5f, kMapBall = 1.0f;
constexpr float kMapZ = 0.0f;
constexpr uint32_t kMapColour[HOLDERWATCH_MAP_COLOURS] = {0x00206020u, 0x00FF2020u, 0x002040FFu, 0x00FFFFFFu};
constexpr uint32_t kAlphaSeeThrough = 150u, kAlphaSolid = 255u;

Blitter2DRect *s_map = nullptr;
int s_mapSolid = 0;

void MapRect(Blitter2DRect *r, float x0, float x1, float z0, float z1, int colour)
{
    // The table colours have an empty top byte, so the alpha can be put in with an OR: 150 is 0x96
    // and the pitch colour becomes 0x96206020.
    const uint32_t c = kMapColour[colour] | ((s_mapSolid ? kAlphaSolid : kAlphaSeeThrough) << 24);
    for (uint32_t &k : r->colour) k = c;
    // A man at x 10 spans 8.5 to 11.5, which gives 367 to 373 on screen.
    r->xLeft = kMapX + x0 * kMapScale;
    r->xRight = kMapX + x1 * kMapScale;
    r->yTop = kMapY + z0 * kMapScale;
    r->yBottom = kMapY + z1 * kMapScale;
    r->z = kMapZ;
}
} // namespace

int HolderWatch_CreateMap()
{
    if (s_map) return 0;
    s_map = static_cast<Blitter2DRect *>(Heap_Alloc(sizeof(Blitter2DRect) * HOLDERWATCH_MAP_RECTS));
    return s_map ? 0 : -1;
}

void HolderWatch_FreeMap()
{
    Heap_FreeIfNotNull(s_map);
    // Cleared so that a later create allocates again and fill and draw do nothing meanwhile.
    s_map = nullptr;
}

void HolderWatch_SetMapSolid(int on) { s_mapSolid = on ? 1 : 0; }

const Blitter2DRect *HolderWatch_FillMap()
{
    if (!s_map) return nullptr;
    MapRect(&s_map[0], -PITCHGEOM_GOAL_LINE_X, PITCHGEOM_GOAL_LINE_X, -PITCHGEOM_TOUCH_LINE_Z, PITCHGEOM_TOUCH_LINE_Z,
            HOLDERWATCH_MAP_PITCH);
    const BallState *ball = MatchEntities_GetBall();
    const float bx = ball ? ball->position.x : 0.0f, bz = ball ? ball->position.z : 0.0f;
    MapRect(&s_map[1], bx - kMapBall, bx + kMapBall, bz - kMapBall, bz + kMapBall, HOLDERWATCH_MAP_BALL);
    for (int t = 0; t < 2; t++)
        for (int m = 0; m < kMen; m++) {
            const Footballer *f = MatchEntities_GetMan(t, m);
            const Vector4 *p = f ? Footballer_GetLocation(f) : nullptr;
            const float x = p ? p->x : 0.0f, z = p ? p->z : 0.0f;
            // Men follow pitch and ball: team 0 takes rectangles 2 to 12 and team 1 takes 13 to
            // 23, which fills all 24.
            MapRect(&s_map[2 + t * kMen + m], x - kMapMan, x + kMapMan, z - kMapMan, z + kMapMan,
                    t ? HOLDERWATCH_MAP_TEAM1 : HOLDERWATCH_MAP_TEAM0);
        }
    return s_map;
}

void HolderWatch_DrawMap()
{
    if (s_map) Blitter2D_DrawRects(s_map, HOLDERWATCH_MAP_RECTS);
}
