// The match conditions on a small world: the opening kits over the clash
// table, what "DONE" writes, the unlock checks, "RANDOM", the settings a
// competition fixes, its extra-time rule and pitch condition, back.
#include "Core/system/CRand.h"
#include "Core/text/Language.h"
#include "game/characters/Kit.h"
#include "game/data/Competition.h"
#include "game/data/GameData.h"
#include "game/data/MatchInfo.h"
#include "game/data/WorldDb.h"
#include "game/match/MatchEntities.h"
#include "game/screens/MatchCond.h"
#include "game/screens/SquadSelect.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/gadgets/GameGadget.h"
#include "game/ui/gadgets/SettingButton.h"
#include "tests/game/screens/ScreenTestSupport.h"
#include "tests/support/TestWorld.h"
#include "tools/character/KitWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Tests of the match conditions screen on a four-club world, with clubs 0 and 1 as home and away.
// The fixture builds the screen and its eight settings; a test opens it with a context, changes
// gadgets or competition state, and calls the screen's functions directly. Results are read from
// the gadgets, the front end's side choices, the squad screen's options or the screen stack. Kits
// and competition are global and the settings are filled on entry, so both are set before Open.
// The names here are gadget ids, indexed by setting number.
const char *const kNames[MATCHCOND_SETTINGS] = {"Kits",      "Stadium",     "Surface",   "Pitch",
                                                "TimeOfDay", "MatchLength", "ExtraTime", "Ball"};
// Byte offsets of the unlock words of "BALL_5" and "SNOW".
constexpr int kBall5Unlock = 484, kSnowUnlock = 724;

// Copies the word with memcpy, so the offset needs no alignment. The block's length is not
// checked; the caller must pass an offset inside it.
void SetWord(uint8_t *block, int offset, int32_t value) { std::memcpy(block + offset, &value, 4); }

