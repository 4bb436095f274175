// Texture viewer: shows the loaded textures one at a time in a box on the
// screen, stepping to the next every four seconds or on request.
#pragma once
#include <cstdint>

struct TextureViewerParams {
    float left, top;     // box corner, fractions of the screen (0.04, 0.25)
    float width, height; // box size, fractions of the screen (0.25, 0.3333)
    int32_t keepAspect;    // 1
    int32_t autoAdvance;   // 1
    int32_t selectDefaultViewport; // 1
    int32_t tag;
};

constexpr float TEXTUREVIEWER_STEP_MS = 4000.0f;

int32_t TextureViewer_GetDefaults(TextureViewerParams *params);
// Index 0, nothing accumulated. Pushes TextureViewer_DeInit.
void TextureViewer_Init(TextureViewerParams *params);
void TextureViewer_DeInit();
int TextureViewer_IsInitialised();
// Forward / back one texture, wrapping at the number of textures.
void TextureViewer_Next();
void TextureViewer_Previous();
void TextureViewer_SetAutoAdvance(int flag);
void TextureViewer_SetKeepAspect(int flag);
// The box given in whole fractions' units (stored as floats).
void TextureViewer_SetLayout(int32_t left, int32_t top, int32_t width, int32_t height, int selectViewport);
// The per-frame step: time, advance, then the texture in its box.
void TextureViewer_Draw();
// The index of the texture shown and the time accumulated towards the next step.
uint32_t TextureViewer_GetIndex();
float TextureViewer_GetAccumulated();
