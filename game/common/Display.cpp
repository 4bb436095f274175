/*
 * Turns the loaded settings into a device mode and keeps the cursor state. Display_ApplyConfig
 * takes the wanted mode from ConfigPc, checks it, sizes the screen target, and resets the device
 * or stores the parameters for its creation. It then sets the viewport and 2D scale from the mode
 * really in use. The texture and rounding helpers keep no state; the cursor flag and its hook
 * share one static record.
 */
#include "game/common/Display.h"

#include "Core/graphics/Blitter2D.h"
#include "Core/graphics/Cursor.h"
#include "Core/graphics/Graphics.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/Viewport.h"
#include "game/common/ConfigPc.h"

namespace {

struct DisplayState {
    int32_t cursorVisible;
    DisplayPointerHook pointerInUse;
};

DisplayState s = {};

// Where a windowed game puts its client area.
constexpr int32_t kWindowLeft = 50;
constexpr int32_t kWindowTop = 20;

constexpr uint32_t kMinScreenTargetWidth = 640;
constexpr uint32_t kMinScreenTargetHeight = 512;

// A mode the adapter lists for full screen (any refresh rate when 0 is
// asked). Without a mode list (no device yet) any positive size passes.
int IsListedMode(int adapter, uint32_t width, uint32_t height, uint32_t refresh)
{
    int32_t count = Graphics_GetModeCount(adapter);
    if (count <= 0)
        return 1;
    // Null entries are skipped, and a refresh of 0 matches the first entry of the right size
    // whatever its rate.
    for (int32_t i = 0; i < count; i++) {
        const DisplayMode *mode = Graphics_GetMode(adapter, i);
        if (mode && mode->width == width && mode->height == height && (refresh == 0 || mode->refreshRate == refresh))
            return 1;
    }
    return 0;
}

// Compares the fields that Display_ApplyConfig changes directly. The derived screen target size
// and the window rectangle are left out.
int SameMode(const GraphicsParams &a, const GraphicsParams &b)
{
    return a.width == b.width && a.height == b.height && a.refreshRate == b.refreshRate &&
           a.multiSampleType == b.multiSampleType && a.multiSampleQuality == b.multiSampleQuality &&
           a.windowed == b.windowed && a.screenTargetX == b.screenTargetX && a.screenTargetY == b.screenTargetY;
}

} // namespace

TextureRecord *Display_CreateCompressedTexture(const DisplayImageRecord *record, const void *data, uint32_t flags)
{
    if (!record || !data)
        return nullptr;
    static const uint32_t kDxt[5] = {GPU_FMT_DXT1, GPU_FMT_DXT2, GPU_FMT_DXT3, GPU_FMT_DXT4, GPU_FMT_DXT5};
    // Kinds 1 to 5 index the table from 0, so kind 1 gives DXT1 and kind 5 DXT5; any other kind,
    // including 0, takes the fixed format value.
    uint32_t format = (record->kind >= 1 && record->kind <= 5) ? kDxt[record->kind - 1] : 41u;
    return Texture_CreateFromImage(record->name, record->width, record->height, format, record->levels, flags, data,
                                   record->dataSize, 0);
}

uint32_t Display_RoundUpPow2(uint32_t n)
{
    if (n == 0)
        return 0;
    // The highest set bit is isolated: for 640 it is 512, which differs from 640, so the result is
    // 1024, while 512 returns unchanged. Zero must leave earlier because __builtin_clz is
    // undefined for it.
    uint32_t high = 1u << (31 - __builtin_clz(n));
    if (high == n)
        return n;
    // Past the top bit there is no larger power of two to give.
    return high == 0x80000000u ? high : high << 1;
}

void Display_SizeScreenTarget(GraphicsParams *params)
{
    if (!params || !params->useScreenTarget)
        return;
    uint32_t w = params->width > kMinScreenTargetWidth ? params->width : kMinScreenTargetWidth;
    uint32_t h = params->height > kMinScreenTargetHeight ? params->height : kMinScreenTargetHeight;
    const GpuCaps *caps = Graphics_GetCaps();
    uint32_t textureCaps = caps ? caps->textureCaps : 0;
    int square = (textureCaps & GPU_PTEXCAPS_SQUAREONLY) != 0;
    // A device with the conditional non-power-of-two cap skips the rounding. Otherwise an 800 x
    // 600 mode gets a 1024 x 1024 target, and 640 x 480 is first raised to 640 x 512 and then
    // becomes 1024 x 512.
    if ((textureCaps & GPU_PTEXCAPS_POW2) && !(textureCaps & GPU_PTEXCAPS_NONPOW2CONDITIONAL)) {
        w = Display_RoundUpPow2(w);
        h = Display_RoundUpPow2(h);
    }
    // Squaring comes after the rounding, so the larger side is already a power of two where one is
    // required: 1024 x 512 becomes 1024 x 1024.
    if (square) {
        uint32_t side = w > h ? w : h;
        w = side;
        h = side;
    }
    params->screenTargetWidth = w;
    params->screenTargetHeight = h;
}

