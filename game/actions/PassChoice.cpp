#include "game/actions/PassChoice.h"

#include "game/match/MatchClock.h"

namespace {
ManRef s_passer = {-1, -1}, s_receiver = {-1, -1};
int32_t s_stamp;
} // namespace

void PassChoice_Init()
{
    s_passer = s_receiver = ManRef{-1, -1};
    s_stamp = 0;
}
void PassChoice_SetOneTwo(ManRef passer, ManRef receiver)
{
    s_passer = passer;
    s_receiver = receiver;
}
ManRef PassChoice_GetOneTwoPasser() { return s_passer; }
ManRef PassChoice_GetOneTwoReceiver() { return s_receiver; }
void PassChoice_StampNow() { s_stamp = MatchClock_GetTickMs(); }
int PassChoice_IsOneTwoExpired() { return MatchClock_GetTickMs() > s_stamp + 3000 ? 1 : 0; }
void PassChoice_Reset() {}
void PassChoice_UpdateCandidates(Footballer *) {}

int PassChoice_PassToTarget(ActionPlan *, BallState *, Footballer *) { return 1452; }
int PassChoice_ExecPrimaryPass(ActionPlan *, BallState *, Footballer *) { return 1452; }
int PassChoice_ExecSecondaryPass(ActionPlan *, BallState *, Footballer *) { return 1452; }
void PassChoice_CommitReceiver(Footballer *) {}
void PassChoice_StartPass(Footballer *) {}
