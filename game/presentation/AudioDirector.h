// Stands in for the audio director (crowd reactions and commentary during a
// match) until it is built: it plays nothing. It keeps whether it is active
// (from its per-match init to its teardown) and paused, and its two
// excitement values, which set-up code and tests give it.
#pragma once

// Around the game pause; only an active director pauses and resumes.
void AudioDirector_Pause();
void AudioDirector_Resume();
// 1 while the director is active; 1 while it is active and paused.
int AudioDirector_IsActive();
int AudioDirector_IsPaused();

// The director's two excitement values (0 and 1), read by the crowd mood;
// 0 for another index.
float AudioDirector_GetExcitement(int index);
void AudioDirector_SetExcitement(int index, float value);

// The crowd loops: started and stopped around a volume change (nothing plays
// yet); 1 while they are started.
void AudioDirector_StartCrowdLoops();
void AudioDirector_StopCrowdLoops();
int AudioDirector_AreCrowdLoopsOn();
// Plays the first crowd reaction with that trigger; 0 when none (no
// reaction streams are loaded yet).
int AudioDirector_PlayCrowdReaction(int trigger);

// Per match: the start (mode 2 no commentary, 3 full), the teardown and the
// per-frame update (on 1 while the director runs this frame).
void AudioDirector_Init(int mode);
void AudioDirector_DeInit();
void AudioDirector_Update(int on);
// The presentation value (the director writes 0 at scene ends); busy while
// it is 1 or 2.
void AudioDirector_SetPresentationValue(int value);
int AudioDirector_IsPresentationBusy();
