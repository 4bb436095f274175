/*
 * Runs the statistics screen from setup to departure. Binding installs the handlers and the fixed
 * pictures and labels; each entry then reads the figures again and writes them into the panels,
 * the title and the pitch thirds. One state record, s, carries the countdown, the pad watch and
 * the button bar between entry, tick and press. The tick keeps the bar closed until the countdown
 * has run out, and a press before that is ignored. An accepted press either pops the screen at
 * once or opens a popup, whose answer comes back through the popup handler.
 */
#include "game/screens/MatchStats.h"

#include "Core/text/Language.h"
#include "game/common/RenderState.h"
#include "game/data/Competition.h"
#include "game/data/EventQueue.h"
#include "game/data/MatchInfo.h"
#include "game/data/WorldDb.h"
#include "game/match/TeamStats.h"
#include "game/presentation/cutscene/Cutscene.h"
#include "game/presentation/Presentation.h"
#include "game/screens/Dummy.h"
#include "game/screens/MatchOverlay.h"
#include "game/screens/PauseMen.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/SelectableButton.h"
#include "game/ui/gadgets/TextBox.h"
#include "game/ui/gadgets/Tooltip.h"
#include "game/ui/menu/Menu.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {
struct PanelRow {
    const char *panel;
    const char *picture;
    const char *label;
};
// A row's index is also its MatchStatsPanel value: the loops hand i to Value and
// MatchStats_FillPanel and compare it with the card constants. Rows and enum must therefore keep
// the same order; "YellowCards", for example, is row 6 and MATCHSTATS_YELLOW_CARDS is 6.
const PanelRow kPanels[MATCHSTATS_PANELS] = {
    {"Possession", "MSFootball", "MS_POSSESSION"},
    {"ShotsAttempted", "MSShotsAttempted", "MS_SHOTSATTEMPTED"},
    {"ShotsOnTarget", "MSShotsOnTarg", "MS_SHOTSONTARGET"},
    {"CornersWon", "MSCornerFlag", "MS_CORNERSWON"},
    {"OffsidesAgainst", "MSOffsideFlag", "MS_OFFSIDESAGAINST"},
    {"FoulsAgainst", "MSWhistle", "MS_FOULSAGAINST"},
    {"YellowCards", "MSYellowCard", "MS_YELLOWCARDS"},
    {"RedCards", "MSRedCard", "MS_REDCARDS"},
};

// A single instance outlives every visit to the screen, which is why moveButton can remember an
// earlier entry. The score text lives here too, so it remains valid after FillTitle returns.
struct StatsState {
    Screen *screen;
    int delay;
    int moveButton = 1; // the button moves down once
    // 1 from the frame that sees the pad lost until the first frame in another state.
    int watch;
    char score[MATCHSTATS_SCORE_CHARS];
    TooltipBar bar;
};
StatsState s;

// Gives null for a null panel and for a gadget that is no text box, so callers need only one test.
TextBox *Box(Panel *panel, const char *name)
{
    return panel ? dynamic_cast<TextBox *>(panel->FindGadget(name)) : nullptr;
}

// The callers format into local buffers, so a box without storage of its own gets some before the
// text is set.
void SetOwnedText(TextBox *box, const char *text, int capacity)
{
    if (!box) return;
    if (!box->OwnsText()) box->AllocateText(capacity);
    box->SetText(text);
}

// Team 0 is the home side and 1 the away side; an unknown row counts as 0.
int Value(int which, int team)
{
    switch (which) {
    case MATCHSTATS_POSSESSION: return TeamStats_GetPossessionPercent(team);
    case MATCHSTATS_SHOTS_ATTEMPTED: return TeamStats_GetShotsAttempted(team);
    case MATCHSTATS_SHOTS_ON_TARGET: return TeamStats_GetShotsOnTarget(team);
    case MATCHSTATS_CORNERS_WON: return TeamStats_GetRestartCount(team, MATCHSTATS_RESTART_CORNER);
    case MATCHSTATS_OFFSIDES_AGAINST: return TeamStats_GetInfringementCount(team, MATCHSTATS_INFRINGEMENT_OFFSIDE);
    case MATCHSTATS_FOULS_AGAINST: return TeamStats_GetInfringementCount(team, MATCHSTATS_INFRINGEMENT_FOUL);
    case MATCHSTATS_YELLOW_CARDS: return TeamStats_GetYellowCards(team);
    case MATCHSTATS_RED_CARDS: return TeamStats_GetRedCards(team);
    default: return 0;
    }
}

