// The generated layout file's HUD scenes on the recording device: each scene
// loads and every key it defines can be created, each screen builds on its
// scene, and the in-play panels show and fill what the display options keep.
#include "game/data/Formation.h"
#include "game/data/GameData.h"
#include "game/data/GameSettings.h"
#include "game/data/TeamSheet.h"
#include "game/presentation/hud/Hud.h"
#include "game/presentation/hud/HudCutscene.h"
#include "game/presentation/hud/HudKeys.h"
#include "game/presentation/hud/HudPanels.h"
#include "game/presentation/hud/HudReplay.h"
#include "game/presentation/hud/HudResult.h"
#include "tests/game/ui/hsd/HsdFixture.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class HudScenesTest : public HsdFixture {
protected:
    std::string data;
    void SetUp() override
    {
        HsdFixture::SetUp();
        data = TestReadFile(TestPaths_BuildFile("bin/data/hsd/HSDExpNw.bin"));
        ASSERT_FALSE(data.empty()) << "the build generates the layout file";
        ASSERT_EQ(HsdUi_ParseLayout(data.data(), (uint32_t)data.size()), HSD_OK);
        GameData::Init();
        ASSERT_NE(GameSettings_Get(), nullptr);
    }
    void TearDown() override
    {
        HsdTween_KillAll();
        HsdUi_Reset();
        HsdText_Reset();
        GameData::DeInit();
        HsdFixture::TearDown();
    }
};

TEST_F(HudScenesTest, EveryKeyOfEveryHudSceneCreates)
{
    for (int scene : {HUD_SCENE_CUTSCENE, HUD_SCENE_RESULT, HUD_SCENE_REPLAY, HUD_SCENE_PLAY}) {
        HsdUi_LoadScene(scene);
        ASSERT_EQ(HsdUi_GetCurrentScene(), scene);
        const HsdPayload payload = HsdUi_GetScenePayload(scene);
        HsdListView texts{}, elements{};
        ASSERT_EQ(HsdFile_GetList(payload, HSD_LIST_TEXTS, &texts), 0);
        ASSERT_EQ(HsdFile_GetList(payload, HSD_LIST_ELEMENTS, &elements), 0);
        EXPECT_GT(texts.count + elements.count, 0u) << scene;
        for (uint32_t i = 0; i < elements.count; i++) {
            const HsdElementDef def = HsdFile_ReadElement(elements.first + i * HSD_ELEMENT_DEF_SIZE);
            const int index = def.onDemand ? HsdUi_CreateElement(def.key, HSD_DEFINITION_TEXTURE) : HsdUi_FindElement(def.key);
            EXPECT_GE(index, 0) << "scene " << scene << " element " << def.key;
        }
        for (uint32_t i = 0; i < texts.count; i++) {
            const HsdTextDef def = HsdFile_ReadText(texts.first + i * HSD_TEXT_DEF_SIZE);
            const uint16_t index = def.onDemand ? HsdText_Create(def.key) : HsdText_FindByKey(def.key);
            EXPECT_NE(index, HSD_NO_TEXT) << "scene " << scene << " text " << def.key;
        }
        HsdUi_Render();
        HsdText_Reset();
    }
}

TEST_F(HudScenesTest, EachScreenBuildsOnItsScene)
{
    Hud_ResetState();
    Hud_InitMatchInfo();
    HudCutscene_ClearCompareBars();
    HudCutscene_Create();
    EXPECT_EQ(HsdUi_GetCurrentScene(), HUD_SCENE_CUTSCENE);
    EXPECT_NE(HsdText_FindByKey(HUDKEY_TITLE_VS), HSD_NO_TEXT);
    EXPECT_EQ(HudCutscene_GetSide(), 0);
    int done = 0;
    static int *s_done;
    s_done = &done;
    HudCutscene_Destroy([] { (*s_done)++; });
    EXPECT_EQ(done, 1);

    HudReplay_Create();
    EXPECT_EQ(HsdUi_GetCurrentScene(), HUD_SCENE_REPLAY);
    HudReplay_Destroy([] { (*s_done)++; });
    EXPECT_EQ(done, 2);

    HudResult_Create();
    EXPECT_EQ(HsdUi_GetCurrentScene(), HUD_SCENE_RESULT);
    EXPECT_EQ(HudResult_GetPage(), HUD_RESULT_NO_PAGE);
    HudResult_Update(); // variant 5: no page
    EXPECT_EQ(HudResult_GetPage(), HUD_RESULT_NO_PAGE);
    HudResult_Destroy([] { (*s_done)++; });
    EXPECT_EQ(done, 3);
    EXPECT_EQ(HsdUi_GetCurrentScene(), HSD_NO_SCENE);
}

