// Node models: a hierarchy of nodes, each with a local and a world matrix,
// an optional camera-facing mode and a list of mesh instances. Updated,
// bounded and drawn per frame; transparent instances are held back and drawn
// back to front after the rest. Nodes and instances made or taken out of a
// model wait in detached lists until attached or destroyed.
#pragma once
#include "Core/file/TagImporter.h"
#include "Core/math/MathFunctions.h"
#include <cstdint>

struct TSshape;
struct PreProcImage;

struct NodeModelParams {
    int32_t tag;
    int32_t models;       // 64
    int32_t meshRecords;  // per file, 512
    int32_t nodeEntries;  // per file, 512
    int32_t deferred;     // transparent instances held back per render, 12
};

enum NodeModelEntryFlags : uint32_t {
    NODEMODEL_ENTRY_KEEP = 1,
    NODEMODEL_ENTRY_TRANSPARENT = 8,
    NODEMODEL_ENTRY_FACING_MASK = 0xC0,
    NODEMODEL_ENTRY_SKIPPABLE = 0x100,
    NODEMODEL_ENTRY_CULL = 0x80000000u,
};

enum NodeModelRenderMode : uint32_t {
    NODEMODEL_RENDER_FLAT = 1,
    NODEMODEL_RENDER_SHADE2 = 2, // kept, not used when drawing
    NODEMODEL_RENDER_WIREFRAME = 4,
    NODEMODEL_RENDER_POINTS = 8,
    NODEMODEL_RENDER_UNTEXTURED = 16,
};

constexpr uint32_t NODEMODEL_INSTANCE_DEFAULT_FLAGS = 0x11FF;
constexpr uint32_t NODEMODEL_INSTANCE_VISIBLE = 0x1000;
constexpr uint32_t NODEMODEL_INSTANCE_DETACHED = 0x2000;
constexpr uint32_t NODEMODEL_NODE_ENTRY_SIZE = 144;

struct MeshInstance {
    MeshInstance *next; // also the detached-list link
    TSshape *mesh;
    uint32_t id;
    uint32_t entryFlags;
    Vector4 worldCorners[8];
    Vector4 boxMin;
    Vector4 boxMax;
    uint32_t renderMode;
    uint32_t flags; // bits 0-7 lighting, 8-11 clip mode, 12 visible, 13 detached
    uint32_t ownsMemory;
};

struct ModelNode {
    Matrix world; // first: a node pointer is also its world matrix
    Matrix local;
    MeshInstance *firstInstance;
    ModelNode *parent;
    ModelNode *firstChild;
    ModelNode *nextSibling; // also the detached-list link
    Vector4 worldCorners[8];
    Vector4 boxMin;
    Vector4 boxMax;
    uint32_t changed;
    uint32_t detached;
    uint32_t scaled;
    uint32_t facingMode; // 0 none, 1 camera, 2 own up axis, 3 up taken in world space
    uint32_t index;
    uint32_t id;
    uint32_t ownsMemory;
};

struct NodeModelRecord {
    NodeModelRecord *poolLink;
    ModelNode *root;
    uint32_t lit;
    Vector4 corners[8];
    NodeModelRecord *nextModel;
    uint32_t ownsRecord;
};

struct NodeModelStats {
    uint32_t capacity;
    uint32_t used;
    uint32_t nodeEntriesHigh;
    uint32_t textureNamesHigh;
    uint32_t meshRecordsHigh;
};

int32_t NodeModel_GetDefaults(NodeModelParams *params);
// 0, or 1 when memory cannot be allocated.
int NodeModel_Init(NodeModelParams *params);
void NodeModel_DeInit();
int NodeModel_IsInitialised();
const NodeModelStats *NodeModel_GetStats(); // null before init

// The chunks of a "ZRBQ" model file that node and flat models are built
// from: 4 texture names, 6 meshes, 2 nodes, and optionally 7 materials with
// 9 their ids (materials and ids null when absent).
struct NodeModelChunks {
    TagChunk names, meshes, nodes, materials, ids;
    int hasMaterials;
};
// 1 with the chunks, 0 when the file is not valid or a chunk is missing.
int NodeModel_FindChunks(uint8_t *image, uint32_t size, NodeModelChunks *out);

// From a "ZRBQ" model file (chunks 4, 6, 2 and optionally 7 with 9). Null
// when a chunk is missing or any record does not fit its bytes.
NodeModelRecord *NodeModel_LoadFromChunks(uint8_t *image, uint32_t size, uint32_t buildFlags);
// Materials and material ids may be null. Null on bad data, more mesh
// records or node entries than the tables hold, or a full pool.
NodeModelRecord *NodeModel_Build(const TagChunk *textureNames, const TagChunk *meshes, const TagChunk *nodes,
                                 const TagChunk *materials, const TagChunk *materialIds, uint32_t buildFlags);
// The node model stored in a checked blob at `offset`, as a new pool record
// with native nodes and instances; meshes the table restored are taken over
// (the table no longer holds them), others are read. Null when a record is
// inconsistent (an instance without a mesh, a parent word that does not
// name the parent, a loop, out of the data) or memory runs out.
NodeModelRecord *NodeModel_ReadBlob(PreProcImage *image, uint32_t offset);
NodeModelRecord *NodeModel_Copy(NodeModelRecord *model, int shareArrays, int shareMaterials);
void NodeModel_Destroy(NodeModelRecord *model);

