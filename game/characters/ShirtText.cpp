/*
 * Puts a man's name and shirt number on his shirt back by two routes that share one layout.
 * Kit_LayoutShirtText must run first: it fills man->shirtText, which both routes only read.
 * Kit_RenderShirtBack draws through the graphics device into the shared viewport.
 * Kit_CreateShirtBackTexture takes a job from a fixed pool and queues it, and Kit_ComposeShirtBack
 * then letters the man's own texture on the processor and builds its mips with Kit_Downsample.
 * Both routes recolour the one number font to the kit before they print the number.
 */
#include "game/characters/ShirtText.h"

#include "Core/graphics/Palette.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/Viewport.h"
#include "Core/text/Font.h"
#include "game/characters/Kit.h"
#include "game/characters/Man.h"
#include "game/characters/TextTexture.h"
#include "game/common/FileWrapper.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr float kSize = (float)SHIRTTEXT_TARGET_SIZE;
constexpr float kCentre = kSize * 0.5f;
constexpr float kNameWidthLimit = 150.0f;
constexpr float kArcRadius = 175.0f;
constexpr uint32_t kPrintTopLeft = FONT_LEFT | FONT_TOP;       // 17
constexpr uint32_t kPrintTopCentre = FONT_HCENTRE | FONT_TOP;  // 18

// Shirt numbers 0..99 as text; 100 (and anything else) prints nothing.
struct NumberTexts {
    char text[100][3];
    NumberTexts()
    {
        for (int n = 0; n < 100; ++n) snprintf(text[n], sizeof text[n], "%d", n);
    }
};
const NumberTexts kNumbers;

// One triangle three times the target's size covers it, the texture repeating three times along it.
Blitter2DTexturedTriangle CoverTriangle()
{
    // The corners are (0, 0), (768, 0) and (0, 768). The target's far corner (256, 256) sums to
    // 512, under 768, so the whole square lies inside, and a texture coordinate of 3 at 768 puts
    // exactly one copy on the 256 units that show.
    Blitter2DTexturedTriangle t{};
    for (uint32_t &c : t.colour) c = 0xFFFFFFFFu;
    const float far = 3.0f * kSize;
    t.x[1] = far, t.u[1] = 3.0f;
    t.y[2] = far, t.v[2] = 3.0f;
    return t;
}
const Blitter2DTexturedTriangle kCover = CoverTriangle();

// Shirt backs made so far; their names count on from it.
uint32_t s_counter;

// The number font's glyph texture takes the kit's number colours unless it shows them already.
void PutNumberColours(const Kit *kit)
{
    // The number font is shared by all kits, so this must run just before a number is printed;
    // otherwise the digits keep the colours of the last kit drawn. Nothing changes when the font,
    // its palette or the kit's number palette is missing.
    const FontRecord *numbers = Kit_GetFont(SHIRTTEXT_FONT_NUMBER);
    PaletteRecord *own = numbers && numbers->texture ? Texture_GetPalette(numbers->texture) : nullptr;
    if (!own || !kit->numberPalette) return;
    const uint32_t *want = Palette_GetColours(kit->numberPalette);
    // The comparison spares a palette update when men of the same kit follow one another.
    if (memcmp(Palette_GetColours(own), want, 256 * sizeof(uint32_t)) != 0) Palette_SetEntries(own, 0, 256, want);
}

const char *NameOf(const Man *man) { return man->desc.name; }

} // namespace

const char *Kit_GetNumberText(int number) { return number >= 0 && number < 100 ? kNumbers.text[number] : ""; }

// ---- layout and drawing ---------------------------------------------------------

void Kit_LayoutShirtText(Man *man)
{
    if (!man) return;
    const Kit *kit = Man_GetKit(man);
    ManShirtText &l = man->shirtText;
    // Without a kit the layout still completes, with a name height of 26, a number height of 82
    // and a white bar.
    float nameY = kit ? (float)kit->nameHeight : 26.0f;
    l.nameFont = Kit_GetFont(SHIRTTEXT_FONT_NAME);
    l.nameFontId = SHIRTTEXT_FONT_NAME;
    float w = Font_GetStringWidth(l.nameFont, NameOf(man), nullptr);
    // A name wider than 150 units is measured again in the narrow font and set 12 units lower. The
    // second width is not tested against the limit, only used for centring.
    if (w > kNameWidthLimit) {
        l.nameFont = Kit_GetFont(SHIRTTEXT_FONT_NARROW);
        l.nameFontId = SHIRTTEXT_FONT_NARROW;
        w = Font_GetStringWidth(l.nameFont, NameOf(man), nullptr);
        nameY += 12.0f;
    }
    // Centres the text on the 256-unit width in whole units: a width of 101.7 is cut to 101, half
    // of that is 50, and the name starts at 78.
    l.nameX = (float)(128 - (int32_t)w / 2);
    l.nameY = (float)(int32_t)nameY;
    const uint32_t barColour = kit ? kit->nameColour1 : 0xFFFFFFFFu;
    for (uint32_t &c : l.nameBar.colour) c = barColour;
    // The bar takes the measured width of the name and a fixed height of 8, so a distant man shows
    // a stripe where his name would be.
    l.nameBar.xLeft = l.nameX;
    l.nameBar.xRight = l.nameX + w;
    l.nameBar.yTop = l.nameY;
    l.nameBar.yBottom = l.nameY + 8.0f;
    l.nameBar.z = 0.0f;
    const float w2 = Font_GetStringWidth(Kit_GetFont(SHIRTTEXT_FONT_NUMBER), Kit_GetNumberText(man->desc.shirtNumber), nullptr);
    l.numberX = (float)(128 - (int32_t)w2 / 2);
    l.numberY = kit ? (float)kit->numberHeight : 82.0f;
}

