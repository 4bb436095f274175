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
