#include "game/ai/TeamShape.h"

#include <cmath>

#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"

const int kShapeRoleTable[24][11] = {
    {0, 1, 3, 3, 1, 7, 6, 6, 7, 9, 9},   {0, 1, 3, 3, 1, 6, 6, 10, 9, 9, 10}, {0, 1, 3, 3, 1, 6, 6, 8, 10, 9, 10},
    {0, 1, 3, 3, 1, 7, 6, 6, 7, 8, 9},   {0, 3, 3, 3, 5, 5, 7, 6, 7, 9, 9},   {0, 1, 3, 3, 1, 2, 7, 6, 6, 7, 9},
    {0, 3, 3, 3, 7, 6, 6, 7, 10, 9, 10}, {0, 1, 3, 3, 3, 1, 2, 6, 6, 6, 9},   {0, 1, 3, 3, 1, 2, 6, 6, 10, 9, 10},
    {0, 1, 3, 3, 1, 2, 6, 6, 8, 9, 9},   {0, 1, 3, 1, 2, 7, 6, 6, 7, 9, 9},   {0, 3, 3, 3, 5, 5, 8, 10, 9, 9, 10},
    // Position groups.
    {0, 3, 2, 2, 3, 7, 6, 6, 7, 10, 10}, {0, 3, 2, 2, 3, 6, 6, 9, 10, 10, 9}, {0, 3, 2, 2, 3, 6, 6, 8, 9, 10, 9},
    {0, 3, 2, 2, 3, 7, 6, 6, 7, 8, 10},  {0, 2, 2, 2, 5, 5, 7, 6, 7, 10, 10}, {0, 3, 2, 2, 3, 1, 7, 6, 6, 7, 10},
    {0, 2, 2, 2, 7, 6, 6, 7, 9, 10, 9},  {0, 3, 2, 2, 2, 3, 1, 6, 6, 6, 10},  {0, 3, 2, 2, 3, 1, 6, 6, 9, 10, 9},
    {0, 3, 2, 2, 3, 1, 6, 6, 8, 10, 10}, {0, 3, 2, 3, 1, 7, 6, 6, 7, 10, 10}, {0, 2, 2, 2, 5, 5, 8, 9, 10, 10, 9},
};

