/*
 * Runs the in-match pause menu for the one port that paused. Binding looks up the gadgets and
 * records where the script placed them; each entry or resume then gives that port the button
 * panel, writes the clock and score, and lays the menu out for a friendly or a competition. The
 * pausing port has to be set before the entry, as do the result and career values before the
 * choices that read them. Continue and back return to the match, while replay and concede ask
 * through a popup whose answer comes back to a single handler.
 */
#include "game/screens/PauseMen.h"

#include "game/control/PadSlot.h"
#include "game/data/Competition.h"
#include "game/data/EventQueue.h"
#include "game/data/MatchInfo.h"
#include "game/data/WorldDb.h"
#include "game/match/MatchClock.h"
#include "game/match/TeamStats.h"
#include "game/presentation/cutscene/Cutscene.h"
#include "game/screens/Dummy.h"
#include "game/screens/KitIcon.h"
#include "game/screens/NameEdit.h"
#include "game/screens/TestScreen.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Popup.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/SelectableButton.h"
#include "game/ui/gadgets/TextBox.h"
#include "game/ui/menu/Menu.h"
#include "game/presentation/audio/Audio.h"

#include <cstdio>
#include <initializer_list>

namespace {
// The vertical place and size of a gadget as its script gave them.
struct Geometry {
    float y, height;
};

struct PauseState {
    // With -1 no port gets the button panel, so a real port must be set before the screen is
    // entered.
    int port = -1;
    int result;
    int returnToCareer;
    Screen *screen;
    SelectableButton *continueButton, *concede, *replay, *options;
    Panel *buttons, *clockPan, *scorePan;
    Gadget *tableBox, *tableBoxFront, *shadowBox, *shadowBoxFront;
    // The scripted measures that every layout starts from. They are not changed after binding,
    // which keeps repeated layouts from drifting.
    Geometry table, tableFront;
    float continueHeight, optionsY;
    int kitFrame[2];
    char minute[PAUSEMEN_MINUTE_CHARS];
    char score[PAUSEMEN_SCORE_CHARS];
};
PauseState s;

// Null for a missing panel, a missing gadget or one of another type, so a script without some
// button still works.
SelectableButton *Button(Panel *panel, const char *name)
{
    return panel ? dynamic_cast<SelectableButton *>(panel->FindGadget(name)) : nullptr;
}

TextBox *Box(Panel *panel, const char *name)
{
    return panel ? dynamic_cast<TextBox *>(panel->FindGadget(name)) : nullptr;
}

// The button panel is searched first, so a gadget there wins over one of the same name elsewhere
// on the screen.
Gadget *Find(const char *name)
{
    if (Gadget *g = s.buttons ? s.buttons->FindGadget(name) : nullptr) return g;
    return s.screen ? s.screen->FindGadget(name) : nullptr;
}

Geometry Take(const Gadget *g) { return g ? Geometry{g->y, g->height} : Geometry{0.0f, 0.0f}; }

void Place(Gadget *g, float y, float height)
{
    if (!g) return;
    g->y = y;
    g->height = height;
}

void PlaceY(Gadget *g, float y)
{
    if (g) g->y = y;
}

// Space is allocated only the first time. The screen is entered again on every resume, and the box
// then keeps the text space it already owns.
void SetOwnedText(TextBox *box, const char *text, int capacity)
{
    if (!box) return;
    if (!box->OwnsText()) box->AllocateText(capacity);
    box->SetText(text);
}

void OnEnterItem(PanelItem *item) { PauseMen_OnEnter(static_cast<Screen *>(item)); }
} // namespace

