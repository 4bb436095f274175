// The computer set-piece taker: when the side awarded a dead-ball restart is
// computer-driven, decides how it is taken (short or long, cross, shot, pass
// or throw), at which target, with which power, loft, bend and direction,
// and when. Its choice goes into the restart kick parameters, which the
// taking control steers the aim and kick shape to, and finally it arms the
// computer kick decision; for the keeper's ball in hands and penalties it
// drives their controls instead. Crosses and shots get their targets from
// the two targeting machines here, which feed the kick executor.
#pragma once
#include "Core/math/MathFunctions.h"
#include "game/match/SetPieceState.h"
#include "game/rules/KickAim.h"
#include "game/rules/SetPieceAITuning.h"

#include <cstdint>

// States of the taker's machine.
enum SetPieceTakerState : int32_t {
    SPTAKER_START = 0,
    SPTAKER_KEEPER_READY = 1,
    SPTAKER_SITUATION = 2,
    SPTAKER_CHOOSE = 3,
    SPTAKER_KIND = 4,
    SPTAKER_REQUEST = 5,
    SPTAKER_AIM = 6,
    SPTAKER_BEND = 7,
    SPTAKER_LOFT = 8,
    SPTAKER_THROW_RUN_UP = 9,
    SPTAKER_RELEASE = 10,
    SPTAKER_WAIT_END = 11,
    SPTAKER_RESET = 12,
    SPTAKER_IDLE = 13,
};

// When the armed kick goes, beyond the least wait.
enum SetPieceTakerRelease : int32_t {
    SPRELEASE_AT_ONCE = 0,
    SPRELEASE_LATE = 1,           // beyond 2500 ms
    SPRELEASE_MATE_NEARER = 2,    // a team-mate nearer the target than any opponent
    SPRELEASE_MATE_AT_TARGET = 3, // a team-mate within 2 m of the target
    SPRELEASE_RECEIVER_IN_LINE = 4,
};

constexpr int32_t SPRELEASE_LEAST_MS = 1000;
constexpr int32_t SPRELEASE_LATE_MS = 2500;
constexpr int32_t SPRELEASE_LATEST_MS = 3000;

enum SetPieceFreeKickOption : int32_t {
    SPFK_SHOT = 0,
    SPFK_CROSS = 1,
    SPFK_SHORT_PASS = 2,
    SPFK_RECEIVER = 3, // restart type 5
    SPFK_PASS_IN_FRONT = 4, // restart type 6
    SPFK_BAR_KICK = 5,
};

enum SetPieceThrowOption : int32_t {
    SPTHROW_SHORT = 0,
    SPTHROW_LONG = 1,
    SPTHROW_ANGLED = 2,
    SPTHROW_UPFIELD = 3,
};

enum SetPieceKeeperChoice : int32_t {
    SPKEEPER_DROP_KICK = 0,
    SPKEEPER_LONG_THROW = 1,
    SPKEEPER_THROW = 2,
};

// Penalty zones: 0-2 toward -z, 3-5 the middle, 6-8 toward +z; within each
// three, low to high power.
constexpr int SPPENALTY_ZONES = 9;
// A zone's place within its three (zone % 3): its power band.
enum SetPiecePenaltyBand : int32_t {
    SPPENALTY_BAND_LOW = 0,
    SPPENALTY_BAND_MIDDLE = 1,
    SPPENALTY_BAND_HIGH = 2,
};

// Which difficulty errors a trial gets.
enum SetPieceErrorUse : int32_t {
    SPERROR_FREE_KICK_PASS = 0,
    SPERROR_FREE_KICK_SHOT = 1,
    SPERROR_CORNER_CROSS = 2,
};

// A targeting machine's request (cross or shot).
struct SetPieceCrossRequest {
    const TargetGrid *grid; // the cross's area; unused by the shot
    const BendPickTable *bendTable;
    int32_t kickKind;
    Vector4 ballSpot;
    int32_t team, taker;
    int32_t attackSign;
    float flightHeight;
    float minimumDistance;
    int32_t hasCrossingLine;
    Vector4 lineA, lineB;
    float lineHeight;
    float friendMultiplier, enemyMultiplier;
};

// The brain as tests see it.
struct SetPieceTakerView {
    int32_t active, state, restartType, team, taker, receiver, attackSign;
    int32_t kickKind, releaseKind;
    float releaseTimerMs;
    SetPieceKick request; // shape1 bend, shape2 loft input
    Vector4 target;
    Vector4 throwTarget; // the long throw's man where he stood when chosen
    int32_t cornerShort, late, winning;
    int32_t freeKickOption, goalKickShort, throwOption, stealYards, keeperChoice, penaltyZone;
    float lookTime;
};

