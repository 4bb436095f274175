// The two sides' shirt icons on the in-match screens (pause menu, score
// overlay, shoot-out board): which kit, sprite and palette belong to a side,
// which frame a kit shows, and the shirt colours in the icon's palette.
#pragma once

struct Gadget;
struct KitStrip;
struct PaletteRecord;

// Side 0 is the home team, side 1 the away team.
constexpr int KITICON_SIDES = 2;
// The palette entries of a team's two shirt colours.
constexpr int KITICON_PALETTE_Y = 10;
constexpr int KITICON_PALETTE_X = 14;
// The kit value from which the icon frames skip one (that value has no frame).
constexpr int KITICON_FRAME_SKIP = 22;

// The side's kit record, or null for a side without one (or a bad side).
const KitStrip *KitIcon_GetKit(int side);
// The side's shirt sprite name ("KitsAnim", "KitsAnim1"); null for a bad side.
const char *KitIcon_GetSprite(int side);
// The palette of the side's shirt texture, or null when the sprite or its
// texture is missing.
PaletteRecord *KitIcon_GetPalette(int side);
// The icon frame for a kit record's first value (frames start at 1, and
// KITICON_FRAME_SKIP is not a frame); no kit, or a value below 1, is frame 0.
int KitIcon_Frame(const KitStrip *kit);
// What the shoot-out board takes for a kit: its first value less one (the
// board skips the missing frame itself); 0 without a kit.
int KitIcon_BoardValue(const KitStrip *kit);
// Puts a kit's two shirt colours into an icon palette; without a kit both
// entries become colour 0. A null palette is left alone.
void KitIcon_Colour(PaletteRecord *palette, const KitStrip *kit);
// Shows one held frame of a sprite on a gadget (null gadget: nothing).
void KitIcon_ShowFrame(Gadget *g, const char *sprite, int frame);
