// The generated default heads, face skins and hair styles of the build's
// data folder, through the head loader and the head building: every entry
// they address loads without a report, the eyes sit in the face, the
// world's appearance codes reach every skin and hair style, and a
// whole match's heads stay within the loader's registries.
#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/file/LittleEndian.h"
#include "Core/graphics/DDS_Parser.h"
#include "Core/graphics/Palette.h"
#include "Core/graphics/Texture.h"
#include "Core/scene/NodeModel.h"
#include "Core/scene/Skin.h"
#include "Core/scene/Smodel.h"
#include "Core/system/Heap.h"
#include "Core/system/Timer.h"
#include "game/characters/BodyLoad.h"
#include "game/characters/ColourReduce.h"
#include "game/characters/HeadLoad.h"
#include "game/characters/ManBlend.h"
#include "game/characters/Morph.h"
#include "game/characters/Shape.h"
#include "game/common/FileWrapper.h"
#include "game/data/CustomSquad.h"
#include "game/data/GameData.h"
#include "game/data/WorldDb.h"
#include "tests/Core/scene/SceneFixture.h"
#include "tests/support/TestPaths.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// Indices into the points of the base head shape. The eye test asserts that the shape has more
// than 133 points before it reads either of them.
constexpr int kEyeA = 123, kEyeB = 133;

// Brings up the file, palette, model and game data modules on the real data folder instead of a
// made-up one. SetUp does not open the head archive: a test calls Open() itself before it asks for
// parts, targets or heads.
class DefaultHeadDataTest : public SceneFixture {
protected:
    std::string folder = TestPaths_BuildFile("bin/data");
    // The report count is a running total, so the tests compare against the value it had at the
    // end of SetUp and not against zero.
    int reportsBefore = 0;

    void SetUp() override
    {
        SceneFixture::SetUp();
        // The folder has to be set before the world is read: GameData::Init below loads from it,
        // and the player count assertion is what notices a wrong or unbuilt folder.
        File_SetDataFolder(folder.c_str());
        FileParams fp;
        File_GetDefaults(&fp);
        File_Init(&fp);
        TimerParams tp;
        Timer_GetDefaults(&tp);
        tp.timerCount = 4;
        Timer_Init(&tp);
        BigFile_Init(nullptr);
        FileWrapper_Init(nullptr);
        ASSERT_EQ(Palette_Init(nullptr), 0);
        DDS_Parser_Init(nullptr);
        ASSERT_EQ(Smodel_Init(nullptr), 0);
        ASSERT_EQ(NodeModel_Init(nullptr), 0);
        ASSERT_EQ(Morph_AllocWork(), 0);
        HeadLoad_Init();
        BodyLoad_Init();
        GameData::Init();
        // A fatal failure in SetUp makes the test framework skip the test body but still run
        // TearDown, so no test goes on with an empty world.
        ASSERT_GT(WorldDb_GetMaxPlayerIndex(), 100) << "the generated world is read from " << folder;
        reportsBefore = HeadLoad_GetReportCount();
    }
    void TearDown() override
    {
        // Heads are freed and the archive closed while the modules they came from are still up;
        // the scene fixture goes down only after them.
        HeadLoad_FreeMatchHeads();
        HeadLoad_CloseArchive();
        // Runs after every test, though only the whole-match test calls ColourReduce_Begin. It
        // ends the reduction there if a fatal assertion leaves that test between its Begin and
        // End, and it has to accept a call with nothing begun.
        ColourReduce_End();
        Morph_FreeWork();
        GameData::DeInit();
        FileWrapper_DeInit();
        SceneFixture::TearDown();
        // Takes back the folder chosen in SetUp, so the setting does not carry over into the next
        // test of the same process.
        File_SetDataFolder(nullptr);
    }
    void Open()
    {
        ASSERT_EQ(HeadLoad_OpenArchive(), 0) << HeadLoad_GetLastReport();
        HeadLoad_LoadGenericParts();
    }
    // Call this last in a test, so that it covers every load before it; on failure it prints the
    // text of the latest report.
    void ExpectNoReport() { EXPECT_EQ(HeadLoad_GetReportCount(), reportsBefore) << HeadLoad_GetLastReport(); }

