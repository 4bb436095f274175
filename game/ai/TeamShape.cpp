/*
 * Computes where each man of both teams belongs in his formation. A slot map gives each man a
 * slot, tables turn formation and slot into role, group and line, and depth curves and line places
 * turn those into a spot. TeamShape_Update finds one reference point for both teams, then serves
 * one team per call: distances, record, spots. Spots are computed as if the team attacked +x, as
 * fractions of half length and half width, and turned to the real direction when stored. The
 * distances between men and spots feed back into line places and widths.
 */
#include "game/ai/TeamShape.h"

#include <cmath>

#include "Core/math/MathFunctions.h"
#include "game/actions/ActionUpdate.h"
#include "game/actions/ManState.h"
#include "game/ai/PitchZone.h"
#include "game/ai/PlayerAI.h"
#include "game/common/Tweak.h"
#include "game/control/ActiveMan.h"
#include "game/data/Formation.h"
#include "game/match/Attributes.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/PitchGeom.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/rules/PlayerRuns.h"

#include <utility>

// Indexed by slot, not by man: rows 0 to 11 hold the role per shape, rows 12 to 23 the position
// group of shapes 0 to 11. Shape 0, slot 1 has role 1 and, from row 12, group 3.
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
// By shape, group and place, holding slots. The -1 entries come only after the last slot, which
// lets places double as array indices. Groups that share a line repeat it (shape 0 has 1 2 3 4 for
// groups 2 and 3). Earlier places lie toward +z for a team attacking +x, since TeamShape_GetWidth
// maps place 1 to the largest z.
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
    // Men by place, unlike the table's slots. A slot whose man is inactive becomes -1 in the
    // middle of the line, so readers skip negative entries and do not stop at the first.
    int lines[GROUPS][LINE];
    int active[MEN];
    // The widest defender toward +z, then toward -z; -1 until one is found.
    int widest[2];
};

struct State {
    // The map is expected to be a permutation; with a slot given twice, the lower-numbered man
    // answers for it in TeamShape_GetManInSlot.
    int slotOf[TEAMS][MEN];
    ShapeRecord rec[TEAMS];
    Vector4 spots[TEAMS][MEN];
    float spotDistances[TEAMS][MEN];
    Vector4 referencePoint;
    Vector4 ballNow;
    int teamToggle;
    // The last team seen with possession for more than 1000 ms. After a change of sides, until the
    // new side gets that far, TeamShape_MayReact can hold back men of both teams.
    int settledTeam;
    int overrideFlag, overrideValue;
    int widthMode;
    // Metres per unit of the slot tactics, along the pitch and across it.
    float tacticScale[2];
    float narrowMin;
    float curves[GROUPS][8];
    int initialised;
};

// Depth curves per group: c0..c2 in possession, c0..c2 without, min, max.
constexpr float kDefaultCurves[GROUPS][8] = {
    {-1.0f, -0.9f, -0.8f, -1.0f, -0.9f, -0.8f, -1.0f, 1.0f},
    {-0.9f, -0.4f, 0.1f, -1.0f, -0.55f, -0.22f, -0.87f, 1.0f},
    {-0.8f, -0.3f, 0.2f, -1.0f, -0.55f, -0.15f, -0.87f, -0.05f},
    {-0.7f, -0.0368757173f, 0.8f, -1.0f, -0.54f, -0.05f, -1.0f, 0.65f},
    {-0.6f, 0.1f, 0.8f, -0.8f, -0.4f, 0.0f, -1.0f, 1.0f},
    {-0.4f, -0.0368757173f, 0.963124275f, -0.722f, -0.311f, 0.1f, -0.75f, 0.5f},
    {-0.35f, 0.0381242856f, 1.03812432f, -1.0f, -0.278f, 0.15f, -0.75f, 0.55f},
    {-0.3f, 0.113124289f, 1.11312425f, -0.85f, -0.269f, 0.15f, -0.75f, 0.7f},
    {-0.25f, 0.25f, 0.75f, -0.45f, -0.025f, 0.4f, -1.0f, 1.0f},
    {-0.1f, 0.375f, 0.85f, -0.45f, 0.0f, 0.45f, -1.0f, 1.0f},
    {-0.1f, 0.375f, 0.85f, -0.45f, -0.128f, 0.6f, -0.25f, 1.0f},
};

void SetDefaultCurves(State &st)
{
    for (int g = 0; g < GROUPS; g++)
        for (int i = 0; i < 8; i++) st.curves[g][i] = kDefaultCurves[g][i];
}

State s = [] {
    State st{};
    for (int t = 0; t < TEAMS; t++)
        for (int m = 0; m < MEN; m++) st.slotOf[t][m] = m;
    SetDefaultCurves(st);
    st.settledTeam = -1;
    st.widthMode = 1;
    st.tacticScale[0] = st.tacticScale[1] = 5.0f;
    st.narrowMin = 0.4f;
    return st;
}();

bool ManOk(int man) { return man >= 0 && man < MEN; }
bool GroupOk(int group) { return group >= 0 && group < GROUPS; }

// A formation outside 0..11 (the entity store keeps 13 for a bad one) reads
// as shape 0 rather than past the tables.
int ShapeOf(int formation) { return (formation >= 0 && formation < 12) ? formation : 0; }

bool IsActive(int team, int man) { return MatchEntities_IsValidTeam(team) && ManOk(man) && s.rec[team].active[man] != 0; }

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

void RefreshRecord(int team)
{
    // Each of the three reads the active flags and the formation of the record, and none reads
    // another's result, so those two must be current but the order is free.
    TeamShape_RefreshGroups(team);
    TeamShape_RefreshRoles(team);
    TeamShape_RefreshLines(team);
}

} // namespace

// ---- slot map ----

int TeamShape_GetSlot(int team, int man)
{
    if (!MatchEntities_IsValidTeam(team) || !ManOk(man)) return -1;
    return s.slotOf[team][man];
}

