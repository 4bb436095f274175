/*
 * Draws the match overlay: clock and score, goal scorers, the box at the end of a period and the
 * notes for bookings, offsides and injuries. It also takes requests for team management and opens
 * the squad screen when play allows. Dummy_Bind has to come first, since it finds the gadgets and
 * records their scripted geometry; entering and resuming both reset the panels. After that
 * Dummy_OnFrame refreshes texts and panels on the tick, while Dummy_RunManagementWatch runs from
 * the draw hook. The parts talk through one shared record: a recorded incident becomes a popup,
 * and a red card or injury then becomes a management request.
 */
#include "game/screens/Dummy.h"

#include "Core/input/Keyboard.h"
#include "Core/text/Language.h"
#include "game/control/ActiveMan.h"
#include "game/data/GameSettings.h"
#include "game/data/MatchInfo.h"
#include "game/data/MatchPlayer.h"
#include "game/data/WorldDb.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchPhase.h"
#include "game/match/SetPieceState.h"
#include "game/match/TeamStats.h"
#include "game/presentation/cutscene/Cutscene.h"
#include "game/presentation/Presentation.h"
#include "game/presentation/replay/Replay.h"
#include "game/rules/SetPieceTaker.h"
#include "game/screens/KitIcon.h"
#include "game/screens/MatchOverlay.h"
#include "game/screens/Options.h"
#include "game/screens/Penalty.h"
#include "game/screens/SquadSelect.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/TextBox.h"
#include "game/ui/menu/PadMap.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
// The order has to match PopupGadget, whose values index the gadgets found by these names.
const char *const kPopupNames[6] = {"OutOfPlayText", "OutOfPlayPlayer", "OffSideGraphic",
                                    "RedCard",       "YellowCard",      "InjuryGraphic"};
enum PopupGadget { POP_TEXT = 0, POP_PLAYER, POP_OFFSIDE, POP_RED, POP_YELLOW, POP_INJURY };

// Lives as long as the program, so fields without an initialiser start at zero or null. Those
// where zero is a real value, such as a port or a player slot, start at -1.
struct Overlay {
    Screen *screen;
    int state;
    // The port that asked for management on each side, or -1. It is kept apart from requested,
    // which is raised after a red card or injury; either one counts as a request.
    int requestPort[2] = {-1, -1};
    int requested[2];
    int managementOpen;
    // Set while the popup for a red card or injury is put up, and turned into a request only when
    // that popup goes away.
    int askManagement[2];
    int incidentKind[2] = {DUMMY_INCIDENT_NONE, DUMMY_INCIDENT_NONE};
    int incidentSlot[2] = {-1, -1};
    int last[3];
    int hasLast;
    int popupShown;
    int boxShown;
    int boxKind = DUMMY_PERIOD_NONE;
    int userReplaySeen;
    // Belongs to the two replay queries; userReplaySeen does the same job for Dummy_OnFrame, so
    // neither takes the change away from the other.
    int userReplayNoted;
    // Timing of the score panel in one dead ball: panelStarted says panelStart is valid, and
    // panelAllowed drops to 0 once the panel has had its time. Play running again resets both
    // flags.
    uint64_t panelStart;
    int panelStarted;
    int panelAllowed;
    char time[DUMMY_TEXT_CHARS];
    char score[DUMMY_TEXT_CHARS];
    char lines[2][DUMMY_SCORER_LINES][DUMMY_SCORER_LINE_CHARS];
    int lineCount[2];
    // The goals the lines were made from: a frame with the same goals
    // keeps them.
    GoalEntry built[2][DUMMY_GOALS];
    // -1 matches no real count, so the next comparison fails and the lines are made again, even
    // for a side without goals.
    int builtCount[2] = {-1, -1};
    char popupText[2][DUMMY_TEXT_CHARS];
    // Panels and gadgets, found at binding.
    Panel *clockPan, *clockPan2, *scorePan, *timePeriod, *periodBack, *blkScreen, *outOfPlay, *subs[2], *tooltip;
    TextBox *clock, *clockBox, *barScore, *panelScore, *team[2];
    Gadget *kit[2];
    Gadget *shirt[2];
    int kitFrame[2];
    TextBox *scorers[2][DUMMY_SCORER_LINES];
    TextBox *lMain, *rMain, *rSub, *lMainB, *rSubB;
    Gadget *backBoxSpr, *backBoxSprB, *backBox;
    Gadget *popup[2][6];
    // Scripted geometry.
    float sprWidth, sprHeight, backHeight, lMainX, rMainX, scoreY;
};
Overlay s;

TextBox *BoxIn(Panel *panel, const char *name)
{
    return panel ? dynamic_cast<TextBox *>(panel->FindGadget(name)) : nullptr;
}

// Gadgets that follow a named one in its panel.
Gadget *Following(Panel *panel, const char *first, int n)
{
    // An n of 0 gives the named gadget itself. Running past the end of the panel gives null.
    if (!panel) return nullptr;
    Gadget *g = panel->FindGadget(first);
    for (int i = 0; g && i < panel->gadgetCount; i++)
        if (panel->gadgets[i] == g) return i + n < panel->gadgetCount ? panel->gadgets[i + n] : nullptr;
    return nullptr;
}

// Sets the closed state directly, with no closing phase, for panels that must be gone in this
// frame.
void HideNow(Panel *panel)
{
    if (!panel) return;
    panel->state = PANELITEM_CLOSED;
    panel->skipNextOpen = 1;
}

