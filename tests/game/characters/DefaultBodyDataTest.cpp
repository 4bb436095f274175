// The default body archive the build makes ("players\body\body44.b64"),
// read through the game's own loaders: every entry the loader addresses
// loads without a report, each body's shape and remap list describe its
// mesh, the morph targets move points the shape has, and each body type's
// slots are all dressed by the kits it is worn with, the skin textures and
// the boots.
#include "game/characters/AnimBank.h"
#include "game/characters/AnimFacing.h"
#include "game/characters/AnimPlayer.h"
#include "game/characters/AnimPose.h"
#include "game/characters/BankAnim.h"
#include "game/characters/BodyLoad.h"
#include "game/characters/Kit.h"
#include "game/characters/Man.h"
#include "game/characters/Model.h"
#include "game/characters/Morph.h"
#include "game/characters/NonPlayer.h"
#include "game/characters/Shape.h"

#include "Core/text/Font.h"
#include "Core/graphics/Texture.h"
#include "Core/scene/NodeModel.h"
#include "Core/scene/Skin.h"
#include "Core/math/MathFunctions.h"
#include "Core/math/Quaternion.h"
#include "Core/scene/Camera.h"
#include "Core/scene/Skeleton.h"
#include "Core/scene/Smodel.h"
#include "Core/system/Timer.h"
#include "game/characters/Pose.h"
#include "game/common/BigFileWrapper.h"
#include "game/data/MatchInfo.h"
#include "tests/game/characters/CharacterDataFixture.h"
#include "tests/support/TestPaths.h"
#include "tools/datagen/anim/AnimMotion.h"
#include "tools/model/FootballerSkeleton.h"

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// The files of the build's data set the bodies and their kits need.
const char *const kBuiltFiles[] = {"players/body/body44.b64", "worlddat/KITS.DAT", "kits/kits.big",
                                   "kits/common.big", "kits/fonts/KitFonts.big"};

class DefaultBodyDataTest : public CharacterDataFixture {
protected:
    std::vector<SmodelRecord *> bodies;
    std::vector<Kit *> kits;

    void SetUp() override
    {
        for (const char *file : kBuiltFiles) {
            const std::string bytes = TestReadFile(TestPaths_BuildFile(std::string("bin/data/") + file));
            ASSERT_FALSE(bytes.empty()) << file << " is made by the build";
            ASSERT_TRUE(TestWriteFile(data.File(file), bytes.data(), bytes.size()));
        }
        SceneFixture::SetUp();
        StartFiles();
        StartModels();
        BodyLoad_Init();
        ASSERT_EQ(Font_Init(nullptr), 0);
        MatchInfo_Create();
        reports = BodyLoad_GetReportCount();
        ASSERT_EQ(BodyLoad_OpenArchive(), 0) << BodyLoad_GetLastReport();
    }
    void TearDown() override
    {
        for (SmodelRecord *b : bodies) Smodel_Destroy(b);
        for (Kit *&k : kits) Kit_Destroy(&k);
        Kit_Shutdown();
        MatchInfo_Free();
        BodyLoad_FreeMatchBodies();
        BodyLoad_CloseArchive();
        Morph_FreeWork();
        FileWrapper_DeInit();
        SceneFixture::TearDown();
        File_SetDataFolder(nullptr);
    }
    SmodelRecord *Body(int type, int level)
    {
        SmodelRecord *b = BodyLoad_CreateBody(type, level);
        if (b) bodies.push_back(b);
        return b;
    }
    int reports = 0;
};

