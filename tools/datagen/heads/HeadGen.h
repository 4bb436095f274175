// The default head data: the generic head archive "players\head\gen\gen.b64"
// (head models of three levels, remap list, base shape, face morph targets,
// ear, eye and face-layer pictures, the eyeball), the face skin archive
// "gen_skin.b2k" (one picture per skin index) and the hair archive
// "gen_hair.b2k" (47 styles: cap model and three pictures each).
//
// Heads, hair and eyes are modelled at half size about the head bone of the
// footballer skeleton and drawn at head size 2.0; the face looks along -z,
// where the skeleton's toes point, the man's left at +x.
// Face pictures are 256 x 128, wrapped round the head: u = 0.5 - angle / 2 pi
// (the front at the middle column), v = polar angle / pi (the crown at row 0).
#pragma once
#include "tools/character/CharacterWriter.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr int HEADGEN_EYE_A = 123, HEADGEN_EYE_B = 133; // points of the base shape
constexpr int HEADGEN_STYLES = 47;

// Level 0..2: the head mesh, slots "G_FACE_1" (face) and "HD_EAR_1" (ears),
// every vertex on the head bone. Level 0 carries the eye points at 123 and
// 133 and the crown at point 0.
CharSkinnedMesh HeadGen_Head(int level);
// Face morph target of head archive entry 8..99 over the level-0 shape
// (65..99, the animation targets, are empty).
std::vector<CharPoint> HeadGen_FaceMorph(const CharSkinnedMesh &head, int entry);
// The head archive's 164 entries in index order (158..160 empty).
std::vector<BigWriterEntry> HeadGen_HeadArchive();
// 15 face skins, entry = skin index (tone x 3 + shade).
std::vector<BigWriterEntry> HeadGen_FaceSkinArchive();
// Hair style h (0..46): the cap model on the head bone.
CharSkinnedMesh HeadGen_HairMesh(int style);
// 94 + 6 x 47 entries: models at 2h, 2h + 1; base, colour and back pictures
// at 94 + 6h, 95 + 6h, 99 + 6h; 96 + 6h..98 + 6h empty.
std::vector<BigWriterEntry> HeadGen_HairArchive();

// Read-back through the game's checks and shape conversion; empty when the
// archives hold, else what is wrong.
std::string HeadGen_CheckHeadArchive(const std::vector<uint8_t> &image);
std::string HeadGen_CheckFaceSkinArchive(const std::vector<uint8_t> &image);
std::string HeadGen_CheckHairArchive(const std::vector<uint8_t> &image);

// The custom-head presets "custom\custom.b64": "CS2.cpr".."CS81.cpr", one
// 196-byte custom player record each, and their read-back through the
// custom squads' preset look-ups.
std::vector<BigWriterEntry> HeadGen_CustomPresetArchive();
std::string HeadGen_CheckCustomPresetArchive(const std::vector<uint8_t> &image);
