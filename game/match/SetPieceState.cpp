/*
 * Keeps the state of the current restart (kick-off, goal kick, corner, throw-in, free kick,
 * penalty or ball in the keeper's hands) in one static record that other code reads and writes
 * through small accessors. Reset gives the idle state, the setters then fill in type, team, men,
 * corner and ball spot, and Begin turns these into control words, aim and camera. While the
 * restart runs, the tick functions advance delay, countdown and elapsed time and ease the aim. The
 * kick is finally read from the stored parameters combined with the live aim and power bar. Calls
 * to other modules go through installed hooks.
 */
#include "game/match/SetPieceState.h"

#include "Core/system/CRand.h"
#include "game/match/Angle.h"
#include "game/match/FrameTiming.h"
#include "game/match/Geom.h"
#include "game/match/MatchPhase.h"
#include "game/common/Tweak.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {
SetPieceStateHooks s_hooks;
}

// Null puts back an empty record, after which the wrappers below answer their defaults.
void SetPieceState_SetHooks(const SetPieceStateHooks *hooks) { s_hooks = hooks ? *hooks : SetPieceStateHooks{}; }

namespace {
// A hook not installed (the game installs them all at start-up) does
// nothing and answers 0.
void SetKickAim(float angle)
{
    if (s_hooks.kickExecSetSetPieceAim) s_hooks.kickExecSetSetPieceAim(angle);
}
int AftertouchKind() { return s_hooks.aftertouchKind ? s_hooks.aftertouchKind() : 0; }
int AftertouchIsActive() { return s_hooks.aftertouchIsActive ? s_hooks.aftertouchIsActive() : 0; }
float PowerBarPower(int team) { return s_hooks.powerBarPower ? s_hooks.powerBarPower(team) : 0.0f; }
int BallOutZSign() { return s_hooks.ballOutZSign ? s_hooks.ballOutZSign() : 0; }
int ShootoutIsActive() { return s_hooks.shootoutIsActive ? s_hooks.shootoutIsActive() : 0; }
} // namespace