    // A whole archive of the data folder.
    std::vector<uint8_t> ReadArchive(const std::string &name)
    {
        std::vector<uint8_t> image;
        FILE *f = fopen((folder + "/players/head/gen/" + name).c_str(), "rb");
        EXPECT_NE(f, nullptr) << name << " is made by the build";
        // EXPECT_NE records the failure but does not leave the function, so the null file is
        // turned into an empty image here.
        if (!f) return image;
        // c is an int so that a data byte of 0xFF stays 255 and is not mistaken for EOF, which is
        // negative.
        for (int c; (c = fgetc(f)) != EOF;) image.push_back((uint8_t)c);
        fclose(f);
        return image;
    }
    // An entry in a block at the top of the heap, as the head building reads it.
    static void *HighCopy(std::vector<uint8_t> &image, int entry, uint32_t *size)
    {
        *size = BigFile_MemGetSize(image.data(), (uint32_t)image.size(), entry);
        // An empty entry gives null with a size of 0, whereas a failed allocation gives null with
        // the entry's real size left in *size.
        if (*size == 0) return nullptr;
        void *block = Heap_AllocHigh(*size);
        if (block) memcpy(block, BigFile_MemGetData(image.data(), (uint32_t)image.size(), entry), *size);
        return block;
    }

    static std::vector<std::string> SlotNames(SmodelRecord *model)
    {
        std::vector<std::string> names;
        SkinRecord *skin = model ? Smodel_GetSkin(model, 0) : nullptr;
        for (uint32_t t = 0; skin && t < Skin_GetTextureCount(skin); ++t)
            names.push_back(Skin_GetTextureName(skin, t) ? Skin_GetTextureName(skin, t) : "");
        return names;
    }
    // Skin_GetVertexCount takes no skin: it answers for the one last opened. The open and close
    // must therefore stay paired round it. A model without a skin, or one that will not open,
    // counts as 0.
    static uint32_t VertexCount(SmodelRecord *model)
    {
        SkinRecord *skin = Smodel_GetSkin(model, 0);
        if (!skin || Skin_Open(skin) != 0) return 0;
        const uint32_t n = Skin_GetVertexCount();
        Skin_Close();
        return n;
    }
    static uint32_t Pixel(TextureRecord *t, uint32_t x, uint32_t y)
    {
        // The texture is paletted: one byte for each pixel, rows exactly one width apart, and the
        // byte picks a 32-bit colour. In a 256-wide face skin, pixel (128, 40) is byte 40 * 256 +
        // 128 = 10368.
        const uint8_t *idx = (const uint8_t *)Texture_GetIndexData(t, 0);
        return Palette_GetColours(Texture_GetPalette(t))[idx[y * Texture_GetWidth(t) + x]];
    }
    // The share of a texture's pixels whose alpha is 0, and of those drawn.
    static void AlphaShares(TextureRecord *t, double *clear, double *drawn)
    {
        const uint32_t w = Texture_GetWidth(t), h = Texture_GetHeight(t);
        const uint8_t *idx = (const uint8_t *)Texture_GetIndexData(t, 0);
        const uint32_t *pal = Palette_GetColours(Texture_GetPalette(t));
        uint32_t zero = 0, some = 0;
        // Alpha is the top byte of a palette colour. Even the faintest non-zero alpha counts as
        // drawn, so the two shares add up to 1.
        for (uint32_t i = 0; i < w * h; ++i) (pal[idx[i]] >> 24) == 0 ? ++zero : ++some;
        *clear = (double)zero / (w * h);
        *drawn = (double)some / (w * h);
    }
};

