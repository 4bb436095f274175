// Bounding-shape sets from model images: world matrices folded up the node
// chain, size words by kind, accessor orders, memory figures and refused
// images.
#include "Core/scene/BoundingShape.h"
#include "tests/Core/scene/SceneFixture.h"
#include "tools/model/ModelWriter.h"

#include <vector>

namespace {

// Writes small model images in memory, has BoundingShape build sets from them and checks the
// records, the memory figures and the refusals. Node makes one entry of the node table, and the
// fixture's Image packs node and shape tables into chunks and starts the importer on the result.
// That importer goes to BoundingShape_CreateSetFromChunks, which gives a set, an empty set or
// null. The fixture holds a single image and importer, so an image must be used before the next
// one is made.
ModelNodeEntry Node(int32_t parent, uint32_t id, std::vector<float> m = {})
{
    ModelNodeEntry e;
    e.parent = parent;
    e.id = id;
    for (size_t i = 0; i < m.size(); ++i) e.matrix[i] = m[i];
    return e;
}

class BoundingShapeTest : public SceneFixture {
protected:
    // A member and not a local of Image, because the importer is given the address of these bytes
    // and is used after Image has returned.
    std::vector<uint8_t> image;
    TagImporter importer{};

    // The base fixture comes first, then the module with null parameters, which gives the pool of
    // 32 sets that the memory test counts on. The full-pool test starts the module again with its
    // own capacity.
    void SetUp() override
    {
        SceneFixture::SetUp();
        ASSERT_EQ(BoundingShape_Init(nullptr), 0);
    }

    // Returns the address of the same member on each call, so a pointer from an earlier call
    // describes the newest image.
    const TagImporter *Image(const std::vector<ChunkWriterChunk> &chunks)
    {
        image = ChunkWriter_Zrbq(chunks);
        TagImporter_Begin(&importer, image.data(), (uint32_t)image.size());
        return &importer;
    }
    // The node table goes in as chunk 2 and the shape table as chunk 13. Tests that need one of
    // them missing or damaged call the other overload with their own chunks.
    const TagImporter *Image(const std::vector<ModelNodeEntry> &nodes, const std::vector<ModelBoundingShape> &shapes)
    {
        return Image({{2, 1, ModelWriter_NodeChunk(nodes)}, {13, 1, ModelWriter_BoundingShapeChunk(shapes)}});
    }
};

TEST_F(BoundingShapeTest, WorldMatrixIsNodeTimesParentTimesGrandparent)
{
    // Grandparent scales by 2, parent turns x into y, node moves by (1, 0, 0):
    // the node's own move applies first, so the origin lands at (0, 2, 0).
    std::vector<ModelNodeEntry> nodes = {
        Node(-1, 70, {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1}),
        Node(0, 71, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}),
        Node(1, 72, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1}),
    };
    ModelBoundingShape shape;
    shape.node = 2;
    BoundingShapeSet *set = BoundingShape_CreateSetFromChunks(Image(nodes, {shape}));
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(BoundingShape_GetShapeCount(set), 1u);
    BoundingShapeRecord *r = BoundingShape_GetShape(set, 0);
    // The ids 70 to 72 differ from the indices 0 to 2, so an id returned in place of an index
    // would show.
    EXPECT_EQ(BoundingShape_GetNodeIndex(r), 2u);
    EXPECT_EQ(BoundingShape_GetParentIndex(r), 1);
    EXPECT_EQ(BoundingShape_GetIdWord(r), 72u);
    const float *m = BoundingShape_GetMatrix(r)->m;
    // Rows are multiplied from the left, with the move in elements 12 to 14. Node times parent has
    // the last row (0, 1, 0, 1), and the grandparent's scale makes it (0, 2, 0, 1). Folding in the
    // reverse order would leave the move at (1, 0, 0).
    const float want[16] = {0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 2, 0, 0, 2, 0, 1};
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(m[i], want[i]) << i;
    BoundingShape_DestroySet(set);
}