namespace {
constexpr float kPi = 3.14159265358979f;
// Headings are held in radians; degrees appear only as arguments to this.
constexpr float Deg(float d) { return d * kPi / 180.0f; }
constexpr float kGoalLineX = 52.46f;

// Two sets of kick shape live here: shape1 and shape2 are the live values being aimed with, while
// those inside kick are the stored ones. They meet only in SetPieceState_SetKickFromAim and
// SetPieceState_GetKickRequest.
struct State {
    int32_t initialised;
    int32_t inProgress;
    int32_t replayTarget;
    SetPieceTarget target;
    // The numbers count only while their flags are 1, since clearing the flagged men leaves the
    // numbers in place.
    int32_t flaggedA, flaggedB;
    int32_t flaggedAFlag, flaggedBFlag;
    int32_t restartType;
    int32_t corner;
    int32_t team, taker, receiver, secondTaker, coverSlot, auxSlot;
    uint32_t waitValue;
    float typeParam;
    Vector4 ballSpot, takerSpot, targetSpot;
    int32_t nominatedFlag;
    int32_t takerChoiceIndex;
    float takerChoiceValue;
    ManRef nominated;
    int32_t aiChoice;
    int32_t cameraMode;
    float aimBase, aimRange, aimOffset;
    int32_t presentationWord;
    SetPieceControl control;
    SetPiecePenalty penalty;
    int32_t takeStep, controlStep, penaltyStep, kickOffStep;
    // aimAngle is eased towards aimTarget by SetPieceState_SmoothAim; Begin sets both alike so
    // that a restart opens without a swing.
    float aimAngle, aimTarget;
    // Both in seconds: countdown runs down to zero, elapsed runs up from Begin.
    float countdown, elapsed;
    int32_t delayActive;
    // Counted in ticks, not milliseconds; SetPieceState_SetDelay converts.
    uint32_t delayFrames;
    float accumulator;
    float choiceValue;
    int32_t choiceFlag;
    float shape1, shape2;
    int32_t targetMen[2];
    int32_t takerFlags[4];
    float angles[3];
    int32_t cameraRequest, cameraA, cameraB;
    int32_t words[2];
    SetPieceKick kick;
    float tweaks[SETPIECE_TWEAKS];
    // Entry 4 is the flag that says the plan is set; the others hold its values.
    int32_t takerPlan[5];
    // Speed of the easing, carried from one SmoothAim call to the next.
    float aimVelocity;
    SetPieceCpuKick cpuKick;
    int32_t throwStyle;
    int32_t throwerPlacedAtContact;
    int32_t penaltyContactFrames;
};
State s;

// The table is read by index, so a value may be changed but not moved. Begin uses entries 9, 22,
// 35, 36, 45 and 46, which are 0.011, 179 degrees, 80 degrees, 0.268, 95 degrees and 1.0 here. The
// g_tweak powers are copied at this moment, and later changes to them do not reach the table until
// the next init.
void InitTweaks()
{
    const float values[SETPIECE_TWEAKS] = {
        20.0f, 39.0f, 20.0f, 0.0699877f, 0.1545314f, 0.0f, 0.2899865f, Deg(1), 0.0f, 0.011f,
        0.002f, 0.0f, 0.6f, 95.0f, 30.0f, 95.0f, 30.0f, 0.25f, 0.025f, 20.0f,
        Deg(20), Deg(45), Deg(179), -0.001f, -0.008f, -0.004f, g_tweak.minKickPower, g_tweak.maxKickPower, 0.0699877f, Deg(15),
        0.0f, Deg(15), Deg(1), 0.0f, 0.011f, Deg(80), 0.268f, g_tweak.throwInShortMinPower, Deg(1), g_tweak.throwInLongMinPower,
        g_tweak.throwInLongMaxPower, Deg(11.5f), 0.5f, 45.0f, 20.0f, Deg(95), 1.0f,
    };
    std::memcpy(s.tweaks, values, sizeof values);
}

// The list fills the words from the first one on. Begin passes nine values each time; a shorter
// list would leave the last restart's values in the tail.
void SetControl(float w0, bool word1FromTweak, std::initializer_list<int32_t> rest)
{
    s.control.word0 = w0;
    s.control.word1 = word1FromTweak ? s.tweaks[9] : 0.0f;
    int i = 0;
    for (int32_t w : rest) s.control.words[i++] = w;
}

// Direction from the ball spot to the middle of the goal line attacked.
float AimAtGoal()
{
    // Heading 0 points along +x. With attack sign 1 and the ball at x 32.46, z 20 the differences
    // are 20 and -20, which gives -45 degrees. Team and ball spot must be set before this is
    // called.
    float x = (float)MatchEntities_GetAttackSign(s.team) * kGoalLineX;
    return Angle_Wrap(std::atan2(0.0f - s.ballSpot.z, x - s.ballSpot.x));
}

// With setSteps 0 only the camera changes. Kick-offs and the keeper's hold set no step in either
// case, so the steps keep what they had.
void CameraForType(int32_t type, bool setSteps)
{
    if (type == RESTART_KEEPER_HOLDS) {
        s.cameraMode = SETPIECE_CAMERA_BALL_IN_HANDS;
    } else if (type == RESTART_KICKOFF_AFTER_GOAL || type == RESTART_KICKOFF_PERIOD) {
        s.cameraMode = SETPIECE_CAMERA_KICKOFF;
    } else if (type == RESTART_PENALTY) {
        s.cameraMode = SETPIECE_CAMERA_PENALTY;
        if (setSteps) s.penaltyStep = PENALTYSTEP_COUNTDOWN;
    } else {
        s.cameraMode = SETPIECE_CAMERA_NORMAL;
        if (setSteps) s.takeStep = TAKESTEP_AIM;
    }
}

// Moves an angle by pi toward zero.
float ShiftByPi(float a) { return a > 0.0f ? a - kPi : a + kPi; }
} // namespace

namespace {
// The controller slots of the taker and (at a penalty) the keeper; -1 when
// the computer plays them.
int32_t s_takerPadSlot = -1;
// Both pad slots live outside the main record, so clearing that record does not reach them;
// SetPieceState_Reset does.
int32_t s_defenderPadSlot = -1;
} // namespace

int32_t SetPieceState_GetTakerPadSlot() { return s_takerPadSlot; }
void SetPieceState_SetTakerPadSlot(int32_t slot) { s_takerPadSlot = slot; }
int32_t SetPieceState_GetDefenderPadSlot() { return s_defenderPadSlot; }
void SetPieceState_SetDefenderPadSlot(int32_t slot) { s_defenderPadSlot = slot; }

// Puts the steps, men, kick kind and delay back to idle but keeps the tweaks, spots and aim
// angles. Init builds on it after zeroing the record.
void SetPieceState_Reset()
{
    s_takerPadSlot = s_defenderPadSlot = -1;
    s.takeStep = TAKESTEP_IDLE;
    s.controlStep = CONTROLSTEP_IDLE;
    s.penaltyStep = PENALTYSTEP_IDLE;
    s.kickOffStep = KICKOFFSTEP_IDLE;
    s.inProgress = 0;
    // Written directly because SetPieceState_SetRestartType would also choose a camera and set the
    // take step to aiming, undoing the idle state.
    s.restartType = RESTART_NONE;
    s.team = s.taker = s.receiver = s.secondTaker = -1;
    s.targetMen[0] = -1;
    // Outside the four quadrants 0 to 3, so a corner begun without a quadrant leaves the aim
    // untouched.
    s.corner = 4;
    s.takerFlags[0] = 0;
    s.takerFlags[1] = 1;
    s.takerFlags[2] = 0;
    s.takerFlags[3] = 0;
    s.cameraMode = SETPIECE_CAMERA_RESET;
    s.kick.kind = SETPIECEKICK_NONE;
    s.cpuKick = SetPieceCpuKick{0.0f, SETPIECEKICK_NONE, 0, 0};
    s.throwStyle = 0;
    // The long-throw choice is made when the throw-in is awarded, before
    // this reset: it stays for that throw-in and is cleared once it is taken.
    s.penaltyContactFrames = 0;
    // This word also holds the zone, so the zone is reset with it.
    s.kick.kickClass = 9;
    // The frame count may stay: readers test only the flag, and the next SetPieceState_SetDelay
    // overwrites the count.
    s.delayActive = 0;
}

