#include "game/characters/ShirtText.h"

#include "Core/file/BigFile.h"
#include "Core/graphics/Palette.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/Viewport.h"
#include "Core/system/FileLog.h"
#include "Core/system/Heap.h"
#include "Core/text/Font.h"
#include "game/characters/Kit.h"
#include "game/characters/Man.h"
#include "game/characters/TextTexture.h"
#include "game/common/BigFileWrapper.h"
#include "game/common/FileTable.h"
#include "game/common/FileWrapper.h"
#include "game/common/Platform.h"
#include "game/data/WorldDb.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

constexpr FileId kFontArchive = 43; // "kits\fonts\KitFonts.big"
constexpr uint32_t kDepthFormat = 75; // D24S8
constexpr float kSize = (float)SHIRTTEXT_TARGET_SIZE;
constexpr float kCentre = kSize * 0.5f;
constexpr float kNameWidthLimit = 150.0f;
constexpr float kArcRadius = 175.0f;
constexpr uint32_t kPrintTopLeft = FONT_LEFT | FONT_TOP;       // 17
constexpr uint32_t kPrintTopCentre = FONT_HCENTRE | FONT_TOP;  // 18

constexpr uint32_t kTextColours[36] = {
    0xff0000ff, 0xfff0f0f0, 0xffff0000, 0xff00ff00, 0xff980020, 0xffa02058, 0xffc83030, 0xff000000, 0xff686868,
    0xff480888, 0xffa058d8, 0xff081890, 0xff1838b8, 0xff6088e8, 0xffa0c0e8, 0xff084020, 0xff086028, 0xff6090b0,
    0xff88d0e8, 0xff7840a0, 0xfff0f0f0, 0xffd86820, 0xffd89020, 0xffd8b820, 0xffe0e040, 0xfff0f0c0, 0xff085850,
    0xff488080, 0xff108010, 0xff48a030, 0xff604820, 0xff807048, 0xffd0d888, 0xffc9ced6, 0xff2d2d5e, 0xffff91ff,
};

// Shirt numbers 0..99 as text; 100 (and anything else) prints nothing.
struct NumberTexts {
    char text[100][3];
    NumberTexts()
    {
        for (int n = 0; n < 100; ++n) snprintf(text[n], sizeof text[n], "%d", n);
    }
};
const NumberTexts kNumbers;

struct State {
    int initialised;
    TextureRecord *target;
    ViewportRecord *viewport;
    FontRecord *fonts[SHIRTTEXT_FONTS];
    TextureRecord *glyphs[SHIRTTEXT_FONTS];
    PaletteRecord *numberFontPalette; // the number glyph texture's own palette (a reference held)
    PaletteRecord *basePalette;       // its colours as loaded
    PaletteRecord *numberColours;     // the palette whose colours the number font holds now
    Blitter2DTexturedTriangle triangle;
    uint32_t counter;
};
State s;
// Reports outlive the module's state: missing fonts are named once a run.
int s_reportCount;
int s_missingReported;
char s_lastReport[200];

void Report(const char *text)
{
    snprintf(s_lastReport, sizeof s_lastReport, "kit fonts: \"%s\" %s", FileTable_GetName(kFontArchive), text);
    s_reportCount++;
    fprintf(stderr, "%s\n", s_lastReport);
    if (FileLog_IsInitialised()) FileLog_Write(s_lastReport);
}

void MakeTarget()
{
    if (!Texture_IsInitialised()) return;
    s.target = Texture_Create("SHIRTBACK", SHIRTTEXT_TARGET_SIZE, SHIRTTEXT_TARGET_SIZE, GPU_FMT_X8R8G8B8, 1,
                              TEXTURE_RENDER_TARGET);
    if (!s.target) return;
    Platform_SetTextureFilter(s.target, 2, 1, 1);
    s.viewport = Viewport_Create();
    if (!s.viewport) return;
    Viewport_SetRenderTarget(s.viewport, s.target);
    Viewport_CreateDepthBuffer(s.viewport, SHIRTTEXT_TARGET_SIZE, SHIRTTEXT_TARGET_SIZE, kDepthFormat, 0);
    Viewport_SetRect(s.viewport, 0, 0, SHIRTTEXT_TARGET_SIZE, SHIRTTEXT_TARGET_SIZE);
}

