// The friendly's match day as a player meets it, through the game's own
// start on the offscreen GL device: a friendly set up as the team choice
// and the controller choice leave it (the keyboard on the home side, the
// away side the computer's), then by the keyboard: the match conditions
// ("NIGHT", "H&A", "DONE"), the squad screen (the home side confirms), the
// pre-match screen, the match load back to the overlay, and the match
// running with the home side's man steered; then the pause key's menu with
// the minute and score, its match options left unchanged, and its
// "CONTINUE", the statistics at half time
// answered "No" to the replay question, and at full time the result's
// "CONTINUE" back to the main menu with no competition left (the clock is
// moved to the end of each half, as the tweak page's "End Period" does).
// Each screen's frame and the first match frames are read back and looked
// at.
#include "Core/scene/Camera.h"
#include "Core/text/Language.h"
#include "game/actions/ManAction.h"
#include "game/control/ActiveMan.h"
#include "game/control/PadInput.h"
#include "game/control/PadSlot.h"
#include "game/characters/Kit.h"
#include "game/characters/Man.h"
#include "game/data/Competition.h"
#include "game/data/GameData.h"
#include "game/data/MatchInfo.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchHost.h"
#include "game/match/MatchPhase.h"
#include "game/match/TeamStats.h"
#include "game/presentation/Presentation.h"
#include "game/screens/FePreview.h"
#include "game/screens/Friendly.h"
#include "game/screens/InMatch.h"
#include "game/screens/MatchCond.h"
#include "game/screens/MatchStats.h"
#include "game/screens/SquadSelect.h"
#include "game/shell/MatchFlow.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/SettingButton.h"
#include "game/ui/menu/PadMap.h"
#include "platform/input/InputKeys.h"
#include "tests/support/GlFixture.h"
#include "tests/support/GlFrontEndRun.h"
#include "tests/support/ScriptedPads.h"
#include "tests/support/TestPaths.h"

#include "game/match/SetPieceState.h"
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The keyboard is port 0.
constexpr int kPort = 0;
constexpr const char *kMissing = "!!String Not Found!!";

const char *Current()
{
    Screen *s = ScreenStack_GetCurrentScreen();
    return s ? s->name : "";
}

double Lit(const std::vector<uint32_t> &px)
{
    size_t lit = 0;
    for (uint32_t p : px) lit += (p & 0xFFFFFFu) != 0;
    return px.empty() ? 0.0 : (double)lit / (double)px.size();
}

// The overlay's score panel as placed for the score: the home club's name
// between the box's left edge and the score, the away club's between the
// score and the box's right edge.
void ExpectClubNamesInScoreBox(Screen *overlay)
{
    Gadget *box = overlay->FindPanelGadget("ScorePan", "Box");
    Gadget *score = overlay->FindPanelGadget("ScorePan", "Score");
    TextBox *home = dynamic_cast<TextBox *>(overlay->FindPanelGadget("ScorePan", "Team1"));
    TextBox *away = dynamic_cast<TextBox *>(overlay->FindPanelGadget("ScorePan", "Team2"));
    ASSERT_TRUE(box && score && home && away);
    float x = 0.0f, y = 0.0f;
    uint32_t flags = 0;
    home->GetTextPosition(0.0f, 0.0f, &x, &y, &flags);
    const float homeWidth = TextBox_MeasureFont(home->GetFontRecord(), home->GetDisplayText());
    EXPECT_GT(homeWidth, 0.0f);
    EXPECT_GE(x, box->x) << home->GetText();
    EXPECT_LE(x + homeWidth, score->x) << home->GetText();
    away->GetTextPosition(0.0f, 0.0f, &x, &y, &flags);
    const float awayWidth = TextBox_MeasureFont(away->GetFontRecord(), away->GetDisplayText());
    EXPECT_GT(awayWidth, 0.0f);
    // Right-justified: printed to the left of x.
    EXPECT_GE(x - awayWidth, score->x + score->width) << away->GetText();
    EXPECT_LE(x, box->x + box->width) << away->GetText();
}

