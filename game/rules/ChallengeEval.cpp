#include "game/rules/ChallengeEval.h"

void ChallengeEval_ResetArmed() {}
void ChallengeEval_ClearActiveMen() {}
int ChallengeEval_RunEvaluation() { return 0; }
int ChallengeEval_CheckKickContact() { return 0; }

void ChallengeEval_UpdateReports()
{
    // Nothing resolved leaves both reports as they are.
    if (!ChallengeEval_RunEvaluation() && !ChallengeEval_CheckKickContact()) return;
}
