// The generated layout file's HUD scenes on the recording device: each scene
// loads and every key it defines can be created, each screen builds on its
// scene, and the in-play panels show and fill what the display options keep.
#include "Core/text/Language.h"
#include "game/data/Formation.h"
#include "game/data/GameData.h"
#include "game/data/GameSettings.h"
#include "game/data/MatchInfo.h"
#include "game/data/TeamSheet.h"
#include "game/data/MatchPlayer.h"
#include "game/match/MatchPhase.h"
#include "game/match/SetPieceState.h"
#include "game/presentation/replay/Replay.h"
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

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Drives the HUD screens from the generated layout data and reads back what they leave in the
// shared text, layer, element and tween state. SetUp parses the layout and starts the game data,
// which has to happen before any scene can load. A test then resets the HUD state, builds a screen
// or a set of panels, switches variants or runs update frames, and compares texts, colours,
// positions and visibility with expected values. HudResultTest adds port and result-page handling
// on top. State outside the fixtures, such as set pieces, replay or language, is put back by the
// tests that change it.
class HudScenesTest : public HsdFixture {
protected:
    // The bytes sit in a member and not in a local of SetUp, so the pointer given to
    // HsdUi_ParseLayout stays valid through the test body and TearDown.
    std::string data;
    void SetUp() override
    {
        HsdFixture::SetUp();
        data = TestReadFile(TestPaths_BuildFile("bin/data/hsd/HSDExpNw.bin"));
        // A fatal failure here ends SetUp, and the test body is then not run, so no test works on
        // a layout that was never parsed.
        ASSERT_FALSE(data.empty()) << "the build generates the layout file";
        ASSERT_EQ(HsdUi_ParseLayout(data.data(), (uint32_t)data.size()), HSD_OK);
        GameData::Init();
        ASSERT_NE(GameSettings_Get(), nullptr);
    }
    void TearDown() override
    {
        // Tweens go first because they animate the layers and texts that the two resets clear. The
        // base fixture is taken down last, in the reverse order of SetUp.
        HsdTween_KillAll();
        HsdUi_Reset();
        HsdText_Reset();
        GameData::DeInit();
        HsdFixture::TearDown();
    }
};

// Walks the raw definition lists of each scene instead of a fixed list of keys, so a definition
// added to the layout is covered without touching the test.
TEST_F(HudScenesTest, EveryKeyOfEveryHudSceneCreates)
{
    for (int scene : {HUD_SCENE_CUTSCENE, HUD_SCENE_RESULT, HUD_SCENE_REPLAY, HUD_SCENE_PLAY}) {
        HsdUi_LoadScene(scene);
        ASSERT_EQ(HsdUi_GetCurrentScene(), scene);
        const HsdPayload payload = HsdUi_GetScenePayload(scene);
        HsdListView texts{}, elements{};
        ASSERT_EQ(HsdFile_GetList(payload, HSD_LIST_TEXTS, &texts), 0);
        ASSERT_EQ(HsdFile_GetList(payload, HSD_LIST_ELEMENTS, &elements), 0);
        // One of the two lists may be empty in a scene, but not both. An empty scene would
        // otherwise pass, because neither loop below would run.
        EXPECT_GT(texts.count + elements.count, 0u) << scene;
        for (uint32_t i = 0; i < elements.count; i++) {
            // Definitions lie back to back, so record i starts i times the record size after the
            // first.
            const HsdElementDef def = HsdFile_ReadElement(elements.first + i * HSD_ELEMENT_DEF_SIZE);
            // An on-demand definition has no instance after the scene loads and must be created
            // here. Any other must already exist, so it is only looked up; creating it would hide
            // a scene that failed to build it.
            const int index = def.onDemand ? HsdUi_CreateElement(def.key, HSD_DEFINITION_TEXTURE) : HsdUi_FindElement(def.key);
            EXPECT_GE(index, 0) << "scene " << scene << " element " << def.key;
        }
        for (uint32_t i = 0; i < texts.count; i++) {
            const HsdTextDef def = HsdFile_ReadText(texts.first + i * HSD_TEXT_DEF_SIZE);
            const uint16_t index = def.onDemand ? HsdText_Create(def.key) : HsdText_FindByKey(def.key);
            // Text indices are unsigned, so failure is the marker HSD_NO_TEXT and not a negative
            // number as it is for elements.
            EXPECT_NE(index, HSD_NO_TEXT) << "scene " << scene << " text " << def.key;
        }
        HsdUi_Render();
        // Texts are cleared before the next scene loads, so a key found in the next round cannot
        // be a leftover of this one.
        HsdText_Reset();
    }
}

// The three screens are built and destroyed one after the other without a reset between them, so
// each also has to cope with what the one before left behind.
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
    // A lambda that used the local counter directly would need a capture and could no longer
    // convert to a plain function pointer. The static pointer avoids that; it is set again on each
    // run because it points at a local.
    static int *s_done;
    s_done = &done;
    HudCutscene_Destroy([] { (*s_done)++; });
    // No frame runs between Destroy and this check, so the callback has to arrive within the call
    // itself. The count goes 1, 2, 3 over the three screens, which also catches a callback that is
    // called twice.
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

// Follows the panels through three updates: default options, two options switched on, and one
// switched off again. No frame runs between an update and its checks, so showing and filling must
// both be done inside HudPanels_Update.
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
    // The whole mask is compared, so an extra panel fails as well as a missing one. Shifts bind
    // tighter than | and &, which is why these expressions need no brackets.
    EXPECT_EQ(Hud_GetShownPanels(), 1u << HUD_PANEL_INDICATORS | 1u << HUD_PANEL_LANDING);
    const uint16_t home = HsdText_FindByKey(HUDKEY_SCORE_HOME);
    ASSERT_NE(home, HSD_NO_TEXT);
    // The text exists as soon as the scene is loaded, but nothing has been written to it while its
    // panel is hidden. A null here proves that the "0" further down comes from the later update.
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
    // The panel mask and the layer's visible flag are separate state, so both are checked: a
    // cleared bit alone would not prove that the layer is gone from the screen.
    EXPECT_FALSE(HsdUi_GetLayer(HUD_PLAY_SCORE_MAIN_LAYER)->visible);
    HudPanels_Destroy(nullptr);
}

