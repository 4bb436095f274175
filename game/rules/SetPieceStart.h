// The set-piece start: once the restart controller has chosen the restart
// type, the ball spot, the team and the taker, this starts the set piece. It
// switches the men's match behaviours off, hands the taker to his side's
// human pad, places ball and taker by the restart's control mode, arms the
// sequencing and, when the taker's kick is taken, undoes it all. Every frame
// in between it runs the taking control of the control mode.
#pragma once

#include "Core/math/MathFunctions.h"

#include <cstdint>

// The taker's distance from the ball and the angle he stands off the aim.
constexpr float kSetPieceTakerDistance = 0.1f;
constexpr float kSetPiecePenaltyTakerDistance = 1.0f;
constexpr float kSetPieceTakerAngleOffset = 0.7853982f;
// The taker's standing animation while he waits, and the kick-off kick.
constexpr int kSetPieceTakerStandAnim = 908;
constexpr int kSetPieceKickOffMove = 1058;

// Camera presets the set piece selects while "Use Game Camera" is off.
constexpr int kSetPieceCameraPreset = 21;
constexpr int kSetPieceThrowInCameraPreset = 23;
constexpr int kSetPieceCornerCameraPreset = 24;
constexpr int kSetPiecePenaltyCameraPreset = 25;
constexpr float kSetPiecePenaltyCameraZoom = 1.8f;
// The restart waits this long before a human taker can kick.
constexpr int kSetPieceHumanDelayMs = 500;

// The calls up into the cameras and the replays, which sit above the rules:
// the game installs them with the match hooks (absent calls do nothing, a
// replay is never running).
struct SetPieceStartHooks {
    int (*replayIsActive)();
    void (*replayNoteSetPieceStart)();
    int (*viewSetCamera)(int preset);
    void (*viewSetZoom)(float zoom);
    void (*viewSetRotation)(float angle);
    int (*viewSetTarget)(int index, const Vector4 data[2]);
    void (*viewResetSideOffset)();
    void (*viewSetMatchCameraStyle)(int style);
    int (*cameraOption)();
};
void SetPieceStart_SetHooks(const SetPieceStartHooks *hooks);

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

// The match camera back in the player's chosen style once the taker has
// chosen his kick.
void SetPieceStart_RestoreMatchCamera();

// ---- placements by control mode ------------------------------------------
void SetPieceStart_PlaceAtBall();
void SetPieceStart_PlaceKickOff();
void SetPieceStart_PlaceBallInHands(int team);
void SetPieceStart_PlacePenalty(int team);

// The taker's pad: a human pad of his side takes him and the other men are
// spread over the remaining pads (per frame only in the career player's
// focus mode 1).
void SetPieceStart_UpdatePadControl();
// The set-piece camera's rotation and target, every frame.
void SetPieceStart_UpdateCamera();
// The taker's head look: he glances between two poses while he waits (only
// for restarts whose control block asks for it).
void SetPieceStart_SetUpHeadLook();
void SetPieceStart_UpdateHeadLook();
int SetPieceStart_IsHeadLookActive();
void SetPieceStart_GetHeadLook(float *outYaw, float *outPitch);
// Asked by the cutscene player; the answer changes nothing.
void SetPieceStart_PollReplay();

// ---- helpers with no caller in play ----------------------------------------
// A debug circle of points: centre and radius as fractions of the screen.
void SetPieceStart_DrawCircle(float cx, float cy, float r, uint32_t colour);
void SetPieceStart_ResetTakerHead();
void SetPieceStart_UpdateBallInHands();
float SetPieceStart_ToScreenX(float f);
float SetPieceStart_ToScreenY(float f);
int SetPieceStart_IsTakeBusy();
int SetPieceStart_Stub();
void SetPieceStart_InitStub();
void SetPieceStart_Empty();
