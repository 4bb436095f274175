/*
 * Brings the graphics modules up one after another on an OpenGL device, then answers questions
 * about the back buffer by copying it into system memory. The width and height kept here, set by
 * GlFixture_Start or GlFixture_Adopt, size the copy, the bitmap and the bounds checks, so one of
 * the two must run before a read. The pixel, bitmap and green patch calls all build on
 * GlFixture_ReadBackBuffer.
 */
#include "tests/support/GlFixture.h"

#include <algorithm>

#include "Core/graphics/Blitter2D.h"
#include "Core/graphics/Graphics.h"
#include "Core/graphics/Palette.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Shader.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/Viewport.h"

#include <dlfcn.h>
#include <link.h>

#include <filesystem>
#include <fstream>

namespace {

uint32_t g_width = 0, g_height = 0;

// Gives back 1 so that a failed step can set the message and leave in one statement.
int Fail(std::string *error, const char *what)
{
    if (error) *error = what;
    return 1;
}

// Keeps every library loaded now (the GL and EGL drivers the window brought
// in) mapped until the process ends. The drivers keep blocks of their own to
// the end; once the window's shut-down unloads them, the leak check sees
// those blocks come from an unknown module, which no suppression can name.
int PinLoadedLibrary(struct dl_phdr_info *info, size_t, void *)
{
    // RTLD_NOLOAD opens nothing new and only finds a library already mapped; RTLD_NODELETE then
    // makes it stay. The main program comes with an empty name and is passed over. Returning 0
    // lets the walk go on to the next library.
    if (info->dlpi_name && info->dlpi_name[0]) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

} // namespace

// The first failing step returns at once and leaves the steps before it started; the caller's
// engine stop has to take them down.
int GlFixture_Start(const GlFixtureOptions &o, std::string *error)
{
    g_width = o.width;
    g_height = o.height;
    RenderState_Init(nullptr);
    if (Shader_Init(nullptr) != 0) return Fail(error, "Shader_Init failed");
    if (o.palettes && Palette_Init(nullptr) != 0) return Fail(error, "Palette_Init failed");
    if (Texture_Init(nullptr) != 0) return Fail(error, "Texture_Init failed");
    GpuDevice *gl = GpuDevice_Create(GPU_BACKEND_GL);
    if (!gl) return Fail(error, "no OpenGL device (is SDL_VIDEODRIVER=offscreen set?)");
    Graphics_UseDeviceObject(gl);
    if (Graphics_CreateDirect3D() != 0) return Fail(error, "Graphics_CreateDirect3D failed");
    GraphicsParams p;
    Graphics_GetDefaults(&p);
    p.width = o.width;
    p.height = o.height;
    p.windowed = 1;
    p.windowedUsesSize = 1;
    p.depthStencilFormat = GPU_FMT_D24S8;
    p.useVertexShaders = o.shaders ? 1 : 0;
    p.usePixelShaders = o.shaders ? 1 : 0;
    if (Graphics_Init(&p) != 0) return Fail(error, "Graphics_Init failed");
    if (Viewport_Init(nullptr) != 0) return Fail(error, "Viewport_Init failed");
    if (Blitter2D_Init(nullptr) != 0) return Fail(error, "Blitter2D_Init failed");
    // The blitter's coordinates span 640 x 512 whatever the back buffer's size. At the default 160
    // x 128 both factors are 0.25, so a point at x 320 lands on pixel column 80.
    Blitter2D_SetScale((float)o.width / 640.0f, (float)o.height / 512.0f);
    Viewport_SetRect(nullptr, 0, 0, (int32_t)o.width, (int32_t)o.height);
    Viewport_Select(nullptr);
    // Comes last, when the device and window have brought their drivers in; an earlier walk would
    // miss those.
    dl_iterate_phdr(PinLoadedLibrary, nullptr);
    return 0;
}


void GlFixture_Adopt(uint32_t width, uint32_t height)
{
    g_width = width;
    g_height = height;
    dl_iterate_phdr(PinLoadedLibrary, nullptr);
}

uint32_t GlFixture_Width() { return g_width; }
uint32_t GlFixture_Height() { return g_height; }

// An empty result means there was no device, no system memory surface or no lock. Otherwise it
// holds width x height pixels without gaps, so pixel (x, y) is at y * width + x.
std::vector<uint32_t> GlFixture_ReadBackBuffer()
{
    std::vector<uint32_t> out;
    GpuDevice *d = Graphics_GetDevice();
    if (!d) return out;
    GpuSurface *sys = nullptr;
    if (d->CreateOffscreenPlainSurface(g_width, g_height, GPU_FMT_A8R8G8B8, GPU_POOL_SYSTEMMEM, &sys) != 0 || !sys)
        return out;
    d->GetRenderTargetData(Graphics_GetBackBuffer(), sys);
    GpuLockedBox box{};
    if (d->LockSurface(sys, nullptr, &box, GPU_LOCK_READONLY) == 0) {
        out.resize((size_t)g_width * g_height);
        for (uint32_t y = 0; y < g_height; ++y) {
            // The pitch counts bytes and may be more than width * 4, so each row's start is found
            // through a byte pointer before it is read as pixels.
            const uint32_t *row = (const uint32_t *)((const uint8_t *)box.bits + (size_t)y * box.rowPitch);
            for (uint32_t x = 0; x < g_width; ++x) out[(size_t)y * g_width + x] = row[x];
        }
        d->UnlockSurface(sys);
    }
    d->Release(sys);
    return out;
}

// Gives 0 for a point outside the picture and for a failed read as well, which a caller cannot
// tell from a black pixel. Each call copies the whole back buffer, so a test of many points does
// better with one GlFixture_ReadBackBuffer.
uint32_t GlFixture_Pixel(int x, int y)
{
    std::vector<uint32_t> all = GlFixture_ReadBackBuffer();
    if (all.empty() || x < 0 || y < 0 || (uint32_t)x >= g_width || (uint32_t)y >= g_height) return 0;
    return all[(size_t)y * g_width + (uint32_t)x] & 0xFFFFFFu;
}

bool GlFixture_SaveBitmap(const std::string &path)
{
    std::vector<uint32_t> all = GlFixture_ReadBackBuffer();
    if (all.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // Bitmap rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes
    // 16. The 54 bytes in front are the 14-byte file header and the 40-byte info header.
    const uint32_t row = (g_width * 3 + 3) & ~3u, size = 54 + row * g_height;
    std::vector<uint8_t> bmp(size, 0);
    // Writes the low byte first, as the bitmap header wants it, whatever the machine's own byte
    // order.
    auto put32 = [&](uint32_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bmp[at + i] = (uint8_t)(v >> (8 * i));
    };
    bmp[0] = 'B', bmp[1] = 'M';
    put32(2, size), put32(10, 54), put32(14, 40), put32(18, g_width), put32(22, g_height);
    bmp[26] = 1, bmp[28] = 24;
    put32(34, row * g_height);
    for (uint32_t y = 0; y < g_height; ++y)
        for (uint32_t x = 0; x < g_width; ++x) {
            // A bitmap with a positive height stores its bottom row first, so file row 0 takes
            // picture row height - 1. The bytes of a pixel go out as blue, green, red.
            const uint32_t c = all[(size_t)(g_height - 1 - y) * g_width + x];
            uint8_t *p = &bmp[54 + y * row + x * 3];
            p[0] = (uint8_t)c, p[1] = (uint8_t)(c >> 8), p[2] = (uint8_t)(c >> 16);
        }
    std::ofstream f(path, std::ios::binary);
    f.write((const char *)bmp.data(), (std::streamsize)bmp.size());
    return (bool)f;
}

namespace {
// Green must lead both other channels by more than 20, so grey and white fail at any brightness.
// 0x406040 passes, as 96 is more than 64 + 20; 0x405040 fails, as 80 is not.
bool GreenPoint(uint32_t rgb)
{
    const int r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
    return g > r + 20 && g > b + 20;
}
} // namespace

bool GlFixture_IsGreenPatch(const std::function<uint32_t(int x, int y)> &pixel, int width, int height, int x, int y)
{
    // kHalf is 5 / 2 * 8 = 16, with the division in whole numbers, so the offsets run -16, -8, 0,
    // 8, 16. That makes 25 points, of which 13 is the smallest majority.
    constexpr int kPoints = 5, kStep = 8, kHalf = kPoints / 2 * kStep, kMost = 13;
    if (width <= 2 * kHalf || height <= 2 * kHalf) return false;
    // Moves the centre so that the whole patch fits: at width 160, x is kept within 16 to 143. The
    // size check above ensures that the lower limit does not pass the upper one.
    x = std::min(std::max(x, kHalf), width - 1 - kHalf);
    y = std::min(std::max(y, kHalf), height - 1 - kHalf);
    int green = 0;
    for (int dy = -kHalf; dy <= kHalf; dy += kStep)
        for (int dx = -kHalf; dx <= kHalf; dx += kStep) green += GreenPoint(pixel(x + dx, y + dy));
    return green >= kMost;
}

bool GlFixture_IsGreenPatch(int x, int y)
{
    const std::vector<uint32_t> all = GlFixture_ReadBackBuffer();
    if (all.empty()) return false;
    // One read serves all 25 points. The lambda indexes without a bounds check because the patch
    // was already moved inside the picture.
    return GlFixture_IsGreenPatch([&](int px, int py) { return all[(size_t)py * g_width + (uint32_t)px] & 0xFFFFFFu; },
                                  (int)g_width, (int)g_height, x, y);
}
