/*
 * Holds one armed restart and sends it to the referee from inside a frame, by standing in for the
 * action hook setPieceStartPopTargetManFlag. Arming stores the request; the next call of the hook
 * first runs the hook it displaced, then sends the request once.
 */
#include "tests/support/ForcedRestart.h"

#include "game/actions/ActionHooks.h"
#include "game/match/Ball.h"
#include "game/match/MatchEntities.h"
#include "game/rules/Restart.h"

namespace {

ForcedRestart s_pending{};
bool s_hasPending = false;
void (*s_popHook)() = nullptr;

void RequestInFrame()
{
    if (s_popHook) s_popHook();
    if (!s_hasPending) return;
    s_hasPending = false;
    Vector4 spot = s_pending.spot;
    if (s_pending.orientTeam >= 0) {
        // With an attack sign of -1, a spot x of 30 becomes -30.
        spot.x *= (float)MatchEntities_GetAttackSign(s_pending.orientTeam);
        Vector4 at = spot;
        at.y = Ball_GetRadius();
        Ball_Place(MatchEntities_GetBall(), &at);
    }
    Restart_Request(s_pending.kind, s_pending.team, s_pending.side, s_pending.end, &spot);
}

} // namespace

void ForcedRestart_Request(const ForcedRestart &r)
{
    // Without this test RequestInFrame would be saved as its own predecessor and call itself
    // without end.
    if (ActionHooks_Get()->setPieceStartPopTargetManFlag != RequestInFrame) {
        ActionHooks hooks = *ActionHooks_Get();
        s_popHook = hooks.setPieceStartPopTargetManFlag;
        hooks.setPieceStartPopTargetManFlag = RequestInFrame;
        ActionHooks_Set(&hooks);
    }
    s_pending = r;
    s_hasPending = true;
}

int ForcedRestart_IsPending() { return s_hasPending ? 1 : 0; }