TEST_F(DefaultBodyDataTest, EveryEntryTheLoaderAddressesLoadsWithoutAReport)
{
    BodyLoad_LoadShared();
    EXPECT_NE(BodyLoad_GetSharedTexture(), nullptr);
    ASSERT_NE(BodyLoad_GetShadowBody(), nullptr);
    ASSERT_NE(BodyLoad_GetAltShadowBody(), nullptr);
    NodeModelRecord *blob = BodyLoad_GetShadowBlob();
    ASSERT_NE(blob, nullptr);
    EXPECT_NE(NodeModel_GetNodeMesh(NodeModel_GetRootNode(blob)), nullptr) << "the blob has a disc to draw";
    for (SmodelRecord *shadow : {BodyLoad_GetShadowBody(), BodyLoad_GetAltShadowBody()}) {
        SkinRecord *skin = Smodel_GetSkin(shadow, 0);
        ASSERT_NE(skin, nullptr);
        ASSERT_EQ(Skin_Open(skin), 0);
        EXPECT_GT(Skin_GetVertexCount(), 50u);
        Skin_Close();
    }
    for (int t = 0; t < BODYLOAD_TYPES; ++t) BodyLoad_LoadBodyType(t);
    for (int s = 0; s < BODYLOAD_SKINS; ++s) {
        EXPECT_EQ(BodyLoad_LoadSkinTextures(s, 1), s);
        for (int p = 0; p < 3; ++p) EXPECT_NE(BodyLoad_GetSkinTexture(s, p), nullptr) << s << " " << p;
    }
    // The three part pictures of every skin are pictures too (the variant
    // that reads each part from its own entry).
    std::string archive = TestReadFile(data.File("players/body/body44.b64"));
    const uint32_t size = (uint32_t)archive.size();
    for (int entry = 234; entry <= 279; ++entry) {
        void *picture = BigFile_MemGetData(archive.data(), size, entry);
        ASSERT_NE(picture, nullptr) << entry;
        TextureRecord *t = BigFileWrapper_CreateTexture(picture, BigFile_MemGetSize(archive.data(), size, entry), 0,
                                                        nullptr, "PICTURE", 0, 0);
        EXPECT_NE(t, nullptr) << "entry " << entry << " is a picture";
        if (t) Texture_Destroy(t);
    }
    EXPECT_EQ(BodyLoad_GetReportCount(), reports) << BodyLoad_GetLastReport();
    void *const *shapes = BodyLoad_GetBaseShapes();
    void *const *remaps = BodyLoad_GetRemapLists();
    void *const *targets = BodyLoad_GetMorphTargets();
    for (int i = 0; i < BODYLOAD_TYPES * BODYLOAD_LEVELS; ++i) {
        ASSERT_NE(shapes[i], nullptr) << i;
        ASSERT_NE(remaps[i], nullptr) << i;
        EXPECT_LE(Shape_GetCount(shapes[i]), SHAPE_MAX_POINTS) << i;
        for (int k = 0; k < BODYLOAD_MORPHS; ++k) {
            const void *target = targets[9 * i + k];
            ASSERT_NE(target, nullptr) << i << " " << k;
            EXPECT_GT(Shape_GetCount(target), 0u) << "morph target " << k << " of body " << i << " moves nothing";
            for (uint32_t j = 0; j < Shape_GetCount(target); ++j) {
                ShapePoint p{};
                Shape_GetPoint(target, j, &p);
                ASSERT_GE(p.index, 0);
                ASSERT_LT((uint32_t)p.index, Shape_GetCount(shapes[i])) << "target " << k << " of body " << i;
            }
        }
    }
}