void PauseMen_Bind(Screen *screen)
{
    if (!screen) return;
    s.screen = screen;
    screen->enterHandler = OnEnterItem;
    // Resuming runs the full entry step too, so coming back from the options refreshes the texts
    // and puts the focus on Continue again.
    screen->resumeHandler = OnEnterItem;
    screen->inputFilter = PauseMen_FilterInput;
    screen->popupClosedHandler = PauseMen_OnPopupResult;
    // Only the pausing port has a panel here.
    screen->SetUseAllControllers(false);
    screen->SetInUseControllers(false);
    s.buttons = screen->FindPanel("PauseButt");
    s.clockPan = screen->FindPanel("ClockPan");
    s.scorePan = screen->FindPanel("ScorePan");
    s.continueButton = Button(s.buttons, "Continue");
    s.concede = Button(s.buttons, "Concede");
    s.replay = Button(s.buttons, "Replay");
    s.options = Button(s.buttons, "Options");
    if (s.continueButton) s.continueButton->selectHandler = PauseMen_OnContinue;
    if (s.concede) s.concede->selectHandler = PauseMen_OnConcede;
    if (s.replay) s.replay->selectHandler = PauseMen_OnReplay;
    if (s.options) s.options->selectHandler = PauseMen_OnOptions;
    s.tableBox = Find("TableBox");
    s.tableBoxFront = Find("TableBoxFront");
    s.shadowBox = Find("Shadowbox");
    s.shadowBoxFront = Find("ShadowboxFront");
    // Must be read before any layout has moved the boxes, as these values stand for the scripted
    // places.
    s.table = Take(s.tableBox);
    s.tableFront = Take(s.tableBoxFront);
    s.continueHeight = s.continueButton ? s.continueButton->height : 0.0f;
    s.optionsY = s.options ? s.options->y : 0.0f;
}

void PauseMen_OnEnter(Screen *screen)
{
    if (!screen) return;
    PauseMen_SetPortPanel(screen, s.buttons, s.port);
    screen->hideOthersUnderPopup = 1;
    if (s.buttons && s.continueButton) s.buttons->SetFocus(s.continueButton);

    const int minutes = MatchClock_ToMinutes(MatchClock_GetSeconds());
    // Only exactly 1 takes the singular: 0 gives "0 mins", 1 gives "1 min" and 45 gives "45 mins".
    std::snprintf(s.minute, sizeof s.minute, minutes == 1 ? "%01d min" : "%01d mins", minutes);
    // The goals are read once, so the score text and the room made for it use the same numbers.
    const int goals[2] = {TeamStats_GetGoals(0), TeamStats_GetGoals(1)};
    std::snprintf(s.score, sizeof s.score, "%i - %i", goals[0], goals[1]);
    SetOwnedText(Box(s.clockPan, "Clock"), s.minute, PAUSEMEN_MINUTE_CHARS);
    SetOwnedText(Box(s.scorePan, "Score"), s.score, PAUSEMEN_SCORE_CHARS);
    if (TextBox *team = Box(s.scorePan, "Team1")) team->SetText(WorldDb_GetClubName(MatchInfo_GetHomeClub()));
    if (TextBox *team = Box(s.scorePan, "Team2")) team->SetText(WorldDb_GetClubName(MatchInfo_GetAwayClub()));
    // The scorer gadgets of both sides are hidden at each entry; this menu gives them no text.
    for (const char *name : {"Scorers1", "Scorers2"})
        if (Gadget *g = s.scorePan ? s.scorePan->FindGadget(name) : nullptr) g->SetHidden(true);
    PauseMen_PlaceTeamNames(0, goals[0]);
    PauseMen_PlaceTeamNames(1, goals[1]);
    PauseMen_LayoutButtons();
    PauseMen_SetKitIcons();
}

// The offset grows with the digits of one side's goals: 9 takes the first, 10 the second and 100
// the third.
float PauseMen_GetNameOffset(int goals)
{
    if (goals <= 9) return PAUSEMEN_NAME_OFFSETS[0];
    if (goals <= 99) return PAUSEMEN_NAME_OFFSETS[1];
    return PAUSEMEN_NAME_OFFSETS[2];
}

// Moves the name and kit of side 0 to the left and those of side 1 to the right, away from a wider
// score. The positions start from constants, not from the current x, so repeated calls do not add
// up.
void PauseMen_PlaceTeamNames(int side, int goals)
{
    if (!s.scorePan || (side != 0 && side != 1)) return;
    const float b = PauseMen_GetNameOffset(goals);
    Gadget *team = s.scorePan->FindGadget(side == 0 ? "Team1" : "Team2");
    Gadget *kit = s.scorePan->FindGadget(side == 0 ? "Kit1" : "Kit2");
    if (side == 0) {
        if (team) team->x = PAUSEMEN_TEAM1_X - b;
        if (kit) kit->x = PAUSEMEN_KIT1_X - b;
    } else {
        if (team) team->x = PAUSEMEN_TEAM2_X + b;
        if (kit) kit->x = PAUSEMEN_KIT2_X + b;
    }
}