void SetPieceState_Init()
{
    // A match starts from a clean record: the last match's kick must not
    // steer the first computer taker's aim.
    s = State{};
    // The order matters: the record is zeroed first, then Reset writes the values that are not
    // zero, such as the -1 slots, and then the tweaks are filled.
    s.initialised = 1;
    SetPieceState_Reset();
    InitTweaks();
    s.control.word0 = 1.0f;
    const int32_t words[9] = {0, 1, 1, 1, 1, 1, 0, 1, 0};
    std::memcpy(s.control.words, words, sizeof words);
    // The hooks must be installed before init for the camera to be found; without the hook the
    // target is -1 for the whole match.
    s.replayTarget = s_hooks.findViewTarget ? s_hooks.findViewTarget("Replay Camera") : -1;
    s.words[0] = s.words[1] = 0;
    s.flaggedAFlag = s.flaggedBFlag = 0;
    s.angles[0] = Deg(-10);
    s.angles[1] = Deg(5);
    s.angles[2] = Deg(-15);
}

int SetPieceState_IsInitialised() { return s.initialised; }

namespace {
// Declared ahead because Begin needs it, while the words it clears are defined near the end.
void ClearThrowWords();
}

// Reads the restart type, team, taker, receiver, corner and ball spot, so all that apply to the
// type must be set first. Control flags, zone, run-up and throw words are overwritten here and
// must be set afterwards.
void SetPieceState_Begin()
{
    // A starting value that goal kicks, known corners, free kicks, penalties and the keeper's hold
    // replace below. Kick-offs and throw-ins leave it until SmoothAim first sends the aim target.
    SetKickAim(-100.0f);
    ClearThrowWords();
    s.inProgress = 1;
    s.kick.kickClass = 9;
    s.elapsed = 0;
    int32_t type = s.restartType;
    // SetPieceState_SetRestartType has already done this, but steps or camera may have been
    // changed since; the restart must open on the first step for its type.
    CameraForType(type, true);
    // Types not listed, such as the period kick-off, keep the value already there.
    switch (type) {
    case RESTART_KICKOFF_AFTER_GOAL: case RESTART_THROW_IN: s.typeParam = 0.5f; break;
    case RESTART_GOAL_KICK: s.typeParam = 3.0f; break;
    case RESTART_CORNER: case RESTART_FREE_KICK_NEAR: case RESTART_FREE_KICK: case RESTART_PENALTY:
        s.typeParam = 2.0f;
        break;
    default: break;
    }
    int sign = MatchEntities_GetAttackSign(s.team);
    switch (type) {
    case RESTART_KICKOFF_AFTER_GOAL:
        SetControl(1.0f, true, {0, 0, 0, 1, 1, 0, 0, 0, 0});
        s.targetMen[0] = s.receiver;
        break;
    case RESTART_KICKOFF_PERIOD:
        SetControl(0.0f, false, {0, 0, 0, 1, 1, 0, 0, 0, 0});
        s.targetMen[0] = s.receiver;
        break;
    // The aim is a fixed sector chosen by the direction of attack, not worked out from the ball
    // spot as at free kicks.
    case RESTART_GOAL_KICK: {
        SetControl(1.0f, true, {0, 0, 0, 1, 1, 1, 0, 1, 1});
        float aim = Angle_FromSector(sign == 1 ? 4 : 12);
        s.aimAngle = s.aimTarget = s.aimBase = aim;
        SetKickAim(aim);
        s.aimRange = s.tweaks[45];
        s.shape1 = 0.0f;
        s.shape2 = s.tweaks[46];
        break;
    }
    // Base lies half the swing away from the line across the pitch, and the aim starts a little
    // back towards that line. With the default 80 degrees and 0.268 (about 15.4 degrees), quadrant
    // 0 gives base -130 and aim -114.6, quadrant 1 the mirror image 130 and 114.6, quadrant 2
    // gives 50 and 65.4, and quadrant 3 gives -50 and -65.4.
    case RESTART_CORNER: {
        SetControl(1.0f, true, {1, 1, 1, 1, 0, 1, 0, 1, 1});
        float half = s.tweaks[35] / 2.0f;
        float offset = s.tweaks[36];
        float base, aim;
        bool known = true;
        switch (s.corner) {
        case 0: base = -kPi / 2 - half; aim = base + offset; break;
        case 1: base = kPi / 2 + half; aim = base - offset; break;
        case 2: base = kPi / 2 - half; aim = base + offset; break;
        case 3: base = half - kPi / 2; aim = base - offset; break;
        default: known = false; base = aim = 0; break;
        }
        // An unknown quadrant keeps the earlier aim; its zeros only give the variables a value.
        if (known) {
            s.aimBase = base;
            s.aimAngle = aim;
            s.aimRange = half;
            // The kick opens on the base while the aim opens on the offset angle; the first
            // SmoothAim brings the kick to the aim target.
            SetKickAim(base);
            s.aimTarget = aim;
            s.kick.direction = base;
        }
        s.shape1 = s.shape2 = 0.0f;
        break;
    }
    // Two headings are kept apart: the base and kick direction depend on the side the ball went
    // out, while the aim points at the goal attacked.
    case RESTART_THROW_IN:
        SetControl(1.0f, true, {0, 0, 0, 1, 1, 1, 0, 1, 0});
        s.aimAngle = AimAtGoal();
        s.aimBase = s.kick.direction = Angle_FromSector(BallOutZSign() == 1 ? 8 : 0);
        s.aimRange = Deg(80);
        s.shape1 = 0.0f;
        s.shape2 = 1.0f;
        s.accumulator = 0.0f;
        s.takerChoiceIndex = 0;
        s.aimTarget = s.aimAngle;
        break;
    case RESTART_FREE_KICK_NEAR:
    case RESTART_FREE_KICK: {
        SetControl(1.0f, true, {1, 1, 1, 1, 0, 1, 0, 1, 1});
        float aim = AimAtGoal();
        s.aimAngle = s.aimTarget = s.aimBase = s.kick.direction = aim;
        SetKickAim(aim);
        // By default 179 degrees, just under half a turn.
        s.aimRange = s.tweaks[22];
        s.shape1 = s.shape2 = 0.0f;
        break;
    }
    // The aim runs straight along the pitch, heading 0 or pi by attack sign, so the ball spot is
    // not used. The countdown starts at 3 seconds.
    case RESTART_PENALTY: {
        SetControl(0.55f, true, {1, 0, 1, 0, 0, 1, 1, 0, 1});
        s.countdown = 3.0f;
        float aim = sign == 1 ? 0.0f : kPi;
        s.aimAngle = s.aimBase = s.aimTarget = aim;
        SetKickAim(aim);
        s.aimRange = Deg(60);
        s.penalty.team = s.team;
        s.penalty.taker = s.taker;
        s.penalty.keeperTeam = s.team == 0 ? 1 : 0;
        s.penalty.value = 0.0f;
        s.penalty.attackSign = sign;
        // Replaces the 9 written at the top of Begin.
        s.kick.kickClass = 7;
        s.shape1 = s.shape2 = 0.0f;
        break;
    }
    // No goal is aimed at: the heading starts at 0 whatever the direction of attack. The countdown
    // starts at 5 seconds.
    case RESTART_KEEPER_HOLDS:
        SetControl(1.0f, true, {0, 0, 0, 1, 0, 0, 0, 1, 0});
        s.aimAngle = s.aimBase = s.aimTarget = 0.0f;
        SetKickAim(0.0f);
        s.aimRange = s.tweaks[22];
        s.countdown = 5.0f;
        s.shape1 = s.shape2 = 0.0f;
        break;
    default:
        break;
    }
}

