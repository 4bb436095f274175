// The match HUD's decisions through its public functions: the state choice
// and its variants, the panel masks, the radar mapping, the indicator
// geometry and label places, colour separation, scorer lines, the
// comparison ratio and the replay row's buttons.
#include "game/presentation/hud/Hud.h"
#include "game/presentation/hud/HudCutscene.h"
#include "game/presentation/hud/HudPanels.h"
#include "game/presentation/hud/HudReplay.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Scene has to be set to -1 by hand, because 0 is a real scene, the line-up, and a zeroed struct
// would name it.
HudSituation Play()
{
    HudSituation s{};
    s.scene = -1;
    return s;
}

// One row of the state table. The name is printed when the row fails, as the situation itself
// cannot be streamed.
struct StateCase {
    const char *name;
    HudSituation s;
    int state;
};

// Builds a case from plain play, so a row names just the fields that differ from it. The parameter
// is a plain function pointer, so the lambdas passed in cannot capture anything.
HudSituation With(void (*edit)(HudSituation &))
{
    HudSituation s = Play();
    edit(s);
    return s;
}

TEST(HudStateTest, ChoiceTable)
{
    // Rows that set two fields at once pin the precedence: team management and a covering
    // transition both beat an active replay, and a replay beats a cutscene. The line-up rows leave
    // lineUpMark at 0, so step 0 still shows the cutscene screen and step 1 is already past it.
    const StateCase cases[] = {
        {"plain play", Play(), HUD_STATE_PLAY},
        {"team management", With([](HudSituation &s) { s.menuContext = 10; s.replayActive = 1; }), HUD_STATE_NONE},
        {"overlay page 7", With([](HudSituation &s) { s.menuContext = 9; s.overlayPageKind = 7; }), HUD_STATE_NONE},
        {"overlay page 5", With([](HudSituation &s) { s.menuContext = 9; s.overlayPageKind = 5; }), HUD_STATE_NONE},
        {"overlay page 3", With([](HudSituation &s) { s.menuContext = 9; s.overlayPageKind = 3; }), HUD_STATE_PLAY},
        {"covered", With([](HudSituation &s) { s.transitionCovered = 1; s.replayActive = 1; }), HUD_STATE_NONE},
        {"replay", With([](HudSituation &s) { s.replayActive = 1; s.cutscene = 1; }), HUD_STATE_REPLAY},
        {"line-up first step", With([](HudSituation &s) { s.cutscene = 1; s.scene = 0; s.sceneSteps = 3; }),
         HUD_STATE_CUTSCENE},
        {"line-up later step",
         With([](HudSituation &s) { s.cutscene = 1; s.scene = 0; s.sceneSteps = 3; s.stepIndex = 1; }),
         HUD_STATE_PLAY},
        {"scene 0 without steps", With([](HudSituation &s) { s.cutscene = 1; s.scene = 0; }), HUD_STATE_PLAY},
        {"scene 8 statistics", With([](HudSituation &s) { s.cutscene = 1; s.scene = 8; s.stepKind = 2; }),
         HUD_STATE_RESULT},
        {"scene 7 cutscene step", With([](HudSituation &s) { s.cutscene = 1; s.scene = 7; s.stepKind = 1; }),
         HUD_STATE_PLAY},
        {"scene 9 scenario", With([](HudSituation &s) { s.cutscene = 1; s.scene = 9; s.scenarioApplying = 1; }),
         HUD_STATE_PLAY},
        {"scene 10", With([](HudSituation &s) { s.cutscene = 1; s.scene = 10; }), HUD_STATE_PLAY},
        {"scene 3", With([](HudSituation &s) { s.cutscene = 1; s.scene = 3; }), HUD_STATE_PLAY},
        {"scene 8 without a cutscene", With([](HudSituation &s) { s.scene = 8; }), HUD_STATE_PLAY},
    };
    for (const StateCase &c : cases) EXPECT_EQ(Hud_ChooseStateFor(&c.s), c.state) << c.name;
}

