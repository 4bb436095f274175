/*
 * Draws the arena's live blocks as a horizontal bar over the screen, either through a cached
 * texture or as quads sent anew on every draw. All functions share the single State s. An
 * allocator hook marks it changed, and the next texture-mode draw repaints the pixels in s.image
 * and uploads them before drawing. Init must succeed before Draw does anything, and the mode
 * chosen there decides which stores exist. Block offsets are scaled by the arena's usable size, so
 * position along the bar is position in memory.
 */
#include "Core/system/HeapViewer.h"

#include "Core/graphics/Blitter2D.h"
#include "Core/graphics/Graphics.h"
#include "Core/graphics/Texture.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"

#include <cstring>

namespace {

// Both limits must stay powers of two: Rebuild clamps to them first and rounds up afterwards, and
// s.image is sized for exactly this many pixels.
constexpr uint32_t kMaxWidth = 512, kMaxHeight = 32;
constexpr uint32_t kBlockFill = 0xFF207040u, kBlockStart = 0xFF000000u, kBlockEnd = 0xFF40F0A0u;
constexpr uint32_t kTint = 0xFFF0F0F0u;
constexpr uint32_t kStripBlock = 0x8040DC70u, kStripFrame = 0x80FFFFFFu;
constexpr const char *kTextureName = "HeapViewer";

// All zero means not initialised. Only the stores of the chosen mode are set; the other mode's
// pointers stay null.
struct State {
    int initialised;
    HeapViewerParams params;
    volatile int changed;
    Blitter2DRect *blocks; // strip mode: one batch of block quads
    Blitter2DRect *frame;  // strip mode: background, frame and ticks
    uint32_t *image;       // texture mode: the pixels before upload
    TextureRecord *texture;
    uint32_t lastWidth, lastHeight;
};
State s;

// Runs inside the allocator's own calls, so it only sets a flag and leaves the drawing to
// HeapViewer_Draw.
void OnArenaChanged() { s.changed = 1; }

// Callers divide by the result, so a zero or negative scale is replaced by 1.
float XScale()
{
    float v = Blitter2D_GetXScale();
    return v > 0 ? v : 1.0f;
}
float YScale()
{
    float v = Blitter2D_GetYScale();
    return v > 0 ? v : 1.0f;
}

// Brightness grows with distance from the middle: for n = 5 the middle is 2, so i = 1 gives 128
// and i = 0 gives 255. A single pixel returns early because its middle is 0 and would be a
// divisor.
uint32_t Grey(uint32_t i, uint32_t n)
{
    // White at both ends, black at the middle.
    if (n < 2) return 0xFFFFFFFFu;
    float mid = (float)(n - 1) * 0.5f;
    float d = (float)i > mid ? (float)i - mid : mid - (float)i;
    uint32_t g = (uint32_t)(d / mid * 255.0f + 0.5f);
    if (g > 255) g = 255;
    return 0xFF000000u | g << 16 | g << 8 | g;
}

void Rebuild(uint32_t sw, uint32_t sh)
{
    float wantW = (float)sw - 2.0f * s.params.x * (float)sw, wantH = s.params.height * (float)sh;
    // The range is tested while still a float, since converting a negative or oversized value to
    // unsigned is undefined. At 1280 by 720 with the default layout, 1024 is cut to 512, and a
    // height of 18 is later rounded up to 32.
    uint32_t w = wantW < 1 ? 1 : wantW > (float)kMaxWidth ? kMaxWidth : (uint32_t)wantW;
    uint32_t h = wantH < 1 ? 1 : wantH > (float)kMaxHeight ? kMaxHeight : (uint32_t)wantH;
    w = HeapViewer_NextPowerOfTwo(w);
    h = HeapViewer_NextPowerOfTwo(h);
    memset(s.image, 0, (size_t)w * h * 4);
    const HeapStats *st = Heap_GetStats(0, 1);
    uint32_t arena = st && st->usableSize ? st->usableSize : 1;
    if (h > 2) {
        uint32_t *row = s.image + 2 * w;
        uint32_t span = w > 4 ? w - 4 : 1;
        HeapAllocationInfo info;
        for (int more = Heap_FirstAllocation(&info); more; more = Heap_NextAllocation(&info)) {
            // The product needs 64 bits: offset 0x4000000 times a span of 508 overflows 32. In an
            // arena of 0x8000000 bytes that offset lands in column 254.
            uint32_t a = (uint32_t)((uint64_t)info.offset * span / arena);
            uint32_t b = (uint32_t)(((uint64_t)info.offset + info.blockSize) * span / arena);
            if (a >= w) continue;
            // Clamped to the last column, so with a below w the fill count is at least 1 and stays
            // inside the row.
            uint32_t last = b + 1 < w ? b + 1 : w - 1;
            HeapViewer_FillWords(row, kBlockFill, a, last - a + 1);
            row[a] = kBlockStart;
            // Written after the start mark, so a block narrower than one column shows the end
            // colour.
            row[b < w ? b : w - 1] = kBlockEnd;
        }
        // Every column is the same all the way down, so row 2 is painted once and copied to the
        // rows below.
        for (uint32_t y = 3; y < h; ++y) memcpy(s.image + (size_t)y * w, row, (size_t)w * 4);
    }
    // The border goes on last because the block rows also cover the edge columns and the bottom
    // row.
    for (uint32_t y = 0; y < h; ++y) s.image[(size_t)y * w] = s.image[(size_t)y * w + w - 1] = Grey(y, h);
    for (uint32_t x = 0; x < w; ++x) s.image[x] = s.image[(size_t)(h - 1) * w + x] = Grey(x, w);

    // Made anew under the same name with the new contents.
    if (s.texture) Texture_Destroy(s.texture);
    s.texture = Texture_CreateFromImage(kTextureName, w, h, GPU_FMT_A8R8G8B8, 1, 0, s.image, w * h * 4, 0);
    if (s.texture) Texture_SetFilter(s.texture, GPU_TEXF_POINT, GPU_TEXF_POINT, GPU_TEXF_NONE);
}

void DrawTexture(uint32_t sw, uint32_t sh)
{
    if (!s.texture) return;
    float x = s.params.x * (float)sw, y = s.params.y * (float)sh;
    float w = (float)Texture_GetWidth(s.texture), h = (float)Texture_GetHeight(s.texture);
    Texture_Set(s.texture, 0);
    // Pixel positions are divided by the blitter's scale: at a scale of 2, pixel 128 is passed as
    // 64.
    Blitter2DSprite q{kTint, 0, 1, 0, 1, x / XScale(), (x + w) / XScale(), y / YScale(), (y + h) / YScale(), 0};
    Blitter2D_DrawSprites(&q, 1);
}

void DrawStrip(uint32_t sw, uint32_t sh)
{
    float xs = XScale(), ys = YScale();
    float x = s.params.x * (float)sw, y = s.params.y * (float)sh;
    float w = (float)sw - 2.0f * x, h = s.params.height * (float)sh;
    float l = x / xs, r = (x + w) / xs, t = y / ys, b = (y + h) / ys;
    Blitter2DRect back{{0x60603080u, 0x60603080u, 0x00201000u, 0x00201000u}, l, r, t, b, 0};
    Blitter2D_DrawRects(&back, 1);

    const HeapStats *st = Heap_GetStats(0, 1);
    double arena = st && st->usableSize ? (double)st->usableSize : 1.0;
    uint32_t capacity = (uint32_t)s.params.quadCapacity, n = 0;
    HeapAllocationInfo info;
    for (int more = Heap_FirstAllocation(&info); more; more = Heap_NextAllocation(&info)) {
        float a = (float)((double)info.offset / arena) * (r - l) + l;
        float e = (float)(((double)info.offset + info.blockSize) / arena) * (r - l) + l;
        const uint32_t c = kStripBlock;
        s.blocks[n++] = Blitter2DRect{{c, c, c, c}, a, e, t, b, 0};
        // Flushing as soon as the batch is full keeps n inside s.blocks. With a capacity of 1024,
        // 2500 blocks go out as 1024, 1024 and 452.
        if (n == capacity) {
            Blitter2D_DrawRects(s.blocks, (int32_t)n);
            n = 0;
        }
    }
    if (n) Blitter2D_DrawRects(s.blocks, (int32_t)n);

    // Frame (four edges) and sixteen ticks.
    const uint32_t c = kStripFrame;
    // One screen pixel in blitter units, so the lines keep their thickness at any scale.
    float px = 1.0f / xs, py = 1.0f / ys;
    int k = 0;
    s.frame[k++] = Blitter2DRect{{c, c, c, c}, l, r, t, t + py, 0};
    s.frame[k++] = Blitter2DRect{{c, c, c, c}, l, r, b - py, b, 0};
    s.frame[k++] = Blitter2DRect{{c, c, c, c}, l, l + px, t, b, 0};
    s.frame[k++] = Blitter2DRect{{c, c, c, c}, r - px, r, t, b, 0};
    // Dividing by 17 spaces the sixteen ticks evenly between the edges. With the four edges they
    // fill the 20 entries allocated in HeapViewer_Init.
    for (int i = 1; i <= 16; ++i) {
        float tx = l + (r - l) * (float)i / 17.0f;
        s.frame[k++] = Blitter2DRect{{c, c, c, c}, tx, tx + px, t, t + (b - t) * 0.5f, 0};
    }
    Blitter2D_DrawRects(s.frame, k);
}

} // namespace

