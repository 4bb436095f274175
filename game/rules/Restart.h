// The restart controller: the referee's decisions and the restarts they
// award. Stands in for the laws of the game until they are built: a simple
// referee moves the match through stoppages, restarts and the two halves
// (`Restart_Decide`); no source makes a decision, so the current decision is
// only what was set.
#pragma once

// The kind of the referee's current decision: 1 ball out, 2 end of period,
// 3 foul, 4 stoppage; 0 when none.
int Restart_GetDecisionKind();
// The team awarded by the current decision.
int Restart_GetDecisionTeam();
// Makes the referee's current decision: its kind (0 withdraws it) and the
// team it awards.
void Restart_SetDecision(int kind, int team);

// Match init: no decision.
void Restart_Init();
void Restart_FrameStart();
void Restart_Tick();
// The simple referee's step (see above).
void Restart_Decide();
