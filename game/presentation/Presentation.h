// The presentation director: maps match events to presented scenes.
#pragma once

// 1 while a presentation step runs.
int Presentation_IsStepRunning();
// A presentation request {kind, target, two values}.
void Presentation_Request(int kind, int target, int valueA, int valueB);

// How many plain substitutions were just made.
void Presentation_NoteSubstitutions(int count);
// The kind of the running presentation step (0 when none).
int Presentation_GetStepKind();

// Per-match entries and steps called by the match handler (least form:
// each records its call).
void Presentation_Init();
void Presentation_Update();
void Presentation_SetStatsShown(int a0);
void Presentation_InitMatchValues();
void Presentation_Tick();
void Presentation_FrameStep();
void Presentation_InitFrameConstants();
int Presentation_HasStatsRequest();
int Presentation_IsStatsRequestServed();
int Presentation_StatsMayShow();
int Presentation_GetSwitch(int a0);
void Presentation_SetPause(int a0, int a1);
int Presentation_GetTickSwitch();
