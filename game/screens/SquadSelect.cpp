/*
 * Lets two sides arrange eleven players and five substitutes on a pitch, either before a match or
 * during one. Entry loads the picks, lays out and fills the rows, and decides which sides have to
 * confirm. Selecting one row and then another swaps their players, and each change goes to the
 * side's SquadPick before the rows are drawn again from it. Confirming or cancelling marks a side
 * done; when both are done, the flow moves on before a match, while in a match OnFrame waits for
 * the panels to close and then writes the team sheets. The shared state is static, and its option
 * words must be set before entry.
 */
#include "game/screens/SquadSelect.h"

#include "Core/input/Keyboard.h"
#include "Core/text/Language.h"
#include "game/characters/Kit.h"
#include "game/common/Tweak.h"
#include "game/common/Util.h"
#include "game/data/Competition.h"
#include "game/data/GameSettings.h"
#include "game/data/MatchScenario.h"
#include "game/data/SquadPick.h"
#include "game/data/TeamSheet.h"
#include "game/data/WorldDb.h"
#include "game/presentation/audio/Audio.h"
#include "game/screens/GmeScTool.h"
#include "game/screens/MatchOverlay.h"
#include "game/screens/PreMatchV.h"
#include "game/screens/SquadList.h"
#include "game/screens/TestScreen.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/Background.h"
#include "game/ui/gadgets/GameGadget.h"
#include "game/ui/gadgets/SelectableButton.h"
#include "game/ui/gadgets/Tooltip.h"
#include "game/ui/menu/PadMap.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <cstring>