// The left bar's width is its value's share of the sum: 3 against 1 gives 3 / 4 = 0.75 of the full
// width. With 0 against 0 there is no share to compute, and the bar falls back to one half.
TEST_F(HudScenesTest, ComparisonBarsSplitByTheLargerSide)
{
    HsdUi_LoadScene(HUD_SCENE_RESULT);
    HudCutscene_ClearCompareBars();
    const HudCompareBarDesc d = {HUDKEY_COMPARE_LABEL, HUDKEY_COMPARE_LEFT, HUDKEY_COMPARE_RIGHT,
                                 HUDKEY_COMPARE_BAR_LEFT, HUDKEY_COMPARE_BAR_RIGHT, 14,
                                 HUDKEY_COMPARE_TRACK,    HUDKEY_COMPARE_FRAME,     0.0f, 0.0f};
    const int bar = Hud_CompareBarCreate(&d);
    ASSERT_GE(bar, 0);
    const int left = HsdUi_FindElement(HUDKEY_COMPARE_BAR_LEFT);
    const int right = HsdUi_FindElement(HUDKEY_COMPARE_BAR_RIGHT);
    float l0, r0, t, b, l1, r1;
    HsdUi_GetElementRect(left, &l0, &r0, &t, &b);
    HsdUi_GetElementRect(right, &l1, &r1, &t, &b);
    // The full width has to be taken before the first Hud_CompareBarSet, since each call changes
    // the element's rectangle. The later checks are fractions of this value.
    const float w = r0 - l0;
    // 0 and 0: half each; the left number leads.
    Hud_CompareBarSet(bar, "", 0, 0);
    float l, r;
    HsdUi_GetElementRect(left, &l, &r, &t, &b);
    EXPECT_FLOAT_EQ(r - l, w * 0.5f);
    EXPECT_FLOAT_EQ(l, l0);
    // Set again: cut from the defined size, not from the last cut.
    Hud_CompareBarSet(bar, "", 3, 1);
    // The repeated call is the point of this step. If the cut started from the current width, the
    // second call would leave 0.75 x 0.75 = 0.5625 of it.
    Hud_CompareBarSet(bar, "", 3, 1);
    HsdUi_GetElementRect(left, &l, &r, &t, &b);
    EXPECT_FLOAT_EQ(r - l, w * 0.75f);
    EXPECT_FLOAT_EQ(l, l0);
    Hud_CompareBarSet(bar, "", 0, 0);
    EXPECT_STREQ(HsdText_GetShownText(HsdText_FindByKey(HUDKEY_COMPARE_LEFT)), "00");
    // The mask drops the top byte, which holds the alpha, so only the colour itself is compared.
    // On a tie it is the left number that carries palette colour 23.
    EXPECT_EQ(HsdText_GetColour(HsdText_FindByKey(HUDKEY_COMPARE_LEFT)) & 0xFFFFFFu,
              HsdUi_GetPaletteColour(23) & 0xFFFFFFu);
    // The pool holds ten: the eleventh is refused.
    for (int n = 1; n < HUD_COMPARE_BARS; n++) EXPECT_GE(Hud_CompareBarCreate(&d), 0);
    // The bar created at the top still holds a slot, which is why the loop above starts at 1: one
    // and nine more fill the ten. A full pool answers -1 and does not reuse a bar in use.
    EXPECT_EQ(Hud_CompareBarCreate(&d), -1);
    Hud_CompareBarFree(bar);
    // With every other slot taken, the freed one is the only place left, so the same index has to
    // come back.
    EXPECT_EQ(Hud_CompareBarCreate(&d), bar);
    (void)l1;
    (void)r1;
}

// A text with nothing shown gives a null pointer, which becomes an empty string here. Expected
// values can then be plain strings, and no std::string is built from null, which would be
// undefined.
std::string ShownText(uint32_t key)
{
    const char *t = HsdText_GetShownText(HsdText_FindByKey(key));
    return t ? t : "";
}

// A null layer counts as hidden, so this can be asked after a panel set has been destroyed and its
// scene may no longer hold the layer.
int LayerVisible(int layer)
{
    const HsdLayer *l = HsdUi_GetLayer(layer);
    return l && l->visible;
}

