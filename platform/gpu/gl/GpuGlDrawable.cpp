#include "platform/gpu/gl/GpuGlDrawable.h"

#include <SDL.h>

#include <cstring>

// Kept apart from the device: the X headers define names (None, Bool, ...)
// that the device code uses for its own.
#if __has_include(<epoxy/glx.h>) && __has_include(<X11/Xlib.h>)
#include <epoxy/glx.h>
#define TW_GPUGL_HAVE_GLX 1
#endif

bool GpuGlDrawable_GetRealSize(int *width, int *height)
{
#ifdef TW_GPUGL_HAVE_GLX
    const char *driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return false;
    Display *display = glXGetCurrentDisplay();
    GLXDrawable drawable = glXGetCurrentDrawable();
    if (!display || !drawable) return false;
    unsigned int w = 0, h = 0;
    glXQueryDrawable(display, drawable, GLX_WIDTH, &w);
    glXQueryDrawable(display, drawable, GLX_HEIGHT, &h);
    if (w == 0 || h == 0) return false;
    *width = (int)w;
    *height = (int)h;
    return true;
#else
    (void)width;
    (void)height;
    return false;
#endif
}