TEST_F(DefaultHeadDataTest, EveryHeadArchiveEntryLoadsWithoutAReport)
{
    Open();
    const struct {
        int kind, count;
    } kinds[] = {{0, 15}, {1, 12}, {3, 12}, {5, 6}, {6, 4}, {7, 9}};
    // EXPECT and not ASSERT, so a single run names every part that is lacking.
    for (const auto &k : kinds)
        for (int i = 0; i < k.count; ++i) EXPECT_NE(HeadLoad_GetPart(k.kind, i), nullptr) << k.kind << " " << i;
    EXPECT_NE(HeadLoad_GetEyeball(), nullptr);
    EXPECT_NE(HeadLoad_GetEyeballShape(), nullptr);
    // Face choices, sliders and the (empty) animation targets.
    const struct {
        const void *(*get)(int);
        // How many targets the getter is asked for, from index 0 upwards.
        int count;
        bool empty;
    } groups[] = {{HeadLoad_GetGroupTarget0, 4, false}, {HeadLoad_GetGroupTarget1, 3, false},
                  {HeadLoad_GetGroupTarget2, 6, false}, {HeadLoad_GetGroupTarget3, 8, false},
                  {HeadLoad_GetGroupTarget4, 3, false}, {HeadLoad_GetGroupTarget5, 3, false},
                  {HeadLoad_GetSliderTarget, 30, false}, {HeadLoad_GetAnimTarget, 35, true}};
    // A copy that belongs to the test, released with Heap_Free at the end. Its point count is the
    // limit for every index in the targets and in the remap list.
    void *base = HeadLoad_CopyBaseShape();
    ASSERT_NE(base, nullptr);
    const uint32_t points = Shape_GetCount(base);
    for (const auto &g : groups)
        for (int i = 0; i < g.count; ++i) {
            const void *t = g.get(i);
            ASSERT_NE(t, nullptr) << g.count << " " << i;
            // Checks both ways: a face choice or slider target must hold at least one point, and
            // an animation target must hold none.
            EXPECT_EQ(Shape_GetCount(t) == 0, g.empty) << g.count << " " << i;
            for (uint32_t k = 0; k < Shape_GetCount(t); ++k) {
                ShapePoint p;
                ASSERT_TRUE(Shape_GetPoint(t, k, &p));
                // Through the unsigned cast a negative index becomes a huge number, so this one
                // comparison checks both ends of the range.
                EXPECT_LT((uint32_t)p.index, points);
            }
        }
    // Heads of every level take the face and ear textures.
    TextureRecord *ear = HeadLoad_GetPart(0, 5), *face = HeadLoad_GetPart(7, 0);
    SmodelRecord *heads[3] = {HeadLoad_CreateHead(0, 1), HeadLoad_CreateHead(1, 0), HeadLoad_CreateHead(2, 0)};
    for (int level = 0; level < 3; ++level) {
        ASSERT_NE(heads[level], nullptr) << level;
        HeadLoad_ApplyHeadTextures(heads[level], ear, face);
        SkinRecord *skin = Smodel_GetSkin(heads[level], 0);
        // A set, because the test asks only that both textures landed somewhere on the head, not
        // in which slot or how often.
        std::set<TextureRecord *> put;
        for (uint32_t t = 0; t < Skin_GetTextureCount(skin); ++t) put.insert(Skin_GetTexture(skin, t));
        EXPECT_TRUE(put.count(face) && put.count(ear)) << "level " << level;
    }
    // Fewer vertices further away.
    EXPECT_GT(VertexCount(heads[0]), VertexCount(heads[1]));
    EXPECT_GT(VertexCount(heads[1]), VertexCount(heads[2]));
    // The remap list covers the level-0 head's vertices, each on a point.
    EXPECT_EQ((uint32_t)HeadLoad_GetRemapCount(), VertexCount(heads[0]));
    // One entry for each vertex of the nearest head, giving the shape point that vertex follows.
    // An entry outside 0 to points - 1 would lead a morph to a point that does not exist.
    const int32_t *remap = (const int32_t *)HeadLoad_GetRemapList();
    for (int32_t k = 0; k < HeadLoad_GetRemapCount(); ++k) {
        EXPECT_GE(remap[k], 0);
        EXPECT_LT((uint32_t)remap[k], points);
    }
    for (SmodelRecord *h : heads) Smodel_Destroy(h);
    Heap_Free(base);
    ExpectNoReport();
}