int SetPieceState_IsInProgress() { return s.inProgress; }
int SetPieceState_IsPickedMan(int) { return 0; }
void SetPieceState_SetInProgress(int v) { s.inProgress = v; }
int32_t SetPieceState_GetRestartType() { return s.restartType; }

// More than a plain setter: it also picks the camera and, for a penalty or a normally filmed
// restart, sets the first step. Calling it in the middle of such a restart sends that step back to
// the start.
void SetPieceState_SetRestartType(int32_t type)
{
    s.restartType = type;
    CameraForType(type, true);
}

// For changing the camera without disturbing the steps.
void SetPieceState_SetCameraModeForType(int32_t type) { CameraForType(type, false); }
int32_t SetPieceState_GetTeam() { return s.team; }
void SetPieceState_SetTeam(int32_t team) { s.team = team; }
int32_t SetPieceState_GetTaker() { return s.taker; }
void SetPieceState_SetTaker(int32_t slot) { s.taker = slot; }
int32_t SetPieceState_GetReceiver() { return s.receiver; }
void SetPieceState_SetReceiver(int32_t slot) { s.receiver = slot; }
int32_t SetPieceState_GetSecondTaker() { return s.secondTaker; }
void SetPieceState_SetSecondTaker(int32_t slot) { s.secondTaker = slot; }
// The restart's controlling pad slot is the taker's pad slot: one value.
int32_t SetPieceState_GetCoverSlot() { return s_takerPadSlot; }
void SetPieceState_SetCoverSlot(int32_t slot) { s.coverSlot = s_takerPadSlot = slot; }
int32_t SetPieceState_GetAuxSlot() { return s.auxSlot; }
uint32_t SetPieceState_GetWaitValue() { return s.waitValue; }
void SetPieceState_SetWaitValue(uint32_t frames) { s.waitValue = frames; }
void SetPieceState_SetAuxSlot(int32_t slot) { s.auxSlot = slot; }
int32_t SetPieceState_GetCorner() { return s.corner; }
void SetPieceState_SetCorner(int32_t quadrant) { s.corner = quadrant; }
void SetPieceState_GetBallSpot(Vector4 *out) { *out = s.ballSpot; }
void SetPieceState_SetBallSpot(const Vector4 *v) { s.ballSpot = *v; }
void SetPieceState_GetTakerSpot(Vector4 *out) { *out = s.takerSpot; }
void SetPieceState_SetTakerSpot(const Vector4 *v) { s.takerSpot = *v; }
void SetPieceState_GetTargetSpot(Vector4 *out) { *out = s.targetSpot; }
void SetPieceState_SetTargetSpot(const Vector4 *v) { s.targetSpot = *v; }
int32_t SetPieceState_GetCameraMode() { return s.cameraMode; }
void SetPieceState_SetCameraMode(int32_t mode) { s.cameraMode = mode; }
int32_t SetPieceState_GetTakeStep() { return s.takeStep; }
void SetPieceState_SetTakeStep(int32_t v) { s.takeStep = v; }
int32_t SetPieceState_GetControlStep() { return s.controlStep; }
void SetPieceState_SetControlStep(int32_t v) { s.controlStep = v; }
int32_t SetPieceState_GetPenaltyStep() { return s.penaltyStep; }
void SetPieceState_SetPenaltyStep(int32_t v) { s.penaltyStep = v; }
int32_t SetPieceState_GetKickOffStep() { return s.kickOffStep; }
void SetPieceState_SetKickOffStep(int32_t v) { s.kickOffStep = v; }
SetPieceSteps SetPieceState_GetSteps() { return SetPieceSteps{s.takeStep, s.controlStep, s.penaltyStep, s.kickOffStep}; }
float SetPieceState_GetAimBase() { return s.aimBase; }
float SetPieceState_GetAimRange() { return s.aimRange; }
float SetPieceState_GetAimOffset() { return s.aimOffset; }
void SetPieceState_SetAimOffset(float v) { s.aimOffset = v; }
float SetPieceState_GetAimAngle() { return s.aimAngle; }
float SetPieceState_GetAimTarget() { return s.aimTarget; }

