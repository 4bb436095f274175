/*
 * Shows the eliminated teams of a competition as a scrolling window of rows over one sorted list.
 * Binding looks up the gadgets and installs the handlers; entering then fills and sorts the list,
 * picks the first row and sets up the button bar. The scroll handlers move that first row by one
 * and redraw the rows and arrows, while the tick ends the pressed tint. All of it shares one
 * static state, so binding must come before entry, and the origin must be set before entry because
 * it picks the title colour and later the way out.
 */
#include "game/screens/Commiser.h"

#include "game/data/Competition.h"
#include "game/data/WorldDb.h"
#include "game/presentation/audio/Audio.h"
#include "game/screens/CompName.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/GameGadget.h"
#include "game/ui/gadgets/TextBox.h"
#include "game/ui/gadgets/Tooltip.h"

#include <cstdlib>
#include <initializer_list>
#include <strings.h>

namespace {
struct State {
    int32_t origin;
    int32_t start, maxStart;
    int32_t teams[COMMISER_TEAMS];
    int32_t teamCount;
    Screen *screen;
    Panel *outBox;
    Gadget *rows[COMMISER_ROWS];
    Gadget *tableBox, *cupName, *upArrow, *downArrow;
    float firstY;
    uint32_t rowColour, arrowColour;
    int flashMs; // running while above 0
    bool flashing;
    TooltipBar bar;
};
State s;

// Sort order for qsort, ignoring case. An id of -1 compares equal to anything and a missing name
// counts as empty, so strcasecmp gets no null pointer.
int CompareNames(const void *a, const void *b)
{
    const int32_t idA = *static_cast<const int32_t *>(a), idB = *static_cast<const int32_t *>(b);
    if (idA == -1 || idB == -1) return 0;
    const char *nameA = WorldDb_GetClubName(idA), *nameB = WorldDb_GetClubName(idB);
    return strcasecmp(nameA ? nameA : "", nameB ? nameB : "");
}

void Show(Gadget *g, bool on)
{
    if (g) g->SetHidden(!on);
}

uint32_t WithAlpha(uint32_t argb, uint32_t alpha) { return (argb & 0x00FFFFFFu) | alpha << 24; }

void OnEnterItem(PanelItem *item) { Commiser_OnEnter(static_cast<Screen *>(item)); }
void OnTick(PanelItem *item, int, float) { Commiser_OnUpdate(static_cast<Screen *>(item)); }
void OnPopupResult(Screen *, int, int) {}

// Looks everything up again from the panel and clears the old pointers first, so a screen without
// "OutBox" leaves nulls that the drawing code skips.
void FindGadgets(Screen *screen)
{
    s.outBox = screen ? screen->FindPanel("OutBox") : nullptr;
    for (Gadget *&g : s.rows) g = nullptr;
    s.tableBox = s.cupName = s.upArrow = s.downArrow = nullptr;
    if (!s.outBox) return;
    // The rows are the first row's gadget and the ones after it.
    Gadget *first = s.outBox->FindGadget("Table1");
    // Only the first row is found by name; the others are taken by position, so the row gadgets
    // must stay next to each other in the panel.
    int at = -1;
    for (int i = 0; i < s.outBox->gadgetCount; i++)
        if (s.outBox->GetGadget(i) == first) at = i;
    for (int r = 0; at >= 0 && r < COMMISER_ROWS; r++) s.rows[r] = s.outBox->GetGadget(at + r);
    s.tableBox = s.outBox->FindGadget("TableBox");
    s.cupName = s.outBox->FindGadget("CupName");
    s.upArrow = s.outBox->FindGadget("UpArrow");
    s.downArrow = s.outBox->FindGadget("DownArrow");
    if (first) {
        s.firstY = first->y;
        s.rowColour = first->colour;
        // A text box is drawn with its text colour, so that replaces the gadget colour as the
        // normal row colour.
        if (TextBox *t = dynamic_cast<TextBox *>(first)) s.rowColour = t->textColour;
    }
    // Saved before any press tints the arrow; this is the colour the tick puts back.
    if (s.upArrow) s.arrowColour = s.upArrow->colour;
}

// Sizes the table box to the rows in use, then places the rows and arrows against it. With rows 20
// high and five shown, the box is 5 x 20 + 4 x 4 + 2 x 8 = 132 high. With none shown only the two
// margins remain, 16.
void Layout(int shown)
{
    Gadget *first = s.rows[0];
    if (!first || !s.tableBox) return;
    const float h = first->height;
    const float boxH = shown > 0 ? (float)shown * h + COMMISER_ROW_GAP * (float)(shown - 1) + 2.0f * COMMISER_BOX_MARGIN
                                 : 2.0f * COMMISER_BOX_MARGIN;
    s.tableBox->SetHeight(boxH);
    const float top = s.tableBox->y;
    // Hidden rows are placed too. With rows 20 high the first lies 12 + 8 = 20 below the box's y,
    // and the next ones follow at steps of 24.
    for (int i = 0; i < COMMISER_ROWS; i++)
        if (s.rows[i]) s.rows[i]->SetPosition(s.rows[i]->x, top + (h + COMMISER_ROW_GAP) / 2.0f + COMMISER_BOX_MARGIN +
                                                                 (float)i * (h + COMMISER_ROW_GAP));
    const float mid = s.tableBox->x + s.tableBox->width / 2.0f;
    if (s.upArrow) s.upArrow->SetPosition(mid, top - COMMISER_BOX_MARGIN);
    if (s.downArrow) s.downArrow->SetPosition(mid, top + boxH + COMMISER_BOX_MARGIN);
}

// Row i shows team start + i; rows past the end of the list are hidden. Text and colour are set
// again on each call because scrolling gives a row another team, which may or may not be a user's.
void ShowRows()
{
    int shown = 0;
    for (int i = 0; i < COMMISER_ROWS; i++) {
        Gadget *g = s.rows[i];
        const int at = s.start + i;
        const bool on = at < s.teamCount;
        // Counted before the null test, so a missing row gadget still takes its space in the box.
        shown += on ? 1 : 0;
        if (!g) continue;
        g->SetHidden(!on);
        if (!on) continue;
        const int32_t id = s.teams[at];
        const uint32_t colour = Competition_IsUserTeam(id) ? COMMISER_HUMAN_COLOUR : s.rowColour;
        if (TextBox *t = dynamic_cast<TextBox *>(g)) {
            t->SetText(WorldDb_GetClubName(id));
            t->SetTextColourRaw(colour);
        } else {
            g->SetColourRaw(colour);
        }
    }
    Layout(shown);
}

void ShowArrows()
{
    const bool up = s.start > 0, down = s.start < s.maxStart;
    Show(s.upArrow, up);
    Show(s.downArrow, down);
    if (!s.outBox) return;
    // A hidden arrow hands the focus to the other one.
    Gadget *focused = s.outBox->GetFocused();
    // The focus moves only when the other arrow is visible; with neither shown it stays where it
    // is.
    if (!up && focused == s.upArrow && down) s.outBox->SetFocus(s.downArrow);
    if (!down && focused == s.downArrow && up) s.outBox->SetFocus(s.upArrow);
}

// Tints the arrow and starts the flash timer. A press during a running flash does not restart it,
// so both arrows return to normal together when the first press runs out.
void Press(Gadget *arrow)
{
    if (arrow) arrow->SetColourRaw(WithAlpha(s.arrowColour, COMMISER_PRESSED_ALPHA));
    if (!s.flashing) {
        s.flashing = true;
        s.flashMs = COMMISER_FLASH_MS;
    }
}
} // namespace

