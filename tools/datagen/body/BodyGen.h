// The default footballer bodies "players\body\body44.b64": low-poly
// skinned figures on the 44-bone footballer skeleton (bind pose = the
// animation bank's rest pose, centimetres, facing -z, left limbs at +x),
// made of tubes of elliptic rings, each vertex on at most three bones.
//
// A body model is one skin (the man's head goes in front of it when he is
// put together): its points are the base shape, its vertices the remap
// list names, and the nine morph targets bend it. Slot names are the
// kit's part names behind two underscores ("__SHIR_F", "__SLEV_L", ...),
// "BOOT", "HGGLOVE" on keepers' hands, and the skin slots "arm_template",
// "uppr_leg", "lowr_leg" and "neckarm_" that take the skin textures.
#pragma once
#include "tools/character/CharacterWriter.h"

#include <cstdint>
#include <string>
#include <vector>

// Body types: keepers long sleeves 0, short 1, training 2; outfield short
// sleeves 3, long 4, training 5.
constexpr int BODYGEN_TYPES = 6;
constexpr int BODYGEN_LEVELS = 3;
constexpr int BODYGEN_MORPHS = 9;
constexpr int BODYGEN_SKINS = 15;

struct BodyGenBody {
    BlobSkinnedModel model;       // one skin
    std::vector<CharPoint> shape; // its distinct positions
    std::vector<int32_t> remap;   // per vertex, its point
    std::vector<int> pointPart;   // per point, the body part it was made for
    std::vector<float> pointOut;  // per point, its outward direction (3 floats)
};

// The body of a type and level (fewer segments and rings further away).
BodyGenBody BodyGen_Body(int bodyType, int level);
// Morph target k (0..8) of a body: the points it moves, with offsets.
// 0 chest, 1 belly, 2 shoulders, 3 thighs, 4 calves, 5 arms, 6 slim
// waist, 7 back, 8 hips.
std::vector<CharPoint> BodyGen_Morph(const BodyGenBody &body, int k);
// A shadow body: the figure of a type at the far level, every slot named
// "shadow".
BlobSkinnedModel BodyGen_ShadowBody(int bodyType);
// The shadow blob: a dark disc on the ground in the texture "SHADOWBLOB".
std::vector<uint8_t> BodyGen_ShadowBlob();
// Skin picture of skin index 0..14 (tone x 3 + shade, the ear colours)
// and part 0 arm, 1 upper leg, 2 lower leg.
std::vector<uint8_t> BodyGen_SkinPicture(int skin, int part);
// The non-players' own figure of a level: slots "5a" jacket, "5b"
// trousers, "5c" sleeves, "5d" shoes, "arm_template" hands, "neckarm_"
// neck; one skin, its shape and remap list as a body's.
BodyGenBody BodyGen_NonPlayerBody(int level);
// The shape of texture set 0..7 on that figure (each set its own build).
std::vector<CharPoint> BodyGen_NonPlayerShape(int set, int level);
// The archive's 285 entries in index order.
std::vector<BigWriterEntry> BodyGen_Archive();
