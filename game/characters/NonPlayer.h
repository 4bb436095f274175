// Stands in for the match's non-player characters (referee, linesmen,
// managers) until they are built: none is loaded. The shared body helpers
// the footballers use (skin textures and body morphs) are real.
#pragma once
#include "game/characters/Morph.h"

// Starts loading and loads the non-player characters of the match.
void NonPlayer_StartLoading();
void NonPlayer_Load();
void NonPlayer_Release();
// Their visibility reset, part of the match render.
void NonPlayer_ResetVisibility();

struct Man;
struct SmodelRecord;
// The non-player flag.
void NonPlayer_SetFlag(int flag);
int NonPlayer_GetFlag();
// The skin's textures on the body slots of that level whose names have 7
// characters or more: "arm..." (any case) or "arm" at the fifth character
// (exact case) the arm texture; "uppr_leg..." or "leg..." (any case) or
// "leg" at the fifth character the upper-leg texture; "lowr_leg..." the
// lower-leg texture. At level 2 all three take the Man's ear texture.
// Records the level and skin on the Man.
void Man_ApplySkinTextures(Man *man, int level, int skin);
// Bends the body mesh (skin 1) of a body model by the type's nine morph
// targets of that level with the nine weights.
void Man_ApplyBodyMorphs(SmodelRecord *model, int bodyType, int level, const float *weights);
