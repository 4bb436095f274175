// The generated layout file's HUD scenes on the recording device: each scene
// loads and every key it defines can be created, each screen builds on its
// scene, and the in-play panels show and fill what the display options keep.
#include "Core/text/Language.h"
#include "game/data/GameData.h"
#include "game/data/GameSettings.h"
#include "game/match/SetPieceState.h"
#include "game/presentation/hud/Hud.h"
#include "game/presentation/hud/HudCutscene.h"
#include "game/presentation/hud/HudKeys.h"
#include "game/presentation/hud/HudPanels.h"
#include "game/presentation/hud/HudReplay.h"
#include "game/presentation/hud/HudResult.h"
#include "game/rules/Shootout.h"
#include "tests/game/ui/hsd/HsdFixture.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstring>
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

std::string ShownText(uint32_t key)
{
    const char *t = HsdText_GetShownText(HsdText_FindByKey(key));
    return t ? t : "";
}

int LayerVisible(int layer)
{
    const HsdLayer *l = HsdUi_GetLayer(layer);
    return l && l->visible;
}

// Each variant's panels, as the display options leave them, are shown and
// filled in the frame their bits appear.
TEST_F(HudScenesTest, VariantPanelsShowAndFillInTheSameFrame)
{
    const HudDisplayOptions all = {1, 1, 1, 1}, none = {0, 0, 0, 0};
    struct Case {
        const char *name;
        int variant;
        const HudDisplayOptions *options;
        uint32_t mask;
        std::vector<int> layers; // visible after the frame
        uint32_t textKey;        // filled in that frame (0: none to check)
        const char *text;
    };
    const Case cases[] = {
        {"normal, all options", 0, &all, 0x181B, {HUD_PLAY_SCORE_MAIN_LAYER, HUD_PLAY_TEAM_LAYER, HUD_PLAY_RADAR_LAYER},
         HUDKEY_SCORE_HOME, "0"},
        {"normal, defaults", 0, &none, 0x0810, {HUD_PLAY_INDICATOR_LAYER}, 0, nullptr},
        {"aiming", 2, &all, 0x1113, {HUD_PLAY_AIM_LAYER, HUD_PLAY_SCORE_MAIN_LAYER}, HUDKEY_CLOCK_MINUTES, "00"},
        {"shoot-out", 6, &all, 0x0032, {HUD_PLAY_TALLY_LAYER, HUD_PLAY_TEAM_LAYER}, HUDKEY_TALLY_AWAY_GOALS, "00"},
        {"shoot-out, defaults", 6, &none, 0x0030, {HUD_PLAY_TALLY_LAYER}, HUDKEY_TALLY_HOME_GOALS, "00"},
        {"substitution", 3, &none, 0x00C0, {HUD_PLAY_SUB_LAYER, HUD_PLAY_FEATURED_LAYER}, 0, nullptr},
        {"featured", 1, &none, 0x0080, {HUD_PLAY_FEATURED_LAYER}, 0, nullptr},
    };
    Hud_ResetState();
    Hud_InitMatchInfo();
    Shootout_Reset();
    SetPieceState_SetTeam(0);
    for (const Case &c : cases) {
        HudCutscene_ClearCompareBars();
        HudPanels_Create();
        HudPanels_SwitchTo(Hud_PanelMask(c.variant, 0, c.options));
        EXPECT_EQ(Hud_GetShownPanels(), c.mask) << c.name;
        for (int layer : c.layers) EXPECT_TRUE(LayerVisible(layer)) << c.name << " layer " << layer;
        if (c.textKey) {
            EXPECT_EQ(ShownText(c.textKey), c.text) << c.name;
        }
        HudPanels_Destroy(nullptr);
        EXPECT_FALSE(LayerVisible(HUD_PLAY_TALLY_LAYER)) << c.name;
    }
}

