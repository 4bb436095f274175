// Pass choice: the ball holder's two candidate passes. A stand-in until the
// player actions are built: its entries, called by the match handler, do
// nothing.
#pragma once

struct Footballer;

#include "game/match/MatchEntities.h"

void PassChoice_Init();
// The one-two's remembered passer and receiver ({-1, -1} when none) and the
// stamp of the pass; expired 3000 ms after the stamp.
void PassChoice_SetOneTwo(ManRef passer, ManRef receiver);
ManRef PassChoice_GetOneTwoPasser();
ManRef PassChoice_GetOneTwoReceiver();
void PassChoice_StampNow();
int PassChoice_IsOneTwoExpired();
void PassChoice_Reset();
void PassChoice_UpdateCandidates(Footballer *holder);

struct BallState;
struct ActionPlan;
// The pass handlers: fill the plan, return the animation (1452 none); not
// built yet: they build nothing. The start records the pass once fitted.
int PassChoice_PassToTarget(ActionPlan *plan, BallState *ball, Footballer *f);
int PassChoice_ExecPrimaryPass(ActionPlan *plan, BallState *ball, Footballer *f);
int PassChoice_ExecSecondaryPass(ActionPlan *plan, BallState *ball, Footballer *f);
void PassChoice_CommitReceiver(Footballer *f);
void PassChoice_StartPass(Footballer *f);