// settings[i], boxes[i] and kNames[i] belong to the same setting number. The gadget pointers are
// filled by SetUp and must not be used once TearDown has freed the screens.
class MatchCondTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The world comes first because the club ids and kits below are taken from it. The
        // competition is constructed and then reset, so a test starts without one unless it calls
        // StartCompetition.
        world.Start(4);
        Competition_Construct(GameData::GetCompetition());
        Competition_Reset();
        Competition_SetDisplayType(0);
        FrontEnd_ResetRewards();
        FrontEnd_SetSideTeam(0, TestWorld_Club(0));
        FrontEnd_SetSideTeam(1, TestWorld_Club(1));
        // The two sides share no colour in any strip, so the screen opens on the first strips
        // unless a test loads other kits.
        const int kits[8] = {7, 7, 3, 3, 9, 9, 4, 4};
        SetKits(kits);

        screens.Make({"Base", "MatchCond", "SquadSelect"});
        Panel *conds = screens.AddPanel("MatchCond", "CondsSel");
        screens.Add<PlainBox>(conds, "Mainbox");
        for (int i = 0; i < MATCHCOND_SETTINGS; i++) {
            settings[i] = screens.Add<SettingButton>(conds, kNames[i]);
            char box[32];
            std::snprintf(box, sizeof box, "SB_%s", kNames[i]);
            boxes[i] = screens.Add<TextBox>(conds, box);
        }
        // Scripted down links: each setting to the next.
        for (int i = 0; i + 1 < MATCHCOND_SETTINGS; i++) settings[i]->SetLink(SELECTLINK_DOWN, kNames[i + 1]);
        surfaceLock = screens.Add<PlainBox>(conds, "SurfaceLock");
        ballLock = screens.Add<PlainBox>(conds, "BallLock");
        Panel *bar = screens.AddPanel("MatchCond", "Tooltip");
        for (int i = 0; i < 4; i++) {
            char name[8];
            std::snprintf(name, sizeof name, "T%d", i);
            buttons[i] = screens.Add<SelectableButton>(bar, name);
        }
        screens.Add<PlainBox>(screens.AddPanel("MatchCond", "Header"), "TitleBox");
        screens.MakePopups();
        screen = Screen_FindByName("MatchCond");
        MatchCond_Bind(screen);
        // A fixed seed, so the random draws are the same on each run.
        CRand_Seed(5);
    }
    void TearDown() override
    {
        screens.Free();
        Competition_Reset();
        world.Stop();
    }
    // The two shirt colours of home first, away first, home second and away
    // second strip (clubs 0 and 1).
    void SetKits(const int shirts[8])
    {
        KitWriterRecord h, a;
        h.teamId = TestWorld_Club(0), a.teamId = TestWorld_Club(1);
        for (int i = 0; i < 2; i++) {
            h.strips[0].shirt[i] = shirts[i];
            a.strips[0].shirt[i] = shirts[2 + i];
            h.strips[1].shirt[i] = shirts[4 + i];
            a.strips[1].shirt[i] = shirts[6 + i];
        }
        // The colours are packed into a kit table and loaded from it, so a further call replaces
        // the kits of both clubs. A test can therefore change the strips between two checks.
        std::vector<uint8_t> table = KitWriter_Table({h, a});
        ASSERT_EQ(Kit_LoadTable(table.data(), (uint32_t)table.size()), 0);
    }
    void Open(int display = 0, int origin = 0)
    {
        // The origin is word 3 and the display type word 4. The context is set before the push
        // because the screen fills its settings as it is entered.
        const int32_t context[MATCHCOND_CONTEXT_WORDS] = {0, 0, 0, origin, display, 0};
        MatchCond_SetContext(context);
        ASSERT_EQ(ScreenStack_Push("MatchCond"), screen);
    }
    // A cup (or other kind) between clubs 0 and 1, club 0 the user's.
    void StartCompetition(int kind, int legs, int display)
    {
        CompetitionRules rules;
        // The defaults are filled in first, so the fields not named below still have a value when
        // the competition starts.
        Competition_InitRules(&rules);
        rules.kind = kind;
        rules.teamCount = 2;
        rules.legs = legs;
        rules.groupCount = 1;
        rules.qualifiers = 1;
        std::strcpy(rules.name, "Test Cup");
        rules.teams[0] = CompetitionRulesTeam{TestWorld_Club(0), 1};
        rules.teams[1] = CompetitionRulesTeam{TestWorld_Club(1), 0};
        rules.displayType = display;
        ASSERT_EQ(Competition_Start(GameData::GetCompetition(), &rules), 0);
        Competition_SetDisplayType(display);
    }
    // `count` rounds with the user's fixture (club 0 at home) in round `at`.
    uint8_t *MakeRounds(int count, int at, int kindByte, int stageByte)
    {
        // EXPECT is used here because googletest's ASSERT macros return without a value and so
        // cannot stand in a function that returns one. Only round `at` gets a fixture, which
        // leaves it as the user's next match.
        EXPECT_EQ(Competition_InitRounds(count), 1);
        uint8_t *round = Competition_GetRound(at);
        EXPECT_EQ(Competition_AddFixture(round, TestWorld_Club(0), TestWorld_Club(1)), 1);
        // Kind and stage are written straight into the round's bytes; both enter the sum from
        // which the pitch condition is drawn.
        round[ROUND_BYTE_KIND] = (uint8_t)kindByte;
        round[ROUND_BYTE_STAGE] = (uint8_t)stageByte;
        return round;
    }
    int Item(int setting) { return settings[setting]->GetSelectedItem(); }
    TestClubWorld world;
    ScreenSet screens;
    SettingButton *settings[MATCHCOND_SETTINGS] = {};
    TextBox *boxes[MATCHCOND_SETTINGS] = {};
    PlainBox *surfaceLock = nullptr, *ballLock = nullptr;
    SelectableButton *buttons[4] = {};
    Screen *screen = nullptr;
};

TEST_F(MatchCondTest, EntryFillsTheEightSettingsAndTheBar)
{
    Open();
    // Item counts without a competition, in the order of kNames. A competition cuts some of these
    // lists down to a single item.
    const int counts[MATCHCOND_SETTINGS] = {4, 10, 6, 4, 2, 4, 2, 6};
    for (int i = 0; i < MATCHCOND_SETTINGS; i++) {
        EXPECT_EQ(settings[i]->GetItemCount(), counts[i]) << kNames[i];
        EXPECT_FALSE(settings[i]->IsDisabled()) << kNames[i];
        EXPECT_FALSE(boxes[i]->IsHidden()) << kNames[i];
    }
    EXPECT_STREQ(settings[MATCHCOND_TIME_OF_DAY]->items[1], Language_GetString("NIGHT", LANGUAGE_FRONTEND));
    EXPECT_EQ(Item(MATCHCOND_PITCH), PITCHCOND_DRY);
    EXPECT_EQ(Item(MATCHCOND_MATCH_LENGTH), 0);
    EXPECT_STRNE(buttons[MATCHCOND_BAR_DONE]->GetText(), "");
    EXPECT_TRUE(buttons[0]->IsHidden());
    EXPECT_TRUE(buttons[3]->IsHidden());
    EXPECT_EQ(MatchCond_IsPreviewDrawing(), 1);
    EXPECT_STREQ(screen->GetBackgroundName(), "match_cnd");
    // Activating a setting steps it and wraps.
    settings[MATCHCOND_TIME_OF_DAY]->SetSelectedItem(1);
    settings[MATCHCOND_TIME_OF_DAY]->selectHandler(settings[MATCHCOND_TIME_OF_DAY]);
    // The list has two items, so a step from item 1 wraps to 0.
    EXPECT_EQ(Item(MATCHCOND_TIME_OF_DAY), 0);
}

