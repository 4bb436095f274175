// Kick execution: the choice of the kick animation by the kick's direction
// relative to the kicker, the kicking foot, the strength and the stance,
// and the small geometry helpers the kick, pass and restart code share. It
// also keeps the set-piece aim the kick code reads (-100 when none).
#pragma once
#include "Core/math/MathFunctions.h"
#include "game/match/BallTypes.h"
#include "game/match/MatchEntities.h"

#include <cstdint>

void KickExec_SetSetPieceAim(float angle);
float KickExec_GetSetPieceAim();

// Per-match entries and steps called by the match handler.
struct Footballer;
void KickExec_Init(); // tuning values K0..K4 and the turn-class arcs
void KickExec_InitHook();
void KickExec_StartHook();
void KickExec_Reset();
void KickExec_UpdateMarker(Footballer *f);

struct BallState;
struct ActionPlan;
struct KickParams;

// One row of the kick animation table.
struct KickAnimRow {
    int16_t anim;     // the move the row plays
    int8_t sector;    // relative to the kicker's facing, even -6..8
    int8_t crossKey;  // 0 plain, 1 across the body, 2 and 3 special
    int8_t foot;      // 0 or 1
    int8_t powerMask;
    int8_t playMask;
    int8_t stanceMask;
};
constexpr int KICKEXEC_ROWS = 122;
// The kick used when no row of the table is near the wanted direction.
constexpr int KICKEXEC_ANIM_FALLBACK_KICK = 919;
const KickAnimRow *KickExec_GetRow(int i);

// Maps foot codes 2 -> 0 and 3 -> 1, foot class 0 without a cross flag, 1
// for cross flag 1, else 4; picks the animation and appends it to the
// plan's chain (kept, not fitted). Returns the animation, 1452 when it is
// not loaded.
int KickExec_ChooseKickAnim(ActionPlan *plan, Footballer *f, float direction, int footCode, int crossFlag,
                            int powerMask, int playMask);
// The table lookup: nearest sector rows whose masks match (tolerance 0,
// then 2), the requested foot, the cross key of the foot class when any;
// one drawn from the game's sequence. Without a candidate the first row
// within the tolerance that is not a special cross, else 919.
int KickExec_PickKickAnim(Footballer *f, float direction, int powerMask, int playMask, int footClass, int foot);
// The distance of a row sector from the relative sector s (the back counts
// as near to both rear sides).
int KickExec_SectorDistance(int rowSector, int s);
// Appends the kick; the running variant when a set piece is on, the man is
// in a non-plain animation, `force` is set or he has not got the ball,
// unless `keep`. Fitted to the ball in the first three cases. Plan flag
// bit 2 set. 1 when appended.
int KickExec_AppendKickAnim(ActionPlan *plan, int anim, Footballer *f, int force, int keep);
int KickExec_RunVariant(int anim);
// 1 normally; 4 or 2 (property 41 or not) during a set piece or while the
// current animation has property 13 or 14.
int KickExec_StanceClass(const Footballer *f);
int KickExec_IsFootClass(int footClass); // 1 for 0 and 2
int KickExec_IsRightFoot(int footCode);  // 1 for 1 and 3
// One of the generic kick animations 799, 793, 798, 792 for 867..972 (887
// and 911..918 unchanged; others unchanged).
int KickExec_GenericKickAnim(int anim);

// The compass sector (even, 0..14) of an angle, sector 4 = angle 0.
int KickExec_AngleToSector(float angle);
// 0 ahead, 1 side, 2 behind, 3 straight behind; mode 1 folds 1 into 0,
// mode 2 folds 2 and 3 into 4.
int KickExec_ClassifyTurn(float facing, float direction, int mode);
// Orders the signs of the direction offset and the sidespin by the foot.
void KickExec_FlipByFoot(KickParams *kick, int footCode, int crossFlag);
// The direction relative to the kicker's end facing as a signed 8-point
// sector (-6..8).
int KickExec_RelativeSector(const Footballer *f, float direction);
// Moves a direction that points into the own goal mouth (kicker within the
// radius of his goal-line centre) to the nearer bound; *outChanged when it
// moved by more than 0.001.
void KickExec_KeepOutOfOwnGoal(const Vector4 *kicker, float direction, int attackSign, float radius, float margin,
                               int *outChanged, float *outDirection);
