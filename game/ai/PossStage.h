// The possessor brain's stage modules. A stand-in until the team AI is built:
// its entries, called by the match handler, do nothing.
#pragma once

void PossStage_Init(int stage);
void PossStage_Reset(int stage);
void PossStage_Update();
