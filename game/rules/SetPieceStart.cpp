#include "game/rules/SetPieceStart.h"

#include "Core/graphics/Blitter2D.h"
#include "Core/graphics/Graphics.h"
#include "Core/math/MathFunctions.h"
#include "game/actions/Action.h"
#include "game/actions/AnimProp.h"
#include "game/actions/ManFlags.h"
#include "game/ai/TeamShape.h"
#include "game/characters/AnimInfo.h"
#include "game/characters/Man.h"
#include "game/characters/ManAnim.h"
#include "game/control/ActiveMan.h"
#include "game/control/PowerBar.h"
#include "game/common/Tweak.h"
#include "game/data/CareerPlayer.h"
#include "game/data/MatchPlayer.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/rules/BallInHands.h"
#include "game/rules/KickOffTake.h"
#include "game/rules/PenaltyKick.h"
#include "game/rules/PenaltyTake.h"
#include "game/rules/SetPiecePos.h"
#include "game/rules/SetPieceKick.h"
#include "game/rules/SetPieceKickSnapshot.h"
#include "game/rules/SetPieceSeq.h"
#include "game/rules/SetPieceShape.h"
#include "game/rules/SetPieceTake.h"
#include "game/rules/SetPieceTaker.h"
#include "game/match/TeamStats.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr float kPi = 3.14159265f, kHalfPi = 1.5707964f;
constexpr float kHalfLength = 52.46f;
// Flags the all-men layer leaves on, and the throw-in target man's flag.
constexpr int kLayerLastFlag = 22, kLayerKeepA = 12, kLayerKeepB = 22;
constexpr int kTargetManFlag = 16;
constexpr int kManLayerKind = 1, kTargetLayerKind = 0;
constexpr float kKickOffTakerSide = 1.0f, kKickOffReceiverSide = 2.0f;

struct Layer {
    int handle;
    int active;
};
Layer s_men, s_target;

SetPieceStartHooks s_hooks;

// The control block's words this module reads (words 2 to 10 sit at
// index word - 2 of the block's integer words).
constexpr int kWordHumanDelay = 2;
constexpr int kWordSecondTarget = 4;
constexpr int kWordReplayCheck = 7;
constexpr int kWordHeadLook = 10;

int ControlWord(int word) { return SetPieceState_GetControlFlags()->words[word - 2]; }

// The taker's glance between two head poses while he waits.
struct HeadLook {
    int active, stop;
    float countdown;
    int pose;
    float poses[2][2]; // {yaw, pitch}
    float yaw, pitch;
};
HeadLook s_head;
constexpr float kHeadYaw = 0.17453292f, kHeadPitch = 0.08726646f, kHeadDownPitch = -0.2617994f;
constexpr float kHeadStep = 0.03f, kHeadReached = 0.0001f;
constexpr float kHeadPauseAfterDown = 140.0f, kHeadPauseAfterSide = 60.0f;
constexpr float kCameraTargetHeight = 1.5f;
// One point of the debug circle every this many radians.
constexpr float kCircleStep = 0.005f, kTwoPi = 6.2831855f;

int ReplayIsActive() { return s_hooks.replayIsActive ? s_hooks.replayIsActive() : 0; }
int UseGameCamera() { return g_tweak.useGameCamera != 0; }

// An angle through the 32-bit binary angle and back, as the headings are
// kept.
float BinaryWrap(float angle)
{
    const int32_t binary = (int32_t)((uint32_t)(int32_t)(angle * 2670176.75f) << 8);
    return (float)binary * 1.4629181e-9f;
}

Footballer *Taker() { return MatchEntities_GetManChecked(SetPieceState_GetTeam(), SetPieceState_GetTaker()); }
Footballer *Receiver()
{
    return MatchEntities_GetManChecked(SetPieceState_GetTeam(), SetPieceState_GetReceiver());
}

void PlayStand(Footballer *f)
{
    if (Man *man = f ? Footballer_GetMan(f) : nullptr) ManAnim_PlayDefault(man, 1, kSetPieceTakerStandAnim);
}

void PlaceBallOnSpot()
{
    BallState *ball = MatchEntities_GetBall();
    Vector4 spot;
    SetPieceState_GetBallSpot(&spot);
    spot.w = 1.0f;
    Ball_Place(ball, &spot);
    Ball_SavePosition(ball);
}

void SetManPosition(Footballer *f, const Vector4 &p)
{
    if (!f) return;
    Vector4 q = p;
    q.y = 0.0f;
    q.w = 1.0f;
    Footballer_SetPosition(f, &q);
}

} // namespace

