// Stands in for the cutscene archive and player until they are built: the
// archive holds no members, so the director finds no script to play; a
// cutscene started directly on an open archive has nothing to load and plays
// at once, until it is stopped; nothing is drawn. The staging the director
// sets (mirrors, offset, cast table) is kept.
#pragma once
#include "Core/math/MathFunctions.h"

#include <cstdint>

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
// 1 when the open archive holds the script "%.2d_%.2d.cut" of that category
// and variant.
int Cutscene_HasScript(int category, int variant);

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

// ---- staging, set by the cutscene director before a cutscene starts ----------
constexpr int CUTSCENE_CAST_ENTRIES = 32; // 2 sides x 16
constexpr float CUTSCENE_OFFSET_MAX_X = 46.0f, CUTSCENE_OFFSET_MAX_Z = 29.0f;
void Cutscene_SetMirrorX(int flag);
void Cutscene_SetMirrorZ(int flag);
int Cutscene_GetMirrorX();
int Cutscene_GetMirrorZ();
// The position offset, limited to x -46..46 and z -29..29.
void Cutscene_SetOffset(float x, float z);
void Cutscene_GetOffset(float *x, float *z);
// The cast table: entry side x 16 + slot holds a man index (0..15 team 0,
// 16..31 team 1; 11..15 of a team are bench men). Reset gives the identity.
void Cutscene_ResetCast();
void Cutscene_LoadCast(const int8_t table[CUTSCENE_CAST_ENTRIES]);
int Cutscene_GetCastEntry(int index);
// Swaps two cast entries (out-of-range indices do nothing).
void Cutscene_SwapCast(int a, int b);