void Commiser_SetOrigin(int32_t origin) { s.origin = origin; }
int32_t Commiser_GetOrigin() { return s.origin; }

void Commiser_Bind(Screen *screen)
{
    if (!screen) return;
    s.screen = screen;
    screen->enterHandler = OnEnterItem;
    screen->tickHandler = OnTick;
    screen->inputFilter = Commiser_FilterInput;
    screen->popupClosedHandler = OnPopupResult;
    // Must come before the next two lines, which attach the scroll handlers to the arrows found
    // here.
    FindGadgets(screen);
    if (SelectableButton *up = Gadget_AsSelectable(s.upArrow)) up->selectHandler = Commiser_ScrollUp;
    if (SelectableButton *down = Gadget_AsSelectable(s.downArrow)) down->selectHandler = Commiser_ScrollDown;
}

void Commiser_OnEnter(Screen *screen)
{
    s.screen = screen;
    s.start = s.maxStart = 0;
    s.flashing = false;
    s.flashMs = 0;
    if (screen)
        for (const char *name : {"TitleText", "HyphenText", "SubtitleText"})
            Show(screen->FindPanelGadget("Header", name), false);
    if (TextBox *cup = dynamic_cast<TextBox *>(s.cupName)) cup->SetText(CompName_GetPrizeName(Competition_GetPrizeId()));

    s.teamCount = 0;
    const int n = Competition_GetTeamCount();
    // Stops at the array's size; eliminated teams beyond it are left out.
    for (int i = 0; i < n && s.teamCount < COMMISER_TEAMS; i++) {
        const int32_t id = Competition_GetTeamId(i);
        if (Competition_IsTeamEliminated(id)) s.teams[s.teamCount++] = id;
    }
    // Sorting has to come before the search for the user's team, since the index found there
    // becomes the scroll position.
    std::qsort(s.teams, (size_t)s.teamCount, sizeof(int32_t), CompareNames);
    const int rows = s.teamCount < COMMISER_ROWS ? s.teamCount : COMMISER_ROWS;
    // Highest first row that still fills the window: 12 teams and 5 rows give 7, and 5 teams or
    // fewer give 0.
    s.maxStart = s.teamCount > COMMISER_ROWS ? s.teamCount - COMMISER_ROWS : 0;
    for (int i = 0; i < s.teamCount; i++) {
        if (!Competition_IsUserTeam(s.teams[i])) continue;
        // Centres the first user team, then clamps. Of 12 teams, index 6 gives 6 - 2 = 4 and shows
        // 4 to 8; index 11 gives 9, cut to 7; index 1 gives -1, raised to 0.
        int start = i - rows / 2;
        start = start > s.maxStart ? s.maxStart : start;
        s.start = start < 0 ? 0 : start;
        break;
    }
    ShowRows();
    ShowArrows();
    if (s.upArrow) s.upArrow->SetColourRaw(s.arrowColour);
    if (s.downArrow) s.downArrow->SetColourRaw(s.arrowColour);

    s.bar.Attach("Tooltip");
    for (int b : {0, 2, 3}) s.bar.HideButton(b);
    s.bar.ShowButton(COMMISER_BAR_CONTINUE);
    s.bar.SetButtonPosition(COMMISER_BAR_CONTINUE, COMMISER_CONTINUE_X, s.bar.GetButtonY(COMMISER_BAR_CONTINUE));
    s.bar.SetButtonText(COMMISER_BAR_CONTINUE, "CONTINUE");
    s.bar.SetButtonHandler(COMMISER_BAR_CONTINUE, Commiser_Continue);
    s.bar.SelectButton(COMMISER_BAR_CONTINUE, 1);
    if (Panel *bar = s.bar.GetPanel(); bar && screen) screen->SetPortPanel(bar, 0);

    if (Gadget *title = screen ? screen->FindPanelGadget("Header", "TitleBox") : nullptr)
        title->SetColourRaw(s.origin == COMMISER_ORIGIN_CAREER ? FrontEnd_GetSectionColour(COMMISER_CAREER_SECTION, 0)
                                                             : FrontEnd_GetMenuColour());
}

