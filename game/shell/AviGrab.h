// Developer video capture: switched by its controller button, writes every
// frame while it records ("avigrabs\00000001.bmp", ...); switched on in the
// developer settings ([avigrab]: enabled, pad, button) and polled at the
// start of every frame.
#pragma once
#include <cstdint>

// Clears the state and reads [avigrab] (only enabled = 1 switches it on).
void AviGrab_Init();
int AviGrab_IsEnabled();
int AviGrab_IsRecording();
uint32_t AviGrab_GetFrameCount();
// Per frame: a press of the trigger starts or stops recording; while
// recording the frame is captured into the free buffer and written.
void AviGrab_Update();
// Writes the current buffer's `length` bytes as the next numbered frame;
// its completion (at the next file poll) frees the buffer and flips to the
// other one. 0 when the write was started.
int AviGrab_WriteFrame(uint32_t length);
