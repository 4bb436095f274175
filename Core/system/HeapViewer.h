// Heap map overlay: the engine arena drawn as a strip near the bottom of the
// screen, one mark per live block, rebuilt whenever the arena changes.
// Positions are fractions of the back buffer.
#pragma once
#include <cstdint>

struct HeapViewerParams {
    float x;                  // left edge, 0.1
    float y;                  // top edge, 0.92
    float height;             // 0.025
    int32_t drawOnMainTarget; // 1: draw on the main render target, then restore
    int32_t spare;            // 1
    int32_t quadCapacity;     // strip mode batch, 1024
    int32_t textureMode;      // 1: through the texture "HeapViewer"; 0: quads every draw
    int32_t tag;
};

int32_t HeapViewer_GetDefaults(HeapViewerParams *params);
// Installs the arena's change hook; strip mode takes its stores from the
// arena. 0, or 1 when they cannot be had. Pushes HeapViewer_DeInit.
int HeapViewer_Init(HeapViewerParams *params);
void HeapViewer_DeInit();
int HeapViewer_IsInitialised();
void HeapViewer_SetLayout(float x, float y, float height, int drawOnMainTarget);
// Texture mode: rebuilds the texture when the arena or the screen size
// changed, then draws it; strip mode: draws the strip.
void HeapViewer_Draw();

// 1 for a non-zero power of two.
int HeapViewer_IsPowerOfTwo(uint32_t v);
// v itself when it is a power of two, else the next one up.
uint32_t HeapViewer_NextPowerOfTwo(uint32_t v);
// The power of two just above the highest set bit (8 for 4 and for 5).
uint32_t HeapViewer_PowerOfTwoAbove(uint32_t v);
void HeapViewer_FillWords(uint32_t *array, uint32_t value, uint32_t start, uint32_t count);
