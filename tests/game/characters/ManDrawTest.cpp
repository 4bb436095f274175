// Drawing the men on the recording device: levels of detail and their
// budget, visibility of men and their shadows, the frame's placement, the
// one-light, floodlight and blob shadows, the capsule shadow, the render
// states around the shadow pass, the venue's shadow parameters and the
// specular power.
#include "game/characters/Capsule.h"

#include "game/characters/AnimFacing.h"
#include "game/characters/AnimPlayer.h"
#include "tools/animbank/AnimBankWriter.h"

#include "Core/graphics/Blitter3D.h"
#include "game/characters/Man.h"
#include "game/data/MatchInfo.h"
#include "game/common/DebugMenu.h"
#include "game/shell/FloorHooks.h"
#include "game/world/environment/Environment.h"
#include "game/world/environment/LightingSetup.h"
#include "tests/game/characters/ManSceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Adds lighting and match information to the men's scene and offers helpers that search the
// device's log by line index. The tests compare these indexes to prove the order of state changes
// and draws.
class ManDrawTest : public ManSceneFixture {
protected:
    void SetUp() override
    {
        FloorHooks_Install();
        ManSceneFixture::SetUp();
        LightingSetup_Startup(nullptr);
        MatchInfo_Create();
        MatchInfo_SetVenue(0, 0, 0);
    }
    // The level override and the budget switch live outside the fixture, so they are put back
    // here; otherwise a forced level would carry over into the next test. Shutdown runs in the
    // reverse order of SetUp, with the base fixture last.
    void TearDown() override
    {
        while (Man_GetLodOverride() != -1) Man_LodToolNext();
        Man_SetBudgetSwitch(1);
        LightingSetup_Clear();
        LightingSetup_Shutdown();
        MatchInfo_Free();
        ManSceneFixture::TearDown();
    }
    // The sun shining along d (the light list stores the first light's x
    // mirrored).
    static void Sun(Vector4 d)
    {
        // The list is emptied first so that this light becomes the first one, which is the one
        // read back as the sun.
        LightingSetup_Clear();
        LightingLight l{};
        l.kind = LIGHTING_DIRECTIONAL;
        l.direction = Vector4{-d.x, d.y, d.z, 0};
        l.colour = 0xFFFFFFFFu;
        l.magnitude = 1.0f;
        ASSERT_EQ(LightingSetup_AddDirectional(&l, 1), 1);
        Vector4 got;
        // Reading the sun back proves that the two x mirrorings cancel. A failed assertion only
        // leaves this helper; the calling test carries on.
        ASSERT_EQ(LightingSetup_GetSunDirection(&got), 1);
        ASSERT_FLOAT_EQ(got.x, d.x);
    }
    // Steps the tool until the wanted level shows. The level must be one of -1, 0, 1 or 2, the
    // tool's whole cycle, or the loop does not end.
    static void SetLevelOverride(int level)
    {
        while (Man_GetLodOverride() != level) Man_LodToolNext();
    }
    // Expected shadows are built with the lighting's own matrix, so the tests check which light
    // and which body placement are used, not the projection itself.
    static Matrix ShadowOf(Vector4 d)
    {
        Matrix s;
        LightingSetup_BuildShadowMatrix(&s, &d);
        return s;
    }
    static void ExpectMatrixNear(const Matrix &a, const Matrix &b, const char *what)
    {
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], 1e-4f) << what << " element " << i;
    }
    std::vector<std::string> Log() { return GpuNull_GetLog(gpu); }
    // Spells a state change the way the device logs it, with both numbers in decimal, so that
    // whole lines can be compared.
    static std::string State(uint32_t state, uint32_t value)
    {
        return "SetRenderState " + std::to_string(state) + " " + std::to_string(value);
    }
    // Index of the first line equal to `line` (starting with it when
    // `prefix`) at or after `from`, -1 when none.
    static int Find(const std::vector<std::string> &log, const std::string &line, int from = 0, bool prefix = false)
    {
        // A negative start counts as 0, so the -1 of an earlier failed search can be passed on
        // without indexing before the log.
        for (int i = from < 0 ? 0 : from; i < (int)log.size(); ++i)
            if (prefix ? log[(size_t)i].rfind(line, 0) == 0 : log[(size_t)i] == line) return i;
        return -1;
    }
    // Matches on the prefix only, because the arguments of a draw depend on the model and do not
    // matter here.
    static int FindDraw(const std::vector<std::string> &log, int from)
    {
        return Find(log, "DrawIndexedPrimitive ", from, true);
    }
};

// ---- levels ------------------------------------------------------------------------

TEST_F(ManDrawTest, LevelFollowsTheScaledSquaredDistanceWithStrictThresholds)
{
    // The thresholds are 25 and 100 in squared distance. 4.99 gives 24.9 and stays at level 0,
    // while exactly 5 gives 25 and already belongs to level 1. A man out of view gets level 2 and
    // the distance -1.
    struct Case {
        float z;
        int inView, level;
        float distance;
    } cases[] = {
        {4.99f, 1, 0, 4.99f * 4.99f}, {5.0f, 1, 1, 25.0f},  {9.99f, 1, 1, 9.99f * 9.99f},
        {10.0f, 1, 2, 100.0f},        {30.0f, 1, 2, 900.0f}, {-10.0f, 0, 2, -1.0f}, // behind the camera
    };
    Man *man = Make();
    const Vector4 c{0, 0, 0, 1};
    for (const Case &k : cases) {
        Man_SetPosition(man, 0, 0, k.z);
        const float d = Man_UpdateVisibility(man, &c, fov);
        EXPECT_EQ(man->inView, k.inView) << k.z;
        EXPECT_EQ(man->lod, k.level) << k.z;
        EXPECT_FLOAT_EQ(d, k.distance) << k.z;
        EXPECT_FLOAT_EQ(man->viewDistance, k.distance) << k.z;
    }
    // The field of view scales the distance: twice the view, four times the
    // squared distance.
    Man_SetPosition(man, 0, 0, 4.0f);
    // 4 squared is 16, and doubling the view multiplies it by 4 to 64. That lies between 25 and
    // 100, so a man who would be at level 0 drops to level 1.
    EXPECT_FLOAT_EQ(Man_UpdateVisibility(man, &c, 2.0f * fov), 64.0f);
    EXPECT_EQ(man->lod, 1);
}

