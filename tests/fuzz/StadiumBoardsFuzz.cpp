// The advertising boards' archive ("environ\stadia\ad.big") and the
// scoreboard's font archive ("environ\stadia\scorebrd.big") against arbitrary
// bytes: the first byte picks the archive that takes the rest (the other
// stays the build's default), then the build's default stadium pack is
// loaded with boards, updated, drawn and unloaded, which must give back
// every texture, mesh and arena byte the load took. Seeded from the build's
// default archives.
#include "Core/system/CRand.h"
#include "Core/file/INIFile.h"
#include "Core/text/Font.h"
#include "game/world/environment/Stadium.h"
#include "tests/fuzz/DataFileFuzzSupport.h"

#include <cstring>

namespace {

const char *const kFiles[2] = {"environ/stadia/ad.big", "environ/stadia/scorebrd.big"};
std::vector<uint8_t> *s_pack;

void LoadAndDraw()
{
    StadiumParams p;
    memset(&p, 0, sizeof(p));
    p.boardSet = 0;
    Stadium_Reset(&p);
    Stadium_SetSources(s_pack->data(), (uint32_t)s_pack->size(), nullptr, 0);
    CRand_Seed(11);
    Stadium_Load(0);
    Stadium_Update();
    Stadium_Cull(1);
    for (int g = 0; g < 3; ++g) Stadium_RenderGroup(g);
    Stadium_RenderSpecialSurfaces();
    Stadium_Unload();
    Stadium_FreeViews();
}

void Run(int)
{
    const DataFileFuzzBalance before = DataFileFuzz_Take();
    LoadAndDraw();
    DataFileFuzz_CheckBalance(before);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return DataFileFuzz_Entry(
        data, size, 1u << 20,
        [] { return std::vector<DataFileFuzzFile>{{kFiles[0], 160, 8191}, {kFiles[1], 160, 2039}}; },
        [] {
            INIFile_Init(nullptr);
            Font_Init(nullptr);
            s_pack = new std::vector<uint8_t>(DataFileFuzz_Seed("environ/stadia/generic/g01.b2k"));
            Run(0);
        },
        Run);
}
