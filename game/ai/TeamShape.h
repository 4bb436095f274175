// The teams' shapes: twelve formations, each giving its eleven slots a role
// and a position group and grouping the slots into lines across the pitch;
// the per-team slot map (man -> formation slot) and a per-team record of the
// roles, groups and lines of the men actually on the pitch; the men's shape
// spots (depth by role class, width by place in the line, by attack sign).
#pragma once
#include "Core/math/MathFunctions.h"

// Role codes 0..10 (11: no role); position groups 0..10 (11: no group).
constexpr int kTeamShapeNoRole = 11;
constexpr int kTeamShapeNoGroup = 11;
// Spot distance of a man who is not active.
constexpr float kTeamShapeInactiveDistance = 104.92f;

// The static tables: [formation][slot] roles in rows 0..11, groups in
// rows 12..23; [formation][group][6] lines of slots, -1 padded.
extern const int kShapeRoleTable[24][11];
extern const int kShapeLineTable[12][11][6];

// ---- slot map ----
int TeamShape_GetSlot(int team, int man);          // -1 for a bad team or man
int TeamShape_GetManInSlot(int team, int slot);    // -1 when none
void TeamShape_GetMenBySlot(int team, int out[11]);
// Ignored for a team, man or slot out of range (negative included).
void TeamShape_SetSlot(int team, int man, int slot);
void TeamShape_SwapSlots(int team, int manA, int manB);
// Sets a whole slot map (null: the identity) and marks the module
// initialised or not (the entity store reads the map only when it is).
void TeamShape_SetSlotMap(int team, const int *map11, int inForce);
// 1 once the module's first init ran (the slot map is in force).
int TeamShape_IsSlotMapInForce();

// ---- roles and groups ----
// The team's formation as the tables read it: 0 for one outside 0..11.
int TeamShape_GetShapeIndex(int team);
int TeamShape_GetRole(int team, int man);
int TeamShape_GetPositionGroup(int team, int man);
int TeamShape_GetActiveRole(int team, int man);
int TeamShape_GetActiveGroup(int team, int man);
int TeamShape_IsDefenderRole(int role);
int TeamShape_IsMidfieldRole(int role);
int TeamShape_IsForwardRole(int role);
int TeamShape_ListMenWithRole(int out[11], int role, int team);
int TeamShape_CountDefenders(int team);
int TeamShape_CountMidfielders(int team);

// ---- lines of the record ----
int TeamShape_CountLineMen(int team, int group);
int TeamShape_GetLineFirstMan(int team, int group);
int TeamShape_GetLineLastMan(int team, int group);
void TeamShape_GetLine(int out[6], int team, int group);
int TeamShape_ArePartners(int team, int manA, int manB);
int TeamShape_GetLineIndex(int team, int man);
int TeamShape_GetNextInLine(int team, int man);
int TeamShape_GetPreviousInLine(int team, int man);
int TeamShape_AreLineNeighbours(int team, int manA, int manB);
int TeamShape_ListGroupPartners(int out[6], int team, int man);
int TeamShape_ListGroupMen(int out[6], int team, int man);

// ---- static lines (slots) ----
void TeamShape_GetStaticLine(int out[6], int team, int man);
int TeamShape_GetStaticLineIndex(int team, int man);
int TeamShape_GetStaticNext(int team, int man);
int TeamShape_GetStaticPrevious(int team, int man);
int TeamShape_CountShapeLine(int shape, int group);
void TeamShape_GetShapeLine(int out[6], int shape, int group);
int TeamShape_GetShapeLineFirst(int shape, int group);
int TeamShape_GetShapeLineLast(int shape, int group);

// ---- record upkeep ----
void TeamShape_RefreshGroups(int team);
void TeamShape_RefreshRoles(int team);
void TeamShape_RefreshLines(int team);
void TeamShape_RefreshActive();
void TeamShape_CheckFormation(int team);
void TeamShape_FindWidestDefenders(int team);
// The widest defender at z > 0 (side 0) or z < 0 (side 1), as last found.
int TeamShape_GetWidestDefender(int team, int side);

// ---- shape spots ----
// The man's shape spot for the team's attack sign.
void TeamShape_GetSpot(Vector4 *out, int team, int man);
void TeamShape_GetManSpot(Vector4 *out, int team, int man);
float TeamShape_GetSpotDistance(int team, int man);
// Recomputes the team's record and spots at once.
void TeamShape_Rebuild(int team);

// Per-match entries and steps called by the match handler.
void TeamShape_Init();          // slot map identity, initialised flag
void TeamShape_InitRecords();   // the records for the current formations
void TeamShape_ResetBrainWatch();
void TeamShape_Reset();
void TeamShape_Update();        // one team per frame: formation, spots, widest
void TeamShape_UpdateBrainWatch();
void TeamShape_RestartReset();