TEST_F(DefaultHeadDataTest, EyePointsLieInTheSocketsEitherSideOfTheFront)
{
    Open();
    void *shape = HeadLoad_CopyBaseShape();
    ASSERT_NE(shape, nullptr);
    const uint32_t n = Shape_GetCount(shape);
    ASSERT_GT(n, (uint32_t)kEyeB);
    ShapePoint lo{}, hi{};
    // Starting from the opposite extremes lets the first point replace both bounds, whatever its
    // sign.
    lo.x = lo.y = lo.z = INT16_MAX;
    hi.x = hi.y = hi.z = INT16_MIN;
    std::vector<ShapePoint> all(n);
    for (uint32_t i = 0; i < n; ++i) {
        Shape_GetPoint(shape, i, &all[i]);
        lo.x = std::min(lo.x, all[i].x), lo.y = std::min(lo.y, all[i].y), lo.z = std::min(lo.z, all[i].z);
        hi.x = std::max(hi.x, all[i].x), hi.y = std::max(hi.y, all[i].y), hi.z = std::max(hi.z, all[i].z);
    }
    // The middle of the bounding box, not the average of the points, so an area dense with points
    // does not pull it aside.
    const float midX = (lo.x + hi.x) / 2.0f, midZ = (lo.z + hi.z) / 2.0f;
    const ShapePoint a = all[kEyeA], b = all[kEyeB];
    // Either side of the centre line (the left lies along +z), mirrored, at
    // one height.
    EXPECT_LT((a.z - midZ) * (b.z - midZ), 0.0f);
    // Coordinates are whole numbers while the middle may end in a half, hence the tolerance of 1.
    // With z from -50 to 51 the middle is 0.5, and eyes at 20 and -20 lie 19.5 and 20.5 from it,
    // which still passes.
    EXPECT_NEAR(a.z - midZ, midZ - b.z, 1.0f);
    EXPECT_EQ(a.y, b.y);
    // In the middle band of the head's height, in its front quarter (the
    // face looks along +x, where the skeleton's toes point).
    for (const ShapePoint &e : {a, b}) {
        // For a head reaching from y = 0 to y = 200, the eyes must lie between 70 and 130.
        EXPECT_GT(e.y, lo.y + (hi.y - lo.y) * 0.35f);
        EXPECT_LT(e.y, lo.y + (hi.y - lo.y) * 0.65f);
        // Half of the front half is the front quarter: with x from -100 to 100 the middle is 0 and
        // an eye must lie beyond 50.
        EXPECT_GT(e.x, midX + (hi.x - midX) * 0.5f);
        // In a socket: behind the face points round it.
        float around = 0;
        int count = 0;
        for (uint32_t i = 0; i < n; ++i) {
            const ShapePoint &p = all[i];
            // e is a copy, so the eye points are recognised by their address in the list. Points
            // behind the middle are left out too, since the back of the head at eye height would
            // drag the average down.
            if (&p == &all[kEyeA] || &p == &all[kEyeB] || p.x < midX) continue;
            if (std::abs(p.z - e.z) <= 24 && std::abs(p.y - e.y) <= 24 && (p.z != e.z || p.y != e.y))
                around += p.x, ++count;
        }
        // At least three neighbours are needed for a fair average, and this also keeps the
        // division below from dividing by zero.
        ASSERT_GT(count, 2);
        // The face looks along +x, so a smaller x than the average of the points round it means
        // the eye is set deeper.
        EXPECT_LT(e.x, around / count);
    }
    Heap_Free(shape);
}

