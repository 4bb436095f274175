// The set-piece start: once the restart controller has chosen the restart
// type, the ball spot, the team and the taker, this starts the set piece. It
// switches the men's match behaviours off, hands the taker to his side's
// human pad, places ball and taker by the restart's control mode, arms the
// sequencing and, when the taker's kick is taken, undoes it all. Every frame
// in between it runs the taking control of the control mode.
#pragma once

// The taker's distance from the ball and the angle he stands off the aim.
constexpr float kSetPieceTakerDistance = 0.1f;
constexpr float kSetPiecePenaltyTakerDistance = 1.0f;
constexpr float kSetPieceTakerAngleOffset = 0.7853982f;
// The taker's standing animation while he waits, and the kick-off kick.
constexpr int kSetPieceTakerStandAnim = 908;
constexpr int kSetPieceKickOffMove = 1058;

void SetPieceStart_Init();
// Once per restart, in the frame the match enters restart pending.
void SetPieceStart_Start();
// Every frame while a set piece runs: the control mode's taking control and
// the restart's timers.
void SetPieceStart_Update();
// The kick was taken (or the match restarted in place): the layers come off,
// the set piece ends and the clock runs.
void SetPieceStart_OnTaken();
// The taker's switch of a corner or free kick (logical button 13); no other
// restart is offered yet, so it changes nothing.
void SetPieceStart_SwitchRestart();
// The all-men layer: match behaviours off but for flags 12 and 22. A push
// while it is active removes it instead (and leaves its flag set).
void SetPieceStart_PushManFlags();
void SetPieceStart_PopManFlags();
int SetPieceStart_IsManLayerActive();
// The target-man layer of a throw-in: that man's flag 16 off; removed by
// the teams' per-frame action update.
void SetPieceStart_PushTargetManFlag();
void SetPieceStart_PopTargetManFlag();
int SetPieceStart_IsTargetLayerActive();
// The least taking control: the taker has the ball at his feet and play
// resumes where he stands, through the taken path.
void SetPieceStart_PlayOnInPlace();

// ---- placements by control mode ------------------------------------------
void SetPieceStart_PlaceAtBall();
void SetPieceStart_PlaceKickOff();
void SetPieceStart_PlaceBallInHands(int team);
void SetPieceStart_PlacePenalty(int team);

// ---- helpers with no caller in play ----------------------------------------
void SetPieceStart_ResetTakerHead();
void SetPieceStart_UpdateBallInHands();
float SetPieceStart_ToScreenX(float f);
float SetPieceStart_ToScreenY(float f);
int SetPieceStart_IsTakeBusy();
int SetPieceStart_Stub();
void SetPieceStart_InitStub();
void SetPieceStart_Empty();
