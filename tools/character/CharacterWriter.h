// Writers of the footballer character archives: point-shape files (a point
// count, a size word, 8 bytes, then 16-byte points {x, y, z, index word}),
// vertex remap lists (int32 per vertex, ended by -1), palettised pictures,
// skinned models split into a model part (the pre-processed blob) and a
// vertex part (the arrays its skins name by offset), and the body archive
// laid out by entry index. The fixtures are boxes on the 44-bone footballer
// skeleton. They stand alone: no engine, no game.
#pragma once
#include "tools/common/BigWriter.h"
#include "tools/model/ModelWriter.h"

#include <cstdint>
#include <string>
#include <vector>

struct CharPoint {
    float x, y, z;
    uint32_t word; // low 16 bits: the moved point's index in a morph target
};

// A point-shape file; longHeader writes the size word 32 + 16n and 16
// trailing bytes (the other accepted form).
std::vector<uint8_t> CharWriter_PointShape(const std::vector<CharPoint> &points, bool longHeader = false);
// The list with its -1 appended.
std::vector<uint8_t> CharWriter_RemapList(const std::vector<int32_t> &remap);
// A palettised (P8) DDS picture of the ARGB pixels.
std::vector<uint8_t> CharWriter_Picture(uint32_t width, uint32_t height, const std::vector<uint32_t> &argb);
// A one-colour picture.
std::vector<uint8_t> CharWriter_FlatPicture(uint32_t width, uint32_t height, uint32_t argb);

struct CharModelParts {
    std::vector<uint8_t> model;    // the blob, skinned model first
    std::vector<uint8_t> vertices; // vertex and index arrays
};
CharModelParts CharWriter_ModelParts(const BlobSkinnedModel &model);

// The builders lay a body out facing -z, its left at +x; the files hold it
// in the model frame (toes along +x, left along +z). These turn a built
// model's skin (positions and normals) and a shape's points or a morph's
// moves into that frame; the skeleton's bones are written turned already.
BlobSkinnedModel CharWriter_TurnToModel(BlobSkinnedModel model);
std::vector<CharPoint> CharWriter_TurnPoints(std::vector<CharPoint> points);

// Builds a skinned mesh of boxes: each box bound wholly to one bone, its
// faces drawn in the named texture slot; positions are shared between the
// vertices of equal position, so the mesh has a point shape and a remap list.
struct CharBoxMesh {
    struct Box {
        int bone;
        float cx, cy, cz; // centre, model space, cm
        float sx, sy, sz;
        std::string slot;
    };
    std::vector<Box> boxes;
};

struct CharSkinnedMesh {
    BlobSkinnedModel model;       // the footballer skeleton and one skin
    std::vector<CharPoint> shape; // distinct vertex positions
    std::vector<int32_t> remap;   // per vertex, its point
};
CharSkinnedMesh CharWriter_BuildMesh(const CharBoxMesh &boxes);

// The footballer skeleton's bones for a blob (inverse bind: the bind
// position taken off).
std::vector<SkinBoneSource> CharWriter_SkeletonBones();

// A body of boxes for body type 0..5 and level 0..2: torso ("shirt"), arms
// ("arm_skin"), thighs ("uppr_leg_skin"), calves ("lowr_leg_skin"), boots
// ("boots"). Wider for the keeper types 0..2.
CharSkinnedMesh CharWriter_BoxBody(int bodyType, int level);
// Morph target k (0..8) of a body mesh: moves every point whose index is k
// modulo 9 by (k + 1) cm outwards in x.
std::vector<CharPoint> CharWriter_BodyMorph(const CharSkinnedMesh &body, int k);
// The colour of skin index 0..14 (tone x 3 + shade).
uint32_t CharWriter_SkinColour(int skin);

// The body archive's 285 entries in index order.
std::vector<BigWriterEntry> CharWriter_BodyArchive();

// The head: a sphere of 11 rings of 12 points and two poles (134 points)
// round the head bone, one vertex per point (the remap list is the
// identity). Slots "G_FACE_1" (the face texture) and "HD_EAR_1" (the ear
// texture: the last ring band).
CharSkinnedMesh CharWriter_Head();
// Face morph target of head archive entry 8..99: moves points e % 134 and
// (e + 67) % 134 up by (1 + e % 3) cm.
std::vector<CharPoint> CharWriter_HeadMorph(int entry);
// The head archive's 164 entries in index order (158..160 empty).
std::vector<BigWriterEntry> CharWriter_HeadArchive();
// A face layer picture of kind 3, 5, 6 or 7 (256 x 128): a white band,
// transparent elsewhere.
std::vector<uint8_t> CharWriter_LayerPicture(int kind, int variant);
// The face skin archive "gen_skin.b2k": entry = skin index 0..14, a 256 x
// 128 picture of the skin colour with a dark mouth.
std::vector<BigWriterEntry> CharWriter_FaceSkinArchive();
// The hair archive "gen_hair.b2k" for 47 styles (376 entries): styles 0
// and 1 have a model (a cap of boxes on the head bone) and base and colour
// pictures; style 0 also a back picture. The other styles' entries are
// empty.
std::vector<BigWriterEntry> CharWriter_HairArchive();
CharSkinnedMesh CharWriter_HairMesh(int style);
