#include "game/keeper/GKPenaltyDive.h"

#include "Core/system/Random.h"
#include "game/actions/ActionChain.h"
#include "game/common/Tweak.h"
#include "game/data/MatchPlayer.h"
#include "game/match/ActionPlan.h"
#include "game/match/Footballer.h"
#include "game/match/Geom.h"

#include <cmath>

namespace {

const float kRowLimits[4] = {1.24f, 2.48f, 3.72f, 1000000.0f};
const float kColumnLimits[4] = {0.8333333f, 1.6666667f, 2.5f, 1000000.0f};

const int32_t kZones[2][GKPENALTYDIVE_ROWS][GKPENALTYDIVE_COLUMNS] = {
    {{6, 7, 8}, {0, 1, 2}, {0, 1, 2}},
    {{6, 7, 8}, {3, 4, 5}, {3, 4, 5}},
};

const int32_t kReached[GKPENALTYDIVE_CELLS][GKPENALTYDIVE_REACHED_LIST] = {
    {1805, 1802, -1}, {1811, -1, -1}, {1817, -1, -1}, {1482, -1, -1}, {1484, -1, -1},
    {1835, -1, -1},   {1461, -1, -1}, {1470, -1, -1}, {1464, -1, -1},
};
const int32_t kMissed[GKPENALTYDIVE_CELLS][GKPENALTYDIVE_MISSED_LIST] = {
    {1402, -1, -1, -1}, {482, -1, -1, -1}, {481, 445, 405, -1}, {446, -1, -1, -1}, {447, -1, -1, -1},
    {445, -1, -1, -1},  {452, -1, -1, -1}, {453, -1, -1, -1},   {451, -1, -1, -1},
};
const float kCellOffsets[GKPENALTYDIVE_CELLS][2] = {
    {0, 0}, {0, 0}, {0, 0}, {-0.5f, 0}, {-0.5f, 0}, {-0.5f, 1.0f}, {-1.0f, 0}, {-1.0f, 0}, {-1.0f, 1.0f},
};

// Keeper attributes of the rating.
constexpr int kAttrRating = 13;
constexpr int kAttrSimple[4] = {13, 14, 16, 17};
constexpr int kKeeperSlot = 0;
// The random generator of the list picks.
constexpr int kRandomGenerator = 0;

struct {
    ActionChain chains[2];
} s;

int Band(float v, const float limits[4])
{
    for (int i = 0; i < 3; i++)
        if (i < 2 ? v < limits[i] : v <= limits[i]) return i;
    return GKPENALTYDIVE_NO_CELL;
}

bool ValidTeam(int team) { return team == 0 || team == 1; }

} // namespace

int GKPenaltyDive_RowOf(float absZ) { return Band(absZ, kRowLimits); }
int GKPenaltyDive_ColumnOf(float height) { return Band(height, kColumnLimits); }

int GKPenaltyDive_ZoneOf(int side, int row, int column)
{
    if (side < 0 || side > 1 || row < 0 || row >= GKPENALTYDIVE_ROWS || column < 0 || column >= GKPENALTYDIVE_COLUMNS)
        return GKPENALTYZONE_NONE;
    return kZones[side][row][column];
}

int GKPenaltyDive_ClassifyCrossing(float z, float height, int kickingSign)
{
    const int row = GKPenaltyDive_RowOf(fabsf(z)), column = GKPenaltyDive_ColumnOf(height);
    if (row >= GKPENALTYDIVE_NO_CELL || column >= GKPENALTYDIVE_NO_CELL) return GKPENALTYZONE_NONE;
    int side = z > 0.0f ? 1 : 0;
    if (kickingSign == 1) side = 1 - side;
    return GKPenaltyDive_ZoneOf(side, row, column);
}

void GKPenaltyDive_ZoneToCell(int zone, int *outRow, int *outColumn)
{
    const int row = zone >= 0 && zone < 6 ? 2 : 0;
    const int column = zone >= 0 ? zone % 3 : 0;
    if (outRow) *outRow = row;
    if (outColumn) *outColumn = column;
}

const int32_t *GKPenaltyDive_GetReachedList(int cell)
{
    return cell >= 0 && cell < GKPENALTYDIVE_CELLS ? kReached[cell] : nullptr;
}