// Can be called each frame: a panel that is already visible and not on its way out is not opened
// again.
void ShowNow(Panel *panel)
{
    if (!panel) return;
    panel->skipNextOpen = 0;
    if (!panel->IsVisible() || panel->state == PANELITEM_CLOSING || panel->state == PANELITEM_TIMED_CLOSING)
        panel->Open();
}

// A panel on its way out counts as not open, although it may still be drawn. The close helpers
// rely on this so that they do not restart a closing that is under way.
bool IsOpenOrOpening(const Panel *panel)
{
    return panel && panel->state != PANELITEM_CLOSED && panel->state != PANELITEM_CLOSING &&
           panel->state != PANELITEM_TIMED_CLOSING;
}

void CloseIfOpen(Panel *panel)
{
    if (IsOpenOrOpening(panel)) panel->Close();
}

void FadeIn(Panel *panel)
{
    if (!panel) return;
    panel->skipNextOpen = 0;
    panel->OpenTimed(DUMMY_FADE_RATE, 0.0f);
}

void FadeOut(Panel *panel)
{
    if (panel && IsOpenOrOpening(panel)) panel->CloseTimed(DUMMY_FADE_RATE, 0.0f);
}

int GameState() { return MatchOverlay_GetGameState(); }

PadActionRecord PortActions(int port)
{
    PadActionRecord r{};
    PadMap_GetActionRecord(&r, port);
    return r;
}

// Looks at held as well as freshly pressed actions, so a button already down when the dead ball
// begins counts too.
bool AnyActionActive(int port)
{
    const PadActionRecord r = PortActions(port);
    for (int k = 0; k < PADMAP_ACTIONS; k++)
        if (r.held[k] || r.pressed[k]) return true;
    return false;
}
int Display() { return Options_GetScoreDisplay() ? DUMMY_SCORE_DEADBALLS : DUMMY_SCORE_ALWAYS_ON; }
const char *Text(const char *key) { return Language_GetString(key, LANGUAGE_FRONTEND); }

void SetText(TextBox *box, const char *text)
{
    if (box) box->SetText(text);
}

// Team names and kits placed by each side's goals, so a long score never
// runs into them.
void PlaceNames()
{
    // The offset grows with the number of digits in that side's score. The first team moves left
    // and the second right, so each gives way on its own.
    const float b0 = Dummy_GetNameOffset(TeamStats_GetGoals(0)), b1 = Dummy_GetNameOffset(TeamStats_GetGoals(1));
    if (s.team[0]) s.team[0]->x = DUMMY_TEAM1_X - b0;
    if (s.kit[0]) s.kit[0]->x = DUMMY_KIT1_X - b0;
    if (s.team[1]) s.team[1]->x = DUMMY_TEAM2_X + b1;
    if (s.kit[1]) s.kit[1]->x = DUMMY_KIT2_X + b1;
}

// Both teams' shirt icons in their colours, each side's palette as far as
// it is there.
void SetKitIcons()
{
    for (int side = 0; side < KITICON_SIDES; side++) {
        const KitStrip *kit = KitIcon_GetKit(side);
        // The palette is coloured before the frame is shown, and the score panel and the
        // substitution panel get the same frame.
        KitIcon_Colour(KitIcon_GetPalette(side), kit);
        s.kitFrame[side] = KitIcon_Frame(kit);
        KitIcon_ShowFrame(s.kit[side], KitIcon_GetSprite(side), s.kitFrame[side]);
        KitIcon_ShowFrame(s.shirt[side], KitIcon_GetSprite(side), s.kitFrame[side]);
    }
}

// Closes the score panel after its time, or sooner if a player of the side with the set piece
// touches the pad. The clock starts on the first call in a dead ball, not when the panel opens.
void RunScorePanelTiming()
{
    if (!s.panelStarted) {
        s.panelStart = PadMap_GetTimeMs();
        s.panelStarted = 1;
    }
    bool pressed = false;
    const int side = SetPieceState_GetTeam();
    // With no side on the set piece the loop does not run, and only the time limit can close the
    // panel.
    for (int slot = 0; (side == 0 || side == 1) && slot < 2; slot++) {
        const int port = FrontEnd_GetSidePlayerPort(side, slot);
        if (port < 0 || !PadMap_IsPortConnected(port)) continue;
        if (AnyActionActive(port)) pressed = true;
    }
    if (PadMap_GetTimeMs() - s.panelStart <= DUMMY_SCORE_PANEL_MS && !pressed && s.panelAllowed) return;
    // Cleared before closing, because UpdateVisibility reads it to tell a panel that has timed out
    // from one not shown yet.
    s.panelAllowed = 0;
    CloseIfOpen(s.scorePan);
}

// Chooses between the permanent bar and the pair of dead-ball panels. Past the first test, an
// always-on display means a cutscene or replay is running, so the branch that shows the dead-ball
// panels is reached only with the dead-ball display.
void UpdateVisibility()
{
    const int display = Display();
    const bool cutscene = Cutscene_IsPlaying() != 0, replay = Replay_IsActive() != REPLAY_NONE;
    const bool popupClosed = !IsOpenOrOpening(s.outOfPlay);
    if (display == DUMMY_SCORE_ALWAYS_ON && !cutscene && !replay) {
        ShowNow(s.clockPan2);
        CloseIfOpen(s.clockPan);
        CloseIfOpen(s.scorePan);
        return;
    }
    HideNow(s.clockPan2);
    const bool running = GameState() == DUMMY_GAMESTATE_MATCH_RUNNING;
    // Running play re-arms the timing for the next dead ball, besides closing the panels.
    if (running && popupClosed && MatchPhase_GetState() == MATCHSTATE_IN_PLAY) {
        s.panelAllowed = 1;
        s.panelStarted = 0;
        CloseIfOpen(s.clockPan);
        CloseIfOpen(s.scorePan);
    } else if (running && popupClosed && !cutscene && !replay && Presentation_GetStepKind() != DUMMY_STEP_NO_SCORE) {
        // A panel still fading out counts as hidden.
        if (!IsOpenOrOpening(s.clockPan)) ShowNow(s.clockPan);
        // Once its timing has closed it for this dead ball it stays closed
        // until play runs again: showing it anew each frame would only have
        // the timing close it again, a panel forever fading.
        const bool timedOut = s.panelStarted && !s.panelAllowed;
        if (s.scorePan && !timedOut && !IsOpenOrOpening(s.scorePan)) {
            PlaceNames();
            ShowNow(s.scorePan);
        }
        if (MatchPhase_GetState() == MATCHSTATE_RESTART_PENDING) RunScorePanelTiming();
    } else {
        CloseIfOpen(s.clockPan);
        CloseIfOpen(s.scorePan);
    }
}