void TakeBasePalette()
{
    PaletteRecord *own = s.glyphs[SHIRTTEXT_FONT_NUMBER] ? Texture_GetPalette(s.glyphs[SHIRTTEXT_FONT_NUMBER]) : nullptr;
    if (!own) return;
    Palette_AddRef(own);
    s.numberFontPalette = own;
    s.basePalette = Palette_Clone(own);
    s.numberColours = s.basePalette;
}

void LoadFonts()
{
    if (!Font_IsInitialised() || !Texture_IsInitialised()) return;
    if (!FileTable_Exists(kFontArchive)) {
        if (!s_missingReported) Report("missing");
        s_missingReported = 1;
        return;
    }
    uint32_t size = 0;
    uint8_t *image = (uint8_t *)FileTable_LoadFileHigh(kFontArchive, &size);
    if (!image) {
        Report("not loaded");
        return;
    }
    ShirtText_LoadFonts(image, size);
    Heap_Free(image);
}

// The number font's glyph texture takes a palette's colours unless it holds them already.
void PutNumberColours(PaletteRecord *palette)
{
    TextureRecord *t = s.glyphs[SHIRTTEXT_FONT_NUMBER];
    if (!t || !palette || s.numberColours == palette) return;
    Texture_SetPalette(t, palette);
    s.numberColours = palette;
}

uint32_t Channel(uint32_t c, int shift) { return c >> shift & 0xFF; }

uint32_t Blend(uint32_t from, uint32_t to, int i)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float a = (float)Channel(from, shift), b = (float)Channel(to, shift);
        out |= (uint32_t)(a + (b - a) * (float)i / 256.0f) << shift;
    }
    return out;
}

const char *NameOf(const Man *man) { return man->desc.name; }

} // namespace

// ---- module ---------------------------------------------------------------------

void ShirtText_Init()
{
    if (s.initialised) ShirtText_Shutdown();
    memset(&s, 0, sizeof s);
    MakeTarget();
    LoadFonts();
    // One triangle twice the target's size covers it, the texture repeating three times along it.
    Blitter2DTexturedTriangle &t = s.triangle;
    for (uint32_t &c : t.colour) c = 0xFFFFFFFFu;
    const float far = 3.0f * kSize;
    t.x[0] = 0.0f, t.y[0] = 0.0f, t.u[0] = 0.0f, t.v[0] = 0.0f;
    t.x[1] = far, t.y[1] = 0.0f, t.u[1] = 3.0f, t.v[1] = 0.0f;
    t.x[2] = 0.0f, t.y[2] = far, t.u[2] = 0.0f, t.v[2] = 3.0f;
    t.z = 0.0f;
    s.initialised = 1;
}

void ShirtText_Shutdown()
{
    if (!s.initialised) return;
    ShirtText_FreeFonts();
    if (s.viewport) Viewport_Destroy(s.viewport);
    if (s.target) Texture_Destroy(s.target);
    memset(&s, 0, sizeof s);
}