// With the game camera in use the target moves too, so the angle stays where it is put. Otherwise
// the next SmoothAim eases it back towards the old target.
void SetPieceState_SetAimAngle(float angle)
{
    s.aimAngle = angle;
    if (g_tweak.useGameCamera) s.aimTarget = angle;
}

float SetPieceState_GetCountdown() { return s.countdown; }
void SetPieceState_SetCountdown(float seconds) { s.countdown = seconds; }
float SetPieceState_GetElapsed() { return s.elapsed; }
void SetPieceState_ResetElapsed() { s.elapsed = 0; }
float SetPieceState_GetAccumulator() { return s.accumulator; }
void SetPieceState_AddAccumulator(float v) { s.accumulator += v; }
float SetPieceState_GetTypeParam() { return s.typeParam; }
// Callers get the live record, so their writes take effect at once and last until the next Begin
// or init fills it again.
SetPieceControl *SetPieceState_GetControlFlags() { return &s.control; }
void SetPieceState_SetControlFlag(int32_t v) { s.control.words[3] = v; }
float *SetPieceState_GetTweaks() { return s.tweaks; }
// The caller's array must hold SETPIECE_TWEAKS floats. The new values last until the next init.
void SetPieceState_SetTweaks(const float *values) { std::memcpy(s.tweaks, values, sizeof s.tweaks); }
SetPieceTarget *SetPieceState_GetTargetRecord() { return &s.target; }
void SetPieceState_SetTargetRecord(const SetPieceTarget *t) { s.target = *t; }

void SetPieceState_GetTargetMen(int32_t *first, int32_t *second)
{
    if (first) *first = s.targetMen[0];
    if (second) *second = s.targetMen[1];
}

void SetPieceState_SetTargetMan(int32_t slot) { s.targetMen[0] = slot; }
void SetPieceState_SetSecondTargetMan(int32_t slot) { s.targetMen[1] = slot; }
void SetPieceState_GetKickParams(SetPieceKick *out) { *out = s.kick; }
SetPieceKick *SetPieceState_GetKickParamsPtr() { return &s.kick; }
void SetPieceState_SetKickKind(int32_t kind) { s.kick.kind = kind; }
int32_t SetPieceState_GetKickKind() { return s.kick.kind; }
void SetPieceState_SetKickClass(int32_t c) { s.kick.kickClass = c; }
int32_t SetPieceState_GetKickClass() { return s.kick.kickClass; }
void SetPieceState_SetKickExtra(int32_t e) { s.kick.extra = e; }
int32_t SetPieceState_GetKickExtra() { return s.kick.extra; }