#define E {-1, -1, -1, -1, -1, -1}
const int kShapeLineTable[12][11][6] = {
    {{0, -1, -1, -1, -1, -1}, E, {1, 2, 3, 4, -1, -1}, {1, 2, 3, 4, -1, -1}, E, E, {5, 6, 7, 8, -1, -1},
     {5, 6, 7, 8, -1, -1}, E, E, {9, 10, -1, -1, -1, -1}},
    {{0, -1, -1, -1, -1, -1}, E, {1, 2, 3, 4, -1, -1}, {1, 2, 3, 4, -1, -1}, E, E, {5, 6, -1, -1, -1, -1}, E, E,
     {7, 8, 9, 10, -1, -1}, {7, 8, 9, 10, -1, -1}},
    {{0, -1, -1, -1, -1, -1}, E, {1, 2, 3, 4, -1, -1}, {1, 2, 3, 4, -1, -1}, E, E, {5, 6, -1, -1, -1, -1}, E,
     {7, -1, -1, -1, -1, -1}, {8, 9, 10, -1, -1, -1}, {8, 9, 10, -1, -1, -1}},
    {{0, -1, -1, -1, -1, -1}, E, {2, 3, 4, 1, -1, -1}, {2, 3, 4, 1, -1, -1}, E, E, {6, 7, 8, 5, -1, -1},
     {6, 7, 8, 5, -1, -1}, {9, -1, -1, -1, -1, -1}, E, {10, -1, -1, -1, -1, -1}},
    {{0, -1, -1, -1, -1, -1}, E, {1, 2, 3, -1, -1, -1}, E, E, {6, 4, 7, 5, 8, -1}, {6, 4, 7, 5, 8, -1},
     {6, 4, 7, 5, 8, -1}, E, E, {9, 10, -1, -1, -1, -1}},
    {{0, -1, -1, -1, -1, -1}, {1, 2, 5, 3, 4, -1}, {1, 2, 5, 3, 4, -1}, {1, 2, 5, 3, 4, -1}, E, E,
     {6, 7, 8, 9, -1, -1}, {6, 7, 8, 9, -1, -1}, E, E, {10, -1, -1, -1, -1, -1}},
    {{0, -1, -1, -1, -1, -1}, E, {1, 2, 3, -1, -1, -1}, E, E, E, {4, 5, 6, 7, -1, -1}, {4, 5, 6, 7, -1, -1}, E,
     {8, 9, 10, -1, -1, -1}, {8, 9, 10, -1, -1, -1}},
    {{0, -1, -1, -1, -1, -1}, {1, 2, 3, 6, 4, 5}, {1, 2, 3, 6, 4, 5}, {1, 2, 3, 6, 4, 5}, E, E,
     {7, 8, 9, -1, -1, -1}, E, E, {10, -1, -1, -1, -1, -1}, {10, -1, -1, -1, -1, -1}},
    {{0, -1, -1, -1, -1, -1}, {1, 2, 5, 3, 4, -1}, {1, 2, 5, 3, 4, -1}, {1, 2, 5, 3, 4, -1}, E, E,
     {6, 7, -1, -1, -1, -1}, E, E, {8, 9, 10, -1, -1, -1}, {8, 9, 10, -1, -1, -1}},
    {{0, -1, -1, -1, -1, -1}, {1, 2, 5, 3, 4, -1}, {1, 2, 5, 3, 4, -1}, {1, 2, 5, 3, 4, -1}, E, E,
     {6, 7, -1, -1, -1, -1}, {6, 7, -1, -1, -1, -1}, {8, -1, -1, -1, -1, -1}, E, {9, 10, -1, -1, -1, -1}},
    {{0, -1, -1, -1, -1, -1}, {4, -1, -1, -1, -1, -1}, {1, 2, 3, -1, -1, -1}, {1, 2, 3, -1, -1, -1}, E, E,
     {5, 6, 7, 8, -1, -1}, {5, 6, 7, 8, -1, -1}, E, E, {9, 10, -1, -1, -1, -1}},
    {{0, -1, -1, -1, -1, -1}, E, {1, 2, 3, -1, -1, -1}, E, E, {4, 5, -1, -1, -1, -1}, E, E,
     {6, -1, -1, -1, -1, -1}, {7, 8, 9, 10, -1, -1}, {7, 8, 9, 10, -1, -1}},
};
#undef E

namespace {

constexpr int TEAMS = 2;
constexpr int MEN = 11;
constexpr int GROUPS = 11;
constexpr int LINE = 6;
constexpr float kPartnerRange = 100.0f;

struct ShapeRecord {
    int formation;
    int groups[MEN];
    int roles[MEN];
    int lines[GROUPS][LINE];
    int active[MEN];
    int widest[2];
};

struct State {
    int slotOf[TEAMS][MEN];
    ShapeRecord rec[TEAMS];
    Vector4 spots[TEAMS][MEN];
    float spotDistances[TEAMS][MEN];
    int teamToggle;
    int initialised;
};

State s = [] {
    State st{};
    for (int t = 0; t < TEAMS; t++)
        for (int m = 0; m < MEN; m++) st.slotOf[t][m] = m;
    return st;
}();

bool TeamOk(int team) { return team >= 0 && team < TEAMS; }
bool ManOk(int man) { return man >= 0 && man < MEN; }
bool GroupOk(int group) { return group >= 0 && group < GROUPS; }

// A formation outside 0..11 (the entity store keeps 13 for a bad one) reads
// as shape 0 rather than past the tables.
int ShapeOf(int formation) { return (formation >= 0 && formation < 12) ? formation : 0; }

bool IsActive(int team, int man) { return TeamOk(team) && ManOk(man) && s.rec[team].active[man] != 0; }

const int *RecordLineOf(int team, int man)
{
    int g = s.rec[team].groups[man];
    return GroupOk(g) ? s.rec[team].lines[g] : nullptr;
}

// The man's group line in his shape by the tables (his group whether active
// or not).
const int *StaticLineOf(int team, int man)
{
    int g = TeamShape_GetPositionGroup(team, man);
    if (!GroupOk(g)) return nullptr;
    return kShapeLineTable[TeamShape_GetShapeIndex(team)][g];
}

void MeasureDistances(int team)
{
    for (int m = 0; m < MEN; m++) {
        if (!s.rec[team].active[m]) {
            s.spotDistances[team][m] = kTeamShapeInactiveDistance;
            continue;
        }
        Vector4 pos;
        MatchEntities_GetManPosition(&pos, team, m);
        float dx = pos.x - s.spots[team][m].x, dz = pos.z - s.spots[team][m].z;
        s.spotDistances[team][m] = std::sqrt(dx * dx + dz * dz);
    }
}

void UpdateSpots(int team)
{
    for (int m = 0; m < MEN; m++) TeamShape_GetSpot(&s.spots[team][m], team, m);
}

void RefreshRecord(int team)
{
    TeamShape_RefreshGroups(team);
    TeamShape_RefreshRoles(team);
    TeamShape_RefreshLines(team);
}

} // namespace

