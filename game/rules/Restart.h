// The restart controller: the referee's decisions and the restarts they
// award. (So far the least form: no decision has been made.)
#pragma once

// The kind of the referee's current decision: 1 ball out, 2 end of period,
// 3 foul, 4 stoppage; 0 when none.
int Restart_GetDecisionKind();
// The team awarded by the current decision.
int Restart_GetDecisionTeam();

// Per-match entries and steps called by the match handler (least form:
// each records its call).
void Restart_Init();
void Restart_FrameStart();
void Restart_Tick();
void Restart_Decide();
