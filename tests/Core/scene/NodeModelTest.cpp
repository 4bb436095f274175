// Node models and flat models built from model chunk files on the recording
// device: entries merged into their parents, matrices folded and updated,
// transparent instances drawn back to front within the deferral capacity,
// flat model chains, copies and refused files.
#include "Core/scene/FModel.h"
#include "Core/scene/NodeModel.h"
#include "Core/scene/PreProc.h"
#include "tests/Core/scene/SceneFixture.h"
#include "tools/model/ModelWriter.h"

#include <cmath>
#include <vector>

namespace {

// Matrices here are used row-vector style: the offsets lie in elements 12, 13 and 14, the same
// places the tests read them back from.
Matrix Translation(float x, float y, float z)
{
    Matrix m;
    MathFunctions_MatrixIdentity(&m);
    m.m[12] = x, m.m[13] = y, m.m[14] = z;
    return m;
}

// Only the three offset elements are written, so the rest of the matrix stays as the entry had it.
void SetTranslation(ModelNodeEntry &e, float x, float y, float z) { e.matrix[12] = x, e.matrix[13] = y, e.matrix[14] = z; }

// A parent of -1 makes a root and a mesh of -1 leaves the entry without one. Parent and mesh are
// indices into the file's entries and meshes, and the parent's index has to be lower than the
// entry's own. The matrix is relative to the parent.
ModelNodeEntry Entry(int32_t parent, uint32_t flags, int32_t mesh, float x = 0, float y = 0, float z = 0, uint32_t id = 0)
{
    ModelNodeEntry e;
    e.parent = parent;
    e.flags = flags;
    e.mesh = mesh;
    e.id = id;
    SetTranslation(e, x, y, z);
    return e;
}

// World depth of every mesh drawn, in drawing order.
std::vector<float> g_drawn;
// Part callback that reads the depth from the current camera's world matrix, so it relies on that
// matrix being the drawn instance's at the moment of the call. The shape and the part number are
// not needed.
void RecordDraw(TSshape *, int) { g_drawn.push_back(Camera_GetWorldMatrix(Camera_GetCurrent())->m[14]); }

// Brings up both model modules and selects a camera before each test. The helpers build a file
// image in memory, load it and hook its shapes so that a render leaves the drawn depths in
// g_drawn.
class NodeModelTest : public SceneFixture {
protected:
    CameraRecord *camera = nullptr;

    void SetUp() override
    {
        SceneFixture::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // module that did not start.
        ASSERT_EQ(NodeModel_Init(nullptr), 0);
        ASSERT_EQ(FModel_Init(nullptr), 0);
        // At the origin looking down +z: view depth is world z.
        camera = Camera_Create();
        Vector4 pos{0, 0, 0, 1}, dir{0, 0, 1, 0}, up{0, 1, 0, 0};
        Camera_SetView(camera, &pos, &dir, &up);
        Camera_Select(camera);
        // The vector is global and outlives each fixture object; without this, depths from an
        // earlier test would be compared too.
        g_drawn.clear();
    }

    // Each mesh is the same box of side 1 around the origin, so its bounds are plus and minus 0.5
    // about the place a node puts it. With the default count, 0 is the one valid mesh index.
    std::vector<uint8_t> File(const std::vector<ModelNodeEntry> &nodes, uint32_t meshes = 1)
    {
        ModelFile f;
        for (uint32_t i = 0; i < meshes; ++i) f.meshes.push_back(ModelWriter_Box(1, 1, 1, -1));
        f.nodes = nodes;
        return ModelWriter_File(f);
    }

    // The image stays the caller's and can be loaded again, as the test of skipped entries does
    // with different flags.
    NodeModelRecord *Load(std::vector<uint8_t> &image, uint32_t flags = TSSHAPE_BUILD_LIT)
    {
        return NodeModel_LoadFromChunks(image.data(), (uint32_t)image.size(), flags);
    }