void ExpectNoMissingTexts(Screen *s)
{
    for (int i = 0; i < s->panelRecordCount; i++) {
        Panel *p = s->panels[i];
        for (int g = 0; g < p->gadgetCount; g++) {
            TextBox *t = dynamic_cast<TextBox *>(p->gadgets[g]);
            if (t && t->GetText() && !t->IsHidden()) {
                EXPECT_STRNE(t->GetText(), kMissing) << s->name << " " << p->name;
            }
            if (SettingButton *b = dynamic_cast<SettingButton *>(p->gadgets[g])) {
                for (int k = 0; k < b->GetItemCount(); k++) EXPECT_STRNE(b->items[k], kMissing) << s->name << " " << p->name;
            }
        }
    }
}

// Both preview footballers stand on the frame in the strips the kit
// combination gives (home first, away second for "H&A"): each one's chest,
// seen by his row's camera, lands in a colour unlike the screen 40 pixels
// beside him, outside the settings panel.
void ExpectPreviewKits(Screen *s, const std::vector<uint32_t> &px, int combination)
{
    Panel *settings = s->FindPanel("CondsSel");
    ASSERT_NE(settings, nullptr);
    float right, left, bottom, top;
    settings->GetContentBounds(&right, &left, &bottom, &top);
    const int homeFirst = combination == MATCHCOND_KITS_FIRST_FIRST || combination == MATCHCOND_KITS_FIRST_SECOND;
    const int awayFirst = combination == MATCHCOND_KITS_FIRST_FIRST || combination == MATCHCOND_KITS_SECOND_FIRST;
    const int strips[2] = {homeFirst, awayFirst};
    const int w = (int)GlFixture_Width(), h = (int)GlFixture_Height();
    for (int row = 0; row < 2; row++) {
        Man *man = FePreview_GetModel(row);
        ASSERT_TRUE(man && Man_GetKit(man)) << row;
        EXPECT_EQ(Man_GetKit(man)->strip, strips[row]) << row;
        CameraRecord *camera = FePreview_GetCameraRecord(row);
        ASSERT_NE(camera, nullptr) << row;
        const Vector4 chest{0.0f, 1.3f, 0.0f, 1.0f};
        Vector4 at;
        Camera_ProjectToScreen(camera, &at, &chest);
        // Home on the left of the settings, away on their right.
        EXPECT_TRUE(row == 0 ? at.x < left : at.x > right) << "row " << row << " at " << at.x;
        const int x = (int)at.x * w / 640, y = (int)at.y * h / 480, side = 40 * w / 640;
        const int besideX = row == 0 ? x - side : x + side;
        ASSERT_TRUE(besideX >= 0 && besideX < w && y >= 0 && y < h) << "row " << row << " at " << at.x << ", " << at.y;
        EXPECT_NE(px[(size_t)y * (size_t)w + (size_t)x] & 0xFFFFFFu, px[(size_t)y * (size_t)w + (size_t)besideX] & 0xFFFFFFu)
            << "row " << row;
    }
}

// The footer's buttons and the key texts beside them do not overlap.
void ExpectFooterClear(Screen *s)
{
    Panel *bar = s->FindPanel("Tooltip");
    ASSERT_NE(bar, nullptr);
    for (int g = 0; g < bar->gadgetCount; g++) {
        TextBox *t = dynamic_cast<TextBox *>(bar->gadgets[g]);
        if (!t || dynamic_cast<SelectableButton *>(t) || t->IsHidden() || !t->GetText() || !t->GetText()[0]) continue;
        for (const char *name : {"T0", "T1", "T2", "T3"}) {
            Gadget *b = bar->FindGadget(name);
            if (!b || b->IsHidden()) continue;
            EXPECT_TRUE(t->x + t->textWidth <= b->x || b->x + b->width <= t->x)
                << "\"" << t->GetText() << "\" at " << t->x << ".." << t->x + t->textWidth << " under " << name;
        }
    }
}

void Save(const char *name)
{
    if (::testing::Test::HasFailure() || getenv("TW_SAVE_FE_GRABS"))
        GlFixture_SaveBitmap(TestPaths_BuildFile(std::string("test-output/") + name));
}