void FillTitle(Screen *screen)
{
    Panel *title = screen->FindPanel("Title");
    if (!title) return;
    const int home = TeamStats_GetGoals(0), away = TeamStats_GetGoals(1);
    const int homeKicks = TeamStats_GetShootoutGoals(0), awayKicks = TeamStats_GetShootoutGoals(1);
    const char *p = Language_GetString("PENALTY_P", LANGUAGE_FRONTEND);
    // The penalty mark stands on the side of the shootout winner. With 1 - 1 after play and kicks
    // of 4 to 3, the mark precedes the score; with 3 to 4 it follows it.
    if (homeKicks == 0 && awayKicks == 0) std::snprintf(s.score, sizeof s.score, "%d - %d", home, away);
    else if (homeKicks > awayKicks) std::snprintf(s.score, sizeof s.score, "(%s) %d - %d", p, home, away);
    else std::snprintf(s.score, sizeof s.score, "%d - %d (%s)", home, away, p);
    TextBox *score = Box(title, "Score");
    float scoreWidth = 0.0f;
    if (score) {
        score->SetText(s.score);
        // The width is read only after measuring, because it has to belong to the score just set.
        score->MeasureText();
        scoreWidth = score->textWidth;
    }
    Gadget *background = title->FindGadget("Background");
    // Both names share what the score leaves free. A background of 300 and a score of 60 give (300
    // - 64) * 0.5 = 118 for each name.
    float width = background ? (background->width - (scoreWidth + MATCHSTATS_TEAM_GAP)) * 0.5f
                             : MATCHSTATS_NO_BACKGROUND_WIDTH;
    // A score wider than the background leaves the names no room, never a
    // negative one.
    if (width < 0.0f) width = 0.0f;
    const int32_t clubs[2] = {MatchInfo_GetHomeClub(), MatchInfo_GetAwayClub()};
    const char *names[2] = {"TeamL", "TeamR"};
    for (int i = 0; i < 2; i++) {
        TextBox *team = Box(title, names[i]);
        if (!team) continue;
        team->SetText(WorldDb_GetClubName(clubs[i]));
        team->SetMaxTextWidth(width);
    }
}

void FillThirds(Screen *screen)
{
    // A missing pitch panel needs no test here, since Box and SetOwnedText both pass null through.
    Panel *pitch = screen->FindPanel("PitchPanel");
    const char *names[3] = {"PercLInner", "PercCInner", "PercRInner"};
    for (int i = 0; i < 3; i++) {
        char text[MATCHSTATS_VALUE_CHARS];
        std::snprintf(text, sizeof text, "%d%c", TeamStats_GetTerritoryPercent(i), '%');
        SetOwnedText(Box(pitch, names[i]), text, MATCHSTATS_VALUE_CHARS);
    }
}

void OnEnterItem(PanelItem *item) { MatchStats_OnEnter(static_cast<Screen *>(item)); }
void OnTick(PanelItem *item, int, float) { MatchStats_OnFrame(static_cast<Screen *>(item)); }
} // namespace

void MatchStats_Bind(Screen *screen)
{
    if (!screen) return;
    s.screen = screen;
    screen->enterHandler = OnEnterItem;
    screen->inputFilter = MatchStats_InputFilter;
    screen->popupClosedHandler = MatchStats_OnPopupResult;
    screen->tickHandler = OnTick;
    for (int i = 0; i < MATCHSTATS_PANELS; i++) {
        Panel *panel = MatchStats_FindStatsPanel(screen, kPanels[i].panel);
        if (!panel) continue;
        char sprite[MATCHSTATS_PICTURE_BASE_MAX + 2];
        // The buffer holds 29 characters, the side letter and the terminator. A longer base name
        // is skipped, since a cut one would name another sprite.
        if (std::strlen(kPanels[i].picture) <= (size_t)MATCHSTATS_PICTURE_BASE_MAX) {
            std::snprintf(sprite, sizeof sprite, "%sL", kPanels[i].picture);
            if (Gadget *g = panel->FindGadget("PicL")) g->SetSprite(0, sprite);
            std::snprintf(sprite, sizeof sprite, "%sR", kPanels[i].picture);
            if (Gadget *g = panel->FindGadget("PicR")) g->SetSprite(0, sprite);
        }
        if (TextBox *label = Box(panel, "Text")) label->SetTextByKey(kPanels[i].label);
        // Scaling multiplies the current size, so it is done at binding and not on entry, where
        // each visit would shrink the cards again: 50 wide becomes 30, then 18.
        if (i == MATCHSTATS_YELLOW_CARDS || i == MATCHSTATS_RED_CARDS)
            MatchStats_ScalePictures(panel, MATCHSTATS_CARD_SCALE, 1.0f);
    }
}