TEST_F(ManDrawTest, TheOverrideSetsEveryInViewMansLevel)
{
    Man *near = Make(), *behind = Make();
    Man_SetPosition(near, 0, 0, 1);
    Man_SetPosition(behind, 0, 0, -5);
    const Vector4 c{0, 0, 0, 1};
    for (int level : {0, 1, 2}) {
        SetLevelOverride(level);
        // The distance alone would give the opposite level: 40 m means level 2 when 0 is forced,
        // and 1 m means level 0 when 1 or 2 is forced. So a match can only come from the override.
        Man_SetPosition(near, 0, 0, level == 0 ? 40.0f : 1.0f);
        Man_UpdateVisibility(near, &c, fov);
        Man_UpdateVisibility(behind, &c, fov);
        EXPECT_EQ(near->lod, level);
        EXPECT_EQ(behind->lod, 2) << "a man out of view stays at 2";
    }
    // Level 2 for all before the budget runs: nobody is left at 0 or 1.
    SetLevelOverride(2);
    for (int i = 0; i < 8; ++i) Man_SetPosition(Make(), 0, 0, 1.0f + 0.1f * (float)i);
    Man_UpdateAllDetail();
    ManDetailCounters n;
    Man_GetDetailCounters(&n);
    EXPECT_EQ(n.atLevel[0], 0);
    EXPECT_EQ(n.atLevel[1], 0);
    // The eight new men and the near one, last left at 1 m, make nine. The man behind the camera
    // is also at level 2 but is not counted as in view.
    EXPECT_EQ(n.inViewAtLevel[2], 9);
}

TEST_F(ManDrawTest, TheLevelToolStepsThroughAutomaticAndTheThreeLevels)
{
    struct Step {
        void (*press)();
        int want;
        const char *text;
    } steps[] = {
        {Man_LodToolNext, 0, "Player LOD Tool - LOD 0"},     {Man_LodToolNext, 1, "Player LOD Tool - LOD 1"},
        {Man_LodToolNext, 2, "Player LOD Tool - LOD 2"},     {Man_LodToolNext, -1, "Player LOD Tool - Automatic"},
        {Man_LodToolPrevious, 2, "Player LOD Tool - LOD 2"}, {Man_LodToolPrevious, 1, "Player LOD Tool - LOD 1"},
        {Man_LodToolPrevious, 0, "Player LOD Tool - LOD 0"}, {Man_LodToolPrevious, -1, "Player LOD Tool - Automatic"},
    };
    EXPECT_STREQ(Man_LodToolText(), "Player LOD Tool - Automatic");
    // The steps are one sequence, each starting where the last press left the tool. Four presses
    // forward go round the cycle back to automatic, and four backward do the same the other way.
    for (const Step &s : steps) {
        s.press();
        EXPECT_EQ(Man_GetLodOverride(), s.want);
        EXPECT_STREQ(Man_LodToolText(), s.text);
    }
}

// Six slots a level: nearer men replace the farthest holder (the first of
// equals), and the pass goes on over every man of the level.
TEST_F(ManDrawTest, TheBudgetKeepsTheNearestSixAtEachLevel)
{
    // In the replacement case the slots first hold 4.5 down to 4.0. The man at 1.0 then takes the
    // slot of 4.5, 1.1 that of 4.4 and 1.2 that of 4.3, so the first three drop to level 1. In the
    // last case the man at 4 loses level 0 but is the nearest at level 1, which leaves 7.5 as the
    // seventh there and sends him to level 2.
    struct Case {
        const char *what;
        std::vector<float> z;    // in list order
        std::vector<int> levels; // wanted, in list order
    } cases[] = {
        {"seven at level 0 going away", {1, 1.5f, 2, 2.5f, 3, 3.5f, 4}, {0, 0, 0, 0, 0, 0, 1}},
        {"a nearer seventh takes the farthest slot", {2, 2.5f, 3, 3.5f, 4, 4.5f, 1}, {0, 0, 0, 0, 0, 1, 0}},
        {"of equal farthest holders the first slot's goes", {4, 4, 2, 2, 2, 2, 1}, {1, 0, 0, 0, 0, 0, 0}},
        {"nearer men after a replacement still enter",
         {4.5f, 4.4f, 4.3f, 4.2f, 4.1f, 4.0f, 1.0f, 1.1f, 1.2f},
         {1, 1, 1, 0, 0, 0, 0, 0, 0}},
        {"level 1 keeps six too",
         {5, 5.5f, 6, 6.5f, 7, 7.5f, 8, 8.5f},
         {1, 1, 1, 1, 1, 1, 2, 2}},
        {"a man pushed out of level 0 competes at level 1",
         {1, 1.5f, 2, 2.5f, 3, 3.5f, 4, 5, 5.5f, 6, 6.5f, 7, 7.5f},
         {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2}},
    };
    for (const Case &k : cases) {
        for (Man *m : List()) Man_Destroy(m);
        for (size_t i = 0; i < k.z.size(); ++i) Make();
        // Distances are handed out by place in the list, since the order of the list decides who
        // gets a slot first and who loses it among equals. It is not the order of making: a newer
        // man stands ahead of an older one.
        const std::vector<Man *> men = List();
        for (size_t i = 0; i < men.size(); ++i) Man_SetPosition(men[i], 0, 0, k.z[i]);
        Man_UpdateAllDetail();
        int atZero = 0;
        for (size_t i = 0; i < men.size(); ++i) {
            EXPECT_EQ(men[i]->lod, k.levels[i]) << k.what << ", man " << i;
            atZero += men[i]->lod == 0;
        }
        EXPECT_LE(atZero, MAN_LOD_BUDGET) << k.what;
    }
    // Without the budget the levels are the distances' own.
    Man_SetBudgetSwitch(0);
    Man_UpdateAllDetail();
    // The thirteen men of the last case are still standing. Seven of them are nearer than 5 m, so
    // all seven now get level 0, one more than the budget would allow.
    for (Man *m : List()) EXPECT_EQ(m->lod, m->position.z < 5.0f ? 0 : (m->position.z < 10.0f ? 1 : 2));
}

