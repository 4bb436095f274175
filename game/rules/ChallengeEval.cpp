#include "game/rules/ChallengeEval.h"

void ChallengeEval_ResetArmed() {}
void ChallengeEval_ClearActiveMen() {}
