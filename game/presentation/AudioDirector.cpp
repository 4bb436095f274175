/*
 * Keeps the director's flags and values for other code to read. Init and DeInit bracket a match:
 * Init also opens the match facts, and DeInit closes them. Init leaves the excitement values and
 * the crowd-loop flag as they were.
 */
#include "game/presentation/AudioDirector.h"

#include "game/presentation/MatchFacts.h"

namespace {
int s_active;
int s_paused;
float s_excitement[2];
int s_crowdLoops;
int s_presentationValue;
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
    s_presentationValue = 0;
    MatchFacts_Init();
}

void AudioDirector_DeInit()
{
    // The facts are closed only from the active state, so a second teardown in a row does not
    // close them again.
    if (s_active) MatchFacts_Close();
    s_active = 0;
    s_paused = 0;
}

void AudioDirector_Update(int) {}

void AudioDirector_SetPresentationValue(int value) { s_presentationValue = value; }
// Values 1 and 2 give 1; 0, 3 and other values give 0.
int AudioDirector_IsPresentationBusy() { return s_presentationValue == 1 || s_presentationValue == 2 ? 1 : 0; }