TEST_F(ManDrawTest, HiddenMenAreLeftOutOfTheCountersAndThePlacement)
{
    Man *shown = Make(true), *hidden = Make(true);
    Man_SetPosition(shown, 0, 0, 3);
    Man_SetPosition(hidden, 1, 0, 3);
    Man_SetVisible(hidden, 0);
    ManDetailCounters before, after;
    Man_GetDetailCounters(&before);
    Man_UpdateAllDetail();
    Man_GetDetailCounters(&after);
    // The updated count runs on from pass to pass, so only its difference counts this pass. The
    // level counts are those of the latest pass and are read as they stand.
    EXPECT_EQ(after.updated - before.updated, 1);
    EXPECT_EQ(after.atLevel[0], 1);
    EXPECT_EQ(after.inViewAtLevel[0], 1);
    EXPECT_FLOAT_EQ(Smodel_GetMatrix((SmodelRecord *)shown->bodies[0])->m[14], 3.0f);
    // Both men stand at z 3, so a body matrix without that 3 shows that the hidden man was passed
    // over by the placement too.
    EXPECT_NE(Smodel_GetMatrix((SmodelRecord *)hidden->bodies[0])->m[14], 3.0f);
}

// ---- placement ---------------------------------------------------------------------

TEST_F(ManDrawTest, PlacementScalesTurnsAndMovesTheBodiesAndPosesTheSkeleton)
{
    Man *man = Make(true);
    ASSERT_NE(man->bodies[0], nullptr);
    Man_SetHeight(man, 2.0f);
    Man_SetPosition(man, 3, 0, -2); // behind the camera: level 2
    Man_SetRotation(man, 0, 0.5f, 0);
    Man_UpdateAllDetail();
    const Vector4 rest = BoneInWorld(man, 5);
    EXPECT_EQ(Man_IsFramePlaced(), 1);
    EXPECT_EQ(man->lod, 2);
    // Body and bones are in centimetres at a height of 1.85 m. A man of 2 m is scaled by 2 / 1.85
    // and then by 0.01 into metres, about 0.0108.
    const float k = 2.0f / 1.85f * 0.01f;
    Matrix want;
    MathFunctions_MatrixRotationY(&want, 0.5f);
    // Only the nine rotation elements take the scale. The position in elements 12 to 14 is already
    // in metres, and the fourth column stays 0, 0, 0, 1.
    for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10}) want.m[i] *= k;
    want.m[12] = 3;
    want.m[13] = 0;
    want.m[14] = -2;
    // The level-0 body is placed even though he is at level 2, because the shadows take his
    // placement from it at whatever level he is drawn.
    ExpectMatrixNear(*Smodel_GetMatrix((SmodelRecord *)man->bodies[0]), want, "level-0 body");
    ExpectMatrixNear(*Smodel_GetMatrix((SmodelRecord *)man->bodies[2]), want, "body at his level");
    // The root raised 50 cm by the animation lifts the head 50 cm x scale.
    man->pose[0].m[13] += 50.0f;
    Man_UpdateAllDetail();
    const Vector4 raised = BoneInWorld(man, 5);
    // 50 cm times the scale is about 0.54 m, so the taller man's head rises by more than half a
    // metre, and straight up.
    EXPECT_NEAR(raised.y - rest.y, 50.0f * k, 1e-4f);
    EXPECT_NEAR(raised.x, rest.x, 1e-4f);
    // The frame's drawing forgets the placement; a draw without it places
    // the men first.
    Man_RenderAll();
    EXPECT_EQ(Man_IsFramePlaced(), 0);
    ManDetailCounters before, after;
    Man_GetDetailCounters(&before);
    Man_RenderAll();
    Man_GetDetailCounters(&after);
    // The first drawing used up the placement, so this one had to place the man itself, which adds
    // one to the count.
    EXPECT_EQ(after.updated, before.updated + 1);
    Man_UpdateAllDetail();
    Man_RenderAll();
    Man_GetDetailCounters(&before);
    EXPECT_EQ(before.updated, after.updated + 1) << "a placed frame is not placed again";
}

