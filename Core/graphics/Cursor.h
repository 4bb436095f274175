// Mouse cursor: so far only whether the cursor was last asked to be shown.
#pragma once

// Records the wish; returns the previous one.
int Cursor_Show(int show);
// The visibility last asked for (0 at start).
int Cursor_IsVisible();
