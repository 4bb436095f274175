// Set-piece sequencing. A stand-in until the laws of the game and the set
// pieces are built: it stays in its in-play stage, so the set-piece passes of
// the team AI never run.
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
// The current stage (SETPIECESEQ_IN_PLAY while no restart is sequenced).
int SetPieceSeq_GetStage();
