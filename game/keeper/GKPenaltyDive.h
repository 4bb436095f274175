// The keeper's penalty dive: the goal mouth in nine zones, the keeper's
// guess, the shot's zone and the save roll, and the dive animation that
// follows. A step machine per team runs a penalty against the team from
// its award to the end of the dive: the keeper AI is switched off, the
// keeper waits, guesses, and dives once the ball is struck (through action
// code 241, with the contact prepared for the keeper's ball contact), and
// his AI is switched on again when the dive is over or play stops.
#pragma once
#include <cstdint>

#include "Core/math/MathFunctions.h"

struct ActionChain;
struct AnimInfoCopy;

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

// The machine's steps.
enum GKPenaltyStep : int32_t {
    GKPENALTYSTEP_IDLE = 0,          // waits for a penalty against the team
    GKPENALTYSTEP_AI_OFF = 1,        // the keeper AI switched off
    GKPENALTYSTEP_WAIT_SHOT = 2,     // waits until the taker may no longer aim
    GKPENALTYSTEP_CHOOSE = 3,        // zones, shot and dive chosen
    GKPENALTYSTEP_ZONE_INPUT = 4,    // the keeper's zone confirmed
    GKPENALTYSTEP_WAIT = 5,          // the wait before the guess counts
    GKPENALTYSTEP_WAIT_TOUCH = 6,    // dives once the ball is struck
    GKPENALTYSTEP_PREPARE = 7,       // the dive being built
    GKPENALTYSTEP_START_DIVE = 8,    // waits for the dive to play
    GKPENALTYSTEP_DIVING = 9,        // waits for the dive to end
    GKPENALTYSTEP_DONE = 10,         // the keeper AI on again, the machine reset
};
// The requested id of the dive entry.
constexpr int GKPENALTYDIVE_REQUEST_DIVE = 1182;
// The two steps of the contact-result request after a wrong guess.
constexpr int GKPENALTYDIVE_CONTACT_START = 2;
constexpr int GKPENALTYDIVE_CONTACT_END = 3;
// The keeper's heading at the contact: facing +x, or -x.
constexpr float GKPENALTYDIVE_HEADING_MINUS_X = 3.1415927f;
// Animation properties read for the contact: kind 1 (a clearance), kind 0
// (a touch; wins), and whether he takes the ball over from a holder.
constexpr int GKPENALTYDIVE_PROP_CLEARANCE = 56;
constexpr int GKPENALTYDIVE_PROP_TOUCH = 57;
constexpr int GKPENALTYDIVE_PROP_TAKE_OVER = 59;

// Match start: steps 0, flags 0, zones -1, the dive chains empty, the
// initialised flag. ResetMachine is the same without the flag; ResetSteps
// also leaves the zones. Both drop a held dive set-up.
void GKPenaltyDive_Init();
void GKPenaltyDive_ResetMachine();
void GKPenaltyDive_ResetSteps();
// One frame of the team's machine: the step's action, then its advance.
// The last step runs in the frame it is reached, so when play stops the
// keeper AI is on again in that frame. UpdateAll (and Update) runs
// both teams, once per frame before the keeper positioning.
void GKPenaltyDive_UpdateTeam(int team);
void GKPenaltyDive_UpdateAll();
void GKPenaltyDive_Update();
void GKPenaltyDive_RunStep(int team);
void GKPenaltyDive_AdvanceStep(int team);
// The step that follows `step` when its condition holds (any other value
// goes to 0); the conditions are the machine's own.
int GKPenaltyDive_NextStep(int step);
int GKPenaltyDive_GetStep(int team);
// The keeper's zone (random, or the set piece's zone word when a man
// controls him), the shot's zone by its predicted crossing and the save
// roll, and the dive for the shot's cell.
void GKPenaltyDive_ChooseZones(int team);
// The shot's crossing of the goal mouth from the taker's kick: 1 and its
// cell and side (before the flip for the kicking side) when it has one.
int GKPenaltyDive_ClassifyShot(int team, int *outRow, int *outColumn, int *outSide, Vector4 *outCrossing);
// The dive from the cell's reached or missed list, handed to the set-piece
// side with the shot.
void GKPenaltyDive_ChooseDiveAnim(int team, int reached, const Vector4 *crossing);
// The set-piece side's zone input (none counts as confirmed).
void GKPenaltyDive_CycleZone(int team);
// The dive: built, its contact prepared, posted on the keeper (code 241).
// A right guess waits for the set-piece side's chain. Only a right guess
// whose save roll succeeded claims the ball; any other dive's touch does
// not count.
void GKPenaltyDive_PrepareDive(int team);
// Where a missed dive reaches for the keeper's zone: the animation's
// contact offset for his height (keyed saves: their measured offset), the
// cell's offset added (its height only with a facing window), clamped to
// the animation's reach on the height and side axes.
void GKPenaltyDive_GetDiveTarget(const AnimInfoCopy *anim, int animId, int cell, float height, Vector4 *out);
// The contact side of an animation: GKPENALTYSIDE_B when its contact
// offset's z is above 0, else GKPENALTYSIDE_A.
int GKPenaltyDive_ContactSide(const AnimInfoCopy *anim);

// 1 while the team's dive is between its release steps (7 to 9).
int GKPenaltyDive_IsReleasing(int team);
// 1 when the team's keeper is the penalty taker.
int GKPenaltyDive_IsKeeperPenaltyTaker(int team);
// 1 while a penalty of the other team waits to be taken.
int GKPenaltyDive_IsPenaltyAgainst(int team);
// 1 while the penalty is in its countdown or aim step.
int GKPenaltyDive_IsPenaltyStepEarly();
// Small queries: a keeper's zone is set; the wait is over; the team's
// keeper plays the animation; the team in possession (-1 none).
int GKPenaltyDive_HasZone();
int GKPenaltyDive_IsWaitOver();
int GKPenaltyDive_IsKeeperPlaying(int team, int animId);
int GKPenaltyDive_GetPossessionWord();
// The keeper's wait (action code 217).
void GKPenaltyDive_RequestWaitAnim(int team);
// Empty (the set-piece test bed calls it).
void GKPenaltyDive_Hook();

// Inspection for tests.
struct GKPenaltyDiveView {
    int32_t steps[2];
    int32_t keeperZone, randomZone, shotZone, shotRow, shotColumn;
    int32_t guessRight, noCell, zoneConfirmed, released;
    int32_t elapsedMs, diveAnim, chosenAnim, waitLength, waitCount, initialised;
    int32_t reached;
};
void GKPenaltyDive_GetView(GKPenaltyDiveView *out);
const ActionChain *GKPenaltyDive_GetChain(int team);

struct ActionPlan;
struct Footballer;
// Executor part of action code 241: the team's dive chain into the plan,
// the plan's mode bit cleared, the chain emptied.
void GKPenaltyDive_TakeChain(ActionPlan *plan, Footballer *keeper);
