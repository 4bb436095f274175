// The generated layout file's HUD scenes on the recording device: each scene
// loads and every key it defines can be created, each screen builds on its
// scene, and the in-play panels show and fill what the display options keep.
#include "game/data/GameData.h"
#include "game/data/GameSettings.h"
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