// ---- slot map ----

int TeamShape_GetSlot(int team, int man)
{
    if (!TeamOk(team) || !ManOk(man)) return -1;
    return s.slotOf[team][man];
}

int TeamShape_GetManInSlot(int team, int slot)
{
    if (!TeamOk(team) || slot < 0 || slot >= MEN) return -1;
    for (int m = 0; m < MEN; m++)
        if (s.slotOf[team][m] == slot) return m;
    return -1;
}

void TeamShape_GetMenBySlot(int team, int out[11])
{
    for (int slot = 0; slot < MEN; slot++) out[slot] = TeamShape_GetManInSlot(team, slot);
}

void TeamShape_SetSlot(int team, int man, int slot)
{
    if (!TeamOk(team) || !ManOk(man) || slot < 0 || slot >= MEN) return;
    s.slotOf[team][man] = slot;
}

void TeamShape_SwapSlots(int team, int manA, int manB)
{
    if (!TeamOk(team) || !ManOk(manA) || !ManOk(manB)) return;
    int a = s.slotOf[team][manA];
    s.slotOf[team][manA] = s.slotOf[team][manB];
    s.slotOf[team][manB] = a;
    TeamShape_Rebuild(team);
}

void TeamShape_SetSlotMap(int team, const int *map11, int inForce)
{
    if (!TeamOk(team)) return;
    int menBySlot[MEN];
    for (int i = 0; i < MEN; i++) menBySlot[i] = map11 ? map11[i] : i;
    for (int slot = 0; slot < MEN; slot++)
        if (ManOk(menBySlot[slot])) s.slotOf[team][menBySlot[slot]] = slot;
    s.initialised = inForce;
}

int TeamShape_IsSlotMapInForce() { return s.initialised; }

// ---- roles and groups ----

int TeamShape_GetShapeIndex(int team)
{
    if (!TeamOk(team)) return 0;
    return ShapeOf(MatchEntities_GetFormation(team));
}

int TeamShape_GetRole(int team, int man)
{
    int slot = TeamShape_GetSlot(team, man);
    if (slot < 0) return kTeamShapeNoRole;
    return kShapeRoleTable[TeamShape_GetShapeIndex(team)][slot];
}

int TeamShape_GetPositionGroup(int team, int man)
{
    int slot = TeamShape_GetSlot(team, man);
    if (slot < 0) return kTeamShapeNoGroup;
    return kShapeRoleTable[12 + TeamShape_GetShapeIndex(team)][slot];
}

int TeamShape_GetActiveRole(int team, int man)
{
    if (!TeamOk(team) || !ManOk(man)) return kTeamShapeNoRole;
    return s.rec[team].roles[man];
}

int TeamShape_GetActiveGroup(int team, int man)
{
    if (!TeamOk(team) || !ManOk(man)) return kTeamShapeNoGroup;
    return s.rec[team].groups[man];
}

int TeamShape_IsDefenderRole(int role) { return role >= 1 && role <= 4; }
int TeamShape_IsMidfieldRole(int role) { return role >= 5 && role <= 8; }
int TeamShape_IsForwardRole(int role) { return role == 9 || role == 10; }

int TeamShape_ListMenWithRole(int out[11], int role, int team)
{
    int n = 0;
    for (int i = 0; i < MEN; i++) out[i] = -1;
    if (!TeamOk(team)) return 0;
    for (int m = 0; m < MEN; m++)
        if (s.rec[team].active[m] && s.rec[team].roles[m] == role) out[n++] = m;
    return n;
}