// homeY is moved along with y so that the panel's stored rest position agrees with where it is
// put.
void PlaceScorePanel(int lines)
{
    if (!s.scorePan) return;
    const float y = Dummy_GetScorePanelY(lines);
    s.scorePan->y = y;
    s.scorePan->homeY = y;
}

// Blanks the boxes when the display has no scorer list or nobody has scored. Otherwise it copies
// the goals, lets Dummy_UpdateScorerLines make the lines, and raises the panel by the longer of
// the two lists.
void UpdateScorers()
{
    if (Display() != DUMMY_SCORE_DEADBALLS) {
        for (int side = 0; side < 2; side++)
            for (TextBox *t : s.scorers[side]) SetText(t, "");
        return;
    }
    if (TeamStats_GetGoals(0) + TeamStats_GetGoals(1) == 0) {
        for (int side = 0; side < 2; side++)
            for (TextBox *t : s.scorers[side]) SetText(t, "");
        PlaceScorePanel(0);
        return;
    }
    static GoalEntry goals[2][DUMMY_GOALS];
    int counts[2] = {0, 0};
    // counts can end up below the number of goals, since entries that are null or beyond
    // DUMMY_GOALS are left out.
    for (int side = 0; side < 2; side++)
        for (int i = 0; i < DUMMY_GOALS && i < TeamStats_GetGoals(side); i++)
            if (const GoalEntry *e = TeamStats_GetGoalEntry(i, side)) goals[side][counts[side]++] = *e;
    const GoalEntry *lists[2] = {goals[0], goals[1]};
    const int most = Dummy_UpdateScorerLines(lists, counts);
    for (int side = 0; side < 2; side++)
        for (int i = 0; i < DUMMY_SCORER_LINES; i++) SetText(s.scorers[side][i], i < s.lineCount[side] ? s.lines[side][i] : "");
    PlaceScorePanel(most);
}

void OnEnterItem(PanelItem *item) { Dummy_OnEnter(static_cast<Screen *>(item)); }
void OnTick(PanelItem *item, int, float) { Dummy_OnFrame(static_cast<Screen *>(item)); }
void OnLateDraw(Screen *screen) { Dummy_RunManagementWatch(screen); }
} // namespace

// Missing panels and gadgets are stored as null, and the code using them tests for that, so a
// screen script may lack some of them.
void Dummy_Bind(Screen *screen)
{
    if (!screen) return;
    s.screen = screen;
    screen->enterHandler = OnEnterItem;
    // Resuming runs the same reset as entering. This is what clears managementOpen after the squad
    // screen closes, so that later requests can be served.
    screen->resumeHandler = OnEnterItem;
    screen->inputFilter = Dummy_InputFilter;
    screen->tickHandler = OnTick;
    screen->midDraw = OnLateDraw;
    s.clockPan = screen->FindPanel("ClockPan");
    s.clockPan2 = screen->FindPanel("ClockPan2");
    s.scorePan = screen->FindPanel("ScorePan");
    s.timePeriod = screen->FindPanel("TimePeriod");
    s.periodBack = screen->FindPanel("PeriodBack");
    s.blkScreen = screen->FindPanel("BlkScreen");
    s.outOfPlay = screen->FindPanel("OutOfPlay");
    s.subs[0] = screen->FindPanel("SubsPanelHome");
    s.subs[1] = screen->FindPanel("SubsPanelAway");
    s.tooltip = screen->FindPanel("Tooltip");
    for (int side = 0; side < 2; side++) s.shirt[side] = s.subs[side] ? s.subs[side]->FindGadget("Shirt") : nullptr;
    s.clock = BoxIn(s.clockPan, "Clock");
    s.clockBox = BoxIn(s.clockPan2, "ClockBox");
    s.barScore = BoxIn(s.clockPan2, "Score");
    s.panelScore = BoxIn(s.scorePan, "Score");
    s.team[0] = BoxIn(s.scorePan, "Team1");
    s.team[1] = BoxIn(s.scorePan, "Team2");
    s.kit[0] = s.scorePan ? s.scorePan->FindGadget("Kit1") : nullptr;
    s.kit[1] = s.scorePan ? s.scorePan->FindGadget("Kit2") : nullptr;
    for (int i = 0; i < DUMMY_SCORER_LINES; i++) {
        s.scorers[0][i] = dynamic_cast<TextBox *>(Following(s.scorePan, "Scorers1", i));
        s.scorers[1][i] = dynamic_cast<TextBox *>(Following(s.scorePan, "Scorers2", i));
        // A box gets its own text buffer only once; binding again finds OwnsText true and does not
        // allocate a second.
        for (int side = 0; side < 2; side++)
            if (s.scorers[side][i] && !s.scorers[side][i]->OwnsText())
                s.scorers[side][i]->AllocateText(DUMMY_SCORER_LINE_CHARS);
    }
    s.lMain = BoxIn(s.timePeriod, "LMainText");
    s.rMain = BoxIn(s.timePeriod, "RMainText");
    s.rSub = BoxIn(s.timePeriod, "RSubText");
    s.lMainB = BoxIn(s.timePeriod, "LMainTextB");
    s.rSubB = BoxIn(s.timePeriod, "RSubTextB");
    s.backBoxSpr = s.timePeriod ? s.timePeriod->FindGadget("BackBoxSpr") : nullptr;
    s.backBoxSprB = s.timePeriod ? s.timePeriod->FindGadget("BackBoxSprB") : nullptr;
    s.backBox = s.periodBack ? s.periodBack->FindGadget("BackBox") : nullptr;
    for (int side = 0; side < 2; side++)
        for (int g = 0; g < 6; g++) {
            // The side is the last letter of the name: RedCardH for side 0, RedCardA for side 1.
            char name[32];
            std::snprintf(name, sizeof name, "%s%c", kPopupNames[g], side == 0 ? 'H' : 'A');
            s.popup[side][g] = s.outOfPlay ? s.outOfPlay->FindGadget(name) : nullptr;
        }
    // The scripted sizes and positions are kept as a base. Later changes are computed from them
    // and not from the current values, so showing a box again does not make it drift or grow.
    s.sprWidth = s.backBoxSpr ? s.backBoxSpr->width : 0.0f;
    s.sprHeight = s.backBoxSpr ? s.backBoxSpr->height : 0.0f;
    s.backHeight = s.backBox ? s.backBox->height : 0.0f;
    s.lMainX = s.lMain ? s.lMain->x : 0.0f;
    s.rMainX = s.rMain ? s.rMain->x : 0.0f;
    s.scoreY = s.scorePan ? s.scorePan->y : 0.0f;
}

