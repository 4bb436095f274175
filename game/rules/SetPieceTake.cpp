/*
 * Drives the taking of goal kicks, corners, throw-ins and free kicks as one machine over the take
 * step kept in SetPieceState. SetPieceTake_Update runs the part of the current step, while the pad
 * handlers below move the step on between updates: aim, then perhaps the power bar, then kick
 * chosen, then kick posted. A computer taker goes through the same steps, but its aim, shape and
 * trigger come from the kick parameters and the armed kick that its brain has written. Aim and
 * shape pass through the two clamp functions before they are stored, so the comparisons with the
 * wanted kick must clamp in the same way.
 */
#include "game/rules/SetPieceTake.h"

#include "game/actions/Action.h"
#include "game/actions/ActionChain.h"
#include "game/actions/AnimProp.h"
#include "game/actions/KickExec.h"
#include "game/characters/Man.h"
#include "game/common/Tweak.h"
#include "game/control/Aftertouch.h"
#include "game/control/PassTarget.h"
#include "game/control/PowerBar.h"
#include "game/match/ControlTypes.h"
#include "game/match/DebugDraw.h"
#include "game/match/Footballer.h"
#include "game/match/FootballerAnim.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/match/SetPieceState.h"
#include "game/rules/FreeKickWall.h"
#include "game/rules/SetPieceKick.h"
#include "game/rules/SetPiecePos.h"
#include "game/rules/SetPieceShape.h"
#include "game/rules/SetPieceStart.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kHalfPi = 1.5707964f;
// Half the pitch length: x runs from the centre spot, so the goal lines lie at plus and minus this
// value.
constexpr float kGoalLineX = 52.46f;
// The throw-in's aim stops at the line to the point this far inside the
// touchline on the goal line of the throw's own half.
constexpr float kThrowLimitZ = 32.3025f;
constexpr float kShapeLoftMin = -0.2f, kShapeLoftMax = 1.0f;
// Indices into the tweak block: the step of the kick shape and the step of the aim.
constexpr int kTweakShapeStep = 17, kTweakAimStep = 18;
// The restless moves start after this long without input.
constexpr float kRestlessAfterS = 8.0f;
// The throw-in run-up: none this near a goal line; a human walks back
// after aiming up the line this long, never once he has walked this far.
constexpr float kNoRunUpX = 46.96f;
constexpr float kHumanRunUpWaitS = 3.0f;
constexpr float kHumanRunUpMax = 3.0f;
constexpr float kRunUpAimTolerance = 0.436332f; // 25 degrees
constexpr float kThrowerTurnTolerance = 0.191986f; // 11 degrees
constexpr float kThrowReceiverNote = 0.174533f; // 10 degrees
// With the game camera the taker is first put this far behind the ball.
constexpr float kGameCameraBehind = 0.05f;
// The throw-in men: the receiver and the second man's marker.
constexpr float kThrowReceiverDistance = 8.0f, kThrowMarkerDistance = 16.0f;
// The set-piece target points stay on the pitch.
constexpr float kPlaceMaxX = 50.46f, kPlaceMaxZ = 32.8025f;
// Where the computer's steering counts as arrived.
constexpr float kCpuReached = 0.01f;
// The taker's walk moves (the walk and its two variants).
constexpr int kWalkMoveFirst = SETPIECEKICK_MOVE_WALK, kWalkMoveLast = SETPIECEKICK_MOVE_WALK + 2;

// The control block's flags (control words 2..10 at index word - 2).
constexpr int kWordBendAdjustable = 3, kWordPassOption = 5, kWordSecondButton = 8, kWordBarKick = 9;

// Looked up afresh on each call, so a change of taker takes effect at once; callers have to test
// for null.
Footballer *Taker() { return MatchEntities_GetManChecked(SetPieceState_GetTeam(), SetPieceState_GetTaker()); }
// Control words are numbered from 2, so word 9, the bar kick, is read from words[7].
bool ControlFlag(int word) { return SetPieceState_GetControlFlags()->words[word - 2] != 0; }

// Brings an angle into -pi to pi through integer overflow: the scale makes a full turn 2^24, and
// the shift by 8 drops whole turns off the top of 32 bits. 3/2 pi becomes 0xC0000000, which read
// as signed gives -pi/2. The scaled value must fit an int32, so the angle has to stay below about
// 800 radians.
float BinaryWrap(float angle)
{
    const int32_t binary = (int32_t)((uint32_t)(int32_t)(angle * 2670176.75f) << 8);
    return (float)binary * 1.4629181e-9f;
}