void SetPieceStart_SetHooks(const SetPieceStartHooks *hooks) { s_hooks = hooks ? *hooks : SetPieceStartHooks{}; }

void SetPieceStart_Init()
{
    SetPieceState_Init();
    SetPieceKick_Init();
    s_men = s_target = Layer{0, 0};
    s_head = HeadLook{};
}

void SetPieceStart_UpdatePadControl()
{
    const int team = SetPieceState_GetTeam(), taker = SetPieceState_GetTaker();
    if (!Taker()) {
        SetPieceState_SetCoverSlot(-1);
        return;
    }
    int slot = -1;
    const int human = ActiveMan_SetupSetPieceTaker(team, taker, &slot);
    SetPieceState_SetCoverSlot(human ? slot : -1);
    ActiveMan_SetupSetPieceOthers(team, taker, slot);
}

// ---- flag layers ------------------------------------------------------------

void SetPieceStart_PushManFlags()
{
    if (s_men.active) {
        // A second push takes the old layer off and leaves none.
        if (s_men.handle) ManFlags_RemoveLayer(s_men.handle);
        s_men.handle = 0;
        return;
    }
    ManFlags_BeginLayer();
    for (int flag = 0; flag <= kLayerLastFlag; flag++) ManFlags_LayerSetBit(MANFLAGS_ROW_MATCH, flag, 0, 0, 0);
    ManFlags_LayerSetFlags(MANFLAGS_ROW_TEAM, 0, 0, 0);
    ManFlags_LayerSetFlags(MANFLAGS_ROW_TEAM, 0, 1, 0);
    ManFlags_LayerSetBit(MANFLAGS_ROW_MATCH, kLayerKeepA, 1, 0, 0);
    ManFlags_LayerSetBit(MANFLAGS_ROW_MATCH, kLayerKeepB, 1, 0, 0);
    s_men.handle = ManFlags_CommitLayer(kManLayerKind);
    s_men.active = 1;
}

void SetPieceStart_PopManFlags()
{
    if (s_men.handle) ManFlags_RemoveLayer(s_men.handle);
    s_men = Layer{0, 0};
}

int SetPieceStart_IsManLayerActive() { return s_men.active; }

void SetPieceStart_PushTargetManFlag()
{
    int32_t first = -1, second = -1;
    SetPieceState_GetTargetMen(&first, &second);
    if (first == -1) return;
    if (s_target.active) {
        if (s_target.handle) ManFlags_RemoveLayer(s_target.handle);
        s_target.handle = 0;
        return;
    }
    ManFlags_BeginLayer();
    ManFlags_LayerSetBit(MANFLAGS_ROW_MAN, kTargetManFlag, 0, SetPieceState_GetTeam(), first);
    s_target.handle = ManFlags_CommitLayer(kTargetLayerKind);
    s_target.active = 1;
}

void SetPieceStart_PopTargetManFlag()
{
    if (s_target.handle) ManFlags_RemoveLayer(s_target.handle);
    s_target = Layer{0, 0};
}

int SetPieceStart_IsTargetLayerActive() { return s_target.active; }

// ---- placements -------------------------------------------------------------

void SetPieceStart_PlaceAtBall()
{
    PlaceBallOnSpot();
    Footballer *taker = Taker();
    PlayStand(taker);
    const int type = SetPieceState_GetRestartType();
    if (!UseGameCamera()) {
        // A computer thrower gets no throw-in camera.
        int preset = kSetPieceCameraPreset;
        if (type == RESTART_CORNER) preset = kSetPieceCornerCameraPreset;
        else if (type == RESTART_THROW_IN) preset = SetPieceState_GetCoverSlot() != -1 ? kSetPieceThrowInCameraPreset : -1;
        if (preset >= 0) {
            if (s_hooks.viewSetCamera) s_hooks.viewSetCamera(preset);
            if (s_hooks.viewSetZoom) s_hooks.viewSetZoom(1.0f);
            SetPieceState_SetCameraRequest(preset, 1);
        }
    }
    float angle = SetPieceState_GetAimAngle();
    const int foot = MatchPlayer_GetFoot(MatchEntities_TeamToSide(SetPieceState_GetTeam()), SetPieceState_GetTaker());
    Vector4 ball;
    SetPieceState_GetBallSpot(&ball);
    Vector4 position = ball;
    position.y = 0.0f;
    position.w = 1.0f;
    if (SetPieceState_GetRestartType() != RESTART_THROW_IN) {
        // He stands off the aim line on the side of his kicking foot.
        const float offset = foot != 0 ? -kSetPieceTakerAngleOffset : kSetPieceTakerAngleOffset;
        SetPieceState_SetAimOffset(offset);
        angle = BinaryWrap(angle + offset);
        position.x = ball.x - kSetPieceTakerDistance * std::cos(angle);
        position.z = ball.z - kSetPieceTakerDistance * std::sin(angle);
    } else if (SetPieceState_GetCoverSlot() == -1 && SetPieceState_IsThrowerPlacedAtContact() && taker) {
        // The computer's thrower stands off the line so that his throw's
        // release lies over the ball.
        SetManPosition(taker, position);
        SetPieceKick_PlaceThrower(1, &position);
    }
    SetManPosition(taker, position);
    SetPieceState_SetTakerSpot(&position);
    SetPieceStart_SetUpHeadLook();
    if (taker) Footballer_SetHeading(taker, angle);
}