const int32_t *GKPenaltyDive_GetMissedList(int cell)
{
    return cell >= 0 && cell < GKPENALTYDIVE_CELLS ? kMissed[cell] : nullptr;
}

void GKPenaltyDive_GetCellOffset(int cell, float *outZ, float *outHeight)
{
    const bool ok = cell >= 0 && cell < GKPENALTYDIVE_CELLS;
    if (outZ) *outZ = ok ? kCellOffsets[cell][0] : 0.0f;
    if (outHeight) *outHeight = ok ? kCellOffsets[cell][1] : 0.0f;
}

int GKPenaltyDive_PickFromList(const int32_t *list, int count)
{
    int n = 0;
    while (list && n < count && list[n] != -1) n++;
    if (n == 0) return GKPENALTYDIVE_EMPTY_LIST_ANIM;
    return list[Random_Get(kRandomGenerator) % (uint32_t)n];
}

int GKPenaltyDive_IsGuessRight(int *keeperZone, int shotZone, int hasExtraMan)
{
    if (!keeperZone) return 0;
    const int k = *keeperZone;
    bool right = k == shotZone;
    if (!hasExtraMan && shotZone == GKPENALTYZONE_SIDE_A_LOW && k >= GKPENALTYZONE_SIDE_A_LOW &&
        k <= GKPENALTYZONE_SIDE_A_HIGH)
        right = true;
    else if (!hasExtraMan && shotZone == GKPENALTYZONE_SIDE_B_LOW && k >= GKPENALTYZONE_SIDE_B_LOW &&
             k <= GKPENALTYZONE_SIDE_B_HIGH)
        right = true;
    else if ((shotZone == GKPENALTYZONE_CENTRE_LOW || shotZone == GKPENALTYZONE_CENTRE_MIDDLE) &&
             (k == GKPENALTYZONE_CENTRE_LOW || k == GKPENALTYZONE_CENTRE_MIDDLE))
        right = true;
    if (right) *keeperZone = shotZone;
    return right ? 1 : 0;
}

int GKPenaltyDive_RollSave(int shootout, float power, float rating)
{
    if (shootout) return power < GKPENALTYDIVE_SHOOTOUT_POWER ? 1 : 0;
    const float chance = rating * 0.01f * (GKPENALTYDIVE_POWER_WEIGHT_A - GKPENALTYDIVE_POWER_WEIGHT_B * power);
    return Geom_RandFloat(0.0f, 1.0f) <= chance ? 1 : 0;
}

float GKPenaltyDive_GetRating(int team)
{
    if (!ValidTeam(team)) return 0.0f;
    if (!g_tweak.simpleGk) return (float)MatchPlayer_GetAttribute(team, kKeeperSlot, kAttrRating);
    int sum = 0;
    for (int a : kAttrSimple) sum += MatchPlayer_GetAttribute(team, kKeeperSlot, a);
    return (float)sum / 4.0f;
}

int GKPenaltyDive_ZoneSide(int zone)
{
    if (zone >= GKPENALTYZONE_SIDE_A_LOW && zone <= GKPENALTYZONE_SIDE_A_HIGH) return GKPENALTYSIDE_A;
    if (zone >= GKPENALTYZONE_SIDE_B_LOW && zone <= GKPENALTYZONE_SIDE_B_HIGH) return GKPENALTYSIDE_B;
    return GKPENALTYSIDE_NONE;
}

int GKPenaltyDive_NeedsMirror(int contactSide, int zone)
{
    const int side = GKPenaltyDive_ZoneSide(zone);
    return side != GKPENALTYSIDE_NONE && contactSide != side ? 1 : 0;
}

int GKPenaltyDive_IsReleasing(int) { return 0; }
int GKPenaltyDive_IsKeeperPenaltyTaker(int) { return 0; }

void GKPenaltyDive_TakeChain(ActionPlan *plan, Footballer *keeper)
{
    if (!plan || !keeper) return;
    const int team = Footballer_GetTeam(keeper);
    if (!ValidTeam(team)) return;
    plan->chain = s.chains[team];
    plan->flags &= (uint16_t)~ACTIONPLAN_HAS_MODE;
    ActionChain_Clear(&s.chains[team]);
}