int TeamShape_CountDefenders(int team)
{
    int n = 0;
    for (int m = 0; TeamOk(team) && m < MEN; m++)
        if (s.rec[team].active[m] && TeamShape_IsDefenderRole(s.rec[team].roles[m])) n++;
    return n;
}

int TeamShape_CountMidfielders(int team)
{
    int n = 0;
    for (int m = 0; TeamOk(team) && m < MEN; m++)
        if (s.rec[team].active[m] && TeamShape_IsMidfieldRole(s.rec[team].roles[m])) n++;
    return n;
}

// ---- lines of the record ----

int TeamShape_CountLineMen(int team, int group)
{
    if (!TeamOk(team) || !GroupOk(group)) return 0;
    int n = 0;
    for (int i = 0; i < LINE; i++)
        if (IsActive(team, s.rec[team].lines[group][i])) n++;
    return n;
}

int TeamShape_GetLineFirstMan(int team, int group)
{
    if (!TeamOk(team) || !GroupOk(group)) return -1;
    for (int i = 0; i < LINE; i++)
        if (IsActive(team, s.rec[team].lines[group][i])) return s.rec[team].lines[group][i];
    return -1;
}

int TeamShape_GetLineLastMan(int team, int group)
{
    if (!TeamOk(team) || !GroupOk(group)) return -1;
    for (int i = LINE - 1; i >= 0; i--)
        if (IsActive(team, s.rec[team].lines[group][i])) return s.rec[team].lines[group][i];
    return -1;
}

void TeamShape_GetLine(int out[6], int team, int group)
{
    for (int i = 0; i < LINE; i++) out[i] = (TeamOk(team) && GroupOk(group)) ? s.rec[team].lines[group][i] : -1;
}

int TeamShape_ArePartners(int team, int manA, int manB)
{
    if (!IsActive(team, manA) || !IsActive(team, manB)) return 0;
    bool split = s.spotDistances[team][manA] < kPartnerRange && s.spotDistances[team][manB] >= kPartnerRange &&
                 MatchPhase_GetState() == 3;
    return split ? 0 : 1;
}

int TeamShape_GetLineIndex(int team, int man)
{
    if (!TeamOk(team) || !ManOk(man)) return 0;
    const int *line = RecordLineOf(team, man);
    if (!line) return 0;
    int index = 0;
    for (int i = 0; i < LINE; i++) {
        if (line[i] < 0) continue;
        if (TeamShape_ArePartners(team, man, line[i])) index++;
        if (line[i] == man) break;
    }
    return index;
}

int TeamShape_GetNextInLine(int team, int man)
{
    int index = TeamShape_GetLineIndex(team, man);
    const int *line = (TeamOk(team) && ManOk(man)) ? RecordLineOf(team, man) : nullptr;
    if (!line || index >= LINE) return -1;
    return line[index];
}

int TeamShape_GetPreviousInLine(int team, int man)
{
    int index = TeamShape_GetLineIndex(team, man);
    const int *line = (TeamOk(team) && ManOk(man)) ? RecordLineOf(team, man) : nullptr;
    if (!line || index < 2) return -1;
    return line[index - 2];
}

int TeamShape_AreLineNeighbours(int team, int manA, int manB)
{
    if (manB < 0) return 0;
    bool next = TeamShape_GetNextInLine(team, manA) == manB || TeamShape_GetPreviousInLine(team, manA) == manB;
    return (next && TeamShape_ArePartners(team, manA, manB)) ? 1 : 0;
}

namespace {
int ListGroup(int out[6], int team, int man, bool withSelf)
{
    for (int i = 0; i < LINE; i++) out[i] = -1;
    if (!IsActive(team, man)) return 0;
    int g = s.rec[team].groups[man];
    int n = 0;
    for (int m = 0; m < MEN && n < LINE; m++) {
        if (m == man && !withSelf) continue;
        if (s.rec[team].groups[m] == g && TeamShape_ArePartners(team, man, m)) out[n++] = m;
    }
    return n;
}
} // namespace

int TeamShape_ListGroupPartners(int out[6], int team, int man) { return ListGroup(out, team, man, false); }
int TeamShape_ListGroupMen(int out[6], int team, int man) { return ListGroup(out, team, man, true); }

