/*
 * Works out which team-mates belong together and stores it as three 11 x 11 matrices and a set of
 * flags per team. A rebuild clears the team, sets the flags, then fills the matrices in order:
 * links from line neighbours and facing lines, support as a copy of the links with additions, and
 * role pairs from the roles alone. The lines, roles and active groups are read from the team
 * shape, so its records must be current first. The getters read the stored result and compute no
 * pairs.
 */
#include "game/ai/TeamRoles.h"

#include "game/ai/TeamShape.h"
#include "game/match/MatchEntities.h"

namespace {

constexpr int TEAMS = 2;
constexpr int MEN = 11;
constexpr int LINE = 6;

struct TeamPairs {
    int linkPairs[MEN][MEN];
    int supportPairs[MEN][MEN];
    int rolePairs[MEN][MEN];
    TeamRolesManFlags flags[MEN];
};

struct State {
    TeamPairs team[TEAMS];
    int initialised;
};

State s{};

// Links between two consecutive lines of b and h men (1..5 each), as the
// (place, place) pairs that face each other; lines of six have none.
const char *const kLinks[5][5] = {
    {"11", "11 12", "11 12 13", "12 13", "12 13 14"},
    {"11 21", "11 12 21 22", "11 12 22 23", "11 12 13 22 23 24", "11 12 13 23 24 25"},
    {"11 21 31", "11 21 22 32", "11 12 21 22 23 32 33", "11 12 22 23 33 34 35", "11 12 13 22 23 24 33 34 35"},
    {"21 31", "11 21 22 31 32 42", "11 21 22 32 33 43", "11 12 21 22 23 32 33 34 43 44", "11 12 22 23 33 34 44 45"},
    {"21 31 41", "11 21 31 32 42 52", "11 21 22 31 32 33 42 43 52", "11 21 22 32 33 43 44 54",
     "11 12 21 22 23 32 33 34 43 44 45 54 55"},
};

bool TeamOk(int team) { return team >= 0 && team < TEAMS; }
bool ManOk(int man) { return man >= 0 && man < MEN; }
bool Active(int team, int man) { return ManOk(man) && TeamShape_GetActiveGroup(team, man) != kTeamShapeNoGroup; }

// Links the active men of two lines by their places, partners only.
void LinkLines(int matrix[MEN][MEN], int team, int groupI, int groupJ, bool everyPair)
{
    int lineI[LINE], lineJ[LINE];
    TeamShape_GetLine(lineI, team, groupI);
    TeamShape_GetLine(lineJ, team, groupJ);
    const int b = TeamShape_CountLineMen(team, groupI), h = TeamShape_CountLineMen(team, groupJ);
    for (int i = 0; i < LINE; i++) {
        const int e = lineI[i];
        if (!Active(team, e)) continue;
        const int g = TeamShape_GetLineIndex(team, e);
        for (int j = 0; j < LINE; j++) {
            const int f = lineJ[j];
            if (!Active(team, f) || f == e) continue;
            // everyPair bypasses the place table, so a man of one line can link with each man of
            // the other.
            if (!everyPair && !TeamRoles_LineLink(b, h, g, TeamShape_GetLineIndex(team, f))) continue;
            // The partner test is not symmetric (a man near his spot drops one far from his, not
            // the reverse), so both directions must hold before the mutual link is set.
            if (!TeamShape_ArePartners(team, e, f) || !TeamShape_ArePartners(team, f, e)) continue;
            matrix[e][f] = matrix[f][e] = 1;
        }
    }
}

bool SameLine(int team, int groupA, int groupB)
{
    int a[LINE], b[LINE];
    TeamShape_GetLine(a, team, groupA);
    TeamShape_GetLine(b, team, groupB);
    // Groups that share a line hold the same men in the same order, since the shape table repeats
    // the row for each of them, so an entry by entry comparison is enough.
    for (int i = 0; i < LINE; i++)
        if (a[i] != b[i]) return false;
    return true;
}

// The next group after `group` (WB skipped) whose line has men, -1 none.
int NextManned(int team, int group)
{
    for (int j = group + 1; j <= SHAPE_GROUP_ATT; j++)
        if (j != SHAPE_GROUP_WB && TeamShape_CountLineMen(team, j) > 0) return j;
    return -1;
}

int List(const int matrix[MEN][MEN], int out[11], int man, bool withSelf)
{
    int n = 0;
    for (int i = 0; i < MEN; i++) out[i] = -1;
    if (!ManOk(man)) return 0;
    for (int m = 0; m < MEN; m++) {
        if (m == man && !withSelf) continue;
        if (matrix[man][m]) out[n++] = m;
    }
    return n;
}

} // namespace

