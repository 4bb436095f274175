/*
 * Keeps the front end's screens and popups in one fixed array and drives their enter, close,
 * resume and exit calls as entries come and go. The operations share a single static stack and
 * change it through PushEntry and PopEntry, which only move pointers; the calls on the items are
 * made by the functions around them. Screens are looked up by name before the stack is touched,
 * while popups are opened by the current screen. The queries at the end only read the stack.
 */
#include "game/ui/frontend/ScreenStack.h"

#include "Core/system/FileLog.h"
#include "game/ui/frontend/Screen.h"

#include <cstdio>
#include <cstring>

namespace {
// Slots 0 to top are in use and top is -1 when empty. Static storage starts refused at zero.
struct Stack {
    PanelItem *entries[SCREENSTACK_CAPACITY];
    int32_t top = -1;
    int32_t refused;
};
Stack s;

bool PushEntry(PanelItem *item)
{
    // With 50 slots the last push that fits finds top at 48; at 49 it is refused and counted.
    if (s.top + 1 >= SCREENSTACK_CAPACITY) {
        s.refused++;
        char text[96];
        std::snprintf(text, sizeof text, "Screen stack full: %s not pushed\n", item->name);
        if (FileLog_IsInitialised()) FileLog_Write(text);
        return false;
    }
    s.entries[++s.top] = item;
    return true;
}

PanelItem *PopEntry()
{
    if (s.top < 0) return nullptr;
    PanelItem *item = s.entries[s.top];
    // Clearing the slot keeps no stale pointer above top.
    s.entries[s.top--] = nullptr;
    return item;
}

bool IsBelowTop(const PanelItem *item)
{
    // Stops before top, so an item that is only the top entry gives false.
    for (int i = 0; i < s.top; i++)
        if (s.entries[i] == item) return true;
    return false;
}

// Pops (exiting at once) until `target` is on top; stops early at an empty
// stack or an empty entry.
void PopDownTo(const PanelItem *target)
{
    while (s.top >= 0 && s.entries[s.top] != target) {
        PanelItem *item = PopEntry();
        if (!item) break;
        item->Exit();
        item->Update(1.0f);
    }
}

// Under the debug output, names the screen now on top, so a run watched from
// outside can tell which screen shows.
void NoteTop()
{
    if (s.top < 0 || !s.entries[s.top] || !s.entries[s.top]->IsScreen()) return;
    char text[96];
    std::snprintf(text, sizeof text, "Screen: %s\n", s.entries[s.top]->name);
    FileLog_DebugOutput(text);
}

} // namespace

// Forgets the entries without calling Exit on them, and keeps the count of refused pushes.
void ScreenStack_Reset()
{
    std::memset(s.entries, 0, sizeof s.entries);
    s.top = -1;
}

Screen *ScreenStack_Push(const char *name)
{
    Screen *screen = Screen_FindByName(name);
    // Checked before the old top is closed, so a refused push leaves the visible entry as it was.
    if (!screen || s.top + 1 >= SCREENSTACK_CAPACITY) {
        if (screen) PushEntry(screen); // reports the refusal
        return nullptr;
    }
    if (s.top >= 0) s.entries[s.top]->Close();
    PushEntry(screen);
    screen->Enter();
    NoteTop();
    return screen;
}

Screen *ScreenStack_PushById(int32_t id)
{
    // Going on by name gives this route the same checks and call order as a push by name.
    Screen *screen = Screen_FindById(id);
    return screen ? ScreenStack_Push(screen->name) : nullptr;
}

PanelItem *ScreenStack_PushPopup(const char *layout, int resultKind, int port)
{
    Screen *screen = ScreenStack_GetCurrentScreen();
    // Tested before OpenPopup, so no popup is opened that could not be stacked. The entry
    // underneath is not closed.
    if (!screen || s.top + 1 >= SCREENSTACK_CAPACITY) return nullptr;
    PanelItem *popup = screen->OpenPopup(layout, resultKind, port);
    if (!popup) return nullptr;
    PushEntry(popup);
    popup->Enter();
    return popup;
}

