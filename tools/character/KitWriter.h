// Writers of the kit data for fixtures and the default data: the kit table
// "worlddat\KITS.DAT" (370 records of 76 bytes), the pattern archive
// "kits\kits.big" (palettised parts whose palette entries 0..2 are the
// three recolourable shades), "kits\common.big" (club list, boots,
// gloves), and a body archive whose box bodies carry the kit slots.
#pragma once
#include "tools/character/CharacterWriter.h"

#include <cstdint>
#include <string>
#include <vector>

struct KitWriterStrip {
    int32_t shirtDesign = 1;
    int32_t shirt[3] = {7, 7, 7};
    int32_t shortsDesign = 1;
    int32_t shorts[2] = {7, 7};
    int32_t socks[2] = {7, 7};
};

struct KitWriterRecord {
    int32_t teamId = 0;
    KitWriterStrip strips[2]; // first, second
};

constexpr uint32_t KITWRITER_SHADES[3] = {0xffb4b4b4u, 0xff5a5a5au, 0xff2d2d2du};

// The 28,120-byte table; records past the list are zero.
std::vector<uint8_t> KitWriter_Table(const std::vector<KitWriterRecord> &records);
// One 76-byte record (the form a custom team carries too).
std::vector<uint8_t> KitWriter_Record(const KitWriterRecord &record);

// A part pattern (P8, size x size, two levels): the three shades first, then
// a marker colour of the design in stripes whose slope depends on the design.
std::vector<uint8_t> KitWriter_Pattern(int part, int design, uint32_t size = 16);
// The marker colour of a design (palette entry 3 of its patterns).
uint32_t KitWriter_DesignMarker(int design);
// "kits\kits.big": the glove, the socks of design 1, shorts designs
// 1..shortsDesigns and shirt designs 0..shirtDesigns - 1; `bigShirt` makes
// that shirt design's parts 32 x 32 (others 16 x 16); entries no design
// uses hold a tiny filler picture.
std::vector<BigWriterEntry> KitWriter_KitArchive(int shirtDesigns, int shortsDesigns, int bigShirt = -1);

// "kits\common.big": 0 the club list text, 1 "BOOT", 2 "GLOVE", then the
// ten boot colours and the six glove colours, each a flat picture.
std::vector<BigWriterEntry> KitWriter_CommonArchive(const std::string &clubList = "0\n");
uint32_t KitWriter_BootColour(int colour);  // 0..9; 10: "BOOT"
uint32_t KitWriter_GloveColour(int colour); // 0..5; 6: "GLOVE"

// A body of boxes for body type 0..5 and level 0..2 with the kit slots:
// "__SHIR_F", "__SHIR_B", "__COLLAR", sleeves ("__SLV_*" for the
// long-sleeved types 0 and 4, "__SLEV_*" for the others), "__SHOR_L/R",
// "__SOCK_L/R", "BOOT", and "HGGLOVE" hands for the keeper types 0..2
// ("arm_skin" hands otherwise).
CharSkinnedMesh KitWriter_KitBody(int bodyType, int level);
// The body archive of CharWriter_BodyArchive with these bodies.
std::vector<BigWriterEntry> KitWriter_BodyArchive();
