/*
 * Draws one live texture at a time in a box with a plain border and moves on through the pool as
 * time passes. Each draw measures the time since the last one, steps the index when enough has
 * built up, finds the texture by walking the pool, and hands a background and a sprite to the
 * blitter. The texture shown is remembered by index and looked up afresh at each draw, so textures
 * may come and go between frames. Init must come first, since drawing returns at once without it.
 */
#include "Core/graphics/TextureViewer.h"

#include "Core/graphics/Blitter2D.h"
#include "Core/graphics/Graphics.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/Viewport.h"
#include "Core/system/Clock.h"
#include "Core/system/Destruct.h"
#include "Core/system/System.h"

#include <cstring>

namespace {

struct State {
    int initialised;
    TextureViewerParams params;
    uint32_t index;
    float accumulated;
    uint64_t lastDraw;
    int drawn; // the first draw counts no time
};
State s;

// The pool's callback has no context argument, so these carry the input and results of a walk; a
// walk started inside another would overwrite them.
uint32_t g_walkLeft;
TextureRecord *g_found;
uint32_t g_count;

int CountOne(TextureRecord *, const char *) { return ++g_count, 1; }
int FindAt(TextureRecord *t, const char *)
{
    if (g_walkLeft == 0) {
        g_found = t;
        return 0;
    }
    --g_walkLeft;
    return 1;
}

uint32_t TextureCount()
{
    g_count = 0;
    Texture_ForEach(CountOne);
    return g_count;
}

// The texture at the index in the module's list, null when the list is shorter.
TextureRecord *TextureAt(uint32_t index)
{
    g_walkLeft = index;
    g_found = nullptr;
    Texture_ForEach(FindAt);
    return g_found;
}

} // namespace

int32_t TextureViewer_GetDefaults(TextureViewerParams *params)
{
    int32_t tag = System_GetModuleTag("TextureViewer.cpp");
    if (params) {
        params->left = 0.04f;
        params->top = 0.25f;
        params->width = 0.25f;
        params->height = 0.3333f;
        params->keepAspect = 1;
        params->autoAdvance = 1;
        params->selectDefaultViewport = 1;
        params->tag = tag;
    }
    return tag;
}

void TextureViewer_Init(TextureViewerParams *params)
{
    if (s.initialised) TextureViewer_DeInit();
    memset(&s, 0, sizeof s);
    if (params) s.params = *params;
    else TextureViewer_GetDefaults(&s.params);
    Destruct_Push(Destruct_GetMainStack(), TextureViewer_DeInit);
    s.initialised = 1;
}

void TextureViewer_DeInit() { s.initialised = 0; }
int TextureViewer_IsInitialised() { return s.initialised; }

void TextureViewer_Next()
{
    uint32_t count = TextureCount();
    // An empty pool gives 0 as well, and so does an index left beyond the end after textures were
    // destroyed.
    s.index = s.index + 1 >= count ? 0 : s.index + 1;
}

void TextureViewer_Previous()
{
    uint32_t count = TextureCount();
    s.index = s.index == 0 ? (count ? count - 1 : 0) : s.index - 1;
}

void TextureViewer_SetAutoAdvance(int flag) { s.params.autoAdvance = flag; }
void TextureViewer_SetKeepAspect(int flag) { s.params.keepAspect = flag; }

void TextureViewer_SetLayout(int32_t left, int32_t top, int32_t width, int32_t height, int selectViewport)
{
    s.params.left = (float)left;
    s.params.top = (float)top;
    s.params.width = (float)width;
    s.params.height = (float)height;
    s.params.selectDefaultViewport = selectViewport;
}

uint32_t TextureViewer_GetIndex() { return s.index; }
float TextureViewer_GetAccumulated() { return s.accumulated; }

void TextureViewer_Draw()
{
    if (!s.initialised) return;
    uint64_t now = Clock_GetMilliseconds();
    if (!s.drawn) {
        s.lastDraw = now;
        s.drawn = 1;
    }
    uint64_t elapsed = now - s.lastDraw;
    if (elapsed > 1000) elapsed = 1000; // a long stall counts as one second
    // Updated even with auto-advance off, so switching it on later does not count the time spent
    // off.
    s.lastDraw = now;
    if (s.params.selectDefaultViewport) Viewport_Select(nullptr);
    if (s.params.autoAdvance) {
        s.accumulated += (float)elapsed;
        // The test is strict: 3900 + 300 steps once and leaves 200, while exactly 4000 waits for a
        // later draw.
        if (s.accumulated > TEXTUREVIEWER_STEP_MS) {
            while (s.accumulated > TEXTUREVIEWER_STEP_MS) s.accumulated -= TEXTUREVIEWER_STEP_MS;
            TextureViewer_Next();
        }
    }
    TextureRecord *t = TextureAt(s.index);
    // The texture is null when the pool has shrunk to the index or below it; nothing is drawn
    // until a step brings the index back into range.
    if (!t || !Graphics_HasDevice()) return;

    float sw = (float)Graphics_GetWidth(), sh = (float)Graphics_GetHeight();
    float left = s.params.left * sw, top = s.params.top * sh;
    float width = s.params.width * sw, height = s.params.height * sh;
    float tw = (float)Texture_GetWidth(t), th = (float)Texture_GetHeight(t);
    if (s.params.keepAspect && tw > 0 && th > 0) {
        // On a 640 x 480 screen the default box is about 160 x 160 pixels, so a 256 x 128 texture
        // is drawn 160 x 80 and a 128 x 256 one 80 x 160. A square texture fills the box.
        if (tw > th) height = height * th / tw;
        else if (th > tw) width = height * tw / th;
    }
    // The blitter works in its layout: turn pixels into layout units.
    float xs = Blitter2D_GetXScale(), ys = Blitter2D_GetYScale();
    // The scales are divisors below; written this way the test also replaces a NaN.
    if (!(xs > 0)) xs = 1;
    if (!(ys > 0)) ys = 1;
    float gx = sw * 0.01f, gy = sh * 0.01f;
    // Drawn first so that the sprite covers its middle, leaving a rim of one hundredth of the
    // screen on each side.
    Blitter2DRect back{{0x80404040u, 0x80404040u, 0x80404040u, 0x80404040u},
                       (left - gx) / xs, (left + width + gx) / xs, (top - gy) / ys, (top + height + gy) / ys, 0};
    Blitter2D_DrawRects(&back, 1);
    Texture_Set(t, 0);
    const uint32_t tint = 0xFFF0F0F0u;
    Blitter2DShadedSprite sprite{{tint, tint, tint, tint}, 0, 1, 0, 1,
                                 left / xs, (left + width) / xs, top / ys, (top + height) / ys, 0};
    Blitter2D_DrawShadedSprites(&sprite, 1);
}