void SetPieceStart_PlaceKickOff()
{
    Possession_Reset();
    PlaceBallOnSpot();
    // The match camera eases over to the centre spot rather than cutting:
    // the walk-on and the goal's scenes lead the eye there.
    if (s_hooks.viewResetSideOffset) s_hooks.viewResetSideOffset();
    const int team = SetPieceState_GetTeam();
    const int sign = MatchEntities_GetAttackSign(team);
    Footballer *taker = Taker();
    Vector4 ball;
    SetPieceState_GetBallSpot(&ball);
    if (SetPieceState_GetRestartType() == RESTART_KICKOFF_AFTER_GOAL) {
        // The kick-off's first contact lies on the centre spot.
        Vector4 position = {0.0f, 0.0f, 0.0f, 1.0f};
        const int anim = AnimProp_ResolveId(kSetPieceKickOffMove);
        AnimInfoCopy info{};
        if (taker && anim >= 0 && AnimBank_CopyInfo(&info, anim)) {
            const Man *man = Footballer_GetMan(taker);
            Vector4 offset;
            AnimInfo_GetContactOffset(&offset, &info, man ? Man_GetHeight(man) : 1.0f);
            // The offset turned about y by -pi/2: (x, z) -> (-z, x).
            position.x = offset.z;
            position.z = -offset.x;
        }
        if (taker) {
            Footballer_SetHeading(taker, kHalfPi);
            SetManPosition(taker, position);
        }
        SetPieceState_SetTakerSpot(&position);
    } else {
        const Vector4 spot = {0.0f, 0.0f, sign > 0 ? -kKickOffTakerSide : kKickOffTakerSide, 1.0f};
        SetPieceState_SetTakerSpot(&spot);
        SetPiecePos_SetManTarget(&spot, team, SetPieceState_GetTaker());
        // The walk brings nobody this near the ball: the two men at the ball
        // are put on their spots, the taker facing the receiver's; the
        // others walk to theirs.
        SetManPosition(taker, spot);
        const float receiverSide = sign > 0 ? kKickOffReceiverSide : -kKickOffReceiverSide;
        if (taker) Footballer_SetHeading(taker, BinaryWrap(std::atan2(receiverSide - spot.z, -spot.x)));
    }
    PlayStand(taker);
    if (Footballer *receiver = Receiver()) {
        Vector4 target;
        if (SetPieceState_GetRestartType() == RESTART_KICKOFF_PERIOD) {
            target = Vector4{0.0f, 0.0f, sign > 0 ? kKickOffReceiverSide : -kKickOffReceiverSide, 1.0f};
            SetPieceState_SetTargetSpot(&target);
            SetPiecePos_SetManTarget(&target, team, SetPieceState_GetReceiver());
            SetManPosition(receiver, target);
        } else {
            SetPieceState_GetTargetSpot(&target);
        }
        Footballer_SetHeading(receiver, BinaryWrap(std::atan2(ball.z - target.z, ball.x - target.x)));
        PlayStand(receiver);
    }
    SetPieceState_ClearCameraRequest();
    SetPieceState_ResetElapsed();
    SetPieceState_SetKickOffStep(KICKOFFSTEP_START);
}

void SetPieceStart_PlaceBallInHands(int)
{
    if (Footballer *keeper = Taker()) Action_Request250(keeper);
    SetPieceState_SetControlStep(CONTROLSTEP_CAUGHT);
    SetPieceState_ClearCameraRequest();
    BallInHands_ResetRestart();
}