int32_t HeapViewer_GetDefaults(HeapViewerParams *params)
{
    int32_t tag = System_GetModuleTag("HeapViewer.cpp");
    if (params) {
        params->x = 0.1f;
        params->y = 0.92f;
        params->height = 0.025f;
        params->drawOnMainTarget = 1;
        params->spare = 1;
        params->quadCapacity = 1024;
        params->textureMode = 1;
        params->tag = tag;
    }
    return tag;
}

int HeapViewer_Init(HeapViewerParams *params)
{
    if (s.initialised) HeapViewer_DeInit();
    memset((void *)&s, 0, sizeof s);
    if (params) s.params = *params;
    else HeapViewer_GetDefaults(&s.params);
    // DrawStrip relies on a capacity of at least 1.
    if (s.params.quadCapacity <= 0) s.params.quadCapacity = 1024;
    if (s.params.textureMode) {
        // Taken at the largest size, 65536 bytes, so a change of screen size never needs a new
        // buffer.
        s.image = (uint32_t *)Heap_Alloc(kMaxWidth * kMaxHeight * 4);
        if (!s.image) return 1;
    } else {
        s.blocks = (Blitter2DRect *)Heap_Alloc((uint32_t)s.params.quadCapacity * (uint32_t)sizeof(Blitter2DRect));
        s.frame = (Blitter2DRect *)Heap_Alloc(20 * (uint32_t)sizeof(Blitter2DRect));
        if (!s.blocks || !s.frame) {
            Heap_FreeIfNotNull(s.blocks);
            Heap_FreeIfNotNull(s.frame);
            return 1;
        }
    }
    Heap_SetAllocHook(OnArenaChanged);
    s.changed = 1;
    Destruct_Push(Destruct_GetMainStack(), HeapViewer_DeInit);
    s.initialised = 1;
    return 0;
}

