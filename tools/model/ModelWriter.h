// Writers of the engine's model data: model chunk files (texture names,
// meshes, nodes, material definitions and ids) and pre-processed model blobs
// (records with 32-bit offsets, a trailer and a fixup table), with a few
// ready shapes (a flat pitch, a box, a ball). Used by the data tools and the
// tests. They stand alone: no engine, no game.
#pragma once
#include "tools/common/ChunkWriter.h"

#include <cstdint>
#include <string>
#include <vector>

struct ModelVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
    uint8_t r, g, b, a;
};

struct ModelMesh {
    int32_t texture = -1; // texture-name index, -1 for none
    std::vector<ModelVertex> vertices;
    std::vector<std::vector<uint32_t>> strips; // triangle-strip order
};

struct ModelNodeEntry {
    int32_t parent = -1;
    uint32_t id = 0;
    uint32_t flags = 0;
    int32_t mesh = -1;
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

struct ModelMaterialEntry {
    uint32_t kind;
    uint32_t enabled;
    int32_t texture;
};

struct ModelFile {
    std::vector<std::string> textures;
    std::vector<ModelMesh> meshes;
    std::vector<ModelNodeEntry> nodes;
    // Optional: material definitions (chunk 7) and per mesh, per strip, the
    // definition index or -1 (chunk 9). Both or neither.
    std::vector<std::vector<ModelMaterialEntry>> materials;
    std::vector<std::vector<int32_t>> materialIds;
};

// One mesh record of the mesh chunk: 48-byte header, strips, vertices.
std::vector<uint8_t> ModelWriter_MeshRecord(const ModelMesh &mesh);
std::vector<uint8_t> ModelWriter_MeshChunk(const std::vector<ModelMesh> &meshes);
std::vector<uint8_t> ModelWriter_NodeChunk(const std::vector<ModelNodeEntry> &nodes);
std::vector<uint8_t> ModelWriter_MaterialChunk(const std::vector<std::vector<ModelMaterialEntry>> &materials);
std::vector<uint8_t> ModelWriter_MaterialIdChunk(const std::vector<std::vector<int32_t>> &ids);
// A whole "ZRBQ" model file: chunks 4, 6, 2, then 7 and 9 when given.
std::vector<uint8_t> ModelWriter_File(const ModelFile &model);
// The same file's chunks, for images that carry more chunks.
std::vector<ChunkWriterChunk> ModelWriter_FileChunks(const ModelFile &model);

// A bounding shape: its node entry, kind, centre and up to three sizes
// (two are written for kinds 2 and 3, three for 1 and 4, none otherwise).
struct ModelBoundingShape {
    uint32_t node = 0;
    uint32_t kind = 1;
    float centre[3] = {0, 0, 0};
    float sizes[3] = {0, 0, 0};
    uint32_t size = 0; // entry size word; 0 for the natural one
};
// Chunk 13: a count, then the entries one after the other.
std::vector<uint8_t> ModelWriter_BoundingShapeChunk(const std::vector<ModelBoundingShape> &shapes);

struct ModelInstanceEntry {
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    uint32_t id = 0;
    uint32_t user = 0;
};
// Chunk 14: a count, then 72-byte entries (matrix, id, user word), or
// 64-byte matrices only (the layout of chunk version 100).
std::vector<uint8_t> ModelWriter_InstanceChunk(const std::vector<ModelInstanceEntry> &instances, bool matricesOnly);

// Shapes, lit and textured over 0..1.
// A flat rectangle on y = 0, centred on the origin, one strip of 4.
ModelMesh ModelWriter_Pitch(float width, float length, int32_t texture, uint32_t colour = 0xFFFFFFFFu);
// A box centred on the origin: six faces, one strip each.
ModelMesh ModelWriter_Box(float sizeX, float sizeY, float sizeZ, int32_t texture, uint32_t colour = 0xFFFFFFFFu);
// A sphere of rings x segments quads, one strip per ring.
ModelMesh ModelWriter_Ball(float radius, int rings, int segments, int32_t texture, uint32_t colour = 0xFFFFFFFFu);

// A pre-processed blob under construction: records laid out in order, each
// pointer word remembered as a fixup.
class BlobWriter {
public:
    // Zeroed space for a record of `size` bytes at a multiple of 4; its offset.
    uint32_t Alloc(uint32_t size);
    void Put32(uint32_t at, uint32_t value);
    void PutF32(uint32_t at, float value);
    void Put16(uint32_t at, uint16_t value);
    // A pointer word: the target offset, listed as a fixup unless 0.
    void Pointer(uint32_t at, uint32_t target);
    // A NUL-terminated string; its offset.
    uint32_t String(const char *text);
    // A typed object of the table.
    void Object(uint32_t offset, uint32_t type);
    // The finished image: data, trailer (with the real first 16 bytes and
    // the further words), fixup table; word 2 of the image is the trailer's
    // offset.
    std::vector<uint8_t> Finish(const uint32_t words[5] = nullptr) const;