// Fills the stored kick only; class and extra stay, as do the live aim and shape.
// SetPieceState_GetKickRequest therefore still answers the live direction, power and shape.
void SetPieceState_SetKickParams(int32_t kind, float direction, float power, float shape1, float shape2)
{
    s.kick.kind = kind;
    s.kick.direction = direction;
    s.kick.power = power;
    s.kick.shape1 = shape1;
    s.kick.shape2 = shape2;
}

void SetPieceState_GetKickShape(float *first, float *second)
{
    if (first) *first = s.shape1;
    if (second) *second = s.shape2;
}

void SetPieceState_SetKickShape(float first, float second)
{
    s.shape1 = first;
    s.shape2 = second;
}

// Maps shapes from -1 upwards to a scale starting at 0. The divisors differ: a first shape of 1
// gives 2 / 2.1, about 0.952, while a second shape of 1 gives exactly 1.
void SetPieceState_GetKickShapeNormalised(float *first, float *second)
{
    if (first) *first = (s.shape1 + 1.0f) / 2.1f;
    if (second) *second = (s.shape2 + 1.0f) / 2.0f;
}

void SetPieceState_GetAimPoint(float *x, float *y)
{
    // The factor is 1 / 2.1, the same scale as in SetPieceState_GetKickShapeNormalised, so the two
    // functions must be changed together.
    if (x) *x = (s.shape1 + 1.0f) * 0.4761905f;
    if (y) *y = (s.shape2 + 1.0f) * 0.5f;
}

float SetPieceState_GetChoiceValue() { return s.choiceValue; }
void SetPieceState_SetChoiceValue(float v) { s.choiceValue = v; }
int32_t SetPieceState_GetChoiceFlag() { return s.choiceFlag; }
void SetPieceState_SetChoiceFlag(int32_t v) { s.choiceFlag = v; }
int32_t SetPieceState_GetAiChoice() { return s.aiChoice; }
void SetPieceState_SetAiChoice(int32_t v) { s.aiChoice = v; }

int32_t SetPieceState_GetTakerChoice(float *outValue)
{
    if (outValue) *outValue = s.takerChoiceValue;
    return s.takerChoiceIndex;
}

void SetPieceState_SetTakerChoice(int32_t index, float value)
{
    s.takerChoiceIndex = index;
    s.takerChoiceValue = value;
}

// The reference is written out even when nobody is nominated; it is valid only when the answer is
// 1.
int SetPieceState_GetNominatedMan(ManRef *out)
{
    if (out) *out = s.nominated;
    return s.nominatedFlag;
}

void SetPieceState_SetNominatedMan(ManRef ref)
{
    s.nominated = ref;
    s.nominatedFlag = 1;
}

void SetPieceState_ClearNominatedMan() { s.nominatedFlag = 0; }
int32_t *SetPieceState_GetTakerFlags() { return s.takerFlags; }
const int32_t *SetPieceState_GetTakerPlan() { return s.takerPlan; }

// The arguments are stored out of order and entry 1 is left alone: a call with 7, 8, 9 gives 9 in
// entry 0, 7 in entry 2, 8 in entry 3 and the set flag in entry 4.
void SetPieceState_SetTakerPlan(int32_t a, int32_t b, int32_t c)
{
    s.takerPlan[0] = c;
    s.takerPlan[2] = a;
    s.takerPlan[3] = b;
    s.takerPlan[4] = 1;
}

// Drops only the flag; the plan's values can still be read, so a reader must test entry 4.
void SetPieceState_ClearTakerPlan() { s.takerPlan[4] = 0; }
void SetPieceState_GetPenaltyRecord(SetPiecePenalty *out) { *out = s.penalty; }
// Writes the penalty record's last field, not its value field; Begin zeroes value and leaves this
// one.
void SetPieceState_SetPenaltyValue(int32_t v) { s.penalty.last = v; }
int32_t SetPieceState_GetPenaltyValue() { return s.penalty.last; }
int32_t SetPieceState_GetPresentationWord() { return s.presentationWord; }
void SetPieceState_SetPresentationWord(int32_t v) { s.presentationWord = v; }
int32_t SetPieceState_GetReplayCameraTarget() { return s.replayTarget; }
int SetPieceState_IsDelayActive() { return s.delayActive; }

void SetPieceState_ClearDelay()
{
    s.delayActive = 0;
    s.delayFrames = 0;
}

const float *SetPieceState_GetAngles() { return s.angles; }