float Clamp(float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }

// A cover slot of -1 means that no human covers the taker.
bool ComputerTakes() { return SetPieceState_GetCoverSlot() == -1; }
bool AtStep(int step) { return SetPieceState_GetTakeStep() == step; }
Vector4 BallSpot()
{
    Vector4 v;
    SetPieceState_GetBallSpot(&v);
    return v;
}
Vector4 TakerSpot()
{
    Vector4 v;
    SetPieceState_GetTakerSpot(&v);
    return v;
}

// A move that resolves to no animation has a negative id and counts as not playing, as does a null
// man.
bool PlaysMove(const Footballer *f, int move)
{
    const int anim = AnimProp_ResolveId(move);
    return f && anim >= 0 && FootballerAnim_GetAnimId(f) == anim;
}

// The planar length of a move's root travel.
float MoveTravel(int move, const Footballer *f)
{
    // Measures a chain of just this move at normal rate, scaled to the man's height, or to 1.8
    // without a man. A move the chain does not accept travels 0.
    ActionChain chain{};
    if (!ActionChain_AddAnimAtRate(&chain, move, 1.0f)) return 0.0f;
    const Man *man = f ? Footballer_GetMan(f) : nullptr;
    ChainMeasure m{};
    ActionChain_MeasureDisplacement(&m, &chain, man ? Man_GetHeight(man) : 1.8f);
    return std::sqrt(ActionChain_PlanarLengthSq(&m.totalDisplacement));
}

void RestoreMatchCamera()
{
    SetPieceStart_RestoreMatchCamera();
    SetPieceState_ClearCameraRequest();
}

// Fills the kick first and moves the step second; the next update finds the step and posts the
// kick.
void Choose(int kind)
{
    SetPieceState_SetKickFromAim(kind);
    SetPieceState_SetTakeStep(TAKESTEP_KICK_CHOSEN);
}

// The wall of a free kick near goal reads the kick as it is chosen.
void WallReacts()
{
    if (SetPieceState_GetRestartType() == RESTART_FREE_KICK_NEAR) FreeKickWall_PredictKick();
}

} // namespace

// Turns the aim toward the wanted direction by at most one step a call. The difference is wrapped
// before it is clamped, so the turn goes the short way: from 3.0 to -3.0 it is +0.28, not -6.
void SetPieceTake_CpuSteerAim()
{
    SetPieceKick k{};
    SetPieceState_GetKickParams(&k);
    // The wanted direction is passed on here, not the aim reached so far.
    KickExec_SetSetPieceAim(k.direction);
    const float aim = SetPieceState_GetAimAngle();
    const float stepMax = SetPieceState_GetTweaks()[kTweakAimStep];
    float next = aim + Clamp(BinaryWrap(k.direction - aim), -stepMax, stepMax);
    // The game camera has no gradual turn: the aim jumps to the wanted direction, but still goes
    // through the clamp below.
    if (g_tweak.useGameCamera) next = k.direction;
    SetPieceState_SetAimAngle(SetPieceTake_ClampAim(next));
}

void SetPieceTake_CpuSteerShape()
{
    // Taken from the tweak block once and kept for the rest of the run.
    static float s_step = -1.0f;
    // The negative start value marks the step as not read yet. Later changes of the tweak do not
    // reach this steering, while SetPieceTake_NudgeKickShape reads the tweak on each call.
    if (s_step < 0.0f) s_step = SetPieceState_GetTweaks()[kTweakShapeStep];
    SetPieceKick k{};
    SetPieceState_GetKickParams(&k);
    float x, y;
    SetPieceState_GetKickShape(&x, &y);
    x += Clamp(k.shape1 - x, -s_step, s_step);
    y += Clamp(k.shape2 - y, -s_step, s_step);
    // The clamp works on both axes together: a step in one of them can shorten the other when the
    // pair grows longer than 1.
    SetPieceTake_ClampKickShape(&x, &y);
    SetPieceState_SetKickShape(x, y);
}

// Fires the kick the computer has armed. With a bar it presses once a frame while the power is
// below the target and leaves early; in the first frame at or above the target it releases the bar
// and goes on to choose the kick. Without a bar the kick is chosen at once.
void SetPieceTake_CpuTriggerKick()
{
    SetPieceCpuKick d{};
    SetPieceState_GetCpuKick(&d);
    if (!d.armed) return;
    const int team = SetPieceState_GetTeam();
    if (d.useBar) {
        if (PowerBar_GetPower(team) < d.targetPower) {
            PowerBar_Press(team, SETPIECETAKE_BUTTON_ALT, Taker());
            return;
        }
        PowerBar_Release(team, SETPIECETAKE_BUTTON_ALT);
    }
    WallReacts();
    // The kind is set alone, without Choose, so the parameters are not filled again from the
    // current aim.
    SetPieceState_SetKickKind(d.kind);
    SetPieceState_SetTakeStep(TAKESTEP_KICK_CHOSEN);
}

