/*
 * Manages 256-colour ARGB tables from a fixed pool and mirrors them to numbered device palettes.
 * An edit that alters a colour sets the changed flag and raises the version; Palette_Select later
 * uploads a changed table and makes its number current. Device numbers come from one flag array
 * shared by the palettes, and a device reset marks the live records changed so that they are sent
 * again. Separately, Palette_Load copies the first colours of one texture's palette into a static
 * byte table, which the colour lookups read without needing the pool.
 */
#include "Core/graphics/Palette.h"

#include "Core/graphics/Colour.h"
#include "Core/graphics/Graphics.h"
#include "Core/graphics/Texture.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/NodePool.h"
#include "Core/system/System.h"

#include <cstring>

namespace {

// The layout drawing's colours, taken from the palette texture "ge_pal":
// four bytes red, green, blue, alpha each.
uint8_t s_colours[PALETTE_COLOURS][4];

bool ValidColour(int32_t index) { return index >= 0 && index < PALETTE_COLOURS; }

struct State {
    int initialised;
    PaletteParams params;
    NodePool pool;
    void *memory;
    uint8_t *numberUsed; // one flag per pool record; the first 256 are device numbers
};
State s;

GpuDevice *Dev() { return Graphics_HasDevice() ? Graphics_GetDevice() : nullptr; }

// The version climbs to 65536 and then restarts: 65535 becomes 65536, and 65536 becomes 1.
void BumpVersion(PaletteRecord *p)
{
    p->changed = 1;
    p->version = p->version >= 65536u ? 1u : p->version + 1u;
}

// The colours live in heap memory and outlast the device, so a flag is enough: the next
// Palette_Select sends them again.
void OnDeviceReset()
{
    for (void *n = NodePool_First(&s.pool); n; n = NodePool_Next(n)) ((PaletteRecord *)n)->changed = 1;
}

// Gives back the colours, the device number and the record, whatever the reference count is. The
// number is freed only when no other live palette carries it: if two palettes share 0, freeing one
// leaves 0 marked for the other.
void FreeRecord(PaletteRecord *p)
{
    if (p->colours) Heap_Free(p->colours);
    p->colours = nullptr;
    // A shared number (all 256 were taken) stays with the palette that marked it.
    int holders = 0;
    for (void *n = NodePool_First(&s.pool); n; n = NodePool_Next(n))
        if (n != p && ((PaletteRecord *)n)->deviceNumber == p->deviceNumber) ++holders;
    if (!holders && p->deviceNumber < 256) s.numberUsed[p->deviceNumber] = 0;
    NodePool_Free(&s.pool, p);
}

} // namespace

int32_t Palette_GetDefaults(PaletteParams *params)
{
    int32_t tag = System_GetModuleTag("Palette.cpp");
    if (params) {
        params->tag = tag;
        params->count = 256;
    }
    return tag;
}

int Palette_Init(PaletteParams *params)
{
    memset(&s, 0, sizeof s);
    if (params) s.params = *params;
    else Palette_GetDefaults(&s.params);
    // The device-number table takes one word per record and uses 256 of them.
    if (s.params.count < 256) s.params.count = 256;
    uint32_t count = (uint32_t)s.params.count;
    s.memory = Heap_Alloc(count * (uint32_t)sizeof(PaletteRecord));
    s.numberUsed = (uint8_t *)Heap_Alloc(count);
    // Either block may be missing here, so both go through the null-tolerant free before the state
    // is wiped.
    if (!s.memory || !s.numberUsed) {
        Heap_FreeIfNotNull(s.memory);
        Heap_FreeIfNotNull(s.numberUsed);
        memset(&s, 0, sizeof s);
        return 1;
    }
    memset(s.memory, 0, count * sizeof(PaletteRecord));
    memset(s.numberUsed, 0, count);
    NodePool_Init(&s.pool, count, sizeof(PaletteRecord), s.memory, 0);
    System_AddDeviceHooks(nullptr, OnDeviceReset);
    s.initialised = 1;
    Destruct_Push(Destruct_GetMainStack(), Palette_DeInit);
    return 0;
}