void HeapViewer_DeInit()
{
    if (!s.initialised) return;
    // Removed first, so the frees below no longer call back into this state.
    Heap_SetAllocHook(nullptr);
    // The texture is left alone if the texture module has already shut down.
    if (s.texture && Texture_IsInitialised()) Texture_Destroy(s.texture);
    Heap_FreeIfNotNull(s.image);
    Heap_FreeIfNotNull(s.blocks);
    Heap_FreeIfNotNull(s.frame);
    memset((void *)&s, 0, sizeof s);
}

int HeapViewer_IsInitialised() { return s.initialised; }

void HeapViewer_SetLayout(float x, float y, float height, int drawOnMainTarget)
{
    s.params.x = x;
    s.params.y = y;
    s.params.height = height;
    s.params.drawOnMainTarget = drawOnMainTarget;
    // The texture's size depends on x and height, so a new layout needs a rebuild.
    s.changed = 1;
}

void HeapViewer_Draw()
{
    if (!s.initialised || !Graphics_HasDevice()) return;
    GpuDevice *d = Graphics_GetDevice();
    uint32_t sw = Graphics_GetWidth(), sh = Graphics_GetHeight();
    GpuSurface *saved = nullptr;
    if (s.params.drawOnMainTarget && Graphics_GetBackBuffer()) {
        if (d->GetRenderTarget(0, &saved) != GPU_OK) saved = nullptr;
        if (saved != Graphics_GetBackBuffer()) d->SetRenderTarget(0, Graphics_GetBackBuffer());
    }
    if (s.params.textureMode) {
        if (s.changed || sw != s.lastWidth || sh != s.lastHeight) {
            Rebuild(sw, sh);
            // What the rebuild itself took and gave back is no change to show.
            s.changed = 0;
            s.lastWidth = sw;
            s.lastHeight = sh;
        }
        DrawTexture(sw, sh);
    } else {
        DrawStrip(sw, sh);
    }
    // The saved target is released even when it was the back buffer and needed no restoring.
    if (saved) {
        if (saved != Graphics_GetBackBuffer()) d->SetRenderTarget(0, saved);
        d->Release(saved);
    }
}

// v & (v - 1) clears the lowest set bit: 8 leaves 0, 6 leaves 4. Zero is ruled out separately.
int HeapViewer_IsPowerOfTwo(uint32_t v) { return v && !(v & (v - 1)); }

// Zero gives 1.
uint32_t HeapViewer_NextPowerOfTwo(uint32_t v)
{
    if (HeapViewer_IsPowerOfTwo(v)) return v;
    return HeapViewer_PowerOfTwoAbove(v);
}

uint32_t HeapViewer_PowerOfTwoAbove(uint32_t v)
{
    uint32_t p = 1;
    while (v) {
        v >>= 1;
        p <<= 1;
    }
    return p; // 0 past the top bit
}

// Does no bounds check: the caller must keep start + count within the array.
void HeapViewer_FillWords(uint32_t *array, uint32_t value, uint32_t start, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) array[start + i] = value;
}
