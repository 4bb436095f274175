// The referee's report of the last resolved challenge. The challenge code fills a report when it resolves a challenge; the
// referee's frame start clears it.
#pragma once

#include "Core/math/MathFunctions.h"
#include "game/actions/BallContact.h"

#include <cstdint>

struct Footballer;

// The two footballers of the challenge resolved this frame; null when none.
Footballer *ChallengeReport_GetChallenger();
Footballer *ChallengeReport_GetChallenged();
// 1 when the challenge won the ball and was no foul.
int ChallengeReport_IsWon();
void ChallengeReport_Set(Footballer *challenger, Footballer *challenged, int won);
// A resolved challenge of the kind (1..8) put in the report: the two men,
// whether it made contact and whether it was the stronger outcome (a foul).
// The controllers of the men feel it (the rumble after the tick).
void ChallengeReport_SetChallenge(Footballer *challenger, Footballer *challenged, int kind, int contact, int foul);
// The kind of the challenge last put in the report, 0 when none.
int ChallengeReport_GetKind();
void ChallengeReport_Clear();
// Whether the challenge touched a man this frame; cleared first thing in the
// referee's step.
int ChallengeReport_HasContact();
void ChallengeReport_SetContact(int contact);
void ChallengeReport_ClearContact();

// Per-match entries and steps called by the match handler.
void ChallengeReport_Reset();

// The reaction animation the last challenge holds for the man, 0 for anyone
// it holds none for; no reactions are held yet.
int ChallengeReport_GetReactionAnim(const Footballer *f);

// The ball's result of a resolved challenge (its record belongs to the ball
// contact, which applies it).
void ChallengeReport_SetDeflection(const ChallengeDeflection *d);
// The pending deflection, null when none.
const ChallengeDeflection *ChallengeReport_GetDeflection();
void ChallengeReport_ClearDeflection();
