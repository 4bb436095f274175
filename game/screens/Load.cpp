/*
 * Shows the save slots for either loading or saving and passes the player's choices to the save
 * flow, which supplies the texts and does the work. Load_Bind collects the text boxes once;
 * entering resets the selection, and every tick copies the flow's texts and makes the focused row
 * the selected one. Popup answers go back to the flow as yes or no. Callers set the mode, and
 * optionally a return screen, before opening it.
 */
#include "game/screens/Load.h"

#include "Core/text/Language.h"
#include "game/screens/InMatch.h"
#include "game/screens/SaveFlow.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Popup.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/SelectableButton.h"
#include "game/ui/layout/Text.h"

#include <cstdio>
#include <cstring>

namespace {
// Flow detail rows shown here (flow row 2 is always empty).
constexpr int kDetailFlowRows[LOAD_DETAIL_ROWS] = {0, 1, 3, 4, 5};

struct State {
    int mode;
    char returnScreen[PANEL_NAME_LENGTH + 1];
    int haveReturn;
    int rows;
    Panel *panel;
    TextBox *names[LOAD_ROWS];
    TextBox *dates[LOAD_ROWS];
    TextBox *labels[LOAD_DETAIL_ROWS];
    TextBox *values[LOAD_DETAIL_ROWS];
    // Set while SaveFlow_ActivateRow runs, so that an update during that call doesn't leave the
    // screen when the device check fails.
    int busy;
};
State s;

TextBox *AsText(Gadget *g) { return dynamic_cast<TextBox *>(g); }

// The gadget `name` and the ones after it in the panel's list.
void FindRun(const char *name, TextBox **out, int count, int stride)
{
    // Cleared first, so a missing panel or first gadget leaves nulls rather than old pointers. The
    // run relies on the panel's gadget order: entry i sits i * stride places after the first.
    for (int i = 0; i < count; i++) out[i] = nullptr;
    if (!s.panel) return;
    Gadget *first = s.panel->FindGadget(name);
    int at = -1;
    for (int i = 0; i < s.panel->gadgetCount; i++)
        if (s.panel->gadgets[i] == first) at = i;
    if (at < 0) return;
    for (int i = 0; i < count; i++) {
        const int index = at + i * stride;
        out[i] = index < s.panel->gadgetCount ? AsText(s.panel->gadgets[index]) : nullptr;
    }
}

void Copy(TextBox *box, int32_t key, int n)
{
    if (!box) return;
    // The gadget keeps a pointer: the layout's own text lives on.
    box->SetText(Text_GetItemString(key, n));
}

int RowOf(const Gadget *g)
{
    // The row is the distance from the first name box in the panel's list. Other gadgets can give
    // numbers beyond the rows, so the tick checks the range.
    if (!s.panel || !s.names[0] || !g) return -1;
    return s.panel->GetIndexDistance(g, s.names[0]);
}

void OnRowItem(SelectableButton *button) { Load_OnRowActivated(button); }
void OnEnterItem(PanelItem *item) { Load_OnEnter(static_cast<Screen *>(item)); }
void OnTick(PanelItem *item, int, float) { Load_OnUpdate(static_cast<Screen *>(item)); }
} // namespace

// Anything other than the save mode counts as loading.
void Load_SetMode(int mode) { s.mode = mode == LOAD_MODE_SAVE ? LOAD_MODE_SAVE : LOAD_MODE_LOAD; }
int Load_GetMode() { return s.mode; }

void Load_SetReturnScreen(const char *name)
{
    if (!name) return;
    std::snprintf(s.returnScreen, sizeof s.returnScreen, "%s", name);
    s.haveReturn = 1;
}

void Load_Bind(Screen *screen)
{
    if (!screen) return;
    screen->enterHandler = OnEnterItem;
    // Resuming runs the full entry, so the selection returns to row 0.
    screen->resumeHandler = OnEnterItem;
    screen->inputFilter = Load_FilterInput;
    screen->popupClosedHandler = Load_OnPopupResult;
    screen->tickHandler = OnTick;
    s.panel = screen->FindPanel("LoadPnl");
    FindRun("LoadButton", s.names, LOAD_ROWS, 1);
    FindRun("DateButton", s.dates, LOAD_ROWS, 1);
    TextBox *pairs[2 * LOAD_DETAIL_ROWS];
    FindRun("LoadInfoButton", pairs, 2 * LOAD_DETAIL_ROWS, 1);
    // Labels and values alternate in the panel: detail row 2 takes entries 4 and 5.
    for (int i = 0; i < LOAD_DETAIL_ROWS; i++) {
        s.labels[i] = pairs[2 * i];
        s.values[i] = pairs[2 * i + 1];
    }
    for (TextBox *name : s.names)
        if (SelectableButton *b = Gadget_AsSelectable(name)) b->selectHandler = OnRowItem;
}

