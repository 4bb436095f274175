/*
 * Keeps one shared record of a set piece: its phase, attack sign, restart type and both teams'
 * ground positions. Arming starts the record, capturing fills in the positions, and the update
 * advances the phase once no set piece is in progress.
 */
#include "game/rules/SetPieceKickSnapshot.h"

#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/SetPieceState.h"

namespace {

struct Snapshot {
    int phase;
    int attackSign;
    int restartType;
    int captured;
    float x[2][11], z[2][11];
};
Snapshot s_snap;

} // namespace

void SetPieceKickSnapshot_Init() { s_snap = Snapshot{}; }
void SetPieceKickSnapshot_Reset() { s_snap = Snapshot{}; }

void SetPieceKickSnapshot_Arm(int attackSign, int restartType)
{
    s_snap.phase = SNAPSHOT_ARMED;
    s_snap.attackSign = attackSign;
    s_snap.restartType = restartType;
    // Old coordinates stay in the arrays; clearing this flag makes GetSpot refuse them until the
    // next capture.
    s_snap.captured = 0;
}

void SetPieceKickSnapshot_Capture()
{
    for (int t = 0; t < 2; t++)
        for (int s = 0; s < 11; s++) {
            const Footballer *f = MatchEntities_GetManChecked(t, s);
            const Vector4 *p = f ? Footballer_GetLocation(f) : nullptr;
            // An empty slot is stored as 0, 0, and GetSpot still returns 1 for it.
            s_snap.x[t][s] = p ? p->x : 0.0f;
            s_snap.z[t][s] = p ? p->z : 0.0f;
        }
    s_snap.captured = 1;
}

void SetPieceKickSnapshot_Update()
{
    // Once resumed, the phase holds until the next arm, init or reset.
    if (s_snap.phase == SNAPSHOT_ARMED && !SetPieceState_IsInProgress()) s_snap.phase = SNAPSHOT_RESUMED;
}

int SetPieceKickSnapshot_GetPhase() { return s_snap.phase; }
int SetPieceKickSnapshot_IsCaptured() { return s_snap.captured; }
int SetPieceKickSnapshot_GetRestartType() { return s_snap.restartType; }
int SetPieceKickSnapshot_GetAttackSign() { return s_snap.attackSign; }

int SetPieceKickSnapshot_GetSpot(int team, int slot, Vector4 *out)
{
    // On failure out is left untouched.
    if (!s_snap.captured || !MatchEntities_IsValidTeam(team) || slot < 0 || slot >= 11 || !out) return 0;
    *out = Vector4{s_snap.x[team][slot], 0.0f, s_snap.z[team][slot], 1.0f};
    return 1;
}
