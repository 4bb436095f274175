/*
 * Ties four player rows to devices in the settings store. Filling the lists prepares a pad page
 * per distinct pad and adds its entry to the rows; binding then picks the entry whose GUID the
 * store holds for the player. PlayerPage_Apply writes a selection back as the player's GUID and
 * takes the pad away from other rows. Configure reads that GUID, runs the matching page and saves
 * when it ends with OK. Pads must be enumerated before the lists are filled.
 */
#include "launcher/PlayerPage.h"

#include "launcher/KeyboardPage.h"
#include "launcher/Launcher.h"
#include "launcher/Pads.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <strings.h>

namespace {

// A pad entry packs both parts: pad page 3 is (3 << 8) + 2 = 770, from which KindOf gives 2 and
// PadOf gives 3.
int KindOf(int32_t value) { return value & 0xFF; }
int PadOf(int32_t value) { return (value >> 8) & 0xFF; }

void Clear(PlayerPageList *list)
{
    list->count = 0;
    list->selected = -1;
    for (int32_t &v : list->values)
        v = 0;
}

void Add(PlayerPageList *list, const char *text, int32_t value)
{
    if (list->count >= PLAYERPAGE_MAX_ENTRIES)
        return;
    std::snprintf(list->texts[list->count], PLAYERPAGE_TEXT, "%s", text);
    list->values[list->count] = value;
    list->count++;
}

bool Holds(const PlayerPageList *list, const char *text)
{
    for (int e = 0; e < list->count; e++) {
        if (strcasecmp(list->texts[e], text) == 0)
            return true;
    }
    return false;
}

// The name, or the name with " 1", " 2", ... when the list holds it already.
void AddUnique(PlayerPageList *list, const char *name, int32_t value)
{
    char text[PLAYERPAGE_TEXT];
    std::snprintf(text, sizeof(text), "%s", name);
    // The number goes on the original name, not on the last try, so three pads named Pad become
    // Pad, Pad 1 and Pad 2. Cutting the name at 200 characters leaves room for the number, without
    // which a very long name could not become unique.
    for (int n = 1; Holds(list, text) && n <= PLAYERPAGE_MAX_ENTRIES; n++)
        std::snprintf(text, sizeof(text), "%.200s %d", name, n);
    Add(list, text, value);
}

void SelectFirst(PlayerPageList *list) { list->selected = list->count > 0 ? 0 : -1; }

} // namespace

int PlayerPage_SelectedKind(const PlayerPage *page, int row)
{
    if (row < 0 || row >= PLAYERPAGE_ROWS)
        return 0;
    const PlayerPageList *list = &page->lists[row];
    // 0 is none of the PlayerPageKind values, so callers can tell an empty selection from the
    // no-device entry.
    return list->selected >= 0 && list->selected < list->count ? KindOf(list->values[list->selected]) : 0;
}

void PlayerPage_Init(PlayerPage *page)
{
    Pads_Release();
    Pads_Enumerate();
    for (int r = 0; r < PLAYERPAGE_ROWS; r++) {
        std::snprintf(page->labels[r], PLAYERPAGE_TEXT, "%s %d", Launcher_Text("STR_PC_PLAYER"), r + 1);
        page->configureEnabled[r] = r == 0 ? 1 : 0;
    }
    PlayerPage_FillLists(page);
}

void PlayerPage_Tick(PlayerPage *page) { (void)page; }