TEST_F(HudScenesTest, PanelsShowAndFillInTheFrameTheyAppear)
{
    Hud_ResetState();
    Hud_InitMatchInfo();
    Hud_ChooseState(); // nothing running: play, variant 0
    ASSERT_EQ(Hud_GetDesiredState(), HUD_STATE_PLAY);
    ASSERT_EQ(Hud_GetState1Variant(), 0);
    HudPanels_Create();
    ASSERT_EQ(HsdUi_GetCurrentScene(), HUD_SCENE_PLAY);

    // Default options: the indicators and the landing marker only.
    HudPanels_Update();
    EXPECT_EQ(Hud_GetShownPanels(), 1u << HUD_PANEL_INDICATORS | 1u << HUD_PANEL_LANDING);
    const uint16_t home = HsdText_FindByKey(HUDKEY_SCORE_HOME);
    ASSERT_NE(home, HSD_NO_TEXT);
    EXPECT_EQ(HsdText_GetShownText(home), nullptr);

    // The score bar once word 16 is on: shown and filled the same frame.
    GameSettings_SetOptionAt16(1);
    GameSettings_SetOptionAt8(1);
    HudPanels_Update();
    EXPECT_TRUE(Hud_GetShownPanels() & 1u << HUD_PANEL_SCORE);
    EXPECT_TRUE(Hud_GetShownPanels() & 1u << HUD_PANEL_RADAR);
    EXPECT_FALSE(Hud_GetShownPanels() & 1u << HUD_PANEL_RADAR2);
    ASSERT_NE(HsdText_GetShownText(home), nullptr);
    EXPECT_STREQ(HsdText_GetShownText(home), "0");
    EXPECT_STREQ(HsdText_GetShownText(HsdText_FindByKey(HUDKEY_CLOCK_MINUTES)), "00");

    // Off again: hidden.
    GameSettings_SetOptionAt16(0);
    HudPanels_Update();
    EXPECT_FALSE(Hud_GetShownPanels() & 1u << HUD_PANEL_SCORE);
    EXPECT_FALSE(HsdUi_GetLayer(HUD_PLAY_SCORE_MAIN_LAYER)->visible);
    HudPanels_Destroy(nullptr);
}

TEST_F(HudScenesTest, ComparisonBarsSplitByTheLargerSide)
{
    HsdUi_LoadScene(HUD_SCENE_RESULT);
    HudCutscene_ClearCompareBars();
    const HudCompareBarDesc d = {HUDKEY_COMPARE_LABEL, HUDKEY_COMPARE_LEFT, HUDKEY_COMPARE_RIGHT,
                                 HUDKEY_COMPARE_BAR_LEFT, HUDKEY_COMPARE_BAR_RIGHT, 14};
    const int bar = Hud_CompareBarCreate(&d);
    ASSERT_GE(bar, 0);
    const int left = HsdUi_FindElement(HUDKEY_COMPARE_BAR_LEFT);
    const int right = HsdUi_FindElement(HUDKEY_COMPARE_BAR_RIGHT);
    float l0, r0, t, b, l1, r1;
    HsdUi_GetElementRect(left, &l0, &r0, &t, &b);
    HsdUi_GetElementRect(right, &l1, &r1, &t, &b);
    const float w = r0 - l0;
    // 0 and 0: half each; the left number leads.
    Hud_CompareBarSet(bar, "", 0, 0);
    float l, r;
    HsdUi_GetElementRect(left, &l, &r, &t, &b);
    EXPECT_FLOAT_EQ(r - l, w * 0.5f);
    EXPECT_FLOAT_EQ(l, l0);
    EXPECT_STREQ(HsdText_GetShownText(HsdText_FindByKey(HUDKEY_COMPARE_LEFT)), "00");
    EXPECT_EQ(HsdText_GetColour(HsdText_FindByKey(HUDKEY_COMPARE_LEFT)) & 0xFFFFFFu,
              HsdUi_GetPaletteColour(23) & 0xFFFFFFu);
    // The pool holds ten: the eleventh is refused.
    for (int n = 1; n < HUD_COMPARE_BARS; n++) EXPECT_GE(Hud_CompareBarCreate(&d), 0);
    EXPECT_EQ(Hud_CompareBarCreate(&d), -1);
    Hud_CompareBarFree(bar);
    EXPECT_EQ(Hud_CompareBarCreate(&d), bar);
    (void)l1;
    (void)r1;
}

} // namespace