void Display_ApplyConfig()
{
    const DisplayConfig *display = ConfigPc_GetDisplay();
    GraphicsParams params;
    Graphics_GetParams(&params);
    const GraphicsParams previous = params;

    // A missing file or a hand-edited mode the adapter does not offer would
    // otherwise reset the device to a size it cannot show.
    uint32_t width = (uint32_t)CONFIGPC_DEFAULT_RES_X;
    uint32_t height = (uint32_t)CONFIGPC_DEFAULT_RES_Y;
    uint32_t refresh = (uint32_t)CONFIGPC_DEFAULT_REFRESH;
    // In a window any positive size is accepted, since the list describes full-screen modes. If
    // the test fails, size and refresh all stay at the defaults. That also covers a call before
    // ConfigPc_Load, when the size is still 0.
    if (display->resX > 0 && display->resY > 0 && display->refresh >= 0 &&
        (params.windowed || IsListedMode(params.adapter, (uint32_t)display->resX, (uint32_t)display->resY,
                                         (uint32_t)display->refresh))) {
        width = (uint32_t)display->resX;
        height = (uint32_t)display->resY;
        refresh = (uint32_t)display->refresh;
    }
    int32_t quality = display->multisampleQuality > 0 ? display->multisampleQuality : 0;
    // A setting of 0 turns multisampling off. Above that the type is 1 and the quality counts from
    // 0, so a setting of 3 gives type 1, quality 2.
    uint32_t sampleType = quality > 0 ? 1u : 0u;
    uint32_t sampleQuality = quality > 0 ? (uint32_t)(quality - 1) : 0u;

    // An unchanged mode skips the device reset; the viewport and 2D scale below are still set.
    if (width != params.width || height != params.height || refresh != params.refreshRate ||
        params.screenTargetX != 0 || params.screenTargetY != 0 || sampleType != params.multiSampleType ||
        sampleQuality != params.multiSampleQuality) {
        params.width = width;
        params.height = height;
        params.refreshRate = refresh;
        params.multiSampleType = sampleType;
        params.multiSampleQuality = sampleQuality;
        params.screenTargetX = 0;
        params.screenTargetY = 0;
        Display_SizeScreenTarget(&params);
        if (params.windowed) {
            // The rectangle is given by its edges, so 800 x 600 runs from (50, 20) to (850, 620).
            params.windowRect.left = kWindowLeft;
            params.windowRect.top = kWindowTop;
            params.windowRect.right = kWindowLeft + (int32_t)width;
            params.windowRect.bottom = kWindowTop + (int32_t)height;
        }
        if (Graphics_IsInitialised()) {
            if (Graphics_Reset(&params) != GRAPHICS_OK) {
                // Never run on in a half-applied mode: put the old one back
                // unless the device already kept it.
                GraphicsParams now;
                Graphics_GetParams(&now);
                if (!SameMode(now, previous)) {
                    // Graphics_Reset takes a pointer it may write through, so the const snapshot
                    // is copied first.
                    GraphicsParams restore = previous;
                    Graphics_Reset(&restore);
                }
            }
        } else {
            // No device yet: the mode is taken when it is created.
            Graphics_SetParams(&params);
        }
    }

    // The parameters are read again because the reset may have failed and left another mode than
    // the one asked for.
    GraphicsParams used;
    Graphics_GetParams(&used);
    if (Viewport_IsInitialised())
        Viewport_SetRect(nullptr, 0, 0, (int32_t)Graphics_GetWidth(), (int32_t)Graphics_GetHeight());
    // The factors are 1/640 and 1/512, so 2D drawing is laid out on a 640 x 512 grid: 1280 x 1024
    // scales by 2 both ways, and a height of 480 by 0.9375.
    Blitter2D_SetScale((float)used.width * 0.0015625f, (float)used.height * 0.001953125f);
}

int Display_SetCursorVisible(int flag)
{
    int previous = s.cursorVisible;
    flag = flag ? 1 : 0;
    if (flag != previous) {
        // Stored before the hook runs, so a hook that calls back with the same flag finds no
        // change and does not recurse. The state starts at 0, so a first call with 0 does nothing.
        s.cursorVisible = flag;
        if (s.pointerInUse)
            s.pointerInUse(flag);
        Cursor_Show(flag);
    }
    return previous;
}

void Display_SetPointerInUseHook(DisplayPointerHook hook) { s.pointerInUse = hook; }

int Display_GetSizeClass()
{
    const DisplayConfig *display = ConfigPc_GetDisplay();
    // Judges the configured size, not the mode in use: 640 x 480 gives 1, and exceeding either
    // limit, as 800 x 480 does, gives 2.
    return display->resX > 640 || display->resY > 480 ? 2 : 1;
}
