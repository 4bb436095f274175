/*
 * Runs a screen with a list of page titles on one panel and the rows of the chosen page on
 * another, each visible row bound to a live variable. Debug_Bind finds the gadgets and installs
 * the handlers; Debug_OnEnter then fetches the page table, and until it has run no page can be
 * looked up. Input reaches Debug_FilterInput, which opens a page, steps a value or goes back, and
 * the fill functions redraw the rows from the table. The scroll positions, the open page and the
 * tinted title sit in one file-wide state shared by these functions.
 */
#include "game/screens/Debug.h"

#include "game/common/Tweak.h"
#include "game/common/TweakMenu.h"
#include "game/common/FeString.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Popup.h"
#include "game/ui/frontend/ScriptHost.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/SettingButton.h"

#include <cstdio>

namespace {

// Rows do not store which page or item they show. That is worked out from the row number and the
// scroll position, so the two have to change together with a refill. pageScroll counts whole lists
// of titles, while itemScroll counts single items.
struct DebugState {
    Screen *screen;
    Panel *menu;
    Panel *pages;
    TweakPage *table;
    Gadget *titles[DEBUG_TITLE_ROWS + 1];
    SettingButton *items[DEBUG_ITEM_ROWS];
    SelectableButton *arrows[2][2]; // [menu, pages][up, down]
    int pageScroll, pageScrollMax;
    int itemScroll, itemScrollMax;
    int page;
    // The tinted title and the colour it had before the tint; the colour means something only
    // while the pointer is set.
    Gadget *highlighted;
    uint32_t highlightedColour;
    int entered;
};
DebugState s = {};

enum { ARROW_UP = 0, ARROW_DOWN = 1, ON_MENU = 0, ON_PAGES = 1 };

int PageCount() { return TweakMenu_GetPageCount(); }

// Null stands for both a table not fetched yet and a page number out of range, so callers need
// only the one test.
TweakPage *Page(int page) { return s.table && page >= 0 && page < PageCount() ? &s.table[page] : nullptr; }

// The panel's run of `count` rows from the named first one: the gadgets
// that follow it in the panel.
template <typename T> void FindRows(Panel *panel, const char *first, T **out, int count)
{
    // The whole output is cleared first, so a missing panel or first row leaves nulls that the
    // fill functions skip.
    for (int i = 0; i < count; i++) out[i] = nullptr;
    if (!panel) return;
    Gadget *g = panel->FindGadget(first);
    if (!g) return;
    int at = -1;
    for (int i = 0; i < panel->gadgetCount; i++)
        if (panel->GetGadget(i) == g) at = i;
    // A gadget of another type gives null in its own slot and does not shift the rows after it.
    for (int i = 0; i < count && at + i < panel->gadgetCount; i++)
        out[i] = dynamic_cast<T *>(panel->GetGadget(at + i));
}

SelectableButton *Arrow(Panel *panel, const char *name)
{
    return panel ? Gadget_AsSelectable(panel->FindGadget(name)) : nullptr;
}

void RestoreHighlight()
{
    if (s.highlighted) {
        s.highlighted->SetColourRaw(s.highlightedColour);
        s.highlighted = nullptr;
    }
}

// One handler serves the four arrows: the button's place in the table tells which list moves and
// which way.
void OnArrow(SelectableButton *button)
{
    for (int on = 0; on < 2; on++)
        for (int dir = 0; dir < 2; dir++) {
            if (!button || s.arrows[on][dir] != button) continue;
            const int step = dir == ARROW_UP ? -1 : 1;
            if (on == ON_MENU) Debug_ScrollTitles(step);
            else Debug_ScrollItems(step);
        }
}

void OnTitle(SelectableButton *button) { Debug_ChoosePage(button); }

// The cast holds because Debug_Bind installs this handler on a Screen.
void OnEnterItem(PanelItem *item) { Debug_OnEnter(static_cast<Screen *>(item)); }

// A stepped value may now differ from its snapshot or match it again, so the tints of both lists
// are worked out anew.
void RefreshAll()
{
    if (s.page != DEBUG_NO_PAGE) Debug_FillItems();
    Debug_FillTitles();
}

bool IsMenuArrow(const Gadget *g) { return g && (g == s.arrows[ON_MENU][ARROW_UP] || g == s.arrows[ON_MENU][ARROW_DOWN]); }

} // namespace

