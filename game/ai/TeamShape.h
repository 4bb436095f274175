// The teams' shapes: twelve formations, each giving its eleven slots a role
// and a position group and grouping the slots into lines across the pitch;
// the per-team slot map (man -> formation slot) and a per-team record of the
// roles, groups and lines of the men actually on the pitch; the men's shape
// spots (depth curves by position group, width by place in the line, both
// following the ball). Also the loose-ball brain watch.
#pragma once
#include "Core/math/MathFunctions.h"

// The role of a formation slot; defenders, midfielders and forwards are
// the three runs of codes from full-back, defensive midfielder and striker.
enum TeamShapeRole {
    SHAPE_ROLE_KEEPER = 0,
    SHAPE_ROLE_FULL_BACK = 1,
    SHAPE_ROLE_SWEEPER = 2,
    SHAPE_ROLE_CENTRE_BACK = 3,
    SHAPE_ROLE_WING_BACK = 4,
    SHAPE_ROLE_DEFENSIVE_MID = 5,
    SHAPE_ROLE_CENTRAL_MID = 6,
    SHAPE_ROLE_WIDE_MID = 7,
    SHAPE_ROLE_ATTACKING_MID = 8,
    SHAPE_ROLE_STRIKER = 9,
    SHAPE_ROLE_WIDE_ATTACKER = 10,
};
// The position group of a formation slot (its line and depth curves).
enum TeamShapeGroup {
    SHAPE_GROUP_KEEPER = 0,
    SHAPE_GROUP_SW = 1,
    SHAPE_GROUP_DEF = 2,
    SHAPE_GROUP_FB = 3,
    SHAPE_GROUP_WB = 4,
    SHAPE_GROUP_DEFMID = 5,
    SHAPE_GROUP_MID = 6,
    SHAPE_GROUP_WIDEMID = 7,
    SHAPE_GROUP_ATTMID = 8,
    SHAPE_GROUP_WIDEATT = 9,
    SHAPE_GROUP_ATT = 10,
};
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
// Spots are worked in the team's own frame (attacking +x) in normalised
// units (depth -1 own goal line .. +1 attacked one, width +-1 touchline to
// touchline) and scaled to metres at the end.

// How a spot is worked: in play it takes the gap and flank adjustments.
enum ShapeSpotMode : int32_t {
    SHAPESPOT_IN_PLAY = 0,
    SHAPESPOT_SET_PIECE = 1, // set-piece placements
};
// One man's spot in the team frame for the reference point r (team frame).
void TeamShape_GetSpot(Vector4 *out, const Vector4 *r, int team, int man, int mode);
// The two halves of a spot, normalised. `out` 1 out of possession, `in` 1
// in it; with full 0 the raw curve values (no gates, blends or options).
float TeamShape_GetDepth(const Vector4 *r, int group, int out, int team, int man, int mode, int full);
float TeamShape_GetWidth(const Vector4 *r, int group, int out, float depth, int in, int team, int man, int mode,
                         int full);
// 0 while the man should hold his ground rather than follow the shape.
int TeamShape_MayReact(int group, int team, int man, int out, float change);
// A group's depth curve: c0..c2 in possession, c0..c2 without, min, max.
void TeamShape_SetDepthCurve(int group, const float values[8]);
void TeamShape_GetDepthCurve(int group, float out[8]);
// The clamped curve value at u (0 own goal line .. 1 attacked one).
float TeamShape_GetCurveDepth(int group, int outOfPossession, float u);
// The point the shapes follow this frame (pitch frame).
void TeamShape_FindReferencePoint();
void TeamShape_GetReferencePoint(Vector4 *out);
// Set-piece controls: every team in possession (value 1) or not (0) while
// the flag is set; width mode 0 during placements; the settled team.
void TeamShape_SetAttackOverride(int flag, int value);
void TeamShape_SetWidthMode(int value);
int TeamShape_GetWidthMode();
void TeamShape_SetSettledTeam(int team);
int TeamShape_GetSettledTeam();
// The man's current spot (pitch frame).
void TeamShape_GetManSpot(Vector4 *out, int team, int man);
float TeamShape_GetSpotDistance(int team, int man);
// Recomputes the team's spots from the current reference point (its record
// as it stands).
void TeamShape_UpdateSpots(int team);
// Recomputes the team's record and spots at once.
void TeamShape_Rebuild(int team);

// Per-match entries and steps called by the match handler.
void TeamShape_Init();          // slot map identity, initialised flag
void TeamShape_InitRecords();   // the records for the current formations
void TeamShape_Reset();
void TeamShape_Update();        // one team per frame: formation, spots, widest
void TeamShape_RestartReset();