// Keeps the waiting taker busy. Away from throw-ins that is the stand, with a restless move after
// 8 s, which restarts the clock. At a throw-in it decides whether the thrower walks back, and then
// stores where he stands.
void SetPieceTake_UpdateReady()
{
    Footballer *taker = Taker();
    if (!taker) return;
    if (SetPieceState_GetRestartType() != RESTART_THROW_IN) {
        if (SetPieceState_GetElapsed() < kRestlessAfterS) {
            Action_Request222(taker);
        } else {
            Action_Request255(taker);
            SetPieceState_ResetElapsed();
        }
        return;
    }
    const bool computer = ComputerTakes();
    const float walked = SetPieceState_GetAccumulator();
    bool wants;
    // The accumulator holds the distance already walked. A computer goes on until it has covered
    // the run-up distance its brain asked for.
    if (computer) {
        wants = walked < SetPieceState_GetRunUpDistance();
    } else {
        // A human asks for the run-up by aiming: the aim must lie within 25 degrees of straight
        // toward the attacked goal.
        const float attack = MatchEntities_GetAttackSign(SetPieceState_GetTeam()) > 0 ? 0.0f : kPi;
        wants = walked <= kHumanRunUpMax &&
                std::fabs(BinaryWrap(SetPieceState_GetAimAngle() - attack)) < kRunUpAimTolerance;
    }
    if (std::fabs(TakerSpot().x) > kNoRunUpX) {
        // Within 5.5 m of a goal line the wanted distance is cleared as well. A computer thrower
        // would otherwise go on waiting for a walk that does not start here.
        SetPieceState_SetRunUpDistance(0.0f);
        SetPieceState_ResetElapsed();
    } else if (!wants) {
        // The computer taker times its throw by the same clock.
        if (!computer) SetPieceState_ResetElapsed();
    } else if (SetPieceState_GetElapsed() >= kHumanRunUpWaitS || computer) {
        // A computer walks back without the 3 s wait. The new step makes SetPieceTake_Update wait
        // until the ready stance is back.
        Action_Request249(taker);
        SetPieceState_ResetElapsed();
        SetPieceState_SetTakeStep(TAKESTEP_THROW_RUN_UP);
    }
    // The spot follows the thrower frame by frame, since the aim limit and the receivers' target
    // points are measured from it.
    const Vector4 p = *Footballer_GetPosition(taker);
    SetPieceState_SetTakerSpot(&p);
}

// Gives 1 at any step but the run-up, so also before a run-up has begun; a caller has to check the
// distance walked as well.
int SetPieceTake_IsRunUpDone() { return AtStep(TAKESTEP_THROW_RUN_UP) ? 0 : 1; }

// Turns the thrower with a turn move only when he is more than 11 degrees off and stands in the
// ready stance. While another move plays the turn is not asked for again.
void SetPieceTake_ThrowerFaceAim()
{
    Footballer *taker = Taker();
    if (!taker) return;
    const float off = BinaryWrap(Footballer_GetHeading(taker) - SetPieceState_GetAimAngle());
    if (std::fabs(off) > kThrowerTurnTolerance && PlaysMove(taker, SETPIECEKICK_MOVE_THROW_READY))
        Action_Request248(taker);
    else
        Action_Request247(taker);
}

