/*
 * Runs the keeper's restart as a chain of control steps kept in SetPieceState: caught, turning,
 * walking back if needed, holding, kick posted. Update is called each frame, runs the part for the
 * current step and then decides whether the ball must be put down. Button and stick calls act only
 * once the ready flag is set, while a computer request is stored and waits for the holding step.
 * The flags last for the whole restart, so BallInHands_ResetRestart must run before the next one.
 */
#include "game/rules/BallInHands.h"

#include "game/actions/Action.h"
#include "game/characters/Man.h"
#include "game/characters/ManAnim.h"
#include "game/keeper/GKRecover.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/SetPieceState.h"
#include "game/rules/SetPiecePos.h"
#include "game/control/Aftertouch.h"
#include "game/match/ControlTypes.h"

#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kFacedUpfield = 0.0872665f; // 5 degrees
// The keeper's safe zone with the ball, inside his penalty area.
constexpr float kSafeMinX = 37.33f, kSafeMaxX = 52.46f, kSafeMaxZ = 18.72f;
// He walks back toward this point, 4 m in front of his goal.
constexpr float kWalkBackX = 48.46f;
// Ready and still, he grows restless after this long.
constexpr float kRestlessAfterS = 1.5f;

// A single slot: a newer request overwrites one that is still waiting.
struct Request {
    int pending;
    int kind;
    int value;
    Vector4 direction;
};
struct State {
    int ready;
    // Stops the countdown from forcing a put-down once the human has chosen.
    int humanChose;
    int menPositioned;
    Request request;
};
State s;

// Looked up afresh on each call from the set piece's team and taker. It can be null, so callers
// test it.
Footballer *Keeper() { return MatchEntities_GetManChecked(SetPieceState_GetTeam(), SetPieceState_GetTaker()); }

float Wrap(float a)
{
    while (a > kPi) a -= 2.0f * kPi;
    while (a < -kPi) a += 2.0f * kPi;
    return a;
}

bool AnimFinishing(const Footballer *f)
{
    const Man *man = f ? Footballer_GetMan(f) : nullptr;
    // No man counts as finished, so a step waiting on his move cannot hang.
    return !man || ManAnim_IsFinishing(man);
}

void Ready()
{
    SetPieceState_SetControlStep(CONTROLSTEP_HOLDING);
    // The restless wait is measured from this moment, not from the catch.
    SetPieceState_ResetElapsed();
    s.ready = 1;
}

// Marking the kick as posted shuts out further human kicks and the forced put-down, and Update has
// no work of its own for that step.
void PostKick(Footballer *keeper, int kind)
{
    SetPieceState_SetKickKind(kind);
    Action_Request246(keeper);
    SetPieceState_SetControlStep(CONTROLSTEP_KICK_POSTED);
}

void CpuDistribute(Footballer *keeper)
{
    // A cover slot other than -1 delays the request without losing it.
    if (SetPieceState_GetCoverSlot() != -1 || !s.request.pending) return;
    // Cleared before posting, so one request gives one kick.
    s.request.pending = 0;
    Footballer_SetStickInput(keeper, &s.request.direction);
    // Any kind other than the drop kick and the long throw becomes the normal throw.
    const int kind = s.request.kind == BALLINHANDS_REQUEST_DROP_KICK    ? SETPIECEKICK_KEEPER_DROP_KICK
                     : s.request.kind == BALLINHANDS_REQUEST_LONG_THROW ? SETPIECEKICK_KEEPER_LONG_THROW
                                                                        : SETPIECEKICK_KEEPER_THROW;
    PostKick(keeper, kind);
}

bool IsTheKeeper(const Footballer *f) { return f && f == Keeper(); }

// A human keeper's choice: the drop kick (with its aftertouch) or the
// throw to a near man, once he is ready.
void HumanKick(Footballer *keeper, int kind)
{
    // Presses are ignored before he is ready, from a man who is not the taker, and after a kick is
    // posted, so a second press cannot replace the first.
    if (!s.ready || !IsTheKeeper(keeper) || SetPieceState_GetControlStep() == CONTROLSTEP_KICK_POSTED) return;
    s.humanChose = 1;
    if (kind == SETPIECEKICK_KEEPER_DROP_KICK) Aftertouch_Start(keeper, AFTERTOUCH_SET_PIECE);
    Action_Request246(keeper);
    SetPieceState_SetKickFromAim(kind);
    SetPieceState_SetControlStep(CONTROLSTEP_KICK_POSTED);
}

