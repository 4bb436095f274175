// The footballers' brain states as the actions see them. A stand-in until
// the player AI is built: a man enters and leaves a state with no player-AI
// set-up, and only the receiver's state (1) is given by the AI schedule.
#pragma once

struct Footballer;

// The first footballer of the team's slots 0 to 10 whose brain state is not
// 0; null when none or the team is not 0 or 1.
Footballer *ManState_FindManWithBrainState(int team);

// The receiver entry's loose-turn flag (set for a receiver entering while
// "Loose Turns" is on); the receiver entry is not built yet, so it stays
// clear.
int ManState_GetLooseTurnFlag();

// Enters the brain state: 1 (the pass receiver) with sub-state 1 and play
// option 17; other states are left to the player AI, which is not built.
void ManState_EnterBrainState(Footballer *f, int state);
// State and sub-state 0.
void ManState_Leave(Footballer *f);

// Per-match entries and steps called by the match handler.
void ManState_Init();
// The restart resets: every man's brain state 0.
void ManState_RestartReset();