// Freezes the live aim, shape and bar power into the stored kick at this moment. Later aiming
// changes the stored kick only when this is called again.
void SetPieceState_SetKickFromAim(int32_t kind)
{
    s.kick.kind = kind;
    s.kick.shape1 = s.shape1;
    s.kick.shape2 = s.shape2;
    s.kick.direction = s.aimAngle;
    s.kick.power = PowerBarPower(s.team);
}

// Same live values as SetPieceState_SetKickFromAim, but written to the caller's copy: the stored
// kick is unchanged, and kind, class and extra come from it. Two calls may differ as the power bar
// moves.
void SetPieceState_GetKickRequest(SetPieceKick *out)
{
    *out = s.kick;
    out->shape1 = s.shape1;
    out->shape2 = s.shape2;
    out->direction = s.aimAngle;
    out->power = PowerBarPower(s.team);
}

void SetPieceState_SetCameraRequest(int32_t a, int32_t b)
{
    s.cameraRequest = 1;
    s.cameraA = a;
    s.cameraB = b;
}

void SetPieceState_ClearCameraRequest() { s.cameraRequest = 0; }

// Both values are given even after the request is cleared; only the answer tells whether one is
// waiting.
int SetPieceState_GetCameraRequest(int32_t *a, int32_t *b)
{
    if (a) *a = s.cameraA;
    if (b) *b = s.cameraB;
    return s.cameraRequest;
}

void SetPieceState_FlagManA(int32_t man)
{
    s.flaggedA = man;
    s.flaggedAFlag = 1;
}

void SetPieceState_FlagManB(int32_t man)
{
    s.flaggedB = man;
    s.flaggedBFlag = 1;
}

void SetPieceState_ClearFlaggedMen() { s.flaggedAFlag = s.flaggedBFlag = 0; }

int SetPieceState_IsFlaggedMan(int32_t man)
{
    return (s.flaggedAFlag && s.flaggedA == man) || (s.flaggedBFlag && s.flaggedB == man);
}

// All four conditions must hold. Begin sets control word 1 only for corners and the two free-kick
// types, so the normal camera and an aiming step are not enough at a goal kick or throw-in.
int SetPieceState_CanAim()
{
    bool step = s.takeStep == TAKESTEP_AIM || s.takeStep == TAKESTEP_FINE_ADJUST || s.takeStep == TAKESTEP_POWER_BAR;
    return g_tweak.showBall && s.cameraMode == SETPIECE_CAMERA_NORMAL && step && s.control.words[1] != 0;
}

// True in a shootout even between kicks, and during aftertouch of kind 4 even when no restart is
// in progress any more.
int SetPieceState_IsPenaltySituation()
{
    if (ShootoutIsActive()) return 1;
    if (AftertouchIsActive() && AftertouchKind() == 4) return 1;
    return s.inProgress && s.restartType == RESTART_PENALTY;
}

// The two free-kick types differ here although Begin prepares them alike: the near one shares its
// style with goal kicks, the other with penalties. Types not listed, corners among them, give 0.
int SetPieceState_KickStyleForType(int32_t type)
{
    switch (type) {
    case RESTART_GOAL_KICK: case RESTART_THROW_IN: case RESTART_FREE_KICK_NEAR: return 1;
    case RESTART_FREE_KICK: case RESTART_PENALTY: return 4;
    case RESTART_KICKOFF_PERIOD_2: return 3;
    default: return 0;
    }
}

void SetPieceState_SetDelay(int32_t milliseconds)
{
    uint32_t ms = (uint32_t)milliseconds;
    uint32_t perFrame = (uint32_t)FrameTiming_GetMsPerFrame();
    // Guards the division below when the frame time is not known yet.
    if (perFrame == 0) perFrame = 28;
    // Rounded up so that the delay is never shorter than asked: 100 ms at 28 ms a frame is 3
    // frames and 16 ms over, hence 4. Zero milliseconds give no delay.
    s.delayFrames = ms / perFrame + (ms % perFrame ? 1 : 0);
    s.delayActive = s.delayFrames > 0;
}

void SetPieceState_TickDelay()
{
    // A delay of 4 frames counts 4, 3, 2, 1 and ends on the fourth tick. Ticking without a delay
    // changes nothing.
    if (s.delayFrames > 1) {
        s.delayFrames--;
    } else {
        s.delayActive = 0;
        s.delayFrames = 0;
    }
}

float SetPieceState_TickCountdown()
{
    // The last step may pass zero: 0.010 s left at 28 ms a frame becomes -0.018 and stays there.
    // Callers must test for zero or less, not for equality.
    if (s.countdown > 0.0f) s.countdown -= (float)FrameTiming_GetMsPerFrame() * 0.001f;
    return s.countdown;
}

// Also drives the aim easing, so it belongs once in each tick: a second call would count time
// twice and turn the aim faster, and a missed one holds the aim still.
float SetPieceState_TickElapsed()
{
    float dt = (float)FrameTiming_GetMsPerFrame() * 0.001f;
    s.elapsed += dt;
    SetPieceState_SmoothAim(dt);
    return s.elapsed;
}