    // Hooks part 0 of the shape under each instance, so one drawn box adds one depth. The callback
    // belongs to the shape, not to the instance; setting it again on a shape that several
    // instances share changes nothing. Nodes without a mesh fall through the inner loop.
    void RecordAllDraws(NodeModelRecord *m)
    {
        for (ModelNode *n = NodeModel_GetRootNode(m); n; n = NodeModel_GetNextNode(n))
            for (MeshInstance *i = NodeModel_GetNodeMesh(n); i; i = NodeModel_GetNextMesh(i))
                TSshape_SetPartCallback(NodeModel_GetMeshShape(i), 0, RecordDraw);
    }
};

// Follows one entry of each kind: the root, one that is merged and one that is kept. The merged
// entry makes no node, but its mesh lives on as a second instance of the root, and its offset has
// to reach both that mesh and the kept entry below it.
TEST_F(NodeModelTest, EntriesWithoutKeepFlagsMergeIntoTheirParent)
{
    // 0: root with a mesh; 1: flags 0 below it, moved by 5 in x (merged);
    // 2: kept below the merged entry, so its matrix folds in entry 1's.
    std::vector<uint8_t> image = File({Entry(-1, 0, 0, 0, 0, 0, 10), Entry(0, 0, 0, 5, 0, 0, 11),
                                       Entry(1, NODEMODEL_ENTRY_KEEP, 0, 0, 3, 0, 12)});
    NodeModelRecord *m = Load(image);
    ASSERT_NE(m, nullptr);
    ModelNode *root = NodeModel_GetRootNode(m);
    EXPECT_EQ(NodeModel_GetNextSibling(root), nullptr);
    MeshInstance *first = NodeModel_GetNodeMesh(root), *second = NodeModel_GetNextMesh(first);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(NodeModel_GetNextMesh(second), nullptr);
    // The merged entry's id survives on the instance, since there is no node left to carry it.
    EXPECT_EQ(NodeModel_GetMeshId(second), 11u);
    Vector4 mn, mx;
    NodeModel_GetMeshBox(second, &mn, &mx);
    EXPECT_FLOAT_EQ(mn.x, 4.5f); // pre-transformed by the entry's matrix
    EXPECT_FLOAT_EQ(mx.x, 5.5f);
    // The node box spans both instances: -0.5 comes from the root's own box, 5.5 from the one
    // moved to x = 5.
    NodeModel_GetNodeBox(root, &mn, &mx);
    EXPECT_FLOAT_EQ(mn.x, -0.5f);
    EXPECT_FLOAT_EQ(mx.x, 5.5f);
    // What a freshly loaded instance starts with: lighting 255, visible, clip mode 1.
    EXPECT_EQ(NodeModel_GetMeshLighting(first), 255u);
    EXPECT_TRUE(NodeModel_IsMeshVisible(first));
    EXPECT_EQ(NodeModel_GetMeshClipMode(first), 1u);

    ModelNode *child = NodeModel_GetFirstChild(root);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(NodeModel_GetNodeId(child), 12u);
    // The index is the entry's position in the file, not a count of nodes: this is the second node
    // made, yet it reads 2.
    EXPECT_EQ(NodeModel_GetNodeIndex(child), 2u);
    EXPECT_EQ(NodeModel_GetParent(child), root);
    const Matrix *local = NodeModel_GetNodeLocalMatrix(child);
    // The child now hangs directly below the root, so its local matrix holds the merged entry's 5
    // in x together with its own 3 in y.
    EXPECT_FLOAT_EQ(local->m[12], 5.0f);
    EXPECT_FLOAT_EQ(local->m[13], 3.0f);
    // Three instances but two shapes: entries 0 and 2 share the file's mesh as it is, while the
    // merged one needs vertices moved by 5.
    EXPECT_EQ(NodeModel_CountUniqueMeshes(m), 2u); // the merged one was built anew
    NodeModel_Destroy(m);
    // Both pools have to be empty, which covers the shared shape as well as the one built for the
    // merged entry.
    EXPECT_EQ(NodeModel_GetStats()->used, 0u);
    EXPECT_EQ(TSshape_GetPoolStats()->used, 0u);
}

// The tree is a root with a child at x = 1, a grandchild at y = 2 below that child, and a second
// child at z = 4. Moving the root has to reach both branches.
TEST_F(NodeModelTest, SettingANodeMatrixUpdatesItsWholeSubtree)
{
    std::vector<uint8_t> image = File({Entry(-1, 0, 0), Entry(0, NODEMODEL_ENTRY_KEEP, 0, 1, 0, 0),
                                       Entry(1, NODEMODEL_ENTRY_KEEP, 0, 0, 2, 0), Entry(0, NODEMODEL_ENTRY_KEEP, 0, 0, 0, 4)});
    NodeModelRecord *m = Load(image);
    ASSERT_NE(m, nullptr);
    NodeModel_UpdateMatrices(m);
    ModelNode *root = NodeModel_GetRootNode(m), *child = NodeModel_GetFirstChild(root);
    ModelNode *grandchild = NodeModel_GetFirstChild(child), *sibling = NodeModel_GetNextSibling(child);
    ASSERT_NE(grandchild, nullptr);
    ASSERT_NE(sibling, nullptr);
    // World matrices add up along the parents: 1 in x from the child and the grandchild's own 2 in
    // y.
    EXPECT_FLOAT_EQ(NodeModel_GetNodeWorldMatrix(grandchild)->m[12], 1.0f);
    EXPECT_FLOAT_EQ(NodeModel_GetNodeWorldMatrix(grandchild)->m[13], 2.0f);
    Matrix moved = Translation(0, 0, 7);
    // Replaces the root's local matrix; the world matrices below it are read after the next
    // update.
    NodeModel_SetNodeMatrix(root, &moved);
    NodeModel_UpdateMatrices(m);
    EXPECT_FLOAT_EQ(NodeModel_GetNodeWorldMatrix(grandchild)->m[14], 7.0f);
    // 7 from the root plus the sibling's own 4.
    EXPECT_FLOAT_EQ(NodeModel_GetNodeWorldMatrix(sibling)->m[14], 11.0f);
    // Depth-first order: root, child, grandchild, sibling.
    EXPECT_EQ(NodeModel_GetNextNode(grandchild), sibling);
    EXPECT_EQ(NodeModel_GetNextNode(sibling), nullptr);

    // Bounds are taken in world space, so the matrices must be up to date before this call.
    NodeModel_UpdateBounds(m);
    // Corner 0 holds the smallest z, corner 4 the largest y and z. The boxes span 6.5 to 7.5
    // around depth 7 and 10.5 to 11.5 around the sibling at 11.
    Vector4 *corners = NodeModel_GetCorners(m);
    EXPECT_FLOAT_EQ(corners[0].z, 6.5f);  // min z of the root box at 7
    EXPECT_FLOAT_EQ(corners[4].z, 11.5f); // max z of the sibling at 11
    EXPECT_FLOAT_EQ(NodeModel_GetNodeCorners(grandchild)[4].y, 2.5f);
    Vector4 sub[8];
    // Child and grandchild both lie at depth 7, which gives 7.5 as the largest z; the grandchild
    // at y = 2 gives 2.5. With the sibling counted in, z would come out as 11.5.
    NodeModel_GetSubtreeBox(child, sub);
    EXPECT_FLOAT_EQ(sub[4].y, 2.5f);
    EXPECT_FLOAT_EQ(sub[4].z, 7.5f); // the sibling is not part of the subtree
}

// In hierarchy order the depths are 10, 5 and 20, with only the 5 opaque. That one draws when it
// is reached, and the two transparent ones wait until the walk is done and come out farthest
// first.
TEST_F(NodeModelTest, TransparentInstancesDrawBackToFront)
{
    const uint32_t keepT = NODEMODEL_ENTRY_KEEP | NODEMODEL_ENTRY_TRANSPARENT;
    // The root has no mesh and so adds no depth of its own to the record.
    std::vector<uint8_t> image = File({Entry(-1, 0, -1), Entry(0, keepT, 0, 0, 0, 10), Entry(0, NODEMODEL_ENTRY_KEEP, 0, 0, 0, 5),
                                       Entry(0, keepT, 0, 0, 0, 20)});
    NodeModelRecord *m = Load(image);
    ASSERT_NE(m, nullptr);
    NodeModel_UpdateMatrices(m);
    RecordAllDraws(m);
    NodeModel_Render(m);
    EXPECT_EQ(g_drawn, (std::vector<float>{5, 20, 10}));
    // Rendering has to leave the fill mode solid for whatever is drawn next.
    EXPECT_EQ(RenderState_GetValue(GPU_RS_FILLMODE), (uint32_t)GPU_FILL_SOLID);
}

TEST_F(NodeModelTest, TransparentInstancesPastTheCapacityDrawInHierarchyOrder)
{
    // Thirteen transparent nodes, nearest last in the hierarchy: the twelve
    // first are held back and sorted; the thirteenth draws at once.
    std::vector<ModelNodeEntry> nodes = {Entry(-1, 0, -1)};
    // Depths run from 13 at i = 0 down to 1 at i = 12, so the node that finds no room is also the
    // nearest.
    for (int i = 0; i < 13; ++i)
        nodes.push_back(Entry(0, NODEMODEL_ENTRY_KEEP | NODEMODEL_ENTRY_TRANSPARENT, 0, 0, 0, (float)(13 - i)));
    std::vector<uint8_t> image = File(nodes);
    NodeModelRecord *m = Load(image);
    ASSERT_NE(m, nullptr);
    NodeModel_UpdateMatrices(m);
    RecordAllDraws(m);
    NodeModel_Render(m);
    // Depth 1 comes first because it is drawn during the walk, before the held ones are let out as
    // 13, 12 and so on down to 2. Running out of room costs the right order, not the instance.
    std::vector<float> expect = {1};
    for (int z = 13; z >= 2; --z) expect.push_back((float)z);
    EXPECT_EQ(g_drawn, expect);
}

// The same image is loaded twice, and only the second load asks for flagged entries to be skipped.
// Entry 2 carries no skip flag itself; it has to vanish with its parent instead of moving up to
// the root.
TEST_F(NodeModelTest, SkippedEntriesAndTheirChildrenStayOut)
{
    std::vector<uint8_t> image = File({Entry(-1, 0, 0), Entry(0, NODEMODEL_ENTRY_KEEP | NODEMODEL_ENTRY_SKIPPABLE, 0),
                                       Entry(1, NODEMODEL_ENTRY_KEEP, 0)});
    NodeModelRecord *all = Load(image), *some = Load(image, TSSHAPE_BUILD_LIT | TSSHAPE_BUILD_SKIP_FLAGGED);
    ASSERT_NE(all, nullptr);
    ASSERT_NE(some, nullptr);
    EXPECT_NE(NodeModel_GetFirstChild(NodeModel_GetRootNode(all)), nullptr);
    // Had entry 2 been attached to the nearest kept ancestor, the root would have a child here.
    EXPECT_EQ(NodeModel_GetFirstChild(NodeModel_GetRootNode(some)), nullptr);
}

// Render mode, culling and visibility are set on nodes but show up as device states and draws, so
// the test reads the recorded calls and the drawn depths.
TEST_F(NodeModelTest, RenderModesAndVisibilityReachTheDevice)
{
    std::vector<uint8_t> image = File({Entry(-1, NODEMODEL_ENTRY_CULL, 0), Entry(0, NODEMODEL_ENTRY_KEEP, 0)});
    NodeModelRecord *m = Load(image);
    ASSERT_NE(m, nullptr);
    NodeModel_UpdateMatrices(m);
    ModelNode *root = NodeModel_GetRootNode(m);
    // The 1 after the node asks for wireframe and the 0 for flat shading, as the recorded states
    // below show.
    NodeModel_SetRenderMode(root, 1, 0, 1);
    RecordAllDraws(m);
    // Starting from no culling makes the clockwise state a real change that the render has to
    // send. The log is cleared afterwards, so what is found in it comes from the render alone.
    RenderState_SetCullMode(GPU_CULL_NONE);
    Clear();
    NodeModel_Render(m);
    EXPECT_TRUE(Has("SetRenderState 8 2")); // wireframe
    EXPECT_TRUE(Has("SetRenderState 9 1")); // flat
    EXPECT_TRUE(Has("SetRenderState 22 2")); // clockwise culling from the entry flags
    // The wireframe mode must not leak out of the model: the fill mode is solid again after the
    // render.
    EXPECT_EQ(RenderState_GetValue(GPU_RS_FILLMODE), (uint32_t)GPU_FILL_SOLID);
    EXPECT_EQ(g_drawn.size(), 2u);
    // The middle argument says whether the children are included and the last one whether to show
    // or hide. Here both nodes go dark.
    NodeModel_SetSubtreeVisible(root, 1, 0);
    // The two depths of the first render are still in the vector and would hide an empty second
    // render.
    g_drawn.clear();
    NodeModel_Render(m);
    EXPECT_TRUE(g_drawn.empty());
    // The child stays hidden, since this call leaves the subtree out; one draw remains.
    NodeModel_SetSubtreeVisible(root, 0, 1); // the root alone
    NodeModel_Render(m);
    EXPECT_EQ(g_drawn.size(), 1u);
}

// First a copy has to stand on its own after its source is gone, then nodes are taken out of the
// copy and put into it by hand.
TEST_F(NodeModelTest, CopiesOutliveTheOriginalAndLooseNodesAreFreed)
{
    std::vector<uint8_t> image = File({Entry(-1, 0, 0), Entry(0, NODEMODEL_ENTRY_KEEP, 0, 0, 0, 3)});
    NodeModelRecord *m = Load(image, TSSHAPE_BUILD_LIT | TSSHAPE_BUILD_KEEP_ARRAYS);
    ASSERT_NE(m, nullptr);
    NodeModelRecord *copy = NodeModel_Copy(m, 1, 1);
    ASSERT_NE(copy, nullptr);
    // The original goes before the copy is touched, so anything the copy still borrowed from it
    // would fail in the update or the render.
    NodeModel_Destroy(m);
    NodeModel_UpdateMatrices(copy);
    RecordAllDraws(copy);
    NodeModel_Render(copy);
    EXPECT_EQ(g_drawn, (std::vector<float>{0, 3}));
    // A box has 24 vertices, four for each of its six faces. The child's box is not counted,
    // otherwise this would be 48.
    EXPECT_EQ(NodeModel_GetNodeVertexTotal(NodeModel_GetRootNode(copy)), 24u);

    // A node taken out and one made loose: both go at shutdown.
    ModelNode *child = NodeModel_GetFirstChild(NodeModel_GetRootNode(copy));
    // Detaching unlinks the node without destroying it: its mesh is still read below.
    NodeModel_DetachNode(copy, child);
    EXPECT_EQ(NodeModel_GetFirstChild(NodeModel_GetRootNode(copy)), nullptr);
    ModelNode *loose = NodeModel_CreateNode();
    // The instance is copied while the detached node is alive. The loose node then holds its own
    // instance and does not depend on the node destroyed at the end.
    MeshInstance *instance = NodeModel_CopyMeshInstance(NodeModel_GetNodeMesh(child), 1, 1);
    NodeModel_AttachMeshInstance(loose, instance);
    // The last argument is the new parent; the root had no children left, so the loose node
    // becomes its first child.
    NodeModel_AttachNode(copy, loose, NodeModel_GetRootNode(copy));
    EXPECT_EQ(NodeModel_GetFirstChild(NodeModel_GetRootNode(copy)), loose);
    NodeModel_DestroyNode(child);
    // TearDown's shutdown frees the rest; the recording device then has no
    // buffer left behind.
}

// Flat models have no tree, so each mesh carries the whole path of matrices above it. Entry 1 has
// no mesh and yields no model, but its 5 in x still counts for entry 2.
TEST_F(NodeModelTest, FlatModelsChainInModelSpace)
{
    std::vector<uint8_t> image = File({Entry(-1, 0, 0, 0, 1, 0, 7), Entry(0, 0, -1, 5, 0, 0),
                                       Entry(1, NODEMODEL_ENTRY_CULL, 0, 0, 0, 2, 9)});
    FModelRecord *chain = FModel_LoadFromChunks(image.data(), (uint32_t)image.size(), 0);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(FModel_GetCount(chain), 2u);
    EXPECT_EQ(FModel_GetIndex(chain), 2u); // the last built comes first
    // This returns the entry's id, 9, and not the flags word it was given.
    EXPECT_EQ(FModel_GetFlags(chain), 9u);
    // The load passed no build flags, so TSSHAPE_BUILD_LIT is missing and the lighting is 0.
    EXPECT_EQ(FModel_GetLighting(chain), 0u);
    Vector4 centre;
    FModel_GetCentre(chain, &centre);
    // The centre adds up along the parents: 1 in y from entry 0, 5 in x from entry 1 and 2 in z
    // from entry 2 itself.
    EXPECT_FLOAT_EQ(centre.x, 5.0f);
    EXPECT_FLOAT_EQ(centre.y, 1.0f);
    EXPECT_FLOAT_EQ(centre.z, 2.0f);
    // Counting starts at 0 with the head, so 1 is the second model and 2 is already past the end
    // of this chain.
    EXPECT_EQ(FModel_GetNth(chain, 1), FModel_GetNext(chain));
    EXPECT_EQ(FModel_GetNth(chain, 2), nullptr);
    // As in the render mode test, culling starts switched off so that the state asked for by entry
    // 2's flag has to be sent.
    RenderState_SetCullMode(GPU_CULL_NONE);
    Clear();
    FModel_Draw(chain);
    EXPECT_TRUE(Has("SetRenderState 22 2"));
    EXPECT_GT(Count("DrawIndexedPrimitive"), 0);
    // The list draw takes an array of pointers, here filled with the same two models.
    FModelRecord *list[2] = {chain, FModel_GetNext(chain)};
    FModel_DrawList(list, 2);
    // Each call frees one model and returns the next, so nothing is read from a model that is
    // already gone.
    for (FModelRecord *m = chain; m;) m = FModel_Destroy(m);
    EXPECT_EQ(TSshape_GetPoolStats()->used, 0u);
}

// Each file has one defect, and both loaders have to refuse it. The pools are checked afterwards,
// since a refusal may come when shapes or nodes have already been made.
TEST_F(NodeModelTest, BadFilesAreRefusedWithNothingKept)
{
    std::vector<std::vector<uint8_t>> files = {
        File({Entry(-1, 0, 0), Entry(1, 0, 0)}), // a parent that is not earlier
        File({Entry(-1, 0, 3)}),                 // a mesh past the mesh chunk
    };
    std::vector<uint8_t> truncated = File({Entry(-1, 0, 0)});
    // The image ends 20 bytes early, while the sizes written in it still describe the full file.
    truncated.resize(truncated.size() - 20);
    files.push_back(truncated);
    std::vector<uint8_t> notZrbq = File({Entry(-1, 0, 0)});
    // Spoils the first byte of the file's opening mark; the rest of the file is good.
    notZrbq[0] = 'X';
    files.push_back(notZrbq);
    for (std::vector<uint8_t> &f : files) {
        EXPECT_EQ(NodeModel_LoadFromChunks(f.data(), (uint32_t)f.size(), TSSHAPE_BUILD_LIT), nullptr);
        EXPECT_EQ(FModel_LoadFromChunks(f.data(), (uint32_t)f.size(), TSSHAPE_BUILD_LIT), nullptr);
    }
    EXPECT_EQ(NodeModel_GetStats()->used, 0u);
    EXPECT_EQ(TSshape_GetPoolStats()->used, 0u);

    NodeModelParams p;
    NodeModel_GetDefaults(&p);
    // Lowers the limit below the three entries of the next file. Two of them would be merged into
    // the root, so the limit counts entries in the file and not the nodes they turn into.
    p.nodeEntries = 2;
    ASSERT_EQ(NodeModel_Init(&p), 0);
    std::vector<uint8_t> tooMany = File({Entry(-1, 0, 0), Entry(0, 0, 0), Entry(0, 0, 0)});
    EXPECT_EQ(Load(tooMany), nullptr);
}

} // namespace

