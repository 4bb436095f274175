// Stands in for the match environment (pitch, stadium, sky, lighting)
// until it is built: nothing is built, updated or drawn.
#pragma once

// Builds and frees the match environment.
void Environment_Init();
void Environment_DeInit();
// Per frame, and the opaque, footballer and transparent passes of the
// match render.
void Environment_Update();
void Environment_RenderOpaque();
void Environment_RenderFootballers();
void Environment_RenderTransparent();
// The pitch-wear switch (1 on) the pitch reads at its reset.
int Environment_IsPitchWearOn();
// Whether the cutscene camera is the one the environment draws for.
void Environment_SetCutsceneCamera(int on);
