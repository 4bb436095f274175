// Zones of the men: for every man of both teams an axis-aligned rectangle
// round his shape spot, reaching sideways to the spots of linked men of his
// own or a compatible line and forwards and backwards to linked men of other
// lines; opened to the touchline or goal line at the edges of the team. The
// marking of runners asks whether an attacker is in a defender's zone. One
// team's zones are rebuilt per frame, the teams alternating.
#pragma once
#include "Core/math/MathFunctions.h"

// The corners of a zone, in pitch coordinates.
enum ZoneAICorner {
    ZONEAI_CORNER_XMAX_ZMAX = 0,
    ZONEAI_CORNER_XMAX_ZMIN = 1,
    ZONEAI_CORNER_XMIN_ZMAX = 2,
    ZONEAI_CORNER_XMIN_ZMIN = 3,
};

// Builds the zones of every active man of both teams; next team 0.
void ZoneAI_Init();
// Clears the module (zones collapse to the centre spot, next team 0).
void ZoneAI_Reset();
// Per frame: rebuilds the zones of the next team's active men, then switches
// the next team.
void ZoneAI_Update();
// Rebuilds one man's zone; `attackSign` is his team's attack sign.
void ZoneAI_BuildZone(int man, int team, int attackSign);
// 1 when the position lies in the man's zone, edges included.
int ZoneAI_IsInZone(const Vector4 *position, int team, int man);
// The same for the man's own current position.
int ZoneAI_IsManInOwnZone(int team, int man);
// Whether a man of group `group` counts a man of group `other` as standing
// in a compatible line (not symmetric).
int ZoneAI_AreLinesCompatible(int group, int other);
// Copies one corner of the man's zone ((0,0,0,0) for a bad index).
void ZoneAI_GetCorner(Vector4 *out, int team, int man, int corner);
// The team whose zones the next update rebuilds.
int ZoneAI_GetNextTeam();
