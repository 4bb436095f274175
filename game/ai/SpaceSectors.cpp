/*
 * Measures every opponent's distance and direction from one man and files them by sector.
 * SpaceSectors_Build resets a table and fills it, and SpaceSectors_Spread then widens the near
 * flags using the distances found, so it must come second. SpaceSectors_Update runs both on the
 * shared table.
 */
#include "game/ai/SpaceSectors.h"

#include "game/ai/HolderWatch.h"
#include "game/match/Angle.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"

#include <cmath>

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kHalfSector = kPi / 16.0f;
constexpr float kSpread = 1.75f;
constexpr int kMen = 11;

struct Limits {
    float nearLimit, midLimit, farLimit;
};
Limits s_limits = {6.0f, 18.0f, 24.0f};
SpaceSectorTable s_shared;

// An opponent sets only the flag of his own band, but several opponents can set different flags in
// one sector. At 24 m or more no flag is set.
void Note(SpaceSectorTable *t, int k, float d)
{
    if (d < s_limits.nearLimit)
        t->nearFlag[k] = 1;
    else if (d < s_limits.midLimit)
        t->midFlag[k] = 1;
    else if (d < s_limits.farLimit)
        t->farFlag[k] = 1;
}

// The strict comparison lets the lower slot keep a tie.
void Nearest(SpaceSectorTable *t, int k, float d, int slot)
{
    if (d < t->freeDistance[k]) {
        t->freeDistance[k] = d;
        t->nearestOpponent[k] = slot;
    }
}
} // namespace

void SpaceSectors_Init()
{
    s_limits = Limits{6.0f, 18.0f, 24.0f};
    SpaceSectors_Reset(&s_shared);
}

void SpaceSectors_Reset(SpaceSectorTable *t)
{
    for (int k = 0; k < SPACESECTORS_COUNT; k++) {
        t->nearFlag[k] = 0;
        t->midFlag[k] = 0;
        t->farFlag[k] = 0;
        t->freeDistance[k] = SPACESECTORS_NONE_DISTANCE;
        t->nearestOpponent[k] = -1;
    }
}

void SpaceSectors_Build(SpaceSectorTable *t, int team, int slot)
{
    SpaceSectors_Reset(t);
    if (!MatchEntities_IsValidTeam(team) || slot < 0 || slot >= kMen) return;
    const Vector4 *p = Footballer_GetLocation(MatchEntities_GetMan(team, slot));
    const int other = 1 - team;
    for (int i = 0; i < kMen; i++) {
        const Vector4 *q = Footballer_GetLocation(MatchEntities_GetMan(other, i));
        const float dx = q->x - p->x, dz = q->z - p->z;
        const float d = std::sqrt(dx * dx + dz * dz);
        const float a = std::atan2(dz, dx);
        const int k1 = Angle_ToSector(a, 16);
        // Half a sector is 11.25 degrees. An opponent 5 degrees past his sector's centre crosses
        // into the next sector when it is added; one 5 degrees before the centre does not, so the
        // previous sector is taken instead.
        int k2 = Angle_ToSector(a + kHalfSector, 16);
        if (k2 == k1) k2 = Angle_ToSector(a - kHalfSector, 16);
        Note(t, k1, d);
        Note(t, k2, d);
        Nearest(t, k1, d, i);
        Nearest(t, k2, d, i);
    }
}

void SpaceSectors_Spread(SpaceSectorTable *t)
{
    static const int kSteps[4] = {1, 2, -1, -2};
    for (int k = 0; k < SPACESECTORS_COUNT; k++) {
        if (!(t->freeDistance[k] < kSpread)) continue;
        for (int step : kSteps) {
            const int j = (k + step) & 15;
            // A sector already flagged near keeps its own opponent. Free distances are not changed
            // here, so widened sectors do not spread further, and their distance may belong to a
            // different man than nearestOpponent.
            if (t->nearFlag[j]) continue;
            t->nearFlag[j] = 1;
            t->nearestOpponent[j] = t->nearestOpponent[k];
        }
    }
}

void SpaceSectors_Update()
{
    if (!HolderWatch_IsCpuHolder()) return;
    int team = -1, slot = -1;
    HolderWatch_GetHolder(&team, &slot);
    if (team < 0 || slot < 0) return;
    SpaceSectors_Build(&s_shared, team, slot);
    SpaceSectors_Spread(&s_shared);
}

const SpaceSectorTable *SpaceSectors_Get() { return &s_shared; }