// A man whose updates evaluated only his root is posed when the frame
// places him: his skeleton shows what a man posed at every update shows.
TEST_F(ManDrawTest, PlacementPosesAManWhoseUpdatesLeftHisPoseForTheDrawing)
{
    AnimFacing_Init();
    // Every bone turning about x by its own amount over the keys.
    AnimBankWriterAnim w;
    // Two keys, at times 0 and 100, with one range that spans all the bones, so each bone gets its
    // own rotation at each key.
    w.times = {0, 100};
    w.ranges = {{0, BANKANIM_BONES - 1}};
    for (int k = 0; k < 2; k++) {
        for (int b = 0; b < BANKANIM_BONES; b++) {
            // The angle grows with both bone and key: bone 4 turns 0.15 at the first key and 0.30
            // at the second. A bone left unposed, or posed from the wrong key or the wrong track,
            // would therefore stand out.
            const float a = 0.03f * (float)(b + 1) * (float)(k + 1);
            // A rotation by a about the x axis as a quaternion: the sine of half the angle in x
            // and the cosine in w.
            w.keys.push_back(AnimBankWriter_PackRotation(std::sin(a * 0.5f), 0, 0, std::cos(a * 0.5f)));
        }
        for (float v : {0.0f, 95.0f, 10.0f * (float)k, 1.0f}) w.roots.push_back(v);
    }
    const std::string bytes = AnimBankWriter_Anim(w);
    BankAnim anim;
    ASSERT_EQ(BankAnim_Parse(&anim, bytes.data(), (uint32_t)bytes.size()), BANKANIM_OK);
    Man *posed = Make(true), *asked = Make(true);
    for (Man *m : {posed, asked}) {
        Man_SetPosition(m, 0, 0, 10);
        // The channel is given pointers to the man's own facing, x and z, so playing can move him.
        ASSERT_NE(AnimPlayer_StartChannel(&m->player, &anim, nullptr, 100, &m->rotation[1], &m->position.x,
                                          &m->position.z),
                  nullptr);
        // The two men differ only here: one is posed at each update, the other just has his pose
        // marked stale.
        AnimPlayer_SetPosing(&m->player, m == posed);
        for (int i = 0; i < 3; i++) AnimPlayer_Update(&m->player, 20.0f);
        // Puts both men back on the same spot and facing after the playing, so that the bones can
        // be compared directly in the world.
        m->position = {0, 0, 10, 1};
        m->rotation[1] = 0.0f;
    }
    // Without a stale pose at this point the comparison below would prove nothing about posing at
    // placement.
    ASSERT_EQ(asked->player.poseStale, 1);
    Man_UpdateAllDetail();
    EXPECT_EQ(asked->player.poseStale, 0);
    for (int bone : {1, 2, 12, 20, 30, 40}) {
        const Vector4 a = BoneInWorld(posed, bone), b = BoneInWorld(asked, bone);
        EXPECT_NEAR(a.x, b.x, 1e-4f) << bone;
        EXPECT_NEAR(a.y, b.y, 1e-4f) << bone;
        EXPECT_NEAR(a.z, b.z, 1e-4f) << bone;
    }
}

// ---- shadows -----------------------------------------------------------------------

// A man standing outside the view whose shadow falls into it is still
// collected and casts his shadow; out of both he casts nothing.
TEST_F(ManDrawTest, AManOutOfViewWhoseShadowIsInViewCastsIt)
{
    Sun({0, -1, 1, 0}); // the shadow of a point y up lies y further along z
    fov = 0.3f;
    // The camera hangs 5 m up at z 20 and looks straight down with a narrow view, so it sees only
    // a small patch of ground around z 20.
    Look({0, 5, 20, 1}, {0, -1, 0, 0}, {0, 0, 1, 0});
    Man *man = Make(true);
    // He stands outside that patch, but a point 1.8 m up on him throws its shadow to z 19.3,
    // inside it.
    Man_SetPosition(man, 0, 0, 17.5f);
    Man_UpdateAllDetail();
    EXPECT_EQ(man->inView, 0);
    EXPECT_EQ(man->shadowInView, 1);
    GpuNull_ClearLog(gpu);
    Man_DrawShadows();
    EXPECT_GT(Count("DrawIndexedPrimitive"), 0);
    Matrix want;
    const Matrix shadow = ShadowOf({0, -1, 1, 0});
    // The body's own placement comes first and the flattening along the light second; swapped, the
    // body would be flattened in its model space and placed afterwards.
    Camera_MatrixMultiply(&want, Smodel_GetMatrix((SmodelRecord *)man->bodies[0]), &shadow);
    ExpectMatrixNear(*Smodel_GetMatrix(BodyLoad_GetShadowBody()), want, "shadow body");

    // From z 10 the shadow reaches only about 11.8, far from the visible ground, so neither the
    // man nor his shadow may be drawn.
    Man_SetPosition(man, 0, 0, 10.0f);
    Man_UpdateAllDetail();
    EXPECT_EQ(man->inView, 0);
    EXPECT_EQ(man->shadowInView, 0);
    GpuNull_ClearLog(gpu);
    Man_DrawShadows();
    Man_DrawAll();
    EXPECT_EQ(Count("DrawIndexedPrimitive"), 0);
}

TEST_F(ManDrawTest, OneLightCastsEachShadowBodyWithTheShadowStrengthThenPutsTheBlendBack)
{
    Sun({-0.3f, -1, 0.2f, 0});
    Man *a = Make(true), *b = Make(true);
    Man_SetPosition(a, -1, 0, 4);
    Man_SetPosition(b, 1, 0, 6);
    Man_UpdateAllDetail();
    // A recognisable value, so that its return after the pass proves a restore and not merely an
    // unchanged default.
    RenderState_Set(193, 0x12345678u);
    const uint32_t blend = RenderState_GetValue(GPU_RS_ALPHABLENDENABLE);
    GpuNull_ClearLog(gpu);
    Man_DrawShadows();
    // The blend factor is the shadow colour's alpha in all four bytes.
    const uint32_t alpha = LightingSetup_GetShadowColour(&a->position) >> 24;
    // The multiplication copies one byte into all four: an alpha of 0x80 becomes 0x80808080.
    EXPECT_TRUE(Has(State(193, alpha * 0x01010101u)));
    EXPECT_EQ(RenderState_GetValue(193), 0x12345678u);
    EXPECT_EQ(RenderState_GetValue(GPU_RS_ALPHABLENDENABLE), blend);
    // The last drawn (the list's last, a) is where the shadow body stands.
    Matrix want;
    const Matrix shadow = ShadowOf({-0.3f, -1, 0.2f, 0});
    Camera_MatrixMultiply(&want, Smodel_GetMatrix((SmodelRecord *)a->bodies[0]), &shadow);
    ExpectMatrixNear(*Smodel_GetMatrix(BodyLoad_GetShadowBody()), want, "shadow body");
    // One shadow body serves all men, so it must not hold on to the skeleton of a man who may be
    // destroyed before the next pass.
    EXPECT_EQ(Smodel_GetSkeleton(BodyLoad_GetShadowBody()), nullptr) << "no man's skeleton is kept";
    // No sun, no shadow.
    LightingSetup_Clear();
    GpuNull_ClearLog(gpu);
    Man_DrawShadows();
    EXPECT_EQ(Count("DrawIndexedPrimitive"), 0);
}