TEST_F(DefaultBodyDataTest, EachBodysShapeAndRemapListDescribeItsMesh)
{
    for (int t = 0; t < BODYLOAD_TYPES; ++t) BodyLoad_LoadBodyType(t);
    uint32_t vertices[BODYLOAD_LEVELS] = {};
    for (int level = 0; level < BODYLOAD_LEVELS; ++level)
        for (int type = 0; type < BODYLOAD_TYPES; ++type) {
            const int i = 6 * level + type;
            SmodelRecord *body = Body(type, level);
            ASSERT_NE(body, nullptr) << i;
            // One skin: putting the man together moves it behind his head, and
            // the body morphs bend what lands there.
            ASSERT_NE(Smodel_GetSkin(body, 0), nullptr);
            EXPECT_EQ(Smodel_GetSkin(body, 1), nullptr) << "a second skin would be lost under the hair";
            for (const char *bone : {"Plyr_Bip Head", "Plyr_Bip Neck", "Plyr_Bip Spine1"}) {
                int index = -1;
                EXPECT_NE(BodyLoad_FindBone(body, bone, &index), nullptr) << bone;
            }
            const void *shape = BodyLoad_GetBaseShapes()[i];
            const int32_t *remap = (const int32_t *)BodyLoad_GetRemapLists()[i];
            const int32_t count = BodyLoad_GetRemapCounts()[i];
            ASSERT_EQ(Skin_Open(Smodel_GetSkin(body, 0)), 0);
            ASSERT_EQ((uint32_t)count, Skin_GetVertexCount()) << "one remap entry per vertex of body " << i;
            vertices[level] += Skin_GetVertexCount();
            std::set<int32_t> used;
            for (int32_t j = 0; j < count; ++j) {
                ShapePoint p{};
                ASSERT_TRUE(Shape_GetPoint(shape, (uint32_t)remap[j], &p)) << "body " << i << " vertex " << j;
                const SkinVertex *v = Skin_GetVertex((uint32_t)j);
                // The point is the vertex's own position in sixteenths (rounded
                // toward zero, so up to 1.5 sixteenths below zero).
                EXPECT_LE(std::fabs(v->x - p.x / 16.0f), 0.1f) << i << " " << j;
                EXPECT_LE(std::fabs(v->y - p.y / 16.0f), 0.1f) << i << " " << j;
                EXPECT_LE(std::fabs(v->z - p.z / 16.0f), 0.1f) << i << " " << j;
                used.insert(remap[j]);
            }
            Skin_Close();
            EXPECT_EQ(used.size(), (size_t)Shape_GetCount(shape)) << "every point of body " << i << " is a vertex's";
        }
    // Fewer vertices further away.
    EXPECT_GT(vertices[0], vertices[1]);
    EXPECT_GT(vertices[1], vertices[2]);
}

TEST_F(DefaultBodyDataTest, BodyMorphsBendTheBodyAndWeightZeroLeavesIt)
{
    for (int t = 0; t < BODYLOAD_TYPES; ++t) BodyLoad_LoadBodyType(t);
    SmodelRecord *body = Body(3, 0);
    ASSERT_NE(body, nullptr);
    // The morphs address the mesh that putting the man together puts second.
    ASSERT_EQ(Smodel_SetSkinCount(body, 3), 0);
    Smodel_SetSkin(body, 1, Smodel_GetSkin(body, 0));
    Smodel_SetSkin(body, 0, nullptr);
    auto positions = [&] {
        std::vector<float> out;
        EXPECT_EQ(Skin_Open(Smodel_GetSkin(body, 1)), 0);
        for (uint32_t j = 0; j < Skin_GetVertexCount(); ++j)
            out.insert(out.end(), {Skin_GetVertex(j)->x, Skin_GetVertex(j)->y, Skin_GetVertex(j)->z});
        Skin_Close();
        return out;
    };
    float weights[9] = {};
    Man_ApplyBodyMorphs(body, 3, 0, weights);
    const std::vector<float> plain = positions();
    for (int k = 0; k < 9; ++k) {
        weights[k] = 1.0f;
        Man_ApplyBodyMorphs(body, 3, 0, weights);
        const std::vector<float> bent = positions();
        float most = 0;
        for (size_t j = 0; j < plain.size(); ++j) most = std::max(most, std::fabs(bent[j] - plain[j]));
        EXPECT_GT(most, 0.5f) << "morph " << k << " moves the body by at least half a centimetre";
        EXPECT_LT(most, 4.0f) << "morph " << k << " keeps the body whole";
        weights[k] = 0.0f;
    }
    Man_ApplyBodyMorphs(body, 3, 0, weights);
    EXPECT_EQ(positions(), plain);
    Smodel_SetSkin(body, 0, Smodel_GetSkin(body, 1));
    Smodel_SetSkin(body, 1, nullptr);
}