// ---- static lines ----

void TeamShape_GetStaticLine(int out[6], int team, int man)
{
    const int *line = (TeamOk(team) && ManOk(man)) ? StaticLineOf(team, man) : nullptr;
    for (int i = 0; i < LINE; i++) out[i] = line ? line[i] : -1;
}

int TeamShape_GetStaticLineIndex(int team, int man)
{
    const int *line = (TeamOk(team) && ManOk(man)) ? StaticLineOf(team, man) : nullptr;
    if (!line) return 0;
    int slot = s.slotOf[team][man];
    int index = 0;
    for (int i = 0; i < LINE; i++) {
        if (line[i] < 0) continue;
        index++;
        if (line[i] == slot) break;
    }
    return index;
}

int TeamShape_GetStaticNext(int team, int man)
{
    const int *line = (TeamOk(team) && ManOk(man)) ? StaticLineOf(team, man) : nullptr;
    int index = TeamShape_GetStaticLineIndex(team, man);
    if (!line || index >= LINE) return -1;
    return line[index];
}

int TeamShape_GetStaticPrevious(int team, int man)
{
    const int *line = (TeamOk(team) && ManOk(man)) ? StaticLineOf(team, man) : nullptr;
    int index = TeamShape_GetStaticLineIndex(team, man);
    if (!line || index < 2) return -1;
    return line[index - 2];
}

int TeamShape_CountShapeLine(int shape, int group)
{
    if (!GroupOk(group)) return 0;
    const int *line = kShapeLineTable[ShapeOf(shape)][group];
    int n = 0;
    while (n < LINE && line[n] != -1) n++;
    return n;
}

void TeamShape_GetShapeLine(int out[6], int shape, int group)
{
    for (int i = 0; i < LINE; i++) out[i] = GroupOk(group) ? kShapeLineTable[ShapeOf(shape)][group][i] : -1;
}

int TeamShape_GetShapeLineFirst(int shape, int group)
{
    if (!GroupOk(group)) return -1;
    const int *line = kShapeLineTable[ShapeOf(shape)][group];
    for (int i = 0; i < LINE; i++)
        if (line[i] != -1) return line[i];
    return -1;
}

int TeamShape_GetShapeLineLast(int shape, int group)
{
    if (!GroupOk(group)) return -1;
    const int *line = kShapeLineTable[ShapeOf(shape)][group];
    for (int i = LINE - 1; i >= 0; i--)
        if (line[i] != -1) return line[i];
    return -1;
}

// ---- record upkeep ----

void TeamShape_RefreshGroups(int team)
{
    if (!TeamOk(team)) return;
    ShapeRecord &r = s.rec[team];
    for (int m = 0; m < MEN; m++)
        r.groups[m] = r.active[m] ? kShapeRoleTable[12 + ShapeOf(r.formation)][s.slotOf[team][m]] : kTeamShapeNoGroup;
}

void TeamShape_RefreshRoles(int team)
{
    if (!TeamOk(team)) return;
    ShapeRecord &r = s.rec[team];
    for (int m = 0; m < MEN; m++)
        r.roles[m] = r.active[m] ? kShapeRoleTable[ShapeOf(r.formation)][s.slotOf[team][m]] : kTeamShapeNoRole;
}

void TeamShape_RefreshLines(int team)
{
    if (!TeamOk(team)) return;
    ShapeRecord &r = s.rec[team];
    for (int g = 0; g < GROUPS; g++) {
        for (int i = 0; i < LINE; i++) {
            int slot = kShapeLineTable[ShapeOf(r.formation)][g][i];
            int m = slot != -1 ? TeamShape_GetManInSlot(team, slot) : -1;
            if (m >= 0 && !r.active[m]) m = -1;
            r.lines[g][i] = m;
        }
    }
}

void TeamShape_RefreshActive()
{
    for (int t = 0; t < TEAMS; t++) {
        int count = t < MatchEntities_GetTeamCount() ? MatchEntities_GetMenCount(t) : 0;
        for (int m = 0; m < MEN; m++) s.rec[t].active[m] = (m < count && MatchEntities_IsManActive(t, m)) ? 1 : 0;
    }
}

