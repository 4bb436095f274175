// The referee's report of the last resolved challenge and whether it was a
// foul. A report is set by the challenge code and lasts until it is cleared
// at the end of the frame.
#pragma once

struct Footballer;

// The two footballers of the challenge resolved this frame; null when none.
Footballer *ChallengeReport_GetChallenger();
Footballer *ChallengeReport_GetChallenged();
// 1 when the challenge won the ball and was no foul.
int ChallengeReport_IsWon();
void ChallengeReport_Set(Footballer *challenger, Footballer *challenged, int won);
void ChallengeReport_Clear();

// Whether the challenge was a foul, its offender and victim, its injury
// result (0 none).
int FoulReport_IsFoul();
Footballer *FoulReport_GetOffender();
Footballer *FoulReport_GetVictim();
int FoulReport_GetInjury();
void FoulReport_Set(Footballer *offender, Footballer *victim, int injury);
void FoulReport_Clear();

// Per-match entries and steps called by the match handler.
void ChallengeReport_Reset();

// The reaction animation the last challenge holds for the man, 0 for anyone
// it holds none for; no reactions are held yet.
int ChallengeReport_GetReactionAnim(const Footballer *f);
