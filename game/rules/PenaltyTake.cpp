#include "game/rules/PenaltyTake.h"

#include "game/actions/Action.h"
#include "game/control/PowerBar.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/SetPieceState.h"
#include "game/rules/SetPieceSeq.h"
#include "game/rules/SetPieceStart.h"
#include "game/rules/SetPieceTake.h"

#include <cmath>

namespace {

constexpr float kGoalLineX = 52.46f;

// The computer's shot: where on the goal line it aims (z), the power its
// bar charges to, and whether it is armed.
struct CpuShot {
    float aimZ;
    float targetPower;
    int armed;
    int aimShown;
};
CpuShot s_cpu;
int s_keeperZoneChosen;

Footballer *Taker() { return MatchEntities_GetManChecked(SetPieceState_GetTeam(), SetPieceState_GetTaker()); }

void TakerControl()
{
    if (SetPieceState_GetCoverSlot() != -1 || !s_cpu.armed) return;
    const int team = SetPieceState_GetTeam();
    Footballer *taker = Taker();
    if (PowerBar_GetPower(team) < s_cpu.targetPower) {
        PowerBar_Press(team, SETPIECETAKE_BUTTON_ALT, taker);
        return;
    }
    PowerBar_Release(team, SETPIECETAKE_BUTTON_ALT);
    Vector4 ball;
    SetPieceState_GetBallSpot(&ball);
    const float goalX = (float)MatchEntities_GetAttackSign(team) * kGoalLineX;
    SetPieceState_SetAimAngle(std::atan2(s_cpu.aimZ - ball.z, goalX - ball.x));
    SetPieceState_SetKickFromAim(SETPIECEKICK_PENALTY);
    if (taker) Action_Request246(taker);
    s_cpu.armed = 0;
    SetPieceState_SetPenaltyStep(PENALTYSTEP_SHOT_TAKEN);
}

} // namespace

void PenaltyTake_OnPress(Footballer *) {}
void PenaltyTake_OnHeld(Footballer *) {}
void PenaltyTake_Shoot(Footballer *) {}
void PenaltyTake_OnStick(Footballer *, const Vector4 *) {}
void PenaltyTake_KeeperPickZone(Footballer *) {}
void PenaltyTake_KeeperHoldZone(Footballer *) {}
void PenaltyTake_KeeperStick(Footballer *, const Vector4 *) {}
void PenaltyTake_KeeperZoneFromStick() {}

void PenaltyTake_Begin()
{
    s_keeperZoneChosen = 0;
    if (SetPieceState_GetCoverSlot() == -1) s_cpu.armed = s_cpu.aimShown = 0;
}

void PenaltyTake_SetCpuShot(float targetPower, float aimZ)
{
    s_cpu.targetPower = targetPower;
    s_cpu.aimZ = aimZ;
}
void PenaltyTake_ArmCpuShot() { s_cpu.armed = 1; }
void PenaltyTake_SetCpuAimShown(int shown) { s_cpu.aimShown = shown ? 1 : 0; }
int PenaltyTake_IsCpuShotArmed() { return s_cpu.armed; }

void PenaltyTake_Update()
{
    if (SetPieceState_GetCoverSlot() != -1) {
        // A human taker's controls are not built yet: once the men are set
        // he gets the ball where he stands.
        if (SetPieceSeq_GetStage() == SETPIECESEQ_SET) SetPieceStart_PlayOnInPlace();
        return;
    }
    switch (SetPieceState_GetPenaltyStep()) {
    case PENALTYSTEP_COUNTDOWN: {
        const float before = SetPieceState_GetCountdown();
        TakerControl();
        if (SetPieceState_GetPenaltyStep() != PENALTYSTEP_COUNTDOWN) break;
        SetPieceState_TickCountdown();
        if (before <= 0.0f) SetPieceState_SetPenaltyStep(PENALTYSTEP_AIM);
        break;
    }
    case PENALTYSTEP_AIM:
        TakerControl();
        break;
    default:
        break;
    }
}