// The kit styles each body type is worn with in a match: the keeper and
// outfield kits of the matching sleeves; training bodies under any kit.
TEST_F(DefaultBodyDataTest, EachBodyTypesSlotsAreAllDressedByItsKitStylesSkinAndBoots)
{
    // Reports count up over the program's life: earlier tests feed the kit
    // loader damaged archives on purpose.
    const int reportsBefore = Kit_GetReportCount();
    Kit_Init();
    EXPECT_EQ(Kit_GetReportCount(), reportsBefore) << Kit_GetLastReport();
    for (int t = 0; t < BODYLOAD_TYPES; ++t) BodyLoad_LoadBodyType(t);
    const std::string table = TestReadFile(data.File("worlddat/KITS.DAT"));
    ASSERT_EQ(table.size(), KIT_FILE_BYTES);
    int32_t team;
    memcpy(&team, table.data(), 4);
    ASSERT_NE(Kit_GetRecord(team), nullptr);
    struct Case {
        int type;
        std::vector<int> styles;
        bool keeper, training;
        std::vector<std::string> sleeves;
    } cases[] = {
        {0, {0}, true, false, {"SLV_LT", "SLV_LB", "SLV_RT", "SLV_RB"}},
        {1, {1}, true, false, {"SLEV_L", "SLEV_R"}},
        {2, {0, 1, 2}, true, true, {}},
        {3, {4}, false, false, {"SLEV_L", "SLEV_R"}},
        {4, {3}, false, false, {"SLV_LT", "SLV_LB", "SLV_RT", "SLV_RB"}},
        {5, {3, 4, 2}, false, true, {}},
    };
    BodyLoad_LoadShared();
    TextureRecord *ear = BodyLoad_GetSharedTexture(); // stands for the man's ear texture far away
    for (const Case &c : cases)
        for (int style : c.styles) {
            Kit *kit = nullptr;
            ASSERT_EQ(Kit_Create(&kit, team, -1, 1, style, c.keeper ? "HG" : "HM"), 0);
            kits.push_back(kit);
            for (int level = 0; level < BODYLOAD_LEVELS; ++level) {
                SmodelRecord *body = Body(c.type, level);
                ASSERT_NE(body, nullptr);
                Kit_ApplyToModel(kit, body);
                Man man{};
                man.bodies[level] = body;
                man.earTexture = ear;
                BodyLoad_LoadSkinTextures(7, c.training ? 1 : 0);
                Man_ApplySkinTextures(&man, level, 7);
                EXPECT_EQ(Kit_ApplyBootTexture(body, 3), 1) << "type " << c.type << " has boots";
                EXPECT_EQ(Kit_ApplyGloveTexture(body, 2), c.keeper ? 1 : 0) << "type " << c.type;
                std::set<std::string> parts;
                SkinRecord *mesh = Smodel_GetSkin(body, 0);
                for (uint32_t s = 0; s < Skin_GetTextureCount(mesh); ++s) {
                    const std::string name = Skin_GetTextureName(mesh, s);
                    EXPECT_NE(Skin_GetTexture(mesh, s), nullptr)
                        << "slot " << name << " of type " << c.type << " level " << level << " under style " << style;
                    if (name.size() > 2) parts.insert(name.substr(2));
                }
                for (const char *part : {"SHIR_F", "SHIR_B", "COLLAR", "SHOR_L", "SHOR_R", "SOCK_L", "SOCK_R"})
                    EXPECT_TRUE(parts.count(part)) << part << " on type " << c.type;
                for (const std::string &sleeve : c.sleeves) EXPECT_TRUE(parts.count(sleeve)) << sleeve << " on type " << c.type;
                EXPECT_EQ(parts.count("GLOVE"), c.keeper ? 1u : 0u) << "type " << c.type;
                // Bare calves only where the socks are short.
                bool lowerLeg = false;
                for (uint32_t s = 0; s < Skin_GetTextureCount(mesh); ++s)
                    lowerLeg |= strncmp(Skin_GetTextureName(mesh, s), "lowr_leg", 8) == 0;
                EXPECT_EQ(lowerLeg, c.training) << "type " << c.type;
            }
        }
}

