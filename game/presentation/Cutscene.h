// Cutscenes at match events.
#pragma once

int Cutscene_IsPlaying();
int Cutscene_IsLoading();

// Per-match entries and steps called by the match handler (least form:
// each records its call).
void Cutscene_LoadArchive(int a0);
void Cutscene_Init();
void Cutscene_DeInit();
void Cutscene_Render(int a0);
void Cutscene_Stop();
void Cutscene_Reset();

// Per-match entries and steps called by the match handler (least form:
// each records its call).
void Cutscene_Pause();
void Cutscene_Resume();