TEST_F(BoundingShapeTest, SizeWordsAndAccessorOrdersByKind)
{
    std::vector<ModelNodeEntry> nodes = {Node(-1, 5)};
    std::vector<ModelBoundingShape> shapes(4);
    // All four shapes get three different sizes, so a swapped or wrongly copied word shows up.
    // Only the kind and the x of the centre vary, from 1 to 4.
    for (uint32_t k = 0; k < 4; ++k) {
        shapes[k].kind = k + 1;
        shapes[k].centre[0] = 1.0f + (float)k, shapes[k].centre[1] = 2, shapes[k].centre[2] = 3;
        shapes[k].sizes[0] = 10, shapes[k].sizes[1] = 20, shapes[k].sizes[2] = 30;
    }
    BoundingShapeSet *set = BoundingShape_CreateSetFromChunks(Image(nodes, shapes));
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(BoundingShape_GetShapeCount(set), 4u);
    struct Case {
        uint32_t kind;
        float s0, s1, s2;
    } cases[] = {{1, 10, 20, 30}, {2, 10, 20, 0}, {3, 10, 20, 0}, {4, 10, 20, 30}};
    for (uint32_t i = 0; i < 4; ++i) {
        BoundingShapeRecord *r = BoundingShape_GetShape(set, i);
        SCOPED_TRACE(i);
        EXPECT_EQ(BoundingShape_GetKind(r), cases[i].kind);
        EXPECT_EQ(r->s0, cases[i].s0);
        EXPECT_EQ(r->s1, cases[i].s1);
        EXPECT_EQ(r->s2, cases[i].s2); // kinds 2 and 3 leave s2 unset
        // Filled with 9 first, so that the checks below can pass only if the getter wrote x and
        // set w to 1.
        Vector4 c{9, 9, 9, 9};
        BoundingShape_GetCentre(r, &c);
        EXPECT_EQ(c.x, 1.0f + (float)i);
        EXPECT_EQ(c.w, 1.0f);
    }
    float a, b, c;
    // Each getter has its own order: kind 1 gives s0, s2, s1; kinds 2 and 3 give s1, s0; kind 4
    // gives s2, s0, s1. With 10, 20, 30 stored, kind 1 therefore returns 10, 30, 20.
    BoundingShape_GetSizes1(BoundingShape_GetShape(set, 0), &a, &b, &c);
    EXPECT_EQ(std::vector<float>({a, b, c}), std::vector<float>({10, 30, 20}));
    BoundingShape_GetSizes2(BoundingShape_GetShape(set, 1), &a, &b);
    EXPECT_EQ(std::vector<float>({a, b}), std::vector<float>({20, 10}));
    BoundingShape_GetSizes3(BoundingShape_GetShape(set, 2), &a, &b);
    EXPECT_EQ(std::vector<float>({a, b}), std::vector<float>({20, 10}));
    BoundingShape_GetSizes4(BoundingShape_GetShape(set, 3), &a, &b, &c);
    EXPECT_EQ(std::vector<float>({a, b, c}), std::vector<float>({30, 10, 20}));

    // Setters take the same orders as the getters.
    BoundingShapeRecord *r = BoundingShape_GetShape(set, 3);
    BoundingShape_SetSizes4(r, 1, 2, 3);
    EXPECT_EQ(r->s2, 1.0f);
    EXPECT_EQ(r->s0, 2.0f);
    EXPECT_EQ(r->s1, 3.0f);
    // The record is of kind 4, yet the setters for kinds 1 and 2 are expected to write to it: the
    // size setters go by their own order and do not look at the kind.
    BoundingShape_SetSizes1(r, 4, 5, 6);
    EXPECT_EQ(std::vector<float>({r->s0, r->s2, r->s1}), std::vector<float>({4, 5, 6}));
    BoundingShape_SetSizes2(r, 7, 8);
    EXPECT_EQ(std::vector<float>({r->s1, r->s0}), std::vector<float>({7, 8}));
    BoundingShape_DestroySet(set);
}

