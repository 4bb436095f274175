// Set-piece sequencing: the small state machine that carries every stoppage
// from the ball going dead to play resuming. It hands out the stoppage
// reactions, puts the men on their set-piece spots at once or lets them walk
// there, starts the set-piece shape once they are set and clears it all when
// play resumes. The spots come from the set-piece positioning.
#pragma once

// The sequencing stages.
enum SetPieceSeqStage {
    SETPIECESEQ_STOPPED = 0, // play stopped, reactions handed out
    SETPIECESEQ_WALKING = 1, // the men walk to their spots
    SETPIECESEQ_PLACED = 2,  // restart pending, or the men just placed
    SETPIECESEQ_SET = 3,     // the shape runs; waiting for play
    SETPIECESEQ_IN_PLAY = 4,
};

// How the men reach their spots.
enum SetPieceSeqPlacement {
    SETPIECESEQ_PLACEMENT_WALK = 0,
    SETPIECESEQ_PLACEMENT_AT_ONCE = 1,
    SETPIECESEQ_PLACEMENT_NONE = 2,
};

// The disallow reason that keeps a free kick's taker out of the human's
// selection after his kick.
constexpr int kSetPieceSeqFreeKickDisallowReason = 8;
// A man counts as in place within this distance of his spot.
constexpr float kSetPieceSeqInPlaceDistance = 2.0f;

// Stage 4, placement 1, nothing placed.
void SetPieceSeq_Init();
// The set-piece start, once ball and taker are placed: stage 2; the men put
// on their spots at once (then stage 3 next step) or, for restart types 8
// and 10, left to walk (stage 1).
void SetPieceSeq_Arm();
// One step per frame, before the team AI reads the stage.
void SetPieceSeq_Update();
// The current stage.
int SetPieceSeq_GetStage();
// 1 while a stoppage is being sequenced (the stage is not in play).
int SetPieceSeq_IsActive();
int SetPieceSeq_GetPlacement();
int SetPieceSeq_IsPlaced();

// ---- the steps --------------------------------------------------------------
void SetPieceSeq_ChoosePlacement();
// Every man on his spot in one frame and turned to the ball: taker on the
// taker spot, receiver on the target spot; the defending keeper left alone
// at a penalty and the thrower's heading kept at a throw-in.
void SetPieceSeq_PlaceMen();
// Action blocks reset; every man stands at the set piece (not at a keeper's
// ball in hands); the penalty taker and the defending keeper get theirs.
void SetPieceSeq_PostStandActions();
void SetPieceSeq_ResetAtStoppage();
void SetPieceSeq_Finish();
