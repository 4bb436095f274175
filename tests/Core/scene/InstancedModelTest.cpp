// Instanced models from model images with an instance table: both table
// layouts, the root node taking the selected instance, matrices updated on
// preparation, clones, drawing every instance and refused images.
#include "Core/scene/InstancedModel.h"
#include "tests/Core/scene/SceneFixture.h"
#include "tools/model/ModelWriter.h"

#include <vector>

namespace {

// Only the x translation is written. The rest of the matrix keeps the entry's default, which the
// first table test reads back as 1 in m[0].
ModelInstanceEntry At(float x, uint32_t id = 0, uint32_t user = 0)
{
    ModelInstanceEntry e;
    e.matrix[12] = x;
    e.id = id;
    e.user = user;
    return e;
}

Matrix Translation(float x)
{
    Matrix m;
    MathFunctions_MatrixIdentity(&m);
    m.m[12] = x;
    return m;
}

std::vector<float> g_drawnX;
// Reads the current camera's world matrix at the moment of the draw, so g_drawnX lists where each
// draw placed the model, in drawing order. A camera must be selected before anything is rendered.
void RecordDraw(TSshape *, int) { g_drawnX.push_back(Camera_GetWorldMatrix(Camera_GetCurrent())->m[12]); }

class InstancedModelTest : public SceneFixture {
protected:
    // The importer reads straight from these bytes, so they live in the fixture and outlast
    // Image(). A second Image() call replaces them.
    std::vector<uint8_t> image;
    TagImporter importer{};

    void SetUp() override
    {
        SceneFixture::SetUp();
        ASSERT_EQ(NodeModel_Init(nullptr), 0);
        ASSERT_EQ(InstancedModel_Init(nullptr), 0);
        // RecordDraw reads the world matrix through the current camera, so one has to be selected
        // even by tests that never look at the view.
        CameraRecord *camera = Camera_Create();
        Vector4 pos{0, 0, -10, 1}, dir{0, 0, 1, 0}, up{0, 1, 0, 0};
        Camera_SetView(camera, &pos, &dir, &up);
        Camera_Select(camera);
        g_drawnX.clear();
    }

    // A one-box model whose root node has id 77, a child node below it.
    std::vector<ChunkWriterChunk> ModelChunks()
    {
        ModelFile f;
        f.meshes.push_back(ModelWriter_Box(1, 1, 1, -1));
        ModelNodeEntry root, child;
        // None of the tables uses id 77, so a test that reads 77 knows the id came from the node
        // table and not from an instance.
        root.id = 77;
        root.mesh = 0;
        root.flags = NODEMODEL_ENTRY_KEEP;
        // The parent is an index into f.nodes, so 0 hangs the child below the root.
        child.parent = 0;
        child.id = 78;
        child.flags = NODEMODEL_ENTRY_KEEP;
        // The child is offset in y only. Its world x can then come from nowhere but the root, and
        // its world y of 2 from nowhere but itself.
        child.matrix[13] = 2;
        f.nodes = {root, child};
        return ModelWriter_FileChunks(f);
    }

    const TagImporter *Image(std::vector<ChunkWriterChunk> chunks)
    {
        image = ChunkWriter_Zrbq(chunks);
        TagImporter_Begin(&importer, image.data(), (uint32_t)image.size());
        return &importer;
    }

    InstancedModelRecord *Load(const std::vector<ModelInstanceEntry> &table, uint32_t version = 1)
    {
        std::vector<ChunkWriterChunk> chunks = ModelChunks();
        // Tag 14 is the instance table. Version 100 selects the old layout, and it must go both
        // into the chunk's version and to the writer, or the two would disagree about the bytes.
        chunks.push_back({14, version, ModelWriter_InstanceChunk(table, version == 100)});
        return InstancedModel_LoadFromChunks(Image(chunks), TSSHAPE_BUILD_LIT);
    }

