/*
 * Loads vertex programs and registers them, with the light counts each entry serves, in four
 * variant sets. A program name is mapped to its stored file name, the file is read into a heap
 * block, a shader is made from it and the block is freed. One lit program is registered many
 * times, each entry starting further into the same code and serving fewer lights. The sets sit in
 * file-level state and are handed out by index, so ShaderUtils_Init has to run before they are
 * asked for.
 */
#include "game/world/screen/ShaderUtils.h"

#include "game/common/DataReport.h"
#include "Core/file/File.h"
#include "Core/graphics/Shader.h"
#include "Core/graphics/ShaderManager.h"
#include "Core/system/FileLog.h"
#include "Core/system/Heap.h"
#include "game/common/FileWrapper.h"
#include "game/common/MemCheck.h"
#include "game/common/DeviceAccess.h"

#include <cstdio>
#include <cstring>

namespace {
// Set 0 takes 15 entries from ShaderUtils_Init: 11 variants of the light program and the 4
// programs of kSet0.
constexpr int32_t kSetCapacity[SHADERUTILS_SETS] = {24, 12, 1, 1};
constexpr int32_t kRigid = 0, kSkinned = 1;
constexpr int32_t kUnlit = 0, kLit = 1;
constexpr int32_t kSpotStep = 18, kPointStep = 13, kDirectionalStep = 3;

// Kept without its folder because ShaderUtils_AddLightVariants matches the name from its first
// character; ShaderUtils_Init adds the folder for loading only.
const char *const kLightProgram = "TSshape_Fog10D0P0S.xvu";

struct Program {
    const char *name;
    int32_t meshKind, lit, directional;
};
// The other programs of set 0, in their order.
const Program kSet0[] = {
    {"shaders\\tsshapenolight_Fog.xvu", kRigid, kUnlit, 0},
    {"shaders\\skinned_Fog1D0P0S.xvu", kSkinned, kLit, 1},
    {"shaders\\skinned_Fog3D0P0S.xvu", kSkinned, kLit, 3},
    {"Shaders\\Skinned_Fog0D0P0S.xvu", kSkinned, kLit, 0},
};
const char *const kFadeWrapProgram = "shaders\\TSshapeNoLightFadeWrap.xvu";
const char *const kFadeProgram = "shaders\\tsshapenolightfade.xvu";

struct State {
    int initialised;
    ShaderSet *sets[SHADERUTILS_SETS];
};
State s;
MemCheckSection s_initSection;
MemCheckSection s_deinitSection;

void Report(const char *text)
{
    if (FileLog_IsInitialised()) FileLog_Write(text);
}

// Returns null after reporting the file when no shader could be made. Callers pass the result
// straight on, since AddEntry and ShaderUtils_AddLightVariants both turn a null shader away.
ShaderRecord *CreateProgram(const char *name)
{
    void *code = nullptr;
    uint32_t size = 0;
    ShaderUtils_LoadShaderFile(name, &code, &size);
    ShaderRecord *shader = nullptr;
    if (code) {
        DeviceAccess_Begin();
        shader = Shader_Create(1, nullptr, 0, code, size, name);
        DeviceAccess_End();
        // The code block is only needed while the shader is being made, so it is freed whether or
        // not that worked.
        Heap_Free(code);
    }
    if (!shader) {
        char path[FILE_MAX_PATH];
        // The report names the stored file, not the name used in the code.
        ShaderUtils_MapFileName(name, path, sizeof path);
        DataReport_File("ShaderUtils", path, "refused: empty or not a shader the device takes");
    }
    return shader;
}

// One entry: {start offset, lit, directional, point, spot}; 0 when added.
int AddEntry(ShaderSet *set, ShaderRecord *shader, int32_t meshKind, int32_t lit, int32_t d, int32_t p, int32_t sp,
             int32_t offset)
{
    if (!set || !shader) return 1;
    const int32_t description[5] = {offset, lit, d, p, sp};
    return ShaderManager_AddShaders(set, shader, meshKind, description, 1);
}

bool EndsWith(const char *name, size_t length, const char *ending)
{
    // Compares exactly the last three characters, so ending has to be three characters long. Case
    // counts: "XVU" does not match "xvu".
    return length >= 3 && std::strcmp(name + length - 3, ending) == 0;
}
} // namespace

int ShaderUtils_MapFileName(const char *name, char *out, uint32_t outSize)
{
    if (!out || outSize == 0) return 1;
    // Emptied before the other checks, so a caller that ignores the result still finds a
    // terminated string.
    out[0] = 0;
    if (!name) return 1;
    const size_t length = std::strlen(name);
    // The terminator needs room too: a name of 10 characters fits only if outSize is at least 11.
    if (length + 1 > outSize) return 1;
    std::memcpy(out, name, length + 1);
    // Both endings have three letters, so the swap is made in place and the length checked above
    // still holds.
    if (EndsWith(name, length, "xvu")) std::memcpy(out + length - 3, "vso", 3);
    else if (EndsWith(name, length, "xpu")) std::memcpy(out + length - 3, "pso", 3);
    return 0;
}

