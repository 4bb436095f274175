/*
 * Ties a match side to its shirt icon: the side number picks a kit record and a sprite name, and
 * the sprite's texture gives the palette to recolour. The remaining functions take a kit or gadget
 * directly, and null inputs are tolerated throughout.
 */
#include "game/screens/KitIcon.h"

#include "Core/graphics/Palette.h"
#include "Core/graphics/Texture.h"
#include "game/characters/Kit.h"
#include "game/data/WorldDb.h"
#include "game/ui/frontend/FeSprite.h"
#include "game/ui/gadgets/Gadget.h"

#include <cstdint>

namespace {
const char *const kSprites[KITICON_SIDES] = {"KitsAnim", "KitsAnim1"};

bool ValidSide(int side) { return side >= 0 && side < KITICON_SIDES; }
} // namespace

const KitStrip *KitIcon_GetKit(int side)
{
    if (!ValidSide(side)) return nullptr;
    return side == 0 ? Kit_GetTeamAColours() : Kit_GetTeamBColours();
}

const char *KitIcon_GetSprite(int side) { return ValidSide(side) ? kSprites[side] : nullptr; }

PaletteRecord *KitIcon_GetPalette(int side)
{
    if (!ValidSide(side)) return nullptr;
    FeSpriteRecord *sprite = FeSprite_Find(kSprites[side]);
    return sprite && sprite->texture ? Texture_GetPalette(sprite->texture) : nullptr;
}

int KitIcon_Frame(const KitStrip *kit)
{
    if (!kit) return 0;
    const int k = kit->shirtDesign;
    // Values from 22 up move down one more to close the gap: 21 gives frame 20 and 23 gives 21. A
    // 22 would share frame 20.
    const int frame = k < KITICON_FRAME_SKIP ? k - 1 : k - 2;
    return frame < 0 ? 0 : frame;
}

int KitIcon_BoardValue(const KitStrip *kit) { return kit ? kit->shirtDesign - 1 : 0; }

void KitIcon_Colour(PaletteRecord *palette, const KitStrip *kit)
{
    if (!palette) return;
    // Both entries are written even without a kit, so an earlier team's colours don't linger.
    const uint32_t x = kit ? WorldDb_GetKitColour(kit->shirt[0]) : 0;
    const uint32_t y = kit ? WorldDb_GetKitColour(kit->shirt[1]) : 0;
    Palette_SetEntry(palette, KITICON_PALETTE_Y, y);
    Palette_SetEntry(palette, KITICON_PALETTE_X, x);
}

void KitIcon_ShowFrame(Gadget *g, const char *sprite, int frame)
{
    if (!g) return;
    g->SetSprite(0, sprite);
    g->currentFrame = g->firstFrame = g->lastFrame = (int16_t)frame;
}
