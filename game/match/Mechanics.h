// The kick and dribble tables that the kicking and dribbling code takes its
// kick parameters from. The kick table ("mech\distance.bin") holds ready-made
// kicks by kind, target distance, power level and random variant, in entries
// of 9 little-endian words: the six KickParams words, an integer value
// (power threshold or flight frames), the target distance (float) and, for
// passes, the arrival time in milliseconds (float; 0 for lofted kicks). The
// dribble table holds, per dribbling animation row, two halves of six floats
// (power, elevation, turn angle, unused), from "mech\Dribble.bin" with
// built-in values for rows 84 to 143.
//
// Every target distance is in metres; a kick read from the table lands (or,
// for the passes by distance, arrives) there when kicked from the ground at
// the ball radius along +x with the direction word as given.
#pragma once
#include "game/match/BallTypes.h"

#include <cstdint>

constexpr uint32_t MECHANICS_DISTANCE_WORDS = 21897;
constexpr uint32_t MECHANICS_DISTANCE_BYTES = MECHANICS_DISTANCE_WORDS * 4; // 87,588
constexpr int MECHANICS_ENTRY_WORDS = 9;
constexpr int MECHANICS_DRIBBLE_ROWS = 144;
constexpr int MECHANICS_DRIBBLE_ROW_FLOATS = 12;
constexpr uint32_t MECHANICS_DRIBBLE_BYTES = MECHANICS_DRIBBLE_ROWS * MECHANICS_DRIBBLE_ROW_FLOATS * 4; // 6912
// Row of a move without a dribble row.
constexpr int MECHANICS_NO_DRIBBLE_ROW = 144;
// Stands for row 4 with no elevation and a turn of pi/8.
constexpr int MECHANICS_SPECIAL_DRIBBLE_ROW = 12345;

// ---- life -----------------------------------------------------------------

// Allocates the kick table block (match build). 0, or 1 when the arena is full.
int Mechanics_AllocDistanceTable();
// Loads both files (allocating the block when needed) and applies the
// built-in dribble rows. A file missing or not of its exact size ends the
// program through a fatal report naming it.
void Mechanics_Load();
// Frees the kick table block and forgets it (match end).
void Mechanics_FreeDistanceTable();
// 1 while a kick table is loaded.
int Mechanics_IsLoaded();
// Decodes a kick table from bytes (little-endian words) into the block,
// allocating it when needed. 0; 1 for a wrong size or no memory; 2 when a
// word holds what the table builder never writes (not a finite number, or
// outside its field's range). Nothing changes on a failure.
int Mechanics_LoadDistanceBytes(const uint8_t *bytes, uint32_t size);
// Decodes the 144 dribble rows from bytes and applies the built-in rows.
// 0; 1 for a wrong size; 2 for a value that is not finite or out of range
// (nothing changes then).
int Mechanics_LoadDribbleBytes(const uint8_t *bytes, uint32_t size);
void Mechanics_Init();
void Mechanics_DeInit();
void Mechanics_Update();

// ---- kick table -----------------------------------------------------------
// Every accessor answers zeros (nothing copied) while no table is loaded, and
// keeps level, kind and variant arguments inside their ranges.

// The six KickParams words; a distance outside 1 to 60 reads distance 58.
void Mechanics_GetKickEntry4(KickParams *out, int distance, int level, int kind, int variant);
// Kind 0, variant 0.
void Mechanics_GetKickEntry(KickParams *out, int distance, int level);
// The default loft of a pass (radians): what a kick by distance is given and
// what the pass target aims with.
constexpr float MECHANICS_PASS_LOFT = 0.0174533f;
// The highest-numbered power level whose threshold x 20 exceeds the power
// (level 0 when none), then the elevation set to the default pass loft.
void Mechanics_GetKickByDistance(KickParams *out, int distance, int power, int kind, int variant);
// Word 6 of kind 0, that level and a random variant.
int Mechanics_GetRandomKickPower(int distance, int level);
// Word 6 of the entry.
int Mechanics_GetKickPower(int distance, int level, int kind, int variant);
// The angle section (kind 0 or 1); the angle is clamped to 5 to 65.
void Mechanics_GetKickByAngle(KickParams *out, int kind, int angle, int variant);
void Mechanics_GetKickByAngleFirst(KickParams *out, int angle, int variant);
int Mechanics_GetKickAngleValue(int kind, int angle, int variant);
// Lob entries (a 10 to 50, b 0 to 2), power x 0.7.
void Mechanics_GetLobKick(KickParams *out, int a, int b);
void Mechanics_GetLobKick2(KickParams *out, int a, int b);
// The fourth section (a 5 to 40, index 0 to 2).
void Mechanics_GetKickByIndex(KickParams *out, int a, int index);
int Mechanics_GetKickByIndexValue(int a, int index);
// value - 10 clamped to 0 to 30 indexes the range section; returns that
// index (also when no table is loaded and nothing is copied).
int Mechanics_GetKickByRange(KickParams *out, int value, int kind);
// rand() % 3 for kinds 1 to 5, else 0.
int Mechanics_RandomVariant(int kind);

