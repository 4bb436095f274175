/*
 * Captures the front buffer and writes it as an uncompressed bitmap under the first unused name.
 * The steps run in a fixed order: switch the file root, pick a name, allocate the pixel block,
 * read the frame, then build the header and write the file. The chosen name is shared through one
 * static buffer, which the writer, the error messages and the name accessor all read. The previous
 * file root is put back on each path that changed it.
 */
#include "game/world/screen/Screenshot.h"

#include "Core/file/File.h"
#include "Core/graphics/Graphics.h"
#include "Core/graphics/Texture.h"
#include "Core/system/FileLog.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"
#include "game/common/DeviceAccess.h"

#include <cstdio>
#include <cstring>

namespace {
constexpr uint32_t kHeaderBytes = TEXTURE_BMP_HEADER_BYTES;
constexpr char kFolder[] = "ScreenShots";

char s_name[64];

// message is a printf format with at most one %s, filled by name. The failure code is returned so
// that a caller can log and set its result in one statement.
uint32_t Fail(const char *message, const char *name = nullptr)
{
    char line[FILE_MAX_PATH + 128];
    std::snprintf(line, sizeof line, message, name ? name : "");
    if (FileLog_IsInitialised()) FileLog_Write(line);
    return SCREENSHOT_FAILED;
}

// The first free name in the folder; false when all are taken.
bool FreeName()
{
    for (int i = 0; i < SCREENSHOT_MAX_FILES; i++) {
        // Number 7 gives "ScreenShots\shot007.bmp". The name stays in s_name for WriteFile; when
        // all are taken it holds the last one tried, number 999.
        std::snprintf(s_name, sizeof s_name, "%s\\shot%03i.bmp", kFolder, i);
        if (!File_Exists(s_name)) return true;
    }
    return false;
}

// Reads the frame into the rows of a bitmap, bottom row first, each pixel
// blue, green, red and each row padded to whole 32-bit words.
uint32_t ReadFrame(GpuDevice *d, uint8_t *pixels, uint32_t width, uint32_t height, uint32_t rowBytes)
{
    GpuSurface *surface = nullptr;
    DeviceAccess_Begin();
    if (d->CreateOffscreenPlainSurface(width, height, GPU_FMT_A8R8G8B8, GPU_POOL_SCRATCH, &surface) != GPU_OK ||
        !surface) {
        // Device access must be ended on this early exit as well as at the end of the function.
        DeviceAccess_End();
        return Fail("Function \"Screenshot\": IDirect3DDevice8::CreateImageSurface failed.");
    }
    uint32_t result = 0;
    GpuLockedBox box{};
    if (d->GetFrontBufferData(0, surface) != GPU_OK) {
        result = Fail("Function \"Screenshot\": IDirect3DDevice8::GetFrontBuffer failed.");
    } else if (d->LockSurface(surface, nullptr, &box, GPU_LOCK_READONLY) != GPU_OK || !box.bits ||
               box.rowPitch < (int32_t)(width * 4)) {
        result = Fail("Function \"Screenshot\": IDirect3DSurface9::LockRect failed.");
    } else {
        // Clears the padding bytes at the row ends, which the pixel loop never writes.
        std::memset(pixels, 0, (size_t)rowBytes * height);
        for (uint32_t y = 0; y < height; y++) {
            // A bitmap stores its bottom row first, so the source is walked upwards: with height
            // 480, output row 0 reads source row 479. The source step is the locked pitch, which
            // may be larger than width * 4.
            const uint8_t *src = (const uint8_t *)box.bits + (size_t)(height - 1 - y) * (uint32_t)box.rowPitch;
            uint8_t *dst = pixels + (size_t)y * rowBytes;
            for (uint32_t x = 0; x < width; x++) {
                // The 32-bit pixel lies in memory as blue, green, red, alpha; the first three
                // bytes already have the bitmap's order and the alpha is dropped.
                dst[x * 3 + 0] = src[x * 4 + 0];
                dst[x * 3 + 1] = src[x * 4 + 1];
                dst[x * 3 + 2] = src[x * 4 + 2];
            }
        }
        d->UnlockSurface(surface);
    }
    d->Release(surface);
    DeviceAccess_End();
    return result;
}

uint32_t WriteFile(const uint8_t *header, const uint8_t *pixels, uint32_t pixelBytes)
{
    FileHandle handle = -1;
    if (File_Open(&handle, s_name, nullptr, FILE_FLAG_WRITE | FILE_FLAG_CREATE_ALWAYS) != 0)
        return Fail("Function \"Screenshot\": The file \"%s\" could not be created.", s_name);
    uint32_t result = 0;
    if (File_Write(handle, header, kHeaderBytes) != 0 || File_Write(handle, pixels, pixelBytes) != 0)
        result = Fail("Function \"Screenshot\": Could not write all data to file \"%s\".", s_name);
    // A failed close fails the shot too, but it is logged only if no write failed before, so one
    // shot gives one message.
    if (File_Close(handle) != 0 && result == 0)
        result = Fail("Function \"Screenshot\": Could not write all data to file \"%s\".", s_name);
    return result;
}
} // namespace

uint32_t Screenshot()
{
    GpuDevice *d = Graphics_HasDevice() ? Graphics_GetDevice() : nullptr;
    if (!d) return Fail("Function \"Screenshot\": LPDIRECT3DDEVICE8 lpDevice is NULL.");
    const uint32_t width = Graphics_GetWidth(), height = Graphics_GetHeight();
    if (!width || !height) return Fail("Function \"Screenshot\": IDirect3DDevice8::CreateImageSurface failed.");

    // The program's folder may be read-only: shots go to the documents folder.
    const int32_t previousRoot = System_SetFileRoot(FILE_ROOT_USER);
    uint32_t result = 0;
    File_CreateDir(kFolder); // an existing folder is fine
    if (!FreeName()) {
        result = Fail("Function \"Screenshot\": every name up to \"%s\" is taken.", s_name);
        System_SetFileRoot(previousRoot);
        return result;
    }

    // Rounds the row up to a multiple of 4: width 641 gives 1923 bytes, padded to 1924, while 640
    // gives 1920 and needs no padding.
    const uint64_t rowBytes64 = ((uint64_t)width * 3 + 3) & ~(uint64_t)3;
    const uint64_t pixelBytes64 = rowBytes64 * height;
    // The sizes are worked out in 64 bits and checked before they are narrowed, so a huge frame
    // ends in the memory message instead of a wrapped, too small block.
    uint8_t *pixels = pixelBytes64 + kHeaderBytes <= 0x7FFFFFFFu ? (uint8_t *)Heap_Alloc((uint32_t)pixelBytes64) : nullptr;
    if (!pixels) {
        result = Fail("Function \"Screenshot\": Could not allocate memory for bitmap bits.");
    } else {
        const uint32_t rowBytes = (uint32_t)rowBytes64, pixelBytes = (uint32_t)pixelBytes64;
        result = ReadFrame(d, pixels, width, height, rowBytes);
        // The file is created only once the frame has been read, so a failed read leaves no empty
        // file behind.
        if (result == 0) {
            uint8_t header[kHeaderBytes];
            Texture_PutBmpHeader(header, width, height, pixelBytes);
            result = WriteFile(header, pixels, pixelBytes);
        }
        Heap_Free(pixels);
    }
    System_SetFileRoot(previousRoot);
    return result;
}

// Points to the shared buffer, which the next screenshot overwrites.
const char *Screenshot_GetLastName() { return s_name; }