int TeamRoles_LineLink(int b, int h, int g, int k)
{
    if (b < 1 || b > 5 || h < 1 || h > 5 || g < 1 || g > b || k < 1 || k > h) return 0;
    // Each pair is two digits, own place then facing place, with a blank between pairs. For 4 men
    // behind 2 the text is 11 21 22 31 32 42, so place 2 links with 1 and 2 while place 1 links
    // with 1 only. After the last pair the step is 2, which lands on the terminator and ends the
    // loop.
    for (const char *p = kLinks[b - 1][h - 1]; p[0] && p[1]; p += (p[2] ? 3 : 2))
        if (p[0] - '0' == g && p[1] - '0' == k) return 1;
    return 0;
}

void TeamRoles_Init()
{
    s.initialised = 1;
    TeamRoles_RebuildTeam(0);
    TeamRoles_RebuildTeam(1);
}

void TeamRoles_Reset() { s.initialised = 0; }
int TeamRoles_IsInitialised() { return s.initialised; }

void TeamRoles_Tick()
{
    TeamRoles_RebuildTeam(0);
    TeamRoles_RebuildTeam(1);
}

void TeamRoles_RebuildTeam(int team)
{
    if (!TeamOk(team)) return;
    // Needed before a rebuild: TeamRoles_BuildPairs only sets link entries to 1 and skips inactive
    // men for role pairs, so old entries would otherwise survive.
    s.team[team] = TeamPairs{};
    TeamRoles_SetManFlags(team);
    TeamRoles_BuildPairs(team);
}

void TeamRoles_SetManFlags(int team)
{
    if (!TeamOk(team)) return;
    for (int m = 0; m < MEN; m++) {
        TeamRolesManFlags &f = s.team[team].flags[m];
        f = TeamRolesManFlags{};
        if (!Active(team, m)) continue;
        const int g = TeamShape_GetPositionGroup(team, m);
        f.firstInLine = TeamShape_GetLineFirstMan(team, g) == m;
        f.lastInLine = TeamShape_GetLineLastMan(team, g) == m;
        f.backLine = g == SHAPE_GROUP_KEEPER || g == SHAPE_GROUP_SW || g == SHAPE_GROUP_DEF;
        f.attacker = g == SHAPE_GROUP_ATTMID || g == SHAPE_GROUP_ATT;
    }
}