Screen *ScreenStack_Replace(const char *name)
{
    Screen *screen = Screen_FindByName(name);
    if (!screen) return nullptr;
    // Exits the popups and the screen they lie on: with A, B and a popup stacked, replacing with C
    // leaves A, C. Entry 0 goes too when it is the newest screen. The slot freed here means the
    // push below always has room.
    while (s.top >= 0) {
        PanelItem *item = PopEntry();
        if (!item) break;
        item->Exit();
        if (item->IsScreen()) break;
    }
    PushEntry(screen);
    screen->Enter();
    NoteTop();
    return screen;
}

void ScreenStack_Pop(int count)
{
    if (s.top <= 0 || count <= 0) return;
    // Limiting to top spares entry 0: with top 3 and count 5, n is 3 and one entry remains.
    int n = count < s.top ? count : s.top;
    PanelItem *old = PopEntry();
    old->Exit();
    // Only the old top gets Exit; the other n - 1 entries are just taken off.
    for (int i = 1; i < n; i++) PopEntry();
    // A popped popup fades out; its screen closes it once the fade is over.
    if (old->IsScreen() && s.top >= 0) s.entries[s.top]->Resume();
    if (old->IsScreen()) NoteTop();
}

Screen *ScreenStack_GoBack(const char *name)
{
    Screen *screen = Screen_FindByName(name);
    // Null also comes back when the screen is already on top or fewer than two entries are
    // stacked, not just for an unknown name.
    if (!screen || s.top < 1 || s.entries[s.top] == screen) return nullptr;
    if (!IsBelowTop(screen)) return ScreenStack_Push(name);
    // The screen is known to be below, so the popping ends there: from A, B, C, D, going back to B
    // exits D, then C, and resumes B.
    PopDownTo(screen);
    screen->Resume();
    NoteTop();
    return screen;
}

void ScreenStack_GoBackOrPush(const char *name)
{
    Screen *screen = Screen_FindByName(name);
    if (s.top < 1 || (screen && s.entries[s.top] == screen)) return;
    PopDownTo(screen);
    // An entry left after the popping is the wanted screen; an empty stack means it was not found,
    // and it becomes the new entry 0.
    if (s.top >= 0) s.entries[s.top]->Resume();
    else if (screen) {
        PushEntry(screen);
        screen->Enter();
    }
}

PanelItem *ScreenStack_GetTop() { return s.top >= 0 ? s.entries[s.top] : nullptr; }
int ScreenStack_GetDepth() { return s.top + 1; }
PanelItem *ScreenStack_GetEntry(int index) { return index >= 0 && index <= s.top ? s.entries[index] : nullptr; }

Screen *ScreenStack_GetCurrentScreen()
{
    for (int i = s.top; i >= 0; i--)
        if (s.entries[i] && s.entries[i]->IsScreen()) return static_cast<Screen *>(s.entries[i]);
    return nullptr;
}

Screen *ScreenStack_GetScreenBelow(int n)
{
    if (s.top < 0) return nullptr;
    // Zero asks about the top entry itself, so a popup on top gives null.
    if (n == 0) return s.entries[s.top]->IsScreen() ? static_cast<Screen *>(s.entries[s.top]) : nullptr;
    int passed = 0;
    for (int i = s.top; i >= 0; i--) {
        // Popups are skipped without counting: with A, B and a popup stacked, n = 1 passes B and
        // returns A.
        if (!s.entries[i]->IsScreen()) continue;
        if (passed == n) return static_cast<Screen *>(s.entries[i]);
        passed++;
    }
    return nullptr;
}

Screen *ScreenStack_FindOnStack(const char *name)
{
    Screen *screen = Screen_FindByName(name);
    return screen && IsBelowTop(screen) ? screen : nullptr;
}

int ScreenStack_IsCurrentScreenNamed(const char *text)
{
    Screen *screen = ScreenStack_GetCurrentScreen();
    return screen && text && std::strcmp(screen->name, text) == 0 ? 1 : 0;
}

bool ScreenStack_IsCurrentScreenBusy()
{
    Screen *screen = ScreenStack_GetCurrentScreen();
    // Asks the newest screen even when a popup lies over it; without a screen the answer is false.
    return screen && screen->IsTransitioning();
}

int ScreenStack_GetRefusedPushes() { return s.refused; }