TEST_F(DefaultHeadDataTest, TheCrownSlidersMoveTheHairWithTheScalp)
{
    Open();
    // The hair fit moves a cap by the first point of slider 6 or 7; the
    // scalp's top point must move by just as much, or the hair floats or
    // sinks into the head.
    for (int slider : {6, 7}) {
        // A fresh copy for each slider, so the movement of the first does not add to that of the
        // second.
        void *shape = HeadLoad_CopyBaseShape();
        ASSERT_NE(shape, nullptr);
        ShapePoint before, after, first;
        ASSERT_TRUE(Shape_GetPoint(HeadLoad_GetSliderTarget(slider), 0, &first));
        Shape_GetPoint(shape, (uint32_t)first.index, &before);
        for (uint32_t i = 0; i < Shape_GetCount(shape); ++i) {
            ShapePoint p;
            Shape_GetPoint(shape, i, &p);
            EXPECT_LE(p.y, before.y) << "the first point of the target is the crown";
        }
        FaceSetting face{};
        // Each choice is set to its group's count, one past the last index, so that no face choice
        // moves the crown as well. The exact comparison below depends on the slider acting alone.
        for (int g = 0; g < FACE_CHOICES; ++g) face.choices[g] = ManBlend_GetChoiceCount(g);
        // A full slider applies the target's offsets unscaled, so the crown should move by exactly
        // first.y.
        face.sliders[slider] = 1.0f;
        // The shape is passed for both shape arguments and is changed in place, which is why the
        // crown's old position was copied out beforehand.
        ManBlend_ApplyToShape(shape, shape, &face, nullptr);
        Shape_GetPoint(shape, (uint32_t)first.index, &after);
        EXPECT_EQ(after.y - before.y, first.y) << slider;
        // With an offset of zero the check above would pass without anything having moved.
        EXPECT_NE(first.y, 0) << slider;
        Heap_Free(shape);
    }
    ShapePoint down, up;
    Shape_GetPoint(HeadLoad_GetSliderTarget(6), 0, &down);
    Shape_GetPoint(HeadLoad_GetSliderTarget(7), 0, &up);
    // A negative product means opposite signs, as with -12 and 12; if either offset were zero the
    // product would be zero and fail.
    EXPECT_LT(down.y * up.y, 0) << "one slider lowers the crown, the other raises it";
}

