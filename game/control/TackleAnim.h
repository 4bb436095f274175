// Tackle animation choice: a small registry of tackle tables (rows of
// animations with the geometry each suits), the filter of a table by the
// measured geometry of a man, the ball and the man on the ball, and the
// choice of the row whose ball contact meets the predicted ball soonest.
// The standing tackle and the challenges share it.
#pragma once
#include "Core/math/MathFunctions.h"

#include <cstdint>

struct ActionChain;
struct BallState;
struct Footballer;
struct Man;

// What a row asks of the man's current animation (flag A) and of a target
// man (flag B).
enum TackleAnimFlag : int32_t {
    TACKLEANIM_FLAG_SET = 0,   // flag A: properties 9..11 present; flag B: a target exists
    TACKLEANIM_FLAG_CLEAR = 1, // flag A: none of them; flag B: no target
    TACKLEANIM_FLAG_ANY = 2,
};

// Tackle kinds a row gives (the row's result).
enum TackleKind : int32_t {
    TACKLE_KIND_NONE = 0,
    TACKLE_KIND_BLOCK = 1,
    TACKLE_KIND_BEHIND = 2,
    TACKLE_KIND_FRONT = 3,
    TACKLE_KIND_SIDE = 4,
    TACKLE_KIND_POKE = 5,
};

// The largest registry TackleAnim_Init gives.
constexpr int TACKLEANIM_MAX_TABLES = 8;
// The largest table the filter takes.
constexpr int TACKLEANIM_MAX_ROWS = 64;
// What the choice answers when no row fits.
constexpr int TACKLEANIM_NO_ANIM = 1452;

// One row of a tackle table. Angles are radians; a range (lo, hi) holds a
// when lo <= a <= hi, and wraps (a >= lo or a <= hi) when lo > hi. The box
// is in the man's frame, x along his heading, metres.
struct TackleAnimRow {
    int32_t anim;
    int32_t flagA;
    int32_t flagB;
    float range1Lo, range1Hi; // against the ball's direction of travel
    float range2Lo, range2Hi; // against the target's heading
    float range3Lo, range3Hi; // against the man's bearing from the target
    int32_t result;
    float boxMin[3];
    float boxMax[3];
};

// The geometry of one man, the ball and the man on the ball (Tackle_Measure).
struct TackleGeometry {
    int32_t failed;
    int32_t duel;
    int32_t hasTarget;
    Footballer *man;
    Footballer *target;
    int32_t targetTeam, targetSlot; // -1 without a target
    int32_t manFlag;                // his animation has property 9, 10 or 11
    Vector4 m;                      // his position
    float h;                        // his heading
    Vector4 ball, velocity;
    int32_t ballMoving;
    float ballAngle, targetAngle, bearing;
    int32_t ballOnLine;
    Man *anim;
    float height;
    int32_t phaseClass;
    int32_t result; // the chosen row's result
};

// Match init: a registry of `capacity` tables (at most 8), and the debug
// menu item once per program. Reset frees the registry.
void TackleAnim_Init(int capacity);
void TackleAnim_Reset();

// Registry: an entry (0..capacity-1) or -1 when it is full, the rows are
// missing or there are more than TACKLEANIM_MAX_ROWS of them.
int TackleAnim_Register(const TackleAnimRow *rows, int count);
void TackleAnim_Unregister(int entry);
void TackleAnim_SetCurrent(int entry);
// The current entry, -1 when none.
int TackleAnim_GetCurrent();
// The rows of an entry and their count (0 and null for a free entry).
const TackleAnimRow *TackleAnim_GetRows(int entry, int *outCount);

// 1 when the range holds the angle (bounds included; lo > hi wraps).
int TackleAnim_InRange(float a, float lo, float hi);
// The indices of the current table's rows that suit the geometry, in table
// order; the count. outIndices holds TACKLEANIM_MAX_ROWS.
int TackleAnim_Filter(int *outIndices, const TackleGeometry *g);
// Of the candidates, the row whose contact meets the predicted ball
// soonest with the ball inside its box (ties keep the earlier row): the
// chain gets that animation as its only entry, its contact moved onto the
// ball and faced along the man's heading; g->result is the row's result.
// The row's move id, or 1452 (chain untouched) when none fits.
int TackleAnim_Choose(const int *indices, int count, ActionChain *chain, TackleGeometry *g);
// The same choice from a whole table entry for the man and ball: measures
// the geometry (into *outGeometry when given) and makes the entry current.
int TackleAnim_SelectFromTable(int entry, ActionChain *chain, BallState *ball, Footballer *f,
                               TackleGeometry *outGeometry);

// The anim selection editor's flag (the match handler stops the tick while
// it is set).
int TackleAnim_IsEditorOn();
// The restart in place keeps the registry: nothing to do.
void TackleAnim_RestartHook();