// 1 while the taker walks to his start spot.
int SetPieceTake_ApproachSpot()
{
    Footballer *taker = Taker();
    if (!taker) return 0;
    const Vector4 ball = BallSpot();
    const float aim = SetPieceState_GetAimAngle();
    if (g_tweak.useGameCamera) {
        // With the game camera he is set down right behind the ball along the aim, and nothing has
        // to be walked.
        const Vector4 p = {ball.x - kGameCameraBehind * std::cos(aim), 0.0f,
                           ball.z - kGameCameraBehind * std::sin(aim), 1.0f};
        Footballer_SetPosition(taker, &p);
        SetPieceState_SetTakerSpot(&p);
        return false;
    }
    for (int move = kWalkMoveFirst; move <= kWalkMoveLast; move++)
        if (PlaysMove(taker, move)) return false;
    // The start spot lies at the type's distance behind the ball, seen along the aim plus its
    // offset. With the ball at (10, 5), distance 2 and angle 0 it is (8, 5).
    const float g = BinaryWrap(aim + SetPieceState_GetAimOffset());
    const float d = SetPieceState_GetTypeParam();
    const Vector4 *p = Footballer_GetPosition(taker);
    const float sx = ball.x - d * std::cos(g), sz = ball.z - d * std::sin(g);
    // A walk is asked for only when the gap is longer than one walk move covers; a shorter gap is
    // closed by PositionTaker setting him in place.
    if (std::hypot(sx - p->x, sz - p->z) > MoveTravel(SETPIECEKICK_MOVE_WALK, taker)) {
        Action_Request256(taker);
        return true;
    }
    return false;
}

void SetPieceTake_PositionTaker()
{
    Footballer *taker = Taker();
    if (!taker) return;
    if (SetPieceState_GetRestartType() == RESTART_THROW_IN) {
        SetPieceTake_ThrowerFaceAim();
        return;
    }
    // In the frame that asks for the walk his position is left alone, or the walk would start from
    // the wrong place.
    if (SetPieceTake_ApproachSpot()) return;
    // On the line from the ball through where he stands, at the type's
    // distance, facing the ball.
    const Vector4 ball = BallSpot();
    const Vector4 *p = Footballer_GetPosition(taker);
    // With the ball at (0, 0), the taker at (-3, 0) and distance 2, the unit vector is (1, 0): he
    // is put at (-2, 0) with heading 0.
    float dx = ball.x - p->x, dz = ball.z - p->z;
    const float len = std::sqrt(dx * dx + dz * dz);
    if (len > 0.0f) {
        dx /= len;
        dz /= len;
    } else {
        // Standing exactly on the ball he gives no direction, and the division would fail, so the
        // aim stands in for it.
        dx = std::cos(SetPieceState_GetAimAngle());
        dz = std::sin(SetPieceState_GetAimAngle());
    }
    const float d = SetPieceState_GetTypeParam();
    const Vector4 q = {ball.x - dx * d, 0.0f, ball.z - dz * d, 1.0f};
    Footballer_SetPosition(taker, &q);
    Footballer_SetHeading(taker, BinaryWrap(std::atan2(dz, dx)));
}

// The three restarts with a named receiver use him as long as his slot is 0 to 10. In other cases
// the pass search along the current aim decides, so the target man can change as the aim turns.
void SetPieceTake_UpdateTargetMan()
{
    const int type = SetPieceState_GetRestartType();
    const int receiver = SetPieceState_GetReceiver();
    if ((type == RESTART_GOAL_KICK || type == RESTART_CORNER || type == RESTART_THROW_IN) && receiver >= 0 &&
        receiver <= 10) {
        SetPieceState_SetTargetMan(receiver);
        return;
    }
    Footballer *taker = Taker();
    if (!taker) return;
    PassTarget_EvaluateHeading(taker, SetPieceState_GetAimAngle());
    const ManRef *found = PassTarget_GetReceiver();
    // Without a receiver -1 is stored, which drops the man found in an earlier frame.
    SetPieceState_SetTargetMan(found && PassTarget_HasReceiver() ? found->slot : -1);
}

// Moves the receiver and an opponent with the thrower's aim, through their stored target points
// rather than their positions.
void SetPieceTake_PlaceThrowReceivers()
{
    const float aim = SetPieceState_GetAimAngle();
    KickExec_SetSetPieceAim(aim);
    const Vector4 spot = TakerSpot();
    float direction = aim;
    if (AtStep(TAKESTEP_THROW_RUN_UP)) {
        // During the run-up the aim does not steer the receiver: he is sent along the line from
        // the thrower to the centre of the attacked goal.
        const float gx = (float)MatchEntities_GetAttackSign(SetPieceState_GetTeam()) * kGoalLineX;
        direction = std::atan2(0.0f - spot.z, gx - spot.x);
    }
    const int team = SetPieceState_GetTeam();
    Footballer *receiver = MatchEntities_GetManChecked(team, SetPieceState_GetReceiver());
    if (!receiver) return;
    SetPieceTake_PlaceMan(receiver, kThrowReceiverDistance, direction);
    const int second = SetPieceState_GetSecondTaker();
    // Only outfield slots count here; the keeper's slot 0 and a missing second man are skipped.
    if (second < 1 || second > 10) return;
    // The marker is the opponent with the same slot number as the second man. He goes twice as far
    // out as the receiver, on the line through the receiver's present position.
    if (Footballer *marker = MatchEntities_GetManChecked(1 - team, second)) {
        const Vector4 *r = Footballer_GetPosition(receiver);
        SetPieceTake_PlaceMan(marker, kThrowMarkerDistance, std::atan2(r->z - spot.z, r->x - spot.x));
    }
}

