// Heads from a fixture head archive written with the character archive
// writer: part textures, head instances (also from the saved level-0
// parts), the slot-name rules, face and animation morphs, Men wearing heads,
// and the per-frame morph of level-0 heads.
#include "game/characters/BodyLoad.h"
#include "game/characters/HeadLoad.h"
#include "game/characters/Man.h"
#include "game/characters/ManBlend.h"
#include "game/characters/Model.h"
#include "game/characters/Morph.h"
#include "game/characters/MorphTrack.h"
#include "game/characters/Shape.h"

#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/graphics/DDS_Parser.h"
#include "Core/graphics/Palette.h"
#include "Core/scene/NodeModel.h"
#include "Core/scene/Skin.h"
#include "Core/scene/Smodel.h"
#include "Core/system/Heap.h"
#include "game/common/FileWrapper.h"
#include "tests/game/characters/CharacterDataFixture.h"
#include "tools/character/CharacterWriter.h"

#include <cstring>

namespace {

// ---------------------------------------------------------------- morph tracks

struct TrackKey {
    // The four fields are copied as one 8-byte block by Track, so their order and width are the
    // file layout: changing either changes the bytes the indexer reads. A value of 512 stands for
    // weight 1.0, so 256 gives 0.5 and -1024 gives -2.0.
    int16_t frame, value, in, out;
};

// Builds one track as bytes: the target in bytes 0-1, the key count in bytes 2-3, then 8 bytes per
// key. Tracks carry no outer header, so joining several of these strings with + gives a valid
// multi-track block.
std::string Track(uint16_t target, const std::vector<TrackKey> &keys)
{
    std::string s(4, '\0');
    const int16_t n = (int16_t)keys.size();
    memcpy(&s[0], &target, 2);
    memcpy(&s[2], &n, 2);
    for (const TrackKey &k : keys) s.append(reinterpret_cast<const char *>(&k), 8);
    return s;
}

// Indexes the bytes and evaluates them into a zeroed weight array, returning one target's weight.
// It returns a value, so it has to use EXPECT: the ASSERT macros only work in functions that
// return void.
float Evaluate(const std::string &data, float time, int target)
{
    MorphTrackSet set;
    EXPECT_EQ(MorphTrack_Index(&set, data.data(), (uint32_t)data.size()), MORPHTRACK_OK);
    float w[MORPHTRACK_TARGETS] = {};
    MorphTrack_Evaluate(time, w, &set);
    return w[target];
}

TEST(MorphTrackEvaluate, KeysBeforeBetweenAndAfter)
{
    // Each track drives a different target, so a weight written to the wrong target reads back as
    // 0 and fails its case. The halfway case of the second track weighs the two keys 1/8, 3/8,
    // 3/8, 1/8: 12.5 + 37.5 + 112.5 + 37.5 = 200, over 512.
    const std::string one = Track(3, {{10, 256, 0, 0}});
    const std::string two = Track(4, {{10, 100, 0, 0}, {20, 300, 0, 0}});
    const std::string flat = Track(5, {{0, 512, 0, 0}, {10, 512, 0, 0}});
    const std::string high = Track(6, {{0, 512, 0, 30000}, {10, 512, 30000, 0}});
    const std::string negative = Track(7, {{0, -1024, 0, 0}, {10, -1024, 0, 0}});
    struct Case {
        const std::string *track;
        int target;
        float time, expect;
    } cases[] = {
        {&one, 3, -100, 0.5f},  {&one, 3, 10, 0.5f},  {&one, 3, 1e6f, 0.5f}, // one key: always its value
        {&two, 4, 5, 100 / 512.0f},   // before the first key
        {&two, 4, 10, 100 / 512.0f},  // on it
        {&two, 4, 15, 200 / 512.0f},  // halfway with flat tangents
        {&two, 4, 25, 300 / 512.0f},  // after the last key
        {&flat, 5, 5, 1.0f},          // (64 + 192 + 192 + 64) / 512
        {&high, 6, 5, 1.0f},          // capped above
        {&negative, 7, 5, -2.0f},     // no lower bound
    };
    for (const Case &c : cases) EXPECT_NEAR(Evaluate(*c.track, c.time, c.target), c.expect, 1e-5f) << c.time;
    // Weights add; targets of 35 and more, and empty tracks, are skipped.
    const std::string mixed = Track(2, {{0, 512, 0, 0}}) + Track(40, {{0, 512, 0, 0}}) + Track(2, {{0, 256, 0, 0}}) +
                              Track(9, {});
    // Target 2 is driven twice: 512/512 + 256/512 = 1.5. The track for target 40 lies between the
    // two, so skipping it must still step over its key, or the second contribution would not be
    // found.
    EXPECT_NEAR(Evaluate(mixed, 0, 2), 1.5f, 1e-6f);
    float w[MORPHTRACK_TARGETS] = {};
    MorphTrackSet empty{};
    // A set with no tracks and a null set are both accepted and leave the zeroed weights at 0.
    MorphTrack_Evaluate(3, w, &empty);
    MorphTrack_Evaluate(3, w, nullptr);
    for (float v : w) EXPECT_EQ(v, 0.0f);
}

// ---------------------------------------------------------------- the head archive

class HeadLoadTest : public CharacterDataFixture {
protected:

