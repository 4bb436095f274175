// 2D blitter: so far only the 2D layout scale (the 640 x 512 layout to the drawing area).
#pragma once

// The layout scale; starts at 1, 1.
void Blitter2D_SetScale(float xScale, float yScale);
void Blitter2D_GetScale(float *xScale, float *yScale);