// The generated animation bank on the generated body's skeleton, both read
// through the game's loaders. The limb mirror works in the pelvis frame the
// skeleton rests in, so a mirrored pose stands as upright as the one it
// mirrors, and the rest pose mirrors to itself.
class DefaultBodyPoseTest : public DefaultBodyDataTest {
protected:
    SkeletonRecord *skeleton = nullptr;
    void SetUp() override
    {
        // The match bank with the files it loads beside it.
        for (const char *file : {"actions/anim44.b64", "actions/anim44.xxx", "actions/AnimData.big", "actions/CSMokDat.b64",
                                 "actions/MorpData.b64", "actions/ballanim.b64"}) {
            const std::string bytes = TestReadFile(TestPaths_BuildFile(std::string("bin/data/") + file));
            ASSERT_FALSE(bytes.empty()) << file << " is made by the build";
            ASSERT_TRUE(TestWriteFile(data.File(file), bytes.data(), bytes.size()));
        }
        DefaultBodyDataTest::SetUp();
        if (HasFatalFailure()) return;
        TimerParams tp;
        Timer_GetDefaults(&tp);
        tp.timerCount = 4;
        Timer_Init(&tp);
        ASSERT_EQ(AnimBank_Load(0), 0) << AnimBank_GetLastReport();
        BodyLoad_LoadBodyType(0);
        SmodelRecord *body = Body(0, 0);
        ASSERT_NE(body, nullptr);
        skeleton = Smodel_GetSkeleton(body);
        ASSERT_EQ(Skeleton_GetBoneCount(skeleton), (uint32_t)BANKANIM_BONES);
    }
    void TearDown() override
    {
        AnimBank_Unload();
        DefaultBodyDataTest::TearDown();
    }
    // Poses the skeleton; the bone's model-space position.
    void Place(const Pose &pose)
    {
        Matrix m[BANKANIM_BONES];
        Pose_BuildMatrices(m, &pose, BANKANIM_BONES);
        Skeleton_SetPose(skeleton, m);
    }
    Vector4 At(int bone)
    {
        const Matrix *m = Skeleton_GetBoneMatrix(Skeleton_GetBone(skeleton, (uint32_t)bone));
        return Vector4{m->m[12], m->m[13], m->m[14], 1.0f};
    }
    // For every bank animation at its start, 37 % and end: the pose placed,
    // its bones' positions kept in `plain`, then the pose mirrored and
    // placed (read with At); check(anim, time, plain) runs on each sample
    // until a fatal failure.
    template <class Check> void ForEachMirroredSample(Check check)
    {
        const int32_t *map = AnimPlayer_GetFootballerMirrorMap();
        const int count = AnimBank_GetBankCount();
        ASSERT_GT(count, 0);
        for (int i = 0; i < count; ++i) {
            const BankAnim *a = AnimBank_GetBankAnim(i);
            ASSERT_NE(a, nullptr) << i;
            const float duration = BankAnim_GetDuration(a);
            for (float t : {0.0f, duration * 0.37f, duration}) {
                Pose pose{};
                BankAnim_Evaluate(&pose, a, t);
                Pose mirrored = pose;
                AnimPose_Mirror(&mirrored, BANKANIM_BONES, map);
                Place(pose);
                Vector4 plain[BANKANIM_BONES];
                for (int b = 0; b < BANKANIM_BONES; ++b) plain[b] = At(b);
                Place(mirrored);
                check(i, t, plain);
                if (testing::Test::HasFatalFailure()) return;
            }
        }
    }
    static bool SameTurn(const Quat &a, const Quat &b, float tolerance)
    {
        const float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
        return fabsf(fabsf(d) - 1.0f) < tolerance;
    }
};

