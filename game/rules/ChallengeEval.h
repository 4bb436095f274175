// The per-man challenge evaluation. Stands in until it is built: no man's
// challenge state is ever armed, so clearing the armed flags does nothing.
#pragma once

// The armed flags of all 22 men cleared (the referee's reset).
void ChallengeEval_ResetArmed();
// The armed flags of the active men cleared (entry to restart pending).
void ChallengeEval_ClearActiveMen();
