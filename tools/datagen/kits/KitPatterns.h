// The default kit pictures and records: part patterns drawn only in the
// three recolourable shades (palette entries 0..2, so every pixel takes the
// team's colours), boots and gloves in the colours their names say, and
// KITS.DAT records copied from the world's club records.
#pragma once
#include "tools/character/KitWriter.h"

#include <cstdint>
#include <string>
#include <vector>

// Shirt designs 0 plain, 1 stripes, 2 hoops, 3 halves, 4 sash, 5 quarters;
// shorts designs 1 plain, 2 side stripes, 3 trimmed, 4 hooped hem, and up
// to 10 as variations; socks design 1 with a turned-down top.
constexpr int KITGEN_SHIRT_DESIGNS = 6;
constexpr int KITGEN_SHORTS_DESIGNS = 10;

// The shade index 0..2 of a pattern pixel (x across, y down, size x size).
int KitGen_Shade(int part, int design, int x, int y, int size);
// The palettised picture of a part and design (palette entries 0..2 the
// shades, in that order, and nothing else used).
std::vector<uint8_t> KitGen_Pattern(int part, int design);
// "kits\kits.big": the glove, socks, shorts designs 1..10 (entries 3..22)
// and shirt designs 0..5 (entries 24..77); entry 23 (a shorts design 11
// half) repeats design 10's right leg so every entry is a picture.
std::vector<BigWriterEntry> KitGen_KitArchive();
// "kits\common.big": the club list, "BOOT", "GLOVE", the ten boots and six
// gloves, each in its named colour.
std::vector<BigWriterEntry> KitGen_CommonArchive(const std::string &clubList);
uint32_t KitGen_BootColour(int colour);  // 0..9, 10 the default boot
uint32_t KitGen_GloveColour(int colour); // 0..5, 6 the default glove
// A KITS.DAT record from a 236-byte club record: the home kit block is the
// first strip, the away block the second.
KitWriterRecord KitGen_Record(const uint8_t *club);
