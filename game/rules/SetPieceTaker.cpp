#include "game/rules/SetPieceTaker.h"

#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/SetPieceState.h"
#include "game/rules/BallInHands.h"
#include "game/rules/PenaltyTake.h"

#include <cmath>

namespace {

// The computer taker kicks this long into the restart; a penalty taker
// shoots later.
constexpr float kKickAfterS = 1.0f;
constexpr float kPenaltyAfterS = 2.5f;
constexpr float kKickPower = 0.5f;

int PassKindOf(int type)
{
    switch (type) {
    case RESTART_GOAL_KICK: return SETPIECEKICK_GOAL_KICK_PASS;
    case RESTART_CORNER: return SETPIECEKICK_CORNER_SHORT;
    case RESTART_THROW_IN: return SETPIECEKICK_THROW_IN_SHORT;
    case RESTART_FREE_KICK_NEAR:
    case RESTART_FREE_KICK: return SETPIECEKICK_FREE_KICK_PASS;
    default: return SETPIECEKICK_NONE;
    }
}

// Toward the restart's receiver, else straight upfield.
float KickDirection(int team)
{
    Vector4 ball;
    SetPieceState_GetBallSpot(&ball);
    if (const Footballer *r = MatchEntities_GetManChecked(team, SetPieceState_GetReceiver())) {
        const Vector4 *p = Footballer_GetPosition(r);
        if (p->x != ball.x || p->z != ball.z) return std::atan2(p->z - ball.z, p->x - ball.x);
    }
    return MatchEntities_GetAttackSign(team) > 0 ? 0.0f : 3.14159265f;
}

} // namespace

void SetPieceTaker_InitCross() {}
void SetPieceTaker_InitShot() {}
void SetPieceTaker_InitFlags() {}
void SetPieceTaker_Reset() {}
void SetPieceTaker_ResetCross() {}
void SetPieceTaker_ResetShot() {}
void SetPieceTaker_ClearFlags() {}

void SetPieceTaker_Update()
{
    if (!SetPieceState_IsInProgress() || SetPieceState_GetCoverSlot() != -1) return;
    const int team = SetPieceState_GetTeam();
    const int type = SetPieceState_GetRestartType();
    const float elapsed = SetPieceState_GetElapsed();
    switch (SetPieceState_GetCameraMode()) {
    case SETPIECE_CAMERA_NORMAL: {
        SetPieceCpuKick armed{};
        SetPieceState_GetCpuKick(&armed);
        const int kind = PassKindOf(type);
        if (armed.armed || elapsed < kKickAfterS || kind == SETPIECEKICK_NONE ||
            SetPieceState_GetTakeStep() != TAKESTEP_AIM)
            return;
        float x, y;
        SetPieceState_GetShapePair(&x, &y);
        SetPieceState_SetKickParams(kind, KickDirection(team), kKickPower, x, y);
        SetPieceState_ArmCpuKick(kKickPower, kind, 0);
        break;
    }
    case SETPIECE_CAMERA_PENALTY:
        if (elapsed >= kPenaltyAfterS && !PenaltyTake_IsCpuShotArmed() &&
            SetPieceState_GetPenaltyStep() != PENALTYSTEP_SHOT_TAKEN) {
            PenaltyTake_SetCpuShot(kKickPower, 0.0f);
            PenaltyTake_ArmCpuShot();
        }
        break;
    case SETPIECE_CAMERA_BALL_IN_HANDS:
        if (BallInHands_IsReady() && SetPieceState_GetControlStep() == CONTROLSTEP_HOLDING) {
            const Vector4 up = {(float)MatchEntities_GetAttackSign(team), 0.0f, 0.0f, 0.0f};
            BallInHands_RequestDistribution(BALLINHANDS_REQUEST_DROP_KICK, 0, &up);
        }
        break;
    default:
        break;
    }
}

void SetPieceTaker_UpdateCross() {}
void SetPieceTaker_UpdateShot() {}
int SetPieceTaker_ChooseLongThrow(int) { return 0; }