    // All instances of a record share this one root node; selecting an instance rewrites the
    // root's matrix and id.
    static ModelNode *Root(InstancedModelRecord *r) { return NodeModel_GetRootNode(InstancedModel_GetModel(r)); }
};

TEST_F(InstancedModelTest, TheTableGivesMatricesIdsAndUserWords)
{
    InstancedModelRecord *r = Load({At(1, 10, 100), At(2, 20, 200)});
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(InstancedModel_GetInstanceCount(r), 2u);
    EXPECT_EQ(InstancedModel_GetInstanceId(r, 1), 20u);
    EXPECT_EQ(InstancedModel_GetInstanceUserWord(r, 1), 200u);
    EXPECT_EQ(InstancedModel_GetInstanceMatrix(r, 1)->m[12], 2.0f);
    EXPECT_EQ(InstancedModel_GetInstanceMatrix(r, 0)->m[0], 1.0f);
    // Loading selects nothing: -1 matches no index, so the first selection always writes to the
    // root.
    EXPECT_EQ(r->current, -1);
    EXPECT_EQ(r->owned, 1u);
    EXPECT_EQ(InstancedModel_GetStats()->used, 1u);
    InstancedModel_Destroy(r);
    EXPECT_EQ(InstancedModel_GetStats()->used, 0u);
    // The high-water mark keeps the peak of 1 although the pool is empty again.
    EXPECT_EQ(InstancedModel_GetStats()->highWater, 1u);
    EXPECT_EQ(NodeModel_GetStats()->used, 0u);
}

TEST_F(InstancedModelTest, OldTableTakesTheRootIdAndNoUserWord)
{
    // The first entry is given id 5 and user word 6, yet it must come out with 77, the root's own
    // id, and 0.
    InstancedModelRecord *r = Load({At(1, 5, 6), At(2), At(3)}, 100);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(InstancedModel_GetInstanceCount(r), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(InstancedModel_GetInstanceId(r, i), 77u);
        EXPECT_EQ(InstancedModel_GetInstanceUserWord(r, i), 0u);
        EXPECT_EQ(InstancedModel_GetInstanceMatrix(r, i)->m[12], (float)(i + 1));
    }
}

TEST_F(InstancedModelTest, SelectingPutsTheInstanceOnTheRootOnlyWhenItChanges)
{
    InstancedModelRecord *r = Load({At(1, 10), At(2, 20)});
    ASSERT_NE(r, nullptr);
    ModelNode *root = Root(r);
    InstancedModel_SelectInstance(r, 1);
    EXPECT_EQ(r->current, 1);
    EXPECT_EQ(NodeModel_GetNodeLocalMatrix(root)->m[12], 2.0f);
    EXPECT_EQ(NodeModel_GetNodeId(root), 20u);

    // Selecting the current instance again leaves the root alone...
    Matrix other = Translation(9);
    // Writing 9 straight to the root leaves a marker: if selecting instance 1 again rewrote the
    // matrix, the 2 from the table would be back.
    NodeModel_SetNodeMatrix(root, &other);
    InstancedModel_SelectInstance(r, 1);
    EXPECT_EQ(NodeModel_GetNodeLocalMatrix(root)->m[12], 9.0f);
    // ...but preparing it still updates the world matrices.
    InstancedModel_PrepareInstance(r, 1);
    EXPECT_EQ(NodeModel_GetNodeWorldMatrix(root)->m[12], 9.0f);
    ModelNode *child = NodeModel_GetFirstChild(root);
    ASSERT_NE(child, nullptr);
    // 9 is the root's x plus the child's own 0, so the update has gone down the tree and not just
    // over the root.
    EXPECT_EQ(NodeModel_GetNodeWorldMatrix(child)->m[12], 9.0f);
    EXPECT_EQ(NodeModel_GetNodeWorldMatrix(child)->m[13], 2.0f);

    // After an invalidation the same index is set on the root again.
    InstancedModel_Invalidate(r);
    EXPECT_EQ(r->current, -1);
    // With current at -1, index 1 counts as a change again, and the table's 2 replaces the 9 left
    // on the root.
    InstancedModel_SelectInstance(r, 1);
    EXPECT_EQ(NodeModel_GetNodeLocalMatrix(root)->m[12], 2.0f);
}

TEST_F(InstancedModelTest, SettersReachTheRootOnlyForTheCurrentInstance)
{
    InstancedModelRecord *r = Load({At(1, 10), At(2, 20)});
    ASSERT_NE(r, nullptr);
    ModelNode *root = Root(r);
    InstancedModel_SelectInstance(r, 0);
    Matrix m5 = Translation(5), m6 = Translation(6);
    // Instance 0 is current, so these writes stop at the table and the root keeps x 1 and id 10
    // until instance 1 is selected.
    InstancedModel_SetInstanceMatrix(r, 1, &m5);
    InstancedModel_SetInstanceId(r, 1, 21);
    InstancedModel_SetInstanceUserWord(r, 1, 201);
    EXPECT_EQ(NodeModel_GetNodeLocalMatrix(root)->m[12], 1.0f);
    EXPECT_EQ(NodeModel_GetNodeId(root), 10u);
    EXPECT_EQ(InstancedModel_GetInstanceUserWord(r, 1), 201u);
    InstancedModel_SelectInstance(r, 1);
    EXPECT_EQ(NodeModel_GetNodeLocalMatrix(root)->m[12], 5.0f);
    EXPECT_EQ(NodeModel_GetNodeId(root), 21u);
    // Instance 1 is now current, so the same setters write through to the root at once, with no
    // new selection.
    InstancedModel_SetInstanceMatrix(r, 1, &m6);
    InstancedModel_SetInstanceId(r, 1, 22);
    EXPECT_EQ(NodeModel_GetNodeLocalMatrix(root)->m[12], 6.0f);
    EXPECT_EQ(NodeModel_GetNodeId(root), 22u);
}

TEST_F(InstancedModelTest, DrawingEveryInstancePlacesTheModelAtEach)
{
    InstancedModelRecord *r = Load({At(-3), At(0), At(4)});
    ASSERT_NE(r, nullptr);
    // One callback is enough for three draws, because every instance is drawn with the same root
    // mesh.
    TSshape_SetPartCallback(NodeModel_GetMeshShape(NodeModel_GetNodeMesh(Root(r))), 0, RecordDraw);
    for (uint32_t i = 0; i < InstancedModel_GetInstanceCount(r); ++i) {
        // Preparing has to come before each render: it puts the instance's matrix on the root and
        // updates the world matrices. Without it all draws would land in one place.
        InstancedModel_PrepareInstance(r, i);
        InstancedModel_Render(r);
    }
    EXPECT_EQ(g_drawnX, std::vector<float>({-3, 0, 4}));
}

TEST_F(InstancedModelTest, AClonesCopiesModelAndTableButNoCurrentInstance)
{
    InstancedModelRecord *r = Load({At(1, 10, 100), At(2, 20, 200)});
    ASSERT_NE(r, nullptr);
    // Selecting before the clone leaves id 20 on the root, so the test can tell a copy of the live
    // root from one rebuilt out of the file's 77.
    InstancedModel_SelectInstance(r, 1);
    InstancedModelRecord *c = InstancedModel_Clone(r, 1, 1);
    ASSERT_NE(c, nullptr);
    // The copied root still carries instance 1's values, but the clone starts at -1, so its first
    // selection writes whichever index is asked for.
    EXPECT_EQ(c->current, -1);
    EXPECT_EQ(c->owned, 1u);
    EXPECT_NE(InstancedModel_GetModel(c), InstancedModel_GetModel(r));
    EXPECT_NE(InstancedModel_GetInstances(c), InstancedModel_GetInstances(r));
    ASSERT_EQ(InstancedModel_GetInstanceCount(c), 2u);
    EXPECT_EQ(InstancedModel_GetInstanceUserWord(c, 1), 200u);
    EXPECT_EQ(NodeModel_GetNodeId(Root(c)), 20u); // the copy of the root as it stood
    InstancedModel_Destroy(r);
    // The clone stands alone once its source is gone.
    InstancedModel_SelectInstance(c, 0);
    InstancedModel_PrepareInstance(c, 0);
    EXPECT_EQ(NodeModel_GetNodeWorldMatrix(Root(c))->m[12], 1.0f);
    EXPECT_EQ(InstancedModel_GetStats()->used, 1u);

    // A record with neither model nor table can be cloned too; the clone simply has null for both.
    InstancedModelRecord *empty = InstancedModel_Create();
    ASSERT_NE(empty, nullptr);
    InstancedModelRecord *emptyClone = InstancedModel_Clone(empty, 0, 0);
    ASSERT_NE(emptyClone, nullptr);
    EXPECT_EQ(InstancedModel_GetModel(emptyClone), nullptr);
    EXPECT_EQ(InstancedModel_GetInstances(emptyClone), nullptr);
    // The three are the first clone, the empty record and its clone; the source r has already gone
    // back to the pool.
    EXPECT_EQ(InstancedModel_GetStats()->used, 3u);
}

TEST_F(InstancedModelTest, RecordsTheCallerKeepsNeverEnterThePool)
{
    std::vector<ModelInstance> mine(2);
    mine[1].id = 3;
    mine[1].matrix = Translation(8);
    InstancedModelRecord kept{};
    // The array stays the vector's property, so destroying the record may drop its pointer but
    // must not free the memory.
    InstancedModel_InitWithInstances(&kept, mine.data(), 2);
    InstancedModelRecord *loaded = Load({At(1)});
    ASSERT_NE(loaded, nullptr);
    // Adding a model keeps the instances set before it, which is why preparing index 1 below still
    // finds x 8 and id 3. The copy gives this record a model apart from the loaded one.
    InstancedModel_InitWithModel(&kept, NodeModel_Copy(InstancedModel_GetModel(loaded), 1, 1));
    EXPECT_EQ(kept.current, -1);
    InstancedModel_PrepareInstance(&kept, 1);
    EXPECT_EQ(NodeModel_GetNodeWorldMatrix(Root(&kept))->m[12], 8.0f);
    EXPECT_EQ(NodeModel_GetNodeId(Root(&kept)), 3u);
    InstancedModel_Destroy(&kept);
    EXPECT_EQ(kept.model, nullptr);
    EXPECT_EQ(kept.instances, nullptr);
    // Only the loaded record counts; the one on the stack neither took a pool slot nor gave one
    // back.
    EXPECT_EQ(InstancedModel_GetStats()->used, 1u);
}

TEST_F(InstancedModelTest, ImagesMissingChunksOrWithShortTablesAreRefused)
{
    std::vector<uint8_t> shortTable = ModelWriter_InstanceChunk({At(1), At(2)}, false);
    // One byte less than two entries need is enough for a refusal, so the size check has to be
    // exact.
    shortTable.resize(shortTable.size() - 1);
    std::vector<uint8_t> hugeCount = ModelWriter_InstanceChunk({At(1)}, true);
    // Sets the top byte of the little-endian count, turning 1 into 0x40000001. For any entry size
    // divisible by four, a 32-bit product of count and size wraps round to the size of one entry,
    // so the count has to be checked without that overflow.
    hugeCount[3] = 0x40;
    struct Case {
        const char *name;
        uint32_t drop; // chunk tag left out, 0 for none
        uint32_t version;
        std::vector<uint8_t> table;
    } cases[] = {
        {"no instance table", 14, 1, {}},
        {"no node table", 2, 1, ModelWriter_InstanceChunk({At(1)}, false)},
        {"no meshes", 6, 1, ModelWriter_InstanceChunk({At(1)}, false)},
        {"no texture names", 4, 1, ModelWriter_InstanceChunk({At(1)}, false)},
        {"table cut short", 0, 1, shortTable},
        {"old table with a count beyond it", 0, 100, hugeCount},
        {"table without a count", 0, 1, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ChunkWriterChunk> chunks;
        for (ChunkWriterChunk &k : ModelChunks())
            if (k.tag != c.drop) chunks.push_back(k);
        // Cases with drop 0 keep all the model's chunks, which leaves the table as the only
        // possible cause of the refusal.
        if (c.drop != 14) chunks.push_back({14, c.version, c.table});
        EXPECT_EQ(InstancedModel_LoadFromChunks(Image(chunks), TSSHAPE_BUILD_LIT), nullptr);
        // A refused load must leave both pools as they were, with no record or half-built model
        // behind.
        EXPECT_EQ(InstancedModel_GetStats()->used, 0u);
        EXPECT_EQ(NodeModel_GetStats()->used, 0u);
    }
}

// The model's chunks are found as a node model finds them: materials that
// come without their ids are refused, as a plain node model refuses them.
TEST_F(InstancedModelTest, MaterialsWithoutTheirIdsAreRefusedAsForANodeModel)
{
    std::vector<ChunkWriterChunk> chunks = ModelChunks();
    // Tag 7 holds the materials; the chunk that would carry their ids is left out on purpose.
    chunks.push_back({7, 1, ModelWriter_MaterialChunk({{{0, 1, -1}}})});
    std::vector<uint8_t> plain = ChunkWriter_Zrbq(chunks);
    EXPECT_EQ(NodeModel_LoadFromChunks(plain.data(), (uint32_t)plain.size(), TSSHAPE_BUILD_LIT), nullptr);
    // The table itself is valid, so the refusal can only come from the model's chunks.
    chunks.push_back({14, 1, ModelWriter_InstanceChunk({At(1)}, false)});
    EXPECT_EQ(InstancedModel_LoadFromChunks(Image(chunks), TSSHAPE_BUILD_LIT), nullptr);
    EXPECT_EQ(InstancedModel_GetStats()->used, 0u);
    EXPECT_EQ(NodeModel_GetStats()->used, 0u);
}

TEST_F(InstancedModelTest, PoolCapacityAndStatsBeforeInit)
{
    // SetUp has already created the pool, so it is taken down first to see the state without one,
    // where the stats are null.
    InstancedModel_DeInit();
    EXPECT_EQ(InstancedModel_GetStats(), nullptr);
    InstancedModelParams p;
    InstancedModel_GetDefaults(&p);
    EXPECT_EQ(p.capacity, 64);
    // With a single slot, the first load fills the pool, and creating, cloning and loading must
    // each return null.
    p.capacity = 1;
    ASSERT_EQ(InstancedModel_Init(&p), 0);
    EXPECT_EQ(InstancedModel_GetStats()->capacity, 1u);
    InstancedModelRecord *a = Load({At(1)});
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(InstancedModel_Create(), nullptr);
    EXPECT_EQ(InstancedModel_Clone(a, 1, 1), nullptr);
    EXPECT_EQ(Load({At(1)}), nullptr);
    EXPECT_EQ(NodeModel_GetStats()->used, 1u); // the refused load built nothing
    // Deinit destroys the record still in use, with its model.
    InstancedModel_DeInit();
    EXPECT_EQ(NodeModel_GetStats()->used, 0u);
}

} // namespace