// Drops incidents, requests raised by the game and finished scorer lines, then sets each panel
// directly to its starting state. A port's own request in requestPort is kept.
void Dummy_OnEnter(Screen *screen)
{
    if (screen) s.screen = screen;
    for (int side = 0; side < 2; side++) {
        s.incidentKind[side] = DUMMY_INCIDENT_NONE;
        s.requested[side] = 0;
        for (char *line : s.lines[side]) line[0] = 0;
        s.lineCount[side] = 0;
        s.builtCount[side] = -1;
    }
    s.managementOpen = 0;
    if (Display() == DUMMY_SCORE_DEADBALLS) {
        HideNow(s.clockPan2);
        const bool show = GameState() == DUMMY_GAMESTATE_MATCH_RUNNING && MatchPhase_GetState() != MATCHSTATE_IN_PLAY;
        if (show) ShowNow(s.clockPan);
        else HideNow(s.clockPan);
    } else {
        HideNow(s.clockPan);
        ShowNow(s.clockPan2);
    }
    for (Panel *p : {s.timePeriod, s.blkScreen, s.periodBack, s.subs[0], s.subs[1], s.outOfPlay, s.tooltip}) HideNow(p);
    SetKitIcons();
    // Comes last so that it overrides the clock panels shown above: in state 1 the overlay stays
    // empty.
    if (s.state == 1)
        for (Panel *p : {s.clockPan, s.clockPan2, s.scorePan}) HideNow(p);
}

// Back is used up here, so it cannot close the overlay; other inputs pass.
int Dummy_InputFilter(Screen *, int, int code) { return code == SCREENINPUT_BACK ? 0 : 1; }

// Refreshes texts and visibility first, then handles the period box, scorers and popup. In state 1
// none of this runs, so texts and flags stay as they were.
void Dummy_OnFrame(Screen *)
{
    if (s.state == 1) return;
    const int display = Display();
    Dummy_FormatTime(display, s.time);
    Dummy_FormatScore(display, s.score);
    SetText(s.clock, s.time);
    SetText(s.clockBox, s.time);
    SetText(s.panelScore, s.score);
    SetText(s.barScore, s.score);
    SetText(s.team[0], WorldDb_GetClubName(MatchInfo_GetHomeClub()));
    SetText(s.team[1], WorldDb_GetClubName(MatchInfo_GetAwayClub()));
    UpdateVisibility();

    const bool userReplay = Replay_IsActive() == REPLAY_USER;
    // Pushed only on the frame the user replay begins; without the remembered flag the menu would
    // be pushed again each frame.
    if (userReplay && !s.userReplaySeen) ScreenStack_Push("ReplayMenu");
    s.userReplaySeen = userReplay;

    const int end = Dummy_GetPeriodEnd();
    if (end != DUMMY_PERIOD_NONE) {
        Dummy_ShowPeriodBox(end);
    } else if (s.boxShown) {
        HideNow(s.timePeriod);
        HideNow(s.periodBack);
        s.boxShown = 0;
    }

    // The name test keeps the penalty screen from being pushed again while it is current. Its kit
    // frames are set and three of its panels hidden before the push.
    if (MatchPhase_GetPeriod() == MATCHPERIOD_SHOOTOUT && !ScreenStack_IsCurrentScreenNamed("Penalty")) {
        Penalty_SetKitFrames(KitIcon_BoardValue(KitIcon_GetKit(0)), KitIcon_BoardValue(KitIcon_GetKit(1)));
        if (Screen *penalty = Screen_FindByName("Penalty"))
            for (const char *name : {"Title", "Home", "Away"}) HideNow(penalty->FindPanel(name));
        ScreenStack_Push("Penalty");
    }

    UpdateScorers();

    const int scene = Presentation_GetScene();
    // popupShown is raised only if there was something to show, so an incident recorded a little
    // after the scene begins is still picked up while the scene lasts.
    if ((scene == DUMMY_SCENE_BOOKING || scene == DUMMY_SCENE_OFFSIDE || scene == DUMMY_SCENE_CLEAR) && !s.popupShown)
        Dummy_RunPopup(scene);
    // The popup goes when the restart is pending. Only now do red cards and injuries become
    // management requests, and a side run by the computer gets none.
    if (MatchPhase_GetState() == MATCHSTATE_RESTART_PENDING && s.popupShown) {
        FadeOut(s.outOfPlay);
        s.popupShown = 0;
        for (int side = 0; side < 2; side++) {
            if (s.askManagement[side] && !ActiveMan_IsCpuTeam(side)) s.requested[side] = 1;
            s.askManagement[side] = 0;
        }
    }
}

