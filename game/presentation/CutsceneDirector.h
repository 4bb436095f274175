// Stands in for the cutscene director until it is built: the catalogue knows
// its events, but with no scripts to stage nothing starts, so a step that
// asks for a cutscene finds none playing and moves on.
#pragma once

// Per match: back to no cutscene chosen, not after a foul.
void CutsceneDirector_Reset();
// 1 when the catalogue has a cutscene for the presentation event (5, 11,
// 12, 13, 15, 16, 17, 18, 19, 28, 29, 31).
int Cutscene_HasEvent(int event);
// Plays the event's cutscene; 1 when one started (never yet).
int Cutscene_PlayEvent(int event, int option);
// Set by the presentation director when the substitution scene follows a
// foul scene.
void Cutscene_SetAfterFoul(int flag);
int Cutscene_IsAfterFoul();
