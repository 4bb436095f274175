#include "game/rules/SetPieceSeq.h"

#include "game/match/MatchPhase.h"

void SetPieceSeq_Init() {}
void SetPieceSeq_Update() {}

// No restart is sequenced yet: outside play the men stay where the restart
// put them (the placed stage asks nothing of the team AI), and in play the
// open-play moves run.
int SetPieceSeq_GetStage() { return MatchPhase_GetState() == MATCHSTATE_IN_PLAY ? SETPIECESEQ_IN_PLAY : SETPIECESEQ_PLACED; }
