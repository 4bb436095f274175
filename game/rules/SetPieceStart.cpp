#include "game/rules/SetPieceStart.h"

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
#include "game/data/MatchPlayer.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/rules/BallInHands.h"
#include "game/rules/KickOffTake.h"
#include "game/rules/PenaltyTake.h"
#include "game/rules/SetPiecePos.h"
#include "game/rules/SetPieceKick.h"
#include "game/rules/SetPieceSeq.h"
#include "game/rules/SetPieceShape.h"
#include "game/rules/SetPieceTake.h"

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

// The taker's pad: a human pad of his side takes him, the other men are
// spread over the remaining pads.
void UpdatePadControl()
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

} // namespace

void SetPieceStart_Init()
{
    SetPieceState_Init();
    s_men = s_target = Layer{0, 0};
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
    if (taker) Footballer_SetHeading(taker, angle);
}

void SetPieceStart_PlaceKickOff()
{
    Possession_Reset();
    PlaceBallOnSpot();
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
    SetPieceState_SetAuxSlot(-1);
    const int keeperTeam = 1 - team;
    ActiveMan_Assign(keeperTeam, 0, 0);
    if (Footballer *keeper = MatchEntities_GetManChecked(keeperTeam, 0)) {
        const int sign = MatchEntities_GetAttackSign(keeperTeam);
        SetManPosition(keeper, Vector4{sign > 0 ? -kHalfLength : kHalfLength, 0.0f, 0.0f, 1.0f});
        Footballer_SetHeading(keeper, sign > 0 ? 0.0f : kPi);
    }
    PenaltyTake_Begin();
}

// ---- start, frame, taken ----------------------------------------------------

void SetPieceStart_Start()
{
    PowerBar_ResetAll();
    SetPieceState_DisarmCpuKick();
    SetPieceState_ClearTakerPlan();
    SetPieceStart_PushManFlags();
    SetPieceState_Begin();
    UpdatePadControl();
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
    SetPieceState_ClearDelay();
}

void SetPieceStart_Update()
{
    switch (SetPieceState_GetCameraMode()) {
    case SETPIECE_CAMERA_NORMAL: SetPieceTake_Update(); break;
    case SETPIECE_CAMERA_KICKOFF: KickOffTake_Update(); break;
    case SETPIECE_CAMERA_BALL_IN_HANDS: BallInHands_Update(); break;
    case SETPIECE_CAMERA_PENALTY: PenaltyTake_Update(); break;
    default: break;
    }
    SetPieceState_TickDelay();
    SetPieceState_TickElapsed();
}

namespace {
void Taken(bool kicked)
{
    if (SetPieceState_GetRestartType() == RESTART_THROW_IN) SetPieceStart_PushTargetManFlag();
    SetPieceShape_OnKickTaken();
    TeamShape_SetAttackOverride(0, 0);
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

// ---- helpers ----------------------------------------------------------------

void SetPieceStart_ResetTakerHead()
{
    if (Footballer *taker = Taker())
        if (Man *man = Footballer_GetMan(taker)) Man_SetHeadTurn(man, 0.0f, 0.0f);
}

void SetPieceStart_UpdateBallInHands() { BallInHands_Update(); }
float SetPieceStart_ToScreenX(float f) { return f * (float)Graphics_GetWidth(); }
float SetPieceStart_ToScreenY(float f) { return f * (float)Graphics_GetHeight(); }
int SetPieceStart_IsTakeBusy() { return SetPieceState_GetTakeStep(); }
int SetPieceStart_Stub() { return 0; }
void SetPieceStart_InitStub() {}
void SetPieceStart_Empty() {}
