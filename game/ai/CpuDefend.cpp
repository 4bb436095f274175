#include "game/ai/CpuDefend.h"

#include "game/ai/CpuPad.h"
#include "game/ai/Difficulty.h"
#include "game/control/ActiveMan.h"
#include "game/match/BallTypes.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"

namespace {
int s_code[2][11];
}

void CpuDefend_Init()
{
    for (auto &team : s_code)
        for (int &c : team) c = CPUDEFEND_NONE;
}

void CpuDefend_UpdateAll()
{
    if (MatchPhase_GetState() != MATCHSTATE_IN_PLAY) return;
    const Vector4 *ball = &MatchEntities_GetBallAt(0)->position;
    for (int t = 0; t < 2 && t < MatchEntities_GetTeamCount(); t++) {
        const int men = MatchEntities_GetMenCount(t);
        for (int slot = 0; slot < men && slot < 11; slot++) {
            if (ActiveMan_GetControlMode(t, slot) != CONTROL_CPU_SLOT) continue;
            if (Possession_HasHolder() && Possession_GetTeam() == t && Possession_GetHolderSlot() == slot) continue;
            VirtualPad *pad = CpuPad_GetManPad(t, slot);
            VirtualPad_Reset(pad);
            int code = CPUDEFEND_NONE;
            if (Possession_HasTeamPossession() && Possession_GetTeam() == (t ^ 1)) {
                Vector4 pos;
                MatchEntities_GetManPosition(&pos, t, slot);
                pad->stick = Vector4{ball->x - pos.x, 0.0f, ball->z - pos.z, 1.0f};
                code = CPUDEFEND_PRESS_CHASE;
            }
            s_code[t][slot] = Difficulty_ThrottleOffBall(pad, t, slot, code);
        }
    }
}

int CpuDefend_GetCode(int team, int slot)
{
    if (team < 0 || team > 1 || slot < 0 || slot > 10) return 0;
    return s_code[team][slot];
}
