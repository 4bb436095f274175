// The referee's report of the last resolved challenge and whether it was a
// foul. The challenge code fills a report when it resolves a challenge; the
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
void ChallengeReport_Clear();
// Whether the challenge touched a man this frame; cleared first thing in the
// referee's step.
int ChallengeReport_HasContact();
void ChallengeReport_SetContact(int contact);
void ChallengeReport_ClearContact();

// Card of a foul: 0 none, 1 yellow, 2 red, 3 second yellow.
enum { FOULCARD_NONE = 0, FOULCARD_YELLOW = 1, FOULCARD_RED = 2, FOULCARD_SECOND_YELLOW = 3 };

// Whether the challenge was a foul, its offender and victim, its injury
// result (0 none), its card, where it happened (the victim's position) and
// the approach angle seen from the offender, in degrees.
int FoulReport_IsFoul();
Footballer *FoulReport_GetOffender();
Footballer *FoulReport_GetVictim();
int FoulReport_GetInjury();
int FoulReport_GetCard();
void FoulReport_GetPosition(Vector4 *out);
float FoulReport_GetAngle();
// |angle| >= 150 degrees.
int FoulReport_IsFromBehind();
// A foul with no card; the position is the victim's.
void FoulReport_Set(Footballer *offender, Footballer *victim, int injury);
// The card of the foul set (a card outside 0..3 is none).
void FoulReport_SetCard(int card);
void FoulReport_SetAngle(float degrees);
void FoulReport_Clear();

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