TEST_F(MatchCondTest, TheOpeningKitsAreTheFirstCombinationWithoutAClash)
{
    // Shirt colour pairs: home first, away first, home second, away second.
    const struct {
        // One shared colour is enough for a clash. The order tried is first-first, first-second,
        // second-first, second-second. In the third case home first {7, 4} meets 7 in away first
        // and 4 in away second, so 9 against 7 is taken, although 9 against 4 would do as well. If
        // all four clash, the first strips are kept.
        int shirts[8];
        int kits;
    } cases[] = {
        {{7, 7, 3, 3, 9, 9, 4, 4}, MATCHCOND_KITS_FIRST_FIRST},   // nothing clashes
        {{7, 7, 7, 3, 9, 9, 4, 4}, MATCHCOND_KITS_FIRST_SECOND},  // the first kits share a colour
        {{7, 4, 7, 7, 9, 9, 4, 4}, MATCHCOND_KITS_SECOND_FIRST},  // home first clashes with both
        {{7, 5, 7, 7, 7, 7, 5, 5}, MATCHCOND_KITS_SECOND_SECOND}, // only the second kits differ
        {{7, 7, 7, 7, 7, 7, 7, 7}, MATCHCOND_KITS_FIRST_FIRST},   // everything clashes
    };
    for (const auto &c : cases) {
        SetKits(c.shirts);
        EXPECT_EQ(MatchCond_DefaultKits(), c.kits) << c.shirts[0] << c.shirts[2] << c.shirts[4] << c.shirts[6];
    }
    // Read before any Open, so entering the screen is not what set the two clubs.
    EXPECT_EQ(MatchInfo_GetHomeClub(), TestWorld_Club(0));
    EXPECT_EQ(MatchInfo_GetAwayClub(), TestWorld_Club(1));
    const int clash[8] = {7, 7, 7, 7, 9, 9, 4, 4};
    SetKits(clash);
    Open();
    EXPECT_EQ(Item(MATCHCOND_KITS), MATCHCOND_KITS_FIRST_SECOND);
    EXPECT_STREQ(settings[MATCHCOND_KITS]->items[Item(MATCHCOND_KITS)], Language_GetString("H&A", LANGUAGE_FRONTEND));
}

TEST_F(MatchCondTest, DoneWritesTheChoicesAndOpensTheSquadScreen)
{
    // The item cannot be read as one bit for each side: 1 puts both sides in kit 1, 2 gives home 0
    // and away 1, and 3 the reverse.
    const struct {
        int kits, home, away;
    } kitCases[] = {{0, 0, 0}, {1, 1, 1}, {2, 0, 1}, {3, 1, 0}};
    for (const auto &c : kitCases) {
        Open(0, 1);
        settings[MATCHCOND_KITS]->SetSelectedItem(c.kits);
        settings[MATCHCOND_STADIUM]->SetSelectedItem(7);
        settings[MATCHCOND_TIME_OF_DAY]->SetSelectedItem(1);
        settings[MATCHCOND_MATCH_LENGTH]->SetSelectedItem(2);
        settings[MATCHCOND_EXTRA_TIME]->SetSelectedItem(1);
        MatchCond_OnDone(nullptr);
        const FrontEndMatchChoices *m = FrontEnd_GetSideChoices();
        EXPECT_EQ(m->homeKit, c.home) << c.kits;
        EXPECT_EQ(m->awayKit, c.away) << c.kits;
        EXPECT_EQ(m->stadium, 7);
        EXPECT_EQ(m->timeOfDay, 1);
        EXPECT_EQ(m->matchLength, 2);
        EXPECT_EQ(m->extraTime, 1);
        EXPECT_EQ(MatchCond_IsPreviewDrawing(), 0);
        EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("SquadSelect"));
        // The origin 1 given to Open has to come out again here, which shows that "DONE" passes
        // the context on to the squad screen.
        const int32_t *options = SquadSelect_GetOptions();
        EXPECT_EQ(options[SQUADSELECT_OPT_IN_MATCH], 0);
        EXPECT_EQ(options[SQUADSELECT_OPT_ORIGIN], 1);
        EXPECT_EQ(options[SQUADSELECT_OPT_DISPLAY], 0);
        EXPECT_EQ(options[SQUADSELECT_OPT_OPENED], 0);
        // Two pops, one for the squad screen and one for the conditions, so the next round opens
        // on the same stack as this one.
        ScreenStack_Pop(1);
        ScreenStack_Pop(1);
    }
}

