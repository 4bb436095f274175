// The shirt fonts archive from arbitrary bytes: every font is either refused
// or loaded whole, text measured and drawn with whatever was loaded stays
// inside the glyph pictures and the target, and freeing the fonts gives
// back every texture they made.
#include "Core/graphics/DDS_Parser.h"
#include "Core/graphics/Palette.h"
#include "Core/text/Font.h"
#include "game/characters/Kit.h"
#include "game/characters/TextTexture.h"
#include "tests/fuzz/support/SceneFuzzSupport.h"
#include "tools/character/KitFontWriter.h"

#include <cstring>

namespace {

TextureRecord *g_target;

void Run(const uint8_t *data, size_t size)
{
    const uint32_t used = Texture_GetPoolStats()->usedCount;
    // An exact-size copy so the sanitizers see any read past the image.
    std::vector<uint8_t> image(data, data + size);
    Kit_LoadFonts(image.data(), (uint32_t)image.size());
    char text[256];
    for (int i = 0; i < 255; ++i) text[i] = (char)(i + 1);
    text[255] = 0;
    for (int k = 0; k < KIT_FONTS; ++k) {
        const FontRecord *f = Kit_GetFont(k);
        if (!f) continue;
        Font_GetStringWidth(f, text, nullptr);
        TextTexture_Draw(g_target, 64, 32, f, text, -3, -2, 0xFFFFFFFFu);
        TextTexture_Draw(g_target, 5, 3, f, "AB 07", 1, 1, 0x80FF0000u);
    }
    Kit_FreeFonts();
    if (Texture_GetPoolStats()->usedCount != used) abort();
}

void Start()
{
    static bool started = false;
    if (started) return;
    started = true;
    SceneFuzz_Start();
    if (Palette_Init(nullptr) != 0 || Font_Init(nullptr) != 0) abort();
    DDS_Parser_Init(nullptr);
    g_target = Texture_Create("fuzztarget", 64, 32, GPU_FMT_A8R8G8B8, 1, TEXTURE_NO_COPIES);
    if (!g_target) abort();
    // The fixture whole, then every change of its directory and first description's header.
    const std::vector<uint8_t> seed = BigWriter_Build(KitFontWriter_FixtureArchive());
    Run(seed.data(), seed.size());
    std::vector<uint8_t> head(seed.begin(), seed.begin() + 600);
    SceneFuzz_Mutations(head, [&](const uint8_t *d, size_t n) {
        std::vector<uint8_t> whole(seed);
        memcpy(whole.data(), d, n);
        Run(whole.data(), whole.size());
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Start();
    Run(data, size);
    return 0;
}
