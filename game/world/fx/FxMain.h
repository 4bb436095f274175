// The effect layer of the match environment: builds, updates, draws and
// frees the effect modules (editor, manager, particles, lights, crowd
// effects, weather) in a fixed order.
#pragma once

constexpr int FXMAIN_PARTICLE_SYSTEMS = 2;
constexpr int FXMAIN_QUADS_PER_BATCH = 32;

void FxMain_Init();
// The effects' frame: timers, crowd effects, rain and the editor's input, on
// the effect clock as the frame has stepped it (FxManager_UpdateTime).
void FxMain_Update();
void FxMain_DeInit();
void FxMain_Reset();
int FxMain_IsInitialised();
// Flips "Render All FX"; the new value.
int FxMain_ToggleAll();
// The particles, and the late effects at the end of the transparent pass.
void FxMain_RenderParticles();
void FxMain_RenderLate();
