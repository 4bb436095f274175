// Composing one man's own shirt back (base copied from the kit's palettised
// shirt back, name with its outline copies, number, six box-filtered mips),
// beside the textbook alternative that filters every mip straight from
// level 0 in floating point. A match composes 32 per load: the budget is
// under 2 ms each.
#include "game/characters/Kit.h"
#include "game/characters/Man.h"
#include "game/characters/TextTexture.h"

#include "Core/graphics/Blitter2D.h"
#include "Core/graphics/DDS_Parser.h"
#include "Core/graphics/Palette.h"
#include "Core/graphics/Texture.h"
#include "Core/text/Font.h"
#include "BenchEngine.h"
#include "tools/character/KitFontWriter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Rig {
    std::string folder;
    std::unique_ptr<Man> man = std::make_unique<Man>();
    Kit kit{};
    TextureRecord *target = nullptr;
};

int Start(Rig *r)
{
    char templ[] = "/tmp/twbenchXXXXXX";
    if (!mkdtemp(templ)) return 1;
    r->folder = templ;
    std::filesystem::create_directories(r->folder + "/kits/fonts");
    if (!BigWriter_WriteFile(r->folder + "/kits/fonts/KitFonts.big", BigWriter_Build(KitFontWriter_FixtureArchive())))
        return 1;
    BenchEngineParams b;
    b.dataFolder = r->folder.c_str();
    if (BenchEngine_Start(b) || Palette_Init(nullptr) || Blitter2D_Init(nullptr) || Font_Init(nullptr)) return 1;
    DDS_Parser_Init(nullptr);
    Kit_Init();
    if (!Kit_GetFont(0)) return 1;
    TextureRecord *base = Texture_Create("HMSHIR_B", 256, 256, GPU_FMT_P8, 1, 0);
    if (!base) return 1;
    uint32_t *pal = Palette_GetColours(Texture_GetPalette(base));
    for (uint32_t k = 0; k < 256; k++) pal[k] = 0xFF000000u | k << 16 | (255 - k) << 8 | (k * 7 & 0xFF);
    uint8_t *idx = (uint8_t *)Texture_GetIndexData(base, 0);
    for (uint32_t i = 0; i < 256 * 256; i++) idx[i] = (uint8_t)((i % 256) / 16 * 3 + i / 256 % 5);
    r->kit.shirtBack = base;
    r->kit.nameHeight = 26;
    r->kit.numberHeight = 82;
    Kit_SetTextColours(&r->kit, 70000, 1, 3);
    strcpy(r->man->desc.name, "VANDERSTRAATEN");
    r->man->desc.shirtNumber = 23;
    r->target = Texture_Create("BS", 256, 256, GPU_FMT_A8R8G8B8, 7, TEXTURE_NO_COPIES);
    return r->target ? 0 : 1;
}

void Stop(Rig *r)
{
    Kit_ReleaseNumberPalette(&r->kit);
    BenchEngine_Stop();
    if (!r->folder.empty()) std::filesystem::remove_all(r->folder);
}

// Lays the man out by hand: the layout asks the Man module for his kit,
// which this rig does not load.
void Layout(Rig *r)
{
    ManShirtText &l = r->man->shirtText;
    l.nameFont = Kit_GetFont(0);
    const float w = Font_GetStringWidth(l.nameFont, r->man->desc.name, nullptr);
    l.nameX = (float)(128 - (int)w / 2);
    l.nameY = 26;
    l.numberX = 120;
    l.numberY = 82;
}

// The rig with the man laid out; false (the benchmark skipped) when it
// cannot start.
bool Open(Rig *r, benchmark::State &state)
{
    if (Start(r) == 0) {
        Layout(r);
        return true;
    }
    state.SkipWithError("no rig");
    Stop(r);
    return false;
}

void BM_ComposeShirtBack(benchmark::State &state)
{
    Rig r;
    if (!Open(&r, state)) return;
    for (auto _ : state) {
        ShirtBackJob job = {r.man.get(), &r.kit, r.target};
        Kit_ComposeShirtBack(&job);
    }
    Stop(&r);
}
BENCHMARK(BM_ComposeShirtBack)->Unit(benchmark::kMicrosecond);

// The textbook alternative: the same base and text, then every mip level
// averaged in floating point straight from level 0 (each level reads all
// 65536 pixels again).
void BM_MipsFromLevelZero(benchmark::State &state)
{
    Rig r;
    if (!Open(&r, state)) return;
    const ManShirtText &l = r.man->shirtText;
    for (auto _ : state) {
        Kit_Downsample(r.target, 0, r.kit.shirtBack, 0);
        TextTexture_Draw(r.target, 256, 256, l.nameFont, r.man->desc.name, l.nameX + 1, l.nameY + 1, r.kit.nameColour2);
        TextTexture_Draw(r.target, 256, 256, l.nameFont, r.man->desc.name, l.nameX - 1, l.nameY - 1, r.kit.nameColour2);
        TextTexture_Draw(r.target, 256, 256, l.nameFont, r.man->desc.name, l.nameX, l.nameY, r.kit.nameColour1);
        TextTexture_Draw(r.target, 256, 256, Kit_GetFont(1), "23", l.numberX, l.numberY, 0xFFFFFFFFu);
        TextTextureLevel top;
        if (TextTexture_LockLevel(r.target, 0, 0, &top)) break;
        for (int level = 1; level < 7; ++level) {
            TextTextureLevel out;
            if (TextTexture_LockLevel(r.target, level, 1, &out)) break;
            const uint32_t box = 1u << level;
            for (uint32_t y = 0; y < out.height; ++y)
                for (uint32_t x = 0; x < out.width; ++x) {
                    float sum[3] = {0, 0, 0};
                    for (uint32_t yy = 0; yy < box; ++yy)
                        for (uint32_t xx = 0; xx < box; ++xx) {
                            const uint32_t c = top.pixels[(y * box + yy) * top.pitch + x * box + xx];
                            for (int ch = 0; ch < 3; ++ch) sum[ch] += (float)(c >> (8 * ch) & 0xFF);
                        }
                    const float n = (float)(box * box);
                    out.pixels[y * out.pitch + x] = 0xFF000000u | (uint32_t)(sum[2] / n) << 16 |
                                                    (uint32_t)(sum[1] / n) << 8 | (uint32_t)(sum[0] / n);
                }
            TextTexture_UnlockLevel(&out);
        }
        TextTexture_UnlockLevel(&top);
        benchmark::DoNotOptimize(top.pixels);
    }
    Stop(&r);
}
BENCHMARK(BM_MipsFromLevelZero)->Unit(benchmark::kMicrosecond);

} // namespace