void Debug_Bind(Screen *screen)
{
    if (!screen) return;
    s.screen = screen;
    screen->inputFilter = Debug_FilterInput;
    screen->enterHandler = OnEnterItem;
    screen->popupClosedHandler = Debug_OnPopupResult;
    s.menu = screen->FindPanel("DebugMenu");
    s.pages = screen->FindPanel("DebugPages");
    FindRows(s.menu, "MenuTitles", s.titles, DEBUG_TITLE_ROWS + 1);
    FindRows(s.pages, "MenuPages", s.items, DEBUG_ITEM_ROWS);
    // The last rows are the grids' copies by name, whatever lies between.
    char name[32];
    std::snprintf(name, sizeof name, "MenuTitles_00_%02d", DEBUG_BACK_ROW);
    Gadget *back = s.menu ? s.menu->FindGadget(name) : nullptr;
    s.titles[DEBUG_BACK_ROW] = back;
    std::snprintf(name, sizeof name, "MenuPages_00_%02d", DEBUG_ITEM_ROWS - 1);
    SettingButton *lastItem = s.pages ? dynamic_cast<SettingButton *>(s.pages->FindGadget(name)) : nullptr;
    s.items[DEBUG_ITEM_ROWS - 1] = lastItem;
    for (Gadget *t : s.titles)
        if (SelectableButton *b = Gadget_AsSelectable(t)) b->selectHandler = OnTitle;
    Panel *panels[2] = {s.menu, s.pages};
    for (int on = 0; on < 2; on++) {
        s.arrows[on][ARROW_UP] = Arrow(panels[on], "UpArrow");
        s.arrows[on][ARROW_DOWN] = Arrow(panels[on], "DownArrow");
        for (SelectableButton *a : s.arrows[on])
            if (a) a->selectHandler = OnArrow;
    }
    // The way down from the arrow is given as the hash of a gadget name, here MenuTitles_00_17, so
    // it leads to the leaving row.
    if (SelectableButton *down = s.arrows[ON_MENU][ARROW_DOWN]) {
        std::snprintf(name, sizeof name, "MenuTitles_00_%02d", DEBUG_BACK_ROW);
        down->downId = (uint32_t)FeString_Hash(name);
    }
    if (TextBox *t = dynamic_cast<TextBox *>(back)) {
        t->SetTextColourRaw(DEBUG_BACK_ROW_TEXT);
        t->SetFont("Swiss_15");
        t->SetColourRaw(DEBUG_BACK_ROW_BOX);
        t->SetColourSet(true);
    }
    if (SelectableButton *down = s.arrows[ON_PAGES][ARROW_DOWN]) {
        std::snprintf(name, sizeof name, "MenuPages_00_%02d", DEBUG_ITEM_ROWS - 1);
        down->downId = (uint32_t)FeString_Hash(name);
    }
    s.entered = 0;
    s.page = DEBUG_NO_PAGE;
    s.highlighted = nullptr;
}