void Kit_RenderShirtBack(Man *man)
{
    Kit *kit = man ? Man_GetKit(man) : nullptr;
    ViewportRecord *viewport = Kit_GetShirtBackViewport();
    // Leaves before any state is touched, so an early return has no viewport or render state to
    // put back.
    if (!kit || kit->shared || !viewport) return;
    const ManShirtText &l = man->shirtText;
    ViewportRecord *previous = Viewport_GetCurrent();
    Viewport_Select(viewport);

    Texture_Set(kit->shirtBack, 0);
    // The base shirt back must replace every pixel of the previous man's picture, so depth and
    // alpha tests are kept from rejecting any of it.
    const uint32_t oldZFunc = RenderState_SetZFunc(GPU_CMP_ALWAYS);
    const uint32_t oldRef = RenderState_SetAlphaRef(0);
    RenderState_SetZWriteEnable(0);
    RenderState_SetAlphaTestEnable(0);
    Blitter2D_DrawTexturedTriangles(&kCover, 1);

    const char *name = NameOf(man);
    if (man->lod > 1) {
        Blitter2D_DrawRects(&l.nameBar, 1);
    } else if (l.nameFont) {
        const int outline = kit->nameColour2 != kit->nameColour1;
        // Pass 0 prints the outline colour one unit right and down, pass 1 one unit left and up,
        // and pass 2 the name itself on top. With equal colours the loop starts at pass 2 and
        // prints once.
        for (int pass = outline ? 0 : 2; pass < 3; ++pass) {
            const float d = pass == 0 ? 1.0f : pass == 1 ? -1.0f : 0.0f;
            const uint32_t colour = pass < 2 ? kit->nameColour2 : kit->nameColour1;
            // An arched name is centred on the middle of the target and ignores nameX; a straight
            // one starts at the nameX worked out by the layout.
            if (kit->archedName)
                Font_PrintFromRecord(l.nameFont, name, kCentre + d, l.nameY + d, kPrintTopCentre, colour, kArcRadius);
            else
                Font_Print(l.nameFont, name, l.nameX + d, l.nameY + d, kPrintTopLeft, colour);
        }
    }
    // The palette has to be in place before the print below, which uses plain white so that the
    // palette's own colours come through unchanged.
    PutNumberColours(kit);
    if (FontRecord *numbers = Kit_GetFont(SHIRTTEXT_FONT_NUMBER))
        Font_Print(numbers, Kit_GetNumberText(man->desc.shirtNumber), l.numberX, l.numberY, kPrintTopLeft,
                   0xFFFFFFFFu);

    // Depth function and alpha reference return to their saved values, while alpha test and depth
    // writes are simply switched on. The viewport goes back last, to the one selected on entry.
    RenderState_SetZFunc(oldZFunc);
    RenderState_SetAlphaRef(oldRef);
    RenderState_SetAlphaTestEnable(1);
    RenderState_SetZWriteEnable(1);
    Viewport_Select(previous);
}

namespace {

// Queued composings wait in slots of their own, one a man at most: taking
// them from the arena would let the loading screen's other work see blocks
// come and go that it never took.
ShirtBackJob s_jobs[MAN_POOL_SIZE];
bool s_jobUsed[MAN_POOL_SIZE];

ShirtBackJob *TakeJob()
{
    // Takes the first free slot; null means that all MAN_POOL_SIZE slots are still waiting, which
    // the caller must handle.
    for (int i = 0; i < MAN_POOL_SIZE; ++i)
        if (!s_jobUsed[i]) {
            s_jobUsed[i] = true;
            return &s_jobs[i];
        }
    return nullptr;
}

void GiveBackJob(ShirtBackJob *job)
{
    // The slot number is the job's distance from the start of s_jobs. A job on a caller's stack
    // lies outside the array and releases nothing.
    if (job >= s_jobs && job < s_jobs + MAN_POOL_SIZE) s_jobUsed[job - s_jobs] = false;
}

void ComposeTask(void *job) { Kit_ComposeShirtBack((ShirtBackJob *)job); }

} // namespace