TEST_F(MatchCondTest, ThePitchKindComesFromTheSurfaceOrTheCondition)
{
    FrontEnd_UnlockAll();
    // Snow is chosen for "DONE" below, so its unlock word must be set; a locked choice would hold
    // the screen back.
    SetWord(FrontEnd_GetProgressBlock(), kSnowUnlock, 1);
    const struct {
        // Snow gives 3 though the pitch is dry, and carpet 7 though it is wet, so there the
        // surface decides. On grass the condition decides: random 0, wet 1, soaked 2.
        int surface, pitch, kind;
    } cases[] = {
        {SURFACE_SNOW, PITCHCOND_DRY, 3},    {SURFACE_GRASS, PITCHCOND_SOAKED, 2}, {SURFACE_GRASS, PITCHCOND_RANDOM, 0},
        {SURFACE_GRASS, PITCHCOND_WET, 1},   {SURFACE_CARPET, PITCHCOND_WET, 7},
    };
    for (const auto &c : cases) EXPECT_EQ(MatchCond_PitchKind(c.surface, c.pitch), c.kind);
    Open();
    settings[MATCHCOND_SURFACE]->SetSelectedItem(SURFACE_SNOW);
    MatchCond_OnDone(nullptr);
    // The surface handed on is the pitch kind, 3 for snow, and not the item number of the setting.
    // The chosen condition travels separately in pitch.
    EXPECT_EQ(FrontEnd_GetSideChoices()->surface, 3);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("SquadSelect"));
    // Returns to the same conditions screen, whose gadgets are still filled, so the second choice
    // needs no new Open.
    ScreenStack_Pop(1);
    settings[MATCHCOND_SURFACE]->SetSelectedItem(SURFACE_GRASS);
    settings[MATCHCOND_PITCH]->SetSelectedItem(PITCHCOND_SOAKED);
    MatchCond_OnDone(nullptr);
    EXPECT_EQ(FrontEnd_GetSideChoices()->surface, 2);
    EXPECT_EQ(FrontEnd_GetSideChoices()->pitch, PITCHCOND_SOAKED);
}

TEST_F(MatchCondTest, ALockedBallShowsItsLockAndBlocksTheMatch)
{
    Open();
    // The lock boxes are brought up to date by OnFrame, so it is called after each change and
    // before they are looked at.
    MatchCond_OnFrame(screen);
    EXPECT_TRUE(ballLock->IsHidden());
    EXPECT_TRUE(surfaceLock->IsHidden());
    settings[MATCHCOND_BALL]->SetSelectedItem(1); // "BALL_5", not unlocked
    MatchCond_OnFrame(screen);
    EXPECT_FALSE(ballLock->IsHidden());
    EXPECT_TRUE(surfaceLock->IsHidden());
    MatchCond_OnDone(nullptr);
    // The popup opens over the conditions, so the current screen must still be this one and not
    // the squad screen.
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("MatchCond"));
    ASSERT_TRUE(screen->HasPopup());
    PanelItem *popup = screen->GetPortPanel(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->resultKind, MATCHCOND_POPUP_UNLOCK);
    ScreenStack_Pop(1);
    // Closing it brings the settings back with the focus on the kits.
    MatchCond_OnPopupResult(screen, MATCHCOND_POPUP_UNLOCK, 1);
    Panel *conds = screen->FindPanel("CondsSel");
    // Port 0 must hold the settings panel again in place of the popup, or the player could not
    // reach the settings any more.
    EXPECT_EQ(screen->GetPortPanelRecord(0), conds);
    EXPECT_EQ(conds->GetFocused(), settings[MATCHCOND_KITS]);
    EXPECT_EQ(MatchCond_IsPreviewDrawing(), 1);
    // Unlocked, the same ball goes through.
    SetWord(FrontEnd_GetProgressBlock(), kBall5Unlock, 1);
    MatchCond_OnFrame(screen);
    EXPECT_TRUE(ballLock->IsHidden());
    // A locked surface shows its own lock.
    settings[MATCHCOND_SURFACE]->SetSelectedItem(SURFACE_SNOW);
    MatchCond_OnFrame(screen);
    EXPECT_FALSE(surfaceLock->IsHidden());
}