namespace {

// The flag 0x40 gives facing mode 1. Such an entry gets a node of its own even without
// NODEMODEL_ENTRY_KEEP, as the one below the moved parent shows.
TEST_F(NodeModelTest, CameraFacingNodesTurnTowardsTheCamera)
{
    // A facing node at the root 10 m ahead, and one below a parent moved 5 m in x.
    std::vector<uint8_t> image = File({Entry(-1, 0x40, 0, 0, 0, 10), Entry(-1, NODEMODEL_ENTRY_KEEP, -1, 5, 0, 0),
                                       Entry(1, 0x40, 0, 0, 0, 10)});
    NodeModelRecord *m = Load(image);
    ASSERT_NE(m, nullptr);
    NodeModel_UpdateMatrices(m);
    ModelNode *first = NodeModel_GetRootNode(m);
    EXPECT_EQ(NodeModel_GetFacingMode(first), 1u);
    const Matrix *w = NodeModel_GetNodeWorldMatrix(first);
    // The camera is at the origin and the node at z = 10, so its forward row, elements 8 to 10, is
    // (0, 0, -1). Up stays +y, which turns the right row to -x: a half turn about y with the
    // position kept.
    const float expect[16] = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 10, 1};
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(w->m[i], expect[i], 1e-6f) << i;
    // Entry 1 also has parent -1, so it is a second root, reached as the first one's sibling.
    ModelNode *child = NodeModel_GetFirstChild(NodeModel_GetNextSibling(first));
    ASSERT_NE(child, nullptr);
    w = NodeModel_GetNodeWorldMatrix(child);
    // The node lies at (5, 0, 10) in the world, and 25 + 100 = 125 is its squared distance to the
    // camera. Forward is therefore about (-0.447, 0, -0.894).
    const float len = sqrtf(125.0f);
    EXPECT_NEAR(w->m[8], -5 / len, 1e-5f); // forward points back at the camera
    EXPECT_NEAR(w->m[10], -10 / len, 1e-5f);
    // Turning must not move the node: the parent's 5 in x and its own 10 in z stay.
    EXPECT_NEAR(w->m[12], 5.0f, 1e-5f);
    EXPECT_NEAR(w->m[14], 10.0f, 1e-5f);
    // Facing nodes follow the camera at every update.
    Vector4 pos{0, 0, 20, 1}, dir{0, 0, -1, 0}, up{0, 1, 0, 0};
    // The camera now stands beyond the node, at z = 20, looking back. No node matrix is set, so
    // the new forward of +z can come only from the update.
    Camera_SetView(camera, &pos, &dir, &up);
    NodeModel_UpdateMatrices(m);
    EXPECT_NEAR(NodeModel_GetNodeWorldMatrix(first)->m[10], 1.0f, 1e-6f);
}

} // namespace