TEST_F(ManDrawTest, FloodlightsCastFourShadowsWithBlobsForFarMen)
{
    for (int i = 0; i < LIGHTING_FLOODLIGHTS; ++i) {
        Vector4 p, d;
        LightingSetup_GetFloodlightPosition(&p, i);
        LightingSetup_GetFloodlightDir(&d, i);
        const float l = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        // Each floodlight shines from its position towards the origin, so its direction is the
        // negated position brought to unit length.
        EXPECT_NEAR(d.x, -p.x / l, 1e-6f) << i;
        EXPECT_NEAR(d.y, -p.y / l, 1e-6f) << i;
        EXPECT_NEAR(d.z, -p.z / l, 1e-6f) << i;
    }
    Vector4 last;
    // The shadow body and the blob are shared, so after the pass they still stand where the last
    // floodlight's shadow was drawn. That is why only this light's matrix can be compared.
    LightingSetup_GetFloodlightDir(&last, LIGHTING_FLOODLIGHTS - 1);
    const Matrix shadow = ShadowOf(last);
    NodeModelRecord *blob = BodyLoad_GetShadowBlob();
    ASSERT_NE(blob, nullptr);
    SmodelRecord *shadowBody = BodyLoad_GetShadowBody();
    struct Case {
        float z;
        int level;
        bool blob;
    } cases[] = {{3, 0, false}, {7, 1, false}, {40, 2, true}};
    for (const Case &k : cases) {
        // Starting each case with a single new man means that the models left behind can only show
        // his shadow.
        for (Man *m : List()) Man_Destroy(m);
        Man *man = Make(true);
        Man_SetPosition(man, 0, 0, k.z);
        Man_UpdateAllDetail();
        ASSERT_EQ(man->lod, k.level);
        Matrix unset;
        MathFunctions_MatrixIdentity(&unset);
        // Both models get the identity first. Whichever one still has it after the pass was not
        // used, which tells a body shadow from a blob.
        Smodel_SetMatrix(shadowBody, &unset);
        NodeModel_SetNodeMatrix(NodeModel_GetRootNode(blob), &unset);
        GpuNull_ClearLog(gpu);
        Man_DrawFloodlightShadows();
        EXPECT_GT(Count("DrawIndexedPrimitive"), 0) << k.z;
        Matrix want;
        Camera_MatrixMultiply(&want, Smodel_GetMatrix((SmodelRecord *)man->bodies[0]), &shadow);
        if (k.blob) {
            ExpectMatrixNear(*NodeModel_GetNodeLocalMatrix(NodeModel_GetRootNode(blob)), want, "blob");
            ExpectMatrixNear(*Smodel_GetMatrix(shadowBody), unset, "shadow body unused");
        } else {
            ExpectMatrixNear(*Smodel_GetMatrix(shadowBody), want, "shadow body");
            ExpectMatrixNear(*NodeModel_GetNodeLocalMatrix(NodeModel_GetRootNode(blob)), unset, "blob unused");
        }
    }
}

// ---- the capsule shadow ------------------------------------------------------------

TEST_F(ManDrawTest, TheCapsuleTableJoinsTheLimbsTorsoAndHead)
{
    struct Row {
        int first, second;
        float w[4];
        int enabled;
    } rows[] = {
        {39, 38, {0.01f, 0.06f, 0.04f, 0.07f}, 1}, {43, 42, {0.01f, 0.06f, 0.04f, 0.07f}, 1},
        {38, 37, {0.02f, 0.06f, 0.06f, 0.09f}, 1}, {42, 41, {0.02f, 0.06f, 0.06f, 0.09f}, 1},
        {37, 36, {0.06f, 0.09f, 0.11f, 0.2f}, 1},  {41, 40, {0.06f, 0.09f, 0.11f, 0.2f}, 1},
        {3, 4, {0.16f, 0.26f, 0.1f, 0.2f}, 1},     {4, 5, {0.01f, 0.15f, 0.04f, 0.2f}, 1},
        {9, 10, {0.01f, 0.2f, 0.01f, 0.15f}, 1},   {23, 24, {0.01f, 0.2f, 0.01f, 0.15f}, 1},
        {10, 11, {0.01f, 0.16f, 0.0f, 0.1f}, 1},   {24, 25, {0.01f, 0.16f, 0.0f, 0.1f}, 1},
        {11, 17, {0.0f, 0.12f, 0.01f, 0.12f}, 0},  {25, 31, {0.0f, 0.12f, 0.01f, 0.12f}, 0},
    };
    // Ties the expected rows to the size of the real table, so a row added there stops the build
    // here instead of going unchecked or reading past the array.
    static_assert(sizeof rows / sizeof rows[0] == MAN_CAPSULE_ROWS);
    const ManCapsuleRow *table = Man_GetCapsuleRows();
    for (int i = 0; i < MAN_CAPSULE_ROWS; ++i) {
        EXPECT_EQ(table[i].enabled, rows[i].enabled) << i;
        EXPECT_EQ(table[i].bones[1], rows[i].first) << i;
        EXPECT_EQ(table[i].bones[2], rows[i].second) << i;
        // A capsule joins the two middle bones; the outer two entries hold -1 in all the rows.
        EXPECT_EQ(table[i].bones[0], -1) << i;
        EXPECT_EQ(table[i].bones[3], -1) << i;
        for (int j = 0; j < 4; ++j) EXPECT_FLOAT_EQ(table[i].halfWidths[j], rows[i].w[j]) << i;
    }
}