// Ends the taking. SetPieceTake_Update has no case for the posted step, so the kick action is
// asked for once; the step moves on even without a taker.
void SetPieceTake_PostKick()
{
    if (Footballer *taker = Taker()) Action_Request246(taker);
    SetPieceState_SetTakeStep(TAKESTEP_KICK_POSTED);
    RestoreMatchCamera();
}

namespace {
// Shared end of the aim and power-bar steps. The target man is searched for only where a pass can
// be chosen.
void CommonTail()
{
    if (ControlFlag(kWordPassOption)) SetPieceTake_UpdateTargetMan();
    SetPieceTake_PositionTaker();
}
} // namespace

// Pure lookup. At goal kicks and throw-ins the second bar button gives no kind, while at corners
// and free kicks a button that is not listed falls to the last choice.
int SetPieceTake_KickKindFor(int restartType, int button)
{
    switch (restartType) {
    case RESTART_GOAL_KICK:
        return button == SETPIECETAKE_BUTTON_PASS ? SETPIECEKICK_GOAL_KICK_PASS
               : button == SETPIECETAKE_BUTTON_KICK ? SETPIECEKICK_GOAL_KICK
                                                    : SETPIECEKICK_NONE;
    case RESTART_CORNER:
        return button == SETPIECETAKE_BUTTON_PASS ? SETPIECEKICK_CORNER_SHORT : SETPIECEKICK_CORNER;
    case RESTART_THROW_IN:
        return button == SETPIECETAKE_BUTTON_PASS ? SETPIECEKICK_THROW_IN_SHORT
               : button == SETPIECETAKE_BUTTON_KICK ? SETPIECEKICK_THROW_IN_LONG
                                                    : SETPIECEKICK_NONE;
    case RESTART_FREE_KICK_NEAR:
    case RESTART_FREE_KICK:
        return button == SETPIECETAKE_BUTTON_PASS   ? SETPIECEKICK_FREE_KICK_PASS
               : button == SETPIECETAKE_BUTTON_KICK ? SETPIECEKICK_FREE_KICK
                                                    : SETPIECEKICK_FREE_KICK_SECOND;
    default:
        return SETPIECEKICK_NONE;
    }
}

// A pass is chosen on the press and uses no bar. Choose has to run first, because it fills the
// direction that the receiver note reads.
void SetPieceTake_ChoosePassKick()
{
    const int kind = SetPieceTake_KickKindFor(SetPieceState_GetRestartType(), SETPIECETAKE_BUTTON_PASS);
    if (kind == SETPIECEKICK_NONE) return;
    Choose(kind);
    // The note compares the receiver with the throw's own direction.
    if (kind == SETPIECEKICK_THROW_IN_SHORT) SetPieceTake_NoteThrowReceiver();
    WallReacts();
    RestoreMatchCamera();
}

// Unlike the other two choices this one leaves the camera alone until SetPieceTake_PostKick gives
// it back.
void SetPieceTake_ChooseBarKick()
{
    const int kind = SetPieceTake_KickKindFor(SetPieceState_GetRestartType(), SETPIECETAKE_BUTTON_KICK);
    if (kind == SETPIECEKICK_NONE) return;
    Choose(kind);
    WallReacts();
}

// The step moves on even where the button gives no kind, so a bar that has been released still
// ends in a kick.
void SetPieceTake_ChooseAltBarKick()
{
    const int kind = SetPieceTake_KickKindFor(SetPieceState_GetRestartType(), SETPIECETAKE_BUTTON_ALT);
    // No second-button kick here: the kick kind stays as it was.
    if (kind == SETPIECEKICK_NONE) SetPieceState_SetTakeStep(TAKESTEP_KICK_CHOSEN);
    else Choose(kind);
    WallReacts();
    RestoreMatchCamera();
}