void TeamShape_CheckFormation(int team)
{
    if (!TeamOk(team)) return;
    int formation = MatchEntities_GetFormation(team);
    if (formation == s.rec[team].formation) return;
    s.rec[team].formation = formation;
    RefreshRecord(team);
}

void TeamShape_FindWidestDefenders(int team)
{
    if (!TeamOk(team)) return;
    ShapeRecord &r = s.rec[team];
    float maxZ = 0.0f, minZ = 0.0f;
    for (int m = 0; m < MEN; m++) {
        int role = r.roles[m];
        if (role != 1 && role != 3 && role != 4 && role != 5) continue;
        Vector4 pos;
        MatchEntities_GetManPosition(&pos, team, m);
        if (pos.z > maxZ) {
            maxZ = pos.z;
            r.widest[0] = m;
        }
        if (pos.z < minZ) {
            minZ = pos.z;
            r.widest[1] = m;
        }
    }
}

int TeamShape_GetWidestDefender(int team, int side)
{
    if (!TeamOk(team) || side < 0 || side > 1) return -1;
    return s.rec[team].widest[side];
}

// ---- shape spots ----

// Depth toward the attacked goal by role class; width spread evenly across
// the man's line by his place in it.
void TeamShape_GetSpot(Vector4 *out, int team, int man)
{
    *out = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
    if (!TeamOk(team) || !ManOk(man)) return;
    const int role = TeamShape_GetRole(team, man);
    float depth = -47.0f;
    if (TeamShape_IsDefenderRole(role)) depth = -30.0f;
    else if (TeamShape_IsMidfieldRole(role)) depth = -12.0f;
    else if (TeamShape_IsForwardRole(role)) depth = -2.0f;
    const float sign = MatchEntities_GetAttackSign(team) > 0 ? 1.0f : -1.0f;
    float width = 0.0f;
    const int *line = StaticLineOf(team, man);
    if (role != 0 && line) {
        int n = 0, p = 0;
        int slot = s.slotOf[team][man];
        for (int i = 0; i < LINE; i++) {
            if (line[i] < 0) continue;
            n++;
            if (line[i] == slot) p = n;
        }
        if (n > 0 && p > 0) width = -28.0f + 56.0f * static_cast<float>(p) / static_cast<float>(n + 1);
    }
    out->x = sign * depth;
    out->z = sign * width;
}

void TeamShape_GetManSpot(Vector4 *out, int team, int man)
{
    if (!TeamOk(team) || !ManOk(man)) {
        *out = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
        return;
    }
    *out = s.spots[team][man];
}

float TeamShape_GetSpotDistance(int team, int man)
{
    if (!TeamOk(team) || !ManOk(man)) return kTeamShapeInactiveDistance;
    return s.spotDistances[team][man];
}

void TeamShape_Rebuild(int team)
{
    if (!TeamOk(team)) return;
    MeasureDistances(team);
    s.rec[team].formation = MatchEntities_GetFormation(team);
    RefreshRecord(team);
    UpdateSpots(team);
}

// ---- handler entries ----

void TeamShape_Init()
{
    for (int t = 0; t < TEAMS; t++)
        for (int m = 0; m < MEN; m++) s.slotOf[t][m] = m;
    s.initialised = 1;
}

void TeamShape_InitRecords()
{
    // Keeper practice or not, the active flags are refreshed.
    TeamShape_RefreshActive();
    s.teamToggle = 0;
    for (int t = 0; t < TEAMS; t++) {
        s.rec[t].formation = MatchEntities_GetFormation(t);
        s.rec[t].widest[0] = s.rec[t].widest[1] = -1;
        RefreshRecord(t);
        UpdateSpots(t);
        MeasureDistances(t);
    }
}

void TeamShape_ResetBrainWatch() {}
void TeamShape_Reset() { s.initialised = 0; }

void TeamShape_Update()
{
    TeamShape_RefreshActive();
    s.teamToggle ^= 1;
    const int t = s.teamToggle;
    MeasureDistances(t);
    TeamShape_CheckFormation(t);
    RefreshRecord(t); // men sent off since the last turn leave their lines
    UpdateSpots(t);
    TeamShape_FindWidestDefenders(t);
}

void TeamShape_UpdateBrainWatch() {}
void TeamShape_RestartReset() {}