    // Writes the head archive but does not open it, so that a test can check behaviour with no
    // archive open. Tests that need the parts call Open themselves.
    void SetUp() override
    {
        SceneFixture::SetUp();
        StartFiles();
        StartModels();
        HeadLoad_Init();
        BodyLoad_Init();
        Write("players/head/gen/gen.b64", CharWriter_HeadArchive());
    }
    // Frees what was loaded before closing each archive, and takes down the file layer only after
    // both archives are closed. Some tests have already freed and closed the heads themselves, so
    // these calls must also work a second time.
    void TearDown() override
    {
        HeadLoad_FreeMatchHeads();
        HeadLoad_CloseArchive();
        BodyLoad_FreeMatchBodies();
        BodyLoad_CloseArchive();
        Morph_FreeWork();
        FileWrapper_DeInit();
        SceneFixture::TearDown();
        File_SetDataFolder(nullptr);
    }
    void Write(const std::string &path, const std::vector<BigWriterEntry> &entries)
    {
        const std::vector<uint8_t> image = BigWriter_Build(entries);
        ASSERT_TRUE(TestWriteFile(data.File(path), image.data(), image.size()));
    }
    // A failed ASSERT in here returns from Open only. The calling test carries on with the failure
    // recorded, so it may go on to report further failures that follow from the first.
    void Open()
    {
        ASSERT_EQ(HeadLoad_OpenArchive(), 0);
        HeadLoad_LoadGenericParts();
    }
    // Heap bytes in use at this moment. UnloadFreesWhatTheHeadsTook compares two readings for
    // exact equality, so a single block left behind shows up.
    static uint32_t Bytes() { return Heap_GetStats(0, 1)->bytesInUse; }
    static ShapePoint Point(const void *shape, uint32_t i)
    {
        // Zeroed first so that a refused index gives a defined point as well as a failed
        // expectation.
        ShapePoint p{};
        EXPECT_TRUE(Shape_GetPoint(shape, i, &p));
        return p;
    }
};

TEST_F(HeadLoadTest, PartsByKindAndVariant)
{
    Open();
    struct Case {
        int kind, index;
        const char *name; // null: no texture
    } cases[] = {{0, 0, "as_ear_1"}, {0, 14, "wh_ear_3"}, {1, 9, "eye_blck"}, {3, 11, "layer3_11"},
                 {5, 5, "layer5_5"}, {6, 3, "layer6_3"},  {7, 8, "layer7_8"},  {2, 0, nullptr},
                 {4, 0, nullptr},    {8, 0, nullptr},     {0, 15, nullptr},    {3, -1, nullptr}};
    // The cases take both ends of the ears (0 and 14 exist, 15 does not), a negative index, and
    // kinds 2, 4 and 8, which give no texture for index 0. Null must come back for these rather
    // than a neighbouring part.
    for (const Case &c : cases) {
        TextureRecord *t = HeadLoad_GetPart(c.kind, c.index);
        if (!c.name) {
            EXPECT_EQ(t, nullptr) << c.kind << "," << c.index;
            continue;
        }
        ASSERT_NE(t, nullptr) << c.kind << "," << c.index;
        char name[64] = {};
        Texture_GetName(t, name);
        EXPECT_STREQ(name, c.name);
        EXPECT_EQ(HeadLoad_GetPart(c.kind, c.index), t); // cached
    }
    // Ears and eyes are opaque.
    PaletteRecord *p = Texture_GetPalette(HeadLoad_GetPart(0, 3));
    ASSERT_NE(p, nullptr);
    // The alpha is the top byte of the palette entry, so 255 after the shift means fully opaque.
    EXPECT_EQ(Texture_GetPaletteEntry(p, 0) >> 24, 255u);
    EXPECT_EQ(HeadLoad_GetGroupFirst(2), 11);
    EXPECT_EQ(HeadLoad_GetGroupLast(2), 19);
    EXPECT_EQ(HeadLoad_GetGroupStyle(4, 3), 36);
}

TEST_F(HeadLoadTest, APartWhoseNameExistsIsNotCachedNorFreed)
{
    // Created before the archive is opened, so the name is already taken when the part is asked
    // for. GetPart then returns this texture instead of making its own.
    TextureRecord *own = Texture_Create("layer6_2", 4, 4, GPU_FMT_A8R8G8B8, 1, 0);
    ASSERT_NE(own, nullptr);
    Open();
    EXPECT_EQ(HeadLoad_GetPart(6, 2), own);
    HeadLoad_FreeMatchHeads();
    EXPECT_EQ(Texture_Find("layer6_2"), own); // left alone
    // Still the test's to destroy. Had HeadLoad_FreeMatchHeads freed it as well, the record would
    // be released twice.
    Texture_Destroy(own);
}

TEST_F(HeadLoadTest, LevelZeroHeadsNeedTheArchiveOrTheSavedCopies)
{
    EXPECT_EQ(HeadLoad_CreateHead(0, 1), nullptr); // neither
    Open();
    SmodelRecord *fromArchive = HeadLoad_CreateHead(0, 1);
    ASSERT_NE(fromArchive, nullptr);
    // The copies are taken while the archive is open, and it is closed before they are compacted.
    // With the archive closed, the second level-0 head can only have come from the copies.
    HeadLoad_SaveLevel0Parts();
    HeadLoad_CloseArchive();
    HeadLoad_CompactLevel0Parts();
    SmodelRecord *fromCopies = HeadLoad_CreateHead(0, 1);
    ASSERT_NE(fromCopies, nullptr);
    SkinRecord *a = Smodel_GetSkin(fromArchive, 0), *b = Smodel_GetSkin(fromCopies, 0);
    ASSERT_NE(a, b); // each Man owns his level-0 head
    ASSERT_EQ(a->vertexCount, 134u);
    ASSERT_EQ(b->vertexCount, 134u);
    // Compares the raw bytes of all 134 vertices, so a head built from the copies must match the
    // archive one in every field, not just in position.
    EXPECT_EQ(memcmp(a->vertices, b->vertices, 134 * sizeof(SkinVertex)), 0);
    // Levels 1 and 2 come from the templates.
    SmodelRecord *far = HeadLoad_CreateHead(2, 0);
    EXPECT_NE(far, nullptr);
    EXPECT_EQ(HeadLoad_CreateHead(3, 0), nullptr);
    HeadLoad_FreeLevel0Parts();
    // With the copies freed and the archive closed, level 0 has no source left and gives null
    // again. The heads already made are still valid and are destroyed below.
    EXPECT_EQ(HeadLoad_CreateHead(0, 1), nullptr);
    for (SmodelRecord *m : {fromArchive, fromCopies, far}) Smodel_Destroy(m);
}

TEST_F(HeadLoadTest, SlotNameRulesForFaceAndEarTextures)
{
    CharBoxMesh boxes;
    // "EAR" counts in either case when it starts at offset 3 and something follows it: "abcEARx"
    // and "HD_ear_9" qualify, "xyzEAR" ends too soon and "abc_ear" has it at offset 4. For the
    // face, "G_abc" shows that the "G_" prefix alone is not enough.
    const char *names[] = {"G_FACE_1", "g_skin7", "G_abc", "abcEARx", "HD_ear_9", "abc_ear", "xyzEAR", "HAIR_TOP"};
    for (const char *n : names) boxes.boxes.push_back({5, 0, 170, 0, 10, 10, 10, n});
    const CharModelParts parts = CharWriter_ModelParts(CharWriter_BuildMesh(boxes).model);
    SmodelRecord *head = Model_LoadPair(parts.model.data(), (uint32_t)parts.model.size(), 1, parts.vertices.data(),
                                        (uint32_t)parts.vertices.size());
    ASSERT_NE(head, nullptr);
    TextureRecord *ear = Texture_Create("testear", 4, 4, GPU_FMT_A8R8G8B8, 1, 0);
    TextureRecord *face = Texture_Create("testface", 4, 4, GPU_FMT_A8R8G8B8, 1, 0);
    SkinRecord *skin = Smodel_GetSkin(head, 0);
    // Clears whatever loading put in the slots, so that a null in the expected list really means
    // the slot was not written.
    for (uint32_t t = 0; t < Skin_GetTextureCount(skin); ++t) Skin_SetTexture(skin, t, nullptr);
    HeadLoad_ApplyHeadTextures(head, ear, face);
    // Indexed by texture slot, which follows the order of the names above. A name added there
    // needs an entry here at the same position.
    TextureRecord *expect[] = {face, face, nullptr, ear, ear, nullptr, nullptr, nullptr};
    for (uint32_t t = 0; t < Skin_GetTextureCount(skin); ++t)
        EXPECT_EQ(Skin_GetTexture(skin, t), expect[t]) << Skin_GetTextureName(skin, t);
    // Null textures are not put: what the slots hold stays.
    HeadLoad_ApplyHeadTextures(head, nullptr, nullptr);
    EXPECT_EQ(Skin_GetTexture(skin, 0), face);
    // The head goes first because its slots still refer to the two textures.
    Smodel_Destroy(head);
    Texture_Destroy(ear);
    Texture_Destroy(face);
}

TEST_F(HeadLoadTest, FaceSettingsBakeIntoTheHeadShape)
{
    Open();
    void *shape = HeadLoad_CopyBaseShape();
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(Shape_GetCount(shape), 134u);
    // A snapshot of the 16-byte header and 134 points of 8 bytes each. It is needed because the
    // calls below use the same shape as source and destination and overwrite it.
    std::vector<uint8_t> base((uint8_t *)shape, (uint8_t *)shape + 16 + 8 * 134);
    FaceSetting face;
    ManBlend_ClearFace(&face);
    ManBlend_ApplyToShape(shape, shape, &face, nullptr);
    EXPECT_EQ(memcmp(shape, base.data(), base.size()), 0); // all none, all zero: unchanged

    // Choice 2 of group 1 is entry 14; slider 3 (entry 38) at 0.5; a choice
    // past its group is skipped rather than read as another target.
    face.choices[1] = 2;
    face.choices[3] = 9;
    face.sliders[3] = 0.5f;
    // Applied in place to a shape that still equals the base, since the empty setting above
    // changed nothing. A further call would add its offsets on top of these.
    ManBlend_ApplyToShape(shape, shape, &face, nullptr);
    auto y = [&](const std::vector<uint8_t> &b, int i) {
        ShapePoint p;
        memcpy(&p, b.data() + 16 + 8 * i, 8);
        return p.y;
    };
    // Both come to 1 + 2 = 3 cm. Points are stored in sixteenths of a centimetre, so the full
    // choice lifts points 14 and 81 by 48, while the slider at 0.5 becomes 128 of 256 and lifts
    // point 38 by 128 * 48 / 256 = 24.
    const int entry14 = 1 + 14 % 3, entry38 = 1 + 38 % 3; // cm
    EXPECT_EQ(Point(shape, 14).y, y(base, 14) + entry14 * 16);
    EXPECT_EQ(Point(shape, (14 + 67) % 134).y, y(base, (14 + 67) % 134) + entry14 * 16);
    EXPECT_EQ(Point(shape, 38).y, y(base, 38) + (128 * entry38 * 16) / 256);
    EXPECT_EQ(Point(shape, 0).y, y(base, 0));
    Heap_Free(shape);
}

TEST_F(HeadLoadTest, UnloadFreesWhatTheHeadsTook)
{
    // Taken before anything is loaded. The test then runs the whole cycle of load, save, close,
    // compact and free, and must end on exactly the same three figures.
    const uint32_t bytes = Bytes(), textures = Texture_GetPoolStats()->usedCount, skins = Skin_GetUsedCount();
    Open();
    HeadLoad_GetPart(3, 4);
    HeadLoad_GetPart(7, 1);
    EXPECT_NE(HeadLoad_GetEyeball(), nullptr);
    EXPECT_NE(HeadLoad_GetEyeballShape(), nullptr);
    EXPECT_NE(HeadLoad_GetRemapList(), nullptr);
    EXPECT_EQ(HeadLoad_GetRemapCount(), 134);
    // There are 35 animation targets, so 34 is the last index and 35 gives null, in line with the
    // track evaluator skipping targets of 35 and more.
    EXPECT_NE(HeadLoad_GetAnimTarget(34), nullptr);
    EXPECT_EQ(HeadLoad_GetAnimTarget(35), nullptr);
    HeadLoad_SaveLevel0Parts();
    HeadLoad_CloseArchive();
    HeadLoad_CompactLevel0Parts();
    HeadLoad_FreeMatchHeads();
    EXPECT_EQ(Bytes(), bytes);
    EXPECT_EQ(Texture_GetPoolStats()->usedCount, textures);
    EXPECT_EQ(Skin_GetUsedCount(), skins);
}

TEST_F(HeadLoadTest, AMissingArchiveLeavesHeadsOut)
{
    File_SetDataFolder((data.path + "/none").c_str());
    EXPECT_EQ(HeadLoad_OpenArchive(), 1);
    // Loading the parts after a failed open must do nothing harmful: each lookup below answers
    // null. Level 1 is null too, because its template was never loaded.
    HeadLoad_LoadGenericParts();
    EXPECT_EQ(HeadLoad_GetPart(0, 0), nullptr);
    EXPECT_EQ(HeadLoad_GetRemapList(), nullptr);
    EXPECT_EQ(HeadLoad_CreateHead(1, 0), nullptr);
    File_SetDataFolder(data.path.c_str());
}

// ---------------------------------------------------------------- men with heads

class ManHeadTest : public HeadLoadTest {
protected:
    // The body archive is written before it is opened, and the heads are opened before any man is
    // made. All 15 skins and 6 body types are loaded so that an appearance may choose any of them.
    void SetUp() override
    {
        HeadLoadTest::SetUp();
        Write("players/body/body44.b64", CharWriter_BodyArchive());
        ManLoadParams p;
        Man_GetDefaultLoadParams(&p);
        Man_Load(&p);
        Open();
        ASSERT_EQ(BodyLoad_OpenArchive(), 0);
        BodyLoad_LoadShared();
        for (int s = 0; s < 15; ++s) BodyLoad_LoadSkinTextures(s, 1);
        for (int t = 0; t < 6; ++t) BodyLoad_LoadBodyType(t);
    }
    // The men's data is unloaded first, while the heads and bodies it draws on are still loaded.
    // The base class then frees those.
    void TearDown() override
    {
        Man_UnLoad();
        HeadLoadTest::TearDown();
    }
    // Makes a plain appearance with an unchanged face. It needs the head archive open for the ear
    // and face parts. Each call copies the base shape, and the copy stays the test's, so a man
    // must not free it.
    ManAppearance Look()
    {
        ManAppearance a{};
        a.headShape = HeadLoad_CopyBaseShape();
        shapes.push_back(a.headShape);
        a.skinIndex = 5;
        a.eyeIndex = 1;
        a.earTexture = HeadLoad_GetPart(0, 5);
        a.faceTexture = HeadLoad_GetPart(7, 0);
        a.headScale = 2.0f;
        ManBlend_ClearFace(&a.faceSetting);
        return a;
    }
    ~ManHeadTest() override
    {
        // Runs after TearDown, when the men that were given these shapes are gone.
        for (void *s : shapes) Heap_FreeIfNotNull(s);
    }
    std::vector<void *> shapes;
};

TEST_F(ManHeadTest, MenCarryTheirHeadsInTheBodySlots)
{
    ManDesc d;
    Man_InitDesc(&d);
    ManAppearance look = Look();
    look.headMorphFlag = 1;
    look.faceSetting.sliders[0] = 1.0f; // entry 35: points 35 and 102 up by 3 cm
    Man *man = Man_Create(&d, &look);
    ASSERT_NE(man, nullptr);
    for (int level = 0; level < 3; ++level) {
        SmodelRecord *body = (SmodelRecord *)man->bodies[level], *head = (SmodelRecord *)man->heads[level];
        ASSERT_NE(head, nullptr);
        // The body holds the very same skin record as the head, not a copy, so a change to the
        // head's vertices shows in the body as well.
        EXPECT_EQ(Smodel_GetSkin(body, 0), Smodel_GetSkin(head, 0)) << level;
        EXPECT_EQ(Smodel_GetSkeleton(head), Smodel_GetSkeleton((SmodelRecord *)man->bodies[0]));
        SkinRecord *skin = Smodel_GetSkin(head, 0);
        EXPECT_EQ(Skin_GetTexture(skin, 0), look.faceTexture); // "G_FACE_1"
        EXPECT_EQ(Skin_GetTexture(skin, 1), look.earTexture);  // "HD_EAR_1"
    }
    // The face setting is baked into his shape and shown by his level-0 head.
    ShapePoint p = Point(man->headShape, 35);
    SkinRecord *head0 = Smodel_GetSkin((SmodelRecord *)man->heads[0], 0);
    const CharSkinnedMesh source = CharWriter_Head();
    // The rest height in centimetres is scaled by 16 and rounded, then raised by 3 cm * 16 = 48.
    // The vertex checked next is this stored number divided by 16, so it can be compared exactly.
    EXPECT_EQ(p.y, (int16_t)(int32_t)(source.shape[35].y * 16.0f + 0.5f) + 48);
    EXPECT_EQ(head0->vertices[35].y, (float)p.y / 16.0f);
    EXPECT_TRUE(head0->flags & SKIN_DIRTY);
    Man_Destroy(man);
}

TEST_F(ManHeadTest, LevelZeroHeadsFollowTheirMorphTracksEachFrame)
{
    ManDesc d;
    Man_InitDesc(&d);
    ManAppearance look = Look();
    Man *near = Man_Create(&d, &look);
    ManAppearance look2 = Look();
    Man *far = Man_Create(&d, &look2);
    ASSERT_NE(near, nullptr);
    ASSERT_NE(far, nullptr);
    // Animation target 0 (entry 65: points 65 and (65 + 67) % 134, up 3 cm)
    // at weight 1 from time 0.
    const std::string tracks = Track(0, {{0, 512, 0, 0}});
    MorphTrackSet set;
    ASSERT_EQ(MorphTrack_Index(&set, tracks.data(), (uint32_t)tracks.size()), MORPHTRACK_OK);
    for (Man *m : {near, far}) {
        // The man keeps a pointer to the set, so the set and the bytes it was indexed from must
        // outlive the updates below.
        m->overrideMorph = &set;
        m->overrideMorphTime = 0;
    }
    far->lod = 1;
    const float restY = Smodel_GetSkin((SmodelRecord *)near->heads[0], 0)->vertices[65].y;
    ManBlend_UpdateAll();
    EXPECT_EQ(near->morphWeights[0], 1.0f);
    // Key value 512 gives weight 1.0, which applies the whole 3 cm offset. Heights are multiples
    // of 1/16, so the sum is exact in a float.
    EXPECT_EQ(Smodel_GetSkin((SmodelRecord *)near->heads[0], 0)->vertices[65].y, restY + 3.0f);
    EXPECT_EQ(far->morphWeights[0], 0.0f); // not at level 0: left alone
    EXPECT_EQ(Smodel_GetSkin((SmodelRecord *)far->heads[0], 0)->vertices[65].y, restY);
    // The shape itself is not bent by the animation.
    EXPECT_EQ(Point(near->headShape, 65).y, (int16_t)(int32_t)(restY * 16.0f + 0.5f));
    // Gates: the morph switch, the view and visibility.
    struct Gate {
        // The first setter ignores the man because the morph switch is shared by all men. It
        // therefore has to be turned on again, or later tests would run without morphs.
        void (*set)(Man *, int);
    } gates[] = {{[](Man *, int on) { Man_SetMorphSwitch(on); }},
                 {[](Man *m, int on) { m->inView = on; }},
                 {[](Man *m, int on) { m->visible = on; }}};
    for (const Gate &g : gates) {
        // A marker the tracks cannot produce: an update that got past the gate would write 1.0
        // over it. Each gate is opened again before the next is tried, so each is shown to stop
        // the update on its own.
        near->morphWeights[0] = 7.0f;
        g.set(near, 0);
        ManBlend_UpdateAll();
        EXPECT_EQ(near->morphWeights[0], 7.0f);
        g.set(near, 1);
    }
    Man_Destroy(near);
    Man_Destroy(far);
}

} // namespace