namespace {
constexpr int kCareerSection = 6;
constexpr int kPorts = 4;
constexpr int kPortsPerSide = 2;
constexpr int kNoRow = -1;
constexpr int kNeighbourDirs = 4;
constexpr int kOwnedText = 63;
// Codes that may carry the team-management action, and the action each stands for.
constexpr int kMgmtCodes[] = {4, 5, 6, 7, 10, 11};
// Pairs with the codes above by position: code 4 stands for action 6, code 7 for action 4. The
// action is an index into the port's controller configuration, so both arrays must keep the same
// length and order.
constexpr int kMgmtActions[] = {6, 5, 7, 4, 10, 11};

// The order must match the SQUADCOL indexes that FillRows uses on the columns found under these
// names.
const char *const kColumnNames[SQUADSELECT_COLUMNS] = {"PNum",  "PName",  "PType",   "PStars",  "PRed1",
                                                       "PRed2", "PRed3",  "PYellow", "PInjury", "OnOff"};
// These are keys for the language lookup as well as names. A formation number indexes this table
// and kPoints alike, so entries must be added or moved in both.
const char *const kFormationNames[SQUADSELECT_FORMATIONS] = {"6-3-1", "5-4-1", "5-3-2", "5-2-3", "4-5-1", "SWP",
                                                             "4-4-2", "4-3-3", "4-2-4", "3-5-2", "3-4-3", "3-3-4"};
// Points in the units of the pitch's BackBox, written for the home side; RowPoint mirrors them for
// the away side. Point i belongs to entry i of the pick, and entry 0 stands at {15, 112} in all
// the formations.
const SquadSelectPoint kPoints[SQUADSELECT_FORMATIONS][SQUADSELECT_ELEVEN] = {
    {{15, 112}, {105, 19}, {105, 66}, {136, 112}, {105, 159}, {105, 205}, {74, 112}, {196, 50}, {196, 112}, {196, 174}, {258, 112}},
    {{15, 112}, {74, 19}, {74, 66}, {74, 159}, {74, 205}, {74, 112}, {166, 19}, {166, 81}, {166, 143}, {166, 205}, {258, 112}},
    {{15, 112}, {74, 19}, {74, 66}, {74, 159}, {74, 205}, {74, 112}, {166, 50}, {166, 112}, {166, 174}, {258, 81}, {258, 143}},
    {{15, 112}, {74, 19}, {74, 66}, {74, 159}, {74, 205}, {74, 112}, {166, 81}, {166, 143}, {258, 50}, {258, 112}, {258, 174}},
    {{15, 112}, {74, 19}, {74, 81}, {74, 143}, {74, 205}, {166, 19}, {136, 81}, {136, 143}, {166, 205}, {196, 112}, {258, 112}},
    {{15, 112}, {105, 50}, {136, 112}, {105, 174}, {74, 112}, {196, 19}, {196, 81}, {196, 143}, {196, 205}, {258, 81}, {258, 143}},
    {{15, 112}, {74, 19}, {74, 81}, {74, 143}, {74, 205}, {166, 19}, {166, 81}, {166, 143}, {166, 205}, {258, 81}, {258, 143}},
    {{15, 112}, {74, 19}, {74, 81}, {74, 143}, {74, 205}, {166, 50}, {166, 112}, {166, 174}, {258, 50}, {258, 112}, {258, 174}},
    {{15, 112}, {74, 19}, {74, 81}, {74, 143}, {74, 205}, {166, 81}, {166, 143}, {258, 19}, {258, 81}, {258, 143}, {258, 205}},
    {{15, 112}, {74, 50}, {74, 112}, {74, 174}, {151, 66}, {151, 159}, {181, 19}, {181, 112}, {181, 205}, {258, 81}, {258, 143}},
    {{15, 112}, {74, 50}, {74, 112}, {74, 174}, {166, 19}, {166, 81}, {166, 143}, {166, 205}, {258, 50}, {258, 112}, {258, 174}},
    {{15, 112}, {74, 50}, {74, 112}, {74, 174}, {136, 81}, {136, 143}, {196, 112}, {258, 19}, {258, 81}, {258, 143}, {258, 205}},
};

// Pointers are null where the panel has no gadget of that name, so users check them.
struct Row {
    SelectableButton *player;
    Gadget *columns[SQUADSELECT_COLUMNS];
};

// One half of the screen. A side is done once it has confirmed, cancelled or had nothing to
// decide; opened matters in a match only, and cancelled stays set from the cancel answer until
// OnFrame has restored the old selection.
struct Side {
    Panel *players, *subs, *info, *waiting, *pitch, *formPanel, *tooltip;
    Row rows[SQUADSELECT_ROWS]; // 0..10 the eleven, 11..15 the substitutes
    // Offsets of the column gadgets from their row's point, taken from row 0.
    float columnX[SQUADSELECT_COLUMNS], columnY[SQUADSELECT_COLUMNS];
    bool columnsRecorded;
    // The BackBox as the layout defines it, needed because OnFrame changes its width and position.
    float backX, backWidth;
    // -1 means no port. A side with two such entries is treated as run by the computer.
    int ports[kPortsPerSide];
    int done, opened, cancelled;
    // Zero when no popup is open. It also blocks a second popup for the side.
    int popupId;
    Panel *popup;
    int formation;
    int pickRow; // -1 none; 0..15
    int pickGadgetSub;
    SelectableButton *pickGadget;
    int injuredOnEntry; // the eleven held an injured player (no dismissal) on entry
    int noConfirm;      // before a match: no confirm box for the rest of the visit
    // Kept apart from the pick because swaps change who sits on the bench; -1 marks an unused
    // place.
    int32_t namedSubs[SQUADSELECT_SUBS]; // the substitutes named before the match
    char nameText[64];
};

struct State {
    int32_t options[SQUADSELECT_OPTION_WORDS];
    Screen *screen;
    Side sides[SQUADSELECT_SIDES];
    // Set when both sides are done, so that the completion is not run again from the next frame.
    int allDone;
    Panel *centralPanel;
    TooltipBar bars[SQUADSELECT_SIDES];
};
State s;

const char *const kPlayersPanels[SQUADSELECT_SIDES] = {"HomePlyrs", "AwayPlyrs"};
const char *const kSubsPanels[SQUADSELECT_SIDES] = {"HomeSubs", "AwaySubs"};
const char *const kInfoPanels[SQUADSELECT_SIDES] = {"HPlayerInfo", "APlayerInfo"};
const char *const kWaitingPanels[SQUADSELECT_SIDES] = {"HomeWaiting", "AwayWaiting"};
const char *const kPitchPanels[SQUADSELECT_SIDES] = {"PitchL", "PitchR"};
const char *const kFormationPanels[SQUADSELECT_SIDES] = {"HomeFormation", "AwayFormation"};
const char *const kTooltipPanels[SQUADSELECT_SIDES] = {"HomeTooltip", "AwayTooltip"};

bool InMatch() { return s.options[SQUADSELECT_OPT_IN_MATCH] != 0; }
bool ValidSide(int side) { return side == 0 || side == 1; }
SquadPick *Pick(int side) { return FrontEnd_GetSquadPick(side); }
Gadget *Find(Panel *panel, const char *name) { return panel ? panel->FindGadget(name) : nullptr; }
TextBox *Text(Panel *panel, const char *name) { return dynamic_cast<TextBox *>(Find(panel, name)); }

// Formatted texts go into a buffer of the box's own.
void SetOwnedText(Gadget *g, const char *text)
{
    TextBox *t = dynamic_cast<TextBox *>(g);
    if (!t) return;
    // Allocates once per box; later calls reuse the buffer.
    if (!t->OwnsText()) t->AllocateText(kOwnedText);
    t->SetText(text);
}

// A null gadget is ignored, so the result of Find can be passed directly. Selectable buttons are
// hidden through their own type.
void Show(Gadget *g, bool on)
{
    if (!g) return;
    if (SelectableButton *b = dynamic_cast<SelectableButton *>(g)) b->SetHidden(!on);
    else g->SetHidden(!on);
}

// Returns 0 for a missing pick or an entry outside 0 to 15, which the helpers below read as fit,
// without cards and not taken off.
int Status(int side, int entry)
{
    const SquadPick *p = Pick(side);
    return p && entry >= 0 && entry < SQUADSELECT_ROWS ? p->status[entry] : 0;
}
bool Injured(int st) { return (st & SQUADSTATUS_INJURED) != 0; }
// A two-bit value from 0 to 3. FillRows shows one, two or three red markers for it.
int Dismissal(int st) { return (st >> SQUADSTATUS_DISMISSAL_SHIFT) & 3; }
int Bookings(int st) { return (st >> SQUADSTATUS_BOOKINGS_SHIFT) & 3; }
bool Off(int st) { return (st & SQUADSTATUS_OFF) != 0; }

// Follows the names of the layout's grid copies: index 0 is "Player", index 3 is "Player_00_03".
void RowName(char *out, size_t size, const char *base, int index)
{
    if (index == 0) std::snprintf(out, size, "%s", base);
    else std::snprintf(out, size, "%s_00_%02d", base, index);
}

void FindRows(int side)
{
    Side &d = s.sides[side];
    for (int entry = 0; entry < SQUADSELECT_ROWS; entry++) {
        Panel *panel = entry < SQUADSELECT_ELEVEN ? d.players : d.subs;
        // Substitutes are numbered from 0 again in their own panel, so entry 12 is "Player_00_01"
        // there.
        const int index = entry < SQUADSELECT_ELEVEN ? entry : entry - SQUADSELECT_ELEVEN;
        char name[48];
        RowName(name, sizeof name, "Player", index);
        d.rows[entry].player = Gadget_AsSelectable(Find(panel, name));
        for (int c = 0; c < SQUADSELECT_COLUMNS; c++) {
            RowName(name, sizeof name, kColumnNames[c], index);
            d.rows[entry].columns[c] = Find(panel, name);
        }
    }
    // Recorded only once per bind. LayoutRows moves these gadgets afterwards, so a later reading
    // would take moved positions for offsets.
    if (!d.columnsRecorded) {
        for (int c = 0; c < SQUADSELECT_COLUMNS; c++) {
            const Gadget *g = d.rows[0].columns[c];
            d.columnX[c] = g ? g->x : 0.0f;
            d.columnY[c] = g ? g->y : 0.0f;
        }
        d.columnsRecorded = true;
    }
}

// Which side and entry a row gadget stands for; false for none.
bool LocateRow(const SelectableButton *button, int *outSide, int *outEntry)
{
    for (int side = 0; side < SQUADSELECT_SIDES; side++)
        for (int entry = 0; entry < SQUADSELECT_ROWS; entry++)
            if (button && s.sides[side].rows[entry].player == button) {
                *outSide = side, *outEntry = entry;
                return true;
            }
    return false;
}

void ClearPortPanels(int side)
{
    for (int port : s.sides[side].ports)
        if (port >= 0 && s.screen) s.screen->ClearPortPanel(port);
}

// A null panel changes nothing; the ports stay on the panel they had.
void SetPortsPanel(int side, Panel *panel)
{
    for (int port : s.sides[side].ports)
        if (port >= 0 && s.screen && panel) s.screen->SetPortPanel(panel, port);
}

// Covers all sixteen rows. FillRows may later set the substitutes' state again by their status.
void SetRowsEnabled(int side, bool on)
{
    for (Row &r : s.sides[side].rows)
        if (r.player) r.player->SetState(on ? GADGET_STATE_NORMAL : GADGET_STATE_DISABLED);
}

uint32_t KitColour(int side)
{
    const FrontEndMatchChoices *c = FrontEnd_GetSideChoices();
    const int kit = side == 0 ? c->homeKit : c->awayKit;
    const KitRecord *record = Kit_GetRecord(FrontEnd_GetSideTeam(side));
    if (!record) return 0xFFFFFFFFu;
    // Only kit 1 selects the second strip; any other value uses the first. The top byte is forced
    // to full, as in the white used when there is no kit record.
    return WorldDb_GetKitColour(record->strips[kit == 1 ? 1 : 0].shirt[0]) | 0xFF000000u;
}

bool SideEleventhInjured(int side) { return SquadPick_HasUnplacedEntry(Pick(side), SQUADSELECT_ELEVEN) != 0; }

// True if any of the eleven is injured or dismissed. Before a match this hides the confirm box.
bool ElevenUnfit(int side)
{
    for (int i = 0; i < SQUADSELECT_ELEVEN; i++) {
        const int st = Status(side, i);
        if (Injured(st) || Dismissal(st)) return true;
    }
    return false;
}

// Scans the bench only, because a player who is substituted changes places with a bench entry and
// is found there afterwards.
int CountSubstitutedOff(int side)
{
    int n = 0;
    for (int i = SQUADSELECT_ELEVEN; i < SQUADSELECT_ROWS; i++) n += Off(Status(side, i)) ? 1 : 0;
    return n;
}

bool NamedSubstitute(int side, int32_t id)
{
    // An empty entry is -1 and so is an unused place in namedSubs; without this test the two would
    // match.
    if (id == -1) return false;
    for (int32_t named : s.sides[side].namedSubs)
        if (named == id) return true;
    return false;
}

void HideArrows(int side)
{
    Show(Find(s.sides[side].info, "LArrow"), false);
    Show(Find(s.sides[side].info, "RArrow"), false);
}

void ClearNames(int side)
{
    SetOwnedText(Find(s.sides[side].info, "OffPlayerName"), "");
    SetOwnedText(Find(s.sides[side].info, "OnPlayerName"), "");
}

void ClearPick(int side)
{
    Side &d = s.sides[side];
    d.pickRow = kNoRow;
    d.pickGadgetSub = 0;
    d.pickGadget = nullptr;
}

void UpdateFormationText(int side)
{
    char text[64];
    std::snprintf(text, sizeof text, "%s: %s", Language_GetString("FORMATION", LANGUAGE_FRONTEND),
                  Language_GetString(SquadSelect_GetFormationName(s.sides[side].formation), LANGUAGE_FRONTEND));
    SetOwnedText(Find(s.sides[side].formPanel, "FormChooser"), text);
}

// Chooses where the focus starts: the first injured player, otherwise the one with the highest
// booking count. The comparison is strict, so ties keep the earlier entry: bookings 0, 1, 1 choose
// entry 1. Starting at -1 makes entry 0 the choice when nobody is booked.
void FocusFirst(int side)
{
    Side &d = s.sides[side];
    int best = 0, bestBookings = -1;
    for (int i = 0; i < SQUADSELECT_ELEVEN; i++) {
        const int st = Status(side, i);
        if (Injured(st)) {
            best = i;
            break;
        }
        if (Bookings(st) > bestBookings) best = i, bestBookings = Bookings(st);
    }
    if (d.players && d.rows[best].player) d.players->SetFocus(d.rows[best].player);
}

void OpenSidePopup(int side, int id, const char *layout, const char *text)
{
    Side &d = s.sides[side];
    if (d.popupId || !s.screen) return;
    // The popup answers to the side's first port, or to the second if the first is unused.
    const int port = d.ports[0] >= 0 ? d.ports[0] : d.ports[1];
    d.popup = s.screen->OpenInlinePopup(side == 0 ? SQUADSELECT_POPUP_HOME_X : SQUADSELECT_POPUP_AWAY_X,
                                        SQUADSELECT_POPUP_Y, layout, id, text, nullptr, "No", port, 0);
    // The id is stored only if the popup opened, so a failed attempt does not block the next one.
    if (d.popup) d.popupId = id;
}

// Marks the side done and starts closing its panels. The waiting panel is not part of this.
// OnFrame later checks the pitch panel to learn when the closing has finished.
void CloseHalf(int side)
{
    Side &d = s.sides[side];
    d.done = 1;
    for (Panel *p : {d.players, d.subs, d.info, d.pitch, d.formPanel, d.tooltip})
        if (p) p->state = PANELITEM_CLOSING;
}

// Commits both picks to the team sheets and stores them as pending, which OnEnter reads during the
// match to find the named substitutes. It then passes origin and display type on and moves to the
// next screen.
void CompleteBeforeMatch()
{
    for (int side = 0; side < SQUADSELECT_SIDES; side++) {
        SquadPick *p = Pick(side);
        SquadPick_ApplyToTeamSheet(p, 0);
        SquadPick_StorePending(p);
        Tweak_SetTeamRating(side, (float)SquadPick_GetTeamStars(p));
    }
    // Changes a copy of the whole record, so fields other than origin and display type keep their
    // values.
    PreMatchVRecord record = *PreMatchV_GetMatchRecord();
    record.origin = s.options[SQUADSELECT_OPT_ORIGIN];
    record.displayType = s.options[SQUADSELECT_OPT_DISPLAY];
    PreMatchV_SetMatchRecord(&record);
    const bool shift = Keyboard_IsKeyDown(SQUADSELECT_KEY_LSHIFT) || Keyboard_IsKeyDown(SQUADSELECT_KEY_RSHIFT);
    // Holding either shift key skips the pre-match screen and launches directly, but only with the
    // score entry switch on and at least one port connected.
    if (ScoreEntrySwitch && shift && PadMap_CountConnectedPorts() > 0) {
        GmeScTool_SetCompetition(s.options[SQUADSELECT_OPT_ORIGIN]);
        FrontEnd_SetScoreEntryWord(s.options[SQUADSELECT_OPT_DISPLAY]);
        FrontEnd_LaunchMatch();
        return;
    }
    ScreenStack_Push("PreMatchV");
}

// During a match this only sets the flag; OnFrame does the rest once the pitch panels are closed.
void CompleteConfirmation()
{
    s.allDone = 1;
    if (!InMatch()) CompleteBeforeMatch();
}

void OnRowSelect(SelectableButton *button)
{
    int side = 0, entry = 0;
    if (!LocateRow(button, &side, &entry)) return;
    const bool sub = entry >= SQUADSELECT_ELEVEN;
    // ActivateRow wants the row within its group, so entry 13 becomes substitute row 2.
    SquadSelect_ActivateRow(side, sub ? 1 : 0, sub ? entry - SQUADSELECT_ELEVEN : entry);
}

void OnRowFocus(Panel *, Gadget *gadget)
{
    int side = 0, entry = 0;
    if (!LocateRow(Gadget_AsSelectable(gadget), &side, &entry)) return;
    Side &d = s.sides[side];
    const SquadPick *p = Pick(side);
    std::snprintf(d.nameText, sizeof d.nameText, "%s %s", SquadPick_GetEntryFirstName(p, entry),
                  SquadPick_GetEntrySurname(p, entry));
    Util_ToUpperLatin1(d.nameText);
    // With no row picked, the focused player is named as the one going off; after the first pick,
    // as the one coming on.
    SetOwnedText(Find(d.info, d.pickRow == kNoRow ? "OffPlayerName" : "OnPlayerName"), d.nameText);
}

void OnChangeFormationHome(SelectableButton *) { SquadSelect_ChangeFormation(0); }
void OnChangeFormationAway(SelectableButton *) { SquadSelect_ChangeFormation(1); }

// Runs on entry after the ports are known, because the formation button is shown only for a side
// with a port.
void SetupTooltips(int side)
{
    TooltipBar &bar = s.bars[side];
    bar.Attach(kTooltipPanels[side]);
    // The home bar uses button 3, the away bar button 1.
    const int used = side == 0 ? 3 : 1;
    for (int b = 0; b < TOOLTIPBAR_BUTTONS; b++)
        if (b != used) bar.HideButton(b);
    if (SquadSelect_IsHuman(side)) {
        bar.ShowButton(used);
        bar.SetButtonText(used, "CHANGE_FORMATION");
        bar.SetButtonHandler(used, side == 0 ? OnChangeFormationHome : OnChangeFormationAway);
    } else {
        bar.HideButton(used);
    }
}

void OnEnterItem(PanelItem *item) { SquadSelect_OnEnter(static_cast<Screen *>(item)); }
void OnExitItem(PanelItem *) {}
void OnTick(PanelItem *, int, float) { SquadSelect_OnFrame(s.screen); }

void FindPanels(Screen *screen)
{
    for (int side = 0; side < SQUADSELECT_SIDES; side++) {
        Side &d = s.sides[side];
        d.players = screen ? screen->FindPanel(kPlayersPanels[side]) : nullptr;
        d.subs = screen ? screen->FindPanel(kSubsPanels[side]) : nullptr;
        d.info = screen ? screen->FindPanel(kInfoPanels[side]) : nullptr;
        d.waiting = screen ? screen->FindPanel(kWaitingPanels[side]) : nullptr;
        d.pitch = screen ? screen->FindPanel(kPitchPanels[side]) : nullptr;
        d.formPanel = screen ? screen->FindPanel(kFormationPanels[side]) : nullptr;
        d.tooltip = screen ? screen->FindPanel(kTooltipPanels[side]) : nullptr;
        FindRows(side);
    }
    s.centralPanel = screen ? screen->FindPanel("CentralPanel") : nullptr;
}
} // namespace

