/*
 * Keeps one kick-off plan in a static record, started by the per-frame update and cleared when
 * another man takes the ball. Starting it saves the difficulty switch before forcing it on, and
 * the new-holder call puts the saved value back, so the two belong together. The getters for the
 * team and slots return -1 while no plan runs.
 */
#include "game/ai/KickoffPlan.h"

#include "Core/system/CRand.h"
#include "game/ai/Difficulty.h"
#include "game/ai/HolderWatch.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/SetPieceState.h"

namespace {
constexpr int kMen = 11;
// Compared with squared distances, so a man 24 away (576 against 625) counts and one exactly 25
// away does not.
constexpr float kNearSquared = 25.0f * 25.0f;

struct Plan {
    int active;
    int team, taker, receiver, passTo;
    int savedModsDisabled;
};
Plan s = {0, -1, -1, -1, -1, 0};

void End()
{
    s.active = 0;
    s.team = s.taker = s.receiver = s.passTo = -1;
}
} // namespace

void KickoffPlan_Reset() { End(); }

int KickoffPlan_IsActive() { return s.active; }
int KickoffPlan_GetTeam() { return s.team; }
int KickoffPlan_GetTaker() { return s.taker; }
int KickoffPlan_GetReceiver() { return s.receiver; }
int KickoffPlan_GetPassTo() { return s.passTo; }

void KickoffPlan_Update()
{
    // A running plan is left alone; starting again would save the switch already forced on and
    // lose the real one.
    if (s.active || !SetPieceState_IsInProgress()) return;
    if (SetPieceState_GetRestartType() != RESTART_KICKOFF_AFTER_GOAL) return;
    // Slot 0 is the keeper, never a kick-off cover: 0 or less is none.
    if (SetPieceState_GetCoverSlot() > 0) return;
    const int team = SetPieceState_GetTeam();
    const int taker = SetPieceState_GetTaker();
    if (!MatchEntities_IsValidTeam(team) || taker < 0 || taker >= kMen) return;
    s.active = 1;
    s.team = team;
    s.taker = taker;
    s.receiver = SetPieceState_GetReceiver();
    if (s.passTo == -1) {
        const Vector4 *t = Footballer_GetLocation(MatchEntities_GetMan(team, taker));
        int near[kMen];
        int n = 0;
        for (int m = 0; m < kMen; m++) {
            if (m == taker || m == s.receiver || !MatchEntities_IsManActive(team, m)) continue;
            const Vector4 *p = Footballer_GetLocation(MatchEntities_GetMan(team, m));
            const float dx = p->x - t->x, dz = p->z - t->z;
            if (dx * dx + dz * dz < kNearSquared) near[n++] = m;
        }
        // Leaves before the switch is touched, so nothing needs restoring, and keeps the remainder
        // below from dividing by zero.
        if (n == 0) {
            End();
            return;
        }
        s.passTo = near[CRand_Next() % n];
    }
    s.savedModsDisabled = Difficulty_AreModsDisabled();
    if (!s.savedModsDisabled) Difficulty_SetModsDisabled(1);
}

void KickoffPlan_OnNewHolder()
{
    if (!s.active) return;
    int team = -1, slot = -1;
    HolderWatch_GetHolder(&team, &slot);
    if (team == s.team && (slot == s.taker || slot == s.receiver)) return;
    End();
    Difficulty_SetModsDisabled(s.savedModsDisabled);
}
