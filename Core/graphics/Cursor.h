// Mouse cursors made from textures. A cursor whose texture is A8R8G8B8 is
// drawn by the device (a hardware cursor); any other is a software cursor,
// which can be drawn as a 32 x 32 sprite and, while windowed, leaves the
// pointer to the system.
#pragma once
#include <cstdint>

struct TextureRecord;
struct GpuSurface;

struct CursorParams {
    int32_t count; // pool size (default 1)
    int32_t tag;
};

struct CursorRecord {
    CursorRecord *next;
    int32_t hotX, hotY;
    int32_t x, y;
    int32_t hardware; // the texture's format is A8R8G8B8
    int32_t visible;  // the visibility last set while this cursor was current
    TextureRecord *texture;
    GpuSurface *surface; // the texture's top level (none while the device is lost)
};

int32_t Cursor_GetDefaults(CursorParams *params);
// Null: the defaults. 0 on success, 1 when the pool cannot be allocated.
int Cursor_Init(CursorParams *params);
void Cursor_DeInit();
int Cursor_IsInitialised();

// A hidden cursor at 0, 0; null when the pool is full or there is no texture.
CursorRecord *Cursor_Create(TextureRecord *texture, int32_t hotX, int32_t hotY);
void Cursor_Destroy(CursorRecord *cursor);
// Makes a different cursor current; a hardware cursor takes the device's
// cursor properties and the visibility last asked for.
void Cursor_Select(CursorRecord *cursor);
CursorRecord *Cursor_GetCurrent();
// The current cursor's visibility; without one, the visibility last asked for.
int Cursor_IsVisible();
// Stores the position in the current cursor (a hardware cursor moves at once).
void Cursor_SetPosition(int32_t x, int32_t y);
void Cursor_GetPosition(int32_t *x, int32_t *y);
// Shows or hides the current cursor and returns its previous visibility.
// Without a current cursor only the wish is kept, and the result is 0.
int Cursor_Show(int show);
// 1 when the system may draw its own pointer: not initialised, or no current
// cursor, or a software cursor while windowed.
int Cursor_UseSystemCursor();
// Draws the current software cursor as a sprite while it is visible.
void Cursor_Draw();
void Cursor_SetTexture(TextureRecord *texture);
// The system pointer's display count: it shows while the count is 0 or more.
int32_t Cursor_GetPointerDisplayCount();