TEST_F(DefaultHeadDataTest, FaceSkinsHairStylesAndLayersLoadThroughTheBuildSteps)
{
    std::vector<uint8_t> skins = ReadArchive("gen_skin.b2k"), hair = ReadArchive("gen_hair.b2k");
    ASSERT_EQ(BigFile_MemGetCount(skins.data(), (uint32_t)skins.size()), 15u);
    // There are 47 styles. The first 94 entries are a model and a vertex part for each, and six
    // pictures for each style follow, 376 entries in all.
    ASSERT_EQ(BigFile_MemGetCount(hair.data(), (uint32_t)hair.size()), 94u + 6 * 47);
    Open();
    HeadWorkItem item{};
    for (int s = 0; s < 15; ++s) {
        item.player = s;
        item.faceSkinPicture = HighCopy(skins, s, &item.faceSkinSize);
        HeadLoad_MakeFaceSkin(&item);
        ASSERT_NE(item.faceSkin, nullptr) << s;
        EXPECT_EQ(Texture_GetWidth(item.faceSkin), 256u);
        EXPECT_EQ(Texture_GetHeight(item.faceSkin), 128u);
        // The forehead and the ears of one skin index wear one colour.
        EXPECT_EQ(Pixel(item.faceSkin, 128, 40) & 0xFFFFFFu, Pixel(HeadLoad_GetPart(0, s), 0, 0) & 0xFFFFFFu) << s;
        // The same item serves the next skin, so what it holds must be released before its
        // pointers are overwritten.
        HeadLoad_FreeWorkItem(&item);
    }
    // Every style of every group: a cap model on the head bone and the three pictures.
    float bone[3] = {0, 163, 0};
    for (int group = 0; group < 5; ++group)
        for (int h = HeadLoad_GetGroupFirst(group); h <= HeadLoad_GetGroupLast(group); ++h) {
            SCOPED_TRACE(h);
            // Starts from a zeroed item, so a model or texture found below was made for this style
            // and is not left from the one before.
            item = HeadWorkItem{};
            item.player = h;
            item.hairModelPart = HighCopy(hair, 2 * h, &item.hairModelSize);
            item.hairVertexPart = HighCopy(hair, 2 * h + 1, &item.hairVertexSize);
            HeadLoad_MakeHairModel(&item);
            ASSERT_NE(item.hairModel, nullptr);
            SkinRecord *skin = Smodel_GetSkin(item.hairModel, 0);
            ASSERT_NE(skin, nullptr);
            // The vertex calls below act on the opened skin, so it must stay open for the whole
            // loop.
            ASSERT_EQ(Skin_Open(skin), 0);
            for (uint32_t v = 0; v < Skin_GetVertexCount(); ++v) {
                const SkinVertex *x = Skin_GetVertex(v);
                // Half size about the head bone: long hair falls at most to the shoulders.
                EXPECT_LT(std::hypot(x->x - bone[0], x->y - bone[1], x->z - bone[2]), 16.0f);
                // The whole weight lies on the first bone, so the cap moves rigidly with it and
                // does not stretch as the man moves.
                EXPECT_EQ(x->weight[0], 1.0f);
            }
            Skin_Close();
            // Pictures start at entry 94, six to a style, of which the first, second and sixth are
            // used here. Style 10 has its model parts at 20 and 21 and these pictures at 154, 155
            // and 159.
            item.hairBasePicture = HighCopy(hair, 94 + 6 * h, &item.hairBaseSize);
            item.hairColourPicture = HighCopy(hair, 95 + 6 * h, &item.hairColourSize);
            item.hairBackPicture = HighCopy(hair, 99 + 6 * h, &item.hairBackSize);
            HeadLoad_MakeHairTextures(&item);
            EXPECT_NE(item.hairBase, nullptr);
            EXPECT_NE(item.hairColour, nullptr);
            EXPECT_NE(item.hairBack, nullptr);
            HeadLoad_FreeWorkItem(&item);
        }
    // Face layers are masks: mostly clear, drawn somewhere.
    for (int kind : {3, 5, 6, 7})
        for (int v = 0;; ++v) {
            // The loop has no upper bound: the first null part ends the kind, so added layers are
            // checked without a change here.
            TextureRecord *t = HeadLoad_GetPart(kind, v);
            if (!t) break;
            double clear, drawn;
            AlphaShares(t, &clear, &drawn);
            EXPECT_GT(clear, 0.6) << kind << " " << v;
            EXPECT_GT(drawn, 0.0) << kind << " " << v;
        }
    ExpectNoReport();
}

TEST_F(DefaultHeadDataTest, TheWorldsAppearanceCodesReachEverySkinAndHairStyle)
{
    std::set<int> skins, groups, styles, eyes;
    uint8_t p[CUSTOMSQUAD_HEAD_PARAMS];
    // Reads a little-endian 16-bit value at a byte offset, not a word index. The signed cast turns
    // 0xFFFF into -1, which the lower bound checks below can then catch.
    auto word = [&p](int byte) { return (int)(int16_t)LittleEndian_U16(p + byte); };
    for (int32_t i = 0; i < WorldDb_GetMaxPlayerIndex(); ++i) {
        CustomSquad_BuildHeadParams(p, i);
        ASSERT_GE(word(0), 0);
        ASSERT_LE(word(0), 4);
        ASSERT_GE(word(4), 0);
        ASSERT_LE(word(4), 2);
        // Joins two codes into one skin index from 0 to 14: codes 2 and 1 give 2 * 3 + 1 = 7. The
        // ranges asserted above keep two different pairs from giving the same index.
        skins.insert(word(0) * 3 + word(4));
        eyes.insert(word(6));
        const int group = word(8), style = word(10);
        ASSERT_GE(group, 0);
        ASSERT_LE(group, 4);
        // The style code counts within its group, and HeadLoad_GetGroupStyle turns it into a
        // number over all groups, which must not run past the group's last style.
        ASSERT_LE(HeadLoad_GetGroupStyle(group, style), HeadLoad_GetGroupLast(group));
        groups.insert(group);
        styles.insert(HeadLoad_GetGroupStyle(group, style));
    }
    // Every index was held to the range 0 to 14, so 15 distinct values mean that each skin is worn
    // by at least one player.
    EXPECT_EQ(skins.size(), 15u);
    EXPECT_EQ(groups.size(), 5u);
    EXPECT_EQ(styles.size(), 47u);
    EXPECT_GE(eyes.size(), 6u);
}