// Copies the whole block. It includes the in-match flag and the opened bytes, which OnEnter uses
// to choose its path, so the call must come first.
void SquadSelect_SetOptions(const int32_t words[SQUADSELECT_OPTION_WORDS])
{
    if (words) std::memcpy(s.options, words, sizeof s.options);
}

const int32_t *SquadSelect_GetOptions() { return s.options; }
void SquadSelect_SetCompetition(int32_t origin) { s.options[SQUADSELECT_OPT_ORIGIN] = origin; }

void SquadSelect_Bind(Screen *screen)
{
    if (!screen) return;
    s.screen = screen;
    // A newly bound screen has its gadgets at their layout positions, so the column offsets must
    // be recorded afresh before anything moves them.
    for (Side &d : s.sides) d.columnsRecorded = false;
    FindPanels(screen);
    for (int side = 0; side < SQUADSELECT_SIDES; side++) {
        Side &d = s.sides[side];
        for (Row &r : d.rows)
            if (r.player) r.player->selectHandler = OnRowSelect;
        if (SelectableButton *ok = Gadget_AsSelectable(Find(d.info, "OKBoxHome"))) ok->selectHandler = SquadSelect_OnConfirm;
        for (Panel *p : {d.players, d.subs})
            if (p) p->focusChangedHandler = OnRowFocus;
        // Taken at bind time, before OnFrame can widen the box.
        if (Gadget *back = Find(d.pitch, "BackBox")) d.backX = back->x, d.backWidth = back->width;
    }
    screen->enterHandler = OnEnterItem;
    screen->exitDoneHandler = OnExitItem;
    screen->inputFilter = SquadSelect_InputFilter;
    screen->popupClosedHandler = SquadSelect_OnPopupResult;
    screen->tickHandler = OnTick;
    // Each side's ports drive their own half.
    screen->SetUseAllControllers(false);
}

