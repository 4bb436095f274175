// Stadium packs against arbitrary bytes: the pack walk, the INI's material
// and scoreboard keys, textures, the model chain and its sorting into
// groups, culling and drawing, then the unload, which must give back every
// texture, mesh and heap byte the load took.
#include "Core/file/INIFile.h"
#include "Core/graphics/DDS_Parser.h"
#include "Core/graphics/Palette.h"
#include "Core/scene/FModel.h"
#include "Core/scene/NodeModel.h"
#include "Core/system/Heap.h"
#include "game/world/environment/Stadium.h"
#include "tests/fuzz/support/SceneFuzzSupport.h"
#include "tools/common/BigWriter.h"
#include "tools/common/DdsWriter.h"
#include "tools/model/ModelWriter.h"

#include <cstring>
#include <string>

namespace {

void Run(const uint8_t *data, size_t size)
{
    std::vector<uint8_t> pack(data, data + size);
    StadiumPackEntries e;
    Stadium_WalkPack(pack.data(), (uint32_t)size, &e);
    const uint32_t textures = Texture_GetPoolStats()->usedCount, meshes = TSshape_GetPoolStats()->used;
    const uint32_t heap = Heap_GetStats(0, 1)->bytesInUse;
    StadiumParams p;
    memset(&p, 0, sizeof(p));
    p.boardSet = -1;
    Stadium_Reset(&p);
    Stadium_SetSources(pack.data(), (uint32_t)size, nullptr, 0);
    Stadium_Load(0);
    Stadium_Cull(1);
    for (int g = 0; g < 3; ++g) Stadium_RenderGroup(g);
    Stadium_RenderDepthMask();
    Stadium_RenderShadow();
    Stadium_RenderSpecialSurfaces();
    StadiumShadowMap shadow;
    if (Stadium_GetShadow(&shadow) && (!shadow.texels || !shadow.width || !shadow.height)) abort();
    Stadium_Unload();
    Stadium_FreeViews();
    if (Texture_GetPoolStats()->usedCount != textures || TSshape_GetPoolStats()->used != meshes ||
        Heap_GetStats(0, 1)->bytesInUse > heap)
        abort();
    GpuNull_ClearLog(Graphics_GetDevice());
}

std::string Str(const std::vector<uint8_t> &v) { return std::string(v.begin(), v.end()); }

// A small pack: two parts (one a board), a shadow layer, the INI, a
// 16-colour shadow texture and a mud texture.
std::vector<uint8_t> Seed()
{
    BlobWriter w;
    const uint32_t at[3] = {w.Alloc(80), w.Alloc(80), w.Alloc(80)};
    const uint32_t flags[3] = {0, 1u | 3u << 6, 17};
    for (int i = 0; i < 3; ++i) {
        const uint32_t mesh = ModelWriter_BlobMesh(w, ModelWriter_Pitch(2, 2, 0), "grass", TSSHAPE_LIT);
        w.PutF32(at[i] + 16, -1), w.PutF32(at[i] + 24, -1), w.PutF32(at[i] + 28, 1);
        w.PutF32(at[i] + 32, 1), w.PutF32(at[i] + 40, 1), w.PutF32(at[i] + 44, 1);
        if (i < 2) w.Pointer(at[i] + 12, at[i + 1]);
        w.Pointer(at[i] + 48, mesh);
        w.Put32(at[i] + 52, flags[i]);
    }
    uint32_t shadow[16], mud[4];
    for (uint32_t i = 0; i < 16; ++i) shadow[i] = 0xFF000000u | (i * 16) << 16;
    for (uint32_t &m : mud) m = 0xFF604020u;
    return BigWriter_Build({{"s.blb", Str(w.Finish())},
                            {"dummy.dat", "0"},
                            {"s.ini", "[default]\nalpha_val=100\n[scoreboard]\ntext_red=7\n"},
                            {"shadow.dds", Str(DdsWriter_Write(41, 4, 4, shadow, 1, 1))},
                            {"mud.dds", Str(DdsWriter_Write(21, 2, 2, mud, 1, 1))}});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SceneFuzz_Start();
    static bool seeded = false;
    if (!seeded) {
        seeded = true;
        DDS_Parser_Init(nullptr);
        Palette_Init(nullptr);
        FModel_Init(nullptr);
        NodeModel_Init(nullptr);
        INIFile_Init(nullptr);
        // The directory and the first records, byte by byte; the rest is
        // left to the fuzzer.
        std::vector<uint8_t> seed = Seed();
        // The seed itself must load whole, or the mutations test nothing.
        StadiumParams p;
        memset(&p, 0, sizeof(p));
        p.boardSet = -1;
        Stadium_Reset(&p);
        Stadium_SetSources(seed.data(), (uint32_t)seed.size(), nullptr, 0);
        StadiumShadowMap shadow;
        if (Stadium_Load(0) != STADIUM_OK || !Stadium_GetShadow(&shadow) || Stadium_GetBoardCount() != 1) abort();
        Stadium_Unload();
        Run(seed.data(), seed.size());
        for (size_t i = 0; i < 400 && i < seed.size(); ++i) {
            const uint8_t keep = seed[i];
            for (uint8_t v : {(uint8_t)0x00, (uint8_t)0xFF, (uint8_t)(keep + 1)}) {
                seed[i] = v;
                Run(seed.data(), seed.size());
            }
            seed[i] = keep;
        }
        for (size_t cut = 0; cut < seed.size(); cut += 16) Run(seed.data(), cut);
    }
    Run(data, size);
    return 0;
}
