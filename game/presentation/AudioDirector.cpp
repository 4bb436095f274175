#include "game/presentation/AudioDirector.h"

#include "game/shell/ServiceLog.h"

void AudioDirector_Pause() { ServiceLog_Record("AudioDirector_Pause", 0); }
void AudioDirector_Resume() { ServiceLog_Record("AudioDirector_Resume", 0); }

namespace {
float s_excitement[2];
}

float AudioDirector_GetExcitement(int index) { return (index == 0 || index == 1) ? s_excitement[index] : 0.0f; }

void AudioDirector_SetExcitement(int index, float value)
{
    if (index == 0 || index == 1) s_excitement[index] = value;
}

void AudioDirector_Init(int a0) { ServiceLog_Record("AudioDirector_Init", a0); }
void AudioDirector_DeInit() { ServiceLog_Record("AudioDirector_DeInit", 0); }
void AudioDirector_Update(int a0) { ServiceLog_Record("AudioDirector_Update", a0); }
