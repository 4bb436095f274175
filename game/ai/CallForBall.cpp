/*
 * Keeps one calling slot per team in s_caller and drops a call once it stops making sense. Calls
 * come in through CallForBall_Make or CallForBall_SetCaller, and the same validation can be run
 * again later as possession, holder and ball position change. CallForBall_Reset only lowers the
 * initialised flag and leaves the callers alone.
 */
#include "game/ai/CallForBall.h"

#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"

namespace {

constexpr float kLongMin = 10.0f;
constexpr float kMaxPass = 30.0f;
constexpr float kLongMax = 50.0f;
// The larger of the two maxima, squared.
constexpr float kDropDistanceSq = kLongMax * kLongMax;

int s_caller[2] = {-1, -1};
int s_initialised;
// Only the start of the short window is a variable; nothing changes it.
float s_minPass = 0.0f;


void ClearBoth() { s_caller[0] = s_caller[1] = -1; }

} // namespace

int CallForBall_GetCaller(int team) { return MatchEntities_IsValidTeam(team) ? s_caller[team] : -1; }

void CallForBall_SetCaller(int team, int slot)
{
    // Slot -1 is let through, so setting it clears the team's call.
    if (!MatchEntities_IsValidTeam(team) || slot < -1 || slot > 10) return;
    s_caller[team] = slot;
    // Validation goes over both teams, so it can drop the other team's call too, and the call just
    // stored may not outlive this line.
    CallForBall_Validate();
}

void CallForBall_ClearCaller(int team)
{
    if (MatchEntities_IsValidTeam(team)) s_caller[team] = -1;
}

void CallForBall_Validate()
{
    const int possessionTeam = Possession_GetTeam();
    const int holderSlot = Possession_GetHolderSlot();
    int lastValid = 0;
    const int lastTeam = Possession_GetLastContactTeam(&lastValid);
    const Vector4 *ball = Ball_GetPosition(MatchEntities_GetBall());
    for (int t = 0; t < 2; t++) {
        const int c = s_caller[t];
        if (c == -1) continue;
        const Footballer *f = MatchEntities_GetMan(t, c);
        // Without a ball position q stays 0 and distance cannot end the call; a missing man is
        // dropped by the !f test instead.
        float q = 0.0f;
        if (f && ball) {
            const Vector4 *p = Footballer_GetLocation(f);
            const float dx = p->x - ball->x, dz = p->z - ball->z;
            // Ground distance only, height left out, and kept squared to match the limit: 30 m by
            // 40 m gives 900 + 1600 = 2500, which is not above it, so a call at exactly 50 m
            // stands.
            q = dx * dx + dz * dz;
        }
        // A valid last contact outranks the possession team: a touch by the other side ends the
        // call even while possession still names this team.
        const bool stillHasBall = lastValid ? lastTeam == t : possessionTeam == t;
        // The holder's slot is compared whatever his team.
        if (!stillHasBall || c == holderSlot || q > kDropDistanceSq || !f) s_caller[t] = -1;
    }
}

float CallForBall_GetMinPassDistance() { return s_minPass; }
float CallForBall_GetMaxPassDistance() { return kMaxPass; }
float CallForBall_GetLongMinDistance() { return kLongMin; }
float CallForBall_GetLongMaxDistance() { return kLongMax; }
int CallForBall_IsInitialised() { return s_initialised; }

void CallForBall_Init()
{
    ClearBoth();
    s_initialised = 1;
}

void CallForBall_Reset() { s_initialised = 0; }

void CallForBall_InitCallers() { ClearBoth(); }
void CallForBall_InitHook() {}
void CallForBall_Restart() { ClearBoth(); }
void CallForBall_ResetCallers() { ClearBoth(); }
void CallForBall_RestartReset() { ClearBoth(); }

void CallForBall_Make(Footballer *f)
{
    if (f) CallForBall_SetCaller(Footballer_GetTeam(f), Footballer_GetSlot(f));
}