TEST_F(MatchCondTest, AvailabilityReadsTheProgressWords)
{
    // Byte offsets into the progress block, indexed by item. The 0 for ball 3 is a real offset,
    // the block's first word; the zeros at index 0 are unused, since the loop starts at 1.
    const int ballWords[] = {0, 484, 252, 0, 732, 1092};
    const int surfaceWords[] = {0, 724, 20, 244, 128, 1084};
    Open();
    for (int item = 1; item < 6; item++) {
        // Cleared on each pass, so a word set for an earlier item cannot open this one.
        FrontEnd_ResetRewards();
        EXPECT_EQ(MatchCond_IsBallAvailable(item), 0) << item;
        EXPECT_EQ(MatchCond_IsSurfaceAvailable(item), 0) << item;
        SetWord(FrontEnd_GetProgressBlock(), ballWords[item], 1);
        EXPECT_EQ(MatchCond_IsBallAvailable(item), 1) << item;
        // A word of 7 opens the surface just as 1 opens the ball, so the check is not for exactly
        // 1.
        SetWord(FrontEnd_GetProgressBlock(), surfaceWords[item], 7);
        EXPECT_EQ(MatchCond_IsSurfaceAvailable(item), 1) << item;
    }
    // Item 0 needs no word. Outside the list the two checks differ: ball 6 counts as locked,
    // surface -1 as available.
    EXPECT_EQ(MatchCond_IsBallAvailable(0), 1);
    EXPECT_EQ(MatchCond_IsBallAvailable(6), 0);
    EXPECT_EQ(MatchCond_IsSurfaceAvailable(-1), 1);
}

TEST_F(MatchCondTest, RandomNeverPicksALockedBallNorChangesAFixedSetting)
{
    // The word at 252 opens ball item 2, which leaves 0 and 2 as the only balls that may be drawn.
    SetWord(FrontEnd_GetProgressBlock(), 252, 1); // "BALL_3" only
    StartCompetition(COMPETITION_LEAGUE, 1, 2);
    Open(2);
    // With a single item, index 0 is the only valid choice for the stadium, whatever is drawn.
    ASSERT_EQ(settings[MATCHCOND_STADIUM]->GetItemCount(), 1);
    const int surface = Item(MATCHCOND_SURFACE);
    bool sawBall3 = false;
    for (int i = 0; i < 200; i++) {
        MatchCond_OnRandom(nullptr);
        const int ball = Item(MATCHCOND_BALL);
        EXPECT_TRUE(ball == 0 || ball == 2) << ball;
        sawBall3 = sawBall3 || ball == 2;
        EXPECT_EQ(Item(MATCHCOND_STADIUM), 0);
        EXPECT_EQ(Item(MATCHCOND_EXTRA_TIME), 0);
        EXPECT_EQ(Item(MATCHCOND_SURFACE), surface);
    }
    // Shows that the unlocked ball was really drawn; without this the loop would also pass if the
    // ball never left item 0.
    EXPECT_TRUE(sawBall3);
    // One named setting alone; a disabled one stays.
    MatchCond_RandomiseSetting("Stadium");
    EXPECT_EQ(Item(MATCHCOND_STADIUM), 0);
}

