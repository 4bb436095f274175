/*
 * Saves the picture on the display to a numbered file: it checks for a device, makes the folder,
 * picks a name, has the texture code fill a heap buffer and writes that buffer out. The failures
 * it reports go through Fail, which logs a line and supplies the error result.
 */
#include "game/world/Screenshot.h"

#include "Core/file/File.h"
#include "Core/graphics/Graphics.h"
#include "Core/graphics/Texture.h"
#include "Core/system/FileLog.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"
#include "game/common/FileWrapper.h"

#include <cstdio>

namespace {
uint32_t Fail(const char *message, const char *name)
{
    char line[FILE_MAX_PATH + 96];
    // The message is itself the format, so it may hold at most one %s; a message without one
    // ignores the extra argument.
    std::snprintf(line, sizeof line, message, name ? name : "");
    if (FileLog_IsInitialised()) FileLog_Write(line);
    return SCREENSHOT_FAILED;
}
} // namespace

uint32_t Screenshot()
{
    if (!Graphics_GetDevice()) return Fail("Function \"Screenshot\": LPDIRECT3DDEVICE8 lpDevice is NULL.", nullptr);
    char folder[FILE_MAX_PATH];
    char name[FILE_MAX_PATH + 16];
    if (!File_GetProgramFolder(folder, (int)sizeof folder)) folder[0] = 0;
    // The names below start with the program folder, so the file root is absolute meanwhile. The
    // old root goes back before the return, after a failure too.
    int32_t previousRoot = System_GetFileRoot();
    System_SetFileRoot(FILE_ROOT_ABSOLUTE);
    std::snprintf(name, sizeof name, "%sScreenShots", folder);
    File_CreateDir(name); // an existing folder is fine
    for (int i = 0; i < 1000; i++) {
        std::snprintf(name, sizeof name, "%sScreenShots/shot%03i.bmp", folder, i);
        if (!File_Exists(name)) break;
    }
    uint8_t *bmp = nullptr;
    uint32_t size = 0;
    uint32_t result = 0;
    if (Texture_MakeScreenshotBmp(&bmp, &size) != 0) {
        result = Fail("Function \"Screenshot\": IDirect3DDevice8::GetFrontBuffer failed.", nullptr);
    } else {
        if (!FileWrapper_WriteFile(name, bmp, size))
            result = Fail("Function \"Screenshot\": The file \"%s\" could not be created.", name);
        Heap_Free(bmp);
    }
    System_SetFileRoot(previousRoot);
    return result;
}