int TeamShape_GetManInSlot(int team, int slot)
{
    if (!MatchEntities_IsValidTeam(team) || slot < 0 || slot >= MEN) return -1;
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
    if (!MatchEntities_IsValidTeam(team) || !ManOk(man) || slot < 0 || slot >= MEN) return;
    s.slotOf[team][man] = slot;
}

void TeamShape_SwapSlots(int team, int manA, int manB)
{
    if (!MatchEntities_IsValidTeam(team) || !ManOk(manA) || !ManOk(manB)) return;
    int a = s.slotOf[team][manA];
    s.slotOf[team][manA] = s.slotOf[team][manB];
    s.slotOf[team][manB] = a;
    // The record's groups, roles and lines are keyed on the slots, so they and the spots are
    // rebuilt at once.
    TeamShape_Rebuild(team);
}

void TeamShape_SetSlotMap(int team, const int *map11, int inForce)
{
    if (!MatchEntities_IsValidTeam(team)) return;
    int menBySlot[MEN];
    // map11 gives the man for each slot, the reverse of slotOf; null means man i in slot i. An
    // entry out of range is skipped, so a man the map does not name keeps his old slot. The record
    // follows only at the next refresh.
    for (int i = 0; i < MEN; i++) menBySlot[i] = map11 ? map11[i] : i;
    for (int slot = 0; slot < MEN; slot++)
        if (ManOk(menBySlot[slot])) s.slotOf[team][menBySlot[slot]] = slot;
    s.initialised = inForce;
}

int TeamShape_IsSlotMapInForce() { return s.initialised; }

// ---- roles and groups ----

int TeamShape_GetShapeIndex(int team)
{
    if (!MatchEntities_IsValidTeam(team)) return 0;
    return ShapeOf(MatchEntities_GetFormation(team));
}

int TeamShape_GetRole(int team, int man)
{
    int slot = TeamShape_GetSlot(team, man);
    if (slot < 0) return kTeamShapeNoRole;
    // Straight from the tables with the formation in force, so an inactive man has a role too;
    // TeamShape_GetActiveRole reads the record and gives him none.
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
    if (!MatchEntities_IsValidTeam(team) || !ManOk(man)) return kTeamShapeNoRole;
    return s.rec[team].roles[man];
}

int TeamShape_GetActiveGroup(int team, int man)
{
    if (!MatchEntities_IsValidTeam(team) || !ManOk(man)) return kTeamShapeNoGroup;
    return s.rec[team].groups[man];
}

int TeamShape_IsDefenderRole(int role) { return role >= SHAPE_ROLE_FULL_BACK && role <= SHAPE_ROLE_WING_BACK; }
int TeamShape_IsMidfieldRole(int role) { return role >= SHAPE_ROLE_DEFENSIVE_MID && role <= SHAPE_ROLE_ATTACKING_MID; }
int TeamShape_IsForwardRole(int role) { return role == SHAPE_ROLE_STRIKER || role == SHAPE_ROLE_WIDE_ATTACKER; }

int TeamShape_ListMenWithRole(int out[11], int role, int team)
{
    int n = 0;
    for (int i = 0; i < MEN; i++) out[i] = -1;
    if (!MatchEntities_IsValidTeam(team)) return 0;
    for (int m = 0; m < MEN; m++)
        if (s.rec[team].active[m] && s.rec[team].roles[m] == role) out[n++] = m;
    return n;
}

int TeamShape_CountDefenders(int team)
{
    int n = 0;
    for (int m = 0; MatchEntities_IsValidTeam(team) && m < MEN; m++)
        if (s.rec[team].active[m] && TeamShape_IsDefenderRole(s.rec[team].roles[m])) n++;
    return n;
}

int TeamShape_CountMidfielders(int team)
{
    int n = 0;
    for (int m = 0; MatchEntities_IsValidTeam(team) && m < MEN; m++)
        if (s.rec[team].active[m] && TeamShape_IsMidfieldRole(s.rec[team].roles[m])) n++;
    return n;
}

// ---- lines of the record ----

int TeamShape_CountLineMen(int team, int group)
{
    if (!MatchEntities_IsValidTeam(team) || !GroupOk(group)) return 0;
    int n = 0;
    for (int i = 0; i < LINE; i++)
        if (IsActive(team, s.rec[team].lines[group][i])) n++;
    return n;
}

int TeamShape_GetLineFirstMan(int team, int group)
{
    if (!MatchEntities_IsValidTeam(team) || !GroupOk(group)) return -1;
    for (int i = 0; i < LINE; i++)
        if (IsActive(team, s.rec[team].lines[group][i])) return s.rec[team].lines[group][i];
    return -1;
}

int TeamShape_GetLineLastMan(int team, int group)
{
    if (!MatchEntities_IsValidTeam(team) || !GroupOk(group)) return -1;
    for (int i = LINE - 1; i >= 0; i--)
        if (IsActive(team, s.rec[team].lines[group][i])) return s.rec[team].lines[group][i];
    return -1;
}

void TeamShape_GetLine(int out[6], int team, int group)
{
    for (int i = 0; i < LINE; i++) out[i] = (MatchEntities_IsValidTeam(team) && GroupOk(group)) ? s.rec[team].lines[group][i] : -1;
}

int TeamShape_ArePartners(int team, int manA, int manB)
{
    if (!IsActive(team, manA) || !IsActive(team, manB)) return 0;
    // The order of the men matters: at distances 40 and 120 in play, the first man has no partner
    // in the second, but asked the other way round the answer is 1. Out of play, any two active
    // men are partners.
    bool split = s.spotDistances[team][manA] < kPartnerRange && s.spotDistances[team][manB] >= kPartnerRange &&
                 MatchPhase_GetState() == MATCHSTATE_IN_PLAY;
    return split ? 0 : 1;
}