    std::vector<uint8_t> data;
    std::vector<uint32_t> fixups;
    std::vector<uint32_t> objects; // offset, type pairs
};

// Writes a mesh (one part, one material of one layer naming `textureName`,
// its strips unjoined) into the blob; the offset of its 208-byte record.
// With listTypes the mesh (type 3), its material (type 0) and layer (type 1)
// go into the object table.
uint32_t ModelWriter_BlobMesh(BlobWriter &blob, const ModelMesh &mesh, const char *textureName, uint32_t meshFlags,
                              bool listTypes = true);

// ---------------------------------------------------------------- skinned models

struct SkinInfluence {
    uint32_t bone;
    float weight;
};

struct SkinSourceVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
    uint8_t r, g, b, a;
    std::vector<SkinInfluence> influences;
};

struct SkinSourceStrip {
    int32_t texture = -1; // texture-name index
    std::vector<uint32_t> ordinals; // positions in the vertex list
};

struct SkinSourceMesh {
    std::vector<SkinSourceVertex> vertices;
    std::vector<SkinSourceStrip> strips;
};

struct SkinBoneSource {
    int32_t parent = -1;
    uint32_t userA = 0, userB = 0;
    std::string name;
    float inverseBind[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}; // 4 rows of 3
    float offset[3] = {0, 0, 0};
};

struct SkinnedModelFile {
    std::vector<std::string> textures;
    std::vector<SkinBoneSource> bones;
    std::vector<SkinSourceMesh> skins;
};

// Chunk 10 (bones of 136 bytes) and chunk 12 (skin records).
std::vector<uint8_t> ModelWriter_SkeletonChunk(const std::vector<SkinBoneSource> &bones);
std::vector<uint8_t> ModelWriter_SkinChunk(const std::vector<SkinSourceMesh> &skins);
// A whole "ZRBQ" skinned model file: chunks 4, 10, 12.
std::vector<uint8_t> ModelWriter_SkinnedFile(const SkinnedModelFile &model);
// Appends a box centred on (cx, cy, cz), bound wholly to `bone`, as six
// strips of `texture`.
void ModelWriter_SkinBox(SkinSourceMesh &mesh, float cx, float cy, float cz, float sx, float sy, float sz,
                         uint32_t bone, int32_t texture, uint32_t colour = 0xFFFFFFFFu);
// A small figure of boxes on a five-bone skeleton (root at the feet, body,
// head, left leg, right leg; bind pose standing at the origin, 1.9 high,
// facing -z): skin 0 the body and legs (texture 0), skin 1 the head
// (texture 1), skin 2 the hair (texture 2, plus a strip without a texture).
// Textures are named "kit", "face" and "hair".
SkinnedModelFile ModelWriter_Figure();

// ---------------------------------------------------------------- skinned model blobs