TEST_F(ManDrawTest, ACapsuleIsASolidCoreFadingToItsOuterOutline)
{
    // The triangle buffer is shared by all callers, so it is emptied before the triangles are
    // counted.
    Capsule_Flush();
    const Vector4 p1{0, 0, 0, 1}, p2{1, 0, 0, 1};
    // The first two are the inner and outer half-widths at the first point, the last two those at
    // the second. The ends expected below follow from them: 0 - 0.2, 1 + 0.4 and, for the solid
    // core, 1 + 0.3.
    const float w[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    ASSERT_EQ(Capsule_Build(&p1, &p2, w), 0);
    const Blitter3DTriangle *t = nullptr;
    const int n = Capsule_GetTriangles(&t);
    // 22 outline points: a fan of the core and two triangles of fade each.
    EXPECT_EQ(n, 3 * 2 * (MAN_CAPSULE_SEGMENTS + 1));
    float minX = 1e9f, maxX = -1e9f, maxSolidX = -1e9f, maxZ = -1e9f;
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c) {
            const float x = t[i].corner[c][0], z = t[i].corner[c][2];
            EXPECT_EQ(t[i].corner[c][1], 0.0f);
            EXPECT_EQ(t[i].colour[c] & 0x00FFFFFFu, 0u) << "black";
            const uint32_t a = t[i].colour[c] >> 24;
            // The corners are either solid or fully clear; the soft edge comes from blending
            // between them across the outer triangles.
            EXPECT_TRUE(a == 255 || a == 0);
            minX = std::fmin(minX, x);
            maxX = std::fmax(maxX, x);
            if (a == 255) maxSolidX = std::fmax(maxSolidX, x);
            // Only corners strictly between the two points count here, so the round ends do not
            // enter the width. No side may be wider than the larger outer half-width.
            if (x > 0.0f && x < 1.0f) maxZ = std::fmax(maxZ, std::fabs(z));
        }
    EXPECT_NEAR(minX, -0.2f, 1e-5f) << "the outer half disc behind the first point";
    EXPECT_NEAR(maxX, 1.4f, 1e-5f) << "the outer half disc ahead of the second";
    EXPECT_NEAR(maxSolidX, 1.3f, 1e-5f) << "the core ends at the inner half-width";
    EXPECT_LE(maxZ, 0.4f + 1e-5f);
    // A full buffer takes no more capsules and says so.
    int refused = 0;
    // Build answers 0 when it takes a capsule and not 0 when it refuses. At 66 triangles each, 15
    // capsules make 990 and a sixteenth would pass 1024, so 40 tries must meet refusals.
    for (int i = 0; i < 40; ++i) refused += Capsule_Build(&p1, &p2, w);
    EXPECT_GT(refused, 0);
    EXPECT_LE(Capsule_GetTriangles(&t), 1024);
    Capsule_Flush();
    EXPECT_EQ(Capsule_GetTriangles(&t), 0);
}

TEST_F(ManDrawTest, TheHeadCapsuleReachesTwiceTheNeckToHeadPastTheHead)
{
    Man *man = Make(true);
    Man_SetPosition(man, 2, 0, 5);
    Man_UpdateAllDetail();
    Capsule_Flush();
    const Vector4 light{-0.5f, -1, -0.5f, 0};
    // Twelve of the fourteen table rows are enabled, and each of them gives one capsule.
    EXPECT_EQ(Man_BuildCapsuleShadow(man, &light), 12);
    const Blitter3DTriangle *t = nullptr;
    ASSERT_EQ(Capsule_GetTriangles(&t), 12 * 66);
    // Neck and head on the ground (the shadow matrix of the light).
    const Matrix shadow = ShadowOf(light);
    Vector4 neck = BoneInWorld(man, 4), head = BoneInWorld(man, 5), p1, p2;
    Camera_TransformPoint(&p1, &neck, &shadow);
    Camera_TransformPoint(&p2, &head, &shadow);
    // The neck and head must lie apart on the ground, or the extension past the head would be too
    // short to measure.
    ASSERT_GT(std::fabs(p2.x - p1.x) + std::fabs(p2.z - p1.z), 0.01f);
    // With the neck at 0 and the head at 0.1 along a line, the top lies at 0.3 and the capsule's
    // centre at 0.15, not at the 0.05 of a plain neck-to-head capsule.
    const Vector4 top{p2.x + 2 * (p2.x - p1.x), 0, p2.z + 2 * (p2.z - p1.z), 1};
    // The eighth enabled row (4-5): its fan centre is halfway to the top.
    const Blitter3DTriangle &centre = t[7 * 66];
    EXPECT_NEAR(centre.corner[0][0], (p1.x + top.x) * 0.5f, 1e-4f);
    EXPECT_NEAR(centre.corner[0][2], (p1.z + top.z) * 0.5f, 1e-4f);
    // The torso row (3-4) is not extended: its centre is halfway to the neck.
    Vector4 spine = BoneInWorld(man, 3), s3;
    Camera_TransformPoint(&s3, &spine, &shadow);
    EXPECT_NEAR(t[6 * 66].corner[0][0], (s3.x + p1.x) * 0.5f, 1e-4f);
    Capsule_Flush();
    // Drawn: the buffer goes out as triangles and empties; depth states back.
    const uint32_t zfunc = RenderState_GetValue(GPU_RS_ZFUNC), zwrite = RenderState_GetValue(GPU_RS_ZWRITEENABLE);
    ASSERT_EQ(Blitter3D_Init(nullptr), 0);
    GpuNull_ClearLog(gpu);
    // Drawing builds the capsules again by itself, which is why the buffer was flushed before.
    Man_DrawCapsuleShadow(man, &light);
    EXPECT_GT(Count("DrawPrimitiveUP") + Count("DrawPrimitive"), 0);
    EXPECT_TRUE(Has(State(GPU_RS_ZFUNC, GPU_CMP_ALWAYS)));
    EXPECT_EQ(Capsule_GetTriangles(&t), 0);
    EXPECT_EQ(RenderState_GetValue(GPU_RS_ZFUNC), zfunc);
    EXPECT_EQ(RenderState_GetValue(GPU_RS_ZWRITEENABLE), zwrite);
}

// ---- the front-end preview ----------------------------------------------------------

int s_preparedRow = -1, s_hairAsked = -1;
void PrepareRow(int row) { s_preparedRow = row; }
int HairPass(int row)
{
    s_hairAsked = row;
    return 1;
}