// The records go first, because FreeRecord still reads the pool and writes numberUsed. Each call
// takes the first record off the list, which ends the loop.
void Palette_DeInit()
{
    if (!s.initialised) return;
    System_RemoveDeviceHooks(nullptr, OnDeviceReset);
    while (void *n = NodePool_First(&s.pool)) FreeRecord((PaletteRecord *)n);
    Heap_Free(s.numberUsed);
    Heap_Free(s.memory);
    memset(&s, 0, sizeof s);
}

int Palette_IsInitialised() { return s.initialised; }

uint32_t Palette_AllocNumber()
{
    if (!s.initialised) return 0;
    for (uint32_t i = 0; i < 256; ++i)
        if (!s.numberUsed[i]) {
            s.numberUsed[i] = 1;
            return i;
        }
    return 0;
}

// The colour table is allocated before the record, so an exhausted pool only has to hand the table
// back. The number is taken last, when nothing can fail any more.
PaletteRecord *Palette_Create(int32_t sizeClass)
{
    if (!s.initialised) return nullptr;
    uint32_t *colours = (uint32_t *)Heap_Alloc(256 * 4);
    if (!colours) return nullptr;
    PaletteRecord *p = (PaletteRecord *)NodePool_Alloc(&s.pool, nullptr);
    if (!p) {
        Heap_Free(colours);
        return nullptr;
    }
    p->sizeClass = sizeClass;
    p->refCount = 1;
    p->changed = 1;
    p->version = 1;
    p->colours = colours;
    p->deviceNumber = Palette_AllocNumber();
    return p;
}

void Palette_AddRef(PaletteRecord *p)
{
    if (p) p->refCount++;
}

// The count falls before the test, so a palette with one reference is freed and p must not be used
// afterwards.
int32_t Palette_Release(PaletteRecord *p)
{
    if (!p || !s.initialised) return 0;
    if (--p->refCount > 0) return p->refCount;
    FreeRecord(p);
    return 0;
}

void Palette_Destroy(PaletteRecord *p)
{
    if (p && s.initialised) FreeRecord(p);
}

PaletteRecord *Palette_Clone(const PaletteRecord *src)
{
    if (!src) return nullptr;
    PaletteRecord *p = Palette_Create(src->sizeClass);
    if (p) memcpy(p->colours, src->colours, 256 * 4);
    return p;
}

PaletteRecord *Palette_CreateFromClut(const PaletteClut *clut)
{
    if (!clut || !clut->data || clut->first < 0 || clut->count < 0 || clut->first + clut->count > 256) return nullptr;
    PaletteRecord *p = Palette_Create(clut->kind == 4 ? 0 : 1);
    if (!p) return nullptr;
    const uint8_t *q = clut->data + 16;
    for (int32_t i = 0; i < clut->count; ++i, q += 4) {
        // Alpha 0x40 becomes 128 and 0x7F becomes 254; 0x80 and above become 255.
        uint32_t a = q[3] & 0x80 ? 255u : (uint32_t)q[3] * 2u;
        p->colours[clut->first + i] = a << 24 | (uint32_t)q[0] << 16 | (uint32_t)q[1] << 8 | q[2];
    }
    return p;
}

int32_t Palette_GetSize(const PaletteRecord *p) { return p ? p->sizeClass : 0; }
// Writing through this pointer neither sets the changed flag nor raises the version.
// Palette_SetDirty covers the upload; the version moves only through Palette_SetEntry.
uint32_t *Palette_GetColours(PaletteRecord *p) { return p ? p->colours : nullptr; }
uint32_t Palette_GetVersion(const PaletteRecord *p) { return p ? p->version : 0; }

void Palette_SetEntry(PaletteRecord *p, int32_t index, uint32_t colour)
{
    if (!p || index < 0 || index > 255) return;
    if (p->colours[index] == colour) return;
    p->colours[index] = colour;
    BumpVersion(p);
}

// Positions are checked one by one, so first = 250 with count = 10 stores six colours. The version
// rises once for each colour that differs.
void Palette_SetEntries(PaletteRecord *p, int32_t first, int32_t count, const uint32_t *colours)
{
    if (!p || !colours) return;
    for (int32_t i = 0; i < count; ++i) Palette_SetEntry(p, first + i, colours[i]);
}

