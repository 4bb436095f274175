// The keeper's penalty dive: the goal mouth in nine zones, the keeper's
// guess, the shot's zone and the save roll, and the dive animation that
// follows. The rules of the guess and the roll are here; the step machine
// that runs a penalty from its award to the end of the dive is not in
// place yet: no dive is releasing, and the dive chain stays empty.
#pragma once
#include <cstdint>

// The goal-mouth cells: rows by the crossing's |z|, columns by its height.
constexpr int GKPENALTYDIVE_ROWS = 3;
constexpr int GKPENALTYDIVE_COLUMNS = 3;
constexpr int GKPENALTYDIVE_CELLS = GKPENALTYDIVE_ROWS * GKPENALTYDIVE_COLUMNS;
constexpr int GKPENALTYDIVE_ZONES = 9;
// A crossing outside every cell.
constexpr int GKPENALTYDIVE_NO_CELL = 3;
// The animation picked from an empty list.
constexpr int GKPENALTYDIVE_EMPTY_LIST_ANIM = 447;
// List lengths (each list ends at -1).
constexpr int GKPENALTYDIVE_REACHED_LIST = 3;
constexpr int GKPENALTYDIVE_MISSED_LIST = 4;
// Save roll: in a shoot-out a shot below this power is reached.
constexpr float GKPENALTYDIVE_SHOOTOUT_POWER = 0.2f;
constexpr float GKPENALTYDIVE_POWER_WEIGHT_A = 1.0f;
constexpr float GKPENALTYDIVE_POWER_WEIGHT_B = 0.5f;

// Zones: 0-2 one side (low, middle, high), 3-5 the other, 6-8 the centre.
enum GKPenaltyZone : int32_t {
    GKPENALTYZONE_NONE = -1,
    GKPENALTYZONE_SIDE_A_LOW = 0,
    GKPENALTYZONE_SIDE_A_HIGH = 2,
    GKPENALTYZONE_SIDE_B_LOW = 3,
    GKPENALTYZONE_SIDE_B_HIGH = 5,
    GKPENALTYZONE_CENTRE_LOW = 6,
    GKPENALTYZONE_CENTRE_MIDDLE = 7,
    GKPENALTYZONE_CENTRE_HIGH = 8,
};

// The side a dive reaches toward (contact side, zone side).
enum GKPenaltySide : int32_t {
    GKPENALTYSIDE_NONE = 0,
    GKPENALTYSIDE_B = 1, // zones 3-5; a contact offset with z > 0
    GKPENALTYSIDE_A = 2, // zones 0-2
};

// Row of a crossing's |z| and column of its height: 0..2, or
// GKPENALTYDIVE_NO_CELL beyond 3.72 m and 2.5 m.
int GKPenaltyDive_RowOf(float absZ);
int GKPenaltyDive_ColumnOf(float height);
// The zone of a cell on a side (0: crossing z <= 0, 1: z > 0, flipped by
// the caller for a kicking team attacking +x); -1 for a bad cell.
int GKPenaltyDive_ZoneOf(int side, int row, int column);
// The shot's zone for a crossing at (z, height), kicking team's attack
// sign given; -1 when the crossing has no cell.
int GKPenaltyDive_ClassifyCrossing(float z, float height, int kickingSign);
// Back from a zone to a cell (zones 0-5 row 2, 6-8 row 0; column zone mod 3).
void GKPenaltyDive_ZoneToCell(int zone, int *outRow, int *outColumn);
// A cell's reached (two choices) and missed (three choices) lists, each
// ending at -1; null for a bad cell.
const int32_t *GKPenaltyDive_GetReachedList(int cell);
const int32_t *GKPenaltyDive_GetMissedList(int cell);
// The dive contact point's offset of a cell (z, height added).
void GKPenaltyDive_GetCellOffset(int cell, float *outZ, float *outHeight);
// A random entry among those before the first -1 (engine generator 0,
// modulo); 447 when there is none.
int GKPenaltyDive_PickFromList(const int32_t *list, int count);
// Whether the keeper's guess counts against the shot's zone. Without an
// extra man a side's middle and high zones match its low shot zone, and
// both centre guesses 6 and 7 match centre shots 6 and 7; the keeper's zone
// then becomes the shot's zone (written through keeperZone).
int GKPenaltyDive_IsGuessRight(int *keeperZone, int shotZone, int hasExtraMan);
// The save roll: in a shoot-out a shot below power 0.2 is reached;
// otherwise a draw in [0, 1] at most rating x 0.01 x (1 - 0.5 x power).
int GKPenaltyDive_RollSave(int shootout, float power, float rating);
// The keeper's rating for the roll: attribute 13, or with "Simple GK" the
// average of attributes 13, 14, 16 and 17.
float GKPenaltyDive_GetRating(int team);
// The side of a zone (none for the centre) and whether an animation whose
// contact side is given plays mirrored to reach it.
int GKPenaltyDive_ZoneSide(int zone);
int GKPenaltyDive_NeedsMirror(int contactSide, int zone);

// 1 while the team's dive is between its release steps.
int GKPenaltyDive_IsReleasing(int team);
// 1 when the team's keeper is the penalty taker.
int GKPenaltyDive_IsKeeperPenaltyTaker(int team);

struct ActionPlan;
struct Footballer;
// Executor part of action code 241: the team's dive chain into the plan,
// the plan's mode bit cleared, the chain emptied.
void GKPenaltyDive_TakeChain(ActionPlan *plan, Footballer *keeper);
