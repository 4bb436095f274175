#include "game/ai/HolderWatch.h"

#include "game/control/ActiveMan.h"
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
        if (!MatchEntities_IsValidTeam(team) || slot < 0 || slot >= kMen) team = slot = -1;
    }
    s.changed = (team != s.team || slot != s.slot);
    s.team = team;
    s.slot = slot;
    s.cpuHolder = 0;
    if (team >= 0) {
        const int mode = ActiveMan_GetControlMode(team, slot);
        s.cpuHolder = mode == CONTROL_CPU_SLOT || (ActiveMan_IsCpuTeam(team) && mode == CONTROL_KEEPER);
    }
    s.newCpuPossession = s.changed && s.cpuHolder;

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
