// The footballers' brain states as the actions see them. A stand-in until
// the player actions are built: its entries, called by the match handler, do
// nothing.
#pragma once

struct Footballer;

// The first footballer of the team's slots 0 to 10 whose brain state is not
// 0; null when none or the team is not 0 or 1.
Footballer *ManState_FindManWithBrainState(int team);

// The receiver entry's loose-turn flag (set for a receiver entering while
// "Loose Turns" is on); the receiver entry is not built yet, so it stays
// clear.
int ManState_GetLooseTurnFlag();

// Per-match entries and steps called by the match handler.
void ManState_Init();
void ManState_RestartReset();