TextureRecord *Kit_CreateShirtBackTexture(Man *man, Kit *kit, TextureRecord *texture)
{
    if (!man || !kit) return texture;
    char name[8];
    // The remainder keeps the name to at most five characters, so it fits the buffer with its end.
    // The counter moves on even when a texture was passed in and the name goes unused.
    snprintf(name, sizeof name, "BS%u", s_counter % 1000u);
    s_counter++;
    if (!texture) {
        // Names repeat after a thousand shirt backs; that must not refuse the texture.
        texture = Texture_Create(name, SHIRTTEXT_TARGET_SIZE, SHIRTTEXT_TARGET_SIZE, GPU_FMT_A8R8G8B8,
                                 SHIRTTEXT_LEVELS, TEXTURE_NO_COPIES | TEXTURE_ALLOW_DUPLICATE);
        if (!texture) return nullptr;
    }
    ShirtBackJob *job = TakeJob();
    if (!job) {
        // Every slot waiting: compose now rather than not at all.
        ShirtBackJob now = {man, kit, texture};
        Kit_ComposeShirtBack(&now);
        return texture;
    }
    *job = {man, kit, texture};
    // The job holds bare pointers, so man, kit and texture must stay alive until the task has run.
    // The layout and the name are read then, not now, so later changes to them show up in the
    // texture.
    FileWrapper_AddBackgroundTask(ComposeTask, job);
    return texture;
}

void Kit_ComposeShirtBack(ShirtBackJob *job)
{
    if (!job) return;
    const Man *man = job->man;
    const Kit *kit = job->kit;
    TextureRecord *t = job->texture;
    // A job with a null member draws nothing but still reaches GiveBackJob, so its slot is not
    // lost.
    if (man && kit && t) {
        const ManShirtText &l = man->shirtText;
        // The base shirt fills level 0 first, since the text is blended over what is already
        // there.
        Kit_Downsample(t, 0, kit->shirtBack, 0);
        const char *name = NameOf(man);
        // The same outline offsets as in Kit_RenderShirtBack, but the name is always set straight
        // from nameX here, without the arch or the bar.
        if (kit->nameColour2 != kit->nameColour1) {
            TextTexture_Draw(t, kSize, kSize, l.nameFont, name, l.nameX + 1.0f, l.nameY + 1.0f, kit->nameColour2);
            TextTexture_Draw(t, kSize, kSize, l.nameFont, name, l.nameX - 1.0f, l.nameY - 1.0f, kit->nameColour2);
        }
        TextTexture_Draw(t, kSize, kSize, l.nameFont, name, l.nameX, l.nameY, kit->nameColour1);
        PutNumberColours(kit);
        TextTexture_Draw(t, kSize, kSize, Kit_GetFont(SHIRTTEXT_FONT_NUMBER), Kit_GetNumberText(man->desc.shirtNumber),
                         l.numberX, l.numberY, 0xFFFFFFFFu);
        const int levels = (int)Texture_GetLevelCount(t);
        // Each level is made from the one before it, so this has to follow the lettering. Seven
        // levels of a 256 texture run 256, 128, 64 and so on down to 4.
        for (int i = 1; i < levels && i < SHIRTTEXT_LEVELS; ++i) Kit_Downsample(t, i, t, i - 1);
    }
    GiveBackJob(job);
}

// ---- box filter ---------------------------------------------------------------

int Kit_Downsample(TextureRecord *dest, int destLevel, TextureRecord *source, int sourceLevel)
{
    if (!dest || !source || sourceLevel < 0 || (uint32_t)sourceLevel >= Texture_GetLevelCount(source)) return 1;
    // A level's side is the base side halved once per level, and never less than 1.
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
    // A palettised source is read from its index data without a lock. src then stays zeroed, and
    // the unlock calls further down do nothing for it.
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
    // Index rows are packed at the level's width, while 32-bit rows follow the pitch that the lock
    // reported.
    auto read = [&](uint32_t x, uint32_t y) {
        return indices ? colours[indices[(size_t)y * sw + x]] : src.pixels[(size_t)y * src.pitch + x];
    };
    if (dw == sw && dh == sh) {
        // A straight copy (the base into level 0).
        for (uint32_t y = 0; y < dh; ++y) {
            uint32_t *out = dst.pixels + (size_t)y * dst.pitch;
            // Alpha is forced to 255 here and in the two cases below; the source's alpha is
            // dropped.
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
                // Red and blue share one word and green has its own. Four channels sum to at most
                // 1020, which needs 10 bits, so blue cannot run into red 16 bits up.
                for (uint32_t k : c) rb += k & 0x00FF00FFu, g += k & 0x0000FF00u;
                // The shift divides by four, and the mask removes the remainder bits that fall
                // into the gap below each channel. Values 10, 20, 30 and 41 sum to 101 and give
                // 25.
                out[x] = 0xFF000000u | (rb >> 2 & 0x00FF00FFu) | (g >> 2 & 0x0000FF00u);
            }
        }
    } else {
        for (uint32_t y = 0; y < dh; ++y) {
            // Integer bounds split the source without gaps or overlaps. Going from 8 pixels to 3,
            // the spans are 0 to 2, 2 to 5 and 5 to 8.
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
                // The destination is never larger than the source here, so each span holds at
                // least one pixel and n is not zero.
                const uint32_t n = (x1 - x0) * (y1 - y0);
                out[x] = 0xFF000000u | (r / n) << 16 | (g / n) << 8 | b / n;
            }
        }
    }
    TextTexture_UnlockLevel(&dst);
    TextTexture_UnlockLevel(&src);
    return 0;
}