constexpr int kHead = 5, kPelvis = 1;

TEST_F(DefaultBodyPoseTest, TheSkinRestsWhereItIsBuiltAndThePelvisRestsInTheMirrorsFrame)
{
    Matrix local[BANKANIM_BONES];
    Skeleton_GetBindLocalMatrices(skeleton, local);
    Skeleton_SetPose(skeleton, local);
    for (int b = 0; b < BANKANIM_BONES; ++b) {
        float p[3];
        FootballerSkeleton_ModelPosition(b, p);
        const Vector4 at = At(b);
        EXPECT_NEAR(at.x, p[0], 1e-3f) << b;
        EXPECT_NEAR(at.y, p[1], 1e-3f) << b;
        EXPECT_NEAR(at.z, p[2], 1e-3f) << b;
        // Bound: every skinning matrix is the identity, the skin unmoved.
        const Matrix *m = Skeleton_GetBoneMatrix(Skeleton_GetBone(skeleton, (uint32_t)b));
        Matrix bind;
        Camera_MatrixInverse(&bind, &Skeleton_GetBone(skeleton, (uint32_t)b)->inverseBind);
        for (int i = 0; i < 16; ++i) ASSERT_NEAR(m->m[i], bind.m[i], 1e-3f) << "bone " << b << " element " << i;
    }
    // The pelvis rests turned by the mirror's own frame turn.
    Quat pelvis;
    Quaternion_FromMatrix(&pelvis, &local[kPelvis]);
    EXPECT_TRUE(SameTurn(pelvis, *AnimBank_GetMirrorRotation(ANIMBANK_MIRROR_A), 1e-4f));

    // The symmetric rest pose (root at its rest heading, the bind turns)
    // mirrors to itself, bone for bone.
    Pose rest{};
    for (int b = 0; b < BANKANIM_BONES; ++b) {
        Quaternion_FromMatrix(&rest.rotations[b], &local[b]);
        rest.translations[b] = Vector4{0, 0, 0, 1};
    }
    rest.rotations[0] = Quat{0.0f, sinf(ANIMMOTION_REST_HEADING * 0.5f), 0.0f, cosf(ANIMMOTION_REST_HEADING * 0.5f)};
    Pose mirrored = rest;
    AnimPose_Mirror(&mirrored, BANKANIM_BONES, AnimPlayer_GetFootballerMirrorMap());
    for (int b = 0; b < BANKANIM_BONES; ++b)
        EXPECT_TRUE(SameTurn(mirrored.rotations[b], rest.rotations[b], 1e-4f)) << "bone " << b;
}

TEST_F(DefaultBodyPoseTest, MirroredAnimationsStandAsUprightAsTheyPlay)
{
    const int32_t *map = AnimPlayer_GetFootballerMirrorMap();
    ForEachMirroredSample([&](int i, float t, const Vector4 *plain) {
        const float up = plain[kHead].y - plain[kPelvis].y;
        const float upMirrored = At(kHead).y - At(kPelvis).y;
        ASSERT_GT(up, 40.0f) << "anim " << i << " at " << t;
        ASSERT_GT(upMirrored, 40.0f) << "mirrored anim " << i << " at " << t;
        // A mirror keeps heights: each bone stands as high as its
        // partner did, the head as high as it was.
        for (int b : {kPelvis, kHead, 9, 10, 15, 23, 24, 29})
            ASSERT_NEAR(At(b).y, plain[map[b]].y, 1.0f) << "bone " << b << " of mirrored anim " << i << " at " << t;
    });
}

// Bones of the left side; the right ones are 14 further on.
constexpr int kLeftFoot = 10, kLeftToe = 11, kLeftHand = 15;