// The friendly as "DONE" on the team choice and the controller choice leave
// it: a single match, the home side on the pad's port, the away side the
// computer's; then the match conditions.
void SetUpFriendly()
{
    const int32_t home = FRIENDLY_DEFAULT_HOME, away = FRIENDLY_DEFAULT_AWAY;
    CompetitionRules rules;
    Competition_InitRules(&rules);
    rules.kind = COMPETITION_SINGLE_MATCH;
    rules.teamCount = 2;
    rules.legs = 1;
    rules.groupCount = 1;
    rules.teams[0] = CompetitionRulesTeam{home, 1};
    rules.teams[1] = CompetitionRulesTeam{away, 1};
    rules.displayType = 0;
    Competition_Start(GameData::GetCompetition(), &rules);
    Competition_DestroyRules(&rules);
    GameData::GetCompetition()->rules.nextHumanClub = home;
    FrontEnd_SetSideTeam(0, home);
    FrontEnd_SetSideTeam(1, away);
    FrontEnd_SetSideControl(0, 1);
    FrontEnd_SetSideControl(1, 0);
    FrontEnd_SetSidePlayerPort(0, 0, kPort);
    FrontEnd_SetSidePlayerPort(0, 1, -1);
    FrontEnd_SetSidePlayerPort(1, 0, -1);
    FrontEnd_SetSidePlayerPort(1, 1, -1);
    for (int p = 0; p < 4; p++) PadMap_SetPortInUse(p, p == kPort);
    const int32_t context[MATCHCOND_CONTEXT_WORDS] = {0, 0, 0, 0, 0, 0};
    MatchCond_SetContext(context);
    ScreenStack_Push("MatchCond");
}