// Angles to the two posts of the goal at attack sign x 52.46 and whether the
// angle lies between them.
void KickExec_PostArcTest(const Vector4 *position, float angle, int attackSign, int *outInside, float *outA,
                          float *outB);
// The nearest allowed turn class (flags bit per class) searching outward
// from the direction's own; the direction moved to that class's arc bound.
int KickExec_PickAllowedDirection(const Footballer *f, float direction, int allowed, float *outDirection,
                                  int preferLeft);

struct KickMateGeometry {
    float distance[11], angle[11], x[11];
    int32_t sector[11], sector8[11];
    float dx[11], dz[11], relative[11];
    int32_t valid[11];
};

// The pass records the pass targeting fills and the pass and power-kick
// choices read.
constexpr int PASSTARGET_MAX_OBSTACLES = 22;

// The pass kind of a reset result (the kinds proper are 0..2).
constexpr int PASSTARGET_KIND_NONE = 3;

struct PassResult {
    KickParams kick;       // power at most 40 before the final multiplier
    ManRef receiver;       // slot -1: none
    int32_t turnClass;     // 0 ahead .. 3 straight behind; 4 after a reset
    int32_t passKind;      // 0..2; 3 after a reset
    int32_t foot;          // kicking-foot code; 4 after a reset
    int32_t hasReceiver;
    int32_t directionChanged; // final direction differs from the aim
    int32_t diverted;         // the gap search moved it
    int32_t fixedPower;       // power 14, no table entry
    float aimDirection;
    int32_t distance;         // whole metres; 20 without a receiver
};

// The distance band a receiver search keeps to; the first three take their
// limits from the pass tuning values.
enum PassDistanceKind : int32_t {
    PASSDISTANCE_PRIMARY = 0,   // values 0, 1 (5..30 m): the pass targeting's own search
    PASSDISTANCE_SHORT = 1,     // values 2, 3 (1..20 m)
    PASSDISTANCE_LONG = 2,      // values 4, 5 (20..40 m)
    PASSDISTANCE_SECONDARY = 3, // the pass choice's second search
};

// The candidates of one direction: flags per slot of the primary fan (the
// direction's own 8-way sector) and the secondary fan (its two neighbours).
struct PassFan {
    int32_t primary[11];
    int32_t secondary[11];
    int32_t primaryCount, secondaryCount;
    int32_t lastPrimary, lastSecondary; // -1 when none
};

struct PassAim {
    float direction;
    float distanceSq;
    int32_t hasReceiver;
};

struct PassLine {
    Vector4 end;    // origin + offset
    Vector4 offset; // unit(direction) x length
    float length;
    float direction;
};

// Angle intervals (relative to the pass line's direction) that blocking
// opponents cover, one pair per opponent.
struct ObstacleList {
    int32_t count;
    float low[PASSTARGET_MAX_OBSTACLES];
    float high[PASSTARGET_MAX_OBSTACLES];
};

void KickExec_MateGeometry(KickMateGeometry *out, const Footballer *f, const Vector4 *kicker, float direction);
// The first predicted-path step after `start` at which the ball crosses
// `height`, and the point there; -1 when none.
int KickExec_PathIndexAtHeight(Vector4 *out, float height, int start);

float KickExec_GetTuning(int index);
void KickExec_SetTuning(int index, float value);
// Turn-class arc (degrees) bound 0 or 1.
float KickExec_GetArc(int turnClass, int bound);

// The power kick (codes 8 and 9) with the bar's power 0..1: fills the plan,
// keeps kicker and receiver, returns the kick animation (1452 none).
int KickExec_PowerKick(ActionPlan *plan, BallState *ball, Footballer *f, float power);
