/*
 * Fills the debug item list with the development lines and shows one bank of it as a scrolling
 * screen on the layout. The cursor stays on a fixed row while the item texts move past it, so a
 * change of selection means putting the new item's callbacks on that same row. Opening a bank
 * picks its layout keys and installs the handlers, the navigation handlers change the selection,
 * and the per-frame refresh draws the result. The items must be built before a bank is opened, and
 * the screen's state is shared by all of these steps.
 */
#include "game/devtools/DebugMenuScreen.h"

#include "game/control/PadInput.h"
#include "game/data/EventQueue.h"
#include "game/presentation/replay/Replay.h"
#include "game/ui/layout/Layout.h"
#include "game/ui/layout/PanelTween.h"
#include "game/ui/layout/Text.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/menu/Menu.h"
#include "game/ui/menu/PadMap.h"
#include "game/world/environment/Pitch2.h"
#include "game/world/screen/DepthOfField.h"

#include <cstdio>

namespace {
int s_active;
int s_spare;

// The development lines.
struct DevLines {
    // Index into kToolTexts, 0 to 7; both step functions wrap, so it stays inside the table.
    int toolChoice;
    int32_t toolItem;
    int32_t buttonsItem;
    int32_t skuItem;
    int devButtons;
};
DevLines s_dev;

const char *const kToolTexts[8] = {"< AI Test Bed >", "< Ball Tool >",           "< CPL Tool >",
                                   "< Set Piece Test Bed >", "< Goalkeeper Test Bed >", "< Run Tool >",
                                   "< View Tool >", "< Match >"};

} // namespace

// ---- development lines ----------------------------------------------------

namespace {

void Nothing() {}

// Rewrites the text in the item list only; an open screen picks it up in DebugMenuScreen_Refresh.
void ShowTool() { DebugMenu_SetItemText(s_dev.toolItem, kToolTexts[s_dev.toolChoice]); }

void PreviousTool()
{
    s_dev.toolChoice = s_dev.toolChoice == 0 ? 7 : s_dev.toolChoice - 1;
    ShowTool();
}

void NextTool()
{
    s_dev.toolChoice = s_dev.toolChoice == 7 ? 0 : s_dev.toolChoice + 1;
    ShowTool();
}

void MatchReset() { Menu_ReturnToGame(REQUEST_RESTART); }

void ToggleDevButtons()
{
    s_dev.devButtons = !s_dev.devButtons;
    DebugMenu_SetItemText(s_dev.buttonsItem,
                          s_dev.devButtons ? "Development Buttons : On" : "Development Buttons : Off");
    PadInput_SetDevButtons(s_dev.devButtons);
}

void ToggleReplayInterpolation() { ReplayCursor_ToggleInterpolation(); }
void TogglePitchWear() { Pitch2_ToggleWear(); }

// Adds a line whose callback runs on menu action 6; lines that also step through choices bind
// actions 0 and 1 themselves.
int32_t AddBound(int bank, const char *text, DebugMenuCallback callback)
{
    int32_t item = DebugMenu_AddItem(bank, text);
    DebugMenu_BindButton(item, 6, callback);
    return item;
}

} // namespace

void DebugMenuScreen_BuildDevItems()
{
    // Clearing first lets the build run again without doubling the lines. Each new item takes the
    // lowest free place of its bank, so the order of the calls below is the order on screen.
    DebugMenu_ClearItems();

    s_dev.toolChoice = 7;
    s_dev.toolItem = DebugMenu_AddItem(0, kToolTexts[7]);
    DebugMenu_BindButton(s_dev.toolItem, 0, PreviousTool);
    DebugMenu_BindButton(s_dev.toolItem, 1, NextTool);
    DebugMenu_BindButton(s_dev.toolItem, 6, Nothing);

    AddBound(1, "Toggle FlyView", Nothing);
    AddBound(1, "Match Reset", MatchReset);
    s_dev.devButtons = 0;
    s_dev.buttonsItem = AddBound(1, "Development Buttons : Off", ToggleDevButtons);
    AddBound(1, "Skip Match", Nothing);
    AddBound(1, "Toggle Texture Manager Profiler", Nothing);
    AddBound(1, "Toggle Smooth Replay Interpolation", ToggleReplayInterpolation);
    AddBound(1, "Toggle End of Match Pitch Degredation", TogglePitchWear);
    // The match world's own lines.
    DepthOfField_AddDebugItems();

    // The edition names are not kept anywhere: the line names none.
    char text[64];
    std::snprintf(text, sizeof text, "< Change SKU to %s >", "");
    s_dev.skuItem = DebugMenu_AddItem(0, text);
    DebugMenu_BindButton(s_dev.skuItem, 6, Nothing);
    DebugMenu_BindButton(s_dev.skuItem, 0, Nothing);
    DebugMenu_BindButton(s_dev.skuItem, 1, Nothing);

    AddBound(1, "Toggle OSD", Nothing);
    AddBound(0, "Player Editor Tool", Nothing);
}