namespace {

// The top-left corner of a live element now.
void Corner(uint32_t key, float *x, float *y)
{
    float right, bottom;
    const int index = HsdUi_FindElement(key);
    ASSERT_GE(index, 0) << key;
    HsdUi_GetElementRect(index, x, &right, y, &bottom);
}

// Layers the line-up screen shows after a run of variants, and the side
// whose sheet it holds.
TEST_F(HudScenesTest, LineUpVariantsShowTheirLayers)
{
    struct Case {
        const char *name;
        std::vector<int> variants;
        std::vector<int> shown; // of layers 1..9
        int side;
    };
    const Case cases[] = {
        {"title in", {HUD_CUT_TITLE_IN}, {8, 9}, 0},
        {"home sheet", {HUD_CUT_SHEET}, {1, 3, 4, 6}, 0},
        {"home pitch", {HUD_CUT_SHEET, HUD_CUT_PITCH}, {1, 2, 3, 5}, 0},
        {"away sheet", {HUD_CUT_SHEET, HUD_CUT_PITCH, HUD_CUT_SHEET_AWAY}, {1, 3, 4, 6}, 1},
        {"away pitch alone", {HUD_CUT_SHEET_AWAY, HUD_CUT_PITCH_ALONE}, {1, 2, 3, 4}, 1},
        // The side is remembered: the sheet after the away sheet stays away.
        {"sheet after away", {HUD_CUT_SHEET_AWAY, HUD_CUT_PITCH, HUD_CUT_SHEET}, {1, 3, 4, 5, 6, 2}, 1},
        {"resting variant", {HUD_STATE0_DEFAULT_VARIANT}, {}, 0},
    };
    Hud_ResetState();
    Hud_InitMatchInfo();
    for (const Case &c : cases) {
        HudCutscene_Create();
        for (int v : c.variants) HudCutscene_Apply(v);
        for (int layer = 1; layer <= 9; layer++) {
            bool expected = false;
            for (int l : c.shown) expected |= l == layer;
            EXPECT_EQ(HsdUi_GetLayer(layer)->visible != 0, expected) << c.name << " layer " << layer;
        }
        EXPECT_EQ(HudCutscene_GetSide(), c.side) << c.name;
        const char *team = HsdText_GetShownText(HsdText_FindByKey(HUDKEY_SHEET_TEAM));
        if (c.variants.size() > 1 || c.variants[0] == HUD_CUT_SHEET || c.variants[0] == HUD_CUT_SHEET_AWAY) {
            EXPECT_STREQ(team ? team : "", Hud_GetTeamName(c.side, 0)) << c.name;
        }
        HsdTween_KillAll();
        HsdUi_Reset();
        HsdText_Reset();
    }
}

// The title slides in: layer 8 up 106, layer 9 down 82 in 300 ms, then the
// detail layer fades in; "VS" sits between the names.
TEST_F(HudScenesTest, TitleSlidesInThenItsDetailFades)
{
    Hud_ResetState();
    Hud_InitMatchInfo();
    HudCutscene_Create();
    HudCutscene_Apply(HUD_CUT_TITLE_IN);
    EXPECT_FALSE(HsdUi_GetLayer(7)->visible);
    for (int frame = 0; frame < 40; frame++) HsdUi_Update(); // 40 x 28 ms
    EXPECT_FLOAT_EQ(HsdUi_GetLayer(8)->offsetY, -106.0f);
    EXPECT_FLOAT_EQ(HsdUi_GetLayer(9)->offsetY, 82.0f);
    EXPECT_TRUE(HsdUi_GetLayer(7)->visible);
    EXPECT_EQ(HsdUi_GetLayer(7)->alpha, 255);
    const uint16_t home = HsdText_FindByKey(HUDKEY_TITLE_HOME), vs = HsdText_FindByKey(HUDKEY_TITLE_VS),
                   away = HsdText_FindByKey(HUDKEY_TITLE_AWAY);
    ASSERT_NE(vs, HSD_NO_TEXT);
    ASSERT_NE(away, HSD_NO_TEXT);
    float vx, vy, ax, ay, hx, hy;
    HsdText_GetCurrentPosition(vs, &vx, &vy);
    HsdText_GetCurrentPosition(away, &ax, &ay);
    HsdText_GetCurrentPosition(home, &hx, &hy);
    EXPECT_FLOAT_EQ(ax, vx + HsdText_GetTextWidth(vs) + 3.0f);
    EXPECT_LT(hx, vx + 0.5f);
    // The stadium line starts 10 after the round title's end.
    const uint16_t round = HsdText_FindByKey(HUDKEY_TITLE_ROUND), stadium = HsdText_FindByKey(HUDKEY_TITLE_STADIUM);
    ASSERT_NE(round, HSD_NO_TEXT);
    ASSERT_NE(stadium, HSD_NO_TEXT);
    float rx, ry, sx, sy;
    HsdText_GetCurrentPosition(round, &rx, &ry);
    HsdText_GetCurrentPosition(stadium, &sx, &sy);
    const float roundWidth = HsdText_GetTextWidth(round) < 0xFFFF ? HsdText_GetTextWidth(round) : 0.0f;
    EXPECT_FLOAT_EQ(sx, rx + roundWidth + 10.0f);

    // Out again: the detail fades, then both halves leave and hide.
    HudCutscene_Apply(HUD_CUT_TITLE_OUT);
    for (int frame = 0; frame < 40; frame++) HsdUi_Update();
    for (int layer : {7, 8, 9}) EXPECT_FALSE(HsdUi_GetLayer(layer)->visible) << layer;
}

// The pitch view puts each starter's number, name, badge and plate at his
// formation slot's place inside the view's two corner elements.
TEST_F(HudScenesTest, PitchViewPlacesTheElevenByTheFormation)
{
    Hud_ResetState();
    Hud_InitMatchInfo();
    HudCutscene_Create();
    HudCutscene_Apply(HUD_CUT_SHEET);
    HudCutscene_Apply(HUD_CUT_PITCH);
    float ax, ay, aw, ah, bx, by, bw, bh;
    ASSERT_TRUE(HsdUi_GetDefinitionRect(HUDKEY_PITCH_FRAME, &ax, &ay, &aw, &ah));
    ASSERT_TRUE(HsdUi_GetDefinitionRect(HUDKEY_PITCH_FRAME_END, &bx, &by, &bw, &bh));
    FormationDiagramPoint points[11];
    Formation_GetDiagramLayout(TeamSheet_GetFormation(0), points);
    int distinct = 0;
    float lastX = -1, lastY = -1;
    for (uint32_t slot = 0; slot < 11; slot++) {
        float x, y;
        HudCutscene_PitchPlace(points[slot].depth, points[slot].across, ax, ay, bx + bw - ax, by + bh - ay, &x, &y);
        float nx, ny, mx, my, ex, ey;
        HsdText_GetCurrentPosition(HsdText_FindByKey(HUDKEY_PITCH_NUMBER + slot), &nx, &ny);
        HsdText_GetCurrentPosition(HsdText_FindByKey(HUDKEY_PITCH_NAME + slot), &mx, &my);
        EXPECT_FLOAT_EQ(nx, x) << slot;
        EXPECT_FLOAT_EQ(ny, y) << slot;
        EXPECT_FLOAT_EQ(mx, x) << slot;
        EXPECT_FLOAT_EQ(my, y + 17.0f) << slot;
        Corner(HUDKEY_PITCH_BADGE + slot, &ex, &ey);
        EXPECT_FLOAT_EQ(ex, x - 8.0f) << slot;
        EXPECT_FLOAT_EQ(ey, y) << slot;
        Corner(HUDKEY_PITCH_PLATE + slot, &ex, &ey);
        EXPECT_FLOAT_EQ(ex, x - 44.0f) << slot;
        EXPECT_FLOAT_EQ(ey, y + 17.0f) << slot;
        distinct += x != lastX || y != lastY;
        lastX = x;
        lastY = y;
        // Names fit their plate.
        EXPECT_LE(HsdText_GetTextWidth(HsdText_FindByKey(HUDKEY_PITCH_NAME + slot)), 80.0f) << slot;
    }
    EXPECT_GT(distinct, 5) << "the eleven stand in one place";
    // The sheet's diagram markers sit inside their frame.
    float fx, fy, fw, fh;
    ASSERT_TRUE(HsdUi_GetDefinitionRect(HUDKEY_DIAGRAM_FRAME, &fx, &fy, &fw, &fh));
    for (uint32_t slot = 0; slot < 11; slot++) {
        float x, y, ex, ey;
        HudCutscene_DiagramMarker(points[slot].depth, points[slot].across, fx, fy, fw, fh, &x, &y);
        Corner(HUDKEY_DIAGRAM_MARKER + slot, &ex, &ey);
        EXPECT_FLOAT_EQ(ex, x) << slot;
        EXPECT_FLOAT_EQ(ey, y) << slot;
    }
}

} // namespace
