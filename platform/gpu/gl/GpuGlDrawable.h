// The size of the current GL drawable as the window system has it. A
// full-screen request that the display cannot grant (no window manager, no
// mode switch) leaves SDL reporting a size the window never took; the
// window system's own answer is what the picture must fit.
#pragma once

// True with the size when the window system could tell it.
bool GpuGlDrawable_GetRealSize(int *width, int *height);