// The latch is kept inside the HUD and not in the situation, so the same input can give two
// different answers. The order of the calls below is therefore part of the test.
TEST(HudStateTest, HideLatchTakesOneFrame)
{
    Hud_ResetState();
    Hud_SuppressOnce();
    const HudSituation s = Play();
    // This choice uses up the latch, and the next one on the same situation is back to play.
    EXPECT_EQ(Hud_ChooseStateFor(&s), HUD_STATE_NONE);
    EXPECT_EQ(Hud_ChooseStateFor(&s), HUD_STATE_PLAY);
    // The team management's own context hides first; the latch waits for it.
    Hud_SuppressOnce();
    HudSituation managed = Play();
    managed.menuContext = HUD_CONTEXT_TEAM_MANAGEMENT;
    EXPECT_EQ(Hud_ChooseStateFor(&managed), HUD_STATE_NONE);
    // The managed choice above returned none because of its context and left the latch set, so
    // this first play choice is the one that spends it.
    EXPECT_EQ(Hud_ChooseStateFor(&s), HUD_STATE_NONE);
    EXPECT_EQ(Hud_ChooseStateFor(&s), HUD_STATE_PLAY);
}

// Pins the resting values that a reset must restore. Other tests call Hud_ResetState first so that
// they start from here, whatever ran before them.
TEST(HudStateTest, ResetRestsTheVariants)
{
    Hud_ResetState();
    EXPECT_EQ(Hud_GetDesiredState(), HUD_STATE_NONE);
    EXPECT_EQ(Hud_GetState0Variant(), 6);
    EXPECT_EQ(Hud_GetState1Variant(), 8);
    EXPECT_EQ(Hud_GetState3Variant(), 5);
}

TEST(HudStateTest, PlayVariantTable)
{
    struct Case {
        int cutscene, scene, parameter, aim, shootout, variant;
    };
    // With no cutscene and scene -1, aim and shootout set together give 2, so the aim wins there.
    // A shoot-out gives 6 in scene 3 but 8 in scene 12. In the line-up the step parameter decides:
    // 6 gives 4, and 2 gives 8. During a cutscene the aim flag does not bring variant 2: scene 2
    // with it set gives 7, the same as scene 25 without it.
    const Case cases[] = {
        {0, -1, 0, 0, 0, 0}, {0, -1, 0, 1, 1, 2}, {0, 3, 0, 0, 1, 6},  {0, 12, 0, 0, 1, 8},
        {1, 0, 6, 0, 0, 4},  {1, 0, 2, 0, 0, 8},  {1, 5, 0, 0, 0, 5},  {1, 12, 0, 0, 0, 8},
        {1, 16, 0, 0, 0, 1}, {1, 19, 0, 0, 0, 3}, {1, 2, 0, 1, 0, 7},  {1, 25, 0, 0, 0, 7},
    };
    for (const Case &c : cases) {
        HudSituation s = Play();
        s.cutscene = c.cutscene;
        s.scene = c.scene;
        s.stepParameter = c.parameter;
        s.setPieceCanAim = c.aim;
        s.shootout = c.shootout;
        EXPECT_EQ(Hud_ChoosePlayVariant(&s), c.variant) << "scene " << c.scene << " cutscene " << c.cutscene;
    }
}