// The order matters: ports come first because they decide which sides are human, then the team
// sheets and picks, then the status that layout and rows rely on, and last the focus and port
// panels.
void SquadSelect_OnEnter(Screen *screen)
{
    s.screen = screen;
    if (!screen) return;
    FindPanels(screen);
    // A side with control byte 1 plays with its two ports; the computer's has none.
    for (int side = 0; side < SQUADSELECT_SIDES; side++) {
        Side &d = s.sides[side];
        d.ports[0] = d.ports[1] = -1;
        // Only the low byte of the control value is tested. When it is zero both ports stay -1,
        // and the side needs no confirmation.
        if (FrontEnd_GetSideControl(side) & 0xFF) {
            d.ports[0] = FrontEnd_GetSidePlayerPort(side, 0);
            d.ports[1] = FrontEnd_GetSidePlayerPort(side, 1);
        }
    }
    for (int side = 0; side < SQUADSELECT_SIDES; side++) SetupTooltips(side);
    for (int side = 0; side < SQUADSELECT_SIDES; side++) SetRowsEnabled(side, true);
    s.allDone = 0;
    // The current competition's display type replaces the one passed in through the options.
    const int display = Competition_GetDisplayType();
    s.options[SQUADSELECT_OPT_DISPLAY] = display;
    FrontEnd_SetMenuSection(display);
    Background_SetArchive(FrontEnd_GetSectionArchive());
    screen->SetBackgroundName(InMatch() ? "" : "squad_sel");

    for (int side = 0; side < SQUADSELECT_SIDES; side++) {
        Side &d = s.sides[side];
        if (Gadget *g = Find(d.info, "OverallBox")) g->SetColourRaw(FrontEnd_GetMenuColour1());
        if (Gadget *g = Find(d.waiting, "WaitBox")) g->SetColourRaw(FrontEnd_GetMenuColour1());
        if (TextBox *g = Text(d.waiting, "WaitText")) g->SetColourRaw(FrontEnd_GetMenuColour2());
        for (Panel *p : {d.players, d.subs})
            if (Gadget *g = Find(p, "SubsBox")) g->SetColourRaw(FrontEnd_GetMenuColour3());
    }
    if (Gadget *g = Find(s.centralPanel, "OverallBox")) g->SetColourRaw(FrontEnd_GetMenuColour1());
    if (Gadget *box = screen->FindPanelGadget("Header", "TitleBox")) {
        box->SetColourRaw(s.options[SQUADSELECT_OPT_ORIGIN] == ORIGIN_CUSTOM_CAREER
                              ? FrontEnd_GetSectionColour(kCareerSection, 0)
                              : FrontEnd_GetMenuColour());
        box->SetColourSet(true);
    }
    // An active scenario is applied before the formations are read from the team sheets below.
    if (MatchScenario_IsActive()) MatchScenario_Apply(MSS_FORMATIONS);

    // In a match the existing selection is kept and only the formation is read. Before one, both
    // sheets are set up, the match players are filled in, and a new pick is run for each side.
    if (InMatch()) {
        TeamSheet_SetInMatch(1);
        for (int side = 0; side < SQUADSELECT_SIDES; side++) {
            s.sides[side].formation = SquadPick_MapFormation(TeamSheet_GetFormation(side));
            if (SquadPick *p = Pick(side)) p->keeperIndex = 0;
        }
    } else {
        for (int side = 0; side < SQUADSELECT_SIDES; side++) TeamSheet_SetupForClub(side, FrontEnd_GetSideTeam(side));
        TeamSheet_SetInMatch(0);
        TeamSheet_FillMatchPlayers();
        for (int side = 0; side < SQUADSELECT_SIDES; side++) {
            s.sides[side].formation = SquadPick_MapFormation(TeamSheet_GetFormation(side));
            SquadPick_Run(Pick(side), s.sides[side].formation, 1, 0);
        }
    }
    for (int side = 0; side < SQUADSELECT_SIDES; side++) {
        Side &d = s.sides[side];
        // The number indexes the formation tables, so an unknown one falls back to 0.
        if (d.formation < 0 || d.formation >= SQUADSELECT_FORMATIONS) d.formation = 0;
        SquadPick_FillStatus(Pick(side), InMatch() ? 1 : 0);
        d.injuredOnEntry = InMatch() && SideEleventhInjured(side) ? 1 : 0;
        for (int i = 0; i < SQUADSELECT_SUBS; i++) {
            const SquadPick *p = Pick(side);
            // Pending substitutes, if stored, come first: they are the bench from before the
            // match, while the current bench may already hold players who were taken off.
            d.namedSubs[i] = p ? (p->pendingStored ? p->pendingSubs[i] : p->subs[i]) : -1;
        }
        SquadSelect_LayoutRows(side);
        UpdateFormationText(side);
        char name[SQUADSELECT_CLUB_NAME_CHARS + 1];
        std::snprintf(name, sizeof name, "%s", WorldDb_GetClubName(FrontEnd_GetSideTeam(side)));
        SetOwnedText(Find(d.formPanel, "TVTBox"), name);
        d.popupId = 0;
        d.popup = nullptr;
        d.cancelled = 0;
        // The option word holds one byte per side. A value of 0x0100 gives 0 for side 0 and 1 for
        // side 1, so only the away half starts open.
        d.opened = InMatch() ? (int)((s.options[SQUADSELECT_OPT_OPENED] >> (8 * side)) & 0xFF) : 0;
    }

    for (int side = 0; side < SQUADSELECT_SIDES; side++) {
        Side &d = s.sides[side];
        Gadget *ok = Find(d.info, "OKBoxHome");
        if (!InMatch()) {
            d.noConfirm = 0;
            if (SquadSelect_IsHuman(side)) {
                d.done = 0;
                // With an unfit player in the eleven, the confirm box and its shadow are hidden
                // and the box does not get the focus.
                d.noConfirm = ElevenUnfit(side) ? 1 : 0;
                Show(ok, !d.noConfirm);
                Show(Find(d.info, "OKBoxHomeShad"), !d.noConfirm);
                if (ok && !d.noConfirm && d.info) d.info->SetFocus(ok);
                Panel_KeepClosed(d.waiting);
            } else {
                // The computer's side has nothing to confirm: it is done at once, its rows are
                // disabled and its waiting panel is shown.
                d.done = 1;
                Show(ok, false);
                Show(Find(d.info, "OKBoxHomeShad"), false);
                Panel_Show(d.waiting);
                SetRowsEnabled(side, false);
            }
        } else {
            // A side not opened on entry counts as done from the start.
            d.done = d.opened ? 0 : 1;
            Show(ok, d.opened != 0);
            // Keeps the selection as it was on opening, for IsUnchanged to compare and for a
            // cancel to restore.
            if (d.opened) SquadPick_SaveSelection(Pick(side));
        }
    }
    // With the keyboard on one side, the pointer acts only on that side.
    bool awayKeyboard = false, homeKeyboard = false;
    for (int port : s.sides[1].ports) awayKeyboard = awayKeyboard || (port >= 0 && PadMap_IsKeyboardPort(port));
    for (int port : s.sides[0].ports) homeKeyboard = homeKeyboard || (port >= 0 && PadMap_IsKeyboardPort(port));
    for (int side = 0; side < SQUADSELECT_SIDES; side++) {
        // The away side is tested first. If it has the keyboard, the home panels ignore the
        // pointer; if only the home side has it, the away panels do; with neither, both respond.
        const bool ignore = awayKeyboard ? side == 0 : (homeKeyboard && side == 1);
        Side &d = s.sides[side];
        for (Panel *p : {d.players, d.subs, d.info, d.formPanel, d.tooltip})
            if (p) p->hitTestable = ignore ? 0 : 1;
    }

    for (int side = 0; side < SQUADSELECT_SIDES; side++) {
        Side &d = s.sides[side];
        ClearPick(side);
        SquadSelect_FillRows(side);
        ClearNames(side);
        FocusFirst(side);
        if (SquadSelect_IsHuman(side) && !d.done) SetPortsPanel(side, d.players);
        HideArrows(side);
        if (InMatch()) {
            if (Gadget *g = Find(d.pitch, "BackBox")) g->SetHidden(false);
            // Comes after the players panel was set for the same ports, so an opened side ends up
            // on its info panel.
            if (d.opened) SetPortsPanel(side, d.info);
        } else {
            if (Gadget *g = Find(d.pitch, "BackBox")) g->SetHidden(true);
        }
    }
    // A port that plays neither side has no panel here: left on the entry's
    // default panel, it would draw that panel's focus (the confirm box's
    // frame) as if someone stood on it.
    for (int port = 0; port < 4; port++)
        if (SquadSelect_GetPortSide(port) < 0 && s.screen) s.screen->ClearPortPanel(port);
}

