// The sorted drawing loop over a list of node models on the recording
// device: hidden instances skipped, flagged instances held back while the
// deferred list has room and drawn deepest first, the drawing states taken
// from each instance's flags, and the node's matrix and lights set once.
#include "Core/scene/InstancedModel.h"
#include "tests/Core/scene/SceneFixture.h"
#include "tools/model/ModelWriter.h"

#include <vector>

namespace {

struct Drawn {
    float x, z;
    uint32_t shade, fill, cull;
    int stages;
};
std::vector<Drawn> g_drawn;
Matrix g_moveTo; // set by the first draw when g_move is on
bool g_move;

void RecordDraw(TSshape *, int)
{
    const Matrix *w = Camera_GetWorldMatrix(Camera_GetCurrent());
    g_drawn.push_back(Drawn{w->m[12], w->m[14], RenderState_GetValue(GPU_RS_SHADEMODE),
                            RenderState_GetValue(GPU_RS_FILLMODE), RenderState_GetValue(GPU_RS_CULLMODE),
                            Texture_AllStagesEnabled()});
    if (g_move) {
        g_move = false;
        Camera_SetWorldMatrix(&g_moveTo, 1);
    }
}

class InstancedModelSorted : public SceneFixture {
protected:
    std::vector<std::vector<uint8_t>> images;
    NodeModelRecord *head = nullptr;

    void SetUp() override
    {
        SceneFixture::SetUp();
        ASSERT_EQ(NodeModel_Init(nullptr), 0);
        ASSERT_EQ(InstancedModel_Init(nullptr), 0);
        // At the origin looking down +z: view depth is world z.
        CameraRecord *camera = Camera_Create();
        Vector4 pos{0, 0, 0, 1}, dir{0, 0, 1, 0}, up{0, 1, 0, 0};
        Camera_SetView(camera, &pos, &dir, &up);
        Camera_Select(camera);
        g_drawn.clear();
        g_move = false;
    }

    // A model of one root node at (x, 0, z) with `meshes` box instances,
    // appended to the list.
    NodeModelRecord *Add(float x, float z, uint32_t entryFlags = 0, uint32_t meshes = 1)
    {
        ModelFile f;
        f.meshes.push_back(ModelWriter_Box(1, 1, 1, -1));
        ModelNodeEntry root;
        root.mesh = 0;
        root.flags = NODEMODEL_ENTRY_KEEP;
        root.matrix[12] = x;
        root.matrix[14] = z;
        f.nodes = {root};
        images.push_back(ModelWriter_File(f));
        NodeModelRecord *m = NodeModel_LoadFromChunks(images.back().data(), (uint32_t)images.back().size(),
                                                       TSSHAPE_BUILD_LIT);
        EXPECT_NE(m, nullptr);
        ModelNode *n = NodeModel_GetRootNode(m);
        for (uint32_t i = 1; i < meshes; ++i) {
            MeshInstance *copy = NodeModel_CopyMeshInstance(NodeModel_GetNodeMesh(n), 1, 1);
            NodeModel_AttachMeshInstance(n, copy);
        }
        for (MeshInstance *i = NodeModel_GetNodeMesh(n); i; i = NodeModel_GetNextMesh(i)) {
            i->entryFlags = entryFlags;
            TSshape_SetPartCallback(NodeModel_GetMeshShape(i), 0, RecordDraw);
        }
        NodeModel_UpdateMatrices(m);
        NodeModel_AppendToList(&head, m);
        return m;
    }

    static MeshInstance *Mesh(NodeModelRecord *m) { return NodeModel_GetNodeMesh(NodeModel_GetRootNode(m)); }