int TeamShape_GetLineIndex(int team, int man)
{
    if (!MatchEntities_IsValidTeam(team) || !ManOk(man)) return 0;
    const int *line = RecordLineOf(team, man);
    if (!line) return 0;
    int index = 0;
    for (int i = 0; i < LINE; i++) {
        if (line[i] < 0) continue;
        // The place counts men, not array entries: gaps, and men who are neither partners nor have
        // a run, add nothing. An active man is his own partner, so he counts himself and the first
        // man counted gets 1.
        if (TeamShape_ArePartners(team, man, line[i]) || PlayerRuns_HasRun(team, line[i])) index++;
        if (line[i] == man) break;
    }
    return index;
}

int TeamShape_GetNextInLine(int team, int man)
{
    int index = TeamShape_GetLineIndex(team, man);
    const int *line = (MatchEntities_IsValidTeam(team) && ManOk(man)) ? RecordLineOf(team, man) : nullptr;
    if (!line || index >= LINE) return -1;
    return line[index];
}

int TeamShape_GetPreviousInLine(int team, int man)
{
    int index = TeamShape_GetLineIndex(team, man);
    const int *line = (MatchEntities_IsValidTeam(team) && ManOk(man)) ? RecordLineOf(team, man) : nullptr;
    if (!line || index < 2) return -1;
    // Place 2 leads back to line[0]; a man at place 1 has nobody before him.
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
    // Stops at six because out holds no more.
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
    const int *line = (MatchEntities_IsValidTeam(team) && ManOk(man)) ? StaticLineOf(team, man) : nullptr;
    for (int i = 0; i < LINE; i++) out[i] = line ? line[i] : -1;
}

int TeamShape_GetStaticLineIndex(int team, int man)
{
    const int *line = (MatchEntities_IsValidTeam(team) && ManOk(man)) ? StaticLineOf(team, man) : nullptr;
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
    const int *line = (MatchEntities_IsValidTeam(team) && ManOk(man)) ? StaticLineOf(team, man) : nullptr;
    int index = TeamShape_GetStaticLineIndex(team, man);
    if (!line || index >= LINE) return -1;
    // The entry is a slot, as the static lines come from the shape table; TeamShape_GetManInSlot
    // gives the man in it.
    return line[index];
}

int TeamShape_GetStaticPrevious(int team, int man)
{
    const int *line = (MatchEntities_IsValidTeam(team) && ManOk(man)) ? StaticLineOf(team, man) : nullptr;
    int index = TeamShape_GetStaticLineIndex(team, man);
    if (!line || index < 2) return -1;
    return line[index - 2];
}

int TeamShape_CountShapeLine(int shape, int group)
{
    if (!GroupOk(group)) return 0;
    const int *line = kShapeLineTable[ShapeOf(shape)][group];
    // The first -1 ends a table line, so the count needs no look at the rest; record lines can
    // have gaps and are counted by TeamShape_CountLineMen.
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
    if (!MatchEntities_IsValidTeam(team)) return;
    ShapeRecord &r = s.rec[team];
    for (int m = 0; m < MEN; m++)
        r.groups[m] = r.active[m] ? kShapeRoleTable[12 + ShapeOf(r.formation)][s.slotOf[team][m]] : kTeamShapeNoGroup;
}

void TeamShape_RefreshRoles(int team)
{
    if (!MatchEntities_IsValidTeam(team)) return;
    ShapeRecord &r = s.rec[team];
    for (int m = 0; m < MEN; m++)
        r.roles[m] = r.active[m] ? kShapeRoleTable[ShapeOf(r.formation)][s.slotOf[team][m]] : kTeamShapeNoRole;
}

void TeamShape_RefreshLines(int team)
{
    if (!MatchEntities_IsValidTeam(team)) return;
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
        // Teams and men beyond the counts are marked inactive, and the entity store is not asked
        // about them.
        int count = t < MatchEntities_GetTeamCount() ? MatchEntities_GetMenCount(t) : 0;
        for (int m = 0; m < MEN; m++) s.rec[t].active[m] = (m < count && MatchEntities_IsManActive(t, m)) ? 1 : 0;
    }
}

void TeamShape_CheckFormation(int team)
{
    if (!MatchEntities_IsValidTeam(team)) return;
    int formation = MatchEntities_GetFormation(team);
    if (formation == s.rec[team].formation) return;
    s.rec[team].formation = formation;
    RefreshRecord(team);
}