void SetPieceTake_NoteThrowReceiver()
{
    int32_t first = -1, second = -1;
    SetPieceState_GetTargetMen(&first, &second);
    Footballer *receiver = first >= 0 ? MatchEntities_GetManChecked(SetPieceState_GetTeam(), first) : nullptr;
    if (!receiver) {
        // Clears the note, so that an earlier throw's receiver is not taken for this one's.
        SetPieceState_SetThrowAtReceiver(0, 0.0f);
        return;
    }
    const Vector4 ball = BallSpot();
    // Uses where his current animation will leave him, not where he is now.
    const Vector4 *end = Footballer_GetAnimEndPosition(receiver);
    const float angle = std::atan2(end->z - ball.z, end->x - ball.x);
    SetPieceKick k{};
    SetPieceState_GetKickParams(&k);
    SetPieceState_SetThrowAtReceiver(std::fabs(BinaryWrap(angle - k.direction)) < kThrowReceiverNote, angle);
}

// Limits an angle to the range about the base. The work is done on the wrapped difference, so a
// range across pi holds together: with base 3.0 and range 0.5, -3.0 differs by 0.28 and is kept,
// while 0 is pulled to 2.5.
float SetPieceTake_ClampAim(float a)
{
    const float base = SetPieceState_GetAimBase(), range = SetPieceState_GetAimRange();
    const float d = Clamp(BinaryWrap(BinaryWrap(a) - base), -range, range);
    float result = BinaryWrap(base + d);
    if (SetPieceState_GetRestartType() == RESTART_THROW_IN) {
        const Vector4 spot = TakerSpot();
        // The signs of the half (h) and of the touchline (g) let one formula serve all four
        // quarters of the pitch.
        const float h = spot.x < 0.0f ? -1.0f : 1.0f, g = spot.z < 0.0f ? -1.0f : 1.0f;
        // The angle from the spot to the limit point on the goal line. From (20, 34.8) that point
        // is 32.46 ahead and 2.5 inside, which gives -0.077. An aim above this would run closer to
        // the touchline and is replaced; the factor h * g turns the comparison round in the
        // mirrored quarters.
        const float limit = std::atan(-(h * kGoalLineX - spot.x) / (g * kThrowLimitZ - spot.z)) - g * kHalfPi;
        if (limit * h * g < result * h * g) result = limit;
    }
    return result;
}

// Works in place and ignores null pointers. Loft is limited before the length, and shrinking
// cannot take it out of its range again: (1, 1) becomes (0.71, 0.71).
void SetPieceTake_ClampKickShape(float *x, float *y)
{
    if (!x || !y) return;
    *y = Clamp(*y, kShapeLoftMin, kShapeLoftMax);
    const float length = std::sqrt(*x * *x + *y * *y);
    if (length > 1.0f) {
        *x /= length;
        *y /= length;
    }
}

// The step counts per call and is not scaled by the frame time, unlike the turn of the aim in
// SetPieceTake_OnStick.
void SetPieceTake_NudgeKickShape(float sx, float sy)
{
    const float step = SetPieceState_GetTweaks()[kTweakShapeStep];
    float x, y;
    SetPieceState_GetKickShape(&x, &y);
    y = sy * step + y;
    if (ControlFlag(kWordBendAdjustable)) x = sx * step + x;
    SetPieceTake_ClampKickShape(&x, &y);
    SetPieceState_SetKickShape(x, y);
}

// Both the wanted shape and the wanted direction are clamped before they are compared. A wish
// outside the limits therefore counts as reached at the limit, where it would otherwise be waited
// for without end. Any of the outputs may be null.
void SetPieceTake_GetCpuAimState(int *outComputer, int *outAimReached, int *outLoftReached, int *outBendReached)
{
    SetPieceKick k{};
    SetPieceState_GetKickParams(&k);
    float wx = k.shape1, wy = k.shape2, x, y;
    SetPieceTake_ClampKickShape(&wx, &wy);
    SetPieceState_GetKickShape(&x, &y);
    const float aimOff = BinaryWrap(SetPieceTake_ClampAim(k.direction) - SetPieceState_GetAimAngle());
    if (outComputer) *outComputer = ComputerTakes() ? 1 : 0;
    if (outAimReached) *outAimReached = std::fabs(aimOff) <= kCpuReached ? 1 : 0;
    if (outLoftReached) *outLoftReached = std::fabs(y - wy) <= kCpuReached ? 1 : 0;
    if (outBendReached) *outBendReached = std::fabs(x - wx) <= kCpuReached ? 1 : 0;
}