void Debug_OnEnter(Screen *screen)
{
    if (!screen) return;
    s.screen = screen;
    // Binding clears both conditions, so the first entry sets everything up. A later entry with a
    // page still open goes to the other branch and opens that page again.
    if (!s.entered || s.page == DEBUG_NO_PAGE) {
        s.entered = 1;
        s.table = TweakMenu_GetPages();
        Panel_KeepClosed(s.pages);
        s.pageScroll = s.itemScroll = 0;
        s.page = DEBUG_NO_PAGE;
    } else {
        // The inverse of the sum in Debug_ChoosePage: page 20 with the list at scroll 1 is row 20
        // - 17 = 3. A page outside the visible titles is not chosen again.
        const int row = s.page - DEBUG_TITLE_ROWS * s.pageScroll;
        if (row >= 0 && row < DEBUG_TITLE_ROWS) Debug_ChoosePage(s.titles[row]);
    }
    s.pageScrollMax = PageCount() > DEBUG_TITLE_ROWS ? PageCount() / DEBUG_TITLE_ROWS : 0;
    Debug_FillTitles();
    if (TextBox *info = s.menu ? dynamic_cast<TextBox *>(s.menu->FindGadget("Info")) : nullptr) {
        const char *stamp = ScriptHost_GetGlobalString("TSTweakTimeStamp");
        info->SetText(stamp ? stamp : "Tweaks File Not Loaded!");
    }
}

// Row 3 at scroll 1 shows page 17 + 3 = 20. Rows past the last page are hidden, and the text
// colour marks pages with changed values.
void Debug_FillTitles()
{
    const int first = s.pageScroll * DEBUG_TITLE_ROWS;
    for (int row = 0; row < DEBUG_TITLE_ROWS; row++) {
        TextBox *t = dynamic_cast<TextBox *>(s.titles[row]);
        if (!t) continue;
        const int page = first + row;
        TweakPage *p = Page(page);
        t->SetHidden(p == nullptr);
        if (!p) continue;
        t->SetText(p->title);
        t->SetTextColourRaw(Tweak_IsPageChanged(p, page) ? DEBUG_TITLE_CHANGED : DEBUG_TITLE_PLAIN);
    }
}

// Turns a title gadget back into a page number through its row and the list scroll. A gadget that
// is no title row, or a row without a page, changes nothing.
void Debug_ChoosePage(Gadget *title)
{
    if (!title) return;
    int row = -1;
    for (int i = 0; i <= DEBUG_BACK_ROW; i++)
        if (s.titles[i] == title) row = i;
    if (row < 0) return;
    if (row == DEBUG_BACK_ROW) {
        ScreenStack_Pop(1);
        return;
    }
    const int page = row + DEBUG_TITLE_ROWS * s.pageScroll;
    if (!Page(page)) return;
    s.page = page;
    s.itemScroll = 0;
    Debug_FillItems();
    Panel_Show(s.pages);
    if (s.pages) {
        if (s.items[0]) s.pages->SetFocus(s.items[0]);
        if (s.screen) s.screen->SetPortPanel(s.pages, 0);
    }
    // The old tint has to go before the new title's colour is saved. If the same title is chosen
    // twice, saving first would keep the highlight as its normal colour.
    RestoreHighlight();
    s.highlighted = title;
    s.highlightedColour = title->colour;
    title->SetColourRaw(DEBUG_TITLE_HIGHLIGHT);
}

// Also works out the scroll limit, so it has to run when the page changes. With 25 items and 18
// rows the limit is 7, and the last view shows items 7 to 24.
void Debug_FillItems()
{
    TweakPage *p = Page(s.page);
    const int count = p ? p->count : 0;
    s.itemScrollMax = count - DEBUG_ITEM_ROWS > 0 ? count - DEBUG_ITEM_ROWS : 0;
    for (int row = 0; row < DEBUG_ITEM_ROWS; row++) {
        SettingButton *b = s.items[row];
        if (!b) continue;
        const int index = s.itemScroll + row;
        if (!p || index >= count || index >= TWEAK_ITEMS_PER_PAGE) {
            b->SetHidden(true);
            continue;
        }
        TweakItem &item = p->items[index];
        b->SetHidden(false);
        b->SetText(item.label);
        b->SetColourRaw(Tweak_IsItemChanged(&item, s.page, index) ? DEBUG_ITEM_CHANGED : DEBUG_ITEM_PLAIN);
        b->SetColourSet(true);
        // An item with a float variable is bound by its float range. Otherwise the integer range
        // is used, converted to float, with the toggle and integer pointers both handed over.
        if (item.floatVar)
            b->BindValue(item.floatMin, item.floatMax, item.floatStep, nullptr, item.floatVar, nullptr, item.callback);
        else
            b->BindValue((float)item.intMin, (float)item.intMax, (float)item.intStep, item.toggleVar, nullptr,
                         item.intVar, item.callback);
    }
}