int ShirtText_LoadFonts(const void *image, uint32_t size)
{
    ShirtText_FreeFonts();
    if (!image || BigFile_MemGetCount(image, size) < 2 * SHIRTTEXT_FONTS) {
        Report("refused: fewer than six entries");
        return 0;
    }
    int loaded = 0;
    for (int k = 0; k < SHIRTTEXT_FONTS; ++k) {
        void *img = const_cast<void *>(image);
        const uint32_t descSize = BigFile_MemGetSize(image, size, 2 * k);
        const uint32_t picSize = BigFile_MemGetSize(image, size, 2 * k + 1);
        const void *desc = BigFile_MemGetData(img, size, 2 * k);
        const void *pic = BigFile_MemGetData(img, size, 2 * k + 1);
        char name[16];
        snprintf(name, sizeof name, "KitFont%d", k);
        // Named apart from any other texture, so the font owns what it loads.
        TextureRecord *t = pic && picSize ? BigFileWrapper_CreateTexture(pic, picSize, 0, nullptr, name, 0,
                                                                         TEXTURE_ALLOW_DUPLICATE)
                                          : nullptr;
        FontRecord *f = t && desc ? Font_Create(desc, descSize, t) : nullptr;
        if (!f) {
            char why[64];
            snprintf(why, sizeof why, "refused: font %d %s", k, t ? "description" : "picture");
            Report(why);
            if (t) Texture_Destroy(t);
            continue;
        }
        s.glyphs[k] = t;
        s.fonts[k] = f;
        ++loaded;
    }
    TakeBasePalette();
    for (int k : {SHIRTTEXT_FONT_NARROW, SHIRTTEXT_FONT_NAME, SHIRTTEXT_FONT_NUMBER})
        if (s.fonts[k]) Font_SetStyle(s.fonts[k], 0, 0.0f, 1.0f, 1.0f);
    return loaded;
}

void ShirtText_FreeFonts()
{
    for (int k = 0; k < SHIRTTEXT_FONTS; ++k) {
        if (s.fonts[k]) Font_Destroy(&s.fonts[k]);
        if (s.glyphs[k]) Texture_Destroy(s.glyphs[k]);
        s.glyphs[k] = nullptr;
    }
    if (s.basePalette) Palette_Release(s.basePalette);
    if (s.numberFontPalette) Palette_Release(s.numberFontPalette);
    s.basePalette = s.numberFontPalette = s.numberColours = nullptr;
}

int ShirtText_IsInitialised() { return s.initialised; }
TextureRecord *ShirtText_GetTarget() { return s.target; }
ViewportRecord *ShirtText_GetViewport() { return s.viewport; }
FontRecord *ShirtText_GetFont(int index)
{
    return index >= 0 && index < SHIRTTEXT_FONTS ? s.fonts[index] : nullptr;
}
int ShirtText_GetReportCount() { return s_reportCount; }
const char *ShirtText_GetLastReport() { return s_lastReport; }

// ---- lettering colours ----------------------------------------------------------

uint32_t Kit_GetTextColour(int index) { return index >= 0 && index < 36 ? kTextColours[index] : 0xff000000u; }

void Kit_SetTextColours(Kit *kit, int teamId, int strip, int style)
{
    if (!kit) return;
    const int keeper = style == 0 || style == 1;
    const int base = keeper ? (strip == 1 ? 13 : 17) : (strip == 1 ? 5 : 9);
    int32_t v[4];
    int unknown = 0;
    for (int i = 0; i < 4; ++i) {
        v[i] = WorldDb_GetClubKitValue(teamId, base + i);
        if (v[i] == -1) unknown = 1;
    }
    if (unknown) v[0] = 1, v[1] = 7, v[2] = 1, v[3] = 7;
    kit->numberColour1 = Kit_GetTextColour(v[0]);
    kit->numberColour2 = Kit_GetTextColour(v[1]);
    kit->nameColour1 = Kit_GetTextColour(v[2]);
    kit->nameColour2 = Kit_GetTextColour(v[3]);
    // Two clubs letter their shirts in colours outside the table.
    const int outfield = style == 3 || style == 4;
    if (teamId == 6075 && strip == 0 && outfield) {
        kit->numberColour1 = kit->numberColour2 = kit->nameColour1 = kit->nameColour2 = 0xffeeccc9u;
    } else if (teamId == 6206 && strip == 1 && outfield) {
        kit->numberColour1 = kit->nameColour1 = 0xff2b91c4u;
        kit->numberColour2 = kit->nameColour2 = 0xff1b1d34u;
    }
    const int singleNumber = kit->numberColour1 == kit->numberColour2;
    if (singleNumber) kit->numberColour2 &= 0x00FFFFFFu;
    if (kit->nameColour1 == kit->nameColour2) kit->nameColour2 &= 0x00FFFFFFu;

    if (!kit->numberPalette) kit->numberPalette = Palette_Create(1);
    if (!kit->numberPalette) return;
    uint32_t gradient[256];
    for (int i = 0; i < 256; ++i) gradient[i] = Blend(kit->numberColour2, kit->numberColour1, i);
    // Each entry of the font's palette picks its gradient colour by its red
    // byte and keeps its own alpha (a single-coloured number takes the
    // gradient's, so the outline colour vanishes).
    const uint32_t *baseColours = s.basePalette ? Palette_GetColours(s.basePalette) : nullptr;
    const int entries = !s.basePalette || Palette_GetSize(s.basePalette) == 1 ? 256 : 16;
    for (int j = 0; j < entries; ++j) {
        const uint32_t a = baseColours ? baseColours[j] : 0xFF000000u | (uint32_t)j << 16;
        const uint32_t g = gradient[Channel(a, 16)];
        const uint32_t alpha = singleNumber ? g & 0xFF000000u : a & 0xFF000000u;
        Palette_SetEntry(kit->numberPalette, j, alpha | (g & 0x00FFFFFFu));
    }
    Palette_SetDirty(kit->numberPalette);
}

