#include "game/rules/SetPieceTake.h"

#include "game/actions/Action.h"
#include "game/common/Tweak.h"
#include "game/control/PowerBar.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/SetPieceState.h"
#include "game/rules/SetPieceSeq.h"
#include "game/rules/SetPieceStart.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kGoalLineX = 52.46f;
// The throw-in's aim stops at the line to the point this far inside the
// touchline on the goal line of the throw's own half.
constexpr float kThrowLimitZ = 32.3025f;
constexpr float kShapeLoftMin = -0.2f, kShapeLoftMax = 1.0f;
constexpr int kTweakShapeStep = 17, kTweakAimStep = 18;

Footballer *Taker() { return MatchEntities_GetManChecked(SetPieceState_GetTeam(), SetPieceState_GetTaker()); }

float BinaryWrap(float angle)
{
    const int32_t binary = (int32_t)((uint32_t)(int32_t)(angle * 2670176.75f) << 8);
    return (float)binary * 1.4629181e-9f;
}

float Clamp(float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }

bool ComputerTakes() { return SetPieceState_GetCoverSlot() == -1; }

void CpuSteerAim()
{
    SetPieceKick k{};
    SetPieceState_GetKickParams(&k);
    const float aim = SetPieceState_GetAimAngle();
    float next;
    if (g_tweak.useGameCamera) {
        next = k.direction;
    } else {
        const float stepMax = SetPieceState_GetTweaks()[kTweakAimStep];
        next = aim + Clamp(BinaryWrap(k.direction - aim), -stepMax, stepMax);
    }
    SetPieceState_SetAimAngle(SetPieceTake_ClampAim(next));
}

void CpuSteerShape()
{
    SetPieceKick k{};
    SetPieceState_GetKickParams(&k);
    float x, y;
    SetPieceState_GetShapePair(&x, &y);
    const float step = SetPieceState_GetTweaks()[kTweakShapeStep];
    x += Clamp(k.shape1 - x, -step, step);
    y += Clamp(k.shape2 - y, -step, step);
    SetPieceTake_ClampKickShape(&x, &y);
    SetPieceState_SetShapePair(x, y);
}

void CpuTriggerKick()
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
    SetPieceState_SetKickKind(d.kind);
    SetPieceState_SetTakeStep(TAKESTEP_KICK_CHOSEN);
}

// The computer taker waits at the type's distance behind the ball along
// the aim, facing it; the kick's alignment brings his foot to the ball.
void PositionTaker()
{
    const int type = SetPieceState_GetRestartType();
    Footballer *taker = Taker();
    if (!taker || type == RESTART_THROW_IN) return;
    Vector4 ball;
    SetPieceState_GetBallSpot(&ball);
    const float aim = SetPieceState_GetAimAngle(), d = SetPieceState_GetTypeParam();
    Vector4 p = {ball.x - d * std::cos(aim), 0.0f, ball.z - d * std::sin(aim), 1.0f};
    Footballer_SetPosition(taker, &p);
    Footballer_SetHeading(taker, BinaryWrap(aim));
    SetPieceState_SetTakerSpot(&p);
}

void PostKick()
{
    if (Footballer *taker = Taker()) Action_Request246(taker);
    SetPieceState_SetTakeStep(TAKESTEP_KICK_POSTED);
}

void Choose(int kind)
{
    if (kind == SETPIECEKICK_NONE) return;
    SetPieceState_SetKickFromAim(kind);
    SetPieceState_SetTakeStep(TAKESTEP_KICK_CHOSEN);
}

} // namespace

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

void SetPieceTake_ChoosePassKick()
{
    Choose(SetPieceTake_KickKindFor(SetPieceState_GetRestartType(), SETPIECETAKE_BUTTON_PASS));
}
void SetPieceTake_ChooseBarKick()
{
    Choose(SetPieceTake_KickKindFor(SetPieceState_GetRestartType(), SETPIECETAKE_BUTTON_KICK));
}
void SetPieceTake_ChooseAltBarKick()
{
    const int kind = SetPieceTake_KickKindFor(SetPieceState_GetRestartType(), SETPIECETAKE_BUTTON_ALT);
    // No second-button kick here: the kick kind stays as it was.
    if (kind == SETPIECEKICK_NONE) SetPieceState_SetTakeStep(TAKESTEP_KICK_CHOSEN);
    else Choose(kind);
}

float SetPieceTake_ClampAim(float a)
{
    const float base = SetPieceState_GetAimBase(), range = SetPieceState_GetAimRange();
    const float d = Clamp(BinaryWrap(BinaryWrap(a) - base), -range, range);
    float result = BinaryWrap(base + d);
    if (SetPieceState_GetRestartType() == RESTART_THROW_IN) {
        Vector4 spot;
        SetPieceState_GetTakerSpot(&spot);
        const float h = spot.x < 0.0f ? -1.0f : 1.0f, g = spot.z < 0.0f ? -1.0f : 1.0f;
        const float limit = std::atan(-(h * kGoalLineX - spot.x) / (g * kThrowLimitZ - spot.z)) - g * kHalfPi;
        if (limit * h * g < result * h * g) result = limit;
    }
    return result;
}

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

void SetPieceTake_OnKickPress(Footballer *) {}
void SetPieceTake_OnKickHeld(Footballer *) {}
void SetPieceTake_OnKickRelease(Footballer *) {}
void SetPieceTake_OnPassPress(Footballer *) {}
void SetPieceTake_OnAltPress(Footballer *) {}
void SetPieceTake_OnAltHeld(Footballer *) {}
void SetPieceTake_OnAltRelease(Footballer *) {}
void SetPieceTake_OnStick(Footballer *, const Vector4 *) {}
void SetPieceTake_OnSecondStick(Footballer *, const Vector4 *) {}

void SetPieceTake_Update()
{
    if (!ComputerTakes()) {
        // A human taker's controls are not built yet: once the men are set he
        // gets the ball where he stands.
        if (SetPieceSeq_GetStage() == SETPIECESEQ_SET) SetPieceStart_PlayOnInPlace();
        return;
    }
    switch (SetPieceState_GetTakeStep()) {
    case TAKESTEP_AIM:
        CpuSteerAim();
        CpuSteerShape();
        CpuTriggerKick();
        if (SetPieceState_GetTakeStep() == TAKESTEP_AIM) PositionTaker();
        break;
    case TAKESTEP_KICK_CHOSEN:
        PostKick();
        break;
    default:
        break;
    }
}
