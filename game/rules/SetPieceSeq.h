// Set-piece sequencing. A stand-in until the laws of the game and the set
// pieces are built: it sequences nothing, so it is in its in-play stage while
// the ball is in play and in its placed stage (the men left where the restart
// put them) otherwise.
#pragma once

// The sequencing stages.
enum SetPieceSeqStage {
    SETPIECESEQ_STOPPED = 0,
    SETPIECESEQ_WALKING = 1,
    SETPIECESEQ_PLACED = 2,
    SETPIECESEQ_SET = 3,
    SETPIECESEQ_IN_PLAY = 4,
};

void SetPieceSeq_Init();
void SetPieceSeq_Update();
// The current stage.
int SetPieceSeq_GetStage();