// Places the eleven at their formation points, moves the column gadgets along with them and
// rebuilds the focus links. The substitutes are not touched and keep their layout positions.
void SquadSelect_LayoutRows(int side)
{
    if (!ValidSide(side)) return;
    Side &d = s.sides[side];
    Gadget *box = Find(d.pitch, "BackBox");
    const float w = box ? box->width : 0.0f, h = box ? box->height : 0.0f;
    SquadSelectPoint points[SQUADSELECT_ELEVEN];
    for (int i = 0; i < SQUADSELECT_ELEVEN; i++) {
        points[i] = SquadSelect_RowPoint(side, d.formation, i, w, h);
        Row &r = d.rows[i];
        if (r.player) r.player->SetPosition(points[i].x, points[i].y);
        // The offsets from row 0 are added to the new point, so all eleven rows share the same
        // inner arrangement.
        for (int c = 0; c < SQUADSELECT_COLUMNS; c++)
            if (r.columns[c]) r.columns[c]->SetPosition(points[i].x + d.columnX[c], points[i].y + d.columnY[c]);
    }
    int links[SQUADSELECT_ELEVEN][kNeighbourDirs];
    SquadSelect_FindNeighbours(points, links);
    for (int i = 0; i < SQUADSELECT_ELEVEN; i++) {
        SelectableButton *b = d.rows[i].player;
        if (!b) continue;
        // The order up, down, left, right must match the SELECTLINK values by which FindNeighbours
        // indexes its result.
        uint32_t *ids[kNeighbourDirs] = {&b->upId, &b->downId, &b->leftId, &b->rightId};
        for (int dir = 0; dir < kNeighbourDirs; dir++) {
            // No neighbour, or one without a gadget, clears the link to 0, so links from the
            // previous formation do not remain.
            const int n = links[i][dir];
            *ids[dir] = n >= 0 && d.rows[n].player ? d.rows[n].player->id : 0;
        }
    }
}

const SquadSelectPoint *SquadSelect_GetFormationPoints(int formation)
{
    return formation >= 0 && formation < SQUADSELECT_FORMATIONS ? kPoints[formation] : nullptr;
}

const char *SquadSelect_GetFormationName(int formation)
{
    return formation >= 0 && formation < SQUADSELECT_FORMATIONS ? kFormationNames[formation] : "";
}

int SquadSelect_NextFormation(int formation)
{
    // Wraps around: the last formation and any negative number lead to 0, otherwise 3 leads to 4.
    return formation + 1 >= SQUADSELECT_FORMATIONS || formation < 0 ? 0 : formation + 1;
}

// Turns a table point into a position relative to the half. With w = 280 and h = 224, {15, 112}
// becomes x = 15 - 140 = -125 for the home side. The away side is mirrored on both axes first: x =
// 280 - 15 + 140 = 405 plus its x offset. The y value stays 112 plus the side's y offset.
SquadSelectPoint SquadSelect_RowPoint(int side, int formation, int entry, float w, float h)
{
    const SquadSelectPoint *table = SquadSelect_GetFormationPoints(formation);
    // Also guards the divisions below. Without a BackBox the size is 0, so all eleven points fall
    // on the origin and no focus links are found.
    if (!table || entry < 0 || entry >= SQUADSELECT_ELEVEN || w <= 0.0f || h <= 0.0f) return {0.0f, 0.0f};
    float x = table[entry].x / w, y = table[entry].y / h;
    float ox = -w / 2.0f, oy = SQUADSELECT_HOME_OFFSET_Y;
    if (side == 1) {
        x = 1.0f - x, y = 1.0f - y;
        ox = w / 2.0f + SQUADSELECT_AWAY_OFFSET_X, oy = SQUADSELECT_AWAY_OFFSET_Y;
    }
    return {w * x + ox, h * y + oy};
}