// Holding the ball: he bounces it, restless after a while once ready.
void Idle(Footballer *keeper)
{
    const Vector4 *d = Footballer_GetStickInput(keeper);
    // A held stick or an unfinished move leaves him alone, so the bounce does not replace his walk
    // or cut off a move.
    if ((d && (d->x != 0.0f || d->z != 0.0f)) || !AnimFinishing(keeper)) return;
    if (s.ready && SetPieceState_GetElapsed() > kRestlessAfterS) {
        Action_Request255(keeper);
        // Restarts the wait, so the restless move comes again only after another 1.5 seconds.
        SetPieceState_ResetElapsed();
    } else {
        Action_Request250(keeper);
    }
}

// Toward a point in front of his goal while outside his safe zone; ready
// once inside.
void WalkBack(Footballer *keeper, int sign)
{
    const Vector4 *p = Footballer_GetPosition(keeper);
    if (BallInHands_IsOutsideSafeZone(p)) {
        // His own goal lies opposite his attack sign: with sign 1 the point is x = -48.46. From x
        // = -30, z = 0 the direction comes out as (-1, 0, 0).
        const float tx = (float)-sign * kWalkBackX;
        const float dx = tx - p->x, dz = -p->z, d = std::sqrt(dx * dx + dz * dz);
        const Vector4 toward = {d > 0.0f ? dx / d : 0.0f, 0.0f, d > 0.0f ? dz / d : 0.0f, 0.0f};
        Action_Request252(keeper, &toward);
        // His walk with the ball is not built yet: he is put on the edge
        // of the zone at once.
        Vector4 inside = *p;
        // Clamps to the nearest edge at his own end: with sign 1, x = -30 and z = 20 become -37.33
        // and 18.72. The zone test counts its edges as inside, so the next call finds him inside
        // and makes him ready.
        inside.x = (float)-sign * std::fmin(std::fmax(std::fabs(p->x), kSafeMinX), kSafeMaxX);
        inside.z = std::fmin(std::fmax(p->z, -kSafeMaxZ), kSafeMaxZ);
        inside.y = 0.0f;
        Footballer_SetPosition(keeper, &inside);
        return;
    }
    Ready();
    Action_Request250(keeper);
}

} // namespace

// Uses |x|, so the zone at either end passes: x = -40, z = 10 is inside, x = -30 is outside. A
// null position counts as inside.
int BallInHands_IsOutsideSafeZone(const Vector4 *p)
{
    if (!p) return 0;
    const float ax = std::fabs(p->x);
    return ax < kSafeMinX || ax > kSafeMaxX || std::fabs(p->z) > kSafeMaxZ;
}

void BallInHands_OnKickPress(Footballer *keeper) { HumanKick(keeper, SETPIECEKICK_KEEPER_DROP_KICK); }
void BallInHands_OnPassPress(Footballer *keeper) { HumanKick(keeper, SETPIECEKICK_KEEPER_THROW); }

void BallInHands_OnStick(Footballer *keeper, const Vector4 *stick)
{
    if (!s.ready || !stick || !IsTheKeeper(keeper)) return;
    // He walks only while holding, but the stick is stored in the other steps too, so it is still
    // recorded after a kick is posted.
    if (SetPieceState_GetControlStep() == CONTROLSTEP_HOLDING) Action_Request252(keeper, stick);
    Footballer_SetStickInput(keeper, stick);
    SetPieceState_ResetElapsed();
}

void BallInHands_ResetRestart() { s = State{}; }

void BallInHands_RequestDistribution(int kind, int value, const Vector4 *direction)
{
    s.request.pending = 1;
    s.request.kind = kind;
    s.request.value = value;
    // No direction is stored as a zero vector.
    s.request.direction = direction ? *direction : Vector4{};
}

int BallInHands_IsReady() { return s.ready; }