// Each variant's panels, as the display options leave them, are shown and
// filled in the frame their bits appear.
TEST_F(HudScenesTest, VariantPanelsShowAndFillInTheSameFrame)
{
    // The two extremes show what the options add. In variant 0 they turn 0x0810 into 0x181B, so
    // they add bits 0, 1, 3 and 12; in variant 6 they add only bit 1, from 0x0030 to 0x0032.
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
    // The aiming case needs a set piece that belongs to team 0 or 1, since the panel stays closed
    // for any other team. The shoot-out is reset for a similar reason: its tally must read "00".
    SetPieceState_SetTeam(0);
    for (const Case &c : cases) {
        // The comparison bars come from a pool of ten that outlives a single case, so each case
        // starts with that pool cleared.
        HudCutscene_ClearCompareBars();
        HudPanels_Create();
        // The mask is computed and applied directly, bypassing Hud_ChooseState and the stored
        // settings. This lets the table reach variants such as the substitution without staging a
        // match situation for them.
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
        // Indexed by team and then column, home first, to match the order in which the marker keys
        // are numbered.
        int markers[2][HUD_TALLY_COLUMNS];
        const char *homeGoals;
    };
    // In the last row home has taken seven kicks and away six. Columns 0 to 4 keep the first five,
    // the sixth shows home's seventh, a miss, and away's sixth stays "not taken" because home is
    // ahead on kicks. The six goals give "06". When both have taken six, both sixth columns are
    // blank again.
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
            // The two size checks let one side have a kick more than the other, which is what the
            // uneven sudden-death rows need.
            if (k < c.home.size()) {
                // Shootout_RecordKick is given only the result, so team and kick number have to be
                // set up immediately before it.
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
                // Marker keys run on from team to team. Away's column 2 is key offset 1 x 6 + 2 =
                // 8.
                const int e = HsdUi_FindElement(HUDKEY_TALLY_MARKER + (uint32_t)(t * HUD_TALLY_COLUMNS + col));
                ASSERT_GE(e, 0);
                const int want = c.markers[t][col];
                // Palette colour 23 stands for a scored kick, 1 for a missed one and 0 for one not
                // taken.
                const int colour = want == S ? 23 : want == M ? 1 : 0;
                EXPECT_EQ(HsdUi_GetElementCornerColour(e, 0) & 0xFFFFFFu, HsdUi_GetPaletteColour(colour) & 0xFFFFFFu)
                    << c.name << " team " << t << " column " << col;
                // The top byte is the alpha. A kick not yet taken is drawn faintly at 75, a taken
                // one fully opaque at 255.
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
    // The two last rows expect empty texts and no injury icons even though the man is booked and
    // injured, because a number of 0 or an empty name blanks the whole panel. Their colour and
    // drop columns are placeholders that are not compared.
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
    // Read before the first SetFeatured, so it is the number's own colour and not one that a
    // booked man has left behind.
    const uint32_t plain = HsdUi_GetPaletteColour(HsdText_GetColourNumber(number)) & 0xFFFFFFu;
    const uint32_t booked = HsdUi_GetPaletteColour(37) & 0xFFFFFFu;
    for (const Case &c : cases) {
        // All cases use the same live panel, so each must also undo the one before. The injured
        // man after the booked one has to lose colour 37 and get the 25 pixel drop back.
        HudPanels_SetFeatured(&c.p);
        EXPECT_EQ(ShownText(HUDKEY_FEATURED_NAME), c.shownName) << c.name;
        EXPECT_EQ(ShownText(HUDKEY_FEATURED_NUMBER), c.shownNumber) << c.name;
        for (uint32_t i = 0; i < 2; i++)
            EXPECT_EQ(HsdUi_IsElementVisible(HsdUi_FindElement(HUDKEY_FEATURED_INJURY + i)), c.injuryIcons) << c.name;
        // With nothing shown, the number's colour and the icon row's offset have no visible
        // meaning, so only the empty texts and hidden icons are checked.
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
    // The first value becomes (a + 1) / 2 / 1.05 and the second (a + 1) / 2. For 0.5 and -0.5 that
    // is 0.75 / 1.05 = 0.7142857 and 0.25. The first therefore ends at 0.952381, short of the
    // frame's far edge, while the second reaches 1.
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
    // The frame stays put while the aim changes, so its rectangle is read once and used for every
    // case.
    HsdUi_GetElementRect(frame, &l, &r, &t, &b);
    for (const Case &c : cases) {
        SetPieceState_SetKickShape(c.first, c.second);
        float ax, ay;
        SetPieceState_GetAimPoint(&ax, &ay);
        EXPECT_NEAR(ax, c.ax, 1e-5f);
        EXPECT_NEAR(ay, c.ay, 1e-5f);
        // The mask is the one already shown. Switching to it again must still refill the panel,
        // because that is how the new aim reaches the marker in this test.
        HudPanels_SwitchTo(Hud_PanelMask(2, 0, &none));
        float ml, mr, mt, mb;
        HsdUi_GetElementRect(marker, &ml, &mr, &mt, &mb);
        // The marker's centre is compared, not its corner, so the check does not depend on the
        // marker's size. The tolerance absorbs float rounding from averaging the edges.
        EXPECT_NEAR((ml + mr) * 0.5f, l + c.ax * (r - l), 1e-3f) << c.first;
        EXPECT_NEAR((mt + mb) * 0.5f, t + c.ay * (b - t), 1e-3f) << c.second;
    }
    // A set piece of no team opens no panel.
    HudPanels_Destroy(nullptr);
    // Teams are 0 and 1, so 2 stands for a set piece that belongs to neither.
    SetPieceState_SetTeam(2);
    HudPanels_Create();
    HudPanels_SwitchTo(Hud_PanelMask(2, 0, &none));
    EXPECT_FALSE(LayerVisible(HUD_PLAY_AIM_LAYER));
    HudPanels_Destroy(nullptr);
    // The fixture does not touch the set-piece state, so the team and kick shape are put back here
    // for the tests that follow.
    SetPieceState_SetTeam(0);
    SetPieceState_SetKickShape(0.0f, 0.0f);
}

// The control-mode caption: each change of focus mode shows "TEAM" or
// "PLAYER" and fades it in; 150 updates later it fades out.
const char *CaptionTexts(const char *key, int)
{
    // The words are given in mixed case while the test expects "TEAM" and "PLAYER", which shows
    // that the caption turns them into capitals itself.
    if (std::strcmp(key, "STR_TEAM") == 0) return "Team";
    if (std::strcmp(key, "STR_PLAYER") == 0) return "Player";
    return nullptr;
}

TEST_F(HudScenesTest, ControlModeCaptionTiming)
{
    // The lookup is global, so it is installed for this test and removed again at its end. With it
    // the caption does not depend on a language file.
    Language_SetLookup(CaptionTexts);
    Hud_ResetState();
    Hud_InitMatchInfo();
    HudCutscene_ClearCompareBars();
    HudPanels_Create();
    // No change, no caption.
    HudPanels_UpdateControlMode(0);
    // Mode 0 is also the mode the panels start in after Create, so passing it is not a change and
    // must not bring up the caption.
    EXPECT_FALSE(HudPanels_IsControlCaptionUp());
    EXPECT_FALSE(LayerVisible(HUD_PLAY_CONTROL_LAYER));
    HudPanels_UpdateControlMode(1);
    EXPECT_EQ(ShownText(HUDKEY_CONTROL_TEXT), "PLAYER");
    EXPECT_TRUE(HudPanels_IsControlCaptionUp());
    EXPECT_TRUE(LayerVisible(HUD_PLAY_CONTROL_LAYER));
    EXPECT_EQ(HsdText_GetColour(HsdText_FindByKey(HUDKEY_CONTROL_TEXT)) & 0xFFFFFFu, HsdUi_GetPaletteColour(34) & 0xFFFFFFu);
    // The call that changed the mode is not counted. Updates 1 to 149 must leave the caption up,
    // and the 150th takes it down.
    for (int n = 1; n < 150; n++) {
        HudPanels_UpdateControlMode(1);
        ASSERT_TRUE(HudPanels_IsControlCaptionUp()) << "update " << n;
    }
    HudPanels_UpdateControlMode(1); // the 150th update after the change
    EXPECT_FALSE(HudPanels_IsControlCaptionUp());
    // The caption stops counting as up when its fade-out begins, but its layer is hidden only when
    // the fade ends. Twenty frames of 28 ms give it 560 ms to finish.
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

// ---- the result screen's pages ---------------------------------------------------------------

namespace {

// The layers that belong to each result page, and every one of them.
const std::vector<int> kPageLayers[HUD_RESULT_PAGES] = {
    {HUD_RESULT_SCORER_LAYER}, {13, 14}, {5, 6, 7, 8, 9, 10, 11, 12}, {15, 16, 17, 18}, {20}};

// The layer has to exist, so call this only while a scene that holds it is loaded; LayerVisible is
// the form for layers that may be gone.
bool LayerShown(int layer) { return HsdUi_GetLayer(layer)->visible != 0; }

// Advances the tweens and nothing else, 28 ms a frame. HudResult_Update is not called, so a page
// chosen with HudResult_ShowPage is not replaced by one chosen from the match state.
void RunFrames(int frames)
{
    for (int f = 0; f < frames; f++) HsdUi_Update();
}

// Gives the result-page tests a match with no ports set and an empty bar pool. The ports are reset
// on both sides of the test because they are global and one of the tests assigns them.
class HudResultTest : public HudScenesTest {
protected:
    void SetUp() override
    {
        HudScenesTest::SetUp();
        MatchInfo_ResetPorts();
        Hud_ResetState();
        Hud_InitMatchInfo();
        HudCutscene_ClearCompareBars();
    }
    void TearDown() override
    {
        // The screen is destroyed while its scene, texts and tweens still exist; the base TearDown
        // clears those afterwards.
        HudResult_Destroy(nullptr);
        MatchInfo_ResetPorts();
        HudScenesTest::TearDown();
    }
};

// Steps through the pages on one screen, so each page also has to remove the layers of the one
// before it.
TEST_F(HudResultTest, EachVariantShowsItsPageAndFiveOrMoreShowsNone)
{
    HudResult_Create();
    // Each page after the one before it, then beyond the pages.
    const int variants[] = {HUD_PAGE_SCORERS, HUD_PAGE_POSSESSION, HUD_PAGE_STATISTICS, HUD_PAGE_PLAYERS,
                            HUD_PAGE_OTHER_RESULTS, HUD_PAGE_POSSESSION, HUD_RESULT_NO_PAGE, HUD_PAGE_SCORERS, 7};
    for (int variant : variants) {
        HudResult_ShowPage(variant);
        RunFrames(100); // every staged animation has ended
        // The variant is returned as it was given, so 7 comes back as 7 although there is no such
        // page. No page index equals it in the loop below, so all page layers must then be hidden.
        EXPECT_EQ(HudResult_GetPage(), variant);
        for (int page = 0; page < HUD_RESULT_PAGES; page++)
            for (int layer : kPageLayers[page])
                EXPECT_EQ(LayerShown(layer), page == variant) << "variant " << variant << " layer " << layer;
        // The page frame behind pages 1 to 4.
        if (variant >= HUD_PAGE_POSSESSION && variant < HUD_RESULT_PAGES) {
            // Layer 19 is shared by several pages, so it belongs to no single row of kPageLayers
            // and is checked on its own.
            EXPECT_TRUE(LayerShown(19));
        }
        if (variant == HUD_PAGE_SCORERS) {
            EXPECT_FALSE(LayerShown(19));
        }
    }
}

TEST_F(HudResultTest, APageShownAgainBeforeItsFadeOutEndsKeepsItsLayers)
{
    HudResult_Create();
    HudResult_ShowPage(HUD_PAGE_PLAYERS);
    RunFrames(3);
    // Showing the other page starts the fade-out of the players page, and that page is asked for
    // again before a frame has run. An old fade-out that carried on would hide the layers when it
    // ended, after they had been shown again.
    HudResult_ShowPage(HUD_PAGE_OTHER_RESULTS);
    HudResult_ShowPage(HUD_PAGE_PLAYERS); // the fade-out has not run a frame yet
    RunFrames(3);
    for (int layer : kPageLayers[HUD_PAGE_PLAYERS]) EXPECT_TRUE(LayerShown(layer)) << layer;
}

TEST_F(HudResultTest, StatisticsBarsAreStagedAtTheFirstShowingOnly)
{
    HudResult_Create();
    HudResult_ShowPage(HUD_PAGE_STATISTICS);
    // Holds the frame in which each bar's layer was first seen, or -1 for not yet. Bar n waits 100
    // + 120 x n ms, so bar 6, the last, waits 820 ms.
    int appeared[HUD_STATISTICS_BARS];
    for (int &a : appeared) a = -1;
    // The last bar: its 820 ms delay, the grow, the label's fade, then the rest.
    for (int frame = 0; frame < 100; frame++) {
        // The layers are sampled before the update, so frame 0 is the state right after ShowPage.
        // Only the first sighting is stored.
        for (int n = 0; n < HUD_STATISTICS_BARS; n++)
            if (appeared[n] < 0 && LayerShown(6 + n)) appeared[n] = frame;
        HsdUi_Update();
    }
    EXPECT_TRUE(HudResult_IsStatisticsStaged());
    // One after another, 120 ms apart (about four 28 ms frames), the first
    // after the 100 ms delay and the track's grow.
    EXPECT_GE(appeared[0], (HUD_STATISTICS_DELAY_MS + HUD_COMPARE_GROW_MS) / 28);
    for (int n = 1; n < HUD_STATISTICS_BARS; n++) {
        EXPECT_GT(appeared[n], appeared[n - 1]) << n;
        // 120 / 28 gives 4 whole frames. One more is allowed because the step is not a multiple of
        // the frame time, so some gaps come out at 5.
        EXPECT_LE(appeared[n] - appeared[n - 1], HUD_STATISTICS_DELAY_STEP_MS / 28 + 1) << n;
    }
    for (int n = 0; n < HUD_STATISTICS_BARS; n++) {
        EXPECT_FALSE(Hud_CompareBarIsAnimating(HudResult_GetCompareBar(n)));
        // Slid home, the clip taken away, every part back in place and opaque.
        const HsdLayer *layer = HsdUi_GetLayer(6 + n);
        EXPECT_FLOAT_EQ(layer->offsetX, 0.0f) << n;
        EXPECT_EQ(layer->clip, 0) << n;
        // Each bar's keys lie one step further on, starting at one step for bar 0. The keys
        // without a step are those of the bar on layer 14.
        const uint32_t step = HUDKEY_COMPARE_STEP * (uint32_t)(n + 1);
        const uint16_t label = HsdText_FindByKey(HUDKEY_COMPARE_LABEL + step);
        float x, y, dx, dy;
        // The current position includes any animation offset, while the other is the defined one.
        // They are equal only once the label has come to rest.
        HsdText_GetCurrentPosition(label, &x, &y);
        HsdText_GetPosition(label, &dx, &dy);
        EXPECT_FLOAT_EQ(x, dx) << n;
        EXPECT_EQ(HsdText_GetColour(label) >> 24, 255u) << n;
        const int track = HsdUi_FindElement(HUDKEY_COMPARE_TRACK + step);
        float l, r, t, b;
        HsdUi_GetElementRect(track, &l, &r, &t, &b);
        EXPECT_FLOAT_EQ(r - l, HsdUi_GetElementWidth(track)) << "the track has grown to its width";
    }

    // Away and back: every bar layer at once, no bar animates.
    HudResult_ShowPage(HUD_PAGE_SCORERS);
    RunFrames(5);
    for (int n = 0; n < HUD_STATISTICS_BARS; n++) EXPECT_FALSE(LayerShown(6 + n)) << n;
    HudResult_ShowPage(HUD_PAGE_STATISTICS);
    // No frame has run since ShowPage, so the bars must be visible immediately. A second staging
    // would leave them hidden behind their delays.
    for (int n = 0; n < HUD_STATISTICS_BARS; n++) {
        EXPECT_TRUE(LayerShown(6 + n)) << n;
        EXPECT_FALSE(Hud_CompareBarIsAnimating(HudResult_GetCompareBar(n))) << n;
    }
}

TEST_F(HudResultTest, LeavingTheStatisticsPageEarlyStopsTheBarsStillWaiting)
{
    HudResult_Create();
    HudResult_ShowPage(HUD_PAGE_STATISTICS);
    // Eight frames are 224 ms, far short of the last bar's 820 ms, so some delays are still
    // pending when the page changes.
    RunFrames(8); // the first bars are out, the last still waiting
    HudResult_ShowPage(HUD_PAGE_SCORERS);
    // Sixty frames are 1680 ms, past every bar's delay. A delay that survived the page change
    // would have fired by now and shown its layer on the wrong page.
    RunFrames(60);
    for (int n = 0; n < HUD_STATISTICS_BARS; n++) {
        EXPECT_FALSE(LayerShown(6 + n)) << n;
        EXPECT_FALSE(Hud_CompareBarIsAnimating(HudResult_GetCompareBar(n))) << n;
    }
}

TEST_F(HudResultTest, PossessionSharesComeOutOnceAndTheBarAnimatesOnlyTheFirstTime)
{
    HudResult_Create();
    const uint16_t first = HsdText_FindByKey(HUDKEY_SHARE), middle = HsdText_FindByKey(HUDKEY_SHARE + 1);
    ASSERT_NE(first, HSD_NO_TEXT);
    float mx, my, fx, fy;
    HsdText_GetCurrentPosition(middle, &mx, &my);
    RunFrames(3);
    // Prepared but not started: the first share waits unseen at the middle one's place.
    HsdText_GetCurrentPosition(first, &fx, &fy);
    // HudResult_Create has already moved the first share from its own place to the middle one's,
    // and three frames must not set it moving. Only showing the possession page starts it.
    EXPECT_FLOAT_EQ(fx, mx);
    EXPECT_FALSE(HudResult_AreSharesStarted());

    HudResult_ShowPage(HUD_PAGE_POSSESSION);
    // Index -1 selects the possession bar; the statistics bars are counted from 0.
    EXPECT_TRUE(Hud_CompareBarIsAnimating(HudResult_GetCompareBar(-1)));
    RunFrames(60);
    EXPECT_TRUE(HudResult_AreSharesStarted());
    float dx, dy;
    HsdText_GetPosition(first, &dx, &dy);
    HsdText_GetCurrentPosition(first, &fx, &fy);
    EXPECT_FLOAT_EQ(fx, dx); // out at its own place
    EXPECT_FALSE(Hud_CompareBarIsAnimating(HudResult_GetCompareBar(-1)));

    HudResult_ShowPage(HUD_PAGE_SCORERS);
    RunFrames(5);
    HudResult_ShowPage(HUD_PAGE_POSSESSION);
    // Checked straight after ShowPage, before any frame, so a staging that started and ended
    // quickly would still be noticed.
    EXPECT_FALSE(Hud_CompareBarIsAnimating(HudResult_GetCompareBar(-1)));
    RunFrames(3);
    EXPECT_TRUE(LayerShown(13));
    EXPECT_TRUE(LayerShown(14));
}

// Home columns come first, and away columns start at HUD_PLAYER_COLUMNS_PER_SIDE. The same column
// number moves every kind of key, be it header, value or highlight, by the same distance.
uint32_t ColumnKey(uint32_t key, int column) { return key + HUDKEY_PLAYER_COLUMN_STEP * (uint32_t)column; }

TEST_F(HudResultTest, TwoHumansOfOneTeamGetBothColumnsInItsHalfAndTiesLightEveryLeader)
{
    // Ports 1 and 3 play for the away side.
    MatchInfo_SetPort(1, 1, 0, 0);
    MatchInfo_SetPort(3, 1, 0, 1);
    // The columns are built in Create from the ports, so the ports have to be set before it.
    HudResult_Create();
    const std::string abbr = Language_GetString("STR_PLAYER_ABBR", LANGUAGE_FRONTEND);
    const int away = HUD_PLAYER_COLUMNS_PER_SIDE;
    // Columns are filled from the start of the half in port order and leave no gap: port 1 takes
    // the first away column and port 3 the second.
    const struct {
        int column, port;
    } columns[] = {{away, 1}, {away + 1, 3}};
    for (const auto &c : columns) {
        const uint16_t header = HsdText_FindByKey(ColumnKey(HUDKEY_PLAYER_HEADER, c.column));
        ASSERT_NE(header, HSD_NO_TEXT) << c.column;
        // The number shown is the port plus one, so ports 1 and 3 read as players 2 and 4. The
        // abbreviation is looked up, so the check holds in any language.
        EXPECT_EQ(HsdText_GetShownText(header), abbr + std::to_string(c.port + 1));
        float x, y;
        HsdText_GetCurrentPosition(header, &x, &y);
        EXPECT_GT(x, HSD_SPACE_WIDTH / 2) << "the away half";
        // The colour follows the port and not the column, so a player keeps it wherever his column
        // lands.
        const uint32_t colour = HsdUi_GetPaletteColour(HUD_PLAYER_COLOUR_BASE + c.port) & 0xFFFFFFu;
        EXPECT_EQ(HsdText_GetColour(header) & 0xFFFFFFu, colour);
        const int frame = HsdUi_FindElement(ColumnKey(HUDKEY_PLAYER_HEADER_FRAME, c.column));
        EXPECT_EQ(HsdUi_GetElementCornerColour(frame, 0) & 0xFFFFFFu, colour);
        for (int s = 0; s < HUD_PLAYER_STATS; s++) {
            EXPECT_STREQ(HsdText_GetShownText(HsdText_FindByKey(ColumnKey(HUDKEY_PLAYER_VALUE + s, c.column))), "00");
            // Both have the highest value, 0: both highlights lit, each in its own colour.
            const int light = HsdUi_FindElement(ColumnKey(HUDKEY_PLAYER_HIGHLIGHT + s, c.column));
            ASSERT_GE(light, 0);
            EXPECT_EQ(HsdUi_GetElementCornerColour(light, 0) & 0xFFFFFFu, colour) << s;
        }
    }
    // Nothing in the home half, nor for the ports that do not play.
    for (int column = 0; column < HUD_PLAYER_COLUMNS_PER_SIDE; column++)
        EXPECT_EQ(HsdText_FindByKey(ColumnKey(HUDKEY_PLAYER_HEADER, column)), HSD_NO_TEXT) << column;
    EXPECT_EQ(HsdText_FindByKey(ColumnKey(HUDKEY_PLAYER_HEADER, away + 2)), HSD_NO_TEXT);
}

// A plain TEST is enough because HudResult_MarkLeaders works only on the arrays it is given. Bit i
// of the result stands for player i.
TEST(HudResultLeaders, EveryPlayerWithTheHighestValueIsLit)
{
    struct Case {
        const char *what;
        std::vector<int> values; // statistic 0 of each player
        uint32_t lit;
    };
    // In the tie, players 0 and 2 share the highest value 5, which gives bits 0 and 2. Zero can
    // lead but a negative value cannot, so -2 and -1 light nobody even though -1 is the highest.
    const Case cases[] = {
        {"one leader", {3, 5, 1}, 0b010},
        {"a tie of two", {5, 2, 5}, 0b101},
        {"all at zero", {0, 0}, 0b11},
        {"one player", {7}, 0b1},
        {"below zero never leads", {-2, -1}, 0b00},
        {"no players", {}, 0},
    };
    for (const Case &c : cases) {
        HudPlayerColumn players[HUD_RESULT_PORTS] = {};
        for (size_t i = 0; i < c.values.size(); i++) players[i].values[0] = c.values[i];
        uint32_t lit[HUD_PLAYER_STATS];
        HudResult_MarkLeaders(players, (int)c.values.size(), lit);
        EXPECT_EQ(lit[0], c.lit) << c.what;
    }
}

TEST_F(HudResultTest, OtherResultsRowsAreSpacedByTheStepAndLeftEmptyRowsHidden)
{
    HudResult_Create();
    const int step = HsdText_GetDefinitionRepeatStepY(HUDKEY_OTHER_HOME);
    ASSERT_GT(step, 0);
    std::vector<float> ys;
    // All rows share one key, so a lookup by key could give only one of them. The scan goes
    // through every text slot, skips empty ones and collects the rows in slot order.
    for (uint16_t i = 0; i < HSD_TEXTS; i++) {
        HsdTextBase *t = HsdText_Get(i);
        if (!t || t->key != HUDKEY_OTHER_HOME) continue;
        float x, y;
        HsdText_GetCurrentPosition(i, &x, &y);
        ys.push_back(y);
        EXPECT_FALSE(t->visible) << "no other fixtures: every row is empty";
    }
    // Fatal, because the loop below reads the first entry and would have nothing to compare if no
    // row had been found.
    ASSERT_EQ(ys.size(), (size_t)HUD_OTHER_ROWS);
    // Each row is measured from the first and not from its neighbour, so small errors cannot add
    // up unseen: row 3 must lie exactly 3 steps down.
    for (size_t r = 1; r < ys.size(); r++) EXPECT_FLOAT_EQ(ys[r] - ys[0], (float)step * (float)r);
    HudResult_ShowPage(HUD_PAGE_OTHER_RESULTS);
    RunFrames(3);
    EXPECT_TRUE(LayerShown(20));
    EXPECT_FALSE(LayerShown(21)) << "no aggregate column";
}

} // namespace

namespace {

// A goal replay's goal time: its layer fades in, then layer 6 slides in
// from the left clipped at the frame's left edge, then layer 7 fades in; in
// extra time the time has a layer of its own, whose second text and frames
// sit 9 pixels further right.
TEST_F(HudScenesTest, GoalTimeFadesInThenSlidesThenFadesItsDetail)
{
    const struct {
        int period;
        int layer, otherLayer;
        uint32_t timeKey, frameKey;
    } cases[] = {
        {1, 4, 5, HUDKEY_GOAL_TIME, HUDKEY_GOAL_FRAME},
        {3, 5, 4, HUDKEY_GOAL_TIME_EXTRA, HUDKEY_GOAL_EXTRA_FRAME},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.period);
        Hud_ResetState();
        Hud_InitMatchInfo();
        // The period and the replay must be set before HudReplay_Create, because the checks right
        // after it already expect the layers chosen from them.
        MatchPhase_SetPeriod(c.period);
        Replay_StartGoal(0);
        HudReplay_Create();
        EXPECT_TRUE(LayerShown(c.layer));
        // The layer is visible but fully transparent at first, so the fade-in starts from nothing
        // without a flash.
        EXPECT_EQ(HsdUi_GetLayer(c.layer)->alpha, 0);
        EXPECT_FALSE(LayerShown(c.otherLayer));
        EXPECT_FALSE(LayerShown(6));
        EXPECT_FALSE(LayerShown(7));
        EXPECT_NE(HsdText_FindByKey(c.timeKey), HSD_NO_TEXT);
        const uint16_t second = HsdText_FindByKey(HUDKEY_GOAL_TIME_SECOND);
        float x, y, dx, dy;
        HsdText_GetCurrentPosition(second, &x, &y);
        HsdText_GetPosition(second, &dx, &dy);
        EXPECT_FLOAT_EQ(x - dx, c.period == 3 ? 9.0f : 0.0f);

        // Twelve frames are 336 ms, so the fade has ended and the slide has only just begun. That
        // is why the next checks accept any offset from minus the frame's width up to, but not
        // including, 0.
        RunFrames(12); // past the 300 ms fade
        EXPECT_EQ(HsdUi_GetLayer(c.layer)->alpha, 255);
        ASSERT_TRUE(LayerShown(6));
        float fx, fy, fw, fh;
        HsdUi_GetDefinitionRect(c.frameKey, &fx, &fy, &fw, &fh);
        EXPECT_TRUE(HsdUi_GetLayer(6)->clip);
        EXPECT_LT(HsdUi_GetLayer(6)->offsetX, 0.0f);
        EXPECT_GE(HsdUi_GetLayer(6)->offsetX, -fw);
        EXPECT_FALSE(LayerShown(7));

        RunFrames(12); // past the 300 ms slide
        EXPECT_FLOAT_EQ(HsdUi_GetLayer(6)->offsetX, 0.0f);
        EXPECT_FALSE(HsdUi_GetLayer(6)->clip);
        EXPECT_TRUE(LayerShown(7));
        // Seven frames are 196 ms, enough for the last fade of the three.
        RunFrames(7); // past the 150 ms fade
        EXPECT_EQ(HsdUi_GetLayer(7)->alpha, 255);
        HudReplay_Destroy(nullptr);
        // The second period builds the screen again within the same test, so tweens, layers and
        // texts are cleared here just as TearDown would do.
        HsdTween_KillAll();
        HsdUi_Reset();
        HsdText_Reset();
    }
    // The replay and the period are global and not covered by the fixture, so they are returned to
    // no replay and period 1.
    Replay_Stop();
    MatchPhase_SetPeriod(1);
}

} // namespace

namespace {

// With every tween slot taken the bar's show cannot stage anything: it
// still shows its layer with every part visible, and is not left waiting.
TEST_F(HudScenesTest, AComparisonBarShowsWithoutTweensToStageIt)
{
    HsdUi_LoadScene(HUD_SCENE_RESULT);
    HudCutscene_ClearCompareBars();
    const HudCompareBarDesc d = {HUDKEY_COMPARE_LABEL, HUDKEY_COMPARE_LEFT, HUDKEY_COMPARE_RIGHT,
                                 HUDKEY_COMPARE_BAR_LEFT, HUDKEY_COMPARE_BAR_RIGHT, 14,
                                 HUDKEY_COMPARE_TRACK,    HUDKEY_COMPARE_FRAME,     -40.0f, 0.0f};
    const int bar = Hud_CompareBarCreate(&d);
    ASSERT_GE(bar, 0);
    Hud_CompareBarSet(bar, "", 3, 1);
    // Takes slots until creation fails, which is the only sign that the pool is full. At 100000 ms
    // none of these delays can end and free a slot during the ten frames below.
    while (HsdTween_CreateDelay(100000, nullptr, nullptr) >= 0) {
    }
    Hud_CompareBarShow(bar);
    EXPECT_FALSE(Hud_CompareBarIsAnimating(bar));
    RunFrames(10);
    EXPECT_TRUE(LayerShown(14));
    // The bar is described with a slide of -40. Without a tween to bring it home it would be stuck
    // there, so it has to be placed at 0 directly.
    EXPECT_FLOAT_EQ(HsdUi_GetLayer(14)->offsetX, 0.0f);
    EXPECT_EQ(HsdText_GetColour(HsdText_FindByKey(HUDKEY_COMPARE_LABEL)) >> 24,
              (uint32_t)HsdText_GetDefinitionAlpha(HUDKEY_COMPARE_LABEL));
    HsdTween_KillAll();
}

} // namespace

namespace {

// The top-left corner of a live element now.
void Corner(uint32_t key, float *x, float *y)
{
    float right, bottom;
    const int index = HsdUi_FindElement(key);
    // ASSERT_GE needs a function that returns void, which is why the corner comes back through
    // pointers. If the key has no element, x and y are left as they were.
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
    // Order within the layer lists does not matter. HUD_CUT_SHEET_AWAY after the pitch leaves
    // layers 2 and 5 hidden, whereas HUD_CUT_SHEET after the pitch still has both visible when no
    // frame has run.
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
        // Creating the screen also sets the side back to home: the last case expects side 0 right
        // after one that ended on the away side.
        HudCutscene_Create();
        // The variants are applied back to back with no frame between them, so the checks see the
        // state right after the last call and not the end of any animation.
        for (int v : c.variants) HudCutscene_Apply(v);
        for (int layer = 1; layer <= 9; layer++) {
            bool expected = false;
            for (int l : c.shown) expected |= l == layer;
            EXPECT_EQ(HsdUi_GetLayer(layer)->visible != 0, expected) << c.name << " layer " << layer;
        }
        EXPECT_EQ(HudCutscene_GetSide(), c.side) << c.name;
        const char *team = HsdText_GetShownText(HsdText_FindByKey(HUDKEY_SHEET_TEAM));
        // Only runs that include a sheet fill in the team name, so the title and the resting
        // variant are left out.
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
    // 1120 ms covers the 300 ms slide and the fade that starts only after it.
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
    // The away name starts 3 pixels after the end of "VS", so its place depends on the width of
    // the text before it and not on a fixed position.
    EXPECT_FLOAT_EQ(ax, vx + HsdText_GetTextWidth(vs) + 3.0f);
    EXPECT_LT(hx, vx + 0.5f);
    // The stadium line starts 10 after the round title's end.
    const uint16_t round = HsdText_FindByKey(HUDKEY_TITLE_ROUND), stadium = HsdText_FindByKey(HUDKEY_TITLE_STADIUM);
    ASSERT_NE(round, HSD_NO_TEXT);
    ASSERT_NE(stadium, HSD_NO_TEXT);
    float rx, ry, sx, sy;
    HsdText_GetCurrentPosition(round, &rx, &ry);
    HsdText_GetCurrentPosition(stadium, &sx, &sy);
    // A width of 0xFFFF or more is not a real measurement and counts as 0. The stadium line then
    // starts 10 pixels from where the round title would begin.
    const float roundWidth = HsdText_GetTextWidth(round) < 0xFFFF ? HsdText_GetTextWidth(round) : 0.0f;
    EXPECT_FLOAT_EQ(sx, rx + roundWidth + 10.0f);

    // Out again: the detail fades, then both halves leave and hide.
    HudCutscene_Apply(HUD_CUT_TITLE_OUT);
    for (int frame = 0; frame < 40; frame++) HsdUi_Update();
    for (int layer : {7, 8, 9}) EXPECT_FALSE(HsdUi_GetLayer(layer)->visible) << layer;
}

// The team sheet lists the eleven in the team management's row order, each
// starter once, and the five on the bench after them.
TEST_F(HudScenesTest, TheSheetListsEachStarterOnceInRowOrder)
{
    MatchPlayer_Reset();
    // The shirt number encodes the slot, so a number read from the sheet tells who stands in that
    // row: 47 is slot 7. All numbers differ, which makes a repeated man visible.
    for (int slot = 0; slot < 16; slot++) MatchPlayer_SetShirtNumber(0, slot, 40 + slot);
    Hud_ResetState();
    Hud_InitMatchInfo();
    HudCutscene_Create();
    HudCutscene_Apply(HUD_CUT_SHEET);
    std::vector<int> shown;
    for (int row = 0; row < 16; row++) {
        const int number = std::atoi(HsdText_GetShownText(HsdText_FindByKey(HUDKEY_SHEET_NUMBER + (uint32_t)row)));
        EXPECT_EQ(number, 40 + Hud_MapSlot(0, row, HUD_ORDER_MANAGEMENT_ROW)) << row;
        if (row >= 11) EXPECT_EQ(number, 40 + row) << "the bench keeps its order";
        shown.push_back(number);
    }
    // Only the eleven starters are sorted. They must then read 40 to 50 without a gap, so a man
    // listed twice, or one left out, breaks the sequence.
    std::sort(shown.begin(), shown.begin() + 11);
    for (int slot = 0; slot < 11; slot++) EXPECT_EQ(shown[(size_t)slot], 40 + slot) << "each starter once";
    // The shirt numbers are global and the fixture does not clear them, so they are reset here for
    // later tests.
    MatchPlayer_Reset();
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
    // The two elements mark opposite corners. The area runs from the first one's top left to the
    // second one's bottom right, so its width is bx + bw - ax.
    ASSERT_TRUE(HsdUi_GetDefinitionRect(HUDKEY_PITCH_FRAME, &ax, &ay, &aw, &ah));
    ASSERT_TRUE(HsdUi_GetDefinitionRect(HUDKEY_PITCH_FRAME_END, &bx, &by, &bw, &bh));
    FormationDiagramPoint points[11];
    Formation_GetDiagramLayout(TeamSheet_GetFormation(0), points);
    int distinct = 0;
    float lastX = -1, lastY = -1;
    for (uint32_t slot = 0; slot < 11; slot++) {
        float x, y;
        // The expected place comes from the HUD's own placing function, so the checks cover which
        // point each starter gets and how his parts are arranged around it, not the placing
        // formula.
        HudCutscene_PitchPlace(points[slot].depth, points[slot].across, ax, ay, bx + bw - ax, by + bh - ay, &x, &y);
        float nx, ny, mx, my, ex, ey;
        // The parts have fixed offsets from the place. For a starter at (100, 50) the number is at
        // (100, 50), the name at (100, 67), the badge at (92, 50) and the plate at (56, 67).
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
        // Counts the slots whose place differs from that of the slot before; the start value of -1
        // makes the first one count. If all eleven were on one spot the count would be 1, which
        // the check after the loop rejects.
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
        // The markers use the same formation points as the pitch view but are scaled into the
        // sheet's small frame, and they can still be read although the pitch view is showing.
        HudCutscene_DiagramMarker(points[slot].depth, points[slot].across, fx, fy, fw, fh, &x, &y);
        Corner(HUDKEY_DIAGRAM_MARKER + slot, &ex, &ey);
        EXPECT_FLOAT_EQ(ex, x) << slot;
        EXPECT_FLOAT_EQ(ey, y) << slot;
    }
}

} // namespace
