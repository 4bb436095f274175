/*
 * Manages a pool of mouse cursors, one of which is current. A cursor with an A8R8G8B8 texture is
 * handed to the device as a hardware cursor; others are drawn as a sprite by Cursor_Draw, with the
 * system pointer shown or hidden to suit. Selecting, showing and moving all act on the shared
 * current cursor. Device hooks release the texture surfaces on loss, then take them again and
 * reapply the current hardware cursor on reset.
 */
#include "Core/graphics/Cursor.h"

#include "Core/graphics/Blitter2D.h"
#include "Core/graphics/Graphics.h"
#include "Core/graphics/Texture.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/NodePool.h"
#include "Core/system/System.h"
#include "platform/os/OsWindow.h"

#include <cstring>

namespace {

// wish is the last visibility asked for, kept so it can be applied to a hardware cursor selected
// later. The system pointer shows while pointerCount is 0 or more.
struct State {
    int initialised;
    CursorParams params;
    NodePool pool;
    void *memory;
    CursorRecord *current;
    int wish;
    int32_t pointerCount; // starts at 0: the system pointer shows
};
State s;

GpuDevice *Dev() { return Graphics_HasDevice() ? Graphics_GetDevice() : nullptr; }

void ApplyPointer()
{
    OsWindow_ShowPointer(s.pointerCount >= 0);
}

// Does nothing when a surface is already held, so repeated calls cannot leak a reference.
void TakeSurface(CursorRecord *c)
{
    GpuDevice *d = Dev();
    if (!d || c->surface || !c->texture || !c->texture->deviceTexture) return;
    d->GetSurfaceLevel(c->texture->deviceTexture, 0, 0, &c->surface);
}

void ReleaseSurface(CursorRecord *c)
{
    GpuDevice *d = Dev();
    if (c->surface && d) d->Release(c->surface);
    c->surface = nullptr;
}

// The order matters: upload a changed texture, take its surface, then give the device the image
// and hot spot before the position.
void ApplyHardware(CursorRecord *c)
{
    GpuDevice *d = Dev();
    if (!d) return;
    // The texture may have been uploaded only now; its surface is taken late.
    if (c->texture && c->texture->dirty) Texture_Upload(c->texture);
    TakeSurface(c);
    d->SetCursorProperties((uint32_t)c->hotX, (uint32_t)c->hotY, c->surface);
    d->SetCursorPosition(c->x, c->y, 1);
}

void OnDeviceLost()
{
    for (void *n = NodePool_First(&s.pool); n; n = NodePool_Next(n)) ReleaseSurface((CursorRecord *)n);
}

void OnDeviceReset()
{
    for (void *n = NodePool_First(&s.pool); n; n = NodePool_Next(n)) TakeSurface((CursorRecord *)n);
    // Image, hot spot, position and visibility are all sent again, from the values kept in the
    // record.
    if (s.current && s.current->hardware) {
        ApplyHardware(s.current);
        if (GpuDevice *d = Dev()) d->ShowCursor(s.current->visible);
    }
}

int IsFullScreen()
{
    if (!Graphics_IsInitialised()) return 0;
    GraphicsParams p;
    Graphics_GetParams(&p);
    return !p.windowed;
}

} // namespace

int32_t Cursor_GetDefaults(CursorParams *params)
{
    int32_t tag = System_GetModuleTag("Cursor.cpp");
    if (params) {
        params->count = 1;
        params->tag = tag;
    }
    return tag;
}

int Cursor_Init(CursorParams *params)
{
    if (s.initialised) Cursor_DeInit();
    memset(&s, 0, sizeof s);
    if (params) s.params = *params;
    else Cursor_GetDefaults(&s.params);
    if (s.params.count <= 0) s.params.count = 1;
    uint32_t count = (uint32_t)s.params.count;
    s.memory = Heap_Alloc(count * (uint32_t)sizeof(CursorRecord));
    if (!s.memory) return 1;
    memset(s.memory, 0, count * sizeof(CursorRecord));
    NodePool_Init(&s.pool, count, sizeof(CursorRecord), s.memory, 0);
    Destruct_Push(Destruct_GetMainStack(), Cursor_DeInit);
    System_AddDeviceHooks(OnDeviceLost, OnDeviceReset);
    s.initialised = 1;
    return 0;
}

// Hooks go before the records they walk, and initialised stays set until the loop ends because
// Cursor_Destroy needs it. The pointer count survives the clear, so it still matches what was last
// shown.
void Cursor_DeInit()
{
    if (!s.initialised) return;
    System_RemoveDeviceHooks(OnDeviceLost, OnDeviceReset);
    while (void *n = NodePool_First(&s.pool)) Cursor_Destroy((CursorRecord *)n);
    Heap_Free(s.memory);
    int32_t pointer = s.pointerCount;
    memset(&s, 0, sizeof s);
    s.pointerCount = pointer;
}