// A skin as the engine keeps it, for the blob writer: working vertices of
// up to three influences (palette slot -1 when unused), 16-bit indices and
// texture slots of batches of joined strips.
struct BlobSkinVertex {
    float x, y, z;
    float nx, ny, nz;
    float weight[3];
    int32_t slot[3];
    uint32_t colour;
    float u, v;
};

struct BlobSkinStrip {
    uint32_t minVertex, maxVertex, firstIndex, indexCount;
};

struct BlobSkinBatch {
    std::vector<uint32_t> palette; // bone indices, at most 16
    std::vector<BlobSkinStrip> strips;
};

struct BlobSkinSlot {
    std::string name; // up to 19 characters
    std::vector<BlobSkinBatch> batches;
};

struct BlobSkin {
    uint32_t flags = 8 | 2; // normals, keep arrays
    std::vector<BlobSkinVertex> vertices;
    std::vector<uint16_t> indices;
    std::vector<BlobSkinSlot> slots;
};

struct BlobSkinnedModel {
    std::vector<SkinBoneSource> bones;
    std::vector<BlobSkin> skins; // an empty skin stands for a null entry
    float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    uint32_t lighting = 255;
};

// Offsets of what ModelWriter_BlobSkinnedModel wrote, for tests that spoil
// a record on purpose.
struct BlobSkinnedLayout {
    uint32_t model = 0, skeleton = 0, bones = 0, skinArray = 0;
    std::vector<uint32_t> skins, slots, batches, strips, vertices, indices;
};

// A skinned model (112-byte record first in the blob), its skeleton (240) and
// bones (496 each), its skins (56) with slots (32), batch holders and batches
// (84), strips (16), working vertices (60) and indices; each skin is a type 2
// object and each slot a type 4 object of the table.
// With vertexPart the vertex and index arrays are appended there instead and
// the skin's two array words hold plain offsets into it (a model read as a
// model part and a vertex part).
BlobSkinnedLayout ModelWriter_BlobSkinnedModel(BlobWriter &blob, const BlobSkinnedModel &model,
                                               std::vector<uint8_t> *vertexPart = nullptr);
// The figure's skins: one slot per texture in first-use order (a nameless
// slot for strips of none), one batch each, one strip per face.
BlobSkinnedModel ModelWriter_BlobFigure();

// ---------------------------------------------------------------- node models in blobs

struct BlobNodeInstance {
    uint32_t mesh; // index into BlobNodeModel::meshes
    uint32_t id = 0;
    uint32_t entryFlags = 0;
};

struct BlobNode {
    int32_t parent = -1; // an earlier node, or -1 for the root level
    uint32_t id = 0;
    float x = 0, y = 0, z = 0; // local translation
    uint32_t facing = 0;
    std::vector<BlobNodeInstance> instances;
    // The node's bounds (local); without them the unit box round its origin.
    bool hasBox = false;
    float boxMin[3] = {-1, -1, -1}, boxMax[3] = {1, 1, 1};
};

struct BlobNodeModel {
    std::vector<ModelMesh> meshes;
    std::vector<bool> listed; // per mesh: a table object (true) or reached only through instances
    std::vector<BlobNode> nodes;
    uint32_t meshFlags = 0; // of every mesh, as ModelWriter_BlobMesh takes them
    std::vector<std::string> textureNames; // per mesh; "grass" for a mesh past the list
};

// Offsets of what ModelWriter_BlobNodeModel wrote, for tests that spoil them.
struct BlobNodeLayout {
    uint32_t model = 0;
    std::vector<uint32_t> nodes;     // 336-byte records, in BlobNodeModel order
    std::vector<uint32_t> instances; // 192-byte records, node by node
    std::vector<uint32_t> meshes;
};

// Writes a node model (its 160-byte record first), its nodes linked as
// first child / next sibling in order, their instances and the meshes.
BlobNodeLayout ModelWriter_BlobNodeModel(BlobWriter &blob, const BlobNodeModel &model);
