#include "game/presentation/AudioDirector.h"

namespace {
int s_active;
int s_paused;
float s_excitement[2];
int s_crowdLoops;
} // namespace

void AudioDirector_Pause()
{
    if (s_active) s_paused = 1;
}

void AudioDirector_Resume()
{
    if (s_active) s_paused = 0;
}

int AudioDirector_IsActive() { return s_active; }
int AudioDirector_IsPaused() { return s_active && s_paused; }

float AudioDirector_GetExcitement(int index) { return (index == 0 || index == 1) ? s_excitement[index] : 0.0f; }

void AudioDirector_SetExcitement(int index, float value)
{
    if (index == 0 || index == 1) s_excitement[index] = value;
}

void AudioDirector_StartCrowdLoops() { s_crowdLoops = 1; }
void AudioDirector_StopCrowdLoops() { s_crowdLoops = 0; }
int AudioDirector_AreCrowdLoopsOn() { return s_crowdLoops; }
int AudioDirector_PlayCrowdReaction(int) { return 0; }

void AudioDirector_Init(int)
{
    s_active = 1;
    s_paused = 0;
}

void AudioDirector_DeInit()
{
    s_active = 0;
    s_paused = 0;
}

void AudioDirector_Update(int) {}
