// The restart in hand: its type, the taking team and men, the spots of ball,
// taker and target, the aim the taker may turn through and the kick he will
// play, the step counters, timers and the set-piece tuning block. The
// referee's restart code fills it; this module owns the record, its per-type
// set-up, the aim smoothing and the timers.
#pragma once
#include "Core/math/MathFunctions.h"
#include "game/match/MatchEntities.h"

#include <cstdint>

// The referee's decision of a frame (its kind a DecisionKind of the match
// phase); the restart controller makes it, the men's movement reads it.
struct RefereeDecision {
    int32_t made; // a decision was made this frame
    int32_t kind;
    int32_t ballOutType; // BallOutType (kind 1)
    int32_t periodType;  // PeriodEventType (kind 2)
    int32_t foulType;    // FoulType (kind 3)
    int32_t team;        // awarded team; the scorer; the kick-off team
    int32_t restartType;
};
static_assert(sizeof(RefereeDecision) == 28, "seven words");

enum RestartType {
    RESTART_NONE = 0,
    RESTART_KICKOFF_AFTER_GOAL = 1,
    RESTART_GOAL_KICK = 2,
    RESTART_CORNER = 3,
    RESTART_THROW_IN = 4,
    RESTART_FREE_KICK_NEAR = 5,
    RESTART_FREE_KICK = 6,
    RESTART_PENALTY = 7,
    RESTART_KEEPER_HOLDS = 8,
    RESTART_NEVER_SET = 9, // nothing sets it; the restart entry still tests it beside 8
    RESTART_KICKOFF_PERIOD = 10,
    RESTART_KICKOFF_PERIOD_2 = 11,
};

// Which taking control runs the restart.
enum SetPieceCameraMode {
    SETPIECE_CAMERA_NORMAL = 0,
    SETPIECE_CAMERA_KICKOFF = 1,
    SETPIECE_CAMERA_BALL_IN_HANDS = 2,
    SETPIECE_CAMERA_PENALTY = 3,
    SETPIECE_CAMERA_RESET = 4,
};

// Steps of the aim-and-bar taker (camera mode normal).
enum SetPieceTakeStep {
    TAKESTEP_AIM = 0,
    TAKESTEP_FINE_ADJUST = 1,
    TAKESTEP_THROW_RUN_UP = 2,
    TAKESTEP_POWER_BAR = 3,
    TAKESTEP_KICK_CHOSEN = 4,
    TAKESTEP_KICK_POSTED = 5,
    TAKESTEP_IDLE = 6,
};

// Steps of the keeper's ball-in-hands control.
enum SetPieceControlStep {
    CONTROLSTEP_HOLDING = 0,
    CONTROLSTEP_CAUGHT = 1,
    CONTROLSTEP_TURNING = 2,
    CONTROLSTEP_WALKING_BACK = 4,
    CONTROLSTEP_KICK_POSTED = 5,
    CONTROLSTEP_IDLE = 6,
};

enum SetPieceKickOffStep {
    KICKOFFSTEP_WAITING = 0,
    KICKOFFSTEP_START = 1,
    KICKOFFSTEP_KICK_CHOSEN = 2,
    KICKOFFSTEP_KICK_POSTED = 3,
    KICKOFFSTEP_IDLE = 4,
};

enum SetPiecePenaltyStep {
    PENALTYSTEP_COUNTDOWN = 0,
    PENALTYSTEP_AIM = 1,
    PENALTYSTEP_SHOT_TAKEN = 2,
    PENALTYSTEP_IDLE = 3,
};

// The wall of a free kick near goal: its two end points, the height of its
// tallest man, its size and which men stand in it.
struct SetPieceTarget {
    Vector4 a;
    Vector4 b;
    float height;
    int32_t value;
    int32_t slotFlags[11];
};

struct SetPieceControl {
    float word0, word1;
    int32_t words[9]; // control words 2 to 10
};

struct SetPiecePenalty {
    int32_t team, taker, keeperTeam;
    float value;
    int32_t attackSign;
    int32_t last;
};

