// Team role pairs: which team-mates play together. Rebuilt for both teams at
// match init and in the frame in which each restart begins, from the shape
// lines and roles of the team shape: line neighbours and links between
// consecutive lines, the wider support links, pairs by role, and four flags
// per man. Only active men take part; every entry of a man who is not
// active stays 0.
#pragma once

// Flags of one man, as last rebuilt.
struct TeamRolesManFlags {
    int attacker;     // his position group is ATTMID or ATT
    int backLine;     // keeper, SW or DEF group
    int firstInLine;  // first active man of his group's line
    int lastInLine;   // last active man of his group's line
};

// Match module init: initialised flag set, both teams rebuilt.
void TeamRoles_Init();
// Clears the initialised flag.
void TeamRoles_Reset();
int TeamRoles_IsInitialised();
// The restart reset: both teams rebuilt.
void TeamRoles_Tick();
// Clears the team's matrices and flags and rebuilds them; ignored for a bad
// team.
void TeamRoles_RebuildTeam(int team);
void TeamRoles_SetManFlags(int team);
void TeamRoles_BuildPairs(int team);

// Matrix entries (0 for any index out of range).
int TeamRoles_IsLinked(int team, int a, int b);
int TeamRoles_IsSupport(int team, int a, int b);
int TeamRoles_IsRolePair(int team, int a, int b);
// The men linked with the man, without himself, in man order; the rest -1.
// Returns the count.
int TeamRoles_ListLinked(int out[11], int team, int man);
// The same for the support and role matrices (the man's own entry counts
// when set). Return the count.
int TeamRoles_ListSupport(int out[11], int team, int man);
int TeamRoles_ListRolePairs(int out[11], int team, int man);
// The man's flags (all 0 for a bad team or man).
TeamRolesManFlags TeamRoles_GetManFlags(int team, int man);

// Whether place g (1-based) of a line of b men links with place k of the
// next line of h men (b, h 1..6; lines of six have no links).
int TeamRoles_LineLink(int b, int h, int g, int k);
