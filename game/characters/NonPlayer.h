// Stands in for the match's non-player characters (referee, linesmen,
// managers) until they are built: none is loaded.
#pragma once

// Starts loading and loads the non-player characters of the match.
void NonPlayer_StartLoading();
void NonPlayer_Load();
void NonPlayer_Release();
// Their visibility reset, part of the match render.
void NonPlayer_ResetVisibility();

struct Man;
// The non-player flag and the morph work buffer of the shared body helpers.
void NonPlayer_SetFlag(int flag);
int NonPlayer_GetFlag();
void Morph_AllocWork();
void Morph_FreeWork();
// Morphs a body level with the description's nine body morphs.
void Man_ApplyBodyMorphs(Man *man, int level, const float *morphs);