void PauseMen_LayoutButtons()
{
    // The pitch is the distance from one button to the next. With a pitch of 30 and Options
    // scripted at 200, a friendly has Options at 200 and Continue at 230; a competition has them
    // at 170 and 200.
    const float pitch = s.continueHeight + PAUSEMEN_BUTTON_GAP;
    const Geometry tb = s.table, tbf = s.tableFront;
    if (Competition_GetKind() == PAUSEMEN_KIND_FRIENDLY) {
        if (s.replay) s.replay->SetHidden(false);
        Place(s.tableBox, tb.y - PAUSEMEN_TABLE_RAISE, tb.height);
        // The shadow takes its place from the table box and not from its own script values, so the
        // two stay aligned and differ only by the extra height.
        Place(s.shadowBox, tb.y - PAUSEMEN_TABLE_RAISE, tb.height + PAUSEMEN_SHADOW_EXTRA);
        Place(s.tableBoxFront, tbf.y, tbf.height);
        Place(s.shadowBoxFront, tbf.y, tbf.height + PAUSEMEN_SHADOW_EXTRA);
        PlaceY(s.options, s.optionsY);
        PlaceY(s.continueButton, s.optionsY + pitch);
        return;
    }
    // Replay is offered in friendlies only. Its row is closed by making the boxes one pitch
    // shorter and moving Options and Continue up by one.
    if (s.replay) s.replay->SetHidden(true);
    const float tableY = tb.y - pitch * 0.5f - PAUSEMEN_TABLE_RAISE;
    // Half a pitch up with a full pitch less height keeps the top edge of a box placed by its
    // centre: y 200 and height 120 become 185 and 90 at pitch 30, and the top stays at 140.
    const float frontY = tbf.y - pitch * 0.5f;
    Place(s.tableBox, tableY, tb.height - pitch);
    Place(s.shadowBox, tableY, tb.height + PAUSEMEN_SHADOW_EXTRA - pitch);
    Place(s.tableBoxFront, frontY, tbf.height - pitch);
    Place(s.shadowBoxFront, frontY, tbf.height + PAUSEMEN_SHADOW_EXTRA - pitch);
    PlaceY(s.options, s.optionsY - pitch);
    PlaceY(s.continueButton, s.optionsY);
}

void PauseMen_SetKitIcons()
{
    PaletteRecord *palettes[KITICON_SIDES] = {};
    for (int side = 0; side < KITICON_SIDES; side++) {
        // The frames are stored before the palette check, so PauseMen_GetKitFrame has an answer
        // even when the icons are left alone.
        s.kitFrame[side] = KitIcon_Frame(KitIcon_GetKit(side));
        palettes[side] = KitIcon_GetPalette(side);
    }
    // Neither icon is coloured or set unless both palettes are there.
    if (!palettes[0] || !palettes[1]) return;
    for (int side = 0; side < KITICON_SIDES; side++) {
        KitIcon_Colour(palettes[side], KitIcon_GetKit(side));
        KitIcon_ShowFrame(s.scorePan ? s.scorePan->FindGadget(side == 0 ? "Kit1" : "Kit2") : nullptr,
                          KitIcon_GetSprite(side), s.kitFrame[side]);
    }
}

int PauseMen_GetKitFrame(int side) { return side == 0 || side == 1 ? s.kitFrame[side] : 0; }

void PauseMen_SetPortPanel(Screen *screen, Panel *panel, int port)
{
    if (!screen) return;
    screen->ClearPortPanel(-1);
    // A port out of range gets no panel, and the input filter then treats it like any port that
    // did not pause.
    if (port >= 0 && port < PAUSEMEN_PORTS) screen->SetPortPanel(panel, port);
}

