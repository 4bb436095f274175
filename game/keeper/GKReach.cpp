/*
 * Builds, for both teams, a scaled copy of the reach record of each listed save and clamps points
 * into the box it spans. GKReach_BuildTeam copies fresh records, turns the keeper's attributes
 * into factors, scales the high factors and derives the two corners that GKReach_Test reads.
 * GKReach_Init has to run first, because the id list it fills decides which animation stands
 * behind each record. Scaling works in place, so a build starts from a new copy or the factors
 * would compound.
 */
#include "game/keeper/GKReach.h"

#include "game/characters/AnimInfo.h"
#include "game/common/Tweak.h"
#include "game/data/MatchPlayer.h"
#include "game/keeper/GKAction.h"
#include "game/keeper/GKSaveDecision.h"
#include "game/match/MatchEntities.h"

#include <cmath>
#include <initializer_list>

namespace {

// Ids 1826 and 1832 also appear in kCategory2; this list is searched first, so they count as
// category 1.
const int kCategory1[] = {1458, 1459, 1460, 1464, 1465, 1466, 1473, 1474, 1475, 1826, 1827, 1828, 1832, 1833, 1834};
const int kCategory0[] = {402,  405,  420,  421,  425,  443,  444,  446,  447,  452,
                          453,  466,  473,  1402, 1403, 1409, 1411, 1412, 1413, 1414};
const int kCategory2[] = {1461, 1467, 1470, 1476, 1479, 1482, 1484, 1490, 1493, 1820, 1826, 1829, 1832};
constexpr int kUnscaled = 1487;

struct State {
    int32_t ids[GKREACH_SAVES];
    // Share of the reach kept at factor 0, per category. GKReach_Init sets all four to zero, which
    // leaves the reach proportional to the factor.
    float categoryScale[4];
    ActionAnimData records[2][GKREACH_SAVES];
    int keeper[2] = {-1, -1};
    int initialised;
} s;

template <size_t N> bool In(const int (&list)[N], int id)
{
    for (int v : list)
        if (v == id) return true;
    return false;
}

bool Valid(int team, int save) { return MatchEntities_IsValidTeam(team) && save >= 0 && save < GKREACH_SAVES; }

// Keeper saves take their contact offset from the save table, other animations from contact1 in
// the bank. When the bank has no entry the offset stays at the origin.
Vector4 ContactOffset(int animId)
{
    Vector4 o{0.0f, 0.0f, 0.0f, 1.0f};
    if (GKAction_IsSaveAnim(animId)) {
        GKAction_GetSaveAnimInfo(animId, &o, nullptr);
        return o;
    }
    AnimInfo info;
    if (AnimBank_GetInfo(&info, animId)) o = info.contact1;
    return o;
}

void FinishTeam(int team)
{
    for (int i = 0; i < GKREACH_SAVES; i++) GKReach_FinishRecord(team, i);
}

} // namespace

void GKReach_Init()
{
    s.initialised = 0;
    KeeperSaveList list;
    AnimProp_CopyKeeperSaveList(&list);
    // The ids must be in place before the builds below, which look up both records and contact
    // offsets through them.
    for (int i = 0; i < GKREACH_SAVES; i++) s.ids[i] = list.animIds[i];
    for (float &k : s.categoryScale) k = 0.0f;
    GKReach_BuildTeam(0);
    GKReach_BuildTeam(1);
    FinishTeam(0);
    FinishTeam(1);
    s.initialised = 1;
}

void GKReach_Reset()
{
    s.initialised = 0;
    s.keeper[0] = s.keeper[1] = -1;
}

void GKReach_Rebuild()
{
    GKReach_BuildTeam(0);
    GKReach_BuildTeam(1);
    FinishTeam(0);
    FinishTeam(1);
}

int GKReach_GetCategory(int animId)
{
    if (In(kCategory1, animId)) return GKREACH_CATEGORY_1;
    if (In(kCategory0, animId)) return GKREACH_CATEGORY_0;
    if (In(kCategory2, animId)) return GKREACH_CATEGORY_2;
    if (animId == kUnscaled) return GKREACH_CATEGORY_NONE;
    return GKREACH_CATEGORY_3;
}

void GKReach_ComputeFactors(int team, GKReachFactors *out)
{
    if (!out) return;
    // Attributes 80 and 70 for 13 and 16 give a0 = 75; with a1 = 60 and a2 = 90 the mean in a[3]
    // is 75.
    float a0 = (float)(MatchPlayer_GetAttribute(team, 0, 13) + MatchPlayer_GetAttribute(team, 0, 16)) / 2.0f;
    float a1 = (float)MatchPlayer_GetAttribute(team, 0, 17);
    float a2 = (float)MatchPlayer_GetAttribute(team, 0, 14);
    if (g_tweak.simpleGk) a0 = a1 = a2 = (float)GKSaveDecision_AverageKeeperAttr(team);
    out->a[0] = a0;
    out->a[1] = a1;
    out->a[2] = a2;
    out->a[3] = (a0 + a1 + a2) * 0.33333334f;
}

