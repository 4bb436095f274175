// The development display of the predicted ball path: a line list of green
// segments in the world, built from the ball-path prediction and drawn by
// the developer test beds; and the set-piece display hook of the match
// render. Nothing is drawn unless the development code switches it on.
#pragma once
#include "Core/graphics/Blitter3D.h"
#include <cstdint>

constexpr int BALLPATHDISPLAY_LINES = 128;
constexpr uint32_t BALLPATHDISPLAY_COLOUR = 0xFF00FF00u;

// Allocates the line buffer from the engine heap (0, or 1 when there is no
// room: the display then builds and draws nothing); Free releases it.
int BallPathDisplay_Init();
void BallPathDisplay_Free();
void BallPathDisplay_SetEnabled(int flag);
int BallPathDisplay_IsEnabled();
// One line per pair of successive predicted points, up to the point where
// the holder releases the ball (else the path's last point).
void BallPathDisplay_Build();
// Build while the display is enabled.
void BallPathDisplay_BuildIfOn();
// Draws the built lines while the display is enabled.
void BallPathDisplay_Draw();
// Clears the display's range (read by nothing).
void BallPathDisplay_Reset();
// The lines built (0 when the buffer is not allocated) and line i (null
// outside the built lines).
int BallPathDisplay_GetLineCount();
const Blitter3DLine *BallPathDisplay_GetLine(int i);

// The match render's set-piece display: while a restart is in progress, the
// set-piece development display.
void DebugOverlay_DrawSetPiece();