// Checks the whole mask and not single bits, so a panel that appears where it should not fails the
// row just as a missing one does.
TEST(HudPanelsTest, MaskTable)
{
    const HudDisplayOptions all = {1, 1, 1, 1}, none = {0, 0, 0, 0};
    struct Case {
        int variant, career;
        const HudDisplayOptions *options;
        uint32_t mask;
    };
    // Bit n of the mask stands for panel n. A career match adds bit 13, turning 0x181B into
    // 0x381B. Switching the options off in variant 2 drops bits 0, 1 and 12 from 0x1113 and leaves
    // 4 and 8, so those two do not depend on the options. Variant 42 gives an empty mask, as 8
    // does.
    const Case cases[] = {
        // Normal play: 0, 1, 3, 4, 11, 12 (2 and 10 never).
        {0, 0, &all, 0x181B},
        {0, 1, &all, 0x381B},
        // By default only the indicators and the landing marker.
        {0, 0, &none, 0x0810},
        {1, 0, &all, 0x0080},
        {2, 0, &all, 0x1113},
        {2, 0, &none, 0x0110},
        {3, 0, &all, 0x00C0},
        {4, 0, &all, 0x0080},
        {5, 0, &all, 0x0080},
        {6, 0, &all, 0x0032},
        {6, 0, &none, 0x0030},
        {7, 0, &all, 0x0200},
        {8, 0, &all, 0},
        {42, 0, &all, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Hud_PanelMask(c.variant, c.career, c.options), c.mask) << "variant " << c.variant;
    // Word 8 alone brings the radar back; panel 2 stays off.
    const HudDisplayOptions radar = {1, 0, 0, 0};
    // This is the mask with all options off, 0x0810, plus bit 3 for the radar.
    EXPECT_EQ(Hud_PanelMask(0, 0, &radar), 0x0818u);
}

TEST(HudPanelsTest, TallySixthColumn)
{
    struct Case {
        int team, column, result, home, away, flag, marker;
    };
    // Columns count from 0, so column 5 is the sixth. With kicks at 7 and 6, that column keeps its
    // marker for team 0, which has the higher count, and reads as not taken for team 1. Column 6
    // reads as not taken even for team 0.
    const Case cases[] = {
        {0, 0, HUD_TALLY_SCORED, 1, 1, 0, HUD_TALLY_SCORED},
        {1, 4, HUD_TALLY_MISSED, 5, 5, 0, HUD_TALLY_MISSED},
        // Level on kicks: the sixth column is not taken for both...
        {0, 5, HUD_TALLY_SCORED, 6, 6, 0, HUD_TALLY_NOT_TAKEN},
        {1, 5, HUD_TALLY_MISSED, 6, 6, 0, HUD_TALLY_NOT_TAKEN},
        // ...unless the shoot-out's state flag is set.
        {0, 5, HUD_TALLY_SCORED, 6, 6, 1, HUD_TALLY_SCORED},
        // Otherwise only for the team behind on kicks.
        {1, 5, HUD_TALLY_SCORED, 7, 6, 0, HUD_TALLY_NOT_TAKEN},
        {0, 5, HUD_TALLY_SCORED, 7, 6, 0, HUD_TALLY_SCORED},
        {0, 6, HUD_TALLY_SCORED, 7, 6, 0, HUD_TALLY_NOT_TAKEN},
    };
    for (const Case &c : cases) {
        // Indexed by team, so the home count must come first.
        const int kicks[2] = {c.home, c.away};
        EXPECT_EQ(Hud_TallyMarker(c.team, c.column, c.result, kicks, c.flag), c.marker)
            << "team " << c.team << " column " << c.column << " kicks " << c.home << "-" << c.away;
    }
}

TEST(HudFactsTest, RadarMapping)
{
    float x, y;
    // The vertical axis is turned over: the lowest pitch y lands on 1 and not on 0, while the
    // lowest x lands on 0.
    Hud_RadarPosition(-52.46f, -34.8025f, 0, &x, &y);
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_FLOAT_EQ(y, 1.0f);
    Hud_RadarPosition(0.0f, 0.0f, 0, &x, &y);
    EXPECT_NEAR(x, 0.5f, 0.001f);
    EXPECT_NEAR(y, 0.5f, 0.001f);
    // Off the pitch: a man's dot leaves the frame, the ball's is held in it.
    Hud_RadarPosition(80.0f, -50.0f, 0, &x, &y);
    // The x of 80 is past the far end and the y of -50 is past the low side, which the turned axis
    // sends above 1. With the third argument at 0 neither is clamped.
    EXPECT_GT(x, 1.0f);
    EXPECT_GT(y, 1.0f);
    Hud_RadarPosition(80.0f, -50.0f, 1, &x, &y);
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_FLOAT_EQ(y, 1.0f);
}

TEST(HudIndicatorTest, GeometryAndLabels)
{
    // The input point and depth come first, then the expected edge, the indicator's place and the
    // label's place.
    struct Case {
        float x, y, depth;
        int edge;
        float ix, iy, lx, ly;
    };
    // Places are held to 20..620 across and 20..460 down. The label's offset depends on the edge:
    // 15 up on screen, 28 right and 7 up at the left, 36 left and 7 up at the right, 4 left and 4
    // up at the top, 10 up at the bottom. Behind the camera just x changes sign: 300 becomes -300
    // and clamps to 20 on the left, while y stays 200.
    const Case cases[] = {
        {300, 200, 5, HUD_EDGE_ON_SCREEN, 300, 200, 300, 185},
        {5, 200, 5, HUD_EDGE_LEFT, 20, 200, 48, 193},
        {700, 200, 5, HUD_EDGE_RIGHT, 620, 200, 584, 193},
        {300, 10, 5, HUD_EDGE_TOP, 300, 20, 296, 16},
        {300, 480, 5, HUD_EDGE_BOTTOM, 300, 460, 300, 450},
        // Both clamps: the vertical edge wins.
        {-40, 500, 5, HUD_EDGE_BOTTOM, 20, 460, 20, 450},
        // Behind the camera x turns over: -300 becomes 300.
        {-300, 200, -2, HUD_EDGE_ON_SCREEN, 300, 200, 300, 185},
        {300, 200, -2, HUD_EDGE_LEFT, 20, 200, 48, 193},
    };
    for (const Case &c : cases) {
        // Starts at HUD_EDGE_NONE, which no row expects, so a placement that failed to write the
        // edge would show.
        HudPlayerIndicator ind{HUD_EDGE_NONE, 0, 0, 0};
        Hud_PlaceIndicator(c.x, c.y, c.depth, &ind);
        EXPECT_EQ(ind.edge, c.edge) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(ind.x, c.ix);
        EXPECT_FLOAT_EQ(ind.y, c.iy);
        float lx, ly;
        // The label is worked out from the edge and place stored in the indicator, so
        // Hud_PlaceIndicator has to run first.
        Hud_LabelPosition(&ind, &lx, &ly);
        EXPECT_FLOAT_EQ(lx, c.lx);
        EXPECT_FLOAT_EQ(ly, c.ly);
    }
}

TEST(HudFactsTest, ColourSeparation)
{
    EXPECT_EQ(Hud_ColourDistance(0xFF000000u, 0xFF000000u), 0);
    // Pure red against black: ((512 + 127) x 255 x 255) >> 8.
    EXPECT_EQ(Hud_ColourDistance(0xFFFF0000u, 0xFF000000u), (639 * 255 * 255) >> 8);
    // Identical colours are the hardest input, since no channel says which should become the
    // lighter. Both are changed in place, and the test asks for the minimum distance and full
    // alpha, not for particular results.
    uint32_t a = 0xFF2050A0u, b = 0xFF2050A0u;
    Hud_SeparateColours(&a, &b);
    EXPECT_GE(Hud_ColourDistance(a, b), HUD_COLOUR_MIN_DISTANCE);
    EXPECT_EQ(a >> 24, 0xFFu);
    EXPECT_EQ(b >> 24, 0xFFu);
    // Two near-blacks: the darker cannot go below 0, so the other takes the
    // whole step and they still part.
    uint32_t c = 0xFF080808u, d = 0xFF080808u;
    Hud_SeparateColours(&c, &d);
    EXPECT_GE(Hud_ColourDistance(c, d), HUD_COLOUR_MIN_DISTANCE);
    // Either one may be the colour that ends at black, so the test accepts both.
    EXPECT_TRUE((c & 0xFFFFFFu) == 0 || (d & 0xFFFFFFu) == 0);
    // Colours already apart are left alone (opaque).
    uint32_t e = 0x00FFFFFFu, f = 0x00000000u;
    Hud_SeparateColours(&e, &f);
    // Both inputs had an alpha of 0: the colour channels come back unchanged, but alpha is still
    // forced to 0xFF.
    EXPECT_EQ(e, 0xFFFFFFFFu);
    EXPECT_EQ(f, 0xFF000000u);
    // Different kit indices may share a colour: 1 and 20 both give 0xF0F0F0.
    EXPECT_EQ(Hud_KitColourToArgb(1), 0xFFF0F0F0u);
    EXPECT_EQ(Hud_KitColourToArgb(20), 0xFFF0F0F0u);
    EXPECT_EQ(Hud_KitColourToArgb(7), 0xFF141414u);
    EXPECT_EQ(Hud_KitColourToArgb(36), 0xFFFFFFFFu);
}

// Eight pixels a character.
float Measure(const char *text) { return 8.0f * (float)std::strlen(text); }

TEST(HudFactsTest, ScorerLinesSortGroupAndWrap)
{
    // Each event holds its kind, its minute and the name. The input is deliberately out of order
    // in both kind and minute, and kind 9 must leave no line: seven events become five lines, with
    // Bolt's two goals joined.
    const HudScorerEvent events[] = {
        {3, 120, "Kicker"},  // shoot-out: own line, last
        {0, 70, "Bolt"},     // second goal of Bolt
        {6, 50, "Rough"},    // sent off: after the goals and the miss
        {4, 40, "Miss"},     // penalty missed
        {0, 12, "Bolt"},
        {1, 30, "Spot"},     // penalty goal: label and minute
        {9, 10, "Ignored"},
    };
    HudScorerLines lines;
    // At 8 pixels a character the longest line, "BOLT, 12, 70", needs 96, so nothing wraps at a
    // width of 400.
    Hud_BuildScorerLinesFrom(events, 7, 400.0f, Measure, &lines);
    ASSERT_EQ(lines.count, 5);
    // The minutes come out ascending although 70 was listed before 12, and the name is put in
    // capitals.
    EXPECT_STREQ(lines.text[0], "BOLT, 12, 70");
    // The double space is part of the expected text, and the exact comparison will notice if it
    // goes.
    EXPECT_STREQ(lines.text[1], "SPOT,  30");
    EXPECT_STREQ(lines.text[2], "MISS, 40");
    EXPECT_STREQ(lines.text[3], "ROUGH, 50");
    EXPECT_STREQ(lines.text[4], "KICKER, 120");
    // Colours are ARGB and follow the kind of event: black for goals and shoot-out kicks, grey for
    // a miss, dark red for a sending-off.
    EXPECT_EQ(lines.colour[0], 0xFF000000u);
    EXPECT_EQ(lines.colour[2], 0xFF373737u);
    EXPECT_EQ(lines.colour[3], 0xFF6A0000u);
    EXPECT_EQ(lines.colour[4], 0xFF000000u);

    // "BOLT, 12" is 64 pixels: at exactly that width the next minute wraps.
    Hud_BuildScorerLinesFrom(events, 7, 64.0f, Measure, &lines);
    EXPECT_STREQ(lines.text[0], "BOLT, 12");
    // A wrapped line holds the minute alone, without the name or a leading comma. The same lines
    // object is reused, so the second build must replace what the first one left.
    EXPECT_STREQ(lines.text[1], "70");
}

TEST(HudFactsTest, SmallFormats)
{
    // With both sides at 0 the ratio is a half and not a division by zero. Otherwise it is the
    // larger side's share: 3 and 1 give 3 / 4, and swapping them gives the same 0.75.
    EXPECT_FLOAT_EQ(Hud_CompareBarRatio(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(Hud_CompareBarRatio(3, 1), 0.75f);
    EXPECT_FLOAT_EQ(Hud_CompareBarRatio(1, 3), 0.75f);
    char time[16];
    Hud_FormatGoalTime(7, time);
    EXPECT_STREQ(time, "07:00");
    // A non-zero first argument overrides the second: with 2 as the second, the result is 0 here
    // and 3 on the next line.
    EXPECT_EQ(Hud_ReplayCaptionKind(1, 2), 0);
    EXPECT_EQ(Hud_ReplayCaptionKind(0, 2), 3);
    EXPECT_EQ(Hud_ReplayCaptionKind(0, 3), 2);
    EXPECT_EQ(Hud_ReplayCaptionKind(0, 5), 1);
    EXPECT_EQ(Hud_ReplayCaptionKind(0, 1), 4);
}

TEST(HudReplayTest, RowButtons)
{
    int buttons[HUD_REPLAY_ICONS];
    // The return value says how many entries were filled. Asserting it first stops the test before
    // it reads entries that were not written.
    ASSERT_EQ(Hud_ReplayControlsBuild(1, buttons), 14);
    EXPECT_EQ(buttons[12], 12);
    EXPECT_EQ(buttons[13], 13);
    ASSERT_EQ(Hud_ReplayControlsBuild(0, buttons), 13);
    EXPECT_EQ(buttons[11], 11);
    // With the flag off, button 12 is left out and 13 moves up into its place, so a position in
    // the row is not always the button's number.
    EXPECT_EQ(buttons[12], 13);
    // Without a row the shell's calls touch nothing.
    Hud_ReplayControlsSelect(2);
    Hud_ReplayPlayPauseIcon(0);
    // Filling a local array did not create a live row, so the count is still 0.
    EXPECT_EQ(Hud_ReplayControlsGetCount(), 0);
}

TEST(HudLifecycleTest, UninitialisedDoesNothing)
{
    // The rest means nothing once the HUD has been initialised, so a test added to this program
    // that initialises it must also shut it down again.
    ASSERT_FALSE(Hud_IsInitialised());
    Hud_Start();
    EXPECT_FALSE(Hud_IsActive());
    Hud_Update();
    Hud_Render();
    EXPECT_EQ(Hud_GetState(), HUD_STATE_NONE);
    Hud_ResetState();
    Hud_InitMatchInfo();
    float x, y;
    Hud_GetSafeAreaMin(&x, &y);
    // The safe area answers without initialisation, and its limits match those the indicators are
    // clamped to.
    EXPECT_FLOAT_EQ(x, 20.0f);
    Hud_GetSafeAreaMax(&x, &y);
    EXPECT_FLOAT_EQ(x, 620.0f);
    EXPECT_FLOAT_EQ(y, 460.0f);
}

// The statistics comparison: possession in scenes 3 and 17 after minute 10,
// corners in scene 4 once there have been two.
TEST(HudPanelsTest, StatisticsBarConditions)
{
    struct Case {
        int scene, minute, corners[2], choice, a, b;
    };
    const int possession[2] = {58, 42};
    // The minute limit is strict: 11 shows possession and 10 does not. Corners count both teams
    // together, so 1 and 1 or 0 and 2 are enough but 1 and 0 is not, and they have no minute
    // limit, as the row at minute 1 shows. Plenty of corners does not bring up a bar in scene 3 or
    // 5.
    const Case cases[] = {
        {3, 11, {0, 0}, HUD_STATS_POSSESSION, 58, 42},
        {17, 80, {0, 0}, HUD_STATS_POSSESSION, 58, 42},
        {3, 10, {5, 5}, HUD_STATS_NONE, 0, 0},
        {17, 2, {0, 0}, HUD_STATS_NONE, 0, 0},
        {4, 30, {1, 1}, HUD_STATS_CORNERS, 1, 1},
        {4, 1, {0, 2}, HUD_STATS_CORNERS, 0, 2},
        {4, 30, {1, 0}, HUD_STATS_NONE, 0, 0},
        {5, 60, {4, 4}, HUD_STATS_NONE, 0, 0},
        {-1, 60, {4, 4}, HUD_STATS_NONE, 0, 0},
    };
    for (const Case &c : cases) {
        // Zeroed first, because the rows without a bar expect 0 in both.
        int a = 0, b = 0;
        EXPECT_EQ(Hud_StatisticsChoice(c.scene, c.minute, possession, c.corners, &a, &b), c.choice)
            << "scene " << c.scene << " minute " << c.minute;
        EXPECT_EQ(a, c.a);
        EXPECT_EQ(b, c.b);
    }
}

TEST(HudFactsTest, RoutineIconBySlot)
{
    // Slots -1 to 4.
    const int icons[] = {HUD_ROUTINE_ICON_NONE,  HUD_ROUTINE_ICON_NONE,  HUD_ROUTINE_ICON_SLOT1,
                         HUD_ROUTINE_ICON_SLOT2, HUD_ROUTINE_ICON_SLOT3, HUD_ROUTINE_ICON_NONE};
    // The table starts at slot -1, hence the index of slot + 1. Slots 0 and 4 are the neighbours
    // just outside the valid range 1 to 3.
    for (int slot = -1; slot <= 4; slot++) EXPECT_EQ(Hud_RoutineIconOfSlot(slot), icons[slot + 1]) << slot;
    // The numbers are pinned as well as the names, because they do not follow slot order: slot 2
    // has 184 and slot 3 has 182.
    EXPECT_EQ(Hud_RoutineIconOfSlot(1), 181);
    EXPECT_EQ(Hud_RoutineIconOfSlot(2), 184);
    EXPECT_EQ(Hud_RoutineIconOfSlot(3), 182);
}

TEST(HudPanelsTest, LandingMarkerConditions)
{
    // The base case meets every condition, and each row below changes at most one field, so a
    // failure points at a single rule. The values are positional and must follow the field order
    // of HudLandingSituation.
    const HudLandingSituation flying = {1, 2.5f, 0, 0, 0, -1, 0};
    struct Case {
        const char *name;
        void (*edit)(HudLandingSituation &);
        int shows;
    };
    // The height limit is strict: exactly 1.0 hides the marker and 1.01 shows it.
    const Case cases[] = {
        {"a ball in flight", [](HudLandingSituation &) {}, 1},
        {"no bounce ahead", [](HudLandingSituation &s) { s.hasBounce = 0; }, 0},
        {"at 1 m", [](HudLandingSituation &s) { s.ballHeight = 1.0f; }, 0},
        {"just above 1 m", [](HudLandingSituation &s) { s.ballHeight = 1.01f; }, 1},
        {"bounced since the kick", [](HudLandingSituation &s) { s.bouncedSinceKick = 1; }, 0},
        {"a flagged kick", [](HudLandingSituation &s) { s.kickFlagged = 1; }, 0},
        {"the keeper holds it", [](HudLandingSituation &s) { s.keeperHolding = 1; }, 0},
        {"scene 18", [](HudLandingSituation &s) { s.scene = 18; }, 0},
        {"another scene", [](HudLandingSituation &s) { s.scene = 17; }, 1},
        {"a set piece", [](HudLandingSituation &s) { s.setPiece = 1; }, 0},
    };
    for (const Case &c : cases) {
        // A fresh copy for each row keeps one edit from leaking into the next.
        HudLandingSituation s = flying;
        c.edit(s);
        EXPECT_EQ(Hud_LandingMarkerShows(&s), c.shows) << c.name;
    }
}

} // namespace

namespace {

// The line-up's state and variant through the choice: scene 0's parts
// carry tags 1 to 5; the screen stays up until the scene passes its mark.
TEST(HudStateTest, LineUpPartsChooseTheScreenAndItsVariant)
{
    struct Case {
        int stepIndex, mark, tag, stepEvent2, state, variant;
    };
    // The mark is inclusive: step 4 with mark 4 still shows the line-up, while step 5 with mark -1
    // does not. The variant follows the tag and not the step, as step 2 carries tag 4 and step 3
    // carries tag 3. Tag 0 gives the title's exit when the second event is set, and otherwise the
    // default, as does the unknown tag 7.
    const Case cases[] = {
        {0, 4, 1, 0, HUD_STATE_CUTSCENE, HUD_CUT_TITLE_IN},
        {1, 4, 2, 0, HUD_STATE_CUTSCENE, HUD_CUT_SHEET},
        {2, 4, 4, 0, HUD_STATE_CUTSCENE, HUD_CUT_PITCH},
        {3, 4, 3, 0, HUD_STATE_CUTSCENE, HUD_CUT_SHEET_AWAY},
        {4, 4, 5, 0, HUD_STATE_CUTSCENE, HUD_CUT_PITCH_ALONE},
        {0, 0, 0, 1, HUD_STATE_CUTSCENE, HUD_CUT_TITLE_OUT},
        {0, 0, 0, 0, HUD_STATE_CUTSCENE, HUD_STATE0_DEFAULT_VARIANT},
        {0, 0, 7, 0, HUD_STATE_CUTSCENE, HUD_STATE0_DEFAULT_VARIANT},
        {5, -1, 0, 0, HUD_STATE_PLAY, -1}, // past the mark: the in-play screen
    };
    for (const Case &c : cases) {
        Hud_ResetState();
        HudSituation s = Play();
        s.cutscene = 1;
        s.scene = 0;
        // Must not be 0, since scene 0 without steps falls back to the play screen.
        s.sceneSteps = 5;
        s.stepIndex = c.stepIndex;
        s.lineUpMark = c.mark;
        s.stepParameter = c.tag;
        s.stepSecondIs2 = c.stepEvent2;
        EXPECT_EQ(Hud_ChooseStateFor(&s), c.state) << "step " << c.stepIndex << " tag " << c.tag;
        // A variant of -1 marks a row where just the state is checked.
        if (c.variant < 0) continue;
        // Reset again so that the variant is worked out from rest and not from anything the state
        // choice above may have kept.
        Hud_ResetState();
        // The stored variant, as the per-frame choice keeps it.
        EXPECT_EQ(Hud_State0VariantFor(&s), c.variant) << "tag " << c.tag;
    }
}

TEST(HudCutsceneTest, DiagramMarkersAndPitchPlacesInsideTheirFrames)
{
    struct Case {
        float depth, spread, x, y;
    };
    // Frame at (100, 50), 200 x 300.
    const Case markers[] = {{0, 0, 296, 54}, {1, 1, 96, 354}, {0.5f, 0.5f, 196, 204}, {0.25f, 0.75f, 146, 129}};
    // Spread runs right to left and depth runs downwards, with the marker shifted 4 left and 4
    // down. For depth 0.25 and spread 0.75, x is 100 + 200 - 150 - 4 = 146 and y is 50 + 75 + 4 =
    // 129.
    for (const Case &c : markers) {
        float x, y;
        HudCutscene_DiagramMarker(c.depth, c.spread, 100, 50, 200, 300, &x, &y);
        EXPECT_FLOAT_EQ(x, c.x) << c.depth << " " << c.spread;
        EXPECT_FLOAT_EQ(y, c.y) << c.depth << " " << c.spread;
    }
    // The pitch view stretches the spread by 1.2 round the middle: the
    // touchline men stand 10% outside the frame's width.
    const Case places[] = {{0, 0.5f, 200, 50}, {1, 0, 320, 350}, {0.5f, 1, 80, 200}, {0.2f, 0.25f, 260, 110}};
    // Here there is no 4 pixel shift. For depth 0.2 and spread 0.25, x is 200 + 0.25 x 200 x 1.2 =
    // 260 and y is 50 + 0.2 x 300 = 110.
    for (const Case &c : places) {
        float x, y;
        HudCutscene_PitchPlace(c.depth, c.spread, 100, 50, 200, 300, &x, &y);
        // A tolerance is used because factors such as 1.2 and 0.2 have no exact float value.
        EXPECT_NEAR(x, c.x, 1e-3f) << c.depth << " " << c.spread;
        EXPECT_NEAR(y, c.y, 1e-3f) << c.depth << " " << c.spread;
    }
}

} // namespace