void MatchStats_OnEnter(Screen *screen)
{
    // Stored before the null test, so s.screen can be null; MatchStats_OnContinue checks it again.
    s.screen = screen;
    Dummy_SetState(1);
    s.delay = MATCHSTATS_CONTINUE_DELAY;
    MatchOverlay_SetFrontEndOverMatch();
    if (!screen) return;
    if (Screen *penalty = Screen_FindByName("Penalty"))
        for (const char *name : {"Title", "Home", "Away"}) Panel_KeepClosed(penalty->FindPanel(name));
    Panel_KeepClosed(screen->FindPanel("Header"));
    for (int i = 0; i < MATCHSTATS_PANELS; i++) {
        Panel *panel = MatchStats_FindStatsPanel(screen, kPanels[i].panel);
        MatchStats_FillPanel(panel, i, Value(i, 0), Value(i, 1));
    }
    FillTitle(screen);
    FillThirds(screen);
    s.watch = 0;

    s.bar.Attach("Tooltip");
    // Only the continue button is left on the bar, whatever the bar showed before.
    for (int b : {1, 2, 3}) s.bar.HideButton(b);
    s.bar.ShowButton(MATCHSTATS_BAR_CONTINUE);
    s.bar.SetButtonText(MATCHSTATS_BAR_CONTINUE, "CONTINUE");
    s.bar.SetButtonHandler(MATCHSTATS_BAR_CONTINUE, MatchStats_OnContinue);
    // The new height is taken from the current one, so a second move would add another 25: 400,
    // 425, 450.
    if (s.moveButton) {
        s.bar.SetButtonPosition(MATCHSTATS_BAR_CONTINUE, MATCHSTATS_CONTINUE_X,
                                s.bar.GetButtonY(MATCHSTATS_BAR_CONTINUE) + MATCHSTATS_CONTINUE_DROP);
        s.moveButton = 0;
    }
    s.bar.SelectButton(MATCHSTATS_BAR_CONTINUE, 1);
    if (Panel *bar = s.bar.GetPanel()) {
        bar->SetFocus(s.bar.Button(MATCHSTATS_BAR_CONTINUE));
        screen->SetPortPanel(bar, 0);
    }
}

// Back is swallowed without popping anything, so it cannot bypass the state changes made in
// MatchStats_OnContinue.
int MatchStats_InputFilter(Screen *, int, int code) { return code == SCREENINPUT_BACK ? 0 : 1; }

void MatchStats_OnFrame(Screen *)
{
    s.bar.UpdateHighlight();
    if (s.delay > 0) {
        // The frame that counts from 1 to 0 still closes the bar; it can open on the next one.
        s.delay--;
        Panel_KeepClosed(s.bar.GetPanel());
    } else if (s.bar.Button(MATCHSTATS_BAR_CONTINUE) && !s.bar.Button(MATCHSTATS_BAR_CONTINUE)->IsHidden()) {
        // A hidden button means that continue was already pressed; showing the bar then would
        // reopen what MatchStats_OnContinue closed.
        Panel_Show(s.bar.GetPanel());
    }
    int state = -1;
    RenderState_Get(&state);
    if (state == STATERENDER_PAD_LOST) {
        s.watch = 1;
    } else if (s.watch) {
        // Resumes once, on the first frame after the lost state ends, and not on every ordinary
        // frame.
        Menu_ReturnToGame(REQUEST_RESUME);
        s.watch = 0;
    }
}