TEST_F(BoundingShapeTest, EntriesFollowTheirSizeWordAndOtherKindsCopyNothing)
{
    std::vector<ModelBoundingShape> shapes(3);
    shapes[0].kind = 2, shapes[0].size = 40, shapes[0].sizes[0] = 4; // padded entry
    shapes[1].kind = 9, shapes[1].centre[0] = 7;                      // header only
    shapes[2].kind = 1, shapes[2].sizes[2] = 6;
    // The reader has to step by each entry's size word. Stepping by the length that the kind needs
    // would start the second entry inside the padding of the first.
    BoundingShapeSet *set = BoundingShape_CreateSetFromChunks(Image({Node(-1, 0)}, shapes));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(BoundingShape_GetShape(set, 0)->s0, 4.0f);
    BoundingShapeRecord *odd = BoundingShape_GetShape(set, 1);
    EXPECT_EQ(BoundingShape_GetKind(odd), 9u);
    // The image holds 7 here, but for an unknown kind only the header is taken, so the centre
    // stays 0.
    EXPECT_EQ(odd->centre[0], 0.0f);
    Vector4 c{5, 5, 5, 5};
    BoundingShape_GetCentre(odd, &c);
    EXPECT_EQ(c.x, 5.0f); // no effect outside kinds 1 to 4
    BoundingShape_SetCentre(odd, 1, 1, 1);
    EXPECT_EQ(odd->centre[0], 0.0f);
    // Shows that the reader still found the third entry after a padded one and one of unknown
    // kind.
    EXPECT_EQ(BoundingShape_GetShape(set, 2)->s2, 6.0f);
    BoundingShape_DestroySet(set);
}

TEST_F(BoundingShapeTest, MemoryUsageCountsSetsPoolAndShapes)
{
    ModelBoundingShape one;
    std::vector<ModelNodeEntry> nodes = {Node(-1, 0)};
    BoundingShapeSet *a = BoundingShape_CreateSetFromChunks(Image(nodes, std::vector<ModelBoundingShape>(3, one)));
    BoundingShapeSet *b = BoundingShape_CreateSetFromChunks(Image(nodes, std::vector<ModelBoundingShape>(5, one)));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    uint32_t sets = 0, pool = 0, shapes = 0;
    BoundingShape_GetMemoryUsage(&sets, &pool, &shapes);
    EXPECT_EQ(sets, 2 * sizeof(BoundingShapeSet));
    // The pool figure is the full capacity of 32 sets, however many are in use, while the other
    // two count what is live: 2 sets and 3 + 5 shapes.
    EXPECT_EQ(pool, 32 * sizeof(BoundingShapeSet));
    EXPECT_EQ(shapes, 8 * sizeof(BoundingShapeRecord));
    BoundingShape_DestroySet(a);
    BoundingShape_GetMemoryUsage(&sets, &pool, &shapes);
    EXPECT_EQ(sets, sizeof(BoundingShapeSet));
    EXPECT_EQ(shapes, 5 * sizeof(BoundingShapeRecord));
    // Deinit destroys what is left; the arena gets every block back.
    BoundingShape_DeInit();
    EXPECT_FALSE(BoundingShape_IsInitialised());
}

TEST_F(BoundingShapeTest, ImagesWithoutShapesOrNodesGiveEmptySets)
{
    ModelBoundingShape one;
    const TagImporter *noShapes = Image({{2, 1, ModelWriter_NodeChunk({Node(-1, 0)})}});
    BoundingShapeSet *a = BoundingShape_CreateSetFromChunks(noShapes);
    ASSERT_NE(a, nullptr);
    // A missing chunk is not an error: the result is a real set with no shapes. Null is kept for
    // images that contradict themselves, as in the next test.
    EXPECT_EQ(BoundingShape_GetShapeCount(a), 0u);
    EXPECT_EQ(a->shapes, nullptr);
    EXPECT_EQ(a->ownsShapes, 1u);
    // A shape without any node table is dropped, not refused.
    BoundingShapeSet *b = BoundingShape_CreateSetFromChunks(Image({{13, 1, ModelWriter_BoundingShapeChunk({one})}}));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(BoundingShape_GetShapeCount(b), 0u);
    BoundingShapeSet *c = BoundingShape_CreateSetFromChunks(Image({Node(-1, 0)}, {}));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->shapes, nullptr);
}