namespace {

// Two flat models chained in a blob, each with a mesh; the first mesh is a
// table object, the second is read through its record only.
struct FlatBlob {
    // Holds the unfinished blob, so that a test can spoil single words before Finish is called.
    BlobWriter w;
    // Offsets into the blob's data, not addresses.
    uint32_t first = 0, second = 0, firstMesh = 0;
    FlatBlob()
    {
        first = w.Alloc(80);
        second = w.Alloc(80);
        // The name is the texture's, and TSSHAPE_LIT goes into the mesh's flags.
        firstMesh = ModelWriter_BlobMesh(w, ModelWriter_Pitch(2, 2, 0), "grass", TSSHAPE_LIT);
        const uint32_t secondMesh = ModelWriter_BlobMesh(w, ModelWriter_Box(1, 1, 1, 0), "grass", TSSHAPE_LIT, false);
        // Fields both records share: the lighting at +8 and the w components of the two bounds,
        // whose vectors start at +16 and +32.
        for (uint32_t at : {first, second}) {
            w.Put32(at + 4, 1);
            w.Put32(at + 8, 255);
            w.PutF32(at + 28, 1);
            w.PutF32(at + 44, 1);
        }
        // Pointer stores an offset and lists the word as a fixup, where Put32 stores a bare
        // number. At +12 is the next model, at +48 the mesh.
        w.Pointer(first + 12, second);
        w.Pointer(first + 48, firstMesh);
        // Must stay the last Pointer call: the "no mesh" case drops the last fixup and expects it
        // to be this one.
        w.Pointer(second + 48, secondMesh);
        // The words read back as flags at +52 and as index at +60; +20 is the y of the lower
        // bound.
        w.Put32(first + 52, 0x40);
        w.Put32(second + 56, 0x80000000u);
        w.Put32(second + 60, 7);
        w.PutF32(second + 20, -0.5f);
    }
};

// Takes the chain through its whole life: relocate, create the table objects, read the models,
// draw, destroy, and release the image last.
TEST_F(NodeModelTest, FlatModelsComeBackFromABlob)
{
    FlatBlob f;
    std::vector<uint8_t> blob = f.w.Finish();
    PreProcImage image;
    ASSERT_EQ(PreProc_Relocate(blob.data(), (uint32_t)blob.size(), &image), PREPROC_OK);
    ASSERT_EQ(PreProc_CreateObjects(&image, 0), PREPROC_OK);
    // Looked up before the read, because reading the model takes the mesh out of the table.
    TSshape *restored = (TSshape *)PreProc_FindObject(&image, f.firstMesh, PREPROC_MESH);
    ASSERT_NE(restored, nullptr);
    FModelRecord *chain = FModel_ReadBlob(&image, 0);
    ASSERT_NE(chain, nullptr);
    // Taken over: the table no longer holds the mesh the model now owns.
    EXPECT_EQ(FModel_GetShape(chain), restored);
    EXPECT_EQ(PreProc_FindObject(&image, f.firstMesh, PREPROC_MESH), nullptr);
    ASSERT_EQ(FModel_GetCount(chain), 2u);
    FModelRecord *second = FModel_GetNth(chain, 1);
    // This mesh is not in the table, so the shape must have been built from its record.
    EXPECT_NE(FModel_GetShape(second), nullptr);
    EXPECT_EQ(FModel_GetFlags(chain), 0x40u);
    EXPECT_EQ(FModel_GetIndex(second), 7u);
    EXPECT_EQ(FModel_GetLighting(second), 255u);
    Vector4 lo, hi;
    FModel_GetBounds(second, &lo, &hi);
    EXPECT_EQ(lo.y, -0.5f);
    EXPECT_EQ(hi.w, 1.0f);
    FModel_Draw(chain);
    EXPECT_GT(Count("DrawIndexedPrimitive"), 0);
    while (chain) chain = FModel_Destroy(chain);
    // Anything the table still holds (materials and layers live in the blob).
    PreProc_Release(&image);
    EXPECT_EQ(TSshape_GetPoolStats()->used, 0u);
}

// Each case spoils one link of a good chain. The second model is the one at fault, so the first
// has been reached by then and must not stay behind.
TEST_F(NodeModelTest, InconsistentFlatModelsInABlobAreRefused)
{
    const struct {
        const char *what;
        // A plain function pointer is enough, as the lambdas capture nothing. For "no mesh" the
        // fixup goes as well as the value: a listed word of 0 would be relocated into an address
        // and no longer be null.
        void (*spoil)(FlatBlob &);
    } cases[] = {
        {"a loop", [](FlatBlob &f) { f.w.Pointer(f.second + 12, f.second); }},
        {"no mesh", [](FlatBlob &f) { f.w.fixups.pop_back(), f.w.Put32(f.second + 48, 0); }},
        {"next that is no fixup", [](FlatBlob &f) { f.w.Put32(f.second + 12, f.second); }},
        {"next past the data", [](FlatBlob &f) { f.w.Pointer(f.second + 12, 0x7FFFFFF0u); }},
    };
    for (const auto &c : cases) {
        FlatBlob f;
        c.spoil(f);
        std::vector<uint8_t> blob = f.w.Finish();
        PreProcImage image;
        // A next offset far past the data can already fail here, which counts as a refusal; there
        // is then no relocated image to read or release.
        if (PreProc_Relocate(blob.data(), (uint32_t)blob.size(), &image) != PREPROC_OK) continue; // refused earlier
        ASSERT_EQ(PreProc_CreateObjects(&image, 0), PREPROC_OK) << c.what;
        FModelRecord *chain = FModel_ReadBlob(&image, 0);
        EXPECT_EQ(chain, nullptr) << c.what;
        while (chain) chain = FModel_Destroy(chain);
        // Meshes the refused model did not take go with the image.
        PreProc_Release(&image);
        EXPECT_EQ(TSshape_GetPoolStats()->used, 0u) << c.what;
    }
}

} // namespace