void SetPieceStart_PlacePenalty(int team)
{
    PlaceBallOnSpot();
    if (!g_tweak.penaltyUseGameCamera) {
        if (s_hooks.viewSetCamera) s_hooks.viewSetCamera(kSetPiecePenaltyCameraPreset);
        if (s_hooks.viewSetZoom) s_hooks.viewSetZoom(kSetPiecePenaltyCameraZoom);
        SetPieceState_SetCameraRequest(kSetPiecePenaltyCameraPreset, (int32_t)kSetPiecePenaltyCameraZoom);
    }
    Footballer *taker = Taker();
    PlayStand(taker);
    Vector4 ball;
    SetPieceState_GetBallSpot(&ball);
    const float angle = BinaryWrap(SetPieceState_GetAimAngle());
    SetPieceState_SetAimOffset(0.0f);
    const Vector4 position = {ball.x - kSetPiecePenaltyTakerDistance * std::cos(angle), 0.0f,
                              ball.z - kSetPiecePenaltyTakerDistance * std::sin(angle), 1.0f};
    SetManPosition(taker, position);
    SetPieceState_SetTakerSpot(&position);
    if (taker) Footballer_SetHeading(taker, angle);
    const int keeperTeam = 1 - team;
    ActiveMan_Assign(keeperTeam, 0, 0);
    // A human keeper picks his dive zone with his pad; the dive reads that
    // zone only when the restart names his pad slot.
    SetPieceState_SetAuxSlot(ActiveMan_IsHumanControlled(keeperTeam, 0) ? ActiveMan_GetSlotOfMan(keeperTeam, 0) : -1);
    if (Footballer *keeper = MatchEntities_GetManChecked(keeperTeam, 0)) {
        const int sign = MatchEntities_GetAttackSign(keeperTeam);
        SetManPosition(keeper, Vector4{sign > 0 ? -kHalfLength : kHalfLength, 0.0f, 0.0f, 1.0f});
        Footballer_SetHeading(keeper, sign > 0 ? 0.0f : kPi);
    }
    SetPieceStart_SetUpHeadLook();
    PenaltyTake_Begin();
}

// ---- start, frame, taken ----------------------------------------------------

void SetPieceStart_Start()
{
    if (SetPieceState_GetRestartType() != RESTART_KEEPER_HOLDS && s_hooks.replayNoteSetPieceStart)
        s_hooks.replayNoteSetPieceStart();
    PowerBar_ResetAll();
    SetPieceState_DisarmCpuKick();
    SetPieceState_ClearTakerPlan();
    SetPieceStart_PushManFlags();
    SetPieceState_Begin();
    SetPieceStart_UpdatePadControl();
    SetPieceKickSnapshot_Arm(MatchEntities_GetAttackSign(SetPieceState_GetTeam()), SetPieceState_GetRestartType());
    SetPieceShape_Start(SetPieceState_GetTeam(), SetPieceState_GetRestartType());
    Possession_ClearPassState();
    SetPieceState_ClearNominatedMan();
    switch (SetPieceState_GetCameraMode()) {
    case SETPIECE_CAMERA_NORMAL: SetPieceStart_PlaceAtBall(); break;
    case SETPIECE_CAMERA_KICKOFF: SetPieceStart_PlaceKickOff(); break;
    case SETPIECE_CAMERA_BALL_IN_HANDS: SetPieceStart_PlaceBallInHands(SetPieceState_GetTeam()); break;
    case SETPIECE_CAMERA_PENALTY: SetPieceStart_PlacePenalty(SetPieceState_GetTeam()); break;
    default: break;
    }
    SetPieceSeq_Arm();
    if (ControlWord(kWordReplayCheck) && ControlWord(kWordSecondTarget)) {
        SetPieceState_SetTargetMan(-1);
        SetPieceState_SetSecondTargetMan(0);
    }
    // A human taker is held back a moment so the button that ended the
    // stoppage does not also kick.
    if (ControlWord(kWordHumanDelay) && SetPieceState_GetCoverSlot() != -1)
        SetPieceState_SetDelay(kSetPieceHumanDelayMs);
    else
        SetPieceState_ClearDelay();
}