// Finds for each point the best neighbour in four directions, or -1 if none lies that way. The y
// axis grows downwards, so up means a negative dy.
void SquadSelect_FindNeighbours(const SquadSelectPoint points[SQUADSELECT_ELEVEN], int out[SQUADSELECT_ELEVEN][4])
{
    for (int i = 0; i < SQUADSELECT_ELEVEN; i++)
        for (int dir = 0; dir < kNeighbourDirs; dir++) {
            int best = -1;
            float bestScore = 0.0f;
            for (int j = 0; j < SQUADSELECT_ELEVEN; j++) {
                if (j == i) continue;
                const float dx = points[j].x - points[i].x, dy = points[j].y - points[i].y;
                float along = 0.0f, across = 0.0f;
                bool candidate = false;
                // A candidate only has to lie on the right side of the point, however slightly, so
                // a diagonal neighbour can serve two directions.
                switch (dir) {
                case SELECTLINK_UP: candidate = dy < 0.0f, along = -dy, across = dx < 0 ? -dx : dx; break;
                case SELECTLINK_DOWN: candidate = dy > 0.0f, along = dy, across = dx < 0 ? -dx : dx; break;
                case SELECTLINK_LEFT: candidate = dx < 0.0f, along = -dx, across = dy < 0 ? -dy : dy; break;
                case SELECTLINK_RIGHT: candidate = dx > 0.0f, along = dx, across = dy < 0 ? -dy : dy; break;
                default: break;
                }
                if (!candidate) continue;
                // Sideways distance counts by the weight. A point 40 ahead and 10 to the side
                // scores 40 plus ten times the weight, and beats one 50 straight ahead only if the
                // weight is below 1. The lowest score wins, and ties keep the lower index.
                const float score = along + SQUADSELECT_ACROSS_WEIGHT * across;
                if (best < 0 || score < bestScore) best = j, bestScore = score;
            }
            out[i][dir] = best;
        }
}

// Replaces each coordinate with its rank among the distinct values on that axis, divided by their
// number. The x values 15, 74, 166 and 258 of a 4-4-2 become 0, 0.25, 0.5 and 0.75, so the result
// stays below 1. Equal coordinates keep equal ranks.
void SquadSelect_NormalisePoints(SquadSelectPoint points[SQUADSELECT_ELEVEN])
{
    for (int axis = 0; axis < 2; axis++) {
        float values[SQUADSELECT_ELEVEN];
        for (int i = 0; i < SQUADSELECT_ELEVEN; i++) values[i] = axis == 0 ? points[i].x : points[i].y;
        float sorted[SQUADSELECT_ELEVEN];
        std::copy(values, values + SQUADSELECT_ELEVEN, sorted);
        std::sort(sorted, sorted + SQUADSELECT_ELEVEN);
        // unique removes only adjacent duplicates, which is why the values are sorted first;
        // lower_bound below needs the same order.
        const int distinct = (int)(std::unique(sorted, sorted + SQUADSELECT_ELEVEN) - sorted);
        for (int i = 0; i < SQUADSELECT_ELEVEN; i++) {
            const int rank = (int)(std::lower_bound(sorted, sorted + distinct, values[i]) - sorted);
            (axis == 0 ? points[i].x : points[i].y) = (float)rank / (float)distinct;
        }
    }
}

// Redraws all sixteen rows from the pick and its status. It changes neither, so callers run it
// after any swap, restore or formation change.
void SquadSelect_FillRows(int side)
{
    if (!ValidSide(side)) return;
    Side &d = s.sides[side];
    const SquadPick *p = Pick(side);
    const uint32_t kit = KitColour(side);
    const int used = CountSubstitutedOff(side);
    for (int entry = 0; entry < SQUADSELECT_ROWS; entry++) {
        Row &r = d.rows[entry];
        const int32_t id = SquadPick_GetEntry(p, entry);
        const int st = Status(side, entry);
        const bool sub = entry >= SQUADSELECT_ELEVEN;
        if (r.player) r.player->SetColourRaw(Injured(st) || Bookings(st) || Dismissal(st) ? SQUADSELECT_GREY : kit);
        char text[32];
        std::snprintf(text, sizeof text, "%d", (int)WorldDb_GetPlayerShirt(id));
        // An empty entry is -1 and shows blank; the number formatted above is then not used.
        SetOwnedText(r.columns[SQUADCOL_NUMBER], id == -1 ? "" : text);
        text[0] = 0;
        if (id != -1) WorldDb_MakeInitials(text, SquadPick_GetEntryFirstName(p, entry), SquadPick_GetEntrySurname(p, entry));
        SetOwnedText(r.columns[SQUADCOL_NAME], text);
        if (TextBox *t = dynamic_cast<TextBox *>(r.columns[SQUADCOL_TYPE])) {
            t->SetText(id == -1 ? "" : SquadPick_GetCategoryName(p, id));
            // The category gives way to the injury marker.
            t->SetHidden(Injured(st));
        }
        if (StarsBox *stars = dynamic_cast<StarsBox *>(r.columns[SQUADCOL_STARS]))
            stars->SetValue((float)SquadPick_GetPlayerStars(p, id));
        // The markers add up: a dismissal value of 2 shows the first two, 3 shows all three.
        Show(r.columns[SQUADCOL_RED1], Dismissal(st) >= 1);
        Show(r.columns[SQUADCOL_RED2], Dismissal(st) >= 2);
        Show(r.columns[SQUADCOL_RED3], Dismissal(st) == 3);
        Show(r.columns[SQUADCOL_YELLOW], Bookings(st) > 0 && !Injured(st));
        Show(r.columns[SQUADCOL_INJURY], Injured(st));
        bool onOff = false;
        // Marks who has changed places since the start. A bench player who was not a named
        // substitute has come off, and a named substitute among the eleven has come on, so one
        // substitution lights up both rows.
        if (InMatch()) onOff = sub ? (id != -1 && !NamedSubstitute(side, id)) : NamedSubstitute(side, id);
        Show(r.columns[SQUADCOL_ON_OFF], onOff);
        // A side that has confirmed before the match is left out, otherwise the redraw would
        // enable rows that ConfirmSide has disabled.
        if (sub && r.player && !(d.done && !InMatch()) && SquadSelect_IsHuman(side)) {
            // Once the substitutions are used up, the whole bench is disabled, not only those
            // taken off.
            const bool disabled = used >= SQUADSELECT_MAX_SUBSTITUTIONS || Off(st) || Injured(st) || Dismissal(st);
            r.player->SetState(disabled ? GADGET_STATE_DISABLED : GADGET_STATE_NORMAL);
        }
    }
}

// Works in two steps. The first call remembers the row and shows the arrows; the second swaps the
// two players and clears the pick. Choosing the same row twice just drops the pick.
void SquadSelect_ActivateRow(int side, int sub, int row)
{
    if (!ValidSide(side) || !SquadSelect_IsHuman(side)) return;
    Side &d = s.sides[side];
    if (d.done && !InMatch()) return;
    const int entry = sub ? SQUADSELECT_ELEVEN + row : row;
    if (entry < 0 || entry >= SQUADSELECT_ROWS || (sub && row >= SQUADSELECT_SUBS)) return;
    SquadPick *p = Pick(side);
    if (!p) return;
    const int st = Status(side, entry);
    // In a match a dismissed player cannot be chosen from the eleven, either as first or as second
    // pick.
    if (InMatch() && !sub && Dismissal(st)) return;
    if (d.pickRow == kNoRow) {
        d.pickRow = entry;
        d.pickGadgetSub = sub;
        d.pickGadget = d.rows[entry].player;
        Show(Find(d.info, "LArrow"), true);
        Show(Find(d.info, "RArrow"), true);
        return;
    }
    // The first row is saved because ClearPick resets it. Clearing before the swap means a refused
    // swap drops the pick too.
    const int first = d.pickRow;
    ClearPick(side);
    if (first != entry) {
        const bool firstSub = first >= SQUADSELECT_ELEVEN;
        if (!firstSub && !sub) {
            SquadPick_SwapEleven(p, first, entry);
        } else if (firstSub && sub) {
            SquadPick_SwapSubstitutes(p, first - SQUADSELECT_ELEVEN, entry - SQUADSELECT_ELEVEN);
        } else {
            // Sorts the two rows into bench and pitch, whichever was chosen first. Picking entry
            // 13 and then 4 gives bench 13 and slot 4, passed on as substitute 2 and slot 4.
            const int bench = firstSub ? first : entry, slot = firstSub ? entry : first;
            const int32_t coming = SquadPick_GetEntry(p, bench);
            const bool dismissal = Dismissal(Status(side, bench)) || Dismissal(Status(side, slot));
            // At the limit, only bringing on a named substitute is refused by this test; players
            // already taken off are covered by the next one.
            const bool limit = InMatch() && CountSubstitutedOff(side) >= SQUADSELECT_MAX_SUBSTITUTIONS &&
                               NamedSubstitute(side, coming);
            // A player already taken off does not come back.
            const bool returning = InMatch() && Off(Status(side, bench));
            // Changes within the eleven or within the bench skip these checks, since they are not
            // substitutions.
            if (!dismissal && !limit && !returning) SquadPick_SwapBenchWithSlot(p, bench - SQUADSELECT_ELEVEN, slot, 0);
        }
    }
    SquadSelect_FillRows(side);
    HideArrows(side);
    ClearNames(side);
}