TEST_F(ManDrawTest, ThePreviewDrawsOneManAskingItsRowAndPutsHisModelBack)
{
    Man *man = Make(true);
    SmodelRecord *body = (SmodelRecord *)man->bodies[0];
    SkinRecord *slots[3];
    for (uint32_t i = 0; i < 3; ++i) slots[i] = Smodel_GetSkin(body, i);
    // The middle slot must hold a skin, or comparing the slots afterwards could pass on null
    // pointers alone.
    ASSERT_NE(slots[1], nullptr);
    const uint32_t blend = RenderState_GetValue(GPU_RS_ALPHABLENDENABLE);
    const uint32_t ref = RenderState_GetValue(GPU_RS_ALPHAREF);
    const ManPreviewHooks hooks = {PrepareRow, HairPass};
    Man_SetPreviewHooks(&hooks);
    GpuNull_ClearLog(gpu);
    Man_DrawPreview(3, man);
    EXPECT_EQ(s_preparedRow, 3);
    EXPECT_EQ(s_hairAsked, -1) << "no hair, no hair pass";
    EXPECT_GT(Count("DrawIndexedPrimitive"), 0);
    EXPECT_EQ(man->lod, 0);
    // The man's own model is used for the preview, so its skins must be the same records
    // afterwards, or he would go on in the match with the preview's.
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(Smodel_GetSkin(body, i), slots[i]) << "skin slot " << i;
    EXPECT_EQ(RenderState_GetValue(GPU_RS_ALPHABLENDENABLE), blend);
    EXPECT_EQ(RenderState_GetValue(GPU_RS_ALPHAREF), ref);
    // The lighting defines no player light: none is given.
    Vector4 light;
    Man_GetPlayerLight(&light);
    EXPECT_EQ(light.x, 0.0f);
    EXPECT_EQ(light.w, 1.0f);
    // Without hooks the row asks nothing and the drawing goes on.
    Man_SetPreviewHooks(nullptr);
    // Forgets the 3 recorded earlier, so that a call made without hooks would show.
    s_preparedRow = -1;
    Man_DrawPreview(4, man);
    EXPECT_EQ(s_preparedRow, -1);
    // A null man must simply be passed over, without a crash.
    Man_DrawPreview(4, nullptr);
}

// ---- the frame's render states ----------------------------------------------------

TEST_F(ManDrawTest, RenderAllDrawsShadowsUnderTheStencilAndPutsTheStatesBack)
{
    EnvironmentParams env{};
    env.playerShadowOn = 1;
    Environment_Init(&env);
    ASSERT_EQ(Environment_IsPlayerShadowOn(), 1);
    Sun({0.2f, -1, 0.3f, 0});
    Man *man = Make(true);
    Man_SetPosition(man, 0, 0, 4);
    // The states that the shadow pass changes and must hand back. They are read before drawing, so
    // the test does not depend on their defaults.
    const uint32_t states[] = {GPU_RS_STENCILENABLE, GPU_RS_STENCILPASS, GPU_RS_STENCILFAIL, GPU_RS_STENCILREF,
                               GPU_RS_STENCILFUNC,   GPU_RS_STENCILMASK, GPU_RS_ZFUNC};
    uint32_t before[7];
    for (int i = 0; i < 7; ++i) before[i] = RenderState_GetValue(states[i]);
    GpuNull_ClearLog(gpu);
    // The men have not been placed for this frame, so this call places them before it draws.
    Man_RenderAll();
    const std::vector<std::string> log = Log();
    const int depthOff = Find(log, State(GPU_RS_ZWRITEENABLE, 0));
    const int always = Find(log, State(GPU_RS_ZFUNC, GPU_CMP_ALWAYS));
    const int stencil = Find(log, State(GPU_RS_STENCILENABLE, 1));
    const int replace = Find(log, State(GPU_RS_STENCILPASS, GPU_STENCILOP_REPLACE));
    const int ref = Find(log, State(GPU_RS_STENCILREF, 2));
    const int greater = Find(log, State(GPU_RS_STENCILFUNC, GPU_CMP_GREATER));
    const int mask = Find(log, State(GPU_RS_STENCILMASK, 2));
    // With reference and mask both 2 and the test on greater, a pixel still holding 0 passes and
    // is replaced by 2; a second shadow on it then compares 2 with 2 and fails. Overlapping
    // shadows thus darken a pixel only once, which is why these states must be set before the
    // first shadow draw.
    const int shadow = FindDraw(log, mask);
    // Only the first index needs this check. Each later one must be greater than the one before,
    // so a missing line, found as -1, breaks the chain.
    ASSERT_GE(depthOff, 0);
    EXPECT_LT(depthOff, always);
    EXPECT_LT(always, stencil);
    EXPECT_LT(stencil, replace);
    EXPECT_LT(replace, ref);
    EXPECT_LT(ref, greater);
    EXPECT_LT(greater, mask);
    ASSERT_GT(shadow, mask) << "the shadow is drawn under the stencil";
    // These searches start at the shadow draw, since the same states may also have been set
    // earlier in the log.
    const int stencilOff = Find(log, State(GPU_RS_STENCILENABLE, 0), shadow);
    const int depthOn = Find(log, State(GPU_RS_ZWRITEENABLE, 1), shadow);
    const int alphaRef = Find(log, State(GPU_RS_ALPHAREF, 80), shadow);
    ASSERT_GT(stencilOff, shadow);
    EXPECT_GT(depthOn, stencilOff);
    EXPECT_GT(alphaRef, depthOn);
    EXPECT_GE(FindDraw(log, alphaRef), 0) << "the men come after";
    for (int i = 0; i < 7; ++i) EXPECT_EQ(RenderState_GetValue(states[i]), before[i]) << states[i];
    EXPECT_EQ(RenderState_GetValue(GPU_RS_ALPHATESTENABLE), 1u);
    EXPECT_EQ(RenderState_GetValue(GPU_RS_ALPHAREF), 0u);

    // Shadows switched off: no stencil-drawn shadow, the men still drawn.
    Man_SetDrawSwitches(1, 0);
    GpuNull_ClearLog(gpu);
    Man_RenderAll();
    const std::vector<std::string> quiet = Log();
    // The stencil is still set up with shadows off, so the next draw is looked for from the mask
    // onwards and compared with the point where the stencil is switched off.
    const int q = Find(quiet, State(GPU_RS_STENCILMASK, 2));
    const int off = Find(quiet, State(GPU_RS_STENCILENABLE, 0));
    ASSERT_GE(q, 0);
    EXPECT_GT(FindDraw(quiet, q), off);
    // The switches outlast this test, so shadows are turned on again for the ones that follow.
    Man_SetDrawSwitches(1, 1);
    Environment_DeInit();
}

