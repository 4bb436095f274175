// The kit pictures ("kits\kits.big", the patterns by design, and
// "kits\common.big", the club list, boots and gloves) against arbitrary
// bytes: the first byte picks the archive that takes the rest (the other
// stays the build's default). The kits start up, two clubs' kits in two
// styles that load every part between them are made, rebuilt for the other
// strip and destroyed, then the kits shut down, which must give back every
// texture, palette and arena byte they took. Seeded from the build's
// default archives.
#include "Core/text/Font.h"
#include "game/characters/Kit.h"
#include "game/data/MatchInfo.h"
#include "tests/fuzz/DataFileFuzzSupport.h"

#include <cstring>

namespace {

const char *const kFiles[2] = {"kits/kits.big", "kits/common.big"};
// The files the kits read besides: fonts and the kit table.
const char *const kOthers[2] = {"kits/fonts/KitFonts.big", "worlddat/KITS.DAT"};
// The first and a later club of the default kit table.
int32_t g_teams[2];

void Run(int)
{
    const DataFileFuzzBalance before = DataFileFuzz_Take();
    Kit_Init();
    uint32_t listSize = 0;
    const char *list = Kit_GetClubList(&listSize);
    volatile char sum = 0;
    for (uint32_t i = 0; list && i < listSize; ++i) sum = (char)(sum + list[i]);
    for (const char *name : {"B_BLK", "b_orange", "GLOVWITE"})
        if (TextureRecord *t = Kit_FindCommonTexture(name)) Texture_GetWidth(t);
    // Held in memory around the builds, as a match start holds it.
    Kit_OpenArchive();
    // Between them the two styles load every part.
    for (int32_t team : g_teams)
        for (int style : {KIT_STYLE_KEEPER_LONG, KIT_STYLE_SHORT}) {
            Kit *kit = nullptr;
            if (Kit_Create(&kit, team, 0, 1, style, "HM") != 0 || !kit) abort();
            // Only the parts the style loads are made.
            for (int part = 0; part < KIT_PARTS; ++part)
                if (kit->parts[part] && !Kit_StyleLoadsPart(style, part)) abort();
            if (Kit_SetStrip(kit, 0)) Kit_Build(kit, team, "HM", style);
            Kit_Destroy(&kit);
            if (kit) abort();
        }
    Kit_CloseArchive();
    if (Kit_GetLiveCount() != 0) abort();
    Kit_Shutdown();
    DataFileFuzz_CheckBalance(before);
}

void WholeLoad()
{
    Font_Init(nullptr);
    MatchInfo_Create();
    for (const char *other : kOthers) {
        const std::vector<uint8_t> seed = DataFileFuzz_Seed(other);
        DataFileFuzz_Put(other, seed.data(), seed.size());
        if (other == kOthers[1]) {
            if (seed.size() != KIT_FILE_BYTES) abort();
            memcpy(&g_teams[0], seed.data(), 4);
            memcpy(&g_teams[1], seed.data() + 100 * KIT_RECORD_BYTES, 4);
        }
    }
    // The defaults make every part a style loads, and common pictures.
    const int reports = Kit_GetReportCount();
    Kit_Init();
    Kit *kit = nullptr;
    Kit_Create(&kit, g_teams[0], 0, 1, KIT_STYLE_LONG, "HM");
    for (int part = 0; part < KIT_PARTS; ++part)
        if (Kit_StyleLoadsPart(KIT_STYLE_LONG, part) && !kit->parts[part]) abort();
    Kit_Destroy(&kit);
    if (!Kit_FindCommonTexture("B_BLK") || Kit_GetReportCount() != reports) abort();
    Kit_Shutdown();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return DataFileFuzz_Entry(
        data, size, 1u << 20,
        [] { return std::vector<DataFileFuzzFile>{{kFiles[0], 48, 32749}, {kFiles[1], 48, 4093}}; }, WholeLoad,
        Run);
}
