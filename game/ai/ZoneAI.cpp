/*
 * Keeps a rectangle per man, stored as four pitch corners, and answers whether a point lies in it.
 * A build works in the team's attack frame, takes the nearest linked spots as bounds, opens the
 * outer sides and turns the result back to the pitch. Spots, groups, links and line flags come
 * from TeamShape and TeamRoles, so those must be current before a build. ZoneAI_Init builds both
 * teams, and later updates rebuild one team in turn.
 */
#include "game/ai/ZoneAI.h"

#include "game/ai/TeamRoles.h"
#include "game/ai/TeamShape.h"
#include "game/match/MatchEntities.h"

namespace {

constexpr int TEAMS = 2;
constexpr int MEN = 11;
constexpr float kHalfLength = 52.46f;
constexpr float kHalfWidth = 34.8025f;

struct State {
    Vector4 zones[TEAMS][MEN][4];
    int nextTeam;
};

State s{};

bool TeamOk(int team) { return team >= 0 && team < TEAMS; }
bool ManOk(int man) { return man >= 0 && man < MEN; }
bool Active(int team, int man) { return TeamShape_GetActiveGroup(team, man) != kTeamShapeNoGroup; }

// Men without an active group are passed over and keep the zone they had. A zero attack sign
// counts as +1.
void BuildTeam(int team)
{
    const int sign = MatchEntities_GetAttackSign(team) < 0 ? -1 : 1;
    for (int m = 0; m < MEN; m++)
        if (Active(team, m)) ZoneAI_BuildZone(m, team, sign);
}

// The spot of a man in his team's attack frame.
Vector4 SpotInFrame(int team, int man, int sign)
{
    Vector4 spot;
    TeamShape_GetManSpot(&spot, team, man);
    // A half turn about the centre, which is its own inverse; negating x alone would mirror left
    // and right.
    if (sign < 0) {
        spot.x = -spot.x;
        spot.z = -spot.z;
    }
    return spot;
}

} // namespace

int ZoneAI_AreLinesCompatible(int g, int h)
{
    // The answer depends on who asks: DEF accepts FB, but FB rejects DEF, so a linked DEF man
    // bounds an FB man's depth while the FB man bounds his width.
    switch (g) {
    case SHAPE_GROUP_SW:
    case SHAPE_GROUP_DEF:
    case SHAPE_GROUP_FB:
        return h == SHAPE_GROUP_SW || h == SHAPE_GROUP_FB || h == SHAPE_GROUP_WB || h == g;
    case SHAPE_GROUP_WB:
        return h == SHAPE_GROUP_DEF || h == SHAPE_GROUP_DEFMID || h == SHAPE_GROUP_MID || h == SHAPE_GROUP_WB;
    case SHAPE_GROUP_DEFMID:
    case SHAPE_GROUP_MID:
    case SHAPE_GROUP_WIDEMID:
        return h == SHAPE_GROUP_WB || h == SHAPE_GROUP_DEFMID || h == SHAPE_GROUP_MID || h == SHAPE_GROUP_WIDEMID;
    case SHAPE_GROUP_ATTMID:
        return h == SHAPE_GROUP_ATTMID;
    case SHAPE_GROUP_WIDEATT:
    case SHAPE_GROUP_ATT:
        return h == SHAPE_GROUP_WIDEATT || h == SHAPE_GROUP_ATT;
    default:
        return h == g;
    }
}

void ZoneAI_Init()
{
    BuildTeam(0);
    BuildTeam(1);
    s.nextTeam = 0;
}

void ZoneAI_Reset() { s = State{}; }

void ZoneAI_Update()
{
    const int t = s.nextTeam;
    BuildTeam(t);
    s.nextTeam = 1 - t;
}