// Serves management requests. While play runs, a waiting request is only signalled by the side's
// panel; in a suitable dead ball the squad screen is opened for the sides that asked.
void Dummy_RunManagementWatch(Screen *)
{
    const int matchState = MatchPhase_GetState();
    const int restart = SetPieceState_GetRestartType();
    if (matchState == MATCHSTATE_IN_PLAY || restart == RESTART_KICKOFF_PERIOD || restart == RESTART_KEEPER_HOLDS) {
        for (int side = 0; side < 2; side++) {
            const bool on = s.requested[side] || s.requestPort[side] >= 0;
            if (on && s.subs[side] && !IsOpenOrOpening(s.subs[side])) FadeIn(s.subs[side]);
            if (!on) FadeOut(s.subs[side]);
        }
        return;
    }
    // Nothing is opened or cancelled in a stoppage; the requests wait for the next state.
    if (matchState == MATCHSTATE_STOPPAGE) return;
    int serve[2] = {0, 0};
    // managementOpen blocks a second push while the request flags are still set.
    for (int side = 0; side < 2; side++)
        serve[side] = (s.requested[side] || s.requestPort[side] >= 0) && !s.managementOpen;
    // A kick-off after a goal does not open the screen, but the request is kept for a later dead
    // ball.
    if (restart != RESTART_KICKOFF_AFTER_GOAL && (serve[0] || serve[1])) {
        SetPieceTaker_Reset();
        MatchOverlay_SetFrontEndOverMatch();
        int32_t options[SQUADSELECT_OPTION_WORDS] = {};
        options[SQUADSELECT_OPT_IN_MATCH] = 1;
        // One byte for each side: side 0 alone gives 1, side 1 alone 256, both 257.
        options[SQUADSELECT_OPT_OPENED] = (serve[0] ? 1 : 0) | (serve[1] ? 1 << 8 : 0);
        SquadSelect_SetOptions(options);
        ScreenStack_Push("SquadSelect");
        s.managementOpen = 1;
        for (int side = 0; side < 2; side++)
            if (serve[side]) SquadSelect_OpenSide(side);
    }
    for (int side = 0; side < 2; side++) {
        const int port = s.requestPort[side];
        if (port < 0 || !PadMap_IsPortConnected(port)) continue;
        if (!PortActions(port).held[DUMMY_ACTION_MANAGEMENT]) continue;
        // Holding the management action cancels only while the match is paused under the front end
        // and this screen is fully open.
        if (GameState() != DUMMY_GAMESTATE_FRONT_END_OVER_MATCH || !s.screen || s.screen->state != PANELITEM_OPEN) continue;
        s.requestPort[side] = -1;
        s.requested[side] = 0;
        // The match resumes only when the other side has no request left either, whether from a
        // port or from the game.
        if (s.requestPort[1 - side] < 0 && !s.requested[1 - side]) MatchOverlay_SetMatchRunning();
    }
}

void Dummy_SetState(int value) { s.state = value; }
int Dummy_GetState() { return s.state; }

// A second press from the same side withdraws the request, whichever port made it, along with one
// raised by the game. Ports not on either side are ignored, and no new request is taken during a
// replay.
void Dummy_ToggleSideMarker(int port)
{
    if (port < 0 || port > 3) return;
    const int side = MatchInfo_GetPortEntry(port)->side;
    if (side != 0 && side != 1) return;
    if (s.requestPort[side] >= 0) {
        s.requestPort[side] = -1;
        s.requested[side] = 0;
    } else if (!Replay_IsActive()) {
        s.requestPort[side] = port;
    }
}

int Dummy_GetManagementRequest(int side) { return (side == 0 || side == 1) ? s.requestPort[side] : -1; }
int Dummy_IsManagementOpen() { return s.managementOpen; }

// The last incident is recorded whatever the team, but only team 0 or 1 gets an entry for the
// popup. A second incident for a side replaces one that has not been shown.
void Dummy_SetIncident(int kind, int team, int slot)
{
    s.last[0] = kind;
    s.last[1] = team;
    s.last[2] = slot;
    s.hasLast = 1;
    if (team != 0 && team != 1) return;
    s.incidentKind[team] = kind;
    s.incidentSlot[team] = slot;
}

// Returns 0 while nothing has been recorded; the outputs are then written as zeros and mean
// nothing.
int Dummy_GetLastIncident(int *outKind, int *outTeam, int *outSlot)
{
    if (outKind) *outKind = s.last[0];
    if (outTeam) *outTeam = s.last[1];
    if (outSlot) *outSlot = s.last[2];
    return s.hasLast;
}