int PauseMen_FilterInput(Screen *screen, int port, int code)
{
    if (!screen || port < 0 || port >= PAUSEMEN_PORTS || !screen->portPanels[port]) {
        // Another port's back would leave the match frozen under no menu.
        return code == SCREENINPUT_BACK ? 0 : 1;
    }
    // Only the pausing port gets this far. Its back code is consumed, because resuming has already
    // taken the screen off the stack.
    if (code != SCREENINPUT_BACK) return 1;
    Audio_PlaySound(AUDIO_SOUND_BACK);
    PauseMen_Resume();
    return 0;
}

void PauseMen_Resume()
{
    // Back loads the archive whatever the stored result is, whereas Continue does so only for
    // result 1.
    Cutscene_LoadArchive(1);
    Menu_ReturnToGame(REQUEST_RESUME);
    ScreenStack_Pop(1);
}

void PauseMen_OnContinue(SelectableButton *)
{
    Audio_PlaySound(AUDIO_SOUND_PRESS);
    if (s.result == 1) Cutscene_LoadArchive(1);
    Menu_ReturnToGame(REQUEST_RESUME);
    ScreenStack_Pop(1);
}

// Only asks; the restart itself waits for the answer. The popup is given the pausing port, and its
// id tells this question from the concede one.
void PauseMen_OnReplay(SelectableButton *)
{
    Popup_Request(PAUSEMEN_POPUP_X, PAUSEMEN_POPUP_Y, "Popup_MYN", PAUSEMEN_POPUP_REPLAY, "REPLAYASK", nullptr, "No",
                  s.port, 0, 0);
}

void PauseMen_OnConcede(SelectableButton *)
{
    // A competition asks about abandoning it, a friendly only about quitting the match.
    const char *question = Competition_GetKind() != PAUSEMEN_KIND_FRIENDLY ? "ABANDON" : "QUITCANCELASK";
    Popup_Request(PAUSEMEN_POPUP_X, PAUSEMEN_POPUP_Y, "Popup_MYN", PAUSEMEN_POPUP_CONCEDE, question, nullptr, "No",
                  s.port, 0, 0);
}

void PauseMen_OnOptions(SelectableButton *) { ScreenStack_Push("InMatch"); }

void PauseMen_OnPopupResult(Screen *, int id, int answer)
{
    // Any answer but yes changes nothing, and the match stays paused under this menu.
    if (answer != PAUSEMEN_ANSWER_YES) return;
    if (id == PAUSEMEN_POPUP_CONCEDE) {
        // The pausing port's team is the one that concedes. The result is recorded before the
        // reset, while the competition it belongs to is still set up.
        Competition_ConcedeMatch(PadSlot_GetTeam(s.port));
        Menu_RecordMatchResult();
        // In a competition the question was whether to abandon it.
        Competition_Reset();
        // Both values are handed over before going back, so they are in place when the target
        // screen shows. Any origin other than 1 is passed as 0.
        TestScreen_SetReturnToCareer(s.returnToCareer == 1 ? 1 : 0);
        TestScreen_SetMenuMode(1);
        ScreenStack_GoBack("TestScreen");
    } else if (id == PAUSEMEN_POPUP_REPLAY) {
        Cutscene_LoadArchive(1);
        Menu_ReturnToGame(REQUEST_RESTART);
        // The state is set before the stack moves, so "Dummy" starts from 0 whether it is returned
        // to or pushed anew.
        Dummy_SetState(0);
        ScreenStack_GoBackOrPush("Dummy");
    }
}

// Sets the pausing port, which both PauseMen_GetFlag and PauseMen_GetPort read back. It decides
// who gets the buttons, who sees the popups and which team concedes.
void PauseMen_SetFlag(int port) { s.port = port; }
int PauseMen_GetFlag() { return s.port; }
int PauseMen_GetPort() { return s.port; }
void PauseMen_SetResult(int value) { s.result = value; }
int PauseMen_GetResult() { return s.result; }
void PauseMen_SetReturnToCareer(int origin) { s.returnToCareer = origin; }
int PauseMen_GetReturnToCareer() { return s.returnToCareer; }

// Both calls are passed straight on to the name editor; no names are kept in this menu's state.
void PauseMen_FillPlayerNames(int32_t club) { NameEdit_FillPlayerNames(club); }
void PauseMen_ClearPlayerNames() { NameEdit_ClearPlayerNames(); }