void ZoneAI_BuildZone(int man, int team, int attackSign)
{
    if (!TeamOk(team) || !ManOk(man)) return;
    const int sign = attackSign < 0 ? -1 : 1;
    const int group = TeamShape_GetPositionGroup(team, man);
    const Vector4 S = SpotInFrame(team, man, sign);
    int linked[MEN];
    const int n = TeamRoles_ListLinked(linked, team, man);
    const TeamRolesManFlags flags = TeamRoles_GetManFlags(team, man);

    // The nearest linked spots on each side: men of a compatible line bound
    // the width, men of other lines the depth.
    bool haveZMax = false, haveZMin = false, haveXMax = false, haveXMin = false;
    // Each side starts at the man's own spot and stays there if no linked man lies beyond it and
    // no later step opens it. From z 5 with compatible men at 12 and 20, zMax becomes 12 and zMin
    // stays 5. The have flags let the first candidate in, which could not beat the starting value.
    float zMax = S.z, zMin = S.z, xMax = S.x, xMin = S.x;
    for (int i = 0; i < n; i++) {
        const Vector4 P = SpotInFrame(team, linked[i], sign);
        if (ZoneAI_AreLinesCompatible(group, TeamShape_GetPositionGroup(team, linked[i]))) {
            if (P.z > S.z && (!haveZMax || P.z < zMax)) {
                zMax = P.z;
                haveZMax = true;
            }
            if (P.z < S.z && (!haveZMin || P.z > zMin)) {
                zMin = P.z;
                haveZMin = true;
            }
        } else {
            if (P.x > S.x && (!haveXMax || P.x < xMax)) {
                xMax = P.x;
                haveXMax = true;
            }
            if (P.x < S.x && (!haveXMin || P.x > xMin)) {
                xMin = P.x;
                haveXMin = true;
            }
        }
    }
    // The flags come after the search so that an open side overrides any neighbour found.
    if (flags.firstInLine) zMax = kHalfWidth;
    if (flags.lastInLine) zMin = -kHalfWidth;
    // A striker's zone always reaches the long axis.
    if (group == SHAPE_GROUP_ATT) {
        if (zMax < 0.0f) zMax = 0.0f;
        if (zMin > 0.0f) zMin = 0.0f;
    }
    if (flags.attacker) xMax = kHalfLength;
    if (flags.backLine) xMin = -kHalfLength;
    // Negating swaps the ends, so the old maxima are saved first: xMin 10 and xMax 30 become -30
    // and -10.
    if (sign < 0) {
        const float x = xMax, z = zMax;
        xMax = -xMin;
        xMin = -x;
        zMax = -zMin;
        zMin = -z;
    }
    Vector4 *zone = s.zones[team][man];
    zone[ZONEAI_CORNER_XMAX_ZMAX] = Vector4{xMax, 0.0f, zMax, 0.0f};
    zone[ZONEAI_CORNER_XMAX_ZMIN] = Vector4{xMax, 0.0f, zMin, 0.0f};
    zone[ZONEAI_CORNER_XMIN_ZMAX] = Vector4{xMin, 0.0f, zMax, 0.0f};
    zone[ZONEAI_CORNER_XMIN_ZMIN] = Vector4{xMin, 0.0f, zMin, 0.0f};
}

int ZoneAI_IsInZone(const Vector4 *position, int team, int man)
{
    if (!position || !TeamOk(team) || !ManOk(man)) return 0;
    const Vector4 *zone = s.zones[team][man];
    // Two opposite corners carry all four limits; height is ignored.
    const float xMax = zone[ZONEAI_CORNER_XMAX_ZMAX].x, zMax = zone[ZONEAI_CORNER_XMAX_ZMAX].z;
    const float xMin = zone[ZONEAI_CORNER_XMIN_ZMIN].x, zMin = zone[ZONEAI_CORNER_XMIN_ZMIN].z;
    return (position->x >= xMin && position->x <= xMax && position->z >= zMin && position->z <= zMax) ? 1 : 0;
}

int ZoneAI_IsManInOwnZone(int team, int man)
{
    if (!TeamOk(team) || !ManOk(man)) return 0;
    Vector4 pos;
    MatchEntities_GetManPosition(&pos, team, man);
    return ZoneAI_IsInZone(&pos, team, man);
}

void ZoneAI_GetCorner(Vector4 *out, int team, int man, int corner)
{
    if (!out) return;
    if (!TeamOk(team) || !ManOk(man) || corner < 0 || corner > 3) {
        *out = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
        return;
    }
    *out = s.zones[team][man][corner];
}

int ZoneAI_GetNextTeam() { return s.nextTeam; }