void SetPieceStart_Update()
{
    if (CareerPlayer_GetFocusMode() == 1) SetPieceStart_UpdatePadControl();
    switch (SetPieceState_GetCameraMode()) {
    case SETPIECE_CAMERA_NORMAL: SetPieceTake_Update(); break;
    case SETPIECE_CAMERA_KICKOFF: KickOffTake_Update(); break;
    case SETPIECE_CAMERA_BALL_IN_HANDS: BallInHands_Update(); break;
    case SETPIECE_CAMERA_PENALTY: PenaltyTake_Update(); break;
    default: break;
    }
    SetPieceState_TickDelay();
    SetPieceStart_UpdateCamera();
    SetPieceStart_UpdateHeadLook();
    SetPieceState_TickElapsed();
}

void SetPieceStart_UpdateCamera()
{
    // The set-piece cameras turn with the aim. The match camera the player
    // chose ("Use Game Camera", the default) is left where it is: turned, it
    // would look up the pitch from behind the far stand for the rest of the
    // match.
    if (s_hooks.viewSetRotation && SetPieceState_GetCameraRequest(nullptr, nullptr))
        s_hooks.viewSetRotation(SetPieceState_GetAimAngle() + kPi);
    Vector4 target[2] = {{0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}};
    const int type = SetPieceState_GetRestartType();
    if (type >= RESTART_GOAL_KICK && type <= RESTART_PENALTY) {
        // The spot and the one after it in the restart's record: the ball
        // and the taker, or at a throw-in the thrower and his target.
        if (type == RESTART_THROW_IN) {
            SetPieceState_GetTakerSpot(&target[0]);
            SetPieceState_GetTargetSpot(&target[1]);
        } else {
            SetPieceState_GetBallSpot(&target[0]);
            SetPieceState_GetTakerSpot(&target[1]);
        }
        target[0].y = kCameraTargetHeight;
    }
    if (s_hooks.viewSetTarget) s_hooks.viewSetTarget(SetPieceState_GetReplayCameraTarget(), target);
}

// ---- head look ----------------------------------------------------------------

void SetPieceStart_SetUpHeadLook()
{
    if (!ControlWord(kWordHeadLook)) return;
    s_head = HeadLook{};
    s_head.poses[0][0] = SetPieceState_GetAimOffset() > 0.0f ? kHeadYaw : -kHeadYaw;
    s_head.poses[0][1] = kHeadPitch;
    s_head.poses[1][0] = 0.0f;
    s_head.poses[1][1] = kHeadDownPitch;
    s_head.active = 1;
    s_head.yaw = s_head.poses[0][0];
    s_head.pitch = s_head.poses[0][1];
    if (Footballer *taker = Taker())
        if (Man *man = Footballer_GetMan(taker)) Man_SetHeadTurn(man, s_head.yaw, s_head.pitch);
}

void SetPieceStart_UpdateHeadLook()
{
    if (!ControlWord(kWordHeadLook) || !s_head.active) return;
    const float scale = FrameTiming_GetFrameScale();
    if (s_head.countdown > 0.0f) {
        s_head.countdown -= 1.0f;
        return;
    }
    const float dy = s_head.poses[s_head.pose][0] - s_head.yaw, dp = s_head.poses[s_head.pose][1] - s_head.pitch;
    const float d = std::sqrt(dy * dy + dp * dp), step = kHeadStep * scale;
    if (d > step) {
        s_head.yaw += dy / d * step;
        s_head.pitch += dp / d * step;
    } else {
        s_head.yaw += dy;
        s_head.pitch += dp;
    }
    if (Footballer *taker = Taker())
        if (Man *man = Footballer_GetMan(taker)) Man_SetHeadTurn(man, s_head.yaw, s_head.pitch);
    if (d - std::fmin(d, step) >= kHeadReached) return;
    const float pause = s_head.pose == 1 ? kHeadPauseAfterDown : kHeadPauseAfterSide;
    s_head.countdown = scale > 0.0f ? pause / scale : pause;
    s_head.pose ^= 1;
    if (s_head.stop) s_head.active = s_head.stop = 0;
}

int SetPieceStart_IsHeadLookActive() { return s_head.active; }

void SetPieceStart_GetHeadLook(float *outYaw, float *outPitch)
{
    if (outYaw) *outYaw = s_head.yaw;
    if (outPitch) *outPitch = s_head.pitch;
}