TEST_F(BoundingShapeTest, InconsistentChunksAreRefusedAndKeepNothing)
{
    ModelBoundingShape atNode3;
    atNode3.node = 3;
    ModelBoundingShape tooShort;
    // Too small for the parameters of kind 1, so reading them would run past the entry's end.
    tooShort.kind = 1, tooShort.size = 28;
    std::vector<uint8_t> tooLong = ModelWriter_BoundingShapeChunk({ModelBoundingShape{}});
    tooLong.resize(tooLong.size() - 4); // the entry's size word still counts the cut word
    std::vector<uint8_t> hugeCount = ModelWriter_BoundingShapeChunk({ModelBoundingShape{}});
    // The first four bytes are the count, now 0xFFFFFFFF. A 32-bit product of count and entry size
    // could wrap round and appear to fit.
    hugeCount[0] = hugeCount[1] = hugeCount[2] = hugeCount[3] = 0xFF;
    std::vector<uint8_t> zeroSize = ModelWriter_BoundingShapeChunk({ModelBoundingShape{}, ModelBoundingShape{}});
    // Clears the low byte of the first entry's size word, which follows the count. A reader
    // stepping by 0 would never leave this entry.
    zeroSize[4] = 0;
    // Nodes 0 and 1 name each other as parent, so a walk up the chain never meets the -1 that ends
    // it.
    std::vector<uint8_t> loop = ModelWriter_NodeChunk({Node(1, 0), Node(0, 0)});
    std::vector<uint8_t> badParent = ModelWriter_NodeChunk({Node(5, 0)});
    std::vector<uint8_t> nodesShort = ModelWriter_NodeChunk({Node(-1, 0), Node(0, 0)});
    nodesShort.resize(nodesShort.size() - 1);
    std::vector<uint8_t> nodes = ModelWriter_NodeChunk({Node(-1, 0)});
    struct Case {
        const char *name;
        std::vector<uint8_t> nodes, shapes;
    } cases[] = {
        {"node outside the table", nodes, ModelWriter_BoundingShapeChunk({atNode3})},
        {"entry shorter than its parameters", nodes, ModelWriter_BoundingShapeChunk({tooShort})},
        {"entry leaving its chunk", nodes, tooLong},
        {"count beyond the chunk", nodes, hugeCount},
        {"entry of size 0", nodes, zeroSize},
        {"parent loop", loop, ModelWriter_BoundingShapeChunk({ModelBoundingShape{}})},
        {"parent outside the table", badParent, ModelWriter_BoundingShapeChunk({ModelBoundingShape{}})},
        {"node table cut short", nodesShort, ModelWriter_BoundingShapeChunk({ModelBoundingShape{}})},
        {"shape chunk without a count", nodes, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BoundingShape_CreateSetFromChunks(Image({{2, 1, c.nodes}, {13, 1, c.shapes}})), nullptr);
        // The two figures checked start at 1, so a call that wrote nothing would fail. Checking
        // inside the loop ties a set or shape left behind to the case that caused it.
        uint32_t sets = 1, pool = 0, shapes = 1;
        BoundingShape_GetMemoryUsage(&sets, &pool, &shapes);
        EXPECT_EQ(sets, 0u);
        EXPECT_EQ(shapes, 0u);
    }
}

TEST_F(BoundingShapeTest, AFullPoolGivesNoSet)
{
    // SetUp has already started the module with its default pool, so it is shut down before
    // starting with room for two.
    BoundingShape_DeInit();
    BoundingShapeParams p;
    BoundingShape_GetDefaults(&p);
    p.capacity = 2;
    ASSERT_EQ(BoundingShape_Init(&p), 0);
    EXPECT_NE(BoundingShape_CreateSet(), nullptr);
    EXPECT_NE(BoundingShape_CreateSet(), nullptr);
    EXPECT_EQ(BoundingShape_CreateSet(), nullptr);
    // The image is valid, so the null comes from the full pool alone.
    EXPECT_EQ(BoundingShape_CreateSetFromChunks(Image({Node(-1, 0)}, {ModelBoundingShape{}})), nullptr);
}

} // namespace