void BallInHands_Idle()
{
    if (Footballer *keeper = Keeper()) Idle(keeper);
}

void BallInHands_CpuDistribute()
{
    if (Footballer *keeper = Keeper()) CpuDistribute(keeper);
}

void BallInHands_WaitCaught()
{
    Footballer *keeper = Keeper();
    // Both the recovery and his current move must be over; until then the step stays as it is and
    // is tried again next frame.
    if (!keeper || GKRecover_IsRecovering(keeper->id.team) || !AnimFinishing(keeper)) return;
    Action_Request250(keeper);
    SetPieceState_SetControlStep(CONTROLSTEP_TURNING);
}

void BallInHands_FaceUpfield()
{
    Footballer *keeper = Keeper();
    if (!keeper) return;
    const int sign = MatchEntities_GetAttackSign(keeper->id.team);
    const float attack = sign > 0 ? 0.0f : kPi;
    // Facing takes two calls: the first sets the heading and returns, the next passes this test
    // and goes on to holding or walking back.
    if (std::fabs(Wrap(Footballer_GetHeading(keeper) - attack)) >= kFacedUpfield) {
        const Vector4 up = {(float)sign, 0.0f, 0.0f, 0.0f};
        Action_Request253(keeper, &up);
        // The keeper's turn with the ball is not built yet: he faces
        // upfield at once.
        Footballer_SetHeading(keeper, attack);
        return;
    }
    if (BallInHands_IsOutsideSafeZone(Footballer_GetPosition(keeper))) {
        SetPieceState_SetControlStep(CONTROLSTEP_WALKING_BACK);
        // Called at once, so the walk starts in the same frame as the step change.
        WalkBack(keeper, sign);
    } else {
        Ready();
        Action_Request250(keeper);
    }
}

void BallInHands_WalkBack()
{
    if (Footballer *keeper = Keeper()) WalkBack(keeper, MatchEntities_GetAttackSign(keeper->id.team));
}

void BallInHands_ForcePutDown()
{
    if (Footballer *keeper = Keeper()) PostKick(keeper, SETPIECEKICK_KEEPER_PUT_DOWN);
}

void BallInHands_LongThrow()
{
    if (Footballer *keeper = Keeper()) PostKick(keeper, SETPIECEKICK_KEEPER_LONG_THROW);
}

void BallInHands_PutDown() { BallInHands_ForcePutDown(); }
void BallInHands_MarkHumanChoice() { s.humanChose = 1; }

void BallInHands_PositionAllMen()
{
    // The flag is cleared only by the restart reset.
    if (s.menPositioned) return;
    s.menPositioned = 1;
    for (int team = 0; team < 2; team++)
        for (int slot = 0; slot < 11; slot++) SetPiecePos_KeeperHoldsMan(slot, team);
}

void BallInHands_Update()
{
    Footballer *keeper = Keeper();
    if (!keeper) return;
    BallInHands_PositionAllMen();
    bool outside = false;
    switch (SetPieceState_GetControlStep()) {
    case CONTROLSTEP_HOLDING:
        BallInHands_Idle();
        BallInHands_CpuDistribute();
        // Sampled after the computer's turn. In the other steps it stays false, so a keeper who
        // has just become ready is not judged on it this frame.
        outside = BallInHands_IsOutsideSafeZone(Footballer_GetPosition(keeper));
        break;
    case CONTROLSTEP_CAUGHT: BallInHands_WaitCaught(); break;
    case CONTROLSTEP_TURNING: BallInHands_FaceUpfield(); break;
    case CONTROLSTEP_WALKING_BACK: BallInHands_WalkBack(); break;
    default: break;
    }
    if (!s.ready) return;
    SetPieceState_TickCountdown();
    // Read again because the switch above may have posted a kick or made him ready.
    const int step = SetPieceState_GetControlStep();
    // A human choice holds off only the countdown. Standing outside while still holding forces the
    // put-down regardless.
    if ((SetPieceState_GetCountdown() < 0.0f && step != CONTROLSTEP_KICK_POSTED && !s.humanChose) ||
        (outside && step == CONTROLSTEP_HOLDING))
        BallInHands_ForcePutDown();
}
