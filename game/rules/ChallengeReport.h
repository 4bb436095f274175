// The report of the last resolved challenge, read by the referee,
// presentation, audio, the statistics and replays: the two men, the kind and
// angle, each man's reaction move and whether he was his team's last
// defender, and its contact part (value, point, reaction details, outcome).
// The has-challenge flag holds for the frame of the resolution (cleared at
// the referee's frame start), the contact flag until the referee's first
// step of the next frame; the rest keeps the last challenge until the next.
#pragma once

#include "Core/math/MathFunctions.h"
#include "game/actions/BallContact.h"

#include <cstdint>

struct Footballer;
struct ChallengeRecord;

constexpr int CHALLENGEREPORT_DETAILS = 6;

// 1 in the frame a challenge was resolved.
int ChallengeReport_HasChallenge();
int ChallengeReport_GetKind();
float ChallengeReport_GetAngle();
// The challenging man and his opponent of the last challenge; null when none.
Footballer *ChallengeReport_GetChallenger();
Footballer *ChallengeReport_GetOpponent();
// The animation of the reaction move the last challenge gave the man, 0 for
// anyone it gave none.
int ChallengeReport_GetReactionAnim(const Footballer *f);
// The reaction move itself, 0 for anyone it gave none.
int ChallengeReport_GetReactionMove(const Footballer *f);
// Whether the man (one of the two) was his team's last defender.
int ChallengeReport_IsLastDefender(const Footballer *f);
// Whether the challenge touched a man; cleared first thing in the referee's
// step.
int ChallengeReport_HasContact();
void ChallengeReport_ClearContact();
// Outcome 3, and outcome 1, 2 or 4.
int ChallengeReport_IsOutcome3();
int ChallengeReport_IsOutcome124();
int ChallengeReport_GetOutcome();
// A tackle resolution (outcome 1) that was no foul.
int ChallengeReport_IsCleanTackle();
// The six reaction detail words; out may be null.
void ChallengeReport_GetDetails(float out[CHALLENGEREPORT_DETAILS]);
float ChallengeReport_GetContactValue();
void ChallengeReport_GetContactPoint(Vector4 *out);

// Filled by the challenge module from the resolved record: the men, kind,
// angle, reaction moves and last-defender flags; then the contact part.
void ChallengeReport_SetFromRecord(const ChallengeRecord *r, int lastDefenderB, int lastDefenderA);
void ChallengeReport_SetContactPart(const ChallengeRecord *r, const float details[CHALLENGEREPORT_DETAILS]);
// A challenge put straight into the report (the kind 1..8 of the man's
// challenge), for scripted situations; the men's controllers feel it.
void ChallengeReport_SetChallenge(Footballer *challenger, Footballer *opponent, int kind, int contact, int foul);
// A challenge between the two men put in the report with outcome 1 (a
// tackle resolution) when `tackle`, else none.
void ChallengeReport_Set(Footballer *challenger, Footballer *opponent, int tackle);
// The has-challenge flag cleared (frame start).
void ChallengeReport_ClearFlag();
// Everything cleared, the pending deflection too.
void ChallengeReport_Clear();

// The ball's result of a resolved challenge (its record belongs to the ball
// contact, which applies it).
void ChallengeReport_SetDeflection(const ChallengeDeflection *d);
// The pending deflection, null when none.
const ChallengeDeflection *ChallengeReport_GetDeflection();
void ChallengeReport_ClearDeflection();