int Dummy_GetIncidentKind(int side) { return side == 0 || side == 1 ? s.incidentKind[side] : DUMMY_INCIDENT_NONE; }

void Dummy_FormatTime(int display, char out[DUMMY_TEXT_CHARS])
{
    int32_t minutes = 0, seconds = 0;
    MatchClock_GetMinutesSeconds(&minutes, &seconds);
    Dummy_FormatClock(display, minutes, seconds, out);
}

// At 7 minutes 5 seconds the always-on form is 07:05, while the dead-ball form gives 7 and the
// plural word. Only exactly 1 takes the singular, so 0 is plural.
void Dummy_FormatClock(int display, int minutes, int seconds, char out[DUMMY_TEXT_CHARS])
{
    if (display == DUMMY_SCORE_DEADBALLS)
        std::snprintf(out, DUMMY_TEXT_CHARS, "%01d %s", minutes, Text(minutes == 1 ? "MINUTE_SIN" : "MINUTE_PLURAL"));
    else
        std::snprintf(out, DUMMY_TEXT_CHARS, "%02d:%02d", minutes, seconds);
}

void Dummy_FormatScore(int display, char out[DUMMY_TEXT_CHARS])
{
    const int home = TeamStats_GetGoals(0), away = TeamStats_GetGoals(1);
    if (display == DUMMY_SCORE_DEADBALLS) {
        std::snprintf(out, DUMMY_TEXT_CHARS, "%i - %i", home, away);
        return;
    }
    // Four bytes hold three letters and the end mark, and the %.3s below reads no more than those
    // three. The dead-ball form leaves the names out, since the panel has its own boxes for them.
    char a[4] = {}, b[4] = {};
    WorldDb_GetClubAbbrev(MatchInfo_GetHomeClub(), a);
    WorldDb_GetClubAbbrev(MatchInfo_GetAwayClub(), b);
    std::snprintf(out, DUMMY_TEXT_CHARS, "%.3s  %i - %i  %.3s", a, home, away, b);
}

int Dummy_BuildScorerLines(int side, char lines[DUMMY_SCORER_LINES][DUMMY_SCORER_LINE_CHARS])
{
    GoalEntry goals[DUMMY_GOALS];
    int n = 0;
    for (int i = 0; i < DUMMY_GOALS && i < TeamStats_GetGoals(side); i++)
        if (const GoalEntry *e = TeamStats_GetGoalEntry(i, side)) goals[n++] = *e;
    return Dummy_FormatScorerLines(goals, n, lines);
}

// Makes one line for each scorer, in order of first goal. Goals by A at 12, B at 30 and A at 75
// give "A 12, 75" and "B 30", each minute followed by its own marks. Returns the number of lines
// made, which can be lower than the number of goals.
int Dummy_FormatScorerLines(const GoalEntry *entries, int count, char lines[DUMMY_SCORER_LINES][DUMMY_SCORER_LINE_CHARS])
{
    struct Goal {
        int32_t player, minute, penalty, ownGoal, used;
    } goals[DUMMY_GOALS];
    int n = 0;
    for (int i = 0; entries && i < count && i < DUMMY_GOALS; i++) {
        // An awarded goal has nobody to name.
        if (entries[i].player < 0) continue;
        goals[n++] = Goal{entries[i].player, entries[i].minute, entries[i].penalty, entries[i].ownGoal, 0};
    }
    // Entries may come in any order. A stable sort keeps goals of the same minute in the order
    // they were given.
    std::stable_sort(goals, goals + n, [](const Goal &a, const Goal &b) { return a.minute < b.minute; });
    // A piece that does not fit together with the end mark is left out whole, so a full line does
    // not end in half a number.
    auto append = [](char *line, const char *piece) {
        const size_t len = std::strlen(line), add = std::strlen(piece);
        if (len + add < (size_t)DUMMY_SCORER_LINE_CHARS) std::memcpy(line + len, piece, add + 1);
    };
    auto marks = [&](char *line, const Goal &g) {
        char piece[DUMMY_TEXT_CHARS];
        if (g.ownGoal) {
            std::snprintf(piece, sizeof piece, " %s", Text("OWN_GOAL_SHORTENED_FORM"));
            append(line, piece);
        }
        if (g.penalty) {
            std::snprintf(piece, sizeof piece, " (%s)", Text("PENALTY_P"));
            append(line, piece);
        }
    };
    int made = 0;
    // Once all lines are taken, players whose first goal came later are not listed, but a listed
    // player's later goals are still added to his line.
    for (int i = 0; i < n && made < DUMMY_SCORER_LINES; i++) {
        if (goals[i].used) continue;
        char *line = lines[made++];
        // The goal entry holds the match-player record; its surname.
        const char *surname = MatchPlayer_GetSurname(-1, goals[i].player);
        std::snprintf(line, DUMMY_SCORER_LINE_CHARS, "%s %i", surname, (int)goals[i].minute);
        marks(line, goals[i]);
        goals[i].used = 1;
        // Gathers the same player's later goals into this line and marks them used, so that the
        // outer loop does not start a second line for him.
        for (int j = i + 1; j < n; j++) {
            if (goals[j].used || goals[j].player != goals[i].player) continue;
            char piece[DUMMY_TEXT_CHARS];
            std::snprintf(piece, sizeof piece, ", %i", (int)goals[j].minute);
            append(line, piece);
            marks(line, goals[j]);
            goals[j].used = 1;
        }
    }
    return made;
}

