// The off-ball men's moves. Its least form: every man of a side that no pad
// and no human drives walks to his shape spot (code 119, the direction to
// the spot); nothing else is chosen yet.
#pragma once

void OffBallIdle_Init();
void OffBallIdle_Reset();
// Per frame in play.
void OffBallIdle_Update();
void OffBallIdle_RestartReset();