void PlayerPage_FillLists(PlayerPage *page)
{
    int32_t pads = Pads_Count();
    for (int r = 0; r < PLAYERPAGE_ROWS; r++) {
        PlayerPageList *list = &page->lists[r];
        Clear(list);
        if (r == 0) {
            Add(list, Launcher_Text("STR_PC_KEYBOARD"), PLAYERPAGE_KIND_KEYBOARD);
            list->enabled = 1;
        } else {
            // Without pads these rows stay empty and disabled. Their selection is then -1, so
            // applying them leaves the stored device as it is.
            list->enabled = pads > 0 ? 1 : 0;
            if (pads > 0)
                Add(list, Launcher_Text("STR_PC_NONE"), PLAYERPAGE_KIND_NONE);
        }
    }
    page->padCount = 0;
    for (int32_t i = 0; i < pads && page->padCount < PLAYERPAGE_MAX_PADS; i++) {
        // Prepared in the next free place before the duplicate test, which needs its GUID; a
        // duplicate leaves padCount alone and its place is reused.
        JoystickPage *pad = &page->padPages[page->padCount];
        JoystickPage_Prepare(pad, i);
        // A pad enumerated twice is listed once.
        bool listed = false;
        const PlayerPageList *first = &page->lists[0];
        for (int e = 0; e < first->count && !listed; e++) {
            listed = KindOf(first->values[e]) == PLAYERPAGE_KIND_PAD &&
                     Settings_GuidEquals(&page->padPages[PadOf(first->values[e])].instanceGuid, &pad->instanceGuid);
        }
        if (listed)
            continue;
        // padCount is raised after this loop, so the entries carry the index of the page just
        // prepared.
        for (int r = 0; r < PLAYERPAGE_ROWS; r++)
            AddUnique(&page->lists[r], pad->productName, (page->padCount << 8) + PLAYERPAGE_KIND_PAD);
        page->padCount++;
    }
    for (PlayerPageList &list : page->lists)
        SelectFirst(&list);
    PlayerPage_Bind(page);
}

void PlayerPage_Bind(PlayerPage *page)
{
    for (int r = 0; r < PLAYERPAGE_ROWS; r++) {
        PlayerPageList *list = &page->lists[r];
        // A copy, because Settings_GetPlayerGuid points into the store and PlayerPage_Apply writes
        // there. When two players hold the same listed pad the lower row wins: applying it resets
        // the other player's GUID before that row is read.
        const SettingsGuid guid = *Settings_GetPlayerGuid(r);
        if (Settings_GetDeviceKind(&guid) != SETTINGS_TYPE_PAD) {
            SelectFirst(list);
            PlayerPage_Apply(page, r);
            continue;
        }
        bool found = false;
        for (int e = 0; e < list->count; e++) {
            if (KindOf(list->values[e]) == PLAYERPAGE_KIND_PAD &&
                Settings_GuidEquals(&page->padPages[PadOf(list->values[e])].instanceGuid, &guid)) {
                list->selected = e;
                PlayerPage_Apply(page, r);
                found = true;
            }
        }
        if (!found) {
            SelectFirst(list);
            PlayerPage_Apply(page, r);
            // Comes after PlayerPage_Apply, which turns Configure on when player one falls back to
            // the keyboard.
            page->configureEnabled[r] = 0;
        }
    }
}

void PlayerPage_Select(PlayerPage *page, int row, int entry)
{
    if (row < 0 || row >= PLAYERPAGE_ROWS)
        return;
    PlayerPageList *list = &page->lists[row];
    if (entry < 0 || entry >= list->count)
        return;
    list->selected = entry;
    PlayerPage_Apply(page, row);
}

void PlayerPage_Apply(PlayerPage *page, int row)
{
    if (row < 0 || row >= PLAYERPAGE_ROWS)
        return;
    const PlayerPageList *list = &page->lists[row];
    // Kind 0 matches none of the branches below, so the store keeps its value and just Configure
    // goes off.
    int kind = PlayerPage_SelectedKind(page, row);
    if (kind == PLAYERPAGE_KIND_PAD) {
        int k = PadOf(list->values[list->selected]);
        const SettingsGuid guid = page->padPages[k].instanceGuid;
        PlayerPage_ReleaseDevice(page, &guid, row);
        // Buttons are preset for a new record alone, so a pad the store already knows keeps its
        // map. If the store is full no map is written, but the player still gets the GUID.
        if (!Settings_HasController(&guid) && Settings_AddController(&guid)) {
            // A pad's first record: Pass, Kick, Sprint and Bench on buttons 0 to 3.
            for (int e = 0; e < 4; e++)
                Settings_SetPadMapEntry(&guid, e, e);
        }
        Settings_SetPlayerGuid(row, &guid);
    } else if (kind == PLAYERPAGE_KIND_KEYBOARD) {
        Settings_SetPlayerGuid(row, &KeyboardGuid);
    } else if (kind == PLAYERPAGE_KIND_NONE) {
        Settings_SetPlayerGuid(row, &NoDeviceGuid);
    }
    // Nothing to configure without a device, nor without an entry.
    page->configureEnabled[row] = kind == PLAYERPAGE_KIND_KEYBOARD || kind == PLAYERPAGE_KIND_PAD ? 1 : 0;
}