void Commiser_OnUpdate(Screen *)
{
    if (s.flashing) {
        // The step is in seconds; adding 0.5 rounds it to whole milliseconds.
        s.flashMs -= (int)(FRONTEND_STEP * 1000.0f + 0.5f);
        if (s.flashMs <= 0) s.flashing = false;
    }
    if (!s.flashing) {
        if (s.upArrow) s.upArrow->SetColourRaw(s.arrowColour);
        if (s.downArrow) s.downArrow->SetColourRaw(s.arrowColour);
    }
    s.bar.UpdateHighlight();
}

int Commiser_FilterInput(Screen *, int, int code) { return code == SCREENINPUT_BACK ? 0 : 1; }

void Commiser_ScrollUp(SelectableButton *)
{
    // Leaving early at the end keeps start within 0 to maxStart, and gives no flash for a press
    // that moves nothing.
    if (s.start <= 0) return;
    s.start--;
    ShowRows();
    ShowArrows();
    Press(s.upArrow);
}

void Commiser_ScrollDown(SelectableButton *)
{
    if (s.start >= s.maxStart) return;
    s.start++;
    ShowRows();
    ShowArrows();
    Press(s.downArrow);
}

// While there is no winner the competition is kept and its fixtures open on top of this screen.
// Once there is one, the competition is reset before going back to the screen the origin names.
void Commiser_Continue(SelectableButton *)
{
    if (Competition_GetWinner() == -1) {
        // The competition goes on without the player: he can follow it.
        Audio_PlaySound(AUDIO_SOUND_PRESS);
        ScreenStack_Push("Fixtures");
        return;
    }
    Competition_Reset();
    ScreenStack_GoBack(s.origin == COMMISER_ORIGIN_CAREER ? "ManageCust" : "TestScreen");
}

// Returns the live array, not a copy: the next entry to the screen overwrites it. A null count is
// allowed.
const int32_t *Commiser_GetTeams(int32_t *count)
{
    if (count) *count = s.teamCount;
    return s.teams;
}

int32_t Commiser_GetStart() { return s.start; }
int32_t Commiser_GetMaxStart() { return s.maxStart; }