TEST(MatchDayWalkGl, MatchConditionsToAMatchByKeyboard)
{
    enum Step {
        WAIT_START, CONDITIONS, KITS, NIGHT, DONE, SQUADS, PREMATCH, LOADING, RUNNING,
        PAUSE, PAUSED, TO_OPTIONS, OPTIONS, BACK_TO_PAUSE, RESUMED, HALF_TIME, SECOND_HALF, FULL_TIME, MAIN_MENU, FINISHED
    };
    int step = WAIT_START, wait = 0, settled = 0, matchFrames = 0, steered = 0, inPlay = 0;
    int32_t clockStart = -1, clockLast = -1, clockAtPause = -1;
    bool sawPreMatch = false, sawHalfTimeStats = false, sawResult = false, askedReplay = false;
    bool sawScorePanel = false;
    int scorePanelFrames = 0;
    std::vector<uint32_t> previous;
    auto press = [&](std::initializer_list<int> keys) {
        GlFrontEndRun_HoldKeys(keys);
        wait = 1;
        settled = 0;
    };
    auto look = [&](const char *grab) {
        const std::vector<uint32_t> px = GlFixture_ReadBackBuffer();
        EXPECT_GT(Lit(px), 0.2) << Current();
        EXPECT_NE(px, previous) << Current();
        previous = px;
        Save(grab);
    };
    auto focus = [&](Screen *s, const char *panel, const char *gadget) {
        Panel *p = s->FindPanel(panel);
        EXPECT_NE(p, nullptr) << panel;
        if (!p) return false;
        EXPECT_EQ(s->SetPortPanel(p, kPort), 0);
        p->SetFocus(p->FindGadget(gadget));
        return true;
    };
    std::string error;
    GlFrontEndRun_UseKeyboard();
    GlFrontEndRunResult r = GlFrontEndRun_Play(9000, [&](int, int after) {
        if (!after) {
            if (wait == 1) {
                wait = 2;
            } else if (wait == 2) {
                GlFrontEndRun_HoldKeys({});
                wait = 0;
            }
            return true;
        }
        if (step == RUNNING) {
            if (MatchFlow_GetState() != MATCHFLOW_MATCH_RUNNING) return ++matchFrames < 1500;
            if (clockStart < 0) {
                clockStart = MatchClock_GetElapsedMs();
                look("walk-match.bmp");
                // The arrow held from here on.
                GlFrontEndRun_HoldKeys({KEY_RIGHT});
            }
            clockLast = MatchClock_GetElapsedMs();
            matchFrames++;
            // The side's kick-off waits for its shoot or pass key: tapped now
            // and then while it stands (Z and X, the default keyboard's).
            if (SetPieceState_IsInProgress() && PadInput_IsSetPiecePad(kPort))
                GlFrontEndRun_HoldKeys(matchFrames % 10 < 5 ? std::initializer_list<int>{KEY_RIGHT, KEY_Z, KEY_X}
                                                            : std::initializer_list<int>{KEY_RIGHT});
            else
                GlFrontEndRun_HoldKeys({KEY_RIGHT});
            if (PadSlot_GetTeam(kPort) == 0 && MatchPhase_GetState() == MATCHSTATE_IN_PLAY) {
                inPlay++;
                const int man = ActiveMan_GetManOrNone(0, 0);
                if (man >= 0) {
                    float ex, ey;
                    PadInput_RotateForCamera(1.0f, 0.0f, &ex, &ey);
                    const Vector4 *stick = ManAction_GetStick(MatchEntities_GetMan(0, man));
                    if (std::fabs(stick->x - ex) < 1e-4f && std::fabs(stick->z + ey) < 1e-4f) steered++;
                }
            }
            if (steered >= 20) {
                GlFrontEndRun_HoldKeys({});
                step = PAUSE;
                settled = 0;
                return true;
            }
            return matchFrames < 1500;
        }
        if (step >= PAUSE) {
            ++matchFrames;
            // The score panel of a dead ball, once it has faded in.
            if (!sawScorePanel && !std::strcmp(Current(), "Dummy")) {
                Panel *pan = ScreenStack_GetCurrentScreen()->FindPanel("ScorePan");
                if (pan && pan->IsVisible() && ++scorePanelFrames > 15) {
                    sawScorePanel = true;
                    ExpectClubNamesInScoreBox(ScreenStack_GetCurrentScreen());
                    look("walk-score-panel.bmp");
                }
            }
            // The clock moved to the end of the half; once the stoppage time
            // is drawn, past it too.
            auto endHalf = [&](bool first) {
                if (MatchClock_IsFirstHalf() != (first ? 1 : 0) || MatchFlow_GetState() != MATCHFLOW_MATCH_RUNNING) return;
                const int32_t half = first ? MatchClock_GetClockLengthMs() / 2 : MatchClock_GetClockLengthMs();
                const int32_t end = half + MatchClock_GetStoppageMs() + 20;
                if (MatchClock_GetElapsedMs() < end) MatchClock_SetElapsedMs(MatchClock_GetStoppageMs() > 0 ? end : half + 20);
            };
            // The statistics screen: its bars, "CONTINUE" once it answers,
            // then "No" to the replay question.
            auto answerStats = [&](const char *grab) {
                Screen *s = ScreenStack_GetCurrentScreen();
                if (!askedReplay) {
                    if (MatchStats_GetContinueDelay() > 0 || ++settled < 15) return;
                    const char *bars[] = {"Possession",   "ShotsAttempted",  "ShotsOnTarget", "CornersWon",
                                          "OffsidesAgainst", "FoulsAgainst", "YellowCards",   "RedCards"};
                    for (const char *bar : bars) {
                        Panel *p = MatchStats_FindStatsPanel(s, bar);
                        EXPECT_TRUE(p && p->IsVisible()) << bar;
                    }
                    SelectableButton *cont = dynamic_cast<SelectableButton *>(s->FindPanelGadget("Tooltip", "T0"));
                    EXPECT_TRUE(cont && !cont->IsHidden());
                    if (cont) {
                        EXPECT_STREQ(cont->GetText(), Language_GetString("CONTINUE", LANGUAGE_FRONTEND));
                    }
                    ExpectNoMissingTexts(s);
                    look(grab);
                    press({KEY_RETURN});
                    askedReplay = true;
                    return;
                }
                PanelItem *top = ScreenStack_GetTop();
                if (!top || !top->stackedPopup || ++settled < 15) return;
                // The question's "No" has the focus.
                press({KEY_RETURN});
            };
            // The main menu is looked for while the result's Return is still
            // held too: a slow frame can carry it on to the menu's button.
            if (step == MAIN_MENU && !std::strcmp(Current(), "TestScreen")) {
                EXPECT_EQ(Competition_GetKind(), COMPETITION_NONE);
                step = FINISHED;
                return false;
            }
            if (wait) return matchFrames < 5500;
            switch (step) {
            case PAUSE:
                if (std::strcmp(Current(), "Dummy") != 0 || MatchFlow_GetState() != MATCHFLOW_MATCH_RUNNING ||
                    ++settled < 15)
                    break;
                press({KEY_ESCAPE});
                step = PAUSED;
                break;
            case PAUSED: {
                Screen *s = ScreenStack_GetCurrentScreen();
                if (std::strcmp(Current(), "PauseMen") != 0 || ScreenStack_IsCurrentScreenBusy() || ++settled < 15) break;
                const int minutes = MatchClock_ToMinutes(MatchClock_GetSeconds());
                const std::string minute = std::to_string(minutes) + (minutes == 1 ? " min" : " mins");
                const std::string score = std::to_string(TeamStats_GetGoals(0)) + " - " + std::to_string(TeamStats_GetGoals(1));
                TextBox *clock = dynamic_cast<TextBox *>(s->FindPanelGadget("ClockPan", "Clock"));
                TextBox *scoreBox = dynamic_cast<TextBox *>(s->FindPanelGadget("ScorePan", "Score"));
                EXPECT_TRUE(clock && scoreBox);
                if (clock && scoreBox) {
                    EXPECT_EQ(std::string(clock->GetText()), minute);
                    EXPECT_EQ(std::string(scoreBox->GetText()), score);
                }
                EXPECT_NE(MatchFlow_GetState(), MATCHFLOW_MATCH_RUNNING);
                ExpectNoMissingTexts(s);
                look("walk-pause.bmp");
                // "Options" is above "CONTINUE", which has the focus.
                press({KEY_UP});
                step = TO_OPTIONS;
                break;
            }
            case TO_OPTIONS:
                if (++settled < 5) break;
                press({KEY_RETURN});
                step = OPTIONS;
                break;
            case OPTIONS: {
                Screen *s = ScreenStack_GetCurrentScreen();
                if (std::strcmp(Current(), "InMatch") != 0 || ScreenStack_IsCurrentScreenBusy() || ++settled < 15) break;
                for (int row = 0; row < INMATCH_ROWS; row++) EXPECT_NE(InMatch_GetRow(row), nullptr) << row;
                ExpectNoMissingTexts(s);
                look("walk-options.bmp");
                // Nothing changed: back leaves without a question.
                press({KEY_ESCAPE});
                step = BACK_TO_PAUSE;
                break;
            }
            case BACK_TO_PAUSE:
                if (std::strcmp(Current(), "PauseMen") != 0 || ScreenStack_IsCurrentScreenBusy() || ++settled < 15) break;
                clockAtPause = MatchClock_GetElapsedMs();
                // "CONTINUE" has the focus again.
                press({KEY_RETURN});
                step = RESUMED;
                break;
            case RESUMED:
                if (std::strcmp(Current(), "Dummy") != 0 || MatchClock_GetElapsedMs() <= clockAtPause) break;
                step = HALF_TIME;
                break;
            case HALF_TIME:
                if (!std::strcmp(Current(), "MatchStats")) {
                    sawHalfTimeStats = true;
                    answerStats("walk-halftime.bmp");
                    break;
                }
                if (sawHalfTimeStats) {
                    if (std::strcmp(Current(), "Dummy") == 0 && MatchFlow_GetState() == MATCHFLOW_MATCH_RUNNING) {
                        // "No" resumed the match where it was, not from the start.
                        EXPECT_EQ(MatchClock_IsFirstHalf(), 0);
                        EXPECT_GE(MatchClock_GetElapsedMs(), MatchClock_GetClockLengthMs() / 2);
                        askedReplay = false;
                        step = SECOND_HALF;
                    }
                    break;
                }
                if (!MatchClock_IsFirstHalf()) {
                    // The break is over. The presentation director that asks
                    // for the statistics at the break is not built yet: they
                    // are shown here through the match host's own step, as
                    // the handler does when it is asked.
                    if (std::strcmp(Current(), "Dummy") == 0 && MatchFlow_GetState() == MATCHFLOW_MATCH_RUNNING &&
                        ++settled > 15) {
                        EXPECT_EQ(MatchClock_GetSeconds() / 60, 45);
                        MatchHost_Get()->showStatsScreen();
                        settled = 0;
                    }
                    break;
                }
                // With a human side the half-time interval waits for the
                // skip (the keyboard's Z).
                if (Presentation_GetScene() == PRESSCENE_HALF_TIME && Presentation_GetStepKind() == PRESSTEP_INTERVAL) {
                    if (++settled > 15) press({KEY_Z});
                    break;
                }
                endHalf(true);
                break;
            case SECOND_HALF:
                if (!std::strcmp(Current(), "MatchStats")) {
                    answerStats("walk-fulltime-stats.bmp");
                    break;
                }
                if (!std::strcmp(Current(), "MatchScore")) {
                    step = FULL_TIME;
                    settled = 0;
                    break;
                }
                endHalf(false);
                break;
            case FULL_TIME: {
                if (ScreenStack_IsCurrentScreenBusy() || ++settled < 30) break;
                Screen *s = ScreenStack_GetCurrentScreen();
                EXPECT_STREQ(Current(), "MatchScore");
                ExpectNoMissingTexts(s);
                look("walk-result.bmp");
                sawResult = true;
                press({KEY_RETURN});
                step = MAIN_MENU;
                break;
            }
            default:
                break;
            }
            return matchFrames < 5500;
        }
        Screen *s = ScreenStack_GetCurrentScreen();
        // The pre-match screen stays only while the match loads: looked at
        // on its first frame.
        if (s && !sawPreMatch && std::strcmp(Current(), "PreMatchV") == 0) {
            sawPreMatch = true;
            TextBox *title = dynamic_cast<TextBox *>(s->FindPanelGadget("PMTeams", "Title"));
            TextBox *home = dynamic_cast<TextBox *>(s->FindPanelGadget("PMTeams", "Team1"));
            TextBox *away = dynamic_cast<TextBox *>(s->FindPanelGadget("PMTeams", "Team2"));
            EXPECT_TRUE(title && home && away);
            if (title && home && away) {
                EXPECT_STREQ(title->GetText(), Language_GetString("FRIENDLY_CAPS", LANGUAGE_FRONTEND));
                EXPECT_GT(std::strlen(home->GetText()), 0u);
                EXPECT_GT(std::strlen(away->GetText()), 0u);
            }
            ExpectNoMissingTexts(s);
            look("walk-prematch.bmp");
        }
        if (!s || wait || ScreenStack_IsCurrentScreenBusy() || ++settled < 15) return true;
        switch (step) {
        case WAIT_START:
            if (std::strcmp(Current(), "StartScrn") != 0) return true;
            previous = GlFixture_ReadBackBuffer();
            SetUpFriendly();
            settled = 0;
            step = CONDITIONS;
            return true;
        case CONDITIONS: {
            EXPECT_STREQ(Current(), "MatchCond");
            look("walk-conditions.bmp");
            ExpectNoMissingTexts(s);
            for (int i = 0; i < MATCHCOND_SETTINGS; i++) {
                SettingButton *g = MatchCond_GetSetting(i);
                EXPECT_NE(g, nullptr) << i;
                if (!g) return false;
                EXPECT_FALSE(g->IsHidden()) << i;
                EXPECT_GT(g->GetItemCount(), 0) << i;
            }
            EXPECT_EQ(MatchCond_IsPreviewDrawing(), 1);
            ExpectPreviewKits(s, previous, MatchCond_GetSetting(MATCHCOND_KITS)->GetSelectedItem());
            ExpectFooterClear(s);
            EXPECT_EQ(MatchInfo_GetHomeClub(), FRIENDLY_DEFAULT_HOME);
            EXPECT_EQ(MatchInfo_GetAwayClub(), FRIENDLY_DEFAULT_AWAY);
            step = KITS;
            return true;
        }
        case KITS:
            // Right steps the kits to "H&A", then the time of day to "NIGHT".
            if (MatchCond_GetSetting(MATCHCOND_KITS)->GetSelectedItem() != MATCHCOND_KITS_FIRST_SECOND) {
                if (!focus(s, "CondsSel", "Kits")) return false;
                press({KEY_RIGHT});
                return true;
            }
            // The away footballer changes into his second kit.
            ExpectPreviewKits(s, GlFixture_ReadBackBuffer(), MATCHCOND_KITS_FIRST_SECOND);
            step = NIGHT;
            return true;
        case NIGHT:
            if (MatchCond_GetSetting(MATCHCOND_TIME_OF_DAY)->GetSelectedItem() != 1) {
                if (!focus(s, "CondsSel", "TimeOfDay")) return false;
                press({KEY_RIGHT});
                return true;
            }
            if (!focus(s, "Tooltip", "T1")) return false;
            press({KEY_RETURN});
            step = DONE;
            return true;
        case DONE: {
            EXPECT_STREQ(Current(), "SquadSelect");
            EXPECT_EQ(FrontEnd_GetSideChoices()->timeOfDay, 1);
            EXPECT_EQ(FrontEnd_GetSideChoices()->awayKit, 1);
            look("walk-squads.bmp");
            ExpectNoMissingTexts(s);
            // Both elevens on their small pitches.
            for (int side = 0; side < 2; side++) {
                Panel *pitch = s->FindPanel(side == 0 ? "PitchL" : "PitchR");
                Panel *rows = s->FindPanel(side == 0 ? "HomePlyrs" : "AwayPlyrs");
                EXPECT_TRUE(pitch && rows);
                if (!pitch || !rows) return false;
                float px = 0, py = 0, ox = 0, oy = 0;
                pitch->GetOrigin(&px, &py);
                rows->GetOrigin(&ox, &oy);
                for (int i = 0; i < SQUADSELECT_ELEVEN; i++) {
                    SelectableButton *row = SquadSelect_GetRow(side, 0, i);
                    EXPECT_NE(row, nullptr);
                    if (!row) return false;
                    EXPECT_FALSE(row->IsHidden());
                    EXPECT_GE(ox + row->x, px - 1.0f) << side << " " << i;
                    EXPECT_LE(ox + row->x, px + 300.0f) << side << " " << i;
                }
            }
            EXPECT_EQ(SquadSelect_IsSideDone(1), 1);
            // The user stands on the eleven: no port is on the confirm box's
            // panel, so its focus frame is not drawn.
            EXPECT_FALSE(s->IsPortPanel(s->FindPanel("HPlayerInfo")));
            // Return on the home confirm box.
            if (!focus(s, "HPlayerInfo", "OKBoxHome")) return false;
            press({KEY_RETURN});
            step = SQUADS;
            return true;
        }
        case SQUADS:
            EXPECT_TRUE(sawPreMatch) << Current();
            if (!sawPreMatch) return false;
            step = PREMATCH;
            return true;
        case PREMATCH:
        case LOADING:
            if (std::strcmp(Current(), "Dummy") != 0) {
                step = LOADING;
                return true;
            }
            EXPECT_EQ(MatchInfo_GetTimeOfDay(), 1);
            EXPECT_EQ(MatchInfo_GetAwayKit(), 1);
            step = RUNNING;
            return true;
        default:
            return true;
        }
    }, &error);
    ASSERT_EQ(r.engineStarted, 1) << error;
    EXPECT_EQ(step, FINISHED) << "stopped at step " << step << " on " << Current();
    EXPECT_TRUE(sawHalfTimeStats);
    EXPECT_TRUE(sawScorePanel);
    EXPECT_TRUE(sawResult);
    EXPECT_GT(clockLast, clockStart);
    EXPECT_GT(inPlay, 0);
    EXPECT_GE(steered, 20);
}

} // namespace