void ShirtText_ReleaseKitPalette(Kit *kit)
{
    if (!kit || !kit->numberPalette) return;
    if (s.numberColours == kit->numberPalette) {
        if (s.basePalette) PutNumberColours(s.basePalette);
        else s.numberColours = nullptr;
    }
    Palette_Destroy(kit->numberPalette);
    kit->numberPalette = nullptr;
}

const char *Kit_GetNumberText(int number) { return number >= 0 && number < 100 ? kNumbers.text[number] : ""; }

// ---- layout and drawing ---------------------------------------------------------

void Kit_LayoutShirtText(Man *man)
{
    if (!man) return;
    const Kit *kit = Man_GetKit(man);
    ManShirtText &l = man->shirtText;
    float nameY = kit ? (float)kit->nameHeight : 26.0f;
    l.nameFont = s.fonts[SHIRTTEXT_FONT_NAME];
    l.nameFontId = SHIRTTEXT_FONT_NAME;
    float w = Font_GetStringWidth(l.nameFont, NameOf(man), nullptr);
    if (w > kNameWidthLimit) {
        l.nameFont = s.fonts[SHIRTTEXT_FONT_NARROW];
        l.nameFontId = SHIRTTEXT_FONT_NARROW;
        w = Font_GetStringWidth(l.nameFont, NameOf(man), nullptr);
        nameY += 12.0f;
    }
    l.nameX = (float)(128 - (int32_t)w / 2);
    l.nameY = (float)(int32_t)nameY;
    const uint32_t barColour = kit ? kit->nameColour1 : 0xFFFFFFFFu;
    for (uint32_t &c : l.nameBar.colour) c = barColour;
    l.nameBar.xLeft = l.nameX;
    l.nameBar.xRight = l.nameX + w;
    l.nameBar.yTop = l.nameY;
    l.nameBar.yBottom = l.nameY + 8.0f;
    l.nameBar.z = 0.0f;
    const float w2 = Font_GetStringWidth(s.fonts[SHIRTTEXT_FONT_NUMBER], Kit_GetNumberText(man->desc.shirtNumber), nullptr);
    l.numberX = (float)(128 - (int32_t)w2 / 2);
    l.numberY = kit ? (float)kit->numberHeight : 82.0f;
}

