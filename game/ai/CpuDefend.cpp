#include "game/ai/CpuDefend.h"

#include "game/ai/CpuPad.h"
#include "game/ai/Difficulty.h"
#include "game/ai/PlayerAI.h"
#include "game/ai/PossessorBrain.h"
#include "game/ai/RunTarget.h"
#include "game/control/ActiveMan.h"
#include "game/match/BallTypes.h"
#include "game/match/Condition.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/PitchGeom.h"
#include "game/match/Possession.h"

namespace {

int s_code[2][11];

// How far ahead of the man a sprint must stay on the pitch.
constexpr float kSprintLookAhead = 10.0f;

} // namespace

void CpuDefend_Init()
{
    for (auto &team : s_code)
        for (int &c : team) c = CPUDEFEND_NONE;
}

int CpuDefend_CanSprint(const Footballer *man)
{
    Vector4 dir;
    RunTarget_SectorDirection(&dir, Footballer_GetEndHeadingSector(man));
    const Vector4 *pos = Footballer_GetPosition(man);
    const Vector4 ahead{pos->x + dir.x * kSprintLookAhead, pos->y, pos->z + dir.z * kSprintLookAhead, pos->w};
    return PitchGeom_IsInsidePitch(&ahead) && Condition_HasSprintEnergy(man) ? 1 : 0;
}

void CpuDefend_StickToBall(const Footballer *man, VirtualPad *pad)
{
    const Vector4 &ball = MatchEntities_GetBallAt(0)->position;
    const Vector4 *pos = Footballer_GetPosition(man);
    pad->stick = Vector4{ball.x - pos->x, ball.y - pos->y, ball.z - pos->z, ball.w - pos->w};
    pad->button11 = CpuDefend_CanSprint(man) ? kPadHeld : kPadIdle;
}

void CpuDefend_HoldPosition(VirtualPad *pad)
{
    pad->stick = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
    pad->button10 = kPadHeld;
}

void CpuDefend_BuildPad(Footballer *man)
{
    const int t = Footballer_GetTeam(man);
    const int slot = Footballer_GetSlot(man);
    VirtualPad *pad = CpuPad_GetManPad(t, slot);
    if (!pad) return;
    VirtualPad_Reset(pad);
    const int32_t brain = Footballer_GetBrainState(man);
    const bool opponentsHaveIt = Possession_HasTeamPossession() && Possession_GetTeam() != t;
    int code;
    if (brain != BRAIN_NONE) {
        // A man the player AI has set on the ball: with a reach plan his own
        // run takes him there and the pad follows the team's brain; without
        // one nothing else would move him, so he runs at the ball.
        if (PlayerAI_IsReachable(man) || brain == BRAIN_AIR) {
            code = CPUDEFEND_FOLLOW_BRAIN;
            PossessorBrain_GetPad(pad, t);
        } else {
            code = CPUDEFEND_RUN_AT_BALL;
            CpuDefend_StickToBall(man, pad);
        }
    } else if (!opponentsHaveIt) {
        // A loose ball, or his own side's: he fetches it.
        code = CPUDEFEND_RUN_AT_BALL;
        CpuDefend_StickToBall(man, pad);
    } else {
        const Vector4 &ball = MatchEntities_GetBallAt(0)->position;
        const Vector4 *pos = Footballer_GetPosition(man);
        pad->stick = Vector4{ball.x - pos->x, 0.0f, ball.z - pos->z, 1.0f};
        code = CPUDEFEND_PRESS_CHASE;
    }
    s_code[t][slot] = Difficulty_ThrottleOffBall(pad, t, slot, code);
}

void CpuDefend_UpdateAll()
{
    if (MatchPhase_GetState() != MATCHSTATE_IN_PLAY) return;
    for (int t = 0; t < 2 && t < MatchEntities_GetTeamCount(); t++) {
        const int men = MatchEntities_GetMenCount(t);
        for (int slot = 0; slot < men && slot < 11; slot++) {
            if (!MatchEntities_IsManActive(t, slot)) continue;
            if (ActiveMan_GetControlMode(t, slot) != CONTROL_CPU_SLOT) continue;
            Footballer *man = MatchEntities_GetMan(t, slot);
            if (!man || Footballer_HasBall(man)) continue;
            CpuDefend_BuildPad(man);
        }
    }
}

int CpuDefend_GetCode(int team, int slot)
{
    if (team < 0 || team > 1 || slot < 0 || slot > 10) return 0;
    return s_code[team][slot];
}