void DebugMenuScreen_Start()
{
    s_active = 1;
    s_spare = 0;
    DebugMenuScreen_BuildDevItems();
}

int DebugMenuScreen_IsActive() { return s_active; }
int DebugMenuScreen_GetToolChoice() { return s_dev.toolChoice; }

// ---- the screen -------------------------------------------------------------

namespace {

constexpr int kMaxRows = 11;
constexpr int kCloseAction = 8;
// Actions that InstallBindings leaves alone on the cursor row: 2 and 3 step, 11 and 14 page, 8
// closes. Action 9 gets no handler from this screen itself, but one already there survives.
constexpr int kKeptActions[6] = {2, 3, 8, 9, 11, 14};

struct ScreenState {
    int open;
    int bank;
    int rows;
    // Set when a bank is opened and then fixed; scrolling changes only `selected`.
    int cursorRow;
    int32_t textKeys[kMaxRows];
    int32_t actionKeys[kMaxRows];
    int32_t counterKey;
    int32_t titleKey;
    // Added to `selected` to get the item number that bindings use: in bank 1, selected 3 is item
    // 64 + 3 = 67.
    int32_t firstItem;
    int selected;
    // The selection the rows were last drawn for; -1 forces a full draw.
    int lastDrawn;
    char rowText[kMaxRows][64];
    char counter[32];
};
ScreenState s_screen;

int32_t CursorKey() { return s_screen.actionKeys[s_screen.cursorRow]; }

// Must run after each change of `selected`, or the cursor row would go on running the callbacks of
// the item selected before.
void InstallBindings()
{
    const int port = Layout_GetActivePort();
    const int32_t key = CursorKey();
    for (int a = 0; a < LAYOUT_ACTIONS; ++a) {
        bool kept = false;
        for (int k : kKeptActions) kept = kept || a == k;
        // Clears what the previous item bound, since the new item may bind fewer actions.
        if (!kept) Layout_SetPortActionHandler(key, port, a, nullptr);
    }
    const int32_t item = s_screen.firstItem + s_screen.selected;
    const DebugMenuBinding *bindings = DebugMenu_GetBindings(s_screen.bank);
    for (int i = 0; i < DEBUGMENU_BINDINGS_PER_BANK; i++) {
        const DebugMenuBinding &d = bindings[i];
        // Free bindings hold item -1 and cannot match, as the item number here is never negative.
        // The range check keeps an action the layout has no place for from being installed.
        if (d.item == item && d.action >= 0 && d.action < LAYOUT_ACTIONS)
            Layout_SetPortActionHandler(key, port, d.action, d.callback);
    }
}

void SetRow(int row, const char *text)
{
    // Cuts the text to 63 characters and keeps it in the screen's own state, where
    // DebugMenuScreen_GetRowText reads it.
    std::snprintf(s_screen.rowText[row], sizeof s_screen.rowText[row], "%s", text);
    Text_ChangeItemText(s_screen.textKeys[row], 0, nullptr, s_screen.rowText[row]);
}

void Enter(int bank)
{
    ScreenState &sc = s_screen;
    // Drops everything left from an earlier opening, including the row texts and the open flag.
    sc = ScreenState{};
    sc.bank = bank;
    if (bank == 0) {
        PanelTween_Show(0, nullptr);
        PanelTween_Show(7, nullptr);
        PanelTween_Hide(11, nullptr);
        static const int32_t texts[5] = {10984, 10980, 10979, 10978, 10977};
        sc.rows = 5;
        for (int r = 0; r < 5; ++r) {
            sc.textKeys[r] = texts[r];
            sc.actionKeys[r] = 40274 + r;
        }
        // The middle of the five rows, so two neighbours show on either side; its action key is
        // 40274 + 2 = 40276.
        sc.cursorRow = 2;
        sc.counterKey = 10007;
        sc.titleKey = 10985;
        sc.firstItem = 0;
    } else {
        static const int32_t texts[11] = {11447, 11448, 11449, 11450, 11451, 11452,
                                          11453, 11454, 11455, 11474, 11475};
        sc.rows = 11;
        for (int r = 0; r < 11; ++r) {
            sc.textKeys[r] = texts[r];
            sc.actionKeys[r] = 40529 + r;
            Text_SetItemColour(texts[r], 0, 255);
        }
        sc.cursorRow = 5;
        sc.counterKey = 11444;
        sc.titleKey = 11443;
        sc.firstItem = DEBUGMENU_ITEMS_PER_BANK;
    }

    const int port = Layout_GetActivePort();
    for (int r = 0; r < sc.rows; ++r) {
        // Every row can close the screen, while stepping and paging are installed on the cursor
        // row alone.
        Layout_SetPortActionHandler(sc.actionKeys[r], port, kCloseAction, DebugMenuScreen_Close);
        if (LayoutItem *item = Layout_GetItem(sc.actionKeys[r])) {
            // Leaves flag bit 2 set on the cursor row only; rows whose layout item is not found
            // are skipped.
            if (r == sc.cursorRow) item->flags |= 2u;
            else item->flags &= ~2u;
        }
    }
    Layout_FocusKey(CursorKey());
    sc.selected = 0;
    sc.lastDrawn = -1;
    Layout_SetPortActionHandler(CursorKey(), port, 3, DebugMenuScreen_Next);
    Layout_SetPortActionHandler(CursorKey(), port, 2, DebugMenuScreen_Previous);
    Layout_SetPortActionHandler(CursorKey(), port, 14, DebugMenuScreen_PageDown);
    Layout_SetPortActionHandler(CursorKey(), port, 11, DebugMenuScreen_PageUp);
    Text_SetItemText(sc.titleKey, 0, "DEBUG MENU", 0, 0);
    // Relies on the bank, first item, cursor row and selection set above; the navigation handlers
    // just installed are among the kept actions and survive it.
    InstallBindings();
    sc.open = 1;
}

// Tells whether any menu action is pressed on the active port's pad, which Refresh takes as a sign
// that a callback may have changed the selected text.
int AnyMenuAction()
{
    PadActionRecord pad;
    PadMap_GetActionRecord(&pad, Layout_GetActivePort());
    for (int a = 0; a < PADMAP_ACTIONS; ++a)
        if (pad.pressed[a]) return 1;
    return 0;
}

} // namespace