TEST_F(DefaultBodyPoseTest, AtRestTheToesPointTheWayTheRootTravelsAndTheLeftLiesAcrossIt)
{
    // The root at its rest heading carries the model's +x onto the bank's
    // +z, the way every clip's root moves forward (the game's +x).
    Matrix local[BANKANIM_BONES];
    Skeleton_GetBindLocalMatrices(skeleton, local);
    Pose rest{};
    for (int b = 0; b < BANKANIM_BONES; ++b) {
        Quaternion_FromMatrix(&rest.rotations[b], &local[b]);
        rest.translations[b] = Vector4{0, 0, 0, 1};
    }
    rest.rotations[0] = Quat{0.0f, sinf(ANIMMOTION_REST_HEADING * 0.5f), 0.0f, cosf(ANIMMOTION_REST_HEADING * 0.5f)};
    Place(rest);
    for (int side : {0, 14}) {
        const Vector4 foot = At(kLeftFoot + side), toe = At(kLeftToe + side);
        EXPECT_GT(toe.z - foot.z, 8.0f) << "side " << side;
        EXPECT_NEAR(toe.x - foot.x, 0.0f, 1e-3f) << "side " << side;
    }
    // Left and right lie across the travel, on either side of the root.
    EXPECT_GT(fabsf(At(kLeftHand).x - At(kLeftHand + 14).x), 30.0f);
    EXPECT_NEAR(At(kLeftHand).z, At(kLeftHand + 14).z, 1e-3f);
    EXPECT_NEAR(At(kLeftHand).x, -At(kLeftHand + 14).x, 1e-3f);
}

TEST_F(DefaultBodyPoseTest, AMirroredPoseIsTheLeftRightMirrorOfThePoseItMirrors)
{
    // Mirroring reflects the bank's x (the game's left-right) and hands
    // each bone its partner's place: the toes keep pointing the way they
    // did, the left and right hands trade what they do.
    const int32_t *map = AnimPlayer_GetFootballerMirrorMap();
    // Packed keys hold rotations to about a thousandth: a few millimetres
    // at the end of a limb.
    const float kNear = 1.5f;
    int handsApart = 0; // samples whose hands stand at different heights
    ForEachMirroredSample([&](int i, float t, const Vector4 *plain) {
        for (int b = 0; b < 36; ++b) {
            const Vector4 at = At(b), partner = plain[map[b]];
            ASSERT_NEAR(at.x, -partner.x, kNear) << "bone " << b << " of mirrored anim " << i << " at " << t;
            ASSERT_NEAR(at.y, partner.y, kNear) << "bone " << b << " of mirrored anim " << i << " at " << t;
            ASSERT_NEAR(at.z, partner.z, kNear) << "bone " << b << " of mirrored anim " << i << " at " << t;
        }
        // Forward kept: each mirrored foot's toe points along the
        // travel as its partner's did.
        for (int side : {0, 14}) {
            const float toe = At(kLeftToe + side).z - At(kLeftFoot + side).z;
            const int other = 14 - side;
            EXPECT_NEAR(toe, plain[kLeftToe + other].z - plain[kLeftFoot + other].z, kNear) << i;
        }
        // Where one hand is up and the other down, the mirrored pose
        // raises the other hand, on its own side.
        const float lift = plain[kLeftHand].y - plain[kLeftHand + 14].y;
        if (fabsf(lift) > 5.0f) {
            ++handsApart;
            EXPECT_NEAR(At(kLeftHand).y - At(kLeftHand + 14).y, -lift, kNear) << "mirrored anim " << i << " at " << t;
            EXPECT_GT((At(kLeftHand).x - At(kLeftHand + 14).x) * (plain[kLeftHand].x - plain[kLeftHand + 14].x), 0.0f)
                << "mirrored anim " << i << " at " << t;
        }
    });
    EXPECT_GT(handsApart, 0);
}