TEST_F(MatchCondTest, APresetCompetitionFixesItsSettingsAndTheirLook)
{
    StartCompetition(COMPETITION_LEAGUE, 1, MATCHCOND_DISPLAY_PRESET);
    Open(MATCHCOND_DISPLAY_PRESET);
    // These four settings are fixed by a preset competition, and the four in the next loop stay
    // free; together they make up all eight.
    for (int s : {MATCHCOND_STADIUM, MATCHCOND_PITCH, MATCHCOND_MATCH_LENGTH, MATCHCOND_EXTRA_TIME}) {
        EXPECT_EQ(settings[s]->GetItemCount(), 1) << kNames[s];
        EXPECT_TRUE(settings[s]->IsDisabled()) << kNames[s];
        EXPECT_TRUE(boxes[s]->IsHidden()) << kNames[s];
        EXPECT_EQ(settings[s]->textColour, MATCHCOND_LOCK_TEXT) << kNames[s];
        EXPECT_EQ(MatchCond_IsFixed(s), 1);
    }
    EXPECT_STREQ(settings[MATCHCOND_MATCH_LENGTH]->items[0], Language_GetString("LENGTH5", LANGUAGE_FRONTEND));
    EXPECT_STREQ(settings[MATCHCOND_EXTRA_TIME]->items[0], Language_GetString("EXT_NONE", LANGUAGE_FRONTEND));
    for (int s : {MATCHCOND_KITS, MATCHCOND_SURFACE, MATCHCOND_TIME_OF_DAY, MATCHCOND_BALL}) {
        EXPECT_FALSE(settings[s]->IsDisabled()) << kNames[s];
        EXPECT_EQ(settings[s]->textColour, 0xFFFFFFFFu) << kNames[s];
    }
    // Fixed colours: item colour 2 brightened, colour 1 with less alpha.
    const uint32_t c2 = FrontEnd_GetMenuColour2(), c1 = FrontEnd_GetMenuColour1();
    // The alpha byte is kept and the three colour bytes are stepped one by one. Clamping each
    // keeps an overflow from carrying into its neighbour.
    uint32_t bright = c2 & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
        bright |= (uint32_t)MatchCond_StepChannel((int)((c2 >> shift) & 0xFF), MATCHCOND_LOCK_BRIGHTEN) << shift;
    EXPECT_EQ(settings[MATCHCOND_PITCH]->itemBoxColour, bright);
    const int alpha = (int)(c1 >> 24);
    // Alpha drops by 100 but stops at 0: 255 becomes 155, and 60 becomes 0.
    EXPECT_EQ(settings[MATCHCOND_PITCH]->colour >> 24, (uint32_t)(alpha < 100 ? 0 : alpha - 100));
    // Down links run over the free settings only: kits, surface, time of day, ball.
    EXPECT_EQ(settings[MATCHCOND_KITS]->downId, settings[MATCHCOND_SURFACE]->id);
    // SetUp linked surface to pitch. As pitch is now disabled, the link has to jump over it, or
    // the focus would land on a setting that cannot be changed.
    EXPECT_EQ(settings[MATCHCOND_SURFACE]->downId, settings[MATCHCOND_TIME_OF_DAY]->id);
    EXPECT_EQ(settings[MATCHCOND_TIME_OF_DAY]->downId, settings[MATCHCOND_BALL]->id);
    // The last free setting keeps its scripted neighbour (none here).
    EXPECT_EQ(settings[MATCHCOND_BALL]->downId, 0u);
}

TEST_F(MatchCondTest, ColourChannelsAreClamped)
{
    // Both ends are held: 240 + 30 = 270 gives 255, and 10 - 30 = -20 gives 0.
    const struct {
        int channel, offset, out;
    } cases[] = {{0, 30, 30}, {240, 30, 255}, {255, 30, 255}, {10, -30, 0}, {100, 0, 100}};
    for (const auto &c : cases) EXPECT_EQ(MatchCond_StepChannel(c.channel, c.offset), c.out);
}