void SetPieceState_SmoothAim(float dt)
{
    // Easing straight across the jump at plus and minus pi would turn the long way round. For
    // target 3.0 and angle -3.0 the gap is 6.0; shifting both by pi gives -0.14 and 0.14, a gap of
    // 0.28 the short way.
    bool shifted = std::fabs(s.aimTarget - s.aimAngle) >= kPi;
    if (shifted) {
        s.aimTarget = ShiftByPi(s.aimTarget);
        s.aimAngle = ShiftByPi(s.aimAngle);
    }
    Geom_SmoothApproach(&s.aimAngle, s.aimTarget, &s.aimVelocity, 0.65f, dt);
    // Undoes the half turn even if the angle crossed zero meanwhile, because the sign is tested
    // again: 0.05 becomes -3.09 and -0.05 becomes 3.09.
    if (shifted) {
        s.aimTarget = ShiftByPi(s.aimTarget);
        s.aimAngle = ShiftByPi(s.aimAngle);
    }
    // The kick gets the target itself, not the eased angle that still trails behind it.
    SetKickAim(s.aimTarget);
}

// Works on the caller's record, which must have room for eleven 32-bit words.
void SetPieceState_ClearTargetList(int32_t *record)
{
    if (record) std::memset(record, 0, 11 * sizeof(int32_t));
}

float SetPieceState_RandomAngleNear(float a, float b)
{
    // The result lies between b and a, not on both sides of either. Wrapping the difference takes
    // the short way: a 3.0 and b -3.0 give a span of about -0.28 instead of 6.0.
    float span = Angle_Wrap(a - b);
    float r = (float)CRand_Next() / 32767.0f;
    return Angle_Wrap(b + r * span);
}

int32_t SetPieceState_GetMatchState() { return MatchPhase_GetState(); }

void SetPieceState_GetCpuKick(SetPieceCpuKick *out)
{
    if (out) *out = s.cpuKick;
}
// The last value sets the armed flag. Disarming clears that flag alone, so power and kind remain
// readable and a reader must test armed first.
void SetPieceState_ArmCpuKick(float targetPower, int32_t kind, int32_t useBar)
{
    s.cpuKick = SetPieceCpuKick{targetPower, kind, useBar, 1};
}
void SetPieceState_DisarmCpuKick() { s.cpuKick.armed = 0; }
int32_t SetPieceState_GetThrowStyle() { return s.throwStyle; }
void SetPieceState_SetThrowStyle(int32_t style) { s.throwStyle = style; }
int SetPieceState_IsThrowerPlacedAtContact() { return s.throwerPlacedAtContact; }
void SetPieceState_SetThrowerPlacedAtContact(int placed) { s.throwerPlacedAtContact = placed ? 1 : 0; }
void SetPieceState_SetPenaltyContactFrames(int32_t frames) { s.penaltyContactFrames = frames; }
int32_t SetPieceState_GetPenaltyContactFrames() { return s.penaltyContactFrames; }

namespace {
// Kept apart from the main record: init and reset leave these words alone, and Begin clears them.
struct ThrowWords {
    float runUpDistance;
    int32_t atReceiver;
    float receiverAngle;
    float headLook;
};
ThrowWords s_throw;
// Each restart starts with none of the last one's.
void ClearThrowWords() { s_throw = ThrowWords{}; }
} // namespace

float SetPieceState_GetRunUpDistance() { return s_throw.runUpDistance; }
void SetPieceState_SetRunUpDistance(float metres) { s_throw.runUpDistance = metres; }
void SetPieceState_SetThrowAtReceiver(int atReceiver, float angle)
{
    s_throw.atReceiver = atReceiver ? 1 : 0;
    s_throw.receiverAngle = angle;
}
// The angle is given even when the answer is 0 and then means nothing.
int SetPieceState_GetThrowAtReceiver(float *outAngle)
{
    if (outAngle) *outAngle = s_throw.receiverAngle;
    return s_throw.atReceiver;
}
// The zone shares the kick's class word, as the restart record keeps it.
void SetPieceState_SetZone(int32_t zone) { s.kick.kickClass = zone; }
// Begin writes 9 here, or 7 at a penalty, and SetPieceState_SetKickClass overwrites it, so a zone
// must be set after Begin and read before the class is next changed.
int32_t SetPieceState_GetZone() { return s.kick.kickClass; }
float SetPieceState_GetHeadLook() { return s_throw.headLook; }
void SetPieceState_SetHeadLook(float yaw) { s_throw.headLook = yaw; }

namespace {
// Belongs to no single restart: Begin, reset and init leave it, and it changes only through its
// setter.
int s_sceneSkipped;
}
void SetPieceState_SetSceneSkipped(int flag) { s_sceneSkipped = flag ? 1 : 0; }
int SetPieceState_IsSceneSkipped() { return s_sceneSkipped; }