void TeamShape_FindWidestDefenders(int team)
{
    if (!MatchEntities_IsValidTeam(team)) return;
    ShapeRecord &r = s.rec[team];
    // Both extremes start at the centre line, so a man qualifies on his own side of it only, and a
    // side with no such man keeps the defender found before. Defensive midfielders count, and
    // inactive men drop out because the record gives them no role.
    float maxZ = 0.0f, minZ = 0.0f;
    for (int m = 0; m < MEN; m++) {
        int role = r.roles[m];
        if (role != SHAPE_ROLE_FULL_BACK && role != SHAPE_ROLE_CENTRE_BACK && role != SHAPE_ROLE_WING_BACK &&
            role != SHAPE_ROLE_DEFENSIVE_MID)
            continue;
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
    if (!MatchEntities_IsValidTeam(team) || side < 0 || side > 1) return -1;
    return s.rec[team].widest[side];
}

// ---- shape spots ----

namespace {

constexpr float kHalfLength = PITCHGEOM_GOAL_LINE_X;
constexpr float kHalfWidth = 34.8025f;
constexpr float kLength = 104.92f;


float SignOf(int team) { return MatchEntities_GetAttackSign(team) > 0 ? 1.0f : -1.0f; }

bool SetPiece() { return SetPieceState_IsInProgress() != 0; }

// The depth curve of a group with and without the ball.
float Curve(int g, int out, float u)
{
    if (!GroupOk(g)) g = 0;
    // Entries 0 to 2 apply with the ball, 3 to 5 without; 6 and 7 limit both.
    const float *c = s.curves[g] + (out ? 3 : 0);
    // Two straight pieces that meet at u = 0.5. Row 2 with the ball has -0.8, -0.3, 0.2: u = 0.25
    // gives -0.55, while u = 1 gives 0.2 and is held to that row's maximum of -0.05.
    float d = u > 0.5f ? c[1] + (u - 0.5f) * 2.0f * (c[2] - c[1]) : c[0] + 2.0f * u * (c[1] - c[0]);
    return MathFunctions_Clamp(d, s.curves[g][6], s.curves[g][7]);
}

Vector4 ManPosition(int team, int man)
{
    Vector4 pos{};
    MatchEntities_GetManPosition(&pos, team, man);
    return pos;
}

const Vector4 *Ball() { return Ball_GetPosition(MatchEntities_GetBall()); }

bool IsFirstOfLine(int team, int group, int man) { return TeamShape_GetLineFirstMan(team, group) == man; }

bool InPenaltyArea(int team, int man)
{
    const Vector4 pos = ManPosition(team, man);
    return PitchGeom_IsInPenaltyArea(&pos) != 0;
}

// The attacked-box hold: the man is in the box he attacks, the ball in his
// attacking third and nobody on it.
bool HoldsInBox(int team, int man)
{
    const int sign = (int)SignOf(team);
    const Vector4 pos = ManPosition(team, man);
    return PitchZone_IsIn(PITCHZONE_ATTACKED_BOX, &pos, sign) && PitchZone_IsIn(PITCHZONE_ATTACKING_THIRD, Ball(), sign) &&
           !Possession_HasHolder();
}

// The man's smallest forward gap to his spot along the MID line; -104.92
// when the line is empty.
float MidLineGap(int team)
{
    const float sign = SignOf(team);
    // Starts at a large magnitude, so a nearer man takes over. The result is positive when the man
    // closest to his spot is ahead of it; the empty-line value is negative and so fails the test
    // for more than 10 in TeamShape_GetDepth.
    float best = -kLength;
    const int *line = s.rec[team].lines[6];
    for (int i = 0; i < LINE; i++) {
        const int m = line[i];
        if (!IsActive(team, m)) continue;
        const float v = (ManPosition(team, m).x - s.spots[team][m].x) * sign;
        if (std::fabs(v) < std::fabs(best)) best = v;
    }
    return best;
}

// The blend from the man's own coordinate during the first 200 ms of a
// team's possession.
float BlendAfterGain(float own, float computed)
{
    if (!Possession_HasTeamPossession() || SetPiece()) return computed;
    // At 50 ms t is 0.25: from 0.1 toward 0.5 the result is 0.2. This spreads out the jump between
    // the shapes with and without the ball.
    const float t = MathFunctions_Clamp((float)Possession_GetHoldTime() * 0.005f, 0.0f, 1.0f);
    return own + t * (computed - own);
}

// The target of a man's brain state when it reports a valid one: the
// receiver, loose-ball and holder states plan to a reach point.
bool BrainTarget(const Footballer *f, Vector4 *out)
{
    int valid = 0;
    switch (Footballer_GetBrainState(f)) {
    case BRAIN_RECEIVER: PlayerAI_GetReceiverTarget(f, out, &valid); break;
    case BRAIN_LOOSE:
    case BRAIN_LOOSE_ASSIST: PlayerAI_GetLooseBallTarget(f, out, &valid); break;
    case BRAIN_HOLDER: PlayerAI_GetHolderTarget(f, out, &valid); break;
    default: break;
    }
    return valid != 0;
}

// The team's first man with a brain state, null when none has one.
const Footballer *FirstBrainMan(int team)
{
    for (int m = 0; m < MEN; m++) {
        const Footballer *f = MatchEntities_GetMan(team, m);
        if (f && Footballer_GetBrainState(f) != BRAIN_NONE) return f;
    }
    return nullptr;
}

} // namespace

void TeamShape_SetDepthCurve(int group, const float values[8])
{
    if (!GroupOk(group) || !values) return;
    // The values stay in force until set again or until TeamShape_Init restores the defaults;
    // TeamShape_InitRecords leaves them alone.
    for (int i = 0; i < 8; i++) s.curves[group][i] = values[i];
}

void TeamShape_GetDepthCurve(int group, float out[8])
{
    if (!out) return;
    for (int i = 0; i < 8; i++) out[i] = GroupOk(group) ? s.curves[group][i] : 0.0f;
}

float TeamShape_GetCurveDepth(int group, int outOfPossession, float u) { return Curve(group, outOfPossession, u); }

int TeamShape_MayReact(int g, int team, int man, int out, float change)
{
    if (!MatchEntities_IsValidTeam(team) || !ManOk(man)) return 1;
    const bool setPiece = SetPiece();
    // A keeper holding the ball counts as a set piece, but for men in a penalty area the open-play
    // limits by group still apply.
    const bool keeperBall = setPiece && SetPieceState_GetRestartType() == RESTART_KEEPER_HOLDS && InPenaltyArea(team, man);
    int result = 1;
    // A result of 0 means the man is kept near where he stands. Without the ball the three
    // attacking groups stay put; with it, DEF and DEFMID ignore changes under 0.1.
    // TeamShape_GetWidth passes 0 as the change, so for those two groups this covers each width in
    // open play.
    if (out) {
        if ((g == SHAPE_GROUP_ATTMID || g == SHAPE_GROUP_WIDEATT || g == SHAPE_GROUP_ATT) && (!setPiece || keeperBall))
            result = 0;
    } else if ((g == SHAPE_GROUP_DEF || g == SHAPE_GROUP_DEFMID) && std::fabs(change) < 0.1f &&
               (!setPiece || keeperBall)) {
        result = 0;
    }
    const int a = Attributes_Get(ManRef{team, man}, out ? 11 : 12, 0);
    // Reaction time after a side other than the settled one takes the ball: attribute 80 gives 150
    // + 170 = 320 ms, 100 gives 150 ms. In this span men of both teams are held.
    if (Possession_HasTeamPossession() && Possession_GetHoldTime() < 150 + (int)(8.5f * (float)(100 - a))) {
        if (Possession_GetTeam() != s.settledTeam && !setPiece) result = 0;
    }
    if (!Possession_HasTeamPossession() && Possession_GetLooseTime() < 1000 && !setPiece) result = 0;
    return result;
}

float TeamShape_GetDepth(const Vector4 *r, int g, int out, int team, int man, int mode, int full)
{
    if (!r || !MatchEntities_IsValidTeam(team) || !ManOk(man)) return 0.0f;
    const float sign = SignOf(team);
    // u runs from 0 at the own goal line to 1 at the far one: x = 0 gives 0.5, x = 26.23 gives
    // 0.75. Without full a fixed 0.2 is used, and apart from the slot offset the method returns
    // before the adjustments to live play.
    const float u = full ? MathFunctions_Clamp(r->x / kLength + 0.5f, 0.0f, 1.0f) : 0.2f;
    float d = Curve(g, out, u);
    if (g_tweak.formationUseOffsets && !SetPiece()) {
        Vector4 offset;
        if (Formation_GetSlotDepth(&offset, team, man)) d += offset.x;
    }
    if (!full) return d;
    const int option = MatchEntities_GetSlotRoleOption(team, man);
    // The full-back on the side away from the ball drops into the back line.
    if (g == SHAPE_GROUP_FB && !out) {
        // The first man stands toward +z, so r->z < 0 puts the ball on the far side from him.
        // Changing g too makes the limits further down those of the back line.
        const bool first = IsFirstOfLine(team, SHAPE_GROUP_FB, man);
        if ((first && r->z < 0.0f) || (!first && r->z > 0.0f) || option == SLOTROLE_OPTION_HOLD) {
            g = SHAPE_GROUP_DEF;
            d = Curve(SHAPE_GROUP_DEF, 0, u);
        }
    }
    if (g_tweak.halvekFormations) {
        Vector4 target;
        if (Formation_GetSlotTarget(&target, team, man)) d += kHalfLength * target.x;
    }
    // Routines 5 and 4 step the shape up or back against a holder.
    if (g != SHAPE_GROUP_KEEPER && out && Possession_HasHolder()) {
        // On a half length of about 52.5 m this is a step of 2 m.
        if (MatchEntities_IsActiveRoutine(team, 5)) d += 0.0381242856f;
        if (MatchEntities_IsActiveRoutine(team, 4)) d -= 0.0381242856f;
    }
    if (out) {
        if (g == SHAPE_GROUP_DEF) {
            const float b = s.ballNow.x * sign / kHalfLength;
            if (PitchZone_IsIn(PITCHZONE_OWN_WIDE_30, &s.ballNow, (int)sign)) d = -0.9475791f;
            else if (b < s.curves[SHAPE_GROUP_DEF][6]) d = b;
        }
        if ((g == SHAPE_GROUP_DEF || g == SHAPE_GROUP_FB) && mode == SHAPESPOT_IN_PLAY) {
            // The gap compares men with the stored spots, which TeamShape_UpdateSpots is replacing
            // man by man. At 15 m the back line moves halfway from its own depth toward the
            // midfield curve, at 30 m all the way.
            const float m = MidLineGap(team);
            if (m > 10.0f) d += MathFunctions_Clamp(m / 30.0f, 0.0f, 1.0f) * (Curve(SHAPE_GROUP_MID, 1, u) - d);
        }
        if (g == SHAPE_GROUP_WIDEMID && mode == SHAPESPOT_IN_PLAY && option != SLOTROLE_OPTION_HOLD) {
            const bool first = IsFirstOfLine(team, SHAPE_GROUP_WIDEMID, man);
            // The wide midfielder away from the ball moves halfway to the attacking-midfield
            // curve; g changes with him, so the reaction rule and limits of that group apply
            // below.
            if ((first && r->z < 0.0f) || (!first && r->z > 0.0f)) {
                d = (d + Curve(SHAPE_GROUP_ATTMID, 1, u)) * 0.5f;
                g = SHAPE_GROUP_ATTMID;
            }
        }
    } else if (g == SHAPE_GROUP_WIDEMID && mode == SHAPESPOT_IN_PLAY) {
        const bool first = IsFirstOfLine(team, SHAPE_GROUP_WIDEMID, man);
        // On the ball's side the push toward the forwards' curve grows with the ball's width: r->z
        // = 17.4, half of the half width, closes half the difference.
        if ((first && r->z > 0.0f) || (!first && r->z < 0.0f))
            d += std::fabs(r->z) / kHalfWidth * (Curve(SHAPE_GROUP_ATT, 0, u) - d);
    }
    if (!out && option == SLOTROLE_OPTION_FORWARD) d += 0.15f;
    if (!out && option == SLOTROLE_OPTION_HOLD) d -= 0.15f;

    // The man's own depth in the same units, 1 being the far goal line.
    const float m0 = ManPosition(team, man).x * sign / kHalfLength;
    // A man who may not react edges forward or back instead of running: at m0 = 0.2 with d = 0.5
    // the target becomes 0.25, about 2.6 m ahead of him.
    if (!TeamShape_MayReact(g, team, man, out, d - m0) && std::fabs(d - m0) > 0.1f)
        d = MathFunctions_Clamp(d, m0 - 0.05f, m0 + 0.05f);
    if (HoldsInBox(team, man) && std::fabs(d * kHalfLength) < 35.83f) {
        // The hold replaces the group's limits, which could otherwise pull the man out of the box.
        d = MathFunctions_Clamp(MathFunctions_Clamp(d, m0 - 0.05f, m0 + 0.05f), -1.0f, 1.0f);
    } else {
        const int cg = GroupOk(g) ? g : 0;
        d = MathFunctions_Clamp(d, s.curves[cg][6], s.curves[cg][7]);
    }
    return BlendAfterGain(m0, d);
}

float TeamShape_GetWidth(const Vector4 *r, int g, int out, float d, int in, int team, int man, int mode, int full)
{
    if (!r || !MatchEntities_IsValidTeam(team) || !ManOk(man) || !GroupOk(g)) return 0.0f;
    const float sign = SignOf(team);
    float n = 0.0f, p = 0.0f;
    if (full) {
        const int *line = s.rec[team].lines[g];
        bool passed = false;
        const float own = s.spotDistances[team][man];
        for (int i = 0; i < LINE; i++) {
            const int e = line[i];
            if (!IsActive(team, e)) continue;
            float w = 1.0f;
            const float theirs = s.spotDistances[team][e];
            // A mate further from his spot than this man counts for less, down to 0 at 10 m more,
            // so the line closes up over him: distances 2 and 7 give 0.5. The man himself counts
            // 1.
            if (e != man && own < theirs) w = MathFunctions_Clamp(1.0f - (theirs - own) * 0.1f, 0.0f, 1.0f);
            n += w;
            if (!passed) p += w;
            if (e == man) passed = true;
        }
    } else {
        const int *line = kShapeLineTable[TeamShape_GetShapeIndex(team)][g];
        const int slot = s.slotOf[team][man];
        for (int i = 0; i < LINE; i++) {
            if (line[i] < 0) continue;
            n += 1.0f;
            if (line[i] == slot) p = n;
        }
    }
    float D = n + 1.0f;
    if (g == SHAPE_GROUP_WB) {
        // Wing-backs sit at places 1 and 5 of 6 whatever the count, so w is 0.17 or 0.83.
        D = 6.0f;
        if (p > 1.0f) p = 5.0f;
    } else if (n == 2.0f) {
        // A pair takes places 2 and 3 of 5, which puts it at z = 0.2 and -0.2 before scaling; the
        // plain rule would give 0.33 and -0.33.
        D = 5.0f;
        p += 1.0f;
    }
    // In a line of six the two middle men share the centre, w = 0.5.
    if (n == 6.0f && (p == 3.0f || p == 4.0f)) p = D * 0.5f;
    float w = p / D;
    const float k = r->z / kHalfWidth;
    // Shifts the line toward the ball while w = 0 and w = 1 stay fixed: with the ball on the +z
    // touchline, w = 0.5 becomes 0.25, which is z = 0.5 instead of 0 before scaling.
    w = w - w * (1.0f - w) * k;
    // Without full the result is w, a place across the pitch with 0 at +z, not the signed width
    // returned otherwise.
    if (!full) return w;

    // Without the ball lines are narrower: 0.7, and for the rear groups in their own half down to
    // narrowMin at d = -1. With narrowMin 0.4, d = -0.5 gives 0.55.
    float h = 0.7f;
    if (in || s.widthMode == 0) h = 1.0f;
    else if (g >= SHAPE_GROUP_SW && g <= SHAPE_GROUP_WB && d < 0.0f)
        h = MathFunctions_Clamp(s.narrowMin + (0.7f - s.narrowMin) * (d + 1.0f), s.narrowMin, 0.7f);
    float z = h * (1.0f - 2.0f * w);

    const Vector4 *ball = Ball();
    if (out && mode == SHAPESPOT_IN_PLAY && PitchZone_IsIn(PITCHZONE_OWN_HALF, ball, (int)sign)) {
        // The widest defender on the ball's flank leaves his place and takes the ball's width;
        // sign turns the world z into the team's frame.
        const int flank = PitchZone_GetFlank(ball);
        if ((flank == PITCHZONE_FLANK_LEFT && s.rec[team].widest[0] == man) ||
            (flank == PITCHZONE_FLANK_RIGHT && s.rec[team].widest[1] == man))
            z = ball->z / kHalfWidth * sign;
    }
    const int option = MatchEntities_GetSlotRoleOption(team, man);
    if (in && option == SLOTROLE_OPTION_TOWARD_PLUS_Z) z += 0.25f;
    if (in && option == SLOTROLE_OPTION_TOWARD_MINUS_Z) z -= 0.25f;
    if (g_tweak.halvekFormations) {
        Vector4 target;
        if (Formation_GetSlotTarget(&target, team, man)) z += target.z;
    }
    const float w0 = ManPosition(team, man).z / kHalfWidth * sign;
    if (!TeamShape_MayReact(g, team, man, out, 0.0f) && std::fabs(k - w0) > 0.1f) z = MathFunctions_Clamp(z, w0 - 0.05f, w0 + 0.05f);
    if (HoldsInBox(team, man) && std::fabs(z) > 0.5809927f) z = MathFunctions_Clamp(z, w0 - 0.05f, w0 + 0.05f);
    // Keeps the width at least a tenth of the half width, about 3.5 m, inside the touchline at
    // this stage; wide pushes and slot tactics come later.
    z = MathFunctions_Clamp(z, -0.9f, 0.9f);
    return BlendAfterGain(w0, z);
}

void TeamShape_GetSpot(Vector4 *out, const Vector4 *reference, int team, int man, int mode)
{
    if (!out) return;
    *out = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
    if (!reference || !MatchEntities_IsValidTeam(team) || !ManOk(man)) return;
    const bool ours = Possession_HasTeamPossession() && Possession_GetTeam() == team;
    // The override replaces possession for choosing the curve; ours keeps the real state and still
    // governs the wide push below.
    const int e = s.overrideFlag ? (s.overrideValue ? 1 : 0) : (ours ? 1 : 0);
    int g = TeamShape_GetPositionGroup(team, man);
    if (g == SHAPE_GROUP_FB) {
        // A full-back without his full line plays as a centre-back.
        const int *line = kShapeLineTable[TeamShape_GetShapeIndex(team)][SHAPE_GROUP_FB];
        for (int i = 0; i < LINE; i++) {
            if (line[i] < 0) continue;
            const int m = TeamShape_GetManInSlot(team, line[i]);
            // One absent or unpartnered man is enough, and g then stays DEF for both depth and
            // width.
            if (!IsActive(team, m) || !TeamShape_ArePartners(team, man, m)) g = SHAPE_GROUP_DEF;
        }
    }
    Vector4 r = *reference;
    r.x = MathFunctions_Clamp(r.x, -kHalfLength, kHalfLength);
    r.z = MathFunctions_Clamp(r.z, -kHalfWidth, kHalfWidth);
    out->x = TeamShape_GetDepth(&r, g, !e, team, man, mode, 1);
    // Depth has to come first, as the width narrows with it.
    out->z = TeamShape_GetWidth(&r, g, !e, out->x, e, team, man, mode, 1);

    const int role = TeamShape_GetRole(team, man);
    if ((role == SHAPE_ROLE_WING_BACK || role == SHAPE_ROLE_WIDE_MID) && ours) {
        // f is the room left to the touchline: at z = 0.6 it is 0.4, so routine 2 moves the man to
        // 0.8, routine 3 leaves him at 0.6, and with neither he goes to 0.7.
        const float f = 1.0f - std::fabs(out->z);
        float push = 0.0f;
        if (MatchEntities_IsActiveRoutine(team, 2)) push = f * 0.5f;
        else if (!MatchEntities_IsActiveRoutine(team, 3)) push = f * 0.25f;
        out->z += out->z < 0.0f ? -push : push;
    }
    const SlotTactics tactics = MatchEntities_GetSlotTactics(team, man);
    // Scaled slot tactics are metres, so they are divided into fractions here; b is subtracted, so
    // a positive value moves the man toward -z.
    out->x += s.tacticScale[0] * tactics.a / kHalfLength;
    out->z -= s.tacticScale[1] * tactics.b / kHalfWidth;
    if (g == SHAPE_GROUP_ATTMID || g == SHAPE_GROUP_SW) out->z += (r.z < 0.0f ? -4.0f : 4.0f) / kHalfWidth;
    out->x = MathFunctions_Clamp(out->x * kHalfLength, -kHalfLength, kHalfLength);
    out->z = MathFunctions_Clamp(out->z * kHalfWidth, -kHalfWidth, kHalfWidth);

    // Routine 6: the far full-back overlaps into midfield while his side has
    // the ball in the attacked half.
    if (role == SHAPE_ROLE_FULL_BACK && MatchEntities_IsActiveRoutine(team, 6) && Possession_HasHolder() &&
        Possession_GetTeam() == team) {
        // Taken from the stored point and turned here, so the caller's reference does not affect
        // the overlap.
        Vector4 rt = s.referencePoint;
        if (SignOf(team) < 0.0f) {
            rt.x = -rt.x;
            rt.z = -rt.z;
        }
        const bool first = IsFirstOfLine(team, SHAPE_GROUP_FB, man);
        const bool farSide = first ? rt.z < 0.0f : rt.z > 0.0f;
        if (farSide && PitchZone_GetHalf(&rt, 1) == PITCHZONE_ATTACKED_HALF && rt.x != 0.0f && rt.z != 0.0f) {
            const Vector4 level = {rt.x, rt.y, 0.0f, 1.0f};
            const float depth = TeamShape_GetDepth(&level, SHAPE_GROUP_MID, 0, team, man, SHAPESPOT_IN_PLAY, 1);
            const int n = TeamShape_CountLineMen(team, SHAPE_GROUP_MID);
            // The full-back takes the first or last place of the midfield line: with four men
            // there the widths are 0.6 and -0.6.
            const float p = first ? 1.0f : (float)n;
            const float width = 1.0f - 2.0f * p / (float)(n + 1);
            out->x = MathFunctions_Clamp(depth * kHalfLength, -kHalfLength, kHalfLength);
            out->y = 0.0f;
            out->z = MathFunctions_Clamp(width * kHalfWidth, -kHalfWidth, kHalfWidth);
        }
    }
    if ((role == SHAPE_ROLE_STRIKER || role == SHAPE_ROLE_WIDE_ATTACKER) && MatchEntities_IsActiveRoutine(team, 1) &&
        out->x < 0.0f)
        out->x = 0.0f;
}

void TeamShape_UpdateSpots(int team)
{
    if (!MatchEntities_IsValidTeam(team)) return;
    const bool turned = MatchEntities_GetAttackSign(team) < 0;
    Vector4 r = s.referencePoint;
    // Turning by half a circle, both axes, keeps first and last places on the same flank of the
    // team; negating x alone would mirror the line.
    if (turned) {
        r.x = -r.x;
        r.z = -r.z;
    }
    for (int m = 0; m < MEN; m++) {
        Vector4 &spot = s.spots[team][m];
        TeamShape_GetSpot(&spot, &r, team, m, SHAPESPOT_IN_PLAY);
        if (turned) {
            spot.x = -spot.x;
            spot.z = -spot.z;
        }
    }
    // Routine 7: the forwards change sides.
    if (MatchEntities_IsActiveRoutine(team, 7)) {
        const int *line = s.rec[team].lines[10];
        // Collected without gaps, so the count picks the swap: of two or three the outer men
        // change, of four the two inner ones.
        int men[LINE], n = 0;
        for (int i = 0; i < LINE; i++)
            if (IsActive(team, line[i])) men[n++] = line[i];
        if (n == 2 || n == 3) std::swap(s.spots[team][men[0]], s.spots[team][men[n - 1]]);
        else if (n == 4) std::swap(s.spots[team][men[1]], s.spots[team][men[2]]);
    }
}

void TeamShape_FindReferencePoint()
{
    // Point 0 is the ball as it is now; TeamShape_GetDepth reads ballNow, so it is set before the
    // early returns.
    ActionUpdate_PathPoint(0, &s.ballNow);
    s.ballNow.w = 1.0f;
    if (Footballer *holder = Possession_GetHolder()) {
        float lead = 0.0f;
        if (Footballer_GetTouchFlag(holder)) lead = 8.0f;
        else if (Footballer_IsAnimUnlocked(holder)) lead = 5.0f;
        const float sign = SignOf(Footballer_GetTeam(holder));
        const Vector4 *p = Footballer_GetLocation(holder);
        // The lead shrinks as the holder nears the goal he attacks: with 8 m it is 8 at his own
        // goal line, 4 on the halfway line and 0 at the far one.
        const float length = lead * (kHalfLength - sign * p->x) / kLength;
        const float h = Footballer_GetEndHeading(holder);
        float lx = length * std::cos(h);
        const float lz = length * std::sin(h);
        // A holder running back toward his own goal does not drag the shapes back; the sideways
        // part stays.
        if (lx * sign < 0.0f) lx = 0.0f;
        s.referencePoint = Vector4{p->x + lx, p->y, p->z + lz, 1.0f};
        return;
    }
    // A team's first man with a brain state leads the shapes while he knows
    // where he is going; team 0 is asked first.
    for (int t = 0; t < TEAMS; t++) {
        Vector4 target;
        if (const Footballer *f = FirstBrainMan(t); f && BrainTarget(f, &target)) {
            s.referencePoint = target;
            s.referencePoint.w = 1.0f;
            return;
        }
    }
    // The earliest point of the ball's path that a controlled man reaches.
    int best = -1;
    for (int t = 0; t < TEAMS; t++)
        for (int j = 0; j < ActiveMan_GetSlotCount(t); j++) {
            if (ActiveMan_GetManOrNone(t, j) < 0) continue;
            const Footballer *f = ActiveMan_GetFootballer(t, j);
            if (!f) continue;
            const int i = Footballer_GetInterceptIndex(f, 0);
            if (i >= 0 && (best < 0 || i < best)) best = i;
        }
    // With nobody able to reach the path the shapes follow the ball itself, point 0.
    if (best < 0) best = 0;
    ActionUpdate_PathPoint(best, &s.referencePoint);
    s.referencePoint.w = 1.0f;
}

void TeamShape_GetReferencePoint(Vector4 *out)
{
    if (out) *out = s.referencePoint;
}

void TeamShape_SetAttackOverride(int flag, int value)
{
    // While the flag is set it applies to both teams: a non-zero value gives both the attacking
    // curves, zero the defending ones.
    s.overrideFlag = flag ? 1 : 0;
    s.overrideValue = value;
}

void TeamShape_SetWidthMode(int value) { s.widthMode = value; }
int TeamShape_GetWidthMode() { return s.widthMode; }
void TeamShape_SetSettledTeam(int team) { s.settledTeam = team; }
int TeamShape_GetSettledTeam() { return s.settledTeam; }

void TeamShape_GetManSpot(Vector4 *out, int team, int man)
{
    if (!MatchEntities_IsValidTeam(team) || !ManOk(man)) {
        *out = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
        return;
    }
    *out = s.spots[team][man];
}

float TeamShape_GetSpotDistance(int team, int man)
{
    if (!MatchEntities_IsValidTeam(team) || !ManOk(man)) return kTeamShapeInactiveDistance;
    return s.spotDistances[team][man];
}

void TeamShape_Rebuild(int team)
{
    if (!MatchEntities_IsValidTeam(team)) return;
    TeamShape_FindReferencePoint();
    MeasureDistances(team);
    TeamShape_RefreshActive();
    s.rec[team].formation = MatchEntities_GetFormation(team);
    RefreshRecord(team);
    TeamShape_UpdateSpots(team);
}

// ---- handler entries ----

void TeamShape_Init()
{
    // Resets the curves and slots but not the records; those need TeamShape_InitRecords or an
    // update.
    SetDefaultCurves(s);
    for (int t = 0; t < TEAMS; t++)
        for (int m = 0; m < MEN; m++) s.slotOf[t][m] = m;
    s.initialised = 1;
}

void TeamShape_InitRecords()
{
    s.tacticScale[0] = s.tacticScale[1] = 5.0f;
    s.narrowMin = 0.4f;
    s.overrideFlag = s.overrideValue = 0;
    s.widthMode = 1;
    s.settledTeam = -1;
    // Nothing of an earlier match weighs on the first spots.
    for (int t = 0; t < TEAMS; t++)
        for (int m = 0; m < MEN; m++) {
            s.spots[t][m] = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
            // Equal distances mean weight 1 for each active man in TeamShape_GetWidth and no split
            // partners, so the first spots come from the plain places.
            s.spotDistances[t][m] = kTeamShapeInactiveDistance;
        }
    // Keeper practice or not, the active flags are refreshed.
    TeamShape_RefreshActive();
    s.teamToggle = 0;
    TeamShape_FindReferencePoint();
    for (int t = 0; t < TEAMS; t++) {
        s.rec[t].formation = MatchEntities_GetFormation(t);
        // -1 matches no man, so nobody is sent to the ball's width before the first
        // TeamShape_FindWidestDefenders.
        s.rec[t].widest[0] = s.rec[t].widest[1] = -1;
        RefreshRecord(t);
        TeamShape_UpdateSpots(t);
        // Comes after the spots here, so that the distances refer to computed spots;
        // TeamShape_Update measures before it moves them.
        MeasureDistances(t);
    }
}

void TeamShape_Reset() { s.initialised = 0; }

void TeamShape_Update()
{
    TeamShape_FindReferencePoint();
    TeamShape_RefreshActive();
    const int t = s.teamToggle;
    // Distances are taken against the spots of this team's last turn, and the new spots and line
    // places then use them.
    MeasureDistances(t);
    TeamShape_CheckFormation(t);
    RefreshRecord(t); // men sent off since the last turn leave their lines
    TeamShape_UpdateSpots(t);
    TeamShape_FindWidestDefenders(t);
    if (Possession_HasTeamPossession() && Possession_GetHoldTime() > 1000) s.settledTeam = Possession_GetTeam();
    // One team per call, so a team's record and spots are renewed on every second one.
    s.teamToggle = 1 - t;
}

void TeamShape_RestartReset() {}
