// The dialogs' pictures: the artwork that the controllers, keyboard,
// joystick and graphics pages show behind their controls. They are drawn, not read from
// files, so the launcher needs no picture data of its own.
#pragma once
#include <cairo.h>

// Bitmap resources of the pages.
enum LauncherBitmapId {
    LAUNCHERBITMAP_KEYBOARD_PAGE = 169,
    LAUNCHERBITMAP_JOYSTICK_PAGE = 171,
    LAUNCHERBITMAP_GRAPHICS_PAGE = 172,
    LAUNCHERBITMAP_CONTROLLERS_PAGE = 173,
};

// A bitmap's size in pixels (the page's size): 0 for an unknown bitmap.
int LauncherBitmap_GetSize(int id, int *width, int *height);
// Draws a bitmap into a new 32-bit image surface that the caller destroys;
// null for an unknown bitmap or when the surface cannot be made.
cairo_surface_t *LauncherBitmap_Create(int id);