TEST_F(MatchCondTest, TheCupExtraTimeRule)
{
    // A league never plays extra time.
    StartCompetition(COMPETITION_LEAGUE, 1, 2);
    EXPECT_EQ(MatchCond_CompetitionExtraTime(), 0);
    Competition_Reset();

    StartCompetition(COMPETITION_CUP, 1, 2);
    Competition_SetLegs(1);
    EXPECT_EQ(MatchCond_CompetitionExtraTime(), 1); // one leg, knockout only
    Open(2);
    // In a cup the setting keeps both items but is disabled: the rule picks the item and the
    // player cannot change it. A preset league shows a single item instead.
    EXPECT_EQ(settings[MATCHCOND_EXTRA_TIME]->GetItemCount(), 2);
    EXPECT_TRUE(settings[MATCHCOND_EXTRA_TIME]->IsDisabled());
    EXPECT_EQ(Item(MATCHCOND_EXTRA_TIME), 1);

    // Two legs: only a second leg after a level first leg.
    Competition_SetLegs(2);
    ASSERT_EQ(Competition_InitRounds(2), 1);
    uint8_t *first = Competition_GetRound(0), *second = Competition_GetRound(1);
    // The same two clubs meet twice with home and away swapped, which makes the rounds two legs of
    // one tie.
    ASSERT_EQ(Competition_AddFixture(first, TestWorld_Club(1), TestWorld_Club(0)), 1);
    ASSERT_EQ(Competition_AddFixture(second, TestWorld_Club(0), TestWorld_Club(1)), 1);
    first[ROUND_BYTE_KIND] = second[ROUND_BYTE_KIND] = ROUND_CUP;
    first[ROUND_BYTE_STAGE] = second[ROUND_BYTE_STAGE] = STAGE_FINAL;
    first[ROUND_BYTE_LEG] = LEG_FIRST;
    second[ROUND_BYTE_LEG] = LEG_SECOND;
    EXPECT_EQ(MatchCond_CompetitionExtraTime(), 0); // the first leg is next
    uint8_t *firstFixture = Competition_GetRoundFixture(first, 0);
    // A score in the first fixture makes the second leg the next match. At 2-2 the tie is level
    // and extra time is on; at 2-1 it is off.
    firstFixture[FIXTURE_HOME_GOALS] = 2, firstFixture[FIXTURE_AWAY_GOALS] = 2;
    EXPECT_EQ(MatchCond_CompetitionExtraTime(), 1);
    firstFixture[FIXTURE_AWAY_GOALS] = 1;
    EXPECT_EQ(MatchCond_CompetitionExtraTime(), 0);
}

TEST_F(MatchCondTest, TheCompetitionPitchFollowsTheSeasonAndTheFixture)
{
    StartCompetition(COMPETITION_LEAGUE, 1, MATCHCOND_DISPLAY_PRESET);
    const float w = MatchCond_GroupWeight(WorldDb_GetClubGroup(TestWorld_Club(0)));
    // For the lambda below: if kind + stage + ids is 250 and r is 1, it gives (1000 + 1 - 50) %
    // 100 = 51, and 250 + 51 = 301 leaves 1. The 1000 keeps the unsigned subtraction from going
    // below zero.
    const uint32_t ids = (uint32_t)TestWorld_Club(0) + (uint32_t)TestWorld_Club(1);
    // Stadium s for which d = kind + stage + s + ids leaves r = d mod 100.
    auto stadiumFor = [&](int kind, int stage, uint32_t r) { return (int)((1000u + r - (kind + stage + ids) % 100) % 100); };
    // The pitch is dry unless r is below f x w x 100, so a factor of 0 is dry even for r = 0.
    // Otherwise the parity of d chooses wet or soaked; r has the same parity, since 100 is even.
    const struct {
        int rounds, at, r;
        const char *pitch;
    } cases[] = {
        {4, 0, 0, "DRY"},    // the first round: season factor 0
        {4, 2, 0, "WET"},    // the middle: factor 1, d even
        {4, 2, 1, "SOAKED"}, // d odd
        {4, 2, 99, "DRY"},   // r above f x w x 100
        {4, 3, 0, "WET"},    // the last of four: factor 1/2
    };
    for (const auto &c : cases) {
        MakeRounds(c.rounds, c.at, ROUND_LEAGUE, STAGE_LEAGUE_WEEK);
        const int s = stadiumFor(ROUND_LEAGUE, STAGE_LEAGUE_WEEK, (uint32_t)c.r);
        EXPECT_STREQ(MatchCond_CompetitionPitch(s), c.pitch) << c.at << " " << c.r;
    }
    // The last of n rounds: f = 2/n, so r just under f x w x 100 is wet, at it dry.
    MakeRounds(4, 3, ROUND_LEAGUE, STAGE_LEAGUE_WEEK);
    // With w = 0.5 the limit is 0.5 x 0.5 x 100 = 25, so r = 24 must not be dry and r = 26 must
    // be. The limit itself is left out, so rounding in the float product cannot decide the result.
    const int edge = (int)(0.5f * w * 100.0f);
    int s = stadiumFor(ROUND_LEAGUE, STAGE_LEAGUE_WEEK, (uint32_t)(edge - 1));
    EXPECT_STRNE(MatchCond_CompetitionPitch(s), "DRY");
    s = stadiumFor(ROUND_LEAGUE, STAGE_LEAGUE_WEEK, (uint32_t)(edge + 1));
    EXPECT_STREQ(MatchCond_CompetitionPitch(s), "DRY");
    // Group weights, and the half weight of a club outside the ten groups.
    const float weights[] = {0.6f, 0.6f, 0.6f, 0.5f, 0.4f, 0.5f, 0.6f, 0.4f, 0.5f, 0.5f};
    for (int g = 0; g < 10; g++) EXPECT_FLOAT_EQ(MatchCond_GroupWeight(g), weights[g]);
    EXPECT_FLOAT_EQ(MatchCond_GroupWeight(-1), 0.5f);
    EXPECT_FLOAT_EQ(MatchCond_GroupWeight(10), 0.5f);
}