void SetPieceTaker_InitCross();
void SetPieceTaker_InitShot();
void SetPieceTaker_InitFlags();
// State 13, the record cleared, the targeting machines reset.
void SetPieceTaker_Reset();
void SetPieceTaker_ResetCross();
void SetPieceTaker_ResetShot();
void SetPieceTaker_ClearFlags();
// Per frame in the AI update.
void SetPieceTaker_Update();
// The targeting machines: start -> 1 when idle and started; query -> 1 when
// finished (success out); the trial and target copied out.
int SetPieceTaker_StartCross(const SetPieceCrossRequest *request);
void SetPieceTaker_UpdateCross();
int SetPieceTaker_QueryCross(int *outSuccess);
void SetPieceTaker_GetCrossResult(KickTrial *outTrial, Vector4 *outTarget);
int SetPieceTaker_StartShot(const SetPieceCrossRequest *request);
void SetPieceTaker_UpdateShot();
int SetPieceTaker_QueryShot(int *outSuccess);
void SetPieceTaker_GetShotResult(KickTrial *outTrial, Vector4 *outTarget);

// 1 while the restart is pending and it is the team's set piece that its
// keeper takes part in (keeper positioning).
int SetPieceTaker_IsSetPieceForTeam(int team);
// A long throw-in in the attacking third, one chance in "LongThrow1In":
// marks the thrower to stand at his contact. 1 when chosen.
int SetPieceTaker_ChooseLongThrow(int team, const Vector4 *ballPosition);

// The weighted bend pick: band by weight, a random point in it, negated
// for a left-footed taker; 0 for a side at difficulty 1.
float SetPieceTaker_PickBend(int team, int taker, const BendPickTable *table);
// 0 when a bend curling toward a touchline or goal line within its swing
// plus the safety margin of the kick spot or the target must be dropped.
int SetPieceTaker_IsBendSafe(const Vector4 *ballSpot, const Vector4 *target, float bend, float swingPosZ,
                             float swingNegZ);

// ---- the choices, exposed for their tests ----

// The next state of a restart type's order; 13 for a state not in it.
int SetPieceTaker_NextState(int restartType, int state);
// Whether the release is due at that timer; menCondition is the kind's
// test of the men (kinds 2-4).
int SetPieceTaker_IsReleaseDue(int releaseKind, float timerMs, int menCondition);
// The short-corner one-in divisor.
int SetPieceTaker_CornerShortDivisor(int late, int winning);
// The free-kick option for the situation (draws from the generators).
int SetPieceTaker_ChooseFreeKickOption(int restartType, int team, int taker, const Vector4 *ballSpot,
                                       int attackSign);
// The short throw's forward and backward limits, radians.
void SetPieceTaker_ShortThrowLimits(const Vector4 *ballSpot, int attackSign, int stealYards, float *outForward,
                                    float *outBackward);
// The stolen-yards draw of a short throw: 1 and the run-up distance when
// taken; never within |x| 46.96 of the attacked goal line.
int SetPieceTaker_StealYards(const Vector4 *ballSpot, int attackSign, float *outRunUp);
// The thrower's aim while he walks his run-up: 25 degrees off straight
// upfield, turned toward the touchline of the ball's side (zSign, +1 for
// the +z touchline).
float SetPieceTaker_RunUpDirection(int attackSign, int zSign);
// The taker level 0..5 of a penalty from attributes 6 and 7.
int SetPieceTaker_PenaltyLevel(int attribute6, int attribute7);
// The penalty power of a zone before the spread.
float SetPieceTaker_PenaltyBasePower(int zone);
// The look time of a penalty taker: difficulty 0..4, attribute 9.
float SetPieceTaker_PenaltyLookTime(int difficulty, int attribute9);
// The keeper's choice window: 1 when he may choose (0.5 s held and at his
// target, or 1 s held).
int SetPieceTaker_KeeperMayChoose(float heldSeconds, int atTarget);
// The difficulty errors on a trial (direction and power).
void SetPieceTaker_ApplyErrors(KickTrial *trial, int use, int team, int taker, float targetZ);
// A cross whose difficulty errors would send the ball out of play before it
// reaches the target gets back the searched trial's direction: 1 then.
int SetPieceTaker_KeepCrossInPlay(KickTrial *erred, const KickTrial *searched, int builderKind, const Vector4 *target);

void SetPieceTaker_GetView(SetPieceTakerView *out);