// The kind word of the restart kick: which kick the taker plays.
enum SetPieceKickKind {
    SETPIECEKICK_KICKOFF_PASS = 0,
    SETPIECEKICK_GOAL_KICK_PASS = 1,
    SETPIECEKICK_GOAL_KICK = 2, // power-bar kick
    SETPIECEKICK_CORNER_SHORT = 3,
    SETPIECEKICK_CORNER = 4, // power-bar cross
    SETPIECEKICK_LOFTED_TOPSPIN = 5,
    SETPIECEKICK_THROW_IN_SHORT = 6,
    SETPIECEKICK_THROW_IN_LONG = 7,
    SETPIECEKICK_FREE_KICK_PASS = 8,
    SETPIECEKICK_FREE_KICK = 9, // power-bar kick
    SETPIECEKICK_FREE_KICK_SECOND = 10, // second button, shot-style topspin
    SETPIECEKICK_PENALTY = 11,
    SETPIECEKICK_KEEPER_PUT_DOWN = 12,
    SETPIECEKICK_KEEPER_THROW = 13,
    SETPIECEKICK_KEEPER_LONG_THROW = 14,
    SETPIECEKICK_KEEPER_DROP_KICK = 15,
    SETPIECEKICK_NONE = 16, // and above: nothing is built
};

struct SetPieceKick {
    int32_t kind; // SetPieceKickKind
    int32_t kickClass, extra;
    float shape1, shape2;
    float direction, power;
};

struct SetPieceSteps {
    int32_t take, control, penalty, kickOff;
};

constexpr int SETPIECE_TWEAKS = 47;

void SetPieceState_Reset();
void SetPieceState_Init();
void SetPieceState_Begin();
int SetPieceState_IsInitialised();