void MatchStats_OnContinue(SelectableButton *)
{
    if (s.delay > 0) return;
    // Hidden before anything else, so the tick does not show the bar again behind the popup.
    s.bar.HideButton(MATCHSTATS_BAR_CONTINUE);
    if (Competition_GetDisplayType() != MATCHSTATS_DISPLAY_FRIENDLY) {
        MatchOverlay_SetMatchRunning();
        Presentation_SetStatsShown(1);
        // The overlay draws the clock and score again once the match runs.
        Dummy_SetState(0);
        ScreenStack_Pop(1);
        return;
    }
    Screen *screen = s.screen;
    if (!screen) return;
    // The panels are closed so that the question does not compete with the figures; the screen
    // itself stays on the stack to receive the answer.
    for (const char *name : {"Back", "Title", "PitchPanel", "Tooltip"}) Panel_KeepClosed(screen->FindPanel(name));
    for (const PanelRow &row : kPanels) Panel_KeepClosed(screen->FindPanel(row.panel));
    PanelItem *popup = ScreenStack_PushPopup("Popup_MYN", MATCHSTATS_POPUP_REPLAY, PauseMen_GetPort());
    // isPanel is tested first because the static cast does no check of its own.
    if (popup && popup->isPanel) screen->SetPopupText(static_cast<Panel *>(popup), "REPLAYASK", "No", 0, 0);
}

void MatchStats_OnPopupResult(Screen *, int id, int answer)
{
    if (id != MATCHSTATS_POPUP_REPLAY) return;
    if (answer == 1) {
        MatchOverlay_SetFrontEndOverMatch();
        if (!Cutscene_IsArchiveLoaded()) Cutscene_LoadArchive(1);
        Menu_ReturnToGame(REQUEST_RESTART);
    } else {
        Menu_ReturnToGame(REQUEST_RESUME);
        Presentation_SetStatsShown(1);
    }
    // Both answers end here: the dummy state is cleared and the stack goes back to "Dummy".
    Dummy_SetState(0);
    ScreenStack_GoBack("Dummy");
}

void MatchStats_ScalePictures(Panel *panel, float sx, float sy)
{
    if (!panel) return;
    for (const char *name : {"PicL", "PicR"})
        if (Gadget *g = panel->FindGadget(name)) g->SetSize(g->width * sx, g->height * sy);
}

Panel *MatchStats_FindStatsPanel(Screen *screen, const char *name)
{
    Panel *panel = screen && name ? screen->FindPanel(name) : nullptr;
    // The name alone is not enough: another template need not have the gadgets that the fill
    // expects. The null template is ruled out before its name is read.
    if (!panel || !panel->panelTemplate || std::strcmp(panel->panelTemplate->name, "StatsPnl") != 0) return nullptr;
    return panel;
}

// With a base of 200, values 3 and 1 give 150. Negative values count as 0, and two zeros take the
// half before the division could fail.
float MatchStats_BarWidth(float baseWidth, int home, int away)
{
    if (home < 0) home = 0;
    if (away < 0) away = 0;
    if (home + away == 0) return baseWidth * 0.5f;
    return baseWidth * (float)home / (float)(home + away);
}

void MatchStats_FillPanel(Panel *panel, int which, int home, int away)
{
    if (!panel) return;
    const char *format = which == MATCHSTATS_POSSESSION ? "%d%%" : "%d";
    char text[MATCHSTATS_VALUE_CHARS];
    std::snprintf(text, sizeof text, format, home);
    SetOwnedText(Box(panel, "TextL"), text, MATCHSTATS_VALUE_CHARS);
    std::snprintf(text, sizeof text, format, away);
    SetOwnedText(Box(panel, "TextR"), text, MATCHSTATS_VALUE_CHARS);
    Gadget *base = panel->FindGadget("GraphBase");
    Gadget *inner = panel->FindGadget("GraphInner");
    // Only the inner bar changes. The base keeps its width, so repeated fills always start from
    // the same measure.
    if (base && inner) inner->SetWidth(MatchStats_BarWidth(base->width, home, away));
}

int MatchStats_GetContinueDelay() { return s.delay; }