void SquadSelect_ChangeFormation(int side)
{
    if (!ValidSide(side) || !SquadSelect_IsHuman(side)) return;
    Side &d = s.sides[side];
    const int from = d.formation;
    d.formation = SquadSelect_NextFormation(from);
    SquadPick *p = Pick(side);
    // The old number is needed to remap the players, so it is saved before the formation changes
    // and the remap runs before the new one is set.
    SquadPick_RemapFormation(p, from, d.formation);
    SquadPick_SetFormation(p, d.formation);
    SquadSelect_LayoutRows(side);
    SquadSelect_FillRows(side);
    UpdateFormationText(side);
    Audio_PlaySound(AUDIO_SOUND_PRESS);
}

void SquadSelect_OnConfirm(SelectableButton *button)
{
    // Both info panels name their box "OKBoxHome", so the side is found by comparing the gadget
    // itself.
    for (int side = 0; side < SQUADSELECT_SIDES; side++)
        if (button && Find(s.sides[side].info, "OKBoxHome") == button) SquadSelect_ConfirmSide(side);
}

// Shared by the confirm box and by leaving an unchanged selection. A side that is already done is
// ignored, so a repeated press has no effect.
void SquadSelect_ConfirmSide(int side)
{
    if (!ValidSide(side)) return;
    Side &d = s.sides[side];
    if (d.done) return;
    // Checked before any state changes: the side stays open, and the player has to fix the eleven
    // first.
    if (SideEleventhInjured(side)) {
        OpenSidePopup(side, side == 0 ? SQUADSELECT_POPUP_INJURY_HOME : SQUADSELECT_POPUP_INJURY_AWAY, "Popup_OKsm",
                      "INJPLAYERERROR");
        return;
    }
    ClearPortPanels(side);
    const int other = 1 - side;
    if (!InMatch()) {
        d.done = 1;
        SetRowsEnabled(side, false);
        // Waiting is shown only while the other side is still choosing.
        if (!s.sides[other].done) Panel_Show(d.waiting);
    } else {
        CloseHalf(side);
    }
    // The side that finishes second triggers the completion. allDone keeps OnFrame from doing it
    // again.
    if (s.sides[0].done && s.sides[1].done && !s.allDone) {
        Background_ReleaseForScreen(s.screen);
        CompleteConfirmation();
    }
}

void SquadSelect_OpenSide(int side)
{
    if (!ValidSide(side)) return;
    Side &d = s.sides[side];
    Gadget *ok = Find(d.info, "OKBoxHome");
    Show(ok, true);
    if (ok && d.info) d.info->SetFocus(ok);
    d.opened = 1;
    d.done = 0;
    // A side is choosing again, so a completion already under way must wait for it.
    s.allDone = 0;
    // Sets a new starting point, so a later cancel returns to the selection at this opening and
    // not at an earlier one.
    SquadPick_SaveSelection(Pick(side));
    d.cancelled = 0;
    for (Panel *p : {d.players, d.subs, d.pitch, d.formPanel, d.info, d.tooltip})
        if (p) p->Open();
    SetPortsPanel(side, d.info);
}

// Returns 1 for input it leaves alone and 0 for input it has dealt with. In a match it first
// checks whether the press should open the port's half, then handles back.
int SquadSelect_InputFilter(Screen *, int port, int code)
{
    const int side = SquadSelect_GetPortSide(port);
    bool opened = false;
    if (InMatch() && side >= 0) {
        // The action depends on the port's own controller configuration: the code opens the half
        // only if its action is set to team management there, and only if the half is not open
        // yet.
        const uint8_t *config = GameSettings_GetControllerConfig(SquadSelect_GetPortConfig(port));
        for (size_t i = 0; config && i < sizeof kMgmtCodes / sizeof kMgmtCodes[0]; i++)
            if (kMgmtCodes[i] == code && (uint32_t)kMgmtActions[i] < GAMESETTINGS_CONTROLLER_BYTES &&
                config[kMgmtActions[i]] == SQUADSELECT_TEAM_MGMT_ACTION && !s.sides[side].opened) {
                SquadSelect_OpenSide(side);
                opened = true;
                break;
            }
    }
    // Returns 0 if this very press opened the half, so the same press does not also select
    // something in it.
    if (code == SCREENINPUT_SELECT) return opened ? 0 : 1;
    if (code != SCREENINPUT_BACK) return 1;
    // Before a match, back leaves the screen for both sides, with no question asked.
    if (!InMatch()) {
        Audio_PlaySound(AUDIO_SOUND_BACK);
        ScreenStack_Pop(1);
        return 0;
    }
    // A press that has just opened the half must not close it again as back.
    if (opened || side < 0) return 0;
    Side &d = s.sides[side];
    if (d.done) return 0;
    // With a popup open, back only removes the popup; the half stays open.
    if (d.popupId) {
        if (d.popup && s.screen) s.screen->RemoveInlinePopup(d.popup);
        return 0;
    }
    // An injured player, now or on entry, blocks leaving by back, even if the selection is
    // unchanged.
    if (d.injuredOnEntry || SideEleventhInjured(side)) {
        OpenSidePopup(side, side == 0 ? SQUADSELECT_POPUP_INJURY_HOME : SQUADSELECT_POPUP_INJURY_AWAY, "Popup_OKsm",
                      "INJPLAYERERROR");
    } else if (SquadPick_IsUnchanged(Pick(side))) {
        SquadSelect_ConfirmSide(side);
    } else {
        OpenSidePopup(side, side == 0 ? SQUADSELECT_POPUP_CANCEL_HOME : SQUADSELECT_POPUP_CANCEL_AWAY, "Popup_YNsm",
                      "OPTCANCELASK");
    }
    return 0;
}

void SquadSelect_OnPopupResult(Screen *, int id, int answer)
{
    int side = -1;
    if (id == SQUADSELECT_POPUP_CANCEL_HOME || id == SQUADSELECT_POPUP_INJURY_HOME) side = 0;
    if (id == SQUADSELECT_POPUP_CANCEL_AWAY || id == SQUADSELECT_POPUP_INJURY_AWAY) side = 1;
    if (side < 0) return;
    Side &d = s.sides[side];
    // Cleared first for either kind of popup, so the side can open another one.
    d.popupId = 0;
    d.popup = nullptr;
    if (id == SQUADSELECT_POPUP_CANCEL_HOME || id == SQUADSELECT_POPUP_CANCEL_AWAY) {
        if (answer == 1) {
            // The old selection is not restored here. OnFrame does that once the pitch panel has
            // closed, so the rows do not change while still on view.
            d.cancelled = 1;
            CloseHalf(side);
            ClearPortPanels(side);
            if (s.sides[0].done && s.sides[1].done && !s.allDone) CompleteConfirmation();
        } else {
            SetPortsPanel(side, d.info);
        }
        return;
    }
    // For a side already done, null is passed and SetPortsPanel leaves the ports as they are.
    SetPortsPanel(side, d.done ? nullptr : d.info);
    SquadSelect_LayoutRows(side);
    SquadSelect_FillRows(side);
}

