// Depth-of-field settings: near and far focus ranges, the blur strength at
// each end and a blur level, switched on and set by cutscenes and changed
// from the debug item list. Nothing here draws: the preparation, drawing and
// screen-image hooks are empty, so the settings change nothing on screen.
#pragma once

struct TextureRecord;

struct DepthOfFieldParams {
    float nearMaximum; // metres
    float nearMinimum;
    float farMinimum;
    float farMaximum;
    float nearAlpha; // 0 .. 1
    float farAlpha;
    int blurLevel; // 0 .. 4
};

// Initialised, the default settings, disabled.
void DepthOfField_Init();
// Not initialised.
void DepthOfField_DeInit();
int DepthOfField_IsInitialised();
int DepthOfField_IsEnabled();
// Returns the flag it was given.
int DepthOfField_SetEnabled(int flag);
// 1 when enabled while a cutscene plays.
int DepthOfField_IsActiveInCutscene();
// Stores the settings; the blur level is kept within 0 .. 4.
void DepthOfField_SetParams(float nearMaximum, float nearMinimum, float farMinimum, float farMaximum, float nearAlpha,
                            float farAlpha, int blurLevel);
void DepthOfField_GetParams(float *nearMaximum, float *nearMinimum, float *farMinimum, float *farMaximum,
                            float *nearAlpha, float *farAlpha, int *blurLevel);
// A cutscene's depth-of-field event: enabled for a mode above 0; a non-zero
// mode runs the focus-mode hook and stores the settings.
void DepthOfField_CutsceneEvent(int mode, const DepthOfFieldParams *params);
// The screen image; none on this system.
TextureRecord *DepthOfField_GetScreenTexture();

// Empty hooks: the per-frame step of the match, the preparation before the
// opaque pass, the one run before a screen copy while the effect is off, and
// the focus-mode hook (flag: the mode is 1).
void DepthOfField_Update();
void DepthOfField_Prepare();
void DepthOfField_BeforeScreenCopy();
void DepthOfField_SetFocusMode(int modeIsOne);

// Adds the eight settings lines to bank 1 of the debug item list; their left
// (action 0) and right (action 1) actions step the value within its bounds.
void DepthOfField_AddDebugItems();
// The item numbers of the eight lines in the order above (-1 when not added).
int DepthOfField_GetDebugItem(int index);
