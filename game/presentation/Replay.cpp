#include "game/presentation/Replay.h"

#include "game/shell/ServiceLog.h"

namespace {
ReplayStoppedHook s_stoppedHook;
}

void Replay_SetStoppedHook(ReplayStoppedHook hook) { s_stoppedHook = hook; }

int Replay_IsActive() { return ServiceLog_Answer("Replay_IsActive", 0, 0); }

void Replay_Stop()
{
    ServiceLog_Record("Replay_Stop", 0);
    ServiceLog_SetAnswer("Replay_IsActive", 0, 0);
    if (s_stoppedHook)
        s_stoppedHook();
}

void Replay_StartUserReplay(int port) { ServiceLog_Record("Replay_StartUserReplay", port); }
void Replay_TogglePause() { ServiceLog_Record("Replay_TogglePause", 0); }
void Replay_ClearRequest() { ServiceLog_Record("Replay_ClearRequest", 0); }
int Replay_CanStartUserReplay() { return ServiceLog_Answer("Replay_CanStartUserReplay", 0, 0); }
int Replay_GetCameraState() { return ServiceLog_Answer("Replay_GetCameraState", 0, 0); }
void Replay_ResetControlButtons() { ServiceLog_Record("Replay_ResetControlButtons", 0); }

namespace {
ReplayBallContact s_ballContact;
}

ReplayBallContact *Replay_GetBallContactRecord() { return &s_ballContact; }

void Replay_Reset() { ServiceLog_Record("Replay_Reset", 0); }
void Replay_SetRecording(int on) { ServiceLog_Record("Replay_SetRecording", on); }

void Replay_Init() { ServiceLog_Record("Replay_Init", 0); }
void Replay_InitRecorder() { ServiceLog_Record("Replay_InitRecorder", 0); }
void Replay_DeInit() { ServiceLog_Record("Replay_DeInit", 0); }
void Replay_Update() { ServiceLog_Record("Replay_Update", 0); }
void Replay_RenderOverlay() { ServiceLog_Record("Replay_RenderOverlay", 0); }
void Replay_RenderDebugText() { ServiceLog_Record("Replay_RenderDebugText", 0); }