TEST_F(DefaultHeadDataTest, AWholeMatchsHeadsStayWithinTheRegistries)
{
    Open();
    // Two squads of 16 from the world, built as the match set-up does.
    TeamHeads teams[2];
    memset(teams, 0, sizeof teams);
    // Runs on across both teams, so no entry of the world is taken twice.
    int32_t next = 0;
    ASSERT_EQ(ColourReduce_Begin(), 0);
    for (TeamHeads &team : teams) {
        // Players start at keys[1]; element 0 stays zero and belongs to no slot.
        int32_t keys[1 + HEADLOAD_TEAM_HEADS] = {0};
        for (int slot = 0; slot < HEADLOAD_TEAM_HEADS; ++slot) {
            // Starting at -1 makes the search run at least once for the first 16 slots, and it
            // passes over entries whose key is 0 or -1. Later slots never enter it and keep -1,
            // which leaves them without a player.
            int32_t key = -1;
            while (slot < 16 && (key == -1 || key == 0)) key = WorldDb_GetPlayerKey(next++);
            keys[1 + slot] = key;
        }
        HeadLoad_BuildTeamHeads(&team, keys, 0);
    }
    // Colour reduction stays open across both teams and is ended only once all their heads are
    // built.
    ColourReduce_End();
    for (const TeamHeads &team : teams)
        for (int slot = 0; slot < 16; ++slot) {
            const ManAppearance &r = team.heads[slot];
            SCOPED_TRACE(slot);
            EXPECT_NE(r.headShape, nullptr);
            EXPECT_NE(r.faceTexture, nullptr);
            EXPECT_NE(r.hairModel, nullptr);
            EXPECT_NE(r.hairTexture, nullptr);
            EXPECT_NE(r.earTexture, nullptr);
        }
    // The non-players' random heads come after the archive is closed.
    HeadLoad_SaveLevel0Parts();
    // The level-0 parts were saved just before this, while the archive could still be read.
    // Closing it first would leave nothing to copy.
    HeadLoad_CloseArchive();
    HeadLoad_CompactLevel0Parts();
    TeamHeads extra;
    memset(&extra, 0, sizeof extra);
    const int32_t count = 9;
    HeadLoad_BuildRandomHeads(&extra, &count);
    for (int i = 0; i < count; ++i) {
        EXPECT_NE(extra.heads[i].faceTexture, nullptr) << i;
        EXPECT_NE(extra.heads[i].hairModel, nullptr) << i;
    }
    // Has to come before HeadLoad_FreeLevel0Parts, because with the archive closed the saved
    // copies are the only source for this head.
    SmodelRecord *late = HeadLoad_CreateHead(0, 1);
    EXPECT_NE(late, nullptr) << "level-0 heads from the saved copies";
    Smodel_Destroy(late);
    HeadLoad_FreeLevel0Parts();
    EXPECT_LE(HeadLoad_GetBuiltFaceCount(), HEADLOAD_MAX_BUILT);
    // Two squads of 16 and 9 others make 41. The exact count shows that each head registered one
    // face, and the check above that this many fits the registry.
    EXPECT_EQ(HeadLoad_GetBuiltFaceCount(), 32 + count);
    ExpectNoReport();
}

} // namespace