void TeamRoles_BuildPairs(int team)
{
    if (!TeamOk(team)) return;
    TeamPairs &t = s.team[team];
    // Neighbours along a line.
    for (int a = 0; a < MEN; a++)
        for (int b = 0; b < MEN; b++)
            if (a != b && Active(team, a) && Active(team, b) && TeamShape_AreLineNeighbours(team, a, b))
                t.linkPairs[a][b] = t.linkPairs[b][a] = 1;
    // Each line with the next manned line in front of it; two groups that
    // share one line are one line.
    int pairI[SHAPE_GROUP_ATT + 1], pairJ[SHAPE_GROUP_ATT + 1], pairs = 0;
    for (int i = SHAPE_GROUP_SW; i <= SHAPE_GROUP_ATTMID; i++) {
        if (i == SHAPE_GROUP_WB || TeamShape_CountLineMen(team, i) == 0) continue;
        const int j = NextManned(team, i);
        // Where several groups share a line, only the last of them links forward: with groups 1, 2
        // and 3 on one line, 1 and 2 find the same line next and are skipped, and 3 goes on to the
        // next manned line.
        if (j < 0 || SameLine(team, i, j)) continue;
        LinkLines(t.linkPairs, team, i, j, false);
        pairI[pairs] = i;
        pairJ[pairs++] = j;
    }
    // A holding midfield line between them still leaves the back line and
    // the midfield facing each other.
    if (TeamShape_CountLineMen(team, SHAPE_GROUP_DEFMID) > 0)
        LinkLines(t.linkPairs, team, SHAPE_GROUP_DEF, SHAPE_GROUP_MID, false);

    // Support starts as a copy of the links, and what is added below stays out of the link matrix.
    for (int a = 0; a < MEN; a++)
        for (int b = 0; b < MEN; b++) t.supportPairs[a][b] = (Active(team, a) && Active(team, b)) ? t.linkPairs[a][b] : 0;
    // Lines of very different sizes: everyone of the one supports everyone
    // of the other, wing-backs aside.
    for (int p = 0; p < pairs; p++) {
        const int b = TeamShape_CountLineMen(team, pairI[p]), h = TeamShape_CountLineMen(team, pairJ[p]);
        // Five men facing two differ by 3 and support each other across the board, subject to the
        // tests below; four facing two differ by 2 and keep the links only.
        if (b - h <= 2 && h - b <= 2) continue;
        int lineI[LINE], lineJ[LINE];
        TeamShape_GetLine(lineI, team, pairI[p]);
        TeamShape_GetLine(lineJ, team, pairJ[p]);
        for (int i = 0; i < LINE; i++) {
            const int e = lineI[i];
            if (!Active(team, e) || TeamShape_GetActiveRole(team, e) == SHAPE_ROLE_WING_BACK) continue;
            for (int j = 0; j < LINE; j++) {
                const int f = lineJ[j];
                if (!Active(team, f) || f == e) continue;
                if (!TeamShape_ArePartners(team, e, f) || !TeamShape_ArePartners(team, f, e)) continue;
                t.supportPairs[e][f] = t.supportPairs[f][e] = 1;
            }
        }
    }
    // An attacking midfielder in the shape: the midfield (or the holding
    // line when there is none) supports the forwards.
    if (TeamShape_CountLineMen(team, SHAPE_GROUP_ATTMID) > 0) {
        const int mid = TeamShape_CountLineMen(team, SHAPE_GROUP_MID) > 0 ? SHAPE_GROUP_MID : SHAPE_GROUP_DEFMID;
        // With one forward the place table is bypassed, so each midfielder who is his partner
        // supports him.
        const bool lone = TeamShape_CountLineMen(team, SHAPE_GROUP_ATT) == 1;
        LinkLines(t.supportPairs, team, mid, SHAPE_GROUP_ATT, lone);
    }
    for (int a = 0; a < MEN; a++) {
        if (!Active(team, a)) continue;
        const int ra = TeamShape_GetRole(team, a);
        for (int b = 0; b < MEN; b++) {
            if (b == a || !Active(team, b)) continue;
            const int rb = TeamShape_GetRole(team, b);
            // Directed, unlike the other two matrices: a keeper's or defender's row names the man
            // ahead of him, but that man's row does not name him in return. Two wide midfielders
            // name each other.
            const bool pair = (ra == SHAPE_ROLE_KEEPER && !TeamShape_IsDefenderRole(rb)) ||
                              (ra == SHAPE_ROLE_WIDE_MID && rb == SHAPE_ROLE_WIDE_MID) ||
                              (TeamShape_IsDefenderRole(ra) &&
                               (rb == SHAPE_ROLE_WIDE_MID || rb == SHAPE_ROLE_STRIKER || rb == SHAPE_ROLE_WIDE_ATTACKER));
            t.rolePairs[a][b] = pair ? 1 : 0;
        }
    }
}

int TeamRoles_IsLinked(int team, int a, int b)
{
    return (TeamOk(team) && ManOk(a) && ManOk(b)) ? s.team[team].linkPairs[a][b] : 0;
}

int TeamRoles_IsSupport(int team, int a, int b)
{
    return (TeamOk(team) && ManOk(a) && ManOk(b)) ? s.team[team].supportPairs[a][b] : 0;
}

int TeamRoles_IsRolePair(int team, int a, int b)
{
    return (TeamOk(team) && ManOk(a) && ManOk(b)) ? s.team[team].rolePairs[a][b] : 0;
}

int TeamRoles_ListLinked(int out[11], int team, int man)
{
    // A bad team passes man -1, which makes List return 0 with out all -1 before the matrix is
    // read; team 0's matrix merely serves as a valid array to pass.
    return List(s.team[TeamOk(team) ? team : 0].linkPairs, out, TeamOk(team) ? man : -1, false);
}

int TeamRoles_ListSupport(int out[11], int team, int man)
{
    return List(s.team[TeamOk(team) ? team : 0].supportPairs, out, TeamOk(team) ? man : -1, true);
}

int TeamRoles_ListRolePairs(int out[11], int team, int man)
{
    return List(s.team[TeamOk(team) ? team : 0].rolePairs, out, TeamOk(team) ? man : -1, true);
}

TeamRolesManFlags TeamRoles_GetManFlags(int team, int man)
{
    if (!TeamOk(team) || !ManOk(man)) return TeamRolesManFlags{};
    return s.team[team].flags[man];
}
