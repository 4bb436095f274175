// The fixed table of 13 formations (the roles of the eleven formation slots,
// slot 0 the goalkeeper), role families, the front end's formation diagram
// and the set-piece position table "worlddat\Position.bin".
#pragma once
#include <cstdint>

constexpr int FORMATION_COUNT = 13;
constexpr int FORMATION_CUSTOM = 12;
constexpr int FORMATION_NO_ROLE = 16;
constexpr int FORMATION_POSITION_ROWS = 172;
constexpr int FORMATION_POSITION_BYTES = FORMATION_POSITION_ROWS * 11 * 12;

enum FormationRole {
    ROLE_GOALKEEPER = 0,
    ROLE_FULL_BACK = 1, // paired
    ROLE_SWEEPER = 2,
    ROLE_CENTRE_BACK = 3,
    ROLE_WING_BACK = 4, // paired
    ROLE_DEFENSIVE_MIDFIELDER = 5,
    ROLE_CENTRAL_MIDFIELDER = 6,
    ROLE_ATTACKING_MIDFIELDER = 7,
    ROLE_WIDE_MIDFIELDER = 8, // paired
    ROLE_STRIKER = 9,
    ROLE_WINGER = 10, // paired
};

// Families of roles beside the single roles 0..10 (Formation_RoleMatches).
enum FormationRoleFamily {
    ROLEFAMILY_FULL_BACKS = 11,    // full backs and wing backs
    ROLEFAMILY_CENTRAL_DEFENDERS = 12,
    ROLEFAMILY_DEFENSIVE_MIDFIELDER = 13,
    ROLEFAMILY_MIDFIELDERS = 14,   // central and wide midfielders
    ROLEFAMILY_WIDE_PLAYERS = 15,  // wing backs and wide midfielders
};

// Kinds of Formation_IsPhase.
enum FormationPhase { FORMATIONPHASE_ATTACK = 0, FORMATIONPHASE_ANY = 1, FORMATIONPHASE_DEFENCE = 2 };

// The role code (0 goalkeeper .. 10 winger); 16 for a formation above 12 or a
// slot outside 0..10.
int Formation_GetSlotRole(int formation, int slot);
// For a paired role (1, 4, 8, 10): 2 when no earlier slot has the same role,
// else 0; 1 for every other role and out-of-range questions.
int Formation_GetSlotFlank(int formation, int slot);
// 1 when the role belongs to the family (0..10 exactly that role, 11..15 the
// groups of roles); 0 for families above 15.
int Formation_RoleMatches(int role, int family);
int Formation_CountRoles(int formation, int family);
// The formation's name; for 12 the text the installed lookup gives for
// "STR_CUSTOMFORMATION" (the key itself until one is installed); null above 12.
const char *Formation_GetName(int formation);
typedef const char *(*FormationTextLookup)(const char *key);
void Formation_SetTextLookup(FormationTextLookup lookup);
// The man's position group in his team's shape: the team AI sits above the
// game data, so the game installs the query at start-up. With none installed
// no man has a group and no slot a depth.
typedef int (*FormationGroupQuery)(int side, int man);
void Formation_SetGroupQuery(FormationGroupQuery query);

struct FormationDiagramPoint {
    float depth;  // fraction of the pitch length from the own goal
    float across; // fraction of the pitch width
};
// The diagram positions of the formation's eleven slots (all zero for an
// unknown formation).
void Formation_GetDiagramLayout(int formation, FormationDiagramPoint out[11]);

struct Vector4;
// The slot's target offset from its shape position in normalised pitch
// units: forwards and midfielders push on when their side has the ball well
// into the other half. 1 when written, 0 during a kick-off or without a
// footballer (out then 0).
int Formation_GetSlotTarget(Vector4 *out, int side, int slot);
// The slot's depth offset from the position group's "ON BALL" / "OFF BALL"
// tweak variable (minus the latter); 1 when it is not 0.
int Formation_GetSlotDepth(Vector4 *out, int side, int slot);
// kind 0: sign x x > 9.999; kind 1: true; kind 2: sign x x < -29.999.
int Formation_IsPhase(int kind, float x, float sign);

// Loads "worlddat\Position.bin" once (no second load while loaded); 0 when
// loaded, 1 when the file is missing, 2 when its size is not 22704 bytes.
int Formation_LoadPositions();
void Formation_FreePositions();
// The 12-byte entry {float x, float z, uint32 value} of a row and slot; null
// when the table is not loaded or the row or slot is out of range.
const uint8_t *Formation_GetPositionEntry(int row, int slot);
// Reads a Position.bin image after checking its size (used by the loader and
// the fuzz target): 0 or 2 as above; the table keeps its own copy.
int Formation_SetPositionImage(const uint8_t *data, uint32_t size);