void DebugMenuScreen_OpenBank0() { Enter(0); }
void DebugMenuScreen_OpenBank1() { Enter(1); }

void DebugMenuScreen_Next()
{
    // Stops at the last item without wrapping: with 10 items in use, selected 9 stays 9.
    if (s_screen.selected + 1 < DebugMenu_CountInUse(s_screen.bank)) ++s_screen.selected;
    InstallBindings();
}

void DebugMenuScreen_Previous()
{
    if (s_screen.selected - 1 >= 0) --s_screen.selected;
    InstallBindings();
}

void DebugMenuScreen_PageDown()
{
    const int n = DebugMenu_CountInUse(s_screen.bank);
    s_screen.selected += s_screen.rows;
    // A page past the end lands on the last item: 12 items, 5 rows and selected 9 give 14, then
    // 11. In an empty bank this yields -1, which the next line brings back to 0.
    if (s_screen.selected >= n) s_screen.selected = n - 1;
    if (s_screen.selected < 0) s_screen.selected = 0;
    InstallBindings();
}

void DebugMenuScreen_PageUp()
{
    s_screen.selected -= s_screen.rows;
    if (s_screen.selected < 0) s_screen.selected = 0;
    InstallBindings();
}

void DebugMenuScreen_Close()
{
    // A second call does nothing, so the screen stack is popped once for each opening.
    if (!s_screen.open) return;
    const int port = Layout_GetActivePort();
    // Takes off the kept actions too, so neither navigation nor item callbacks stay on the cursor
    // row.
    for (int a = 0; a < LAYOUT_ACTIONS; ++a) Layout_SetPortActionHandler(CursorKey(), port, a, nullptr);
    s_screen.counter[0] = 0;
    Text_ChangeItemText(s_screen.counterKey, 0, nullptr, "");
    s_screen.open = 0;
    ScreenStack_Pop(1);
}

void DebugMenuScreen_Refresh()
{
    ScreenState &sc = s_screen;
    if (!sc.open) return;
    const int n = DebugMenu_CountInUse(sc.bank);
    const char(*texts)[64] = DebugMenu_GetTexts(sc.bank);
    if (sc.selected != sc.lastDrawn) {
        for (int r = 0; r < sc.rows; ++r) {
            // Places the selected item on the cursor row. With selected 0 and cursor row 2, rows 0
            // and 1 get slots -2 and -1 and stay blank, and row 2 shows slot 0.
            int slot = sc.selected + r - sc.cursorRow;
            SetRow(r, slot >= 0 && slot < n ? texts[slot] : "");
        }
        sc.lastDrawn = sc.selected;
    } else if (AnyMenuAction()) {
        // The selection is unchanged, but a callback such as the tool line's may have rewritten
        // its own text, so only the cursor row is copied again.
        SetRow(sc.cursorRow, texts[sc.selected]);
    }
    std::snprintf(sc.counter, sizeof sc.counter, "Debug item %d of %d", sc.selected + 1, n);
    Text_ChangeItemText(sc.counterKey, 0, nullptr, sc.counter);
}

int DebugMenuScreen_IsOpen() { return s_screen.open; }
int DebugMenuScreen_GetSelected() { return s_screen.selected; }

const char *DebugMenuScreen_GetRowText(int row)
{
    // Before the first opening `rows` is 0, so any row gives an empty text; after closing, the
    // last drawn texts can still be read.
    return row >= 0 && row < s_screen.rows ? s_screen.rowText[row] : "";
}

const char *DebugMenuScreen_GetCounterText() { return s_screen.counter; }
