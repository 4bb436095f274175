// The layout's texture packs ("hsd\g_fe.b64" and the other generic parts)
// against arbitrary bytes: the first byte picks the part whose pack takes
// the rest (the others stay the build's defaults), then the packs are
// counted as at start-up, that part's pictures loaded as a screen loads
// them, looked up, and freed, which must give back every texture and arena
// byte the load took. Seeded from the build's default packs.
#include "game/ui/layout/LayoutData.h"
#include "tests/fuzz/DataFileFuzzSupport.h"

#include <string>

namespace {

std::string PackPath(int part)
{
    char name[64];
    Layout_GetPackName(LAYOUT_PASS_GENERIC, part, name, sizeof name);
    std::string path = name;
    for (char &c : path)
        if (c == '\\') c = '/';
    return path;
}

void Run(int part)
{
    const DataFileFuzzBalance before = DataFileFuzz_Take();
    Layout_LoadTexturePacks();
    Layout_LoadTexturePack(LAYOUT_PASS_GENERIC, part);
    const int first = Layout_GetPackFirstSlot(LAYOUT_PASS_GENERIC, part);
    const int count = Layout_GetPackCount(LAYOUT_PASS_GENERIC, part);
    // A counted pack lies inside the slot table.
    if (count > 0 && (first < 0 || first + count > LAYOUT_PACK_SLOTS)) abort();
    for (int i = 0; i < count; ++i)
        if (TextureRecord *t = Layout_GetPackTexture(first + i)) Texture_GetWidth(t);
    Layout_FreeTexturePack(LAYOUT_PASS_GENERIC, part);
    for (int i = 0; i < count; ++i)
        if (Layout_GetPackTexture(first + i)) abort();
    DataFileFuzz_CheckBalance(before);
}

std::vector<DataFileFuzzFile> Files()
{
    std::vector<DataFileFuzzFile> files;
    for (int part = 0; part < LAYOUT_PACK_PARTS; ++part) files.push_back({PackPath(part), 96, 211});
    return files;
}

void WholeLoad()
{
    Layout_LoadTexturePacks();
    Layout_LoadTexturePack(LAYOUT_PASS_GENERIC, LAYOUT_PACK_FE);
    if (Layout_GetPackCount(LAYOUT_PASS_GENERIC, LAYOUT_PACK_FE) <= 0 ||
        !Layout_GetPackTexture(Layout_GetPackFirstSlot(LAYOUT_PASS_GENERIC, LAYOUT_PACK_FE)))
        abort();
    Layout_FreeTexturePack(LAYOUT_PASS_GENERIC, LAYOUT_PACK_FE);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return DataFileFuzz_Entry(data, size, 1u << 20, Files, WholeLoad, Run);
}
