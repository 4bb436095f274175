// Stands in for the cutscene archive and player until they are built: the
// archive holds no members, so a cutscene started on an open archive has
// nothing to load and plays at once, until it is stopped; nothing is drawn.
#pragma once
#include "Core/math/MathFunctions.h"

// 1 while a cutscene loads (never: there is nothing to load).
int Cutscene_IsLoading();
// 1 while a cutscene plays.
int Cutscene_IsPlaying();

struct Man;
// 1 when the playing cutscene stages this Man: the stand-in's cutscenes
// have no members, so none.
int Cutscene_IsManStaged(const Man *man);
// The Man's place inside the playing cutscene: his pose's root translation
// times his scale x 0.01, turned by his facing, added to his position (w 1).
void Cutscene_GetStagedPosition(const Man *man, Vector4 *out);

// Called once the cutscene's members are loaded.
typedef void (*CutsceneLoadedCallback)();
// Starts the cutscene of that category and variant; 0 (and nothing starts)
// when the archive is not open, else 1.
int Cutscene_Play(int category, int variant, CutsceneLoadedCallback loaded, int loop);

// Opens (1) or closes (0) the archive.
void Cutscene_LoadArchive(int load);
int Cutscene_IsArchiveLoaded();
// Per match: clears the player (no cutscene, archive closed); teardown.
void Cutscene_Init();
void Cutscene_DeInit();
// The cutscene's part of the match render (1 the shadow pass).
void Cutscene_Render(int shadowPass);
// Ends a loading or playing cutscene.
void Cutscene_Stop();
// Back to no cutscene at a restart of the match.
void Cutscene_Reset();
// Holds (1) and resumes (0) the playing cutscene while a used port is
// disconnected.
void Cutscene_SetPaused(int paused);
// Per frame while a presentation step runs: a playing cutscene is advanced
// while cutscenes are enabled and stopped otherwise.
void Cutscene_Service();
// The playing cutscene's remaining time in milliseconds (0 when none plays;
// the stand-in's cutscenes have no length).
int Cutscene_GetRemainingMs();
// The match handler's switch that lets cutscenes play.
void Cutscene_SetEnabled(int enabled);
int Cutscene_IsEnabled();
struct CameraRecord;
struct CameraView;
// The cutscene player's camera for the camera system: the player keeps no
// view of its own yet, so there is none (null) and applying it does nothing.
CameraRecord *Cutscene_GetCamera();
CameraView *Cutscene_GetView();
void Cutscene_ApplyCamera();
