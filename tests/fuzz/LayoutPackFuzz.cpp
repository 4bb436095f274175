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

void Restore(int part)
{
    const std::string path = PackPath(part);
    const std::vector<uint8_t> original = DataFileFuzz_Seed(path.c_str());
    DataFileFuzz_Put(path.c_str(), original.data(), original.size());
}

void Run(int part, const uint8_t *data, size_t size)
{
    DataFileFuzz_Put(PackPath(part).c_str(), data, size);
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
    Restore(part);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    DataFileFuzz_Start();
    static bool seeded = false;
    if (!seeded) {
        seeded = true;
        for (int part = 0; part < LAYOUT_PACK_PARTS; ++part) Restore(part);
        // The default front-end pack must load pictures, or the mutations
        // test nothing.
        Layout_LoadTexturePacks();
        Layout_LoadTexturePack(LAYOUT_PASS_GENERIC, LAYOUT_PACK_FE);
        if (Layout_GetPackCount(LAYOUT_PASS_GENERIC, LAYOUT_PACK_FE) <= 0 ||
            !Layout_GetPackTexture(Layout_GetPackFirstSlot(LAYOUT_PASS_GENERIC, LAYOUT_PACK_FE)))
            abort();
        Layout_FreeTexturePack(LAYOUT_PASS_GENERIC, LAYOUT_PACK_FE);
        for (int part = 0; part < LAYOUT_PACK_PARTS; ++part) {
            const std::string path = PackPath(part);
            DataFileFuzz_Mutations(DataFileFuzz_Seed(path.c_str()), 96, 211,
                                   [part](const uint8_t *d, size_t n) { Run(part, d, n); });
        }
    }
    if (size == 0 || size > (1u << 20)) return 0;
    Run(data[0] % LAYOUT_PACK_PARTS, data + 1, size - 1);
    return 0;
}