// Says which period has just ended, or none. A replay or a kick-off after a goal takes precedence,
// so the box does not appear over them, and the shootout has no box.
int Dummy_GetPeriodEnd()
{
    if (SetPieceState_GetRestartType() == RESTART_KICKOFF_AFTER_GOAL || Replay_IsActive() != REPLAY_NONE)
        return DUMMY_PERIOD_NONE;
    const int period = MatchPhase_GetPeriod();
    if (period == MATCHPERIOD_SHOOTOUT) return DUMMY_PERIOD_NONE;
    if (period == MATCHPERIOD_EXTRA_FIRST_HALF && MatchClock_IsStoppedForTransition()) return DUMMY_PERIOD_EXTRA_FIRST;
    if (period == MATCHPERIOD_EXTRA_SECOND_HALF && MatchClock_IsStoppedForTransition())
        return DUMMY_PERIOD_EXTRA_SECOND;
    if (period == MATCHPERIOD_FIRST_HALF && MatchClock_IsFirstHalfOver()) return DUMMY_PERIOD_HALF_TIME;
    if (period == MATCHPERIOD_SECOND_HALF && MatchClock_IsSecondHalfOver()) return DUMMY_PERIOD_FULL_TIME;
    return DUMMY_PERIOD_NONE;
}

// Called each frame while the period end lasts, but sets the box up only once for each kind.
// Without the early return the fade would start anew every frame.
void Dummy_ShowPeriodBox(int kind)
{
    if (kind < DUMMY_PERIOD_HALF_TIME || kind > DUMMY_PERIOD_EXTRA_SECOND) return;
    if (s.boxShown && s.boxKind == kind) return;
    s.boxShown = 1;
    s.boxKind = kind;
    FadeIn(s.timePeriod);
    FadeIn(s.periodBack);
    const int language = GameSettings_GetLanguage();
    // Two layouts share the panel. One puts the words in separate left and right boxes, for
    // English and for half time in German; the other joins them into one string in the B gadgets.
    // The gadgets of the unused layout are hidden.
    const bool twoPart =
        language == DUMMY_LANGUAGE_ENGLISH || (language == DUMMY_LANGUAGE_GERMAN && kind == DUMMY_PERIOD_HALF_TIME);
    for (Gadget *g : {static_cast<Gadget *>(s.backBoxSpr), static_cast<Gadget *>(s.lMain),
                      static_cast<Gadget *>(s.rMain), static_cast<Gadget *>(s.rSub)})
        if (g) g->SetHidden(!twoPart);
    for (Gadget *g : {s.backBoxSprB, static_cast<Gadget *>(s.lMainB), static_cast<Gadget *>(s.rSubB)})
        if (g) g->SetHidden(twoPart);
    // Relies on the two extra-time kinds having the highest values.
    const bool extra = kind >= DUMMY_PERIOD_EXTRA_FIRST;
    const char *first = kind == DUMMY_PERIOD_HALF_TIME ? "HALF" : kind == DUMMY_PERIOD_FULL_TIME ? "FULL" : "EXTRA";
    const char *sub = kind == DUMMY_PERIOD_EXTRA_FIRST ? "1ST" : kind == DUMMY_PERIOD_EXTRA_SECOND ? "2ND" : nullptr;
    if (twoPart) {
        if (s.lMain) s.lMain->SetTextByKey(first);
        if (s.rMain) s.rMain->SetTextByKey("TIME");
        if (s.rSub) s.rSub->SetTextByKey(sub ? sub : "");
        if (s.backBoxSpr) s.backBoxSpr->SetSprite(0, extra ? "ExtraTime" : "FullTime");
    } else {
        std::snprintf(s.popupText[0], sizeof s.popupText[0], "%s %s", Text(first), Text("TIME"));
        SetText(s.lMainB, s.popupText[0]);
        if (s.rSubB) s.rSubB->SetTextByKey(sub ? sub : "");
        if (s.backBoxSprB) {
            s.backBoxSprB->SetSprite(0, extra ? "ExtraTimeBig" : "FullTimeBig");
            s.backBoxSprB->SetHeight(extra ? DUMMY_BIG_EXTRA_TIME_HEIGHT : DUMMY_BIG_FULL_TIME_HEIGHT);
        }
    }
    // Extra time gets a larger box with its words shifted. Adding 0 in the other case puts back
    // the scripted size after an extra-time box.
    if (s.backBoxSpr)
        s.backBoxSpr->SetSize(s.sprWidth + (extra ? DUMMY_EXTRA_BOX_WIDTH : 0.0f),
                              s.sprHeight + (extra ? DUMMY_EXTRA_BOX_HEIGHT : 0.0f));
    if (s.backBox) s.backBox->SetHeight(s.backHeight + (extra ? DUMMY_EXTRA_BOX_HEIGHT : 0.0f));
    if (s.lMain) s.lMain->x = s.lMainX + (extra ? DUMMY_EXTRA_LEFT_SHIFT : 0.0f);
    if (s.rMain) s.rMain->x = s.rMainX + (extra ? DUMMY_EXTRA_RIGHT_SHIFT : 0.0f);
}

int Dummy_GetShownPeriodBox() { return s.boxShown ? s.boxKind : DUMMY_PERIOD_NONE; }