// The tally's markers from the shoot-out record: columns 0 to 4 the first
// five kicks, the sixth the latest sudden-death kick, not taken for both
// sides when level on kicks and for the side behind otherwise.
TEST_F(HudScenesTest, TallyColumnsIncludingTheSixth)
{
    enum { N = HUD_TALLY_NOT_TAKEN, S = HUD_TALLY_SCORED, M = HUD_TALLY_MISSED };
    struct Case {
        const char *name;
        std::vector<int> home, away; // each kick: 1 scored, 0 missed
        int markers[2][HUD_TALLY_COLUMNS];
        const char *homeGoals;
    };
    const Case cases[] = {
        {"two kicks each", {1, 0}, {1, 1}, {{S, M, N, N, N, N}, {S, S, N, N, N, N}}, "01"},
        {"five each", {1, 1, 0, 1, 1}, {1, 0, 1, 1, 1}, {{S, S, M, S, S, N}, {S, M, S, S, S, N}}, "04"},
        {"sudden death, level on kicks", {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 0}, {{S, S, S, S, S, N}, {S, S, S, S, S, N}}, "06"},
        {"sudden death, home a kick ahead", {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {{S, S, S, S, S, S}, {S, S, S, S, S, N}}, "06"},
        {"latest of seven", {1, 1, 1, 1, 1, 1, 0}, {1, 1, 1, 1, 1, 1}, {{S, S, S, S, S, M}, {S, S, S, S, S, N}}, "06"},
    };
    Hud_ResetState();
    Hud_InitMatchInfo();
    for (const Case &c : cases) {
        Shootout_Reset();
        // Home and away kick in turn.
        for (size_t k = 0; k < c.home.size() || k < c.away.size(); k++) {
            if (k < c.home.size()) {
                Shootout_SetUpKick(0, (int)k);
                Shootout_RecordKick(c.home[k]);
            }
            if (k < c.away.size()) {
                Shootout_SetUpKick(1, (int)k);
                Shootout_RecordKick(c.away[k]);
            }
        }
        ASSERT_EQ(Shootout_GetStateFlag(), 0);
        HudCutscene_ClearCompareBars();
        HudPanels_Create();
        HudPanels_SwitchTo(1u << HUD_PANEL_SHOOTOUT);
        EXPECT_EQ(ShownText(HUDKEY_TALLY_HOME_GOALS), c.homeGoals) << c.name;
        for (int t = 0; t < 2; t++)
            for (int col = 0; col < HUD_TALLY_COLUMNS; col++) {
                const int e = HsdUi_FindElement(HUDKEY_TALLY_MARKER + (uint32_t)(t * HUD_TALLY_COLUMNS + col));
                ASSERT_GE(e, 0);
                const int want = c.markers[t][col];
                const int colour = want == S ? 23 : want == M ? 1 : 0;
                EXPECT_EQ(HsdUi_GetElementCornerColour(e, 0) & 0xFFFFFFu, HsdUi_GetPaletteColour(colour) & 0xFFFFFFu)
                    << c.name << " team " << t << " column " << col;
                EXPECT_EQ(HsdUi_GetElementCornerColour(e, 0) >> 24, want == N ? 75u : 255u) << c.name << " team " << t << " column " << col;
            }
        HudPanels_Destroy(nullptr);
    }
}

// The featured man: nothing without a name or a number; a booked man's
// number in colour 37 with the icons in their row, otherwise the icons 25
// pixels lower; the injury icons only for an injured man.
TEST_F(HudScenesTest, FeaturedPlayerBookedAndInjured)
{
    struct Case {
        const char *name;
        HudFeaturedPlayer p;
        const char *shownName, *shownNumber;
        int bookedColour;
        float iconDrop;
        int injuryIcons;
    };
    const Case cases[] = {
        {"plain", {"KORVANE", 9, 0, 0}, "KORVANE", "09", 0, 25.0f, 0},
        {"booked", {"KORVANE", 14, 1, 0}, "KORVANE", "14", 1, 0.0f, 0},
        {"injured", {"MELLOS", 4, 0, 1}, "MELLOS", "04", 0, 25.0f, 1},
        {"booked and injured", {"MELLOS", 23, 1, 1}, "MELLOS", "23", 1, 0.0f, 1},
        {"no number", {"MELLOS", 0, 1, 1}, "", "", 0, 0.0f, 0},
        {"no name", {"", 7, 1, 1}, "", "", 0, 0.0f, 0},
    };
    Hud_ResetState();
    Hud_InitMatchInfo();
    HudCutscene_ClearCompareBars();
    HudPanels_Create();
    HudPanels_SwitchTo(1u << HUD_PANEL_FEATURED);
    const uint16_t number = HsdText_FindByKey(HUDKEY_FEATURED_NUMBER);
    const uint32_t plain = HsdUi_GetPaletteColour(HsdText_GetColourNumber(number)) & 0xFFFFFFu;
    const uint32_t booked = HsdUi_GetPaletteColour(37) & 0xFFFFFFu;
    for (const Case &c : cases) {
        HudPanels_SetFeatured(&c.p);
        EXPECT_EQ(ShownText(HUDKEY_FEATURED_NAME), c.shownName) << c.name;
        EXPECT_EQ(ShownText(HUDKEY_FEATURED_NUMBER), c.shownNumber) << c.name;
        for (uint32_t i = 0; i < 2; i++)
            EXPECT_EQ(HsdUi_IsElementVisible(HsdUi_FindElement(HUDKEY_FEATURED_INJURY + i)), c.injuryIcons) << c.name;
        if (!c.shownNumber[0]) continue;
        EXPECT_EQ(HsdText_GetColour(number) & 0xFFFFFFu, c.bookedColour ? booked : plain) << c.name;
        EXPECT_FLOAT_EQ(HsdUi_GetLayer(HUD_PLAY_FEATURED_ICON_LAYER)->offsetY, c.iconDrop) << c.name;
    }
    HudPanels_Destroy(nullptr);
}

// The aiming marker follows the taker's aim: the two aim values (-1..1)
// mapped to 0..1/1.05 and 0..1, placed inside the frame and centred.
TEST_F(HudScenesTest, AimingMarkerFollowsTheAim)
{
    struct Case {
        float first, second; // the taker's aim values
        float ax, ay;        // where in the frame (0..1)
    };
    const Case cases[] = {
        {-1.0f, -1.0f, 0.0f, 0.0f},
        {0.0f, 0.0f, 0.4761905f, 0.5f},
        {1.0f, 1.0f, 0.952381f, 1.0f},
        {0.5f, -0.5f, 0.7142857f, 0.25f},
    };
    Hud_ResetState();
    Hud_InitMatchInfo();
    SetPieceState_SetTeam(1);
    HudCutscene_ClearCompareBars();
    HudPanels_Create();
    const HudDisplayOptions none = {0, 0, 0, 0};
    HudPanels_SwitchTo(Hud_PanelMask(2, 0, &none));
    ASSERT_TRUE(Hud_GetShownPanels() & 1u << HUD_PANEL_AIMING);
    EXPECT_TRUE(LayerVisible(HUD_PLAY_AIM_LAYER));
    const int frame = HsdUi_FindElement(HUDKEY_AIM_FRAME), marker = HsdUi_FindElement(HUDKEY_AIM_MARKER);
    ASSERT_GE(frame, 0);
    ASSERT_GE(marker, 0);
    float l, r, t, b;
    HsdUi_GetElementRect(frame, &l, &r, &t, &b);
    for (const Case &c : cases) {
        SetPieceState_SetKickShape(c.first, c.second);
        float ax, ay;
        SetPieceState_GetAimPoint(&ax, &ay);
        EXPECT_NEAR(ax, c.ax, 1e-5f);
        EXPECT_NEAR(ay, c.ay, 1e-5f);
        HudPanels_SwitchTo(Hud_PanelMask(2, 0, &none));
        float ml, mr, mt, mb;
        HsdUi_GetElementRect(marker, &ml, &mr, &mt, &mb);
        EXPECT_NEAR((ml + mr) * 0.5f, l + c.ax * (r - l), 1e-3f) << c.first;
        EXPECT_NEAR((mt + mb) * 0.5f, t + c.ay * (b - t), 1e-3f) << c.second;
    }
    // A set piece of no team opens no panel.
    HudPanels_Destroy(nullptr);
    SetPieceState_SetTeam(2);
    HudPanels_Create();
    HudPanels_SwitchTo(Hud_PanelMask(2, 0, &none));
    EXPECT_FALSE(LayerVisible(HUD_PLAY_AIM_LAYER));
    HudPanels_Destroy(nullptr);
    SetPieceState_SetTeam(0);
    SetPieceState_SetKickShape(0.0f, 0.0f);
}

// The control-mode caption: each change of focus mode shows "TEAM" or
// "PLAYER" and fades it in; 150 updates later it fades out.
const char *CaptionTexts(const char *key, int)
{
    if (std::strcmp(key, "STR_TEAM") == 0) return "Team";
    if (std::strcmp(key, "STR_PLAYER") == 0) return "Player";
    return nullptr;
}

TEST_F(HudScenesTest, ControlModeCaptionTiming)
{
    Language_SetLookup(CaptionTexts);
    Hud_ResetState();
    Hud_InitMatchInfo();
    HudCutscene_ClearCompareBars();
    HudPanels_Create();
    // No change, no caption.
    HudPanels_UpdateControlMode(0);
    EXPECT_FALSE(HudPanels_IsControlCaptionUp());
    EXPECT_FALSE(LayerVisible(HUD_PLAY_CONTROL_LAYER));
    HudPanels_UpdateControlMode(1);
    EXPECT_EQ(ShownText(HUDKEY_CONTROL_TEXT), "PLAYER");
    EXPECT_TRUE(HudPanels_IsControlCaptionUp());
    EXPECT_TRUE(LayerVisible(HUD_PLAY_CONTROL_LAYER));
    EXPECT_EQ(HsdText_GetColour(HsdText_FindByKey(HUDKEY_CONTROL_TEXT)) & 0xFFFFFFu, HsdUi_GetPaletteColour(34) & 0xFFFFFFu);
    for (int n = 1; n < 150; n++) {
        HudPanels_UpdateControlMode(1);
        ASSERT_TRUE(HudPanels_IsControlCaptionUp()) << "update " << n;
    }
    HudPanels_UpdateControlMode(1); // the 150th update after the change
    EXPECT_FALSE(HudPanels_IsControlCaptionUp());
    for (int n = 0; n < 20; n++) HsdUi_Update();
    EXPECT_FALSE(LayerVisible(HUD_PLAY_CONTROL_LAYER));
    // A change back shows the other text and starts the count again.
    HudPanels_UpdateControlMode(0);
    EXPECT_EQ(ShownText(HUDKEY_CONTROL_TEXT), "TEAM");
    EXPECT_TRUE(HudPanels_IsControlCaptionUp());
    EXPECT_TRUE(LayerVisible(HUD_PLAY_CONTROL_LAYER));
    HudPanels_Destroy(nullptr);
    Language_SetLookup(nullptr);
}

} // namespace