TEST_F(DefaultBodyPoseTest, TheEyeDrawLooksThePupilForwardFromTheRestingHead)
{
    // The eyeball is built with its pupil at +z; the eye draw (a quarter
    // turn about z, a half turn about y, at zero eye angles) and the head
    // bone's rest turn carry that to the model's +x, where the toes point.
    Matrix local[BANKANIM_BONES];
    Skeleton_GetBindLocalMatrices(skeleton, local);
    Skeleton_SetPose(skeleton, local);
    Matrix z, x, y, zx, e, at;
    MathFunctions_MatrixRotationZ(&z, 1.5707964f);
    MathFunctions_MatrixRotationX(&x, 0.0f);
    MathFunctions_MatrixRotationY(&y, 3.14159265f);
    Camera_MatrixMultiply(&zx, &z, &x);
    Camera_MatrixMultiply(&e, &zx, &y);
    Camera_MatrixMultiply(&at, &e, Skeleton_GetBoneMatrix(Skeleton_GetBone(skeleton, (uint32_t)kHead)));
    const Vector4 pupil{0, 0, 1, 0};
    Vector4 looks;
    Camera_TransformPoint(&looks, &pupil, &at);
    EXPECT_NEAR(looks.x, 1.0f, 1e-3f);
    EXPECT_NEAR(looks.y, 0.0f, 1e-3f);
    EXPECT_NEAR(looks.z, 0.0f, 1e-3f);
}

TEST_F(DefaultBodyPoseTest, AManRunsTheWayHeFaces)
{
    // A clip whose root runs straight ahead, played at a slant facing: the
    // way the player moves the man and the way his drawn body faces (across
    // his hips, as the world matrix turns it) agree.
    int runs = 0;
    for (int slot = 0; slot < AnimBank_GetSlotCount() && runs < 4; ++slot) {
        const BankAnim *a = AnimBank_GetSlotBankAnim(slot);
        if (!a) continue;
        Vector4 from, to;
        BankAnim_EvaluateRoot(a, 0.0f, &from);
        BankAnim_EvaluateRoot(a, BankAnim_GetDuration(a), &to);
        if (fabsf(to.z - from.z) < 100.0f || fabsf(to.x - from.x) > 1.0f) continue;
        ++runs;
        AnimFacing_Init();
        AnimPlayer player{};
        Matrix matrices[BANKANIM_BONES];
        float anchorFacing = 0.0f, facing = 0.7f, x = 0.0f, z = 0.0f;
        Vector4 anchor{};
        AnimPlayer_Init(&player, BANKANIM_BONES, AnimPlayer_GetFootballerMirrorMap(), matrices, &anchorFacing, &anchor);
        AnimPlayer_SetPosing(&player, 1);
        ASSERT_NE(AnimPlayer_StartChannel(&player, a, nullptr, slot, &facing, &x, &z), nullptr);
        AnimPlayer_Update(&player, 20.0f); // the first step starts from the slot's own root
        float travelX = 0.0f, travelZ = 0.0f;
        for (int step = 0; step < 10; ++step) {
            AnimPlayer_Update(&player, 20.0f);
            travelX += matrices[0].m[12], travelZ += matrices[0].m[14];
        }
        // The drawn pose, as the Man keeps it: the root without its turn.
        AnimPlayer_RotateMatrix(&matrices[0], -atan2f(matrices[0].m[8], matrices[0].m[10]));
        matrices[0].m[12] = matrices[0].m[14] = 0.0f;
        Skeleton_SetPose(skeleton, matrices);
        const Vector4 left = At(8), right = At(22);
        float aheadX = left.z - right.z, aheadZ = right.x - left.x; // a quarter turn from his left
        AnimPlayer_RotateXZ(&aheadX, &aheadZ, facing);
        const float travel = sqrtf(travelX * travelX + travelZ * travelZ), ahead = sqrtf(aheadX * aheadX + aheadZ * aheadZ);
        ASSERT_GT(travel, 10.0f) << "slot " << slot;
        ASSERT_GT(ahead, 10.0f) << "slot " << slot;
        EXPECT_GT((travelX * aheadX + travelZ * aheadZ) / (travel * ahead), 0.95f) << "slot " << slot;
        AnimPlayer_Free(&player);
    }
    EXPECT_GT(runs, 0);
}

} // namespace