    std::vector<float> DrawnX()
    {
        std::vector<float> x;
        for (const Drawn &d : g_drawn) x.push_back(d.x);
        return x;
    }
};

TEST_F(InstancedModelSorted, FlaggedInstancesWaitAndGoDeepestFirst)
{
    Add(1, 5);
    Add(2, 20, NODEMODEL_ENTRY_TRANSPARENT);
    Add(3, 5);
    Add(4, 40, NODEMODEL_ENTRY_TRANSPARENT);
    Add(5, 10, NODEMODEL_ENTRY_TRANSPARENT);
    NodeModelRecord *hidden = Add(6, 50);
    NodeModel_SetMeshVisible(Mesh(hidden), 0);
    InstancedModel_DrawSorted(head);
    EXPECT_EQ(DrawnX(), (std::vector<float>{1, 3, 4, 2, 5}));
    EXPECT_EQ(RenderState_GetValue(GPU_RS_SHADEMODE), (uint32_t)GPU_SHADE_GOURAUD);
    EXPECT_EQ(RenderState_GetValue(GPU_RS_FILLMODE), (uint32_t)GPU_FILL_SOLID);
}

TEST_F(InstancedModelSorted, EqualDepthsKeepListOrder)
{
    Add(1, 10, NODEMODEL_ENTRY_TRANSPARENT);
    Add(2, 10, NODEMODEL_ENTRY_TRANSPARENT);
    Add(3, 5);
    InstancedModel_DrawSorted(head);
    EXPECT_EQ(DrawnX(), (std::vector<float>{3, 1, 2}));
}

TEST_F(InstancedModelSorted, TheDeferredListsCapacityLimitsDeferral)
{
    struct Case {
        int32_t capacity;
        std::vector<float> order;
    } cases[] = {{0, {1, 2, 3}}, {1, {2, 3, 1}}, {64, {3, 2, 1}}};
    for (const Case &c : cases) {
        InstancedModelParams p;
        InstancedModel_GetDefaults(&p);
        EXPECT_EQ(p.deferred, 64);
        p.deferred = c.capacity;
        ASSERT_EQ(InstancedModel_Init(&p), 0);
        head = nullptr;
        Add(1, 5, NODEMODEL_ENTRY_TRANSPARENT);
        Add(2, 20, NODEMODEL_ENTRY_TRANSPARENT);
        Add(3, 30);
        g_drawn.clear();
        InstancedModel_DrawSorted(head);
        EXPECT_EQ(DrawnX(), c.order) << "capacity " << c.capacity;
    }
}

TEST_F(InstancedModelSorted, DrawingStatesComeFromTheInstanceFlags)
{
    struct Case {
        uint32_t renderMode, entryFlags;
        uint32_t shade, fill, cull;
        int stages;
    } cases[] = {
        {0, 0, GPU_SHADE_GOURAUD, GPU_FILL_SOLID, GPU_CULL_NONE, 1},
        {NODEMODEL_RENDER_FLAT, 0, GPU_SHADE_FLAT, GPU_FILL_SOLID, GPU_CULL_NONE, 1},
        {NODEMODEL_RENDER_POINTS | NODEMODEL_RENDER_WIREFRAME, 0, GPU_SHADE_GOURAUD, GPU_FILL_POINT, GPU_CULL_NONE, 1},
        {NODEMODEL_RENDER_WIREFRAME, 0, GPU_SHADE_GOURAUD, GPU_FILL_WIREFRAME, GPU_CULL_NONE, 1},
        {NODEMODEL_RENDER_UNTEXTURED, 0, GPU_SHADE_GOURAUD, GPU_FILL_SOLID, GPU_CULL_NONE, 0},
        {0, NODEMODEL_ENTRY_CULL, GPU_SHADE_GOURAUD, GPU_FILL_SOLID, GPU_CULL_CW, 1},
    };
    for (const Case &c : cases) {
        head = nullptr;
        g_drawn.clear();
        NodeModelRecord *m = Add(1, 5, c.entryFlags);
        Mesh(m)->renderMode = c.renderMode;
        InstancedModel_DrawSorted(head);
        ASSERT_EQ(g_drawn.size(), 1u);
        EXPECT_EQ(g_drawn[0].shade, c.shade) << c.renderMode;
        EXPECT_EQ(g_drawn[0].fill, c.fill) << c.renderMode;
        EXPECT_EQ(g_drawn[0].cull, c.cull) << c.entryFlags;
        EXPECT_EQ(g_drawn[0].stages, c.stages) << c.renderMode;
        // Texture binding comes back; shade and fill end smooth and solid.
        EXPECT_EQ(Texture_AllStagesEnabled(), 1);
        EXPECT_EQ(RenderState_GetValue(GPU_RS_SHADEMODE), (uint32_t)GPU_SHADE_GOURAUD);
        EXPECT_EQ(RenderState_GetValue(GPU_RS_FILLMODE), (uint32_t)GPU_FILL_SOLID);
    }
}

TEST_F(InstancedModelSorted, TheNodesMatrixAndLightsAreSetOncePerNode)
{
    // Two instances on one node: a world matrix the first draw leaves behind
    // is still there for the second; the next node sets its own.
    Add(1, 5, 0, 2);
    Add(2, 6);
    MathFunctions_MatrixIdentity(&g_moveTo);
    g_moveTo.m[12] = 99;
    g_move = true;
    InstancedModel_DrawSorted(head);
    EXPECT_EQ(DrawnX(), (std::vector<float>{1, 99, 2}));

    // A deferred instance sets its own node's matrix again.
    head = nullptr;
    g_drawn.clear();
    Add(1, 5, 0, 1);
    Add(7, 9, NODEMODEL_ENTRY_TRANSPARENT);
    g_move = true;
    InstancedModel_DrawSorted(head);
    EXPECT_EQ(DrawnX(), (std::vector<float>{1, 7}));
}

} // namespace
