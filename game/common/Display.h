// Display helpers: applying the launcher's screen mode to the graphics
// device, sizing the off-screen screen target, compressed textures from
// memory and the mouse pointer.
#pragma once
#include <cstdint>

struct GraphicsParams;
struct TextureRecord;

// Applies the launcher's display settings: a mode the adapter does not list
// falls back to 640 x 480 at 60 Hz; the device is reset only when the mode,
// the multisampling or the screen-target offsets change, and a reset that
// fails puts the previous mode back. Then (always) the default viewport
// covers the drawing area and the 2D layout scale is width / 640, height / 512.
void Display_ApplyConfig();
// Sizes the screen target of a record that uses one: at least 640 x 512,
// rounded to powers of two and/or made square as the device requires.
void Display_SizeScreenTarget(GraphicsParams *params);
// n itself when it is a power of two, else the next one up; 0 for 0.
uint32_t Display_RoundUpPow2(uint32_t n);
// Shows or hides the engine cursor when the wish changes, and tells the
// pointer hook; returns the previous wish.
int Display_SetCursorVisible(int flag);
// The front end's controller ports keep whether the mouse pointer is in use;
// they sit above this module, so the game installs the call at start-up.
typedef void (*DisplayPointerHook)(int inUse);
void Display_SetPointerInUseHook(DisplayPointerHook hook);
// 2 when the configured width is above 640 or the height above 480, else 1.
int Display_GetSizeClass();

// An image in memory for Display_CreateCompressedTexture: its size, levels
// and format kind (1 to 5: DXT1 to DXT5; anything else a palettised image).
struct DisplayImageRecord {
    const char *name;
    uint32_t width;
    uint32_t height;
    uint32_t levels;
    uint32_t kind;
    uint32_t dataSize; // bytes at the data pointer
};

// A texture from the record's pixels in DXT1..DXT5 or the palettised format.
TextureRecord *Display_CreateCompressedTexture(const DisplayImageRecord *record, const void *data, uint32_t flags);
