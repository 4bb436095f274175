// The off-ball men's moves. A stand-in until the team AI is built: its
// entries, called by the match handler, do nothing.
#pragma once

void OffBallIdle_Init();
void OffBallIdle_Reset();
void OffBallIdle_Update();
void OffBallIdle_RestartReset();