TEST_F(ManDrawTest, TheVenueChoosesTheShadowRowAndTheLightFadesItsAlpha)
{
    // The training ground keeps its own row even at night. The same light into the camera gives
    // alpha 0 on a clear day but 128 at night and in either rain, so the fade applies only in
    // clear daylight.
    struct Case {
        const char *what;
        int stadium, weather, night;
        Vector4 light;
        Vector4 vector;
        uint32_t alpha;
    } cases[] = {
        {"training ground, at night too", 10, 0, 1, {0, 0, -1, 0}, {0.5f, 0, 0, 0}, 128},
        {"night forces the alpha", 3, 0, 1, {0, 0, 1, 0}, {0, 0.33333334f, 0, 0}, 128},
        {"light rain", 3, 1, 0, {0, 0, 1, 0}, {0, 0, 0.2f, 0}, 128},
        {"heavy rain", 3, 2, 0, {0, 0, 1, 0}, {0, 0.38333333f, 0, 0}, 128},
        {"light from behind the camera", 3, 0, 0, {0, 0, -1, 0}, {0.5f, 0, 0, 0}, 128},
        {"light from above: part way", 3, 0, 0, {0, -1, 0, 0}, {0.5f, 0, 0, 0}, 91},
        {"light into the camera", 3, 0, 0, {0, 0, 1, 0}, {0.5f, 0, 0, 0}, 0},
        {"at the far end of the fade", 3, 0, 0, {0, -0.8660254f, 0.5f, 0}, {0.5f, 0, 0, 0}, 0},
    };
    for (const Case &k : cases) {
        MatchInfo_SetVenue(k.stadium, k.weather, k.night);
        Sun(k.light);
        // The shadow parameters are worked out while the frame is drawn, after the venue and the
        // sun are set. No man has to be on the pitch for that.
        Man_RenderAll();
        ManShadowParams p;
        Man_GetShadowParams(&p);
        EXPECT_FLOAT_EQ(p.vector.x, k.vector.x) << k.what;
        EXPECT_FLOAT_EQ(p.vector.y, k.vector.y) << k.what;
        EXPECT_FLOAT_EQ(p.vector.z, k.vector.z) << k.what;
        EXPECT_EQ(p.colour >> 24, k.alpha) << k.what;
        EXPECT_EQ(p.colour & 0x00FFFFFFu, 0x808080u) << k.what;
    }
    // A new load starts the vector again.
    ManLoadParams lp;
    Man_GetDefaultLoadParams(&lp);
    Man_Load(&lp);
    ManShadowParams p;
    Man_GetShadowParams(&p);
    // The last case left 0.5 here, so the 0 can only come from the load.
    EXPECT_EQ(p.vector.x, 0.0f);
}

// ---- specular power ------------------------------------------------------------------

TEST_F(ManDrawTest, SpecularPowerByModeAndButtonsHeldToItsRange)
{
    // Empties the menu first, so that the item found below is the one the drawing has just added.
    DebugMenu_Reset();
    Man_InitDraw();
    int32_t item = -1;
    // Item numbers are not fixed, so the item is found by the start of its text; the rest of the
    // text changes with the value.
    for (int32_t i = 0; i < 256; i++)
        if (DebugMenu_IsItemInUse(i) && !strncmp(DebugMenu_GetItemText(i), "Specular", 8)) item = i;
    ASSERT_GE(item, 0);
    struct Mode {
        int mode, power;
    } modes[] = {{0, 700}, {1, 600}, {2, 700}, {-1, 700}};
    // Mode 1 lowers the power to 600; the other modes tried, including the negative one, give 700.
    for (const Mode &m : modes) {
        Man_SetSpecularPower(m.mode);
        EXPECT_EQ(Man_GetSpecularPower(), m.power) << m.mode;
        // The power is held in thousandths, so 700 becomes a factor of 0.7.
        EXPECT_FLOAT_EQ(Man_GetSpecularFactor(), (float)m.power * 0.001f);
    }
    EXPECT_STREQ(DebugMenu_GetItemText(item), "Specular Power - 70 percent");
    // Action 6 takes off 10 a press. 80 presses from 700 would reach -100, so the value has to
    // stop at 0.
    for (int i = 0; i < 80; ++i) DebugMenu_RunAction(item, 6);
    EXPECT_EQ(Man_GetSpecularPower(), 0);
    EXPECT_STREQ(DebugMenu_GetItemText(item), "Specular Power - 0 percent");
    // Action 7 adds 10 a press. 120 presses from 0 would reach 1200, so the value has to stop at
    // 1000.
    for (int i = 0; i < 120; ++i) DebugMenu_RunAction(item, 7);
    EXPECT_EQ(Man_GetSpecularPower(), 1000);
    EXPECT_FLOAT_EQ(Man_GetSpecularFactor(), 1.0f);
    EXPECT_STREQ(DebugMenu_GetItemText(item), "Specular Power - 100 percent");
    DebugMenu_RunAction(item, 6);
    // One press down from the limit gives 990 at once, so the presses beyond it were not stored
    // up.
    EXPECT_EQ(Man_GetSpecularPower(), 990);
    Man_ShutDownDraw();
    // Shutting down must give the menu item back, or each new start would take up another one.
    EXPECT_EQ(DebugMenu_IsItemInUse(item), 0);
}

} // namespace