void SquadSelect_OnFrame(Screen *)
{
    // Catches the case in which both sides were done on entry, for instance two computer sides
    // before a match, so no confirm press ever comes.
    if (s.sides[0].done && s.sides[1].done && !s.allDone) {
        Background_ReleaseForScreen(s.screen);
        CompleteConfirmation();
    }
    if (!InMatch()) return;
    Gadget *home = Find(s.sides[0].pitch, "BackBox"), *away = Find(s.sides[1].pitch, "BackBox");
    const bool bothOpen = s.sides[0].pitch && s.sides[1].pitch && s.sides[0].pitch->state == PANELITEM_OPEN &&
                          s.sides[1].pitch->state == PANELITEM_OPEN;
    if (home) {
        // While both halves are open, the home box is widened to serve as the background for both
        // and the away box is hidden. Otherwise the values recorded at bind time are put back.
        home->SetWidth(bothOpen ? SQUADSELECT_WIDE_BACK_WIDTH : s.sides[0].backWidth);
        home->x = bothOpen ? SQUADSELECT_WIDE_BACK_X : s.sides[0].backX;
    }
    if (away) away->SetHidden(bothOpen);
    for (int side = 0; side < SQUADSELECT_SIDES; side++) {
        Side &d = s.sides[side];
        // This must run before the closing step below: it restores the pick and clears opened, so
        // a cancelled side is not written to the team sheet. A missing pitch panel counts as
        // closed.
        if (d.cancelled && (!d.pitch || d.pitch->state == PANELITEM_CLOSED)) {
            SquadPick_RestoreSelection(Pick(side));
            d.formation = SquadPick_GetFormation(Pick(side));
            if (d.formation < 0 || d.formation >= SQUADSELECT_FORMATIONS) d.formation = 0;
            SquadSelect_LayoutRows(side);
            SquadSelect_FillRows(side);
            d.cancelled = 0;
            d.opened = 0;
        }
    }
    const bool closed = (!s.sides[0].pitch || s.sides[0].pitch->state == PANELITEM_CLOSED) &&
                        (!s.sides[1].pitch || s.sides[1].pitch->state == PANELITEM_CLOSED);
    if (s.allDone && closed) {
        // Writes only the sides that were opened and not cancelled; an untouched team sheet stays
        // as it is.
        for (int side = 0; side < SQUADSELECT_SIDES; side++)
            if (s.sides[side].opened && !s.sides[side].cancelled) SquadPick_ApplyToTeamSheet(Pick(side), 0);
        s.allDone = 0;
        SquadSelect_Leave();
    }
}

int SquadSelect_IsSideDone(int side) { return ValidSide(side) ? s.sides[side].done : 0; }
int SquadSelect_IsSideOpened(int side) { return ValidSide(side) ? s.sides[side].opened : 0; }
int SquadSelect_IsSideCancelled(int side) { return ValidSide(side) ? s.sides[side].cancelled : 0; }
int SquadSelect_GetSideFormation(int side) { return ValidSide(side) ? s.sides[side].formation : -1; }
int SquadSelect_GetPickRow(int side) { return ValidSide(side) ? s.sides[side].pickRow : -1; }
int SquadSelect_IsAllDone() { return s.allDone; }

int SquadSelect_IsHuman(int side)
{
    // A side is human if it has at least one port; there is no separate flag.
    return ValidSide(side) && (s.sides[side].ports[0] >= 0 || s.sides[side].ports[1] >= 0) ? 1 : 0;
}

int SquadSelect_GetPortSide(int port)
{
    // The test for a negative port is needed because unused places hold -1 and would otherwise
    // match it.
    for (int side = 0; port >= 0 && side < SQUADSELECT_SIDES; side++)
        for (int p : s.sides[side].ports)
            if (p == port) return side;
    return -1;
}

Gadget *SquadSelect_GetConfirmBox(int side) { return ValidSide(side) ? Find(s.sides[side].info, "OKBoxHome") : nullptr; }

SelectableButton *SquadSelect_GetRow(int side, int sub, int row)
{
    const int entry = sub ? SQUADSELECT_ELEVEN + row : row;
    // Bounds the row within its group: 0 to 10 for the eleven, 0 to 4 for the substitutes.
    if (!ValidSide(side) || row < 0 || entry >= SQUADSELECT_ROWS || (sub && row >= SQUADSELECT_SUBS)) return nullptr;
    return s.sides[side].rows[entry].player;
}

Gadget *SquadSelect_GetColumn(int side, int sub, int row, int column)
{
    const int entry = sub ? SQUADSELECT_ELEVEN + row : row;
    if (!ValidSide(side) || row < 0 || entry >= SQUADSELECT_ROWS || (sub && row >= SQUADSELECT_SUBS) || column < 0 ||
        column >= SQUADSELECT_COLUMNS)
        return nullptr;
    return s.sides[side].rows[entry].columns[column];
}

Panel *SquadSelect_GetSidePopup(int side) { return ValidSide(side) ? s.sides[side].popup : nullptr; }
int SquadSelect_GetSidePopupId(int side) { return ValidSide(side) ? s.sides[side].popupId : 0; }

void SquadSelect_Leave()
{
    ScreenStack_Pop(1);
    // In a match, leaving also sets the match running again, after the screen has been popped.
    if (InMatch()) MatchOverlay_SetMatchRunning();
}

int SquadSelect_GetPortConfig(int port)
{
    return port >= 0 && port < kPorts ? FrontEnd_GetSideChoices()->portConfig[port] : -1;
}

// Sets a given formation, also for a computer side. Unlike ChangeFormation it does not remap the
// players; a non-zero pick runs a new selection for the formation instead.
void SquadSelect_SetFormation(int side, int formation, int pick)
{
    if (!ValidSide(side) || formation < 0 || formation >= SQUADSELECT_FORMATIONS) return;
    s.sides[side].formation = formation;
    SquadPick_SetFormation(Pick(side), formation);
    if (pick) SquadPick_Run(Pick(side), formation, 1, 0);
    SquadSelect_LayoutRows(side);
    SquadSelect_FillRows(side);
    UpdateFormationText(side);
}

// ---- the split squad list

void SquadSelect_SetMode(int32_t value) { SplitList_SetRefresh(value); }
// These functions pass straight through to the split list and touch none of the state above.
// Setting the team or the menu section also requests a refresh of that list.
void SquadSelect_SetTeam(int32_t clubId) { SplitList_SetTeam(clubId); }
void SquadSelect_SetMenuSection(int section) { SplitList_SetMenuSection(section); }
void SquadSelect_SetStarsShown(int shown) { SplitList_SetStarsShown(shown); }
Gadget *SquadSelect_GetRowGadget(int row) { return SplitList_GetRowCategory(row); }
// Rows count from 0 to 15 here; this gives the number box, while GetRowGadget gives the category
// box.
Gadget *SquadSelect_GetRowWidget(int row) { return SplitList_GetRowNumber(row); }