namespace {

// A node model in a blob: root A (two instances: a table mesh and one read
// through its record only) with child B (an instance sharing A's table
// mesh) and a root sibling C facing the camera.
struct NodeBlob {
    // Kept beside the offsets in at, so that a case can overwrite single words of nodes and
    // instances before the blob is finished.
    BlobWriter w;
    BlobNodeLayout at;
    NodeBlob()
    {
        BlobNodeModel m;
        m.meshFlags = TSSHAPE_LIT;
        m.meshes = {ModelWriter_Pitch(2, 2, 0), ModelWriter_Box(1, 1, 1, 0)};
        // Runs parallel to meshes: the first goes into the object table, the second does not.
        m.listed = {true, false};
        BlobNode a, b, c;
        a.id = 0x40;
        // Each instance is a mesh index, an id and flags. The ids 0x40 and 0x41 let the test tell
        // the two apart.
        a.instances = {{0, 0x40, 0}, {1, 0x41, NODEMODEL_ENTRY_TRANSPARENT}};
        // The parent is a position in m.nodes, so the order a, b, c below decides what 0 means.
        b.parent = 0;
        b.id = 0x80;
        b.y = 2;
        b.instances = {{0, 0x80, NODEMODEL_ENTRY_CULL}};
        c.id = 0x100;
        c.z = 5;
        c.facing = 1;
        m.nodes = {a, b, c};
        // The returned offsets follow the order given: nodes 0 to 2 are A, B and C, instances 0
        // and 1 are A's and instance 2 is B's.
        at = ModelWriter_BlobNodeModel(w, m);
    }
};

// Checks the links, ids and meshes that were read, then moves, draws and destroys the model as if
// it had been loaded from a file.
TEST_F(NodeModelTest, NodeModelsComeBackFromABlob)
{
    NodeBlob f;
    std::vector<uint8_t> blob = f.w.Finish();
    PreProcImage image;
    ASSERT_EQ(PreProc_Relocate(blob.data(), (uint32_t)blob.size(), &image), PREPROC_OK);
    ASSERT_EQ(PreProc_CreateObjects(&image, 0), PREPROC_OK);
    // Fetched before the read, which empties this slot of the table.
    TSshape *restored = (TSshape *)PreProc_FindObject(&image, f.at.meshes[0], PREPROC_MESH);
    ASSERT_NE(restored, nullptr);
    NodeModelRecord *m = NodeModel_ReadBlob(&image, 0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(PreProc_FindObject(&image, f.at.meshes[0], PREPROC_MESH), nullptr);

    ModelNode *a = NodeModel_GetRootNode(m);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(NodeModel_GetNodeId(a), 0x40u);
    MeshInstance *first = NodeModel_GetNodeMesh(a), *second = NodeModel_GetNextMesh(first);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(NodeModel_GetNextMesh(second), nullptr);
    EXPECT_EQ(NodeModel_GetMeshShape(first), restored); // taken over
    EXPECT_NE(NodeModel_GetMeshShape(second), nullptr);
    EXPECT_EQ(NodeModel_GetMeshId(second), 0x41u);
    EXPECT_TRUE(NodeModel_IsMeshVisible(first));
    EXPECT_EQ(NodeModel_GetMeshLighting(first), 255u);
    EXPECT_EQ(NodeModel_GetMeshClipMode(first), 1u);

    ModelNode *b = NodeModel_GetFirstChild(a);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(NodeModel_GetParent(b), a);
    EXPECT_EQ(NodeModel_GetNodeIndex(b), 1u);
    EXPECT_EQ(NodeModel_GetNextSibling(b), nullptr);
    EXPECT_EQ(NodeModel_GetNodeLocalMatrix(b)->m[13], 2.0f);
    // The same table mesh named twice: the second instance reads its own.
    MeshInstance *shared = NodeModel_GetNodeMesh(b);
    ASSERT_NE(shared, nullptr);
    EXPECT_NE(NodeModel_GetMeshShape(shared), nullptr);
    EXPECT_NE(NodeModel_GetMeshShape(shared), restored);

    ModelNode *c = NodeModel_GetNextSibling(a);
    ASSERT_NE(c, nullptr);
    // A and C are both roots, joined as siblings with no parent above them.
    EXPECT_EQ(NodeModel_GetParent(c), nullptr);
    EXPECT_EQ(NodeModel_GetFacingMode(c), 1u);
    EXPECT_EQ(NodeModel_GetNodeMesh(c), nullptr);
    Vector4 lo, hi;
    NodeModel_GetNodeBox(c, &lo, &hi);
    // The blob gives C no box of its own, so these values are the ones the writer fills in by
    // default.
    EXPECT_EQ(lo.x, -1.0f);
    EXPECT_EQ(hi.w, 1.0f);

    // Native records behave as built ones: the world matrix follows the parent.
    const Matrix moved = Translation(0, 0, 10);
    // Replaces A's matrix by one at z = 10. B keeps its local y = 2 and must end up at (0, 2, 10)
    // once the matrices are updated.
    NodeModel_SetNodeMatrix(a, &moved);
    NodeModel_UpdateMatrices(m);
    NodeModel_UpdateBounds(m);
    EXPECT_EQ(NodeModel_GetNodeWorldMatrix(b)->m[14], 10.0f);
    EXPECT_EQ(NodeModel_GetNodeWorldMatrix(b)->m[13], 2.0f);
    NodeModel_Render(m);
    EXPECT_GT(Count("DrawIndexedPrimitive"), 0);
    // The model goes before the image, because the materials of its meshes live in the blob.
    NodeModel_Destroy(m);
    EXPECT_EQ(NodeModel_GetStats()->used, 0u);
    PreProc_Release(&image);
    EXPECT_EQ(TSshape_GetPoolStats()->used, 0u);
}

// Each case breaks one rule of the links between records. The reader must notice it without
// following a loop for ever and must give back whatever it had built.
TEST_F(NodeModelTest, InconsistentNodeModelsInABlobAreRefused)
{
    // The offsets used below: in a node, +128 is the first instance, +132 the parent, +136 the
    // first child and +140 the next sibling; in an instance, +0 is the next one and +4 the mesh.
    const struct {
        const char *what;
        void (*spoil)(NodeBlob &);
    } cases[] = {
        {"a sibling loop", [](NodeBlob &f) { f.w.Pointer(f.at.nodes[2] + 140, f.at.nodes[0]); }},
        {"a child loop", [](NodeBlob &f) { f.w.Pointer(f.at.nodes[1] + 136, f.at.nodes[1]); }},
        {"an instance loop", [](NodeBlob &f) { f.w.Pointer(f.at.instances[1], f.at.instances[0]); }},
        {"a parent word naming another node", [](NodeBlob &f) { f.w.Pointer(f.at.nodes[1] + 132, f.at.nodes[2]); }},
        {"a root with a parent", [](NodeBlob &f) { f.w.Pointer(f.at.nodes[2] + 132, f.at.nodes[0]); }},
        {"an instance without a mesh",
         [](NodeBlob &f) {
             // Zeroing the word is not enough. While it is listed as a fixup, relocation would add
             // the blob's address to it and the mesh would no longer be null.
             std::erase(f.w.fixups, f.at.instances[2] + 4);
             f.w.Put32(f.at.instances[2] + 4, 0);
         }},
        {"a pointer that is no fixup", [](NodeBlob &f) { f.w.Put32(f.at.nodes[2] + 128, f.at.instances[0]); }},
        {"a misaligned node", [](NodeBlob &f) { f.w.Pointer(f.at.nodes[0] + 140, f.at.nodes[2] + 2); }},
        {"a node running past the data", [](NodeBlob &f) {
             // The offset itself is inside the data and passes relocation, but 16 bytes cannot
             // hold a node whose links reach past +140.
             f.w.Pointer(f.at.nodes[0] + 140, (uint32_t)f.w.data.size() - 16);
         }},
    };
    for (const auto &c : cases) {
        NodeBlob f;
        c.spoil(f);
        std::vector<uint8_t> blob = f.w.Finish();
        PreProcImage image;
        // Unlike the flat models above, every case has to pass relocation, so the refusal is the
        // reader's own.
        ASSERT_EQ(PreProc_Relocate(blob.data(), (uint32_t)blob.size(), &image), PREPROC_OK) << c.what;
        ASSERT_EQ(PreProc_CreateObjects(&image, 0), PREPROC_OK) << c.what;
        NodeModelRecord *m = NodeModel_ReadBlob(&image, 0);
        EXPECT_EQ(m, nullptr) << c.what;
        // In the expected case m is null here, so Destroy is called with null; a model accepted by
        // mistake would be freed.
        NodeModel_Destroy(m);
        EXPECT_EQ(NodeModel_GetStats()->used, 0u) << c.what;
        // Meshes the refused model did not take go with the image.
        PreProc_Release(&image);
        EXPECT_EQ(TSshape_GetPoolStats()->used, 0u) << c.what;
    }
}

// The blob is good and the starting offset is wrong: too near the end, not a multiple of four, or
// given without an image.
TEST_F(NodeModelTest, ANodeModelBlobOutsideTheDataIsRefused)
{
    NodeBlob f;
    std::vector<uint8_t> blob = f.w.Finish();
    PreProcImage image;
    ASSERT_EQ(PreProc_Relocate(blob.data(), (uint32_t)blob.size(), &image), PREPROC_OK);
    // Starts inside the data but leaves just 80 bytes up to its end.
    EXPECT_EQ(NodeModel_ReadBlob(&image, PreProc_GetDataSize(&image) - 80), nullptr);
    EXPECT_EQ(NodeModel_ReadBlob(&image, 2), nullptr);
    EXPECT_EQ(NodeModel_ReadBlob(nullptr, 0), nullptr);
    PreProc_Release(&image);
    EXPECT_EQ(NodeModel_GetStats()->used, 0u);
}

} // namespace