ModelNode *NodeModel_CreateNode();
ModelNode *NodeModel_AllocNode();
MeshInstance *NodeModel_AllocMeshInstance();
MeshInstance *NodeModel_CopyMeshInstance(MeshInstance *instance, int shareArrays, int shareMaterials);
void NodeModel_DestroyNode(ModelNode *node);
void NodeModel_AttachNode(NodeModelRecord *model, ModelNode *node, ModelNode *parent);
void NodeModel_DetachNode(NodeModelRecord *model, ModelNode *node);
void NodeModel_AttachMeshInstance(ModelNode *node, MeshInstance *instance);
void NodeModel_DetachMeshInstance(ModelNode *node, MeshInstance *instance);
void NodeModel_AppendToList(NodeModelRecord **head, NodeModelRecord *model);
void NodeModel_ClearList(NodeModelRecord **head);

ModelNode *NodeModel_GetRootNode(NodeModelRecord *model);
ModelNode *NodeModel_GetNextNode(ModelNode *node);
ModelNode *NodeModel_GetFirstChild(ModelNode *node);
ModelNode *NodeModel_GetNextSibling(ModelNode *node);
ModelNode *NodeModel_GetParent(ModelNode *node);
uint32_t NodeModel_GetNodeId(const ModelNode *node);
void NodeModel_SetNodeId(ModelNode *node, uint32_t id);
uint32_t NodeModel_GetNodeIndex(const ModelNode *node);
uint32_t NodeModel_GetFacingMode(const ModelNode *node);
void NodeModel_SetFacingMode(ModelNode *node, uint32_t mode);
void NodeModel_SetNodeMatrix(ModelNode *node, const Matrix *matrix);
Matrix *NodeModel_GetNodeLocalMatrix(ModelNode *node);
Matrix *NodeModel_GetNodeWorldMatrix(ModelNode *node);
Vector4 *NodeModel_GetNodeCorners(ModelNode *node);
void NodeModel_GetNodeBox(const ModelNode *node, Vector4 *min, Vector4 *max);
void NodeModel_SetNodeScaled(ModelNode *node, int scaled);
int NodeModel_IsNodeScaled(const ModelNode *node);
Vector4 *NodeModel_GetCorners(NodeModelRecord *model);

MeshInstance *NodeModel_GetNodeMesh(ModelNode *node);
MeshInstance *NodeModel_GetNextMesh(MeshInstance *instance);
TSshape *NodeModel_GetMeshShape(MeshInstance *instance);
uint32_t NodeModel_GetMeshId(const MeshInstance *instance);
void NodeModel_SetMeshVisible(MeshInstance *instance, int on);
int NodeModel_IsMeshVisible(const MeshInstance *instance);
void NodeModel_SetMeshClipMode(MeshInstance *instance, uint32_t mode);
uint32_t NodeModel_GetMeshClipMode(const MeshInstance *instance);
void NodeModel_SetMeshLighting(MeshInstance *instance, uint32_t value);
uint32_t NodeModel_GetMeshLighting(const MeshInstance *instance);
void NodeModel_GetMeshBox(const MeshInstance *instance, Vector4 *min, Vector4 *max);
Vector4 *NodeModel_GetMeshCorners(MeshInstance *instance);
void NodeModel_UpdateMeshBox(MeshInstance *instance);
void NodeModel_UpdateNodeBox(ModelNode *node);

void NodeModel_SetSubtreeVisible(ModelNode *node, int withSubtree, int on);
void NodeModel_SetSubtreeClipMode(ModelNode *node, int withSubtree, uint32_t mode);
void NodeModel_SetSubtreeLighting(ModelNode *node, int withSubtree, uint32_t value);
// fill 0 points, 1 wireframe, 2 solid; shade 0 flat, 1 smooth, 2 sets bit 1;
// textured 0 draws without textures.
void NodeModel_SetRenderMode(ModelNode *node, int fill, int shade, int textured);

uint32_t NodeModel_GetMeshVertexTotal(MeshInstance *instance);
uint32_t NodeModel_GetMeshTriangleTotal(MeshInstance *instance);
uint32_t NodeModel_GetMeshStripTotal(MeshInstance *instance);
uint32_t NodeModel_GetNodeVertexTotal(ModelNode *node);
uint32_t NodeModel_GetNodeTriangleTotal(ModelNode *node);
uint32_t NodeModel_GetNodeStripTotal(ModelNode *node);
uint32_t NodeModel_CountUniqueMeshes(NodeModelRecord *model);
void NodeModel_GetSubtreeBox(ModelNode *node, Vector4 *corners);

void NodeModel_UpdateMatrices(NodeModelRecord *model);
void NodeModel_UpdateBounds(NodeModelRecord *model);
void NodeModel_Render(NodeModelRecord *model);

// A transparent mesh instance a render pass held back to draw after the
// rest, with its view depth.
struct NodeModelDeferred {
    MeshInstance *instance;
    ModelNode *node;
    float depth;
};
typedef void (*NodeModelDrawFn)(MeshInstance *instance, ModelNode *node, int first);
// The end of a render pass: the held-back instances drawn through `draw`
// deepest first from the current camera (the earlier on a tie), then shading
// back to Gouraud and filling to solid. `list` is used up.
void NodeModel_FinishPass(NodeModelDeferred *list, uint32_t count, NodeModelDrawFn draw);
void NodeModel_RenderNode(ModelNode *node);
void NodeModel_RenderMeshInstance(MeshInstance *instance, ModelNode *node);
void NodeModel_UpdateAndRenderList(NodeModelRecord *head);
uint32_t NodeModel_SetColourRed(uint32_t word, uint32_t value);
uint32_t NodeModel_SetColourGreen(uint32_t word, uint32_t value);
uint32_t NodeModel_SetColourBlue(uint32_t word, uint32_t value);
// Debug: one colour per strip (random, or white) for meshes that keep arrays.
void NodeModel_ColourStrips(ModelNode *node, int randomise);

// Corner order of a box (min, max), w = 1.
void NodeModel_BoxCorners(Vector4 *out, const Vector4 *min, const Vector4 *max);