// A step past either end is dropped, not wrapped, and the rows are left as they are.
void Debug_ScrollTitles(int direction)
{
    const int next = s.pageScroll + (direction < 0 ? -1 : 1);
    if (next < 0 || next > s.pageScrollMax) return;
    s.pageScroll = next;
    Debug_FillTitles();
}

void Debug_ScrollItems(int direction)
{
    const int next = s.itemScroll + (direction < 0 ? -1 : 1);
    if (next < 0 || next > s.itemScrollMax) return;
    s.itemScroll = next;
    Debug_FillItems();
}

// Returns 0 when the input has been used up here and 1 to let the normal handling go on.
int Debug_FilterInput(Screen *screen, int, int code)
{
    if (!screen) screen = s.screen;
    switch (code) {
    case SCREENINPUT_LEFT:
    case SCREENINPUT_RIGHT: {
        Gadget *focused = screen ? screen->GetFocusedGadget() : nullptr;
        if (SettingButton *b = dynamic_cast<SettingButton *>(focused)) {
            if (code == SCREENINPUT_LEFT) b->StepLeft();
            else b->StepRight();
        }
        RefreshAll();
        return 0;
    }
    case SCREENINPUT_SELECT: {
        if (!screen || screen->GetPortPanelRecord(0) != s.menu || !s.menu) return 1;
        Gadget *focused = s.menu->GetFocused();
        // The arrows are let through so that their own select handler scrolls the list;
        // Debug_ChoosePage would find no row for them.
        if (IsMenuArrow(focused)) return 1;
        Debug_ChoosePage(focused);
        return 0;
    }
    case SCREENINPUT_BACK:
        // Back works in two steps: with a page open it closes the page and hands port 0 back to
        // the title list, and only from there does it leave the screen.
        if (s.page != DEBUG_NO_PAGE) {
            RestoreHighlight();
            Panel_KeepClosed(s.pages);
            if (screen && s.menu) screen->SetPortPanel(s.menu, 0);
            s.page = DEBUG_NO_PAGE;
        } else {
            ScreenStack_Pop(1);
        }
        return 0;
    case DEBUG_INPUT_SAVE:
        // Nothing is saved yet: the answer comes back under this popup id in Debug_OnPopupResult.
        Popup_Request(DEBUG_POPUP_X, DEBUG_POPUP_Y, "Popup_YN", DEBUG_POPUP_SAVE, "DEBUGSAVEASK", nullptr, "No", 0, 0, 0);
        return 1;
    case DEBUG_INPUT_LEAVE:
        // The open page is kept, so the next entry without a new binding opens it again.
        RestoreHighlight();
        ScreenStack_Pop(1);
        return 1;
    default: return 1;
    }
}

void Debug_OnPopupResult(Screen *, int id, int answer)
{
    if (id == DEBUG_POPUP_SAVE && answer == DEBUG_ANSWER_YES) Tweak_SavePages(s.table ? s.table : TweakMenu_GetPages());
}

int Debug_GetPage() { return s.page; }
int Debug_GetPageScroll() { return s.pageScroll; }
int Debug_GetPageScrollMax() { return s.pageScrollMax; }
int Debug_GetItemScroll() { return s.itemScroll; }
int Debug_GetItemScrollMax() { return s.itemScrollMax; }
