// The footballers' situation hook. A stand-in until the player actions are
// built: its entries, called by the match handler, do nothing.
#pragma once
#include "game/characters/AnimFlags.h"

#include <cstdint>

void Situation_Init();
void Situation_ResetHook();

// The facts about one footballer that decide whether a request code fits
// this moment. All fields are 32-bit; flags are 0 or 1.
struct SituationRecord {
    // Ball relation.
    int32_t looseBall, lastTouchOwnTeam, inBrainState, brain2048, brain1, brain512;
    int32_t isKeeper, keeperBusy, keeperMode, ballHigh, slideBlocked, brainEngaged;
    int32_t barCharging, barReleased, barState6, barBusy, barAtMax, inZone6;
    int32_t contactExists, isContactMan, contactKind7, contactKind30, touchMode, ballInAttackHalf;
    int32_t keeperProp21, keeperProp51, keeperProp62, aboutToPlay, hasDirection, inPlay, canAct;
    // Possession: 1 nobody, 2 own team, 3 opponents.
    int32_t possession, teamPossession;
    int32_t hasBall, holderFlag42, onBall, brain32, touchFlag, playingBall, onBallOrReady, controlsBall, mateHolds;
    int32_t holderExists, passInFlight, passUntouched, passKind, passToOwnTeam;
    int32_t teamChasing, nearestChaser, ballWithinReach;
    int32_t ballNotOurs, nearestOfTeam, withinChallengeReach, inChallenge, canPlayBall, edgeTest, slideChance;
    // Nothing sets it; class 1 tests it.
    int32_t requestBlock;
};

struct BallState;
struct Footballer;

// Clears the record and fills it for the footballer: the ball-relation pass,
// then the possession pass.
void Situation_Build(BallState *ball, const Footballer *f, SituationRecord *s);
void Situation_FillBallRelation(BallState *ball, const Footballer *f, SituationRecord *s);
void Situation_FillPossession(BallState *ball, const Footballer *f, SituationRecord *s);
void Situation_FillOwnTeam(const Footballer *f, SituationRecord *s);
void Situation_FillPass(const Footballer *f, SituationRecord *s);
void Situation_FillChallenge(BallState *ball, const Footballer *f, SituationRecord *s);
void Situation_FillLoose(BallState *ball, const Footballer *f, SituationRecord *s);
// The id of the man's current animation, -1 when none plays.
int Situation_CurrentAnim(const Footballer *f);
// 1 when the man's current animation has the flag property.
int Situation_CurrentHas(const Footballer *f, int property);