int SetPieceState_IsInProgress();
// 1 when the slot is one of the up to two men the set-piece positioning
// picked for the restart; never, until the set pieces are built.
int SetPieceState_IsPickedMan(int slot);
void SetPieceState_SetInProgress(int v);
int32_t SetPieceState_GetRestartType();
// Also sets the camera mode (and a step) for the type.
void SetPieceState_SetRestartType(int32_t type);
void SetPieceState_SetCameraModeForType(int32_t type);
int32_t SetPieceState_GetTeam();
// The controller slot of the human taker (and of the human keeper at a
// penalty), -1 when the computer plays him; -1 after reset.
int32_t SetPieceState_GetTakerPadSlot();
void SetPieceState_SetTakerPadSlot(int32_t slot);
int32_t SetPieceState_GetDefenderPadSlot();
void SetPieceState_SetDefenderPadSlot(int32_t slot);
void SetPieceState_SetTeam(int32_t team);
int32_t SetPieceState_GetTaker();
void SetPieceState_SetTaker(int32_t slot);
int32_t SetPieceState_GetReceiver();
void SetPieceState_SetReceiver(int32_t slot);
int32_t SetPieceState_GetSecondTaker();
void SetPieceState_SetSecondTaker(int32_t slot);
int32_t SetPieceState_GetCoverSlot();
void SetPieceState_SetCoverSlot(int32_t slot);
int32_t SetPieceState_GetAuxSlot();
void SetPieceState_SetAuxSlot(int32_t slot);
// The restart's wait value (0 when none): the keeper waits that many
// frames, less one, before his penalty guess counts.
uint32_t SetPieceState_GetWaitValue();
void SetPieceState_SetWaitValue(uint32_t frames);
int32_t SetPieceState_GetCorner();
void SetPieceState_SetCorner(int32_t quadrant);
void SetPieceState_GetBallSpot(Vector4 *out);
void SetPieceState_SetBallSpot(const Vector4 *v);
void SetPieceState_GetTakerSpot(Vector4 *out);
void SetPieceState_SetTakerSpot(const Vector4 *v);
void SetPieceState_GetTargetSpot(Vector4 *out);
void SetPieceState_SetTargetSpot(const Vector4 *v);
int32_t SetPieceState_GetCameraMode();
void SetPieceState_SetCameraMode(int32_t mode);
int32_t SetPieceState_GetTakeStep();
void SetPieceState_SetTakeStep(int32_t v);
int32_t SetPieceState_GetControlStep();
void SetPieceState_SetControlStep(int32_t v);
int32_t SetPieceState_GetPenaltyStep();
void SetPieceState_SetPenaltyStep(int32_t v);
int32_t SetPieceState_GetKickOffStep();
void SetPieceState_SetKickOffStep(int32_t v);
SetPieceSteps SetPieceState_GetSteps();
float SetPieceState_GetAimBase();
float SetPieceState_GetAimRange();
float SetPieceState_GetAimOffset();
void SetPieceState_SetAimOffset(float v);
float SetPieceState_GetAimAngle();
float SetPieceState_GetAimTarget();
// Also sets the aim target while "Use Game Camera" is on.
void SetPieceState_SetAimAngle(float angle);
float SetPieceState_GetCountdown();
void SetPieceState_SetCountdown(float seconds);
float SetPieceState_GetElapsed();
void SetPieceState_ResetElapsed();
float SetPieceState_GetAccumulator();
void SetPieceState_AddAccumulator(float v);
float SetPieceState_GetTypeParam();
SetPieceControl *SetPieceState_GetControlFlags();
void SetPieceState_SetControlFlag(int32_t v); // control word 5
float *SetPieceState_GetTweaks();
void SetPieceState_SetTweaks(const float *values);
SetPieceTarget *SetPieceState_GetTargetRecord();
void SetPieceState_SetTargetRecord(const SetPieceTarget *t);
void SetPieceState_GetTargetMen(int32_t *first, int32_t *second);
void SetPieceState_SetTargetMan(int32_t slot);
void SetPieceState_SetSecondTargetMan(int32_t slot);
void SetPieceState_GetKickParams(SetPieceKick *out);
SetPieceKick *SetPieceState_GetKickParamsPtr();
void SetPieceState_SetKickKind(int32_t kind);
int32_t SetPieceState_GetKickKind();
void SetPieceState_SetKickClass(int32_t c);
int32_t SetPieceState_GetKickClass();
void SetPieceState_SetKickExtra(int32_t e);
int32_t SetPieceState_GetKickExtra();
void SetPieceState_SetKickParams(int32_t kind, float direction, float power, float shape1, float shape2);
void SetPieceState_GetKickShape(float *first, float *second);
void SetPieceState_SetKickShape(float first, float second);
// ((first + 1) / 2.1, (second + 1) / 2).
void SetPieceState_GetKickShapeNormalised(float *first, float *second);
// The taker's aim for display: (first + 1) x 0.4761905, (second + 1) x 0.5
// of the two aim values (-1..1).
void SetPieceState_GetAimPoint(float *x, float *y);
float SetPieceState_GetChoiceValue();
void SetPieceState_SetChoiceValue(float v);
int32_t SetPieceState_GetChoiceFlag();
void SetPieceState_SetChoiceFlag(int32_t v);
int32_t SetPieceState_GetAiChoice();
void SetPieceState_SetAiChoice(int32_t v);
int32_t SetPieceState_GetTakerChoice(float *outValue);
void SetPieceState_SetTakerChoice(int32_t index, float value);
int SetPieceState_GetNominatedMan(ManRef *out);
void SetPieceState_SetNominatedMan(ManRef ref);
void SetPieceState_ClearNominatedMan();
int32_t *SetPieceState_GetTakerFlags();
const int32_t *SetPieceState_GetTakerPlan(); // {c, -, a, b, flag}
void SetPieceState_SetTakerPlan(int32_t a, int32_t b, int32_t c);
void SetPieceState_ClearTakerPlan();
void SetPieceState_GetPenaltyRecord(SetPiecePenalty *out);
void SetPieceState_SetPenaltyValue(int32_t v);
int32_t SetPieceState_GetPenaltyValue();
int32_t SetPieceState_GetPresentationWord();
void SetPieceState_SetPresentationWord(int32_t v);
// Set when the presentation's scene before the restart was skipped; the
// set-piece taker reads it.
void SetPieceState_SetSceneSkipped(int flag);
int SetPieceState_IsSceneSkipped();
int32_t SetPieceState_GetReplayCameraTarget();
int SetPieceState_IsDelayActive();
void SetPieceState_ClearDelay();
const float *SetPieceState_GetAngles(); // three angles

