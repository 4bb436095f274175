// The audio director: crowd reactions and commentary during a match.
#pragma once

// Around the game pause.
void AudioDirector_Pause();
void AudioDirector_Resume();

// The director's two excitement values (0 and 1), read by the crowd mood;
// 0 for another index. (Least form: set by the director's set-up or tests.)
float AudioDirector_GetExcitement(int index);
void AudioDirector_SetExcitement(int index, float value);

// Per-match entries and steps called by the match handler (least form:
// each records its call).
void AudioDirector_Init(int a0);
void AudioDirector_DeInit();
void AudioDirector_Update(int a0);