void Load_OnEnter(Screen *screen)
{
    s.rows = LOAD_ROWS;
    if (screen) {
        screen->title = Language_GetString(s.mode == LOAD_MODE_SAVE ? "SAVE_FILE" : "LOAD_FILE", LANGUAGE_FRONTEND);
        InMatch_SetHeaderTitles(screen);
    }
    SaveFlow_SelectRow(0);
    if (s.panel && s.names[0]) s.panel->SetFocus(s.names[0]);
    for (int i = 0; i < s.rows; i++) {
        if (s.names[i]) s.names[i]->SetHidden(false);
        if (s.dates[i]) s.dates[i]->SetHidden(false);
        Copy(s.names[i], SAVEFLOW_TEXT_NAMES, i);
        Copy(s.dates[i], SAVEFLOW_TEXT_DATES, i);
    }
}

void Load_OnUpdate(Screen *)
{
    // When the device is gone, an open popup is closed before going back to the device choice, and
    // nothing more is updated.
    if (!SaveFlow_CheckDevice() && !s.busy) {
        Popup_CloseCurrent();
        ScreenStack_GoBack("SelMemCrd");
        return;
    }
    if (s.panel && s.panel->focused) {
        const int row = RowOf(s.panel->focused);
        if (row >= 0 && row < s.rows) SaveFlow_SelectRow(row);
    }
    for (int i = 0; i < s.rows; i++) {
        Copy(s.names[i], SAVEFLOW_TEXT_NAMES, i);
        Copy(s.dates[i], SAVEFLOW_TEXT_DATES, i);
        if (s.names[i]) {
            // A slot without a date is taken as empty, and its name text is centred.
            const bool empty = Text_GetItemString(SAVEFLOW_TEXT_DATES, i)[0] == 0;
            s.names[i]->textJustifyH = empty ? GADGET_JUSTIFY_CENTRE : GADGET_JUSTIFY_LEFT;
        }
    }
    for (int i = 0; i < LOAD_DETAIL_ROWS; i++) {
        // Detail row 2 shows flow row 3, as the table skips row 2.
        Copy(s.labels[i], SAVEFLOW_TEXT_LABELS, kDetailFlowRows[i]);
        Copy(s.values[i], SAVEFLOW_TEXT_VALUES, kDetailFlowRows[i]);
    }
}

void Load_OnRowActivated(Gadget *gadget)
{
    const int row = RowOf(gadget);
    if (row >= 0) SaveFlow_SelectRow(row);
    s.busy = 1;
    // The row is selected first, because this call takes no row and acts on the selection.
    SaveFlow_ActivateRow();
    s.busy = 0;
}

void Load_ReturnToCaller()
{
    if (s.haveReturn) {
        // The return screen serves once; the next visit without a new one just pops this screen.
        s.haveReturn = 0;
        ScreenStack_GoBack(s.returnScreen);
    } else {
        ScreenStack_Pop(1);
    }
}

int Load_FilterInput(Screen *, int, int code)
{
    if (code != SCREENINPUT_BACK) return 1;
    Load_ReturnToCaller();
    return 0;
}

void Load_OnPopupResult(Screen *, int id, int result)
{
    // The OK popup reports 2, which counts as yes, while 2 from the yes/no popup means no. Other
    // pairs leave the flow's answer untouched.
    if (id == SAVEFLOW_POPUPID_OK && result == 2) SaveFlow_SetPopupAnswer(SAVEFLOW_ANSWER_YES);
    else if (id == SAVEFLOW_POPUPID_YES_NO && result == 1) SaveFlow_SetPopupAnswer(SAVEFLOW_ANSWER_YES);
    else if (id == SAVEFLOW_POPUPID_YES_NO && result == 2) SaveFlow_SetPopupAnswer(SAVEFLOW_ANSWER_NO);
}