namespace {
void Taken(bool kicked)
{
    const int type = SetPieceState_GetRestartType();
    if (type == RESTART_PENALTY) {
        const int keeperTeam = 1 - SetPieceState_GetTeam();
        Footballer *keeper = MatchEntities_GetManChecked(keeperTeam, 0);
        // A zone he picked with a button stands; otherwise his stick at the
        // kick gives it.
        if (!PenaltyTake_IsKeeperZoneChosen()) PenaltyTake_KeeperZoneFromStick();
        if (keeper) ActiveMan_LockSlot(keeper);
        // Outside a shoot-out the kick is followed to see if it is scored.
        if (kicked && MatchPhase_GetPeriod() != MATCHPERIOD_SHOOTOUT) {
            int32_t minutes = 0, seconds = 0;
            MatchClock_GetMinutesSeconds(&minutes, &seconds);
            PenaltyKick_Start(SetPieceState_GetTeam(), SetPieceState_GetTaker(), TeamStats_GetPeriodEndMinute(minutes));
        }
    }
    if (type == RESTART_THROW_IN) SetPieceStart_PushTargetManFlag();
    // The long-throw choice was this throw-in's alone.
    SetPieceState_SetThrowerPlacedAtContact(0);
    SetPieceKickSnapshot_Capture();
    SetPieceShape_OnKickTaken();
    SetPieceTaker_Reset();
    TeamShape_SetAttackOverride(0, 0);
    if (s_hooks.viewSetMatchCameraStyle && s_hooks.cameraOption) s_hooks.viewSetMatchCameraStyle(s_hooks.cameraOption());
    SetPieceStart_PopManFlags();
    SetPieceState_SetInProgress(0);
    if (!MatchClock_IsRunning()) MatchClock_Start();
    SetPieceStart_ResetTakerHead();
    if (Footballer *taker = Taker()) {
        SetPieceState_SetNominatedMan(Footballer_GetId(taker));
        // After a kick his pad moves on to the next man.
        if (kicked) ActiveMan_LockSlot(taker);
    }
}
} // namespace

void SetPieceStart_OnTaken() { Taken(true); }

void SetPieceStart_PlayOnInPlace()
{
    if (!SetPieceState_IsInProgress()) return;
    // No kick left his foot: he keeps the ball, and his pad keeps him.
    Taken(false);
    // The taker may have been put on his spot this frame: the men's distances
    // to the ball are worked afresh, or the loose-ball check would take the
    // ball from him on the distance he stood at before.
    Possession_UpdateBallDistances();
    if (Footballer *taker = Taker()) Possession_GiveBallTo(taker);
    MatchPhase_RequestAdvanceFromRestart();
}

void SetPieceStart_SwitchRestart() {}

void SetPieceStart_RestoreMatchCamera()
{
    if (s_hooks.viewSetMatchCameraStyle && s_hooks.cameraOption) s_hooks.viewSetMatchCameraStyle(s_hooks.cameraOption());
}

// ---- helpers ----------------------------------------------------------------

void SetPieceStart_ResetTakerHead()
{
    if (Footballer *taker = Taker())
        if (Man *man = Footballer_GetMan(taker)) Man_SetHeadTurn(man, 0.0f, 0.0f);
}

void SetPieceStart_UpdateBallInHands() { BallInHands_Update(); }
float SetPieceStart_ToScreenX(float f) { return f * (float)Graphics_GetWidth(); }
float SetPieceStart_ToScreenY(float f) { return f * (float)Graphics_GetHeight(); }
int SetPieceStart_IsTakeBusy()
{
    if (const int step = SetPieceState_GetTakeStep()) return step;
    return ControlWord(kWordReplayCheck) ? ReplayIsActive() : 0;
}

void SetPieceStart_PollReplay()
{
    if (SetPieceState_GetCameraMode() == SETPIECE_CAMERA_NORMAL && SetPieceState_GetTakeStep() == 0 &&
        ControlWord(kWordReplayCheck))
        (void)ReplayIsActive();
}

void SetPieceStart_DrawCircle(float cx, float cy, float r, uint32_t colour)
{
    const float x = SetPieceStart_ToScreenX(cx), y = SetPieceStart_ToScreenY(cy);
    const float rx = SetPieceStart_ToScreenX(r), ry = SetPieceStart_ToScreenY(r);
    for (float a = 0.0f; a <= kTwoPi; a += kCircleStep) {
        const Blitter2DPoint point = {colour, x + rx * std::cos(a), y + ry * std::sin(a), 0.0f};
        Blitter2D_DrawPoints(&point, 1);
    }
}
int SetPieceStart_Stub() { return 0; }
void SetPieceStart_InitStub() {}
void SetPieceStart_Empty() {}
