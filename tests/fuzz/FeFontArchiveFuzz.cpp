// The front end's font archive ("frontend\fonts.big") against arbitrary
// bytes: every font pair loaded as the menus load them, each loaded font
// measured and drawn, then all freed, which must give back every texture and
// arena byte the load took. Seeded from the build's default font archive.
#include "Core/text/Font.h"
#include "game/ui/frontend/FeFont.h"
#include "tests/fuzz/DataFileFuzzSupport.h"

namespace {

void Run(int)
{
    const DataFileFuzzBalance before = DataFileFuzz_Take();
    FeFont_LoadAll();
    for (int32_t i = 0; i < FeFont_GetCount(); ++i) {
        FeFontEntry *e = FeFont_GetEntry(i);
        // A kept entry is a whole font under a name it can be found by.
        if (!e || !e->font || FeFont_Find(FeFont_GetEntryName(e)) == nullptr) abort();
        Font_Print(e->font, "Turfwise 2006 !?", 10.0f, 10.0f, FONT_LEFT | FONT_TOP, 0xFFFFFFFFu);
    }
    FeFont_FreeAll();
    if (FeFont_GetCount() != 0) abort();
    DataFileFuzz_CheckBalance(before);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return DataFileFuzz_Entry(
        data, size, 4u << 20, [] { return std::vector<DataFileFuzzFile>{{"frontend/fonts.big", 192, 65521}}; },
        [] {
            Font_Init(nullptr);
            if (FeFont_LoadAll() != 0 || FeFont_GetCount() == 0) abort();
            FeFont_FreeAll();
        },
        Run);
}