TEST_F(MatchCondTest, DoneInACompetitionHandsOnTheFixturesStadiumAndPitch)
{
    StartCompetition(COMPETITION_LEAGUE, 1, MATCHCOND_DISPLAY_PRESET);
    uint8_t *round = MakeRounds(2, 1, ROUND_LEAGUE, STAGE_LEAGUE_WEEK);
    // The expected stadium and pitch are worked out here and not written down, because they depend
    // on the club ids of the test world.
    const int32_t stadium = WorldDb_GetFixtureStadium(round, Competition_GetRoundFixture(round, 0));
    Open(MATCHCOND_DISPLAY_PRESET);
    char key[24];
    // The text keys count from 1 and the stadium numbers from 0, so stadium 6 is shown as
    // STADIUM7.
    std::snprintf(key, sizeof key, "STADIUM%d", (int)stadium + 1);
    EXPECT_STREQ(settings[MATCHCOND_STADIUM]->items[0], Language_GetString(key, LANGUAGE_FRONTEND));
    const char *pitch = MatchCond_CompetitionPitch((int)stadium);
    // The condition comes as text but is handed on as a number; whatever is neither wet nor soaked
    // counts as dry.
    const int expected = !std::strcmp(pitch, "WET") ? PITCHCOND_WET : !std::strcmp(pitch, "SOAKED") ? PITCHCOND_SOAKED : PITCHCOND_DRY;
    MatchCond_OnDone(nullptr);
    // The fixed setting has one item, so its index is 0 for any stadium. "DONE" must therefore
    // hand on the fixture's own number and not the index.
    EXPECT_EQ(FrontEnd_GetSideChoices()->stadium, stadium);
    EXPECT_EQ(FrontEnd_GetSideChoices()->pitch, expected);
    EXPECT_EQ(FrontEnd_GetSideChoices()->extraTime, 0);
    EXPECT_EQ(SquadSelect_GetOptions()[SQUADSELECT_OPT_DISPLAY], MATCHCOND_DISPLAY_PRESET);
}

TEST_F(MatchCondTest, BackLeavesAndTheLeavePopupPops)
{
    Open();
    EXPECT_EQ(MatchCond_InputFilter(screen, 0, SCREENINPUT_SELECT), 1);
    // The 0 says that back is swallowed: the filter leaves the screen itself and passes nothing
    // on.
    EXPECT_EQ(MatchCond_InputFilter(screen, 0, SCREENINPUT_BACK), 0);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("Base"));
    Open();
    // Of the popup's results only 1 leaves; 2 keeps the conditions open.
    MatchCond_OnPopupResult(screen, MATCHCOND_POPUP_LEAVE, 2);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("MatchCond"));
    MatchCond_OnPopupResult(screen, MATCHCOND_POPUP_LEAVE, 1);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("Base"));
    // Leaving clears the preview.
    MatchCond_OnExit(screen);
    EXPECT_EQ(MatchCond_IsPreviewDrawing(), 0);
}

TEST_F(MatchCondTest, TheContextKeepsItsWordsAndTheOrigin)
{
    // Six different values, so a word read from the wrong place would show.
    const int32_t words[MATCHCOND_CONTEXT_WORDS] = {1, 2, 3, 4, 5, 6};
    MatchCond_SetContext(words);
    // GetCompetition reads the fourth word, the same one that SetCompetition writes and that the
    // context calls the origin.
    EXPECT_EQ(MatchCond_GetCompetition(), 4);
    MatchCond_SetCompetition(1);
    EXPECT_EQ(MatchCond_GetContext()[MATCHCOND_CTX_ORIGIN], 1);
    EXPECT_EQ(MatchCond_GetContext()[MATCHCOND_CTX_DISPLAY], 5);
}

} // namespace
