// The per-man challenge evaluation and the in-play update of the challenge
// and foul reports. Stands in until they are built: no man's challenge
// state is ever armed and there is no one-on-one duel to check, so no
// challenge is resolved and the reports keep what was put into them.
#pragma once

// The armed flags of all 22 men cleared (the referee's reset).
void ChallengeEval_ResetArmed();
// The armed flags of the active men cleared (entry to restart pending).
void ChallengeEval_ClearActiveMen();
// 1 when a man's challenge was resolved this frame.
int ChallengeEval_RunEvaluation();
// 1 when the current duel's kick contact resolved a challenge.
int ChallengeEval_CheckKickContact();
// Each in-play frame from the referee: the evaluation, then, failing that,
// the kick-contact check; a resolved challenge fills the reports.
void ChallengeEval_UpdateReports();

struct Footballer;

// The challenge parameters: 0 the ball radius (the body-test radius), then
// 4, 5, 9, 12, 5; 0 outside 0..5. The tackle and challenge plans carry
// value 1 or 2 as the referee's challenge value.
constexpr int CHALLENGEEVAL_PARAMS = 6;
float ChallengeEval_GetParam(int index);
// The horizontal distance of two men; 0 when either is missing.
float ChallengeEval_GetDistance(const Footballer *a, const Footballer *b);