// Each channel is stepped in float and cut toward zero: from 0 to 255 over first = 0 and last = 2,
// the middle entry gets 255 / 2 = 127. The difference is signed, so falling channels work too.
void Palette_SetRamp(PaletteRecord *p, int32_t first, int32_t last, uint32_t c0, uint32_t c1)
{
    if (!p || last < first) return;
    int32_t span = last - first;
    for (int32_t i = 0; i <= span; ++i) {
        uint32_t out = 0;
        for (int shift = 24; shift >= 0; shift -= 8) {
            int32_t a = (int32_t)(c0 >> shift & 0xFF), b = (int32_t)(c1 >> shift & 0xFF);
            // A one-entry ramp takes the first colour.
            int32_t step = span ? (int32_t)((float)i * (float)(b - a) / (float)span) : 0;
            out |= (uint32_t)((a + step) & 0xFF) << shift;
        }
        Palette_SetEntry(p, first + i, out);
    }
}

void Palette_SetDirty(PaletteRecord *p)
{
    if (p) p->changed = 1;
}

// Reorders each ARGB word into red, green, blue, alpha bytes. The changed flag is left alone;
// Palette_Select clears it.
void Palette_Upload(PaletteRecord *p)
{
    GpuDevice *d = Dev();
    if (!p || !d) return;
    uint8_t entries[256 * 4];
    for (int i = 0; i < 256; ++i) {
        uint32_t c = p->colours[i];
        entries[i * 4 + 0] = (uint8_t)(c >> 16);
        entries[i * 4 + 1] = (uint8_t)(c >> 8);
        entries[i * 4 + 2] = (uint8_t)c;
        entries[i * 4 + 3] = (uint8_t)(c >> 24);
    }
    d->SetPaletteEntries(p->deviceNumber, entries);
}

void Palette_Select(PaletteRecord *p, int32_t)
{
    if (!p) return;
    if (p->changed) {
        Palette_Upload(p);
        p->changed = 0;
    }
    if (GpuDevice *d = Dev()) d->SetCurrentTexturePalette(p->deviceNumber);
}

uint32_t Palette_SetAlpha(uint32_t c, uint32_t a) { return (c & 0x00FFFFFFu) | (a & 0xFF) << 24; }
uint32_t Palette_GetRed(uint32_t c) { return c >> 16 & 0xFF; }
uint32_t Palette_GetGreen(uint32_t c) { return c >> 8 & 0xFF; }
uint32_t Palette_GetBlue(uint32_t c) { return c & 0xFF; }
uint32_t Palette_GetAlpha(uint32_t c) { return c >> 24; }

void Palette_Load()
{
    TextureRecord *t = Texture_Find("ge_pal");
    PaletteRecord *p = t ? Texture_GetPalette(t) : nullptr;
    const uint32_t *colours = p ? Palette_GetColours(p) : nullptr;
    if (!colours) return;
    int32_t n = Palette_GetSize(p) == 0 ? 16 : 256;
    // Entries beyond the source table keep their earlier bytes.
    for (int32_t i = 0; i < PALETTE_COLOURS && i < n; ++i) {
        uint32_t c = colours[i];
        s_colours[i][0] = (uint8_t)(c >> 16);
        s_colours[i][1] = (uint8_t)(c >> 8);
        s_colours[i][2] = (uint8_t)c;
        s_colours[i][3] = (uint8_t)(c >> 24);
    }
}

uint8_t *Palette_GetColourBytes(int32_t index) { return ValidColour(index) ? s_colours[index] : nullptr; }

uint32_t Palette_GetColour(int32_t index)
{
    if (!ValidColour(index)) return 0;
    const uint8_t *c = s_colours[index];
    return (uint32_t)c[3] << 24 | (uint32_t)c[0] << 16 | (uint32_t)c[1] << 8 | c[2];
}

void Palette_CopyColour(uint8_t *destination, int32_t index)
{
    if (destination && ValidColour(index)) std::memcpy(destination, s_colours[index], 4);
}

uint32_t Palette_LerpColours(int32_t i, int32_t j, float t)
{
    return Colour_Lerp(Palette_GetColour(ValidColour(i) ? i : 0), Palette_GetColour(ValidColour(j) ? j : 0), t);
}