int Cursor_IsInitialised() { return s.initialised; }

// Only the texture pointer is stored, so the texture must outlive the cursor.
CursorRecord *Cursor_Create(TextureRecord *texture, int32_t hotX, int32_t hotY)
{
    if (!s.initialised || !texture) return nullptr;
    CursorRecord *c = (CursorRecord *)NodePool_Alloc(&s.pool, nullptr);
    if (!c) return nullptr;
    // Preserve the pool's link across the clear.
    CursorRecord *link = c->next;
    memset(c, 0, sizeof *c);
    c->next = link;
    c->hotX = hotX;
    c->hotY = hotY;
    c->texture = texture;
    c->hardware = texture->format == GPU_FMT_A8R8G8B8;
    TakeSurface(c);
    return c;
}

void Cursor_Destroy(CursorRecord *c)
{
    if (!c || !s.initialised) return;
    // Drop the current pointer first, so later calls cannot reach a freed record.
    if (s.current == c) s.current = nullptr;
    ReleaseSurface(c);
    NodePool_Free(&s.pool, c);
}

// Selecting the current cursor again does nothing. A hardware cursor is sent to the device and
// given the last requested visibility.
void Cursor_Select(CursorRecord *c)
{
    if (!s.initialised || c == s.current) return;
    s.current = c;
    if (c && c->hardware) {
        ApplyHardware(c);
        Cursor_Show(s.wish);
    }
}

CursorRecord *Cursor_GetCurrent() { return s.current; }

// With no current cursor, reports the last request instead.
int Cursor_IsVisible() { return s.current ? s.current->visible : s.wish; }

void Cursor_SetPosition(int32_t x, int32_t y)
{
    if (!s.current) return;
    s.current->x = x;
    s.current->y = y;
    if (s.current->hardware)
        if (GpuDevice *d = Dev()) d->SetCursorPosition(x, y, 1);
}

void Cursor_GetPosition(int32_t *x, int32_t *y)
{
    if (x) *x = s.current ? s.current->x : 0;
    if (y) *y = s.current ? s.current->y : 0;
}

// Returns 0 for a hardware cursor, or for any current cursor in full screen; otherwise 1,
// including before initialisation.
int Cursor_UseSystemCursor()
{
    if (!s.initialised) return 1;
    if (s.current && (s.current->hardware || IsFullScreen())) return 0;
    return 1;
}

// Records the request even when no cursor is current. Returns the previous visibility, or 0 with
// no current cursor.
int Cursor_Show(int show)
{
    show = show ? 1 : 0;
    s.wish = show;
    if (!s.current) return 0;
    int previous = s.current->visible;
    s.current->visible = show;
    if (s.current->hardware) {
        if (GpuDevice *d = Dev()) d->ShowCursor(show);
    } else if (Cursor_UseSystemCursor() && show) {
        s.pointerCount++;
        ApplyPointer();
    } else {
        while (s.pointerCount >= 0) s.pointerCount--;
        ApplyPointer();
    }
    return previous;
}

void Cursor_Draw()
{
    CursorRecord *c = s.current;
    if (!c || !c->visible) return;
    GraphicsParams p;
    Graphics_GetParams(&p);
    // Subtracting the hot spot puts that pixel, not the sprite's corner, at the cursor position;
    // the window terms then shift the origin. With x 100, hotX 4, left 50 and client X 58, the
    // sprite starts at 88.
    float x = (float)(c->x - c->hotX + p.windowRect.left - Graphics_GetClientX());
    float y = (float)(c->y - c->hotY + p.windowRect.top - Graphics_GetClientY());
    Texture_Set(c->texture, 0);
    Blitter2DShadedSprite sprite;
    for (int i = 0; i < 4; ++i) sprite.colour[i] = 0xFFF0F0F0u;
    sprite.uLeft = 0.0f;
    sprite.uRight = 1.0f;
    sprite.vTop = 0.0f;
    sprite.vBottom = 1.0f;
    sprite.xLeft = x;
    // The whole texture is stretched over 32 by 32 units, whatever its own size.
    sprite.xRight = x + 32.0f;
    sprite.yTop = y;
    sprite.yBottom = y + 32.0f;
    sprite.z = 0.0f;
    Blitter2D_DrawShadedSprites(&sprite, 1);
}

// Sets the texture for drawing only; the current cursor keeps its own.
void Cursor_SetTexture(TextureRecord *texture) { Texture_Set(texture, 0); }

int32_t Cursor_GetPointerDisplayCount() { return s.pointerCount; }