// Matches each side's pending incident against the scene: offside with the offside scene, cards
// and injuries with the booking scene. An incident that does not fit stays pending if nothing is
// shown.
void Dummy_RunPopup(int scene)
{
    // Everything is hidden first, so a graphic or name from the previous popup cannot stay beside
    // the new one.
    for (auto &side : s.popup)
        for (Gadget *g : side)
            if (g) g->SetHidden(true);
    if (scene == DUMMY_SCENE_CLEAR) return;
    bool shown = false;
    for (int side = 0; side < 2; side++) {
        const int kind = s.incidentKind[side];
        const char *key = nullptr;
        int graphic = -1;
        if (scene == DUMMY_SCENE_OFFSIDE && kind == DUMMY_INCIDENT_OFFSIDE) {
            key = "OFFSIDE", graphic = POP_OFFSIDE;
        } else if (scene == DUMMY_SCENE_BOOKING) {
            if (kind == DUMMY_INCIDENT_YELLOW) key = "YEL_CARD", graphic = POP_YELLOW;
            if (kind == DUMMY_INCIDENT_RED) key = "RED_CARD", graphic = POP_RED, s.askManagement[side] = 1;
            if (kind == DUMMY_INCIDENT_INJURY) key = "INJURY", graphic = POP_INJURY, s.askManagement[side] = 1;
        }
        if (!key) continue;
        if (TextBox *t = dynamic_cast<TextBox *>(s.popup[side][POP_TEXT])) {
            t->SetTextByKey(key);
            t->SetHidden(false);
        }
        if (TextBox *t = dynamic_cast<TextBox *>(s.popup[side][POP_PLAYER])) {
            std::snprintf(s.popupText[side], sizeof s.popupText[side], "%s",
                          MatchPlayer_GetSurname(side, s.incidentSlot[side]));
            t->SetText(s.popupText[side]);
            t->SetHidden(false);
        }
        if (s.popup[side][graphic]) s.popup[side][graphic]->SetHidden(false);
        shown = true;
    }
    if (!shown) return;
    FadeIn(s.outOfPlay);
    s.popupShown = 1;
    // Both sides are cleared after a popup, even one whose incident did not fit the scene, so
    // nothing old turns up in a later one.
    for (int side = 0; side < 2; side++) {
        s.incidentKind[side] = DUMMY_INCIDENT_NONE;
        s.incidentSlot[side] = -1;
    }
}

int Dummy_IsPopupShown() { return s.popupShown; }

// Remakes a side's lines only when its goals differ from those last used, which spares sorting and
// name lookups each frame. Returns the longer line count of the two sides, which sets the panel's
// height.
int Dummy_UpdateScorerLines(const GoalEntry *const goals[2], const int counts[2])
{
    int most = 0;
    for (int side = 0; side < 2; side++) {
        const int n = std::min(std::max(counts[side], 0), DUMMY_GOALS);
        // With no goals the comparison is skipped, so that side's list pointer may be null.
        const bool same = n == s.builtCount[side] &&
                          (n == 0 || std::memcmp(s.built[side], goals[side], sizeof(GoalEntry) * (size_t)n) == 0);
        if (!same) {
            if (n > 0) std::memcpy(s.built[side], goals[side], sizeof(GoalEntry) * (size_t)n);
            s.builtCount[side] = n;
            s.lineCount[side] = Dummy_FormatScorerLines(goals[side], n, s.lines[side]);
        }
        most = std::max(most, s.lineCount[side]);
    }
    return most;
}

// Null past the last line made, so a caller can go on until it gets null. The text belongs to the
// overlay and changes when the lines are remade.
const char *Dummy_GetScorerLine(int side, int line)
{
    if ((side != 0 && side != 1) || line < 0 || line >= s.lineCount[side]) return nullptr;
    return s.lines[side][line];
}

// Measured from the scripted position, so 3 lines lower y by three times DUMMY_LINE_RAISE wherever
// the panel stands now.
float Dummy_GetScorePanelY(int lines) { return s.scoreY - DUMMY_LINE_RAISE * (float)lines; }

// Chosen by digits: 9 goals take the first offset, 10 the second and 100 the third.
float Dummy_GetNameOffset(int goals)
{
    if (goals <= 9) return DUMMY_NAME_OFFSETS[0];
    if (goals <= 99) return DUMMY_NAME_OFFSETS[1];
    return DUMMY_NAME_OFFSETS[2];
}

int Dummy_GetKitFrame(int side) { return side == 0 || side == 1 ? s.kitFrame[side] : 0; }

// Reports the start once. It shares userReplayNoted with Dummy_HasUserReplayEnded and both update
// it, so a call to either uses up the change for both.
int Dummy_HasUserReplayStarted()
{
    const int now = Replay_IsActive() == REPLAY_USER;
    const int started = now && !s.userReplayNoted;
    s.userReplayNoted = now;
    return started;
}

int Dummy_HasUserReplayEnded()
{
    const int now = Replay_IsActive() == REPLAY_USER;
    const int ended = !now && s.userReplayNoted;
    s.userReplayNoted = now;
    return ended;
}

int Dummy_IsShootoutPeriod() { return MatchPhase_GetPeriod() == MATCHPERIOD_SHOOTOUT; }

// Clearing boxShown means the box will be built again on the next frame if the period end still
// holds.
void Dummy_HidePeriodBox()
{
    HideNow(s.timePeriod);
    HideNow(s.periodBack);
    s.boxShown = 0;
}

// False while no timing has started in this dead ball. The limit is exclusive: at exactly 2000 ms,
// 2 seconds is not yet exceeded.
int Dummy_IsScorePanelOlderThan(int seconds)
{
    return s.panelStarted && PadMap_GetTimeMs() - s.panelStart > (uint64_t)seconds * 1000u;
}

void Dummy_SetScorePanelLines(int lines) { PlaceScorePanel(lines < 0 ? 0 : lines); }

int Dummy_CheckReplayKey()
{
    if (!Keyboard_IsKeyDown(DUMMY_KEY_LEFT_SHIFT) && !Keyboard_IsKeyDown(DUMMY_KEY_RIGHT_SHIFT)) return 0;
    Replay_StartUserReplay(0);
    return 1;
}