// Kick request from the aim: kind, shaping pair, aim angle, team's power.
void SetPieceState_SetKickFromAim(int32_t kind);
void SetPieceState_GetKickRequest(SetPieceKick *out);
void SetPieceState_SetCameraRequest(int32_t a, int32_t b);
void SetPieceState_ClearCameraRequest();
int SetPieceState_GetCameraRequest(int32_t *a, int32_t *b);
void SetPieceState_FlagManA(int32_t man);
void SetPieceState_FlagManB(int32_t man);
void SetPieceState_ClearFlaggedMen();
int SetPieceState_IsFlaggedMan(int32_t man);
int SetPieceState_CanAim();
int SetPieceState_IsPenaltySituation();
int SetPieceState_KickStyleForType(int32_t type);
void SetPieceState_SetDelay(int32_t milliseconds);
void SetPieceState_TickDelay();
float SetPieceState_TickCountdown();
float SetPieceState_TickElapsed();
void SetPieceState_SmoothAim(float dt);
void SetPieceState_ClearTargetList(int32_t *record);
float SetPieceState_RandomAngleNear(float a, float b);
int32_t SetPieceState_GetMatchState();

// The views (none installed: no target, -1), the set-piece kick, the
// aftertouch and power bar, the ball-out record and the shoot-out sit above
// the set-piece state: the game installs them at start-up.
struct SetPieceStateHooks {
    int (*findViewTarget)(const char *name);
    void (*kickExecSetSetPieceAim)(float angle);
    int (*aftertouchKind)();
    int (*aftertouchIsActive)();
    float (*powerBarPower)(int team);
    int (*ballOutZSign)();
    int (*shootoutIsActive)();
};
void SetPieceState_SetHooks(const SetPieceStateHooks *hooks);
// The computer's kick decision: the power the bar charges to, the kind it
// fires, whether the bar is shown charging, and whether it is armed.
struct SetPieceCpuKick {
    float targetPower;
    int32_t kind;
    int32_t useBar;
    int32_t armed;
};
void SetPieceState_GetCpuKick(SetPieceCpuKick *out);
void SetPieceState_ArmCpuKick(float targetPower, int32_t kind, int32_t useBar);
void SetPieceState_DisarmCpuKick();
// The computer thrower's style: 0 throws with the run-up.
int32_t SetPieceState_GetThrowStyle();
void SetPieceState_SetThrowStyle(int32_t style);
// Whether a computer thrower stands where his throw's release lies over
// the ball spot (he then stands on the touchline, not on the spot).
int SetPieceState_IsThrowerPlacedAtContact();
void SetPieceState_SetThrowerPlacedAtContact(int placed);
// Frames from the penalty kick's start to its ball contact.
void SetPieceState_SetPenaltyContactFrames(int32_t frames);
int32_t SetPieceState_GetPenaltyContactFrames();

// The distance a computer thrower wants to walk back before a long throw
// (0: no run-up).
float SetPieceState_GetRunUpDistance();
void SetPieceState_SetRunUpDistance(float metres);
// The throw-in's note of whether the throw goes at the receiver, and the
// direction to him.
void SetPieceState_SetThrowAtReceiver(int atReceiver, float angle);
int SetPieceState_GetThrowAtReceiver(float *outAngle);
// The zone word of the restart kick: at a penalty, the defending keeper's
// dive zone (0..8, 7 with his stick idle).
void SetPieceState_SetZone(int32_t zone);
int32_t SetPieceState_GetZone();
// The penalty taker's head-look yaw offset (radians).
float SetPieceState_GetHeadLook();
void SetPieceState_SetHeadLook(float yaw);