void Kit_RenderShirtBack(Man *man)
{
    Kit *kit = man ? Man_GetKit(man) : nullptr;
    if (!kit || kit->shared || !s.viewport) return;
    const ManShirtText &l = man->shirtText;
    ViewportRecord *previous = Viewport_GetCurrent();
    Viewport_Select(s.viewport);

    Texture_Set(kit->shirtBackTexture, 0);
    const uint32_t oldZFunc = RenderState_SetZFunc(GPU_CMP_ALWAYS);
    const uint32_t oldRef = RenderState_SetAlphaRef(0);
    RenderState_SetZWriteEnable(0);
    RenderState_SetAlphaTestEnable(0);
    Blitter2D_DrawTexturedTriangles(&s.triangle, 1);

    const char *name = NameOf(man);
    if (man->lod > 1) {
        Blitter2D_DrawRects(&l.nameBar, 1);
    } else if (l.nameFont) {
        const int outline = kit->nameColour2 != kit->nameColour1;
        for (int pass = outline ? 0 : 2; pass < 3; ++pass) {
            const float d = pass == 0 ? 1.0f : pass == 1 ? -1.0f : 0.0f;
            const uint32_t colour = pass < 2 ? kit->nameColour2 : kit->nameColour1;
            if (kit->archedName)
                Font_PrintFromRecord(l.nameFont, name, kCentre + d, l.nameY + d, kPrintTopCentre, colour, kArcRadius);
            else
                Font_Print(l.nameFont, name, l.nameX + d, l.nameY + d, kPrintTopLeft, colour);
        }
    }
    PutNumberColours(kit->numberPalette);
    if (FontRecord *numbers = s.fonts[SHIRTTEXT_FONT_NUMBER])
        Font_Print(numbers, Kit_GetNumberText(man->desc.shirtNumber), l.numberX, l.numberY, kPrintTopLeft,
                   0xFFFFFFFFu);

    RenderState_SetZFunc(oldZFunc);
    RenderState_SetAlphaRef(oldRef);
    RenderState_SetAlphaTestEnable(1);
    RenderState_SetZWriteEnable(1);
    Viewport_Select(previous);
}

namespace {
void ComposeTask(void *job) { Kit_ComposeShirtBack((ShirtBackJob *)job); }
} // namespace

TextureRecord *Kit_CreateShirtBackTexture(Man *man, Kit *kit, TextureRecord *texture)
{
    if (!man || !kit) return texture;
    char name[8];
    snprintf(name, sizeof name, "BS%u", s.counter % 1000u);
    s.counter++;
    if (!texture) {
        // Names repeat after a thousand shirt backs; that must not refuse the texture.
        texture = Texture_Create(name, SHIRTTEXT_TARGET_SIZE, SHIRTTEXT_TARGET_SIZE, GPU_FMT_A8R8G8B8,
                                 SHIRTTEXT_LEVELS, TEXTURE_NO_COPIES | TEXTURE_ALLOW_DUPLICATE);
        if (!texture) return nullptr;
    }
    ShirtBackJob *job = (ShirtBackJob *)Heap_Alloc(sizeof(ShirtBackJob));
    if (!job) return texture;
    job->man = man;
    job->kit = kit;
    job->texture = texture;
    FileWrapper_AddBackgroundTask(ComposeTask, job);
    return texture;
}

void Kit_ComposeShirtBack(ShirtBackJob *job)
{
    if (!job) return;
    const Man *man = job->man;
    const Kit *kit = job->kit;
    TextureRecord *t = job->texture;
    if (man && kit && t) {
        const ManShirtText &l = man->shirtText;
        Kit_Downsample(t, 0, kit->shirtBackTexture, 0);
        const char *name = NameOf(man);
        if (kit->nameColour2 != kit->nameColour1) {
            TextTexture_Draw(t, kSize, kSize, l.nameFont, name, l.nameX + 1.0f, l.nameY + 1.0f, kit->nameColour2);
            TextTexture_Draw(t, kSize, kSize, l.nameFont, name, l.nameX - 1.0f, l.nameY - 1.0f, kit->nameColour2);
        }
        TextTexture_Draw(t, kSize, kSize, l.nameFont, name, l.nameX, l.nameY, kit->nameColour1);
        PutNumberColours(kit->numberPalette);
        TextTexture_Draw(t, kSize, kSize, s.fonts[SHIRTTEXT_FONT_NUMBER], Kit_GetNumberText(man->desc.shirtNumber),
                         l.numberX, l.numberY, 0xFFFFFFFFu);
        const int levels = (int)Texture_GetLevelCount(t);
        for (int i = 1; i < levels && i < SHIRTTEXT_LEVELS; ++i) Kit_Downsample(t, i, t, i - 1);
    }
    Heap_Free(job);
}

// ---- box filter ---------------------------------------------------------------