void PlayerPage_ReleaseDevice(PlayerPage *page, const SettingsGuid *guid, int row)
{
    for (int r = 0; r < PLAYERPAGE_ROWS; r++) {
        if (r == row || !Settings_GuidEquals(Settings_GetPlayerGuid(r), guid))
            continue;
        // Entry 0 is the keyboard for player one and no device for the rest, matching the GUIDs
        // written below. Player one's Configure is left alone, as the keyboard can be configured.
        SelectFirst(&page->lists[r]);
        if (r == 0) {
            Settings_SetPlayerGuid(r, &KeyboardGuid);
        } else {
            Settings_SetPlayerGuid(r, &NoDeviceGuid);
            page->configureEnabled[r] = 0;
        }
    }
}

JoystickPage *PlayerPage_FindPadPage(PlayerPage *page, const SettingsGuid *guid)
{
    for (int k = 0; k < page->padCount; k++) {
        if (Settings_GuidEquals(&page->padPages[k].instanceGuid, guid))
            return &page->padPages[k];
    }
    return nullptr;
}

void PlayerPage_Configure(PlayerPage *page, int row)
{
    if (row < 0 || row >= PLAYERPAGE_ROWS)
        return;
    const SettingsGuid guid = *Settings_GetPlayerGuid(row);
    int kind = PlayerPage_SelectedKind(page, row);
    if (kind != PLAYERPAGE_KIND_KEYBOARD && kind != PLAYERPAGE_KIND_PAD)
        return;
    Settings_AddController(&guid);
    const LauncherPageRunners *runners = Launcher_GetPageRunners();
    if (kind == PLAYERPAGE_KIND_KEYBOARD) {
        auto keyboard = std::make_unique<KeyboardPage>();
        keyboard->player = row;
        keyboard->device = guid;
        KeyboardPage_Init(keyboard.get());
        // Without a runner the result counts as cancel, so nothing is saved.
        int result = runners->keyboardPage ? runners->keyboardPage(keyboard.get()) : LAUNCHER_DIALOG_CANCEL;
        keyboard->timerRunning = 0;
        if (result == LAUNCHER_DIALOG_OK)
            KeyboardPage_SaveKeys(keyboard.get(), &guid);
        return;
    }
    JoystickPage *pad = PlayerPage_FindPadPage(page, &guid);
    if (!pad)
        return;
    pad->player = row;
    JoystickPage_SetDevice(pad, &guid);
    JoystickPage_Init(pad);
    int result = runners->joystickPage ? runners->joystickPage(pad) : LAUNCHER_DIALOG_CANCEL;
    JoystickPage_Close(pad);
    if (result == LAUNCHER_DIALOG_OK)
        JoystickPage_SaveMap(pad, &guid);
}

void PlayerPage_SetDefaults(PlayerPage *page)
{
    int n = page->lists[0].count;
    for (int p = 0; p < PLAYERPAGE_ROWS; p++) {
        // Counts down from the last pad: with two pads n is 3, so player one gets entry 2, player
        // two entry 1 and the others entry 0, no device. Without pads n is 1 and player one gets
        // the keyboard.
        int entry = n - 1 - p > 0 ? n - 1 - p : 0;
        PlayerPageList *list = &page->lists[p];
        list->selected = entry < list->count ? entry : -1;
        PlayerPage_Apply(page, p);
    }
    PlayerPage_Refresh(page);
}

void PlayerPage_Refresh(PlayerPage *page)
{
    Pads_Release();
    Pads_Enumerate();
    // Selections are rebuilt from the store, so a listed pad that is still attached stays with its
    // player.
    PlayerPage_FillLists(page);
}

int PlayerPage_CanLeave(const PlayerPage *page)
{
    if (page->lists[0].selected >= 0)
        return 1;
    Launcher_Message(Launcher_Text("STR_PC_VALID_PLAYERONE"), LAUNCHER_ICON_WARNING);
    return 0;
}