// ---- dribble table --------------------------------------------------------

// The row of a move, 144 when none.
int Mechanics_FindDribbleRow(int moveId);
// Value 1 (row 81 x 0.85; row 12345 reads row 4) and value 2 (0 for row
// 12345); 0 for a row outside the table or a half other than 0 or 1.
float Mechanics_GetDribbleValue(int row, int half);
float Mechanics_GetDribbleValue2(int row, int half);
// The turn angle of half 0 (pi/8 for row 12345).
float Mechanics_GetDribbleTurn(int row);
// The six floats of half 0 (zeros for a row outside the table).
void Mechanics_GetDribbleRow(float out[6], int row);
// The header word of a row: the animation its move resolves to.
int32_t Mechanics_GetDribbleHeader(int row);
// 2, 1, 3 or 0 by the animation.
int Mechanics_GetAnimDribbleClass(int animId);
// -0.004.
float Mechanics_GetDribbleConstant();
// Index helpers: distance 1..60 to 0..59 (57 otherwise), angle to 0..60 and
// range value to 0..30 (both clamped).
int Mechanics_DistanceToIndex(int distance);
int Mechanics_AngleToIndex(int angle);
int Mechanics_RangeToIndex(int value);
// The first move whose pair names the row; 1452 when none.
int Mechanics_FindMoveForRow(int row);
// Developer tool: resolves the rows' animations into the header, applies
// the built-in rows, sets the turn angles of rows 0 to 83 and writes the 144
// rows to "mech\Dribble.bin". 0 when written.
int Mechanics_BuildDribbleFile();
// The game's own values of a built-in row (84 to 143; zeros for others),
// which replace the file's rows at every load.
void Mechanics_GetBuiltInRow(int row, float out[MECHANICS_DRIBBLE_ROW_FLOATS]);

// ---- table building (the data tool) ----------------------------------------

// Sections of the kick table.
enum MechanicsSection {
    MECH_SECTION_ANGLE = 0,   // kind 0..1, variant 0..2, distance 5..65: lofted passes, landing
    MECH_SECTION_DISTANCE,    // kind 0..2, level 0..2, variant 0..2, distance 1..60: passes, arriving
    MECH_SECTION_LOB1,        // b 0..2, distance 10..50: lobs (stored power / 0.7), landing
    MECH_SECTION_LOB2,
    MECH_SECTION_INDEX,       // index 0..2, distance 5..40: chips, landing
    MECH_SECTION_RANGE,       // kind 0..2, distance 10..40: passes, arriving
};

// Word index of an entry; -1 for arguments outside the section (the level
// only counts in the distance section, the kind not in the lob and index
// sections, the variant not in the range section).
int Mechanics_EntryWord(int section, int kind, int level, int variant, int distance);
// The first arrival time (ms) tried for a pass by distance (a range pass
// takes level 1); a pass too long for it is given more time.
float Mechanics_ArrivalMs(int kind, int level, int distance);

// Measures of one kick from (0, radius, 0) along the table's conventions.
struct MechanicsKickRun {
    float distance;  // horizontal distance reached (arrival) or at the first bounce (landing)
    Vector4 point;   // where that is
    float lead;      // largest lead of the travelled distance over an even progress
    float endHeight; // height at the end of the run
    float maxHeight; // arrival runs: the highest point
    int32_t frames;  // frames run (arrival) or frame of the first bounce (landing)
    int32_t rose;    // arrival runs: rose above 0.4
    int32_t landed;  // landing runs: bounced within the frame limit
};
// Runs the kick for the frames that `ms` covers, the distance interpolated by
// the fraction of the last frame; `target` is the distance the lead is
// measured against.
void Mechanics_RunArrival(MechanicsKickRun *out, const KickParams *kick, float ms, float target);
// Runs the kick until its first bounce (at most 400 frames).
void Mechanics_RunLanding(MechanicsKickRun *out, const KickParams *kick);
// Fits one entry of a section for its target distance with the ball physics
// and writes its nine words: the power (and, for passes, the elevation of
// least lead) that reach the distance within 0.01 m; passes stay below 0.4 m
// (below 3 m when no low pass reaches that far) and end at most 0.25 m high;
// a ground pass too long for the pass loft is stored flat (elevation 0), so
// read with the loft written in it falls short. Returns 1 when fitted.
int Mechanics_FitEntry(uint32_t words[MECHANICS_ENTRY_WORDS], int section, int kind, int level, int variant,
                       int distance);
typedef void (*MechanicsMissReport)(int section, int kind, int level, int variant, int distance);
// Fits every entry into a table of MECHANICS_DISTANCE_WORDS words (unused
// words 0). Returns the number of entries not fitted, each also handed to
// onMiss when given.
int Mechanics_BuildDistanceTable(uint32_t *words, MechanicsMissReport onMiss);

// The dribble table's moves resolve to animations through the property
// table above.
struct MechanicsHooks {
    int (*animPropResolveId)(int moveId);
};
// Installs the calls (null clears them).
void Mechanics_SetHooks(const MechanicsHooks *hooks);
