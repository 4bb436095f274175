/*
 * Finds each team's man going for a free ball and runs the possessor brain for him ahead of time.
 * The update first checks the play state, the holder and the time since the last touch, then asks
 * PlayerAI for the chaser and passes a computer slot's man to PossessorBrain. s_last carries the
 * watched slot from one frame to the next, which is how a change of man is noticed.
 */
#include "game/ai/BrainWatch.h"

#include "game/ai/AIContext.h"
#include "game/ai/PlayerAI.h"
#include "game/ai/PossessorBrain.h"
#include "game/control/ActiveMan.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"

namespace {
constexpr int kTeams = 2;
constexpr int kQuietMs = 200;
// Every state of a man going for the ball: 1, 2, 4, 8, 16, 32, 128, 256,
// 512 and 2048.
constexpr int32_t kChaseStates = BRAIN_RECEIVER | BRAIN_LOOSE | BRAIN_LOOSE_ASSIST | BRAIN_LOOSE_KEEPER | BRAIN_AIR |
                                 BRAIN_HOLDER | BRAIN_ONE_TWO | BRAIN_CHASER | BRAIN_AFTER_TOUCH | BRAIN_HUMAN_CHASER;
static_assert(kChaseStates == 3007, "the chasers' state mask");

int s_last[kTeams] = {-1, -1};
} // namespace

void BrainWatch_Init() { s_last[0] = s_last[1] = -1; }

int BrainWatch_GetMan(int team) { return (team == 0 || team == 1) ? s_last[team] : -1; }

void BrainWatch_Update()
{
    if (MatchPhase_GetState() != MATCHSTATE_IN_PLAY) return;
    if (Possession_HasHolder()) {
        BrainWatch_Init();
        return;
    }
    // This return leaves s_last as it was, so the same chaser found again after the quiet time
    // keeps his context.
    if (Possession_GetTimeSinceTouch() <= kQuietMs) return;
    for (int t = 0; t < kTeams; t++) {
        Footballer *m = PlayerAI_FindLeadChaser(t, kChaseStates);
        if (!m) m = PlayerAI_FindFirstInState(t, BRAIN_AIR);
        if (!m) {
            s_last[t] = -1;
            continue;
        }
        const int slot = Footballer_GetSlot(m);
        const int cpuSlotMan = ActiveMan_GetControlMode(t, slot) == CONTROL_CPU_SLOT;
        // The slot is compared before s_last is overwritten below, and the reset comes before the
        // think, so a new man does not start from the context built up for the previous one.
        if (cpuSlotMan && slot != s_last[t]) AIContext_Reset(t);
        if (cpuSlotMan) PossessorBrain_ThinkAfresh(m);
        s_last[t] = slot;
    }
}