// The two axes are clamped separately, so near a line the point slides along it and ends up closer
// than asked: from x 48, 8 m at angle 0 gives 50.46, not 56.
void SetPieceTake_PlaceMan(Footballer *man, float distance, float angle)
{
    if (!man) return;
    const Vector4 spot = TakerSpot();
    const Vector4 p = {Clamp(spot.x + distance * std::cos(angle), -kPlaceMaxX, kPlaceMaxX), 0.0f,
                       Clamp(spot.z + distance * std::sin(angle), -kPlaceMaxZ, kPlaceMaxZ), 1.0f};
    const ManRef id = Footballer_GetId(man);
    // The point goes to both the positioning table and the shape's stored target, so the two
    // agree.
    SetPiecePos_SetManTarget(&p, id.team, id.slot);
    SetPieceShape_SetStoredTarget(id, &p);
}

// Aftertouch starts on the press even where the restart has no bar; only the change to the bar
// step depends on the flag.
void SetPieceTake_OnKickPress(Footballer *taker)
{
    if (!AtStep(TAKESTEP_AIM)) return;
    if (taker) Aftertouch_Start(taker, AFTERTOUCH_KICK);
    if (ControlFlag(kWordBarKick)) SetPieceState_SetTakeStep(TAKESTEP_POWER_BAR);
}

// Charges the bar once per call while the button stays down; a press that did not lead to the bar
// step does nothing here.
void SetPieceTake_OnKickHeld(Footballer *taker)
{
    if (AtStep(TAKESTEP_POWER_BAR)) PowerBar_Press(SetPieceState_GetTeam(), SETPIECETAKE_BUTTON_KICK, taker);
}

namespace {
// The bar lets go of the button it was charged with: another one would
// leave it charging on into open play.
void ReleaseBar()
{
    const int team = SetPieceState_GetTeam();
    PowerBar_Release(team, PowerBar_GetButton(team));
}
} // namespace

// Counts only during the bar step. When a full bar has already kicked, the step has moved on and
// the real release of the button is ignored.
void SetPieceTake_OnKickRelease(Footballer *)
{
    if (!AtStep(TAKESTEP_POWER_BAR)) return;
    ReleaseBar();
    SetPieceTake_ChooseBarKick();
}

void SetPieceTake_OnPassPress(Footballer *)
{
    if (AtStep(TAKESTEP_AIM) && ControlFlag(kWordPassOption)) SetPieceTake_ChoosePassKick();
}

void SetPieceTake_OnAltPress(Footballer *)
{
    if (AtStep(TAKESTEP_AIM) && ControlFlag(kWordBarKick)) SetPieceState_SetTakeStep(TAKESTEP_POWER_BAR);
}

void SetPieceTake_OnAltHeld(Footballer *taker)
{
    if (!AtStep(TAKESTEP_POWER_BAR)) return;
    // With the flag set this button charges the bar as the kick button. SetPieceTake_Update reads
    // the button back when the bar is full, and so reaches the same kind of kick as a release
    // would.
    const int button = ControlFlag(kWordSecondButton) ? SETPIECETAKE_BUTTON_KICK : SETPIECETAKE_BUTTON_ALT;
    PowerBar_Press(SetPieceState_GetTeam(), button, taker);
}

// Has to mirror the choice in SetPieceTake_OnAltHeld: under the same flag the kick is chosen as
// for the kick button.
void SetPieceTake_OnAltRelease(Footballer *)
{
    if (!AtStep(TAKESTEP_POWER_BAR)) return;
    ReleaseBar();
    if (ControlFlag(kWordSecondButton)) SetPieceTake_ChooseBarKick();
    else SetPieceTake_ChooseAltBarKick();
}

void SetPieceTake_OnStick(Footballer *, const Vector4 *stick)
{
    if (!stick || !AtStep(TAKESTEP_AIM)) return;
    float aim;
    if (g_tweak.useGameCamera) {
        // The stick points the kick.
        aim = SetPieceTake_ClampAim(std::atan2(stick->z, stick->x));
    } else {
        // The stick's x turns the aim.
        const float step = SetPieceState_GetTweaks()[kTweakAimStep];
        // Scaled by the frame time, so the aim turns equally fast at any frame rate; a positive
        // stick x lowers the angle.
        aim = SetPieceTake_ClampAim(SetPieceState_GetAimAngle() - FrameTiming_GetFrameScale() * step * stick->x);
    }
    // The restless moves and a human's 3 s wait before the run-up both start again from this
    // input.
    SetPieceState_ResetElapsed();
    SetPieceState_SetAimAngle(aim);
}

void SetPieceTake_OnSecondStick(Footballer *, const Vector4 *stick)
{
    if (stick && AtStep(TAKESTEP_AIM)) SetPieceTake_NudgeKickShape(stick->x, -stick->z);
}