void ShaderUtils_LoadShaderFile(const char *name, void **code, uint32_t *size)
{
    char path[FILE_MAX_PATH];
    if (code) *code = nullptr;
    if (size) *size = 0;
    if (ShaderUtils_MapFileName(name, path, sizeof path) != 0) {
        char line[96];
        std::snprintf(line, sizeof line, "ShaderUtils: a shader name of %u characters is too long.",
                      name ? (unsigned)std::strlen(name) : 0u);
        Report(line);
        return;
    }
    uint32_t loaded = 0;
    void *block = FileWrapper_LoadFile(path, &loaded, 1);
    // The block passes to the caller; without a place to store it, it is freed here so that asking
    // for the size alone leaks nothing.
    if (code) *code = block;
    else Heap_FreeIfNotNull(block);
    if (size) *size = loaded;
}

int ShaderUtils_AddLightVariants(ShaderSet *set, ShaderRecord *shader, const char *name)
{
    int d = 0, p = 0, sp = 0;
    // All three counts must be read. A name with a folder in front fails at the first character
    // and registers nothing.
    if (!set || !shader || !name || std::sscanf(name, "TSshape_Fog%dD%dP%dS.xvu", &d, &p, &sp) != 3) return 0;
    int added = 0;
    int32_t offset = 0;
    bool full = false;
    // Once an entry is refused, full turns the later calls into no-ops and ends the loops, so the
    // entries registered are an unbroken run from the largest variant down.
    auto add = [&](int32_t dd, int32_t pp, int32_t ss) {
        if (full) return;
        if (AddEntry(set, shader, kRigid, kLit, dd, pp, ss, offset) != 0) full = true;
        else added++;
    };
    // The offset grows by one light's step for every light dropped: spots first, then points, then
    // directionals. Counts of 2D1P1S give five entries: 2/1/1 at 0, 2/1/0 at 18, 2/0/0 at 31,
    // 1/0/0 at 34 and 0/0/0 at 37. The shipped 10D0P0S gives 11, from offset 0 to 30.
    for (int i = sp; i >= 1 && !full; i--, offset += kSpotStep) add(d, p, i);
    for (int i = p; i >= 1 && !full; i--, offset += kPointStep) add(d, i, 0);
    for (int i = d; i >= 1 && !full; i--, offset += kDirectionalStep) add(i, 0, 0);
    add(0, 0, 0);
    if (full) {
        char line[160];
        std::snprintf(line, sizeof line, "ShaderUtils: \"%.64s\" asks more variants than its set holds; %d registered.",
                      name, added);
        Report(line);
    }
    return added;
}

void ShaderUtils_Init()
{
    MemCheck_BeginSection(&s_initSection, "ShaderUtils_Init");
    // The sets come first because every registration below needs one; set 1 gets no program here.
    for (int i = 0; i < SHADERUTILS_SETS; i++) s.sets[i] = ShaderManager_CreateSet(kSetCapacity[i]);

    char path[FILE_MAX_PATH];
    std::snprintf(path, sizeof path, "shaders\\%s", kLightProgram);
    ShaderUtils_AddLightVariants(s.sets[0], CreateProgram(path), kLightProgram);
    for (const Program &program : kSet0)
        AddEntry(s.sets[0], CreateProgram(program.name), program.meshKind, program.lit, program.directional, 0, 0, 0);
    AddEntry(s.sets[2], CreateProgram(kFadeWrapProgram), kRigid, kUnlit, 0, 0, 0, 0);
    AddEntry(s.sets[3], CreateProgram(kFadeProgram), kRigid, kUnlit, 0, 0, 0, 0);
    s.initialised = 1;
    MemCheck_EndSection(&s_initSection);
}

void ShaderUtils_DeInit()
{
    MemCheck_BeginSection(&s_deinitSection, "ShaderUtils_DeInit");
    s.initialised = 0;
    MemCheck_EndSection(&s_deinitSection);
    MemCheck_IsBalanced(&s_initSection, &s_deinitSection);
}

int ShaderUtils_IsInitialised() { return s.initialised; }

int ShaderUtils_GetSet(int index, ShaderSet **set)
{
    // The result is 0 even for a bad index, so a caller has to look at the pointer it gets back.
    if (set) *set = index >= 0 && index < SHADERUTILS_SETS ? s.sets[index] : nullptr;
    return 0;
}