void GKReach_ScaleRecords(int team, const GKReachFactors *factors, ActionAnimData *records, const int32_t *ids)
{
    if (!MatchEntities_IsValidTeam(team) || !factors || !records || !ids) return;
    const float attr13 = (float)MatchPlayer_GetAttribute(team, 0, 13);
    const float level = g_tweak.shotStoppingLevel;
    for (int i = 0; i < GKREACH_SAVES; i++) {
        const int cat = GKReach_GetCategory(ids[i]);
        if (cat == GKREACH_CATEGORY_NONE) continue;
        const float k = s.categoryScale[cat];
        // Blends from k at factor 0 up to 1 at factor 100: k = 0.5 and factor 60 give 0.5 + 0.5 *
        // 0.6 = 0.8, while k = 0 gives 0.6.
        float c = k + (1.0f - k) * factors->a[cat] * 0.01f;
        c = c < 0.0f ? 0.0f : (c > 1.0f ? 1.0f : c);
        // Attribute 13 counts here for every scaled category, on top of its part in a[0]. With c =
        // 0.75, attribute 80 and level 100, f is 0.75 * 0.8 * 1 = 0.6.
        const float f = c * attr13 * 0.01f * level * 0.01f;
        ActionAnimData &r = records[i];
        // The low factor is the floor, so a weak keeper's box shrinks but does not turn inside
        // out: 2.0 * 0.6 = 1.2 becomes 1.4 when the low factor is 1.4. Height is left alone, so y
        // reach does not depend on attributes.
        r.highFactorX = std::fmax(r.highFactorX * f, r.lowFactorX);
        r.highFactorZ = std::fmax(r.highFactorZ * f, r.lowFactorZ);
    }
}

void GKReach_BuildTeam(int team)
{
    if (!MatchEntities_IsValidTeam(team)) return;
    s.keeper[team] = MatchPlayer_GetPlayerId(team, 0);
    for (int i = 0; i < GKREACH_SAVES; i++) ActionAnimData_Get(s.ids[i], &s.records[team][i]);
    GKReachFactors f;
    GKReach_ComputeFactors(team, &f);
    GKReach_ScaleRecords(team, &f, s.records[team], s.ids);
    FinishTeam(team);
}

void GKReach_RebuildTeam(int team)
{
    if (!MatchEntities_IsValidTeam(team)) return;
    GKReach_BuildTeam(team);
    FinishTeam(team);
}

void GKReach_FinishRecord(int team, int save)
{
    if (!Valid(team, save)) return;
    ActionAnimData &r = s.records[team][save];
    const Vector4 o = ContactOffset(s.ids[save]);
    // Both corners take z as a magnitude, so the box is measured to one side and GKReach_Test
    // mirrors it for the other.
    r.lowCorner = Vector4{o.x * r.lowFactorX, o.y * r.lowFactorY, std::fabs(o.z * r.lowFactorZ), o.w * r.lowFactorW};
    r.highCorner =
        Vector4{o.x * r.highFactorX, o.y * r.highFactorY, std::fabs(o.z * r.highFactorZ), o.w * r.highFactorW};
    // A save whose contact lies straight ahead would get a box with no width; the bare factor then
    // serves as its sideways extent.
    if (r.highCorner.z <= 0.000001f) r.highCorner.z = r.highFactorZ;
}

int GKReach_Test(int team, int save, int axes, Vector4 *p)
{
    if (!Valid(team, save) || !p) return 0;
    const ActionAnimData &r = s.records[team][save];
    const Vector4 &a = r.highCorner, &b = r.lowCorner;
    const bool wasNonNegative = p->z >= 0.0f;
    int clamped = 0;
    // One axis: clamp into the box between the corners. The corners' side
    // (z) follows the point's, so a box measured to one side serves both.
    auto clampAxis = [&clamped](float *v, float c0, float c1) {
        const float lo = c0 < c1 ? c0 : c1, hi = c0 < c1 ? c1 : c0;
        if (*v < lo) {
            *v = lo;
            clamped = 1;
        } else if (*v > hi) {
            *v = hi;
            clamped = 1;
        }
    };
    if (axes & GKREACH_AXIS_X) clampAxis(&p->x, a.x, b.x);
    if (axes & GKREACH_AXIS_Y) clampAxis(&p->y, a.y, b.y);
    if (axes & GKREACH_AXIS_Z) {
        const float side = p->z;
        // A corner changes sign when it lies on the other side from the point. For z = -2.5 and
        // corners 2.0 and 0.5 the range becomes -2.0 to -0.5, so the point is clamped to -2.0 and
        // the result is 1.
        const float az = (a.z > 0.0f && side < 0.0f) || (a.z < 0.0f && side > 0.0f) ? -a.z : a.z;
        const float bz = (b.z > 0.0f && side < 0.0f) || (b.z < 0.0f && side > 0.0f) ? -b.z : b.z;
        clampAxis(&p->z, az, bz);
    }
    if ((wasNonNegative && p->z <= 0.0f) || (!wasNonNegative && p->z >= 0.0f)) p->z = -p->z;
    return clamped;
}

int GKReach_IsReady() { return 1; }
int GKReach_IsInitialised() { return s.initialised; }

const ActionAnimData *GKReach_GetRecord(int team, int save) { return Valid(team, save) ? &s.records[team][save] : nullptr; }

int GKReach_GetTeamKeeper(int team) { return MatchEntities_IsValidTeam(team) ? s.keeper[team] : -1; }