int Kit_Downsample(TextureRecord *dest, int destLevel, TextureRecord *source, int sourceLevel)
{
    if (!dest || !source || sourceLevel < 0 || (uint32_t)sourceLevel >= Texture_GetLevelCount(source)) return 1;
    const uint32_t sw0 = Texture_GetWidth(source) >> sourceLevel, sh0 = Texture_GetHeight(source) >> sourceLevel;
    const uint32_t sw = sw0 ? sw0 : 1, sh = sh0 ? sh0 : 1;
    if (destLevel < 0 || (uint32_t)destLevel >= Texture_GetLevelCount(dest)) return 1;
    const uint32_t dw0 = Texture_GetWidth(dest) >> destLevel, dh0 = Texture_GetHeight(dest) >> destLevel;
    const uint32_t dw = dw0 ? dw0 : 1, dh = dh0 ? dh0 : 1;
    // Stretching up would read past the source's rows.
    if (dw > sw || dh > sh) return 1;

    const uint8_t *indices = nullptr;
    const uint32_t *colours = nullptr;
    TextTextureLevel src{};
    PaletteRecord *palette = Texture_GetPalette(source);
    if (Texture_GetSourceFormat(source) == GPU_FMT_P8 && palette && Texture_GetIndexData(source, sourceLevel)) {
        indices = (const uint8_t *)Texture_GetIndexData(source, sourceLevel);
        colours = Palette_GetColours(palette);
    } else if (TextTexture_LockLevel(source, sourceLevel, 0, &src)) {
        return 1;
    }
    TextTextureLevel dst;
    if (TextTexture_LockLevel(dest, destLevel, 1, &dst)) {
        TextTexture_UnlockLevel(&src);
        return 1;
    }
    auto read = [&](uint32_t x, uint32_t y) {
        return indices ? colours[indices[(size_t)y * sw + x]] : src.pixels[(size_t)y * src.pitch + x];
    };
    if (dw == sw && dh == sh) {
        // A straight copy (the base into level 0).
        for (uint32_t y = 0; y < dh; ++y) {
            uint32_t *out = dst.pixels + (size_t)y * dst.pitch;
            for (uint32_t x = 0; x < dw; ++x) out[x] = 0xFF000000u | read(x, y);
        }
    } else if (dw * 2 == sw && dh * 2 == sh) {
        // Halving (every mip level): four pixels a pixel, channels summed side by side.
        for (uint32_t y = 0; y < dh; ++y) {
            uint32_t *out = dst.pixels + (size_t)y * dst.pitch;
            for (uint32_t x = 0; x < dw; ++x) {
                const uint32_t c[4] = {read(2 * x, 2 * y), read(2 * x + 1, 2 * y), read(2 * x, 2 * y + 1),
                                       read(2 * x + 1, 2 * y + 1)};
                uint32_t rb = 0, g = 0;
                for (uint32_t k : c) rb += k & 0x00FF00FFu, g += k & 0x0000FF00u;
                out[x] = 0xFF000000u | (rb >> 2 & 0x00FF00FFu) | (g >> 2 & 0x0000FF00u);
            }
        }
    } else {
        for (uint32_t y = 0; y < dh; ++y) {
            const uint32_t y0 = y * sh / dh, y1 = (y + 1) * sh / dh;
            uint32_t *out = dst.pixels + (size_t)y * dst.pitch;
            for (uint32_t x = 0; x < dw; ++x) {
                const uint32_t x0 = x * sw / dw, x1 = (x + 1) * sw / dw;
                uint32_t r = 0, g = 0, b = 0;
                for (uint32_t yy = y0; yy < y1; ++yy) {
                    for (uint32_t xx = x0; xx < x1; ++xx) {
                        const uint32_t c = read(xx, yy);
                        r += c >> 16 & 0xFF;
                        g += c >> 8 & 0xFF;
                        b += c & 0xFF;
                    }
                }
                const uint32_t n = (x1 - x0) * (y1 - y0);
                out[x] = 0xFF000000u | (r / n) << 16 | (g / n) << 8 | b / n;
            }
        }
    }
    TextTexture_UnlockLevel(&dst);
    TextTexture_UnlockLevel(&src);
    return 0;
}