void SetPieceTake_StoreAim(float angle) { SetPieceState_SetAimAngle(SetPieceTake_ClampAim(angle)); }

// Positive when the aim still has to turn toward larger angles. The wanted direction is not
// clamped here, unlike in SetPieceTake_GetCpuAimState.
float SetPieceTake_AimDifference()
{
    return BinaryWrap(SetPieceState_GetKickParamsPtr()->direction - SetPieceState_GetAimAngle());
}

void SetPieceTake_StoreKickShape(float x, float y)
{
    SetPieceTake_ClampKickShape(&x, &y);
    SetPieceState_SetKickShape(x, y);
}

void SetPieceTake_RestoreGameCamera() { RestoreMatchCamera(); }

// The trigger comes last, so the frame that fires has still had its step of aim and shape.
void SetPieceTake_CpuSteps()
{
    SetPieceTake_CpuSteerAim();
    SetPieceTake_CpuSteerShape();
    SetPieceTake_CpuTriggerKick();
}

// SetPieceTake_Update does nothing during this step, so aiming stands still until the release
// brings it back.
void SetPieceTake_EnterFineAdjust()
{
    if (AtStep(TAKESTEP_AIM)) SetPieceState_SetTakeStep(TAKESTEP_FINE_ADJUST);
}

void SetPieceTake_OnFineAdjustRelease()
{
    if (AtStep(TAKESTEP_FINE_ADJUST)) SetPieceState_SetTakeStep(TAKESTEP_AIM);
}

// The step is read once at the top. A kick chosen during this call is therefore posted in the next
// one, after the rest of the present step has run.
void SetPieceTake_Update()
{
    const bool throwIn = SetPieceState_GetRestartType() == RESTART_THROW_IN;
    switch (SetPieceState_GetTakeStep()) {
    case TAKESTEP_AIM:
        if (ComputerTakes()) SetPieceTake_CpuSteps();
        SetPieceTake_UpdateReady();
        if (throwIn) SetPieceTake_PlaceThrowReceivers();
        // A run-up just posted is not to be overridden by the ready stance.
        if (AtStep(TAKESTEP_THROW_RUN_UP)) break;
        CommonTail();
        break;
    case TAKESTEP_THROW_RUN_UP:
        // The run-up is over when the ready stance plays again. Going back to the aim step lets
        // SetPieceTake_UpdateReady decide on a further one.
        if (PlaysMove(Taker(), SETPIECEKICK_MOVE_THROW_READY)) SetPieceState_SetTakeStep(TAKESTEP_AIM);
        // The men move with the run-up: the receiver ahead toward the goal.
        else if (throwIn) SetPieceTake_PlaceThrowReceivers();
        break;
    case TAKESTEP_POWER_BAR: {
        const int team = SetPieceState_GetTeam();
        Footballer *taker = Taker();
        // A full bar is treated as a release by the handler of the button that charged it.
        if (PowerBar_HasReachedMax(team, taker)) {
            if (PowerBar_GetButton(team) == SETPIECETAKE_BUTTON_ALT) SetPieceTake_OnAltRelease(taker);
            else SetPieceTake_OnKickRelease(taker);
        }
        CommonTail();
        break;
    }
    case TAKESTEP_KICK_CHOSEN:
        SetPieceTake_PostKick();
        break;
    default:
        break;
    }
}

namespace {
void GroundCircle(const Footballer *man, float radius, uint32_t colour)
{
    // Written so that a radius of zero, a negative one and NaN all draw nothing.
    if (!(radius > 0.0f)) return;
    DebugColour c;
    DebugDraw_SetSolidColour(&c, colour);
    const DebugAnchor anchor{DEBUGANCHOR_MAN, Footballer_GetId(man), nullptr};
    const DebugArc arc{0.0f, 2.0f * kPi, radius, c};
    DebugDraw_GroundArc(&anchor, &arc);
}
} // namespace

void SetPieceTake_DrawDebug()
{
    if (!SetPieceState_IsInProgress() || SetPieceState_GetCameraMode() != SETPIECE_CAMERA_NORMAL) return;
    const Footballer *taker = Taker();
    if (!taker) return;
    GroundCircle(taker, MoveTravel(SETPIECEKICK_MOVE_WALK, taker), SETPIECETAKE_DEBUG_WALK_COLOUR);
    GroundCircle(taker, SetPieceState_GetTypeParam(), SETPIECETAKE_DEBUG_DISTANCE_COLOUR);
}
