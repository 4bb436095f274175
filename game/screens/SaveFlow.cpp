/*
 * Takes a save or load request through choosing a device, finding the game's folders, picking a
 * slot, writing or reading the files and reporting the result. SaveFlow_Start or
 * SaveFlow_SetRequest stores the request in the one State, s; SaveFlow_Run checks the device and
 * folders, and SaveFlow_ActivateRow then starts the save or load for the chosen row. The SaveInfo
 * record in s.saveInfo says which slots and files count, so saves write it around the data files
 * to mark unfinished work. SaveFlow_Install must have run first, because the save storage shows
 * its popups and progress through the hooks set there.
 */
#include "game/screens/SaveFlow.h"

#include "Core/file/File.h"
#include "Core/file/LittleEndian.h"
#include "Core/file/Memcard.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"
#include "Core/text/Language.h"
#include "game/data/Competition.h"
#include "game/data/CustomSquad.h"
#include "game/data/GameData.h"
#include "game/data/GameSettings.h"
#include "game/data/MatchInfo.h"
#include "game/data/MatchPlayer.h"
#include "game/data/TeamSheet.h"
#include "game/data/WorldDb.h"
#include "game/match/TeamMgmt.h"
#include "game/match/TeamStats.h"
#include "game/presentation/audio/Audio.h"
#include "game/presentation/replay/ReplayStore.h"
#include "game/screens/CustomTeam.h"
#include "game/screens/Load.h"
#include "game/ui/TextResource.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Popup.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/layout/Layout.h"
#include "game/ui/layout/LayoutDriver.h"
#include "game/ui/layout/Text.h"
#include "game/ui/menu/FeMusic.h"
#include "game/ui/menu/Menu.h"
#include "game/ui/menu/PadMap.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {
// Turns the folder sizes, which are kept in kilobytes, into bytes for comparing with a device's
// free space.
constexpr uint32_t kKb = 1024;
constexpr uint32_t kProgressBytes = 1104;
// 1104 bytes make 276 words, numbered 0 to 275.
constexpr int kProgressWords = kProgressBytes / 4;
constexpr int kPorts = 4;
// Progress words that a load never takes back: the first six, then five of
// each group of thirty.
constexpr int kProgressHead = 6;
// With first word 31, step 30 and five words kept, group 0 keeps words 31 to 35 and group 8 keeps
// words 271 to 275, which is exactly the end of the 276-word block.
constexpr int kProgressGroups = 9;
constexpr int kProgressGroupFirst = 31;
constexpr int kProgressGroupStep = 30;
constexpr int kProgressGroupKept = 5;
// A group starts right after the head, at word 6 + 30k. Its first 25 words are career progress and
// the other five are the kept ones: group 0 has words 6 to 30, then 31 to 35.
constexpr int kProgressCareerWords = 25; // a group's words that are custom career progress
constexpr int kSoundChange = 1;
constexpr int kSoundConfirm = 4;

// What the caller asked for. It is replaced as a whole by SaveFlow_Start, SaveFlow_SetRequest and
// SaveFlow_ReopenReplayLoad, and is read by nearly every step after them.
struct Request {
    int load;
    int returnMode;
    int saveKind;
    int folderKind;
    // A custom team's code for career saves, but the side, 0 or 1, when a team sheet is loaded.
    int teamSlot;
    // May be null. When it is set, it takes over once the work has succeeded, and for some kinds
    // as soon as the folder checks in SaveFlow_Run have passed.
    SaveFlowDone onDone;
    int group;
};

// The one popup the flow can have at a time. SaveFlow_ShowPopup fills it, OnFlowPopupResult
// records the answer, and SaveFlow_ClosePopup ends it.
struct Popup {
    int type;
    int state;
    char lines[3][SAVEFLOW_TEXT_LINE];
    // Holds a default from the moment the popup is asked for, so it can be read even when nobody
    // pressed a button.
    int answer;
    int answered;
    int passes;
    // Steps of a progress popup: done counts up to total and does not pass it.
    int done, total;
    float barWidth;
    // Set while SaveFlow_ShowPopup runs its own frames, so that a second popup asked for from
    // inside them does not start another loop.
    int inLoop;
    int shown; // the last popup reached the screen
    Screen *screen;
    // The screen's own popup handler, held while OnFlowPopupResult stands in its place. Results of
    // popups that are not the flow's are passed on to it.
    ScreenPopupClosedHandler kept;
};

// All that the flow remembers between frames and calls. There is one instance, so only one request
// can be under way at a time.
struct State {
    Request request;
    int device = SAVEGAME_DEVICE_HARD_DISK; // the only device of this platform
    int selectedRow;
    // The number of replay folders on the device. It can be larger than SAVEFLOW_REPLAY_ROWS, so a
    // row has to be checked against both before the arrays below are read.
    uint32_t replayCount;
    // Nonzero when the row's SaveInfo could be read and is marked complete; other listed rows are
    // drawn as damaged and cannot be loaded.
    int replayValid[SAVEFLOW_REPLAY_ROWS];
    int deviceInfoShown;
    uint8_t replayHeaders[SAVEFLOW_REPLAY_ROWS][SAVEINFO_REPLAY_HEADER_BYTES];
    char replayPaths[SAVEFLOW_REPLAY_ROWS][SAVEGAME_NAME_SIZE];
    char returnScreen[PANEL_NAME_LENGTH + 1];
    int haveReturnScreen;
    // The main folder's SaveInfo as the flow knows it. Changes made here reach the device only
    // through WriteSaveInfo or SaveFlow_CreateGameFolder.
    uint8_t saveInfo[SAVEINFO_BYTES];
    // Copy of the progress block, taken before a settings load overwrites it; progressValid says
    // whether there was a block to copy.
    uint8_t progress[kProgressBytes];
    int progressValid;
    // Calls counted since the last look at the device. The device page compares it with
    // pollPeriod, the slot page with a fixed period.
    int pollCounter;
    int pollPeriod;
    // Zero while files are being worked on, which keeps the pollers from putting up a lost-device
    // message in the middle of a save or load.
    int messagesAllowed;
    int backToManage = 1; // a custom team save goes back to career management
    // Index 0 holds the replay folders and index 1 the main game folder, both as filtered by
    // ListFolders.
    SaveFolderList lists[2];
    Popup popup;
};
State s;
SaveFlowHooks s_hooks;

// The save storage answers only once it is started; before that every
// device counts as absent.
int FreeSpace(int32_t device, SaveSpace *out)
{
    if (Memcard_IsInitialised()) return SaveGame_GetFreeSpace(device, out);
    // The cleared record also reports no free bytes. The result is still SAVEGAME_OK, so callers
    // have to look at the state and not only at the return value.
    std::memset(out, 0, sizeof *out);
    out->state = SAVEFLOW_DEVICE_ABSENT;
    return SAVEGAME_OK;
}

// Counts a storage that has not been started as no device, so callers need no check of their own.
int DeviceState(int32_t device)
{
    return Memcard_IsInitialised() ? SaveGame_GetDeviceState(device) : SAVEGAME_NO_DEVICE;
}

const char *Str(const char *key) { return Language_GetString(key, LANGUAGE_FRONTEND); }

// Get and Put address a record by byte offset, and its numbers are little-endian on the device
// whatever the processor uses. Neither checks the offset against the record's size.
int32_t Get(const uint8_t *p, uint32_t at) { return LittleEndian_S32(p + at); }
void Put(uint8_t *p, uint32_t at, int32_t v) { LittleEndian_Put32(p + at, (uint32_t)v); }

bool CustomCode(int code) { return code >= SAVEFLOW_TEAM_CUSTOM_FIRST && code <= SAVEFLOW_TEAM_CUSTOM_LAST; }

// ---- messages

void Message(int id, int saveKind, int folderKind, int device, SaveMessage *m)
{
    // Fills four fields on top of what SaveGame_InitMessage sets up, so the call has to come
    // first; any other field keeps the value it gives.
    SaveGame_InitMessage(m);
    m->messageId = id;
    m->saveKind = saveKind;
    m->folderKindWord = folderKind;
    m->device = device;
}

// A negative kind takes the request's own. The popup is closed after the message, so a progress
// bar that is still open is run to its end here.
void Show(int id, int saveKind = -1, int folderKind = -1)
{
    SaveMessage m;
    Message(id, saveKind < 0 ? s.request.saveKind : saveKind, folderKind < 0 ? s.request.folderKind : folderKind,
            s.device, &m);
    // The result of the close is dropped, so a device lost at this point is found only by the
    // caller's next access.
    SaveGame_ShowMessage(&m, 0);
    SaveFlow_ClosePopup();
}

// Answer 0 yes, 1 no, 2 device lost.
int Ask(int id, int saveKind = -1, int folderKind = -1)
{
    SaveMessage m;
    Message(id, saveKind < 0 ? s.request.saveKind : saveKind, folderKind < 0 ? s.request.folderKind : folderKind,
            s.device, &m);
    // The answer starts as no, so a question that writes no answer counts as refused.
    int32_t answer = SAVEFLOW_ANSWER_NO;
    SaveGame_AskYesNo(&m, &answer);
    return answer;
}

// ---- slots and buffers

SaveSlot MakeSlot(int kind, int folderKind, int device, const char *folder, int number, const SaveBuffer *buffer)
{
    // The buffer's description is copied but its payload is shared with the caller: a read through
    // the slot fills the caller's memory, and the caller still frees it. A null folder or buffer
    // leaves what SaveGame_ResetSlot put there, and a folder name that is too long is cut.
    SaveSlot slot;
    SaveGame_ResetSlot(&slot);
    slot.saveKind = kind;
    slot.folderKind = folderKind;
    slot.device = device;
    if (folder) std::snprintf(slot.folderName, sizeof slot.folderName, "%s", folder);
    slot.slotNumber = number;
    if (buffer) slot.buffer = *buffer;
    return slot;
}

// ListFolders leaves only entries with SAVEGAME_MAIN_FOLDER_NAME in this list, so the fallback
// gives the same name when no listing has been made yet.
const char *MainFolder() { return s.lists[1].count > 0 ? s.lists[1].entries[0].name : SAVEGAME_MAIN_FOLDER_NAME; }

// Selects the slot's folder as the device's current one, so that the reads
// and writes that skip the folder check land in it.
int SelectFolderOf(const SaveSlot &slot)
{
    // Only a missing folder or a failed selection stops the caller. Other results of the check
    // count as success here, and trouble with the file itself shows up in the read or write that
    // follows.
    if (!Memcard_IsInitialised()) return SAVEGAME_NO_DEVICE;
    int r = SaveGame_ValidateFolder(&slot);
    return r == SAVEGAME_FOLDER_MISSING || r == SAVEGAME_SELECT_FAILED ? r : SAVEGAME_OK;
}

// Writes the in-memory SaveInfo (with the request's kinds at +8 and +12).
int WriteSaveInfo(int device, SaveMessage *message)
{
    SaveBuffer b;
    // The record is written from a copy, and the two kinds are put into that copy alone, so
    // s.saveInfo stays unchanged.
    if (SaveGame_AllocBuffer(&b, SAVEINFO_BYTES) != SAVEGAME_OK) return SAVEGAME_NO_SPACE;
    std::memcpy(b.payload, s.saveInfo, SAVEINFO_BYTES);
    Put(b.payload, SAVEINFO_LATEST_KIND, s.request.saveKind);
    // The folder kind is fixed, whatever the request says, because the record goes to the main
    // folder.
    Put(b.payload, SAVEINFO_FOLDER_KIND, SAVEFOLDER_MAIN);
    SaveSlot slot = MakeSlot(SAVEKIND_SAVEINFO, SAVEFOLDER_MAIN, device, MainFolder(), 0, &b);
    int r = SelectFolderOf(slot);
    if (r == SAVEGAME_OK) r = SaveGame_Write(&slot, 1, message, 0, 0);
    SaveGame_FreeBuffer(&b);
    return r;
}

// Gives the main folder's SaveInfo in out, which must hold SAVEINFO_BYTES. It is filled only when
// the read and the content check both succeed; on failure the caller's old contents remain.
int ReadMainSaveInfo(int device, uint8_t *out, int skipCheck)
{
    SaveBuffer b;
    if (SaveGame_AllocBuffer(&b, SAVEINFO_BYTES) != SAVEGAME_OK) return SAVEGAME_READ_FAILED;
    SaveSlot slot = MakeSlot(SAVEKIND_SAVEINFO, SAVEFOLDER_MAIN, device, MainFolder(), 0, &b);
    int r = skipCheck ? SelectFolderOf(slot) : SAVEGAME_OK;
    if (r == SAVEGAME_OK) r = SaveGame_Read(&slot, skipCheck, nullptr);
    // A file that reads well but holds values the flow could not use is reported like a damaged
    // file, so callers have one case to handle.
    if (r == SAVEGAME_OK && SaveFlow_CheckSaveInfo(b.payload, SAVEINFO_BYTES) != 0) r = SAVEGAME_UNUSABLE;
    if (r == SAVEGAME_OK) std::memcpy(out, b.payload, SAVEINFO_BYTES);
    SaveGame_FreeBuffer(&b);
    return r;
}

// Writes one file of the main folder from a buffer the caller keeps. With skipCheck set the folder
// is selected here first, since SaveGame_Write then goes to the device's current folder.
int WriteFile(int kind, int device, int number, const SaveBuffer *buffer, int skipCheck, SaveMessage *message)
{
    // A buffer that was never allocated is refused before the device is touched.
    if (!buffer || !buffer->valid) return SAVEGAME_WRITE_FAILED;
    if (!Memcard_IsInitialised()) return SAVEGAME_NO_DEVICE;
    SaveSlot slot = MakeSlot(kind, SAVEFOLDER_MAIN, device, MainFolder(), number, buffer);
    int r = skipCheck ? SelectFolderOf(slot) : SAVEGAME_OK;
    return r == SAVEGAME_OK ? SaveGame_Write(&slot, skipCheck, message, 0, 0) : r;
}

// The reading twin of WriteFile. The data lands directly in the caller's buffer, so a caller that
// must keep its old contents when a read fails has to pass a separate buffer, as
// SaveFlow_LoadCustomTeams does.
int ReadFile(int kind, int device, int number, SaveBuffer *buffer, int skipCheck, SaveMessage *message)
{
    if (!buffer || !buffer->valid) return SAVEGAME_READ_FAILED;
    if (!Memcard_IsInitialised()) return SAVEGAME_NO_DEVICE;
    SaveSlot slot = MakeSlot(kind, SAVEFOLDER_MAIN, device, MainFolder(), number, buffer);
    int r = skipCheck ? SelectFolderOf(slot) : SAVEGAME_OK;
    return r == SAVEGAME_OK ? SaveGame_Read(&slot, skipCheck, message) : r;
}

// MoveFolderAside adds this mark and a number to the name, and SetAside finds it again. The two
// must share the text, or folders that were set aside would be listed as replays.
constexpr const char *kSetAsideMark = " (damaged ";

// A folder set aside by the player's "Yes" to the damaged-save question.
bool SetAside(const char *name) { return std::strstr(name, kSetAsideMark) != nullptr; }

// Closes the gap by moving the later entries down one place, which keeps their order. The index
// must lie inside the list.
void DropEntry(SaveFolderList &list, int i)
{
    for (int k = i; k + 1 < list.count; k++) list.entries[k] = list.entries[k + 1];
    list.count--;
}

// Refreshes both folder lists for one device and filters them. The save layer's result is returned
// even when it is a failure, so callers check it before relying on the lists.
int ListFolders(int device, SaveMessage *message)
{
    if (!Memcard_IsInitialised()) {
        // Without storage both lists are emptied, so entries of an earlier listing cannot be taken
        // for folders that exist now.
        std::memset(s.lists, 0, sizeof s.lists);
        return SAVEGAME_NO_DEVICE;
    }
    int r = SaveGame_ListSlots(device, s.lists, message);
    // Only the folder of the main game's own name is the main game folder;
    // folders set aside are nobody's saves any more.
    for (int i = s.lists[1].count - 1; i >= 0; i--)
        if (std::strcmp(s.lists[1].entries[i].name, SAVEGAME_MAIN_FOLDER_NAME) != 0) DropEntry(s.lists[1], i);
    // The loops run from the end because DropEntry moves later entries down: going forward, the
    // entry after a dropped one would be skipped.
    for (int i = s.lists[0].count - 1; i >= 0; i--)
        if (SetAside(s.lists[0].entries[i].name) ||
            std::strcmp(s.lists[0].entries[i].name, SAVEGAME_MAIN_FOLDER_NAME) == 0)
            DropEntry(s.lists[0], i);
    return r;
}

// Moves a damaged folder aside in the save root under a new name, so that
// nothing the player had is lost: 0, or 17 when it could not be moved.
int MoveFolderAside(const SaveSlot &slot)
{
    // The name is used as one path part under the save root. An empty name, one with a separator,
    // "." or ".." would point somewhere else, so these are refused.
    const char *name = slot.folderName;
    if (!name[0] || std::strchr(name, '\\') || std::strchr(name, '/') || !std::strcmp(name, ".") ||
        !std::strcmp(name, "..") || !Memcard_IsInitialised())
        return SAVEGAME_DELETE_FAILED;
    Memcard_SetSaveFolder(slot.device, "\\");
    // The file root is shared by the whole program, so the old one is kept and put back on the way
    // out, whether the rename worked or not.
    const int32_t previous = System_GetFileRoot();
    System_SetFileRoot(FILE_ROOT_USER);
    int r = SAVEGAME_DELETE_FAILED;
    char from[SAVEGAME_NAME_SIZE + 2];
    std::snprintf(from, sizeof from, "\\%s", name);
    // Looks for the first free number from 1 to 99 and tries the rename once. If "Name (damaged
    // 1)" exists, the folder becomes "Name (damaged 2)"; with all 99 taken the result stays a
    // failure and the folder keeps its name.
    for (int n = 1; n < 100 && r != SAVEGAME_OK; n++) {
        char aside[SAVEGAME_NAME_SIZE + 2];
        std::snprintf(aside, sizeof aside, "\\%.200s%s%d)", name, kSetAsideMark, n);
        if (File_DirExists(aside)) continue; // never over something already there
        r = File_Rename(from, aside) == FILE_STATUS_OK ? SAVEGAME_OK : SAVEGAME_DELETE_FAILED;
        break;
    }
    System_SetFileRoot(previous);
    return r;
}

// The remembered screen is used once: the flag is cleared before going back, so a second call pops
// one screen instead of going to the same place again.
void ReturnToCaller()
{
    if (s.haveReturnScreen) {
        s.haveReturnScreen = 0;
        ScreenStack_GoBack(s.returnScreen);
    } else {
        ScreenStack_Pop(1);
    }
}

// The name is copied, so it is still there after the flow has moved to other screens. With no
// current screen ReturnToCaller falls back to popping.
void RememberCurrentScreen()
{
    Screen *screen = ScreenStack_GetCurrentScreen();
    s.haveReturnScreen = screen ? 1 : 0;
    if (screen) std::snprintf(s.returnScreen, sizeof s.returnScreen, "%s", screen->name);
}

// A page is made of layout items and texts that are switched separately. Both are set here so that
// no text is left on screen without its page.
void ShowPage(int layer, bool on)
{
    Layout_SetGroupVisible(layer, on ? 1 : 0);
    Text_SetVisibleByLayer(layer, on ? 1 : 0);
}

// The two pages come from the layout file's save scene. They are built onto
// an empty layout page when one of them is first shown (and again once the
// page was made anew); built, both start hidden. A page another screen has
// filled is left as it is: the flow's texts and handlers still live under
// their keys there. Runs before a page's texts are set: a text block used
// before its layout items exist would keep them unaddressed.
void BuildPages()
{
    // Any item already on the page means it has been built or belongs to another screen, so the
    // scene is loaded only onto an empty page. This makes the call harmless to repeat.
    if (!Layout_IsMenuDataLoaded() || !Layout_IsPageValid() || Layout_GetItemCount() != 0) return;
    // When the scene cannot be shown there are no pages to hide.
    if (Layout_ShowScene(SAVEFLOW_SCENE) != 0) return;
    ShowPage(SAVEFLOW_LAYER_DEVICE, false);
    ShowPage(SAVEFLOW_LAYER_SLOTS, false);
}

// Puts the loaded settings to work in the running game. Vibration is left to ApplyVibration, which
// the loads also call after a failed read has reset the settings.
void ApplySettings()
{
    GameSettings_ApplyControllerConfigs();
    TextResource_SetLanguage(GameSettings_GetLanguage());
    FeMusic_SetVolume(GameSettings_GetMusicVolume());
}

void ApplyVibration()
{
    for (int port = 0; port < kPorts; port++) PadMap_SetVibrationEnabled(port, GameSettings_GetPortVibration(port));
}

// Writes six 32-bit words, 24 bytes in all: day, month, year, hour, minute, second. SlotEntryDate
// reads them back by these offsets, so the order is part of the saved format.
void LocalTime(uint8_t *out)
{
    SystemLocalTime t{};
    System_GetLocalTime(&t);
    const int32_t v[6] = {t.day, t.month, t.year, t.hour, t.minute, t.second};
    for (int i = 0; i < 6; i++) Put(out, (uint32_t)(4 * i), v[i]);
}

// Gives a pointer into s.saveInfo, so writing through it changes the record. The number is not
// checked here; callers keep it below SAVEGAME_TOURNAMENT_SLOTS.
uint8_t *Entry(int n) { return s.saveInfo + SAVEINFO_TOURNAMENT_SLOTS + SAVEINFO_TOURNAMENT_SLOT_BYTES * (uint32_t)n; }

// A text field of the record as a terminated string.
void Field(const uint8_t *p, char *out, int size)
{
    // The stored field may be full and have no end mark, so the copy stops at the field's size, at
    // the output's size or at a zero, whichever comes first. The output is always terminated and
    // size must be at least 1.
    int n = 0;
    while (n < (int)SAVEINFO_TEXT_BYTES && n < size - 1 && p[n]) {
        out[n] = (char)p[n];
        n++;
    }
    out[n] = 0;
}

// A null text clears the item, so callers can pass a missing string straight on.
void SetText(int32_t key, int n, const char *text) { Text_SetItemText(key, n, text ? text : "", 0, 0); }

// "STR_SAVETIME" and its siblings are formats with one conversion of the
// expected kind; anything else is shown as text followed by the value.
void FormatWith(char *out, int size, const char *key, char conversion, double value)
{
    // The string comes from the language data and is used as a printf format, so it must hold
    // exactly one conversion that fits the value passed. Its conversions are counted first: "%d
    // min" with a whole number is used as it stands, while a text with none or two of them is
    // printed plainly with the value behind it.
    const char *f = Str(key);
    int count = 0;
    char found = 0;
    for (const char *p = f; *p; p++) {
        if (*p != '%') continue;
        // A doubled percent sign prints one sign and takes no value, so it is stepped over without
        // being counted.
        if (p[1] == '%') {
            p++;
            continue;
        }
        const char *q = p + 1;
        while (*q && std::strchr("0123456789.-+ #", *q)) q++;
        // For printf "%lf" means the same as "%f", so the l is skipped before the letter is
        // compared.
        if (*q == 'l' && q[1] == 'f') q++;
        found = *q;
        count++;
        // A percent sign at the very end has no letter. It has been counted with a zero letter,
        // which matches no expected kind and leads to the plain form.
        if (!*q) break;
        p = q;
    }
    if (count == 1 && found == conversion) {
        if (conversion == 'd') std::snprintf(out, (size_t)size, f, (int)value);
        else std::snprintf(out, (size_t)size, f, value);
    } else if (conversion == 'd') {
        std::snprintf(out, (size_t)size, "%s %d", f, (int)value);
    } else {
        std::snprintf(out, (size_t)size, "%s %.1f", f, value);
    }
}

// Reads the words LocalTime wrote. For day 5, month 3, year 2009, 14:07 the full form is "5/3/09 -
// 14:07" and the short one "5/3".
void SlotEntryDate(const uint8_t *e, char *out, int size, bool full)
{
    if (full)
        std::snprintf(out, (size_t)size, "%d/%d/%02d - %d:%02d", Get(e, 0), Get(e, 4), Get(e, 8) % 100, Get(e, 12),
                      Get(e, 16));
    else
        std::snprintf(out, (size_t)size, "%d/%d", Get(e, 0), Get(e, 4));
}

// Takes a place counted from 0, so 0 gives the text for 1st and 24 the one for 25th. FillEntry
// stores places in this form, with -1 for none.
const char *PositionText(int32_t position)
{
    static const char *const kKeys[SAVEFLOW_POSITIONS] = {
        "STR_SAVEGROUP1ST",  "STR_SAVEGROUP2ND",  "STR_SAVEGROUP3RD",  "STR_SAVEGROUP4TH",  "STR_SAVEGROUP5TH",
        "STR_SAVEGROUP6TH",  "STR_SAVEGROUP7TH",  "STR_SAVEGROUP8TH",  "STR_SAVEGROUP9TH",  "STR_SAVEGROUP10TH",
        "STR_SAVEGROUP11TH", "STR_SAVEGROUP12TH", "STR_SAVEGROUP13TH", "STR_SAVEGROUP14TH", "STR_SAVEGROUP15TH",
        "STR_SAVEGROUP16TH", "STR_SAVEGROUP17TH", "STR_SAVEGROUP18TH", "STR_SAVEGROUP19TH", "STR_SAVEGROUP20TH",
        "STR_SAVEGROUP21ST", "STR_SAVEGROUP22ND", "STR_SAVEGROUP23RD", "STR_SAVEGROUP24TH", "STR_SAVEGROUP25TH"};
    // No table at this stage: a dash rather than a made-up place.
    if (position < 0 || position >= SAVEFLOW_POSITIONS) return "-";
    return Str(kKeys[position]);
}

// The keys stand in the order of the stored round numbers, so the number is the index. The mask
// keeps it within the eight entries.
const char *RoundName(int type)
{
    static const char *const kKeys[8] = {"STR_MATCHROUND_GROUPSTAGE",   "STR_MATCHROUND_LEAGUE",
                                         "STR_MATCHROUND_1STROUND",     "STR_MATCHROUND_2NDROUND",
                                         "STR_MATCHROUND_QUARTERFINAL", "STR_MATCHROUND_SEMIFINAL",
                                         "STR_MATCHROUND_FINAL",        "STR_PLAYED_SHORT"};
    return Str(kKeys[type & 7]);
}

// Whatever is not listed gets the final's text. SaveFlow_FormatSlotName handles a played
// competition and the stages up to the league itself, so the final is the stage left for the
// default.
const char *RoundShortName(int type)
{
    switch (type) {
    case SAVEROUND_FIRST: return Str("STR_ROUND1_SHORT");
    case SAVEROUND_SECOND: return Str("STR_ROUND2_SHORT");
    case SAVEROUND_QUARTER: return Str("STR_QUATERFINALS_SHORT");
    case SAVEROUND_SEMI: return Str("STR_SEMIFINALS_SHORT");
    default: return Str("STR_MATCHROUND_FINAL");
    }
}

// ---- the popup-result handler the modal loop installs

void OnFlowPopupResult(Screen *screen, int id, int result)
{
    Popup &p = s.popup;
    // The test needs the flow's four popup ids to be consecutive, from the OK popup to the plain
    // one.
    if (id >= SAVEFLOW_POPUPID_OK && id <= SAVEFLOW_POPUPID_PLAIN) {
        // Closed without a button chosen: no answer; the loop sees it gone.
        if (result < 1) return;
        // Setting answered is what ends the waiting loop in SaveFlow_ShowPopup. For a question,
        // result 1 is yes and any higher one no; other popups keep the number as it is.
        p.answered = 1;
        p.answer = id == SAVEFLOW_POPUPID_YES_NO ? (result == 1 ? SAVEFLOW_ANSWER_YES : SAVEFLOW_ANSWER_NO) : result;
        return;
    }
    // A popup that is not the flow's belongs to the screen, whose own handler would otherwise hear
    // nothing while it is replaced.
    if (p.kept) p.kept(screen, id, result);
}

// ---- the save layer's front end

int LayerPopup(int kind, const char *const lines[3], int close)
{
    // Kinds the flow does not know become an OK popup, which waits for the player.
    int type = kind == SAVEPOPUP_YES_NO ? SAVEFLOW_POPUP_YES_NO
               : kind == SAVEPOPUP_AUTOLOADED ? SAVEFLOW_POPUP_PLAIN
                                              : SAVEFLOW_POPUP_OK;
    if (close) {
        // Shown and closed at once: the lines are kept, nobody waits.
        for (int i = 0; i < 3; i++) std::snprintf(s.popup.lines[i], SAVEFLOW_TEXT_LINE, "%s", lines[i] ? lines[i] : "");
        return 1;
    }
    // Apart from a popup already waiting, this returns only when the popup has been answered or
    // has gone, so the save layer waits here as well.
    return SaveFlow_ShowPopup(type, lines[0], lines[1], lines[2], 0);
}

// Called while the save layer waits for the device: it moves the progress bar one step and lets
// the game do a frame through its hook, if one is set.
void LayerWait()
{
    SaveFlow_StepProgress();
    if (s_hooks.frameStep) s_hooks.frameStep();
}

// Closing a progress popup runs its bar to the end and watches the device meanwhile; a loss found
// there is passed to the save layer as a missing device.
int LayerRunProgress() { return SaveFlow_ClosePopup() ? SAVEGAME_NO_DEVICE : SAVEGAME_OK; }
void LayerClosePopup() { SaveFlow_ClosePopup(); }
void LayerStepProgress() { SaveFlow_StepProgress(); }
void LayerControllers() { PadMap_Update(); }

// Joins one word of earned progress: a kept word that is not zero sets the loaded one to 1, and a
// kept zero changes nothing. Kept 1 with loaded 0 gives 1, and kept 0 with loaded 1 stays 1, so a
// load cannot take it back.
void MergeWord(uint8_t *loaded, const uint8_t *kept, int word)
{
    if (word < kProgressWords && Get(kept, (uint32_t)(4 * word)) != 0) Put(loaded, (uint32_t)(4 * word), 1);
}

} // namespace

// ---- set-up

void SaveFlow_SetHooks(const SaveFlowHooks *hooks)
{
    // The hooks are copied, so the caller's structure need not stay alive. Null removes them all,
    // and each use checks for null.
    if (hooks) s_hooks = *hooks;
    else s_hooks = SaveFlowHooks{};
}

// Connects the flow to the save layer. The content check set here makes damaged SaveInfo records
// count as unusable in the save layer's own reads too.
void SaveFlow_Install()
{
    // The functions must stand in the order of the SaveGameHooks fields. The table is static, so
    // its address stays good after this returns.
    static const SaveGameHooks kHooks = {LayerWait,        LayerPopup,         LayerRunProgress, LayerClosePopup,
                                         LayerStepProgress, SaveFlow_InitPopup, LayerControllers};
    SaveGame_SetHooks(&kHooks);
    SaveGame_SetPayloadCheck(SAVEKIND_SAVEINFO, SaveFlow_CheckSaveInfo);
    SaveFlow_InitPopup();
}

// Gives the live record and not a copy. A change through it is in force at once but is stored only
// with the next SaveInfo write.
uint8_t *SaveFlow_GetSaveInfo() { return s.saveInfo; }

// Returns 0 for a usable record and 1 for one to refuse. It comes after the save layer's own check
// and covers values that the drawing and replay code use as indexes or ids.
int SaveFlow_CheckSaveInfo(const uint8_t *p, uint32_t size)
{
    if (!p || size < SAVEINFO_BYTES) return 1;
    if (SaveGame_CheckSaveInfo(p, size) != 0) return 1;
    for (int n = 0; n < SAVEGAME_TOURNAMENT_SLOTS; n++) {
        const uint8_t *e = p + SAVEINFO_TOURNAMENT_SLOTS + SAVEINFO_TOURNAMENT_SLOT_BYTES * (uint32_t)n;
        // Entries without the used bit are skipped, because their other fields are not shown and
        // need not make sense.
        if (!(LittleEndian_U32(e + SLOTENTRY_PACKED) & SLOTPACK_USED)) continue;
        int32_t position = Get(e, SLOTENTRY_POSITION);
        // The place is later an index into the table of place texts; -1 means no table and is
        // allowed.
        if (position < -1 || position >= SAVEFLOW_POSITIONS) return 1;
    }
    // The player ids have a meaning only in a replay folder's record, so a main folder's record is
    // not judged by them.
    if (Get(p, SAVEINFO_LATEST_KIND) == SAVEKIND_REPLAYS && Get(p, SAVEINFO_FOLDER_KIND) == SAVEFOLDER_REPLAY) {
        const uint8_t *h = p + SAVEINFO_REPLAY_HEADER;
        // Two sides of 16 players each.
        for (int i = 0; i < 32; i++) {
            int32_t id = Get(h, REPLAYHDR_PLAYERS + 4 * (uint32_t)i);
            // Database ids, custom players (-2..-81) and the created player.
            if (id < -1000 || id > 0xFFFF) return 1;
        }
    }
    return 0;
}

// ---- request

int SaveFlow_Start(int load, int returnMode, int saveKind, int folderKind, int teamSlotCode, SaveFlowDone onDone,
                   int group)
{
    // The whole request is replaced, so nothing of an earlier one is left. The selected row is not
    // part of it and stays as it was.
    s.request = Request{load, returnMode, saveKind, folderKind, teamSlotCode, onDone, group};
    SaveFlow_ShowDevicePage();
    // The caller's screen is noted before the menu context changes and before SaveFlow_Run, which
    // can already go back to it.
    RememberCurrentScreen();
    Layout_SetMenuContext(SAVEFLOW_CONTEXT, 0, 0, 0);
    return SaveFlow_Run();
}

// Sets the request and the row without showing a page or running anything. The remembered return
// screen is not touched, so an earlier one is still in force.
void SaveFlow_SetRequest(int load, int returnMode, int saveKind, int folderKind, int teamSlotCode, SaveFlowDone onDone,
                         int group, int selectedRow)
{
    s.request = Request{load, returnMode, saveKind, folderKind, teamSlotCode, onDone, group};
    s.selectedRow = selectedRow;
    SaveFlow_ClosePopup();
}

int SaveFlow_GetDevice() { return s.device; }
int SaveFlow_GetSelectedRow() { return s.selectedRow; }

// Takes the custom team's code, while SaveFlow_GetCareerFlag takes the slot counted from 0. Other
// codes are ignored, and the change stays in memory until SaveInfo is written.
void SaveFlow_SetCareerFlag(int code, int value)
{
    if (CustomCode(code)) Put(s.saveInfo, SAVEINFO_CAREER_SAVED + 4u * (uint32_t)(code - SAVEFLOW_TEAM_CUSTOM_FIRST), value);
}

// A slot out of range reads as not saved.
int SaveFlow_GetCareerFlag(int slot)
{
    return slot >= 0 && slot < SAVEFLOW_CUSTOM_SLOTS ? Get(s.saveInfo, SAVEINFO_CAREER_SAVED + 4u * (uint32_t)slot) : 0;
}

// ---- device page

void SaveFlow_ShowDevicePage()
{
    // The pages have to exist before the handlers and texts below are attached to their items.
    BuildPages();
    s.messagesAllowed = 0;
    SaveFlow_ClosePopup();
    // From here on the poll runs as the frame callback, until SaveFlow_DeviceBack removes it or
    // the slot page puts its own in.
    Layout_SetFrameCallback(SaveFlow_PollDevice);
    Layout_SetActionHandler(SAVEFLOW_ITEM_DEVICE, LAYOUT_ACTION_SELECT, [] { SaveFlow_Run(); });
    Layout_SetActionHandler(SAVEFLOW_ITEM_DEVICE, LAYOUT_ACTION_SELECT2, [] { SaveFlow_Run(); });
    Layout_SetActionHandler(SAVEFLOW_ITEM_DEVICE, LAYOUT_ACTION_BACK2, SaveFlow_DeviceBack);
    Layout_SetActionHandler(SAVEFLOW_ITEM_DEVICE, LAYOUT_ACTION_BACK, SaveFlow_DeviceBack);
    Layout_SetActionHandler(SAVEFLOW_ITEM_DEVICE, LAYOUT_ACTION_LEFT, [] { SaveFlow_CycleDevice(1); });
    Layout_SetActionHandler(SAVEFLOW_ITEM_DEVICE, LAYOUT_ACTION_RIGHT, [] { SaveFlow_CycleDevice(0); });
    // Each visit starts at the hard disk, whatever device was chosen before.
    s.device = SAVEGAME_DEVICE_HARD_DISK;
    s.pollCounter = 0;
    Text_ChangeItemText(SAVEFLOW_TEXT_DEVICE_TITLE, 0, nullptr, Str("STR_TITLE_SELECTSTORAGELOCATION"));
    SetText(SAVEFLOW_TEXT_DEVICE, 0, Str("STR_MEMORY_CARD_CHECKING"));
    // One more than the period makes the direct call below look at the device at once, instead of
    // only counting. The player then sees the device's path and not just the checking text.
    s.pollCounter = s.pollPeriod + 1;
    SaveFlow_PollDevice();
    s.deviceInfoShown = 0;
    s.pollPeriod = SAVEFLOW_POLL_ABSENT;
    // Messages stay off while the page is open, so a device that is gone makes the poll move on to
    // another one quietly.
    s.messagesAllowed = 0;
    ShowPage(SAVEFLOW_LAYER_DEVICE, true);
}

// Direction 0 goes forward and any other value backward; both wrap round. It stops at the first
// device that is not absent, or at the start again when there is no other.
void SaveFlow_CycleDevice(int direction)
{
    const int start = s.device;
    int d = start;
    SaveSpace space;
    for (int i = 0; i < SAVEGAME_DEVICE_COUNT; i++) {
        // The count is added before the 1 is taken away so that the remainder is never negative:
        // with four devices, going back from 0 gives (0 + 4 - 1) % 4 = 3.
        d = direction == 0 ? (d + 1) % SAVEGAME_DEVICE_COUNT : (d + SAVEGAME_DEVICE_COUNT - 1) % SAVEGAME_DEVICE_COUNT;
        FreeSpace(d, &space);
        if (space.state != SAVEFLOW_DEVICE_ABSENT || d == start) break;
    }
    // Nothing changed, so there is no sound and the path on screen stays.
    if (d == start) return;
    s.device = d;
    Audio_PlaySound(kSoundChange);
    char text[SAVEGAME_NAME_SIZE + 2];
    std::snprintf(text, sizeof text, "%s\\", space.path);
    SetText(SAVEFLOW_TEXT_DEVICE, 0, text);
}

// Counts from 1, so the current device itself is not asked.
int SaveFlow_HasOtherDevice()
{
    SaveSpace space;
    for (int i = 1; i < SAVEGAME_DEVICE_COUNT; i++) {
        int d = (s.device + i) % SAVEGAME_DEVICE_COUNT;
        FreeSpace(d, &space);
        if (space.state != SAVEFLOW_DEVICE_ABSENT) return 1;
    }
    return 0;
}

// Looks at the device only now and then, as it is called every frame. With a period of 3 the
// counter goes from 1 to 4 in three calls, and the fourth call looks and sets it back to 1.
void SaveFlow_PollDevice()
{
    if (s.pollCounter <= s.pollPeriod) {
        s.pollCounter++;
        return;
    }
    SaveSpace space;
    FreeSpace(s.device, &space);
    if (space.state == SAVEFLOW_DEVICE_ABSENT) {
        s.pollPeriod = SAVEFLOW_POLL_ABSENT;
        if (s.messagesAllowed) {
            Show(SAVEMSG_CHECK_FAILED, SAVEKIND_NONE, SAVEFOLDER_UNSET);
            // Set after Show, because showing a popup writes a default answer that would replace
            // this one.
            s.popup.answer = SAVEFLOW_ANSWER_LOST;
            s.messagesAllowed = 1;
        }
        // Moves to the next device that answers; if there is none, the device and its text stay as
        // they are.
        SaveFlow_CycleDevice(0);
    } else {
        // The two periods let a present device and an absent one be looked at with different
        // frequency.
        s.pollPeriod = SAVEFLOW_POLL_PRESENT;
        char text[SAVEGAME_NAME_SIZE + 2];
        std::snprintf(text, sizeof text, "%s\\", space.path);
        SetText(SAVEFLOW_TEXT_DEVICE, 0, text);
    }
    s.deviceInfoShown = 1;
    s.pollCounter = 1;
}

// Leaves the device page in the way the request's return mode asks for. The poll is removed first,
// so it cannot run on or switch devices after the page has gone.
void SaveFlow_DeviceBack()
{
    Layout_SetFrameCallback(nullptr);
    switch (s.request.returnMode) {
    case SAVEFLOW_RETURN_CALLER: ReturnToCaller(); break;
    case SAVEFLOW_RETURN_IN_MATCH:
    case SAVEFLOW_RETURN_REPLAY_SAVE:
    case SAVEFLOW_RETURN_IN_MATCH_OTHER:
        // The match goes on with this layout still loaded, so the item's handlers are removed;
        // otherwise a press would still reach the flow.
        for (int a : {LAYOUT_ACTION_SELECT, LAYOUT_ACTION_SELECT2, LAYOUT_ACTION_BACK, LAYOUT_ACTION_BACK2,
                      LAYOUT_ACTION_LEFT, LAYOUT_ACTION_RIGHT})
            Layout_SetActionHandler(SAVEFLOW_ITEM_DEVICE, a, nullptr);
        if (s.request.saveKind == SAVEKIND_REPLAYS) {
            ShowPage(SAVEFLOW_LAYER_DEVICE, false);
            ShowPage(SAVEFLOW_LAYER_MATCH, false);
            ScreenStack_Pop(1);
            Menu_ReturnToGameDefault();
        } else if (s.request.saveKind == SAVEKIND_SETTINGS) {
            ShowPage(SAVEFLOW_LAYER_DEVICE, false);
            ReturnToCaller();
        }
        break;
    case SAVEFLOW_RETURN_NOTHING: break;
    case SAVEFLOW_RETURN_MATCH_HANDBACK:
        // The popup is closed before the match takes over, as the hook may change screens.
        SaveFlow_ClosePopup();
        if (s_hooks.matchHandBack) s_hooks.matchHandBack();
        break;
    case SAVEFLOW_RETURN_HIDE: ShowPage(SAVEFLOW_LAYER_DEVICE, false); break;
    default:
        ShowPage(SAVEFLOW_LAYER_DEVICE, false);
        ReturnToCaller();
        break;
    }
}

// ---- main step

int SaveFlow_Run()
{
    // The main step, run on a request's start and on each select on the device page. It lists the
    // folders, reads the SaveInfo records the request needs, reports what went wrong, and then
    // hands over to onDone, the Load screen or the row's own save or load.
    SaveSpace space;
    FreeSpace(s.device, &space);
    s.messagesAllowed = 0;
    // A device that is absent or not ready is no error here: the device page stays and its poll
    // goes on.
    if (space.state != SAVEFLOW_DEVICE_PRESENT) return SAVEGAME_OK;
    // Kept in a local because SaveFlow_ShowDevicePage, called on the failure paths, sets s.device
    // back to the hard disk.
    const int device = s.device;
    int result = SAVEGAME_OK;
    bool ready = false;
    SaveMessage progress;
    Message(s.request.folderKind == SAVEFOLDER_REPLAY ? SAVEMSG_CHECKING_REPLAY : SAVEMSG_CHECKING_MAIN,
            s.request.saveKind, s.request.folderKind, device, &progress);
    result = ListFolders(device, &progress);
    if (result != SAVEGAME_OK) {
        Show(SAVEMSG_CHECK_FAILED);
        SaveFlow_ClosePopup();
        SaveFlow_ShowDevicePage();
        return result;
    }
    if (s.request.folderKind == SAVEFOLDER_MAIN) {
        // Only a save may create the main folder. The device is listed again afterwards so that
        // s.lists holds the new folder for the steps below.
        if (!s.request.load && s.lists[1].count == 0) {
            result = SaveFlow_OfferNewGameFolder(device);
            if (result == SAVEGAME_OK) result = ListFolders(device, nullptr);
        }
        if (result == SAVEGAME_OK && s.lists[1].count == 0) result = SAVEGAME_FOLDER_MISSING;
        if (result == SAVEGAME_OK) {
            uint8_t info[SAVEINFO_BYTES];
            int read = ReadMainSaveInfo(device, info, 1);
            // A record marked incomplete belongs to a save that was cut short, so it is handled
            // like one that cannot be read.
            if (read == SAVEGAME_UNUSABLE || (read == SAVEGAME_OK && Get(info, SAVEINFO_COMPLETE) == 0)) {
                int answer = SaveFlow_OfferDeleteCorrupt(SAVEMSG_ASK_DELETE_CORRUPT, 0);
                // Both results end the step without a further message, since the player has
                // already answered a question about it.
                result = answer == SAVEFLOW_DECLINED ? SAVEGAME_READ_FAILED : SAVEFLOW_DECLINED;
            } else if (read == SAVEGAME_OK) {
                // Only a checked and complete record replaces the one in memory.
                std::memcpy(s.saveInfo, info, SAVEINFO_BYTES);
                ready = true;
            } else {
                result = read;
            }
        }
    } else {
        s.replayCount = (uint32_t)s.lists[0].count;
        // An empty path marks a row without a folder, which RowHasFolder relies on, so the paths
        // of an earlier listing must go.
        for (auto &p : s.replayPaths) p[0] = 0;
        SaveBuffer b;
        if (SaveGame_AllocBuffer(&b, SAVEINFO_BYTES) == SAVEGAME_OK) {
            // One buffer serves all rows, and folders beyond the rows the page can show are not
            // read.
            for (uint32_t i = 0; i < s.replayCount && i < SAVEFLOW_REPLAY_ROWS; i++) {
                std::snprintf(s.replayPaths[i], SAVEGAME_NAME_SIZE, "%s", s.lists[0].entries[i].name);
                SaveSlot slot = MakeSlot(SAVEKIND_SAVEINFO, SAVEFOLDER_REPLAY, device, s.replayPaths[i], 0, &b);
                // Cleared for each row so that a failed read leaves an empty header and not the
                // one of the row before.
                std::memset(b.payload, 0, SAVEINFO_BYTES);
                int r = SaveGame_Read(&slot, 0, nullptr);
                if (r == SAVEGAME_OK && SaveFlow_CheckSaveInfo(b.payload, SAVEINFO_BYTES) != 0) r = SAVEGAME_UNUSABLE;
                std::memcpy(s.replayHeaders[i], b.payload + SAVEINFO_REPLAY_HEADER, SAVEINFO_REPLAY_HEADER_BYTES);
                if (r == SAVEGAME_OK) {
                    s.replayValid[i] = Get(b.payload, SAVEINFO_COMPLETE) != 0;
                } else if (r == SAVEGAME_OPEN_FAILED || r == SAVEGAME_UNUSABLE) {
                    // The player may have the folder moved aside. The row is marked unusable
                    // whatever the answer, as the list in memory is not read again here.
                    SaveFlow_OfferDeleteCorrupt(SAVEMSG_ASK_DELETE_CORRUPT, 0);
                    s.replayValid[i] = 0;
                } else {
                    // Other failures concern the device more than one folder, so the remaining
                    // rows are not tried.
                    SaveFlow_ClosePopup();
                    s.replayValid[i] = 0;
                    break;
                }
            }
            SaveGame_FreeBuffer(&b);
        }
        // A load needs at least one replay folder, even if it turns out to be damaged.
        if (s.request.load && s.replayCount == 0) result = SAVEGAME_FOLDER_MISSING;
        else if (!s.request.load && DeviceState(device) == SAVEGAME_OK) {
            // A new replay needs a full folder's space, but with a replay already there the player
            // can choose to overwrite it, so the page opens even on a full device.
            bool room = (space.freeBytes >> 32) != 0 || space.freeBytes >= (uint64_t)SAVEGAME_FOLDER_KB_REPLAY * kKb;
            if (room || s.replayCount > 0) ready = true;
            else result = SAVEGAME_NO_SPACE;
        } else if (result == SAVEGAME_OK) {
            ready = true;
        }
    }
    s.messagesAllowed = 0;
    // Each result gives at most one message. A missing folder is reported for a load only; for a
    // save it means that the player did not want one created.
    switch (result) {
    case SAVEGAME_OK: SaveFlow_ClosePopup(); break;
    case SAVEGAME_DEVICE_UNUSABLE:
    case SAVEGAME_FOLDER_MISSING:
        if (s.request.load) Show(SAVEMSG_NO_SAVE);
        break;
    case SAVEFLOW_DEVICE_UNFORMATTED: Show(SAVEMSG_FORMAT_FAILED); break;
    case SAVEGAME_NO_DEVICE: Show(SAVEMSG_CHECK_FAILED); break;
    case SAVEGAME_READ_FAILED:
    case SAVEFLOW_DECLINED: break;
    case SAVEGAME_NO_SPACE: Show(SAVEMSG_NO_SPACE); break;
    case SAVEGAME_CREATE_FAILED:
    case SAVEGAME_FOLDER_EXISTS: Show(SAVEMSG_CREATE_FAILED); break;
    default: Show(SAVEMSG_SAVE_FAILED); break;
    }
    s.messagesAllowed = 1;
    // Back to the device page, where another device can be chosen; select runs this step again.
    if (!ready || result == SAVEGAME_NO_DEVICE) {
        SaveFlow_ClosePopup();
        SaveFlow_ShowDevicePage();
        return result;
    }
    // The questions above can take any length of time, so the device is asked again before
    // anything is opened from it.
    const int state = DeviceState(device);
    if (state == SAVEGAME_NO_DEVICE) {
        s.messagesAllowed = 0;
        Show(SAVEMSG_CHECK_FAILED);
        SaveFlow_ShowDevicePage();
        s.messagesAllowed = 1;
        return result;
    }
    const int kind = s.request.saveKind;
    // These kinds have one file and no slots to choose from, so they go straight to the caller's
    // function, or for settings without one to the autosave question.
    if (kind == SAVEKIND_SETTINGS || kind == SAVEKIND_DATA_EDIT || (kind == SAVEKIND_CUSTOM_SQUAD && s.request.onDone)) {
        if (s.request.onDone) {
            // The callback gets both folder lists, which live in s and are overwritten by the next
            // listing.
            if (s.lists[1].count <= 1) s.request.onDone(device, s.lists, 0);
        } else if (s.request.load && kind == SAVEKIND_SETTINGS) {
            Popup_Request(320.0f, 256.0f, "Popup_YN", SAVEFLOW_POPUPID_AUTOSAVE, "LOAD_AUTOSAVE", nullptr, "No", 0, 0,
                          0);
        }
        return result;
    }
    ShowPage(SAVEFLOW_LAYER_DEVICE, false);
    if (s.request.load || s.request.folderKind == SAVEFOLDER_MAIN) {
        if (kind == SAVEKIND_TOURNAMENTS) {
            SaveFlow_ShowLayer();
            if (!CustomCode(s.request.teamSlot)) {
                // The Load screen shows the slots. It is given the caller's screen so that its way
                // back leads there and not to this flow.
                Load_SetReturnScreen(s.haveReturnScreen ? s.returnScreen : nullptr);
                ScreenStack_GoBack("Load");
            } else {
                // A custom team has its own career slot, so there is no list to choose from: the
                // code plus 4 is the row, and it is activated right away.
                s.selectedRow = s.request.teamSlot + 4;
                SaveFlow_ActivateRow();
                // After a save nothing else leads away from here, while SaveFlow_LoadTournament
                // opens the next screen itself.
                if (!s.request.load) ReturnToCaller();
            }
        }
    }
    return result;
}

// ---- slot page

void SaveFlow_ShowLayer()
{
    // Swaps the device page for the slot page: the poll, the list's handlers and the number of
    // rows all follow the request's folder kind.
    BuildPages();
    ShowPage(SAVEFLOW_LAYER_DEVICE, false);
    ShowPage(SAVEFLOW_LAYER_SLOTS, true);
    Layout_SetFrameCallback(SaveFlow_PollSlotPage);
    Layout_SetActionHandler(SAVEFLOW_ITEM_LIST, LAYOUT_ACTION_SELECT, [] { SaveFlow_ActivateRow(); });
    Layout_SetActionHandler(SAVEFLOW_ITEM_LIST, LAYOUT_ACTION_SELECT2, [] { SaveFlow_ActivateRow(); });
    // The device cannot be changed on this page, so left and right are cleared.
    Layout_SetActionHandler(SAVEFLOW_ITEM_LIST, LAYOUT_ACTION_LEFT, nullptr);
    Layout_SetActionHandler(SAVEFLOW_ITEM_LIST, LAYOUT_ACTION_RIGHT, nullptr);
    // The handlers draw from s.selectedRow, which SaveFlow_SelectRow changes, so this only brings
    // the page up to date.
    auto redraw = [] {
        SaveFlow_DrawSlotList();
        SaveFlow_DrawSlotInfo();
    };
    Layout_SetActionHandler(SAVEFLOW_ITEM_LIST, LAYOUT_ACTION_UP, redraw);
    Layout_SetActionHandler(SAVEFLOW_ITEM_LIST, LAYOUT_ACTION_DOWN, redraw);
    const int rows = s.request.folderKind == SAVEFOLDER_MAIN ? SAVEFLOW_PLAYER_SLOTS : SAVEFLOW_REPLAY_ROWS;
    Layout_SetListCount(SAVEFLOW_ITEM_LIST, rows);
    Layout_SetListRows(SAVEFLOW_ITEM_LIST, rows);
    // Back is set here for the main folder's list alone.
    if (s.request.folderKind == SAVEFOLDER_MAIN) {
        Layout_SetActionHandler(SAVEFLOW_ITEM_LIST, LAYOUT_ACTION_BACK, SaveFlow_Leave);
        Layout_SetActionHandler(SAVEFLOW_ITEM_LIST, LAYOUT_ACTION_BACK2, SaveFlow_Leave);
    }
    SaveFlow_DrawSlotList();
    SaveFlow_DrawSlotInfo();
    s.pollCounter = 0;
    // Allows SaveFlow_PollSlotPage to report a lost device again, after SaveFlow_Run or the device
    // page had turned that off.
    s.messagesAllowed = 1;
}

void SaveFlow_Leave()
{
    ShowPage(SAVEFLOW_LAYER_SLOTS, false);
    ReturnToCaller();
}

// Counts frames in the same way as SaveFlow_PollDevice, but does nothing while messages are off: a
// save or load in progress finds a lost device itself.
void SaveFlow_PollSlotPage()
{
    if (s.pollCounter <= SAVEFLOW_POLL_PRESENT) {
        s.pollCounter++;
        return;
    }
    s.pollCounter = 1;
    SaveSpace space;
    FreeSpace(s.device, &space);
    if (space.state != SAVEFLOW_DEVICE_ABSENT || !s.messagesAllowed) return;
    Show(SAVEMSG_CHECK_FAILED, SAVEKIND_NONE, SAVEFOLDER_UNSET);
    // Follows Show for the same reason as in SaveFlow_PollDevice: the popup would replace the
    // answer.
    s.popup.answer = SAVEFLOW_ANSWER_LOST;
    ShowPage(SAVEFLOW_LAYER_SLOTS, false);
    SaveFlow_ShowDevicePage();
}

// Does nothing for the row already chosen, so it may be called repeatedly without drawing the page
// again.
void SaveFlow_SelectRow(int row)
{
    if (row == s.selectedRow) return;
    s.selectedRow = row;
    SaveFlow_DrawSlotList();
    SaveFlow_DrawSlotInfo();
}

// Makes the list text for one tournament entry. Both outputs are emptied first, so an early return
// leaves valid strings; an unused entry gets the "empty" text and no date.
void SaveFlow_FormatSlotName(const uint8_t *e, char *name, int nameSize, char *date, int dateSize)
{
    if (name && nameSize > 0) name[0] = 0;
    if (date && dateSize > 0) date[0] = 0;
    if (!e || !name || !date) return;
    const uint32_t packed = LittleEndian_U32(e + SLOTENTRY_PACKED);
    if (!(packed & SLOTPACK_USED)) {
        std::snprintf(name, (size_t)nameSize, "%s", Str("STR_EMPTY"));
        return;
    }
    SlotEntryDate(e, date, dateSize, false);
    // The fields come out by shift and then mask, the reverse of how FillEntry puts them in.
    const int kind = (int)((packed >> SLOTPACK_KIND_SHIFT) & SLOTPACK_KIND_MASK);
    const int round = (int)((packed >> SLOTPACK_ROUND_SHIFT) & SLOTPACK_ROUND_MASK);
    const int played = (int)((packed >> SLOTPACK_PLAYED_SHIFT) & SLOTPACK_PLAYED_MASK);
    // One byte larger than the stored field, so that a full field still fits with its end mark.
    char comp[SAVEINFO_TEXT_BYTES + 1];
    Field(e + SLOTENTRY_NAME, comp, sizeof comp);
    const char *title = kind == SAVEFLOW_KIND_SUPERLEAGUE ? Str("STR_SUPERLEAGUE") : comp;
    // The order of the tests matters. A season shows its week whatever the round; then a finished
    // competition shows its name alone; stages up to the league show the games played, such as the
    // name, the short played text and 12; knockout stages show the short round name.
    if (kind == SAVEFLOW_KIND_SEASON)
        std::snprintf(name, (size_t)nameSize, "%s - %s %d", Str("STR_MAIN_DOMESTICSEASON"), Str("STR_WEEKCOLON"), played);
    else if (round == SAVEROUND_PLAYED) std::snprintf(name, (size_t)nameSize, "%s", comp);
    else if (round <= SAVEROUND_LEAGUE)
        std::snprintf(name, (size_t)nameSize, "%s - %s %d", title, Str("STR_PLAYED_SHORT"), played);
    else std::snprintf(name, (size_t)nameSize, "%s - %s", title, RoundShortName(round));
}

// Writes every row on each call, empty ones included, so no text of an earlier request stays on
// the page.
void SaveFlow_DrawSlotList()
{
    SetText(SAVEFLOW_TEXT_PAGE_TITLE, 0, Str(s.request.load ? "STR_LOAD" : "STR_SAVE"));
    SetText(SAVEFLOW_TEXT_SUBTITLE, 0, Str("STR_SELECT_SAVE_GAME"));
    int rows = Layout_GetListRows(SAVEFLOW_ITEM_LIST);
    // The layout may not know its row count yet, so the count belonging to the folder kind is used
    // instead.
    if (rows <= 0) rows = s.request.folderKind == SAVEFOLDER_MAIN ? SAVEFLOW_PLAYER_SLOTS : SAVEFLOW_REPLAY_ROWS;
    for (int r = 0; r < rows; r++) {
        char name[SAVEFLOW_TEXT_LINE] = "", date[32] = "";
        // The empty text is the default, so a row that no branch below fills shows as empty.
        std::snprintf(name, sizeof name, "%s", Str("STR_EMPTY"));
        if (s.request.folderKind == SAVEFOLDER_REPLAY) {
            if (r < (int)s.replayCount && r < SAVEFLOW_REPLAY_ROWS) {
                // A damaged replay keeps its row, because a save may still overwrite it.
                if (s.replayValid[r]) {
                    SlotEntryDate(s.replayHeaders[r] + REPLAYHDR_DATE, date, sizeof date, false);
                    Field(s.replayHeaders[r] + REPLAYHDR_NAME, name, sizeof name);
                } else {
                    std::snprintf(name, sizeof name, "%s", Str("STR_DAMAGED_SAVE"));
                }
            }
        } else if (s.request.saveKind == SAVEKIND_TOURNAMENTS && r < SAVEGAME_TOURNAMENT_SLOTS) {
            SaveFlow_FormatSlotName(Entry(r), name, sizeof name, date, sizeof date);
        }
        SetText(SAVEFLOW_TEXT_NAMES, r, name);
        SetText(SAVEFLOW_TEXT_DATES, r, date);
    }
}

// Fills the detail rows for the selected slot. Labels and values start empty and all rows are
// written at the end, so choosing an empty slot clears the details of the last one.
void SaveFlow_DrawSlotInfo()
{
    const char *labels[SAVEFLOW_DETAIL_ROWS] = {};
    char values[SAVEFLOW_DETAIL_ROWS][SAVEFLOW_TEXT_LINE] = {};
    const int row = s.selectedRow;
    if (s.request.folderKind == SAVEFOLDER_REPLAY) {
        // The row is checked against the number of folders and the size of the arrays before the
        // arrays are read.
        const bool valid = row >= 0 && row < (int)s.replayCount && row < SAVEFLOW_REPLAY_ROWS && s.replayValid[row];
        // The detail sprites are hidden by alpha 0, so they go together with the texts when there
        // is nothing to show.
        for (int i = 0; i < SAVEFLOW_DETAIL_SPRITES; i++)
            Layout_SetItemAlpha(SAVEFLOW_SPRITE_REPLAY_FIRST + i, valid ? 255 : 0);
        if (valid) {
            const uint8_t *h = s.replayHeaders[row];
            static const char *const kLabels[SAVEFLOW_DETAIL_ROWS] = {
                "STR_SAVEDATE",    "STR_REPLAYHOMETEAM", "STR_REPLAYAWAYTEAM", "STR_REPLAYSCORE",
                "STR_REPLAYTIME", "STR_REPLAYDISTANCE", "STR_REPLAYSPEED"};
            for (int i = 0; i < SAVEFLOW_DETAIL_ROWS; i++) labels[i] = Str(kLabels[i]);
            SlotEntryDate(h + REPLAYHDR_DATE, values[0], SAVEFLOW_TEXT_LINE, true);
            Field(h + REPLAYHDR_HOME_NAME, values[1], SAVEFLOW_TEXT_LINE);
            Field(h + REPLAYHDR_AWAY_NAME, values[2], SAVEFLOW_TEXT_LINE);
            std::snprintf(values[3], SAVEFLOW_TEXT_LINE, "%d - %d", Get(h, REPLAYHDR_HOME_GOALS), Get(h, REPLAYHDR_AWAY_GOALS));
            FormatWith(values[4], SAVEFLOW_TEXT_LINE, "STR_SAVETIME", 'd', Get(h, REPLAYHDR_GOAL_TIME));
            FormatWith(values[5], SAVEFLOW_TEXT_LINE, "STR_SAVEDISTANCE", 'd', Get(h, REPLAYHDR_DISTANCE));
            // The stored speed is shown times 50: a stored 0.5 becomes 25.0.
            FormatWith(values[6], SAVEFLOW_TEXT_LINE, "STR_SAVESPEED", 'f',
                       (double)LittleEndian_F32(h + REPLAYHDR_SPEED) * 50.0);
        }
    } else if (s.request.saveKind == SAVEKIND_TOURNAMENTS && row >= 0 && row < SAVEGAME_TOURNAMENT_SLOTS) {
        const uint8_t *e = Entry(row);
        const uint32_t packed = LittleEndian_U32(e + SLOTENTRY_PACKED);
        const bool used = (packed & SLOTPACK_USED) != 0;
        for (int i = 0; i < SAVEFLOW_DETAIL_SPRITES; i++)
            Layout_SetItemAlpha(SAVEFLOW_SPRITE_COMP_FIRST + i, used ? 255 : 0);
        if (used) {
            const int kind = (int)((packed >> SLOTPACK_KIND_SHIFT) & SLOTPACK_KIND_MASK);
            const int round = (int)((packed >> SLOTPACK_ROUND_SHIFT) & SLOTPACK_ROUND_MASK);
            const int played = (int)((packed >> SLOTPACK_PLAYED_SHIFT) & SLOTPACK_PLAYED_MASK);
            labels[0] = Str("STR_SAVEDATE");
            SlotEntryDate(e, values[0], SAVEFLOW_TEXT_LINE, true);
            labels[1] = Str("STR_SAVETEAM");
            Field(e + SLOTENTRY_CLUB_NAME, values[1], SAVEFLOW_TEXT_LINE);
            // Rows 0 and 1 are taken and row 2 stays blank as a gap. The helpers below fill from
            // row 3 on, each setting a label and a value and then moving on.
            int n = 3;
            auto week = [&] {
                labels[n] = Str("STR_WEEKCOLON");
                // Shows the week to come and not the games played: after 12 games it reads 13.
                std::snprintf(values[n++], SAVEFLOW_TEXT_LINE, "%d", played + 1);
            };
            auto position = [&] {
                labels[n] = Str("STR_SAVELEAGUEPOSITION");
                std::snprintf(values[n++], SAVEFLOW_TEXT_LINE, "%s", PositionText(Get(e, SLOTENTRY_POSITION)));
            };
            auto roundRow = [&] {
                labels[n] = Str("STR_SAVEROUND");
                std::snprintf(values[n++], SAVEFLOW_TEXT_LINE, "%s", RoundName(round));
            };
            // The longest case, a cup in its group stage, uses rows 3, 4 and 5, which stays within
            // the detail rows.
            switch (kind) {
            case SAVEFLOW_KIND_LEAGUE:
                week();
                position();
                break;
            case SAVEFLOW_KIND_CUP:
            case SAVEFLOW_KIND_SUPERLEAGUE:
                week();
                roundRow();
                if (round == SAVEROUND_GROUP) position();
                break;
            case SAVEFLOW_KIND_SEASON:
                if (round != SAVEROUND_LEAGUE) roundRow();
                position();
                break;
            default: week(); break;
            }
        }
    }
    for (int i = 0; i < SAVEFLOW_DETAIL_ROWS; i++) {
        SetText(SAVEFLOW_TEXT_LABELS, i, labels[i] ? labels[i] : "");
        SetText(SAVEFLOW_TEXT_VALUES, i, values[i]);
    }
}

// Runs the request on the selected row: a load for a used and undamaged slot, or a save after the
// question about overwriting. It returns 0 on every path, so the result is known only from the
// messages and onDone.
int SaveFlow_ActivateRow()
{
    s.messagesAllowed = 1;
    const int row = s.selectedRow;
    bool used = false, damaged = false;
    if (s.request.folderKind == SAVEFOLDER_REPLAY) {
        used = row >= 0 && row < (int)s.replayCount;
        // The row's bounds are tested first and the flag is read only for a used row.
        damaged = used && !s.replayValid[row];
    } else if (s.request.saveKind == SAVEKIND_TOURNAMENTS && row >= 0 && row < SAVEGAME_TOURNAMENT_SLOTS) {
        used = (LittleEndian_U32(Entry(row) + SLOTENTRY_PACKED) & SLOTPACK_USED) != 0;
        if (CustomCode(s.request.teamSlot)) {
            const int slot = s.request.teamSlot - SAVEFLOW_TEAM_CUSTOM_FIRST;
            // A career counts as used as well when the team itself has been saved or its career
            // flag is set, so the player is asked even though the slot's entry is empty.
            used = used || Get(s.saveInfo, SAVEINFO_CUSTOM_SAVED + 4u * (uint32_t)slot) ||
                   SaveFlow_GetCareerFlag(slot);
        }
    }
    // Careers of custom teams are stored as tournaments, but the player's messages speak of the
    // custom team.
    const int messageKind = CustomCode(s.request.teamSlot) && s.request.saveKind == SAVEKIND_TOURNAMENTS
                                ? SAVEKIND_CUSTOM_SQUAD
                                : s.request.saveKind;
    if (s.request.load) {
        // Choosing an empty or damaged slot for a load does nothing and shows no message.
        if (!used || damaged) return 0;
        if (s.request.folderKind == SAVEFOLDER_REPLAY) SaveFlow_LoadReplay();
        else if (s.request.saveKind == SAVEKIND_TOURNAMENTS) SaveFlow_LoadTournament();
        return 0;
    }
    if (used) {
        int answer = Ask(SAVEMSG_ASK_OVERWRITE, messageKind);
        // No and a lost device both stop the save; only a clear yes goes on.
        if (answer != SAVEFLOW_ANSWER_YES) {
            SaveFlow_ClosePopup();
            return 0;
        }
    }
    if (s.request.folderKind == SAVEFOLDER_REPLAY) {
        if (!used) {
            SaveSpace space;
            FreeSpace(s.device, &space);
            // Only the low half of the free space is compared with the size, and only when the
            // high half is zero: a device with 4 GB or more free always has room.
            if ((space.freeBytes >> 32) == 0 && space.freeBytes < (uint64_t)SAVEGAME_FOLDER_KB_REPLAY * kKb) {
                Show(SAVEMSG_NO_SPACE, SAVEKIND_REPLAYS, SAVEFOLDER_REPLAY);
                FreeSpace(s.device, &space);
                return 0;
            }
        }
        SaveFlow_SaveReplay();
    } else if (s.request.saveKind == SAVEKIND_TOURNAMENTS) {
        SaveFlow_SaveTournament();
    }
    return 0;
}

// ---- popups

void SaveFlow_InitPopup()
{
    // Resets the whole popup state, the kept screen handler included, so it must not run while
    // SaveFlow_ShowPopup is waiting: that handler would then not be put back.
    s.popup = Popup{};
    s.popup.state = SAVEFLOW_POPUPSTATE_CLOSED;
    s.backToManage = 1;
}

int SaveFlow_GetPopupState() { return s.popup.state; }
// After a popup has closed this still gives its answer, until the next one is shown or the answer
// is set.
int SaveFlow_GetPopupAnswer() { return s.popup.answer; }
void SaveFlow_SetPopupAnswer(int answer) { s.popup.answer = answer; }
const char *SaveFlow_GetPopupLine(int line) { return line >= 0 && line < 3 ? s.popup.lines[line] : ""; }
int SaveFlow_GetProgress() { return s.popup.done; }

// Shows a popup and returns its answer. All types but the progress one run frames of their own
// here until the popup is answered, closed or timed out, so the caller stands still while input
// and menus go on.
int SaveFlow_ShowPopup(int type, const char *line1, const char *line2, const char *line3, int progressTotal)
{
    Popup &p = s.popup;
    // A popup asked for while one waits answers at once.
    if (p.inLoop) return type == SAVEFLOW_POPUP_YES_NO ? SAVEFLOW_ANSWER_NO : 1;
    const char *given[3] = {line1, line2, line3};
    for (int i = 0; i < 3; i++) std::snprintf(p.lines[i], SAVEFLOW_TEXT_LINE, "%s", given[i] ? given[i] : "");
    // The texts of the last popup are cleared so that they do not show behind the new one.
    for (int32_t key = SAVEFLOW_TEXT_POPUP_FIRST; key <= SAVEFLOW_TEXT_POPUP_LAST; key++) SetText(key, 0, "");
    // Room for three full lines, the two line breaks and the end mark.
    char joined[3 * SAVEFLOW_TEXT_LINE + 4];
    std::snprintf(joined, sizeof joined, "%s\n%s\n%s", p.lines[0], p.lines[1], p.lines[2]);

    // Both tables are indexed by the popup type, so their order must follow the SAVEFLOW_POPUP
    // values; the range check below keeps other numbers out.
    static const char *const kLayouts[4] = {"Popup_LOK", "Popup_LYN", "Popup_LSP", "Popup_LS"};
    static const int kIds[4] = {SAVEFLOW_POPUPID_OK, SAVEFLOW_POPUPID_YES_NO, SAVEFLOW_POPUPID_PROGRESS,
                                SAVEFLOW_POPUPID_PLAIN};
    if (type < SAVEFLOW_POPUP_OK || type > SAVEFLOW_POPUP_PLAIN) type = SAVEFLOW_POPUP_OK;
    p.type = type;
    p.answered = 0;
    p.passes = 0;
    // This is returned when no popup can be opened, for instance without a current screen: a
    // question counts as refused and anything else as confirmed.
    p.answer = type == SAVEFLOW_POPUP_YES_NO ? SAVEFLOW_ANSWER_NO : 1;
    if (type == SAVEFLOW_POPUP_PROGRESS) {
        p.done = 0;
        p.total = progressTotal;
        p.barWidth = 0.0f;
    }
    Screen *screen = ScreenStack_GetCurrentScreen();
    p.screen = screen;
    bool opened = false;
    if (screen) {
        p.kept = screen->popupClosedHandler;
        // Put in before the popup opens, so that no result can reach the screen's own handler.
        screen->popupClosedHandler = OnFlowPopupResult;
        Popup_Request(320.0f, 256.0f, kLayouts[type], kIds[type], joined, nullptr,
                      type == SAVEFLOW_POPUP_YES_NO ? "No" : nullptr, 0, 1, progressTotal);
        // Whether the popup really opened is seen from the screen's count going up. Without this
        // test the loop would wait for an answer nobody can give.
        const int before = screen->popupCount;
        if (Popup_IsPending()) Popup_OpenPending();
        opened = screen->popupCount > before;
    }
    p.state = SAVEFLOW_POPUPSTATE_OPEN;
    p.shown = opened ? 1 : 0;
    // A progress popup stays open and returns at once. The save layer moves it with
    // SaveFlow_StepProgress, and SaveFlow_ClosePopup ends it.
    if (type == SAVEFLOW_POPUP_PROGRESS) return 0;
    if (opened) {
        p.inLoop = 1;
        Screen *selMemCrd = Screen_FindByName("SelMemCrd");
        while (!p.answered) {
            // A plain popup has no button to wait for, so it goes by itself after a fixed number
            // of passes.
            if (type == SAVEFLOW_POPUP_PLAIN && ++p.passes >= SAVEFLOW_PLAIN_PASSES) {
                p.answer = 1;
                break;
            }
            // The menu's own loop is not running while this one does, so pads, menus, the frame
            // hook and sound are all served from here.
            PadMap_Update();
            Menu_Update();
            if (s_hooks.frameStep) s_hooks.frameStep();
            if (Audio_IsInitialised()) Audio_Update();
            // On the device screen a question loses its meaning when the device goes, so it is
            // ended with no.
            if (type == SAVEFLOW_POPUP_YES_NO && selMemCrd && ScreenStack_GetCurrentScreen() == selMemCrd &&
                !SaveFlow_CheckDevice()) {
                p.answer = SAVEFLOW_ANSWER_NO;
                break;
            }
            // The popup went away without an answer (closed by the program).
            if (screen->popupCount == 0 && !p.answered) break;
        }
        p.inLoop = 0;
        // Still open here means that the loop ended by time or by a lost device, not by the
        // player.
        if (screen->popupCount > 0 && !p.answered) Popup_CloseCurrent();
    }
    // The screen gets its own handler back before the caller goes on.
    if (screen) screen->popupClosedHandler = p.kept;
    p.kept = nullptr;
    p.state = SAVEFLOW_POPUPSTATE_CLOSED;
    return p.answer;
}

// Ends the popup and returns 1 if the device was lost while a progress bar was running to its end,
// otherwise 0. With nothing open it does nothing, so callers use it freely on every way out.
int SaveFlow_ClosePopup()
{
    Popup &p = s.popup;
    if (p.state == SAVEFLOW_POPUPSTATE_CLOSED) return 0;
    int lost = 0;
    if (p.type == SAVEFLOW_POPUP_PROGRESS) {
        // The bar is stepped to its end so that it does not vanish half full. The state must still
        // be open here, since SaveFlow_StepProgress counts only then; changed earlier, this loop
        // would not end.
        while (p.done < p.total) {
            if (!SaveFlow_CheckDevice()) {
                lost = 1;
                break;
            }
            SaveFlow_StepProgress();
        }
    }
    p.state = SAVEFLOW_POPUPSTATE_CLOSING;
    Screen *screen = ScreenStack_GetCurrentScreen();
    // Closes only on the screen that opened the popup, so that a popup of another screen is not
    // taken away.
    if (screen && screen->popupCount > 0 && screen == p.screen) Popup_CloseCurrent();
    p.state = SAVEFLOW_POPUPSTATE_CLOSED;
    return lost;
}

// One step of the bar, with a front-end update so that it is seen. After 3 of 4 steps the width is
// 0.75 of the full one. Other popup types are left alone and only the state is returned.
int SaveFlow_StepProgress()
{
    Popup &p = s.popup;
    if (p.type == SAVEFLOW_POPUP_PROGRESS && p.state == SAVEFLOW_POPUPSTATE_OPEN) {
        if (p.done < p.total) p.done++;
        // A total of zero gives an empty bar and avoids the division.
        p.barWidth = p.total > 0 ? (float)p.done / (float)p.total * SAVEFLOW_PROGRESS_WIDTH : 0.0f;
        FrontEnd_Update();
    }
    return p.state;
}

// Returns 1 while the device can be used and 0 when it is gone; state 6 counts as gone too.
int SaveFlow_CheckDevice()
{
    PadMap_Update();
    const int state = DeviceState(s.device);
    return state == SAVEGAME_NO_DEVICE || state == 6 ? 0 : 1;
}

// ---- progress merge

void SaveFlow_KeepProgress()
{
    // Must run before the settings file is read, since the read overwrites the block. A missing
    // block is remembered, so the merge then does nothing.
    const uint8_t *block = GameSettings_GetProgressBlock();
    s.progressValid = block != nullptr;
    if (block) std::memcpy(s.progress, block, kProgressBytes);
}

// The second half of SaveFlow_KeepProgress, run after the settings have been read. It adds the
// kept marks to the loaded block and returns that block, or null when there is none.
uint8_t *SaveFlow_MergeProgress()
{
    uint8_t *loaded = GameSettings_GetProgressBlock();
    if (!loaded || !s.progressValid) return loaded;
    for (int w = 0; w < kProgressHead; w++) MergeWord(loaded, s.progress, w);
    // The first 25 words of each group are left out: career progress is to come from the loaded
    // file as it is.
    for (int k = 0; k < kProgressGroups; k++)
        for (int i = 0; i < kProgressGroupKept; i++)
            MergeWord(loaded, s.progress, kProgressGroupFirst + kProgressGroupStep * k + i);
    return loaded;
}

// ---- folder creation and checks

int SaveFlow_CreateGameFolder(int device)
{
    // Creates the main folder with a full set of files: tournaments, settings, edited data, both
    // kinds of squad file, then SaveInfo. Each step runs only if the one before succeeded, and the
    // first failure is returned.
    if (DeviceState(device) != SAVEGAME_OK) return DeviceState(device);
    SaveMessage m;
    Message(SAVEMSG_SAVING_SETTINGS, SAVEKIND_SETTINGS, SAVEFOLDER_MAIN, device, &m);
    SaveFolderRequest request{};
    request.folderKind = SAVEFOLDER_MAIN;
    request.device = device;
    std::snprintf(request.name, sizeof request.name, "%s", SAVEGAME_MAIN_FOLDER_NAME);
    SaveInfoRecord info;
    int r = SaveGame_CreateFolder(&request, &m, &info);
    if (r != SAVEGAME_OK) return r;
    // The record made with the folder becomes the one in memory; anything known from an earlier
    // folder is replaced.
    std::memcpy(s.saveInfo, info.bytes, SAVEINFO_BYTES);
    // Every file starts from a copy of this slot and changes only the kind and the buffer, so they
    // all go to the same folder.
    SaveSlot base = MakeSlot(SAVEKIND_TOURNAMENTS, SAVEFOLDER_MAIN, device, request.name, 0, nullptr);
    // The folder is selected by its creation: the files go in one after
    // another, SaveInfo last, so a cut leaves a folder reported damaged.
    SaveBuffer *tournament = GameData::GetTournamentSave();
    if (tournament && tournament->valid) {
        SaveSlot t = base;
        t.buffer = *tournament;
        // The current tournament record fills every slot file, so all of them exist from the
        // start; the size passed is the total of all the slots.
        r = SaveGame_Write(&t, 1, nullptr, 1, tournament->blockSize * SAVEGAME_TOURNAMENT_SLOTS);
    } else {
        r = SAVEGAME_WRITE_FAILED;
    }
    if (r == SAVEGAME_OK) {
        SaveSlot t = base;
        t.saveKind = SAVEKIND_SETTINGS;
        t.buffer = *GameData::GetSettingsSave();
        r = SaveGame_Write(&t, 1, nullptr, 0, 0);
    }
    if (r == SAVEGAME_OK) {
        SaveSlot t = base;
        t.saveKind = SAVEKIND_DATA_EDIT;
        SaveBuffer *edit = FrontEnd_GetDataEditBuffer();
        SaveBuffer temp{};
        // Without edited data a fresh buffer of the right size is written, so the file exists all
        // the same. Only that buffer is freed below; the front end keeps its own.
        if (edit && edit->valid) t.buffer = *edit;
        else if (SaveGame_AllocBuffer(&temp, SAVEGAME_PAYLOAD_BYTES[SAVEKIND_DATA_EDIT]) == SAVEGAME_OK) t.buffer = temp;
        r = SaveGame_Write(&t, 1, nullptr, 0, 0);
        if (temp.valid) SaveGame_FreeBuffer(&temp);
    }
    for (int kind : {SAVEKIND_CUSTOM_SQUAD, SAVEKIND_CUSTOM_SQUAD_RESERVED}) {
        if (r != SAVEGAME_OK) break;
        SaveBuffer temp;
        r = SaveGame_AllocBuffer(&temp, SAVEGAME_PAYLOAD_BYTES[kind]);
        if (r != SAVEGAME_OK) break;
        SaveSlot t = base;
        t.saveKind = kind;
        t.buffer = temp;
        // One file of the first kind, several of the reserved kind; those are written in one call,
        // with the total size of all of them.
        const int files = kind == SAVEKIND_CUSTOM_SQUAD ? 1 : SAVEGAME_RESERVED_SQUAD_FILES;
        r = kind == SAVEKIND_CUSTOM_SQUAD ? SaveGame_Write(&t, 1, nullptr, 0, 0)
                                           : SaveGame_Write(&t, 1, nullptr, 1, temp.blockSize * (uint32_t)files);
        SaveGame_FreeBuffer(&temp);
    }
    if (r == SAVEGAME_OK) {
        // Marked complete only now, when all the data files are written, and SaveInfo carries this
        // to the device last.
        Put(s.saveInfo, SAVEINFO_COMPLETE, 1);
        SaveBuffer b;
        r = SaveGame_AllocBuffer(&b, SAVEINFO_BYTES);
        if (r == SAVEGAME_OK) {
            std::memcpy(b.payload, s.saveInfo, SAVEINFO_BYTES);
            SaveSlot t = base;
            t.saveKind = SAVEKIND_SAVEINFO;
            t.buffer = b;
            r = SaveGame_Write(&t, 1, nullptr, 0, 0);
            SaveGame_FreeBuffer(&b);
        }
    }
    // A failed creation sets the file root back to 0, so later file calls do not go to the save
    // folder.
    if (r != SAVEGAME_OK) System_SetFileRoot(0);
    return r;
}

// Asks before creating the main folder, and only when there is room for it. No gives a missing
// folder, a lost device gives SAVEFLOW_DECLINED, and yes gives the result of the creation.
int SaveFlow_OfferNewGameFolder(int device)
{
    if (DeviceState(device) != SAVEGAME_OK) return SAVEGAME_NO_DEVICE;
    SaveSpace space;
    FreeSpace(device, &space);
    if ((space.freeBytes >> 32) == 0 && space.freeBytes < (uint64_t)SAVEGAME_FOLDER_KB_MAIN * kKb)
        return SAVEGAME_NO_SPACE;
    int answer = Ask(SAVEMSG_ASK_CREATE);
    if (answer == SAVEFLOW_ANSWER_YES) return SaveFlow_CreateGameFolder(device);
    return answer == SAVEFLOW_ANSWER_NO ? SAVEGAME_FOLDER_MISSING : SAVEFLOW_DECLINED;
}

// Checks that the tournament and squad files are there and sound, stopping at the first bad one.
// Settings, edited data and SaveInfo are not covered; SaveFlow_LoadGame reads those itself. The
// second parameter is not used.
int SaveFlow_VerifyGameFolder(int device, SaveSlot *)
{
    // Only checked here, so no file's contents are kept: the buffer gives
    // each kind's sizes alone.
    int r = SAVEGAME_OK;
    struct Step {
        int kind, count;
    };
    const Step steps[] = {{SAVEKIND_TOURNAMENTS, SAVEGAME_TOURNAMENT_SLOTS},
                          {SAVEKIND_CUSTOM_SQUAD, 1},
                          {SAVEKIND_CUSTOM_SQUAD_RESERVED, SAVEGAME_RESERVED_SQUAD_FILES}};
    for (const Step &step : steps) {
        SaveBuffer sizes = {};
        sizes.payloadSize = SAVEGAME_PAYLOAD_BYTES[step.kind];
        sizes.blockSize = SaveGame_GetBlockSize(sizes.payloadSize);
        for (int n = 0; n < step.count && r == SAVEGAME_OK; n++) {
            SaveSlot slot = MakeSlot(step.kind, SAVEFOLDER_MAIN, device, MainFolder(), n, &sizes);
            // The second argument is 0 for the very first file alone and 1 for all that follow it.
            r = SaveGame_Check(&slot, n > 0 || step.kind != SAVEKIND_TOURNAMENTS);
        }
        if (r != SAVEGAME_OK) break;
    }
    return r;
}

// Asks what to do with the save that failed last. Yes moves its folder aside under a new name and
// gives SAVEGAME_OK, or SAVEGAME_DELETE_FAILED if that did not work; anything else gives
// SAVEFLOW_DECLINED.
int SaveFlow_OfferDeleteCorrupt(int message, int returnAfter)
{
    SaveSlot last;
    // The folder is the one the save layer worked on last, so this has to be called right after
    // the failed read, with no other slot used in between.
    SaveGame_GetLastSlot(&last);
    // A save of another version is never offered for deletion.
    if (last.reason == SAVEREASON_VERSION) {
        SaveMessage m;
        Message(SAVEMESSAGE_DIRECT, last.saveKind, last.folderKind, s.device, &m);
        m.textKey = "STR_PC_MESSAGE_OLDVERSION_HD";
        SaveGame_ShowMessage(&m, 0);
        SaveFlow_ShowPopup(SAVEFLOW_POPUP_OK, SaveGame_GetMessageLine(0), SaveGame_GetMessageLine(1),
                           SaveGame_GetMessageLine(2), 0);
        if (returnAfter) ReturnToCaller();
        return SAVEFLOW_DECLINED;
    }
    int answer = Ask(message, last.saveKind, last.folderKind);
    int result = SAVEGAME_OK;
    if (answer == SAVEFLOW_ANSWER_YES) {
        Show(SAVEMSG_DELETING_CORRUPT, last.saveKind, last.folderKind);
        result = MoveFolderAside(last);
        Show(result != SAVEGAME_OK ? SAVEMSG_DELETE_FAILED : SAVEMSG_CORRUPT_DELETED, last.saveKind, last.folderKind);
    } else if (answer == SAVEFLOW_ANSWER_NO) {
        SaveFlow_ClosePopup();
        result = SAVEFLOW_DECLINED;
    } else {
        result = SAVEFLOW_DECLINED;
    }
    // Callers pass 0 when they decide for themselves which screen comes next.
    if (returnAfter) ReturnToCaller();
    return result;
}

// ---- competitions

namespace {
int CurrentRoundType()
{
    // The stage of the round in hand (group, league week, first round ...
    // final); a competition with no round left counts as played.
    const uint8_t *round = Competition_GetCurrentRound();
    if (!round || round[ROUND_BYTE_KIND] == ROUND_END_MARKER) return SAVEROUND_PLAYED;
    const int stage = round[ROUND_BYTE_STAGE];
    // A stage beyond the final counts as played too, so the entry holds a stage that the round
    // texts know.
    return stage > SAVEROUND_FINAL ? SAVEROUND_PLAYED : stage;
}

// Describes the running competition in one slot entry, in memory only. The entry is cleared first,
// so nothing of the slot's earlier save shows through.
void FillEntry(uint8_t *e)
{
    std::memset(e, 0, SAVEINFO_TOURNAMENT_SLOT_BYTES);
    LocalTime(e + SLOTENTRY_DATE);
    const int32_t club = Competition_GetUserTeamClub(0);
    // Each value is masked before it is shifted, so a number too large for its field loses its
    // high bits instead of spilling into the next field.
    uint32_t packed = ((uint32_t)Competition_GetKind() & SLOTPACK_KIND_MASK) << SLOTPACK_KIND_SHIFT;
    packed |= ((uint32_t)Competition_GetSkillLevel() & SLOTPACK_SKILL_MASK) << SLOTPACK_SKILL_SHIFT;
    packed |= ((uint32_t)Competition_GetUserTeamCount() & SLOTPACK_HUMANS_MASK) << SLOTPACK_HUMANS_SHIFT;
    packed |= ((uint32_t)Competition_CountPlayedByClub(club) & SLOTPACK_PLAYED_MASK) << SLOTPACK_PLAYED_SHIFT;
    packed |= ((uint32_t)CurrentRoundType() & SLOTPACK_ROUND_MASK) << SLOTPACK_ROUND_SHIFT;
    packed |= SLOTPACK_USED;
    LittleEndian_Put32(e + SLOTENTRY_PACKED, packed);
    Put(e, SLOTENTRY_CLUB, club);
    std::snprintf(reinterpret_cast<char *>(e + SLOTENTRY_CLUB_NAME), SAVEINFO_TEXT_BYTES, "%s", WorldDb_GetClubName(club));
    int position = Competition_GetTablePosition(club);
    // The table counts places from 1 and the entry from 0: 3rd place is stored as 2. No place, or
    // one beyond the texts, becomes -1, which SaveFlow_CheckSaveInfo accepts and the page shows as
    // a dash.
    Put(e, SLOTENTRY_POSITION, position > 0 && position <= SAVEFLOW_POSITIONS ? position - 1 : -1);
    const char *name = Competition_GetName();
    std::snprintf(reinterpret_cast<char *>(e + SLOTENTRY_NAME), SAVEINFO_TEXT_BYTES, "%s", name ? name : "");
}
} // namespace

// Saves the running competition to the selected slot. SaveInfo is written first with the slot
// marked empty, then the tournament and settings files, then SaveInfo again with the new entry, so
// an interrupted save leaves an empty slot and not an entry for a half-written file.
void SaveFlow_SaveTournament()
{
    const int n = s.selectedRow;
    if (n < 0 || n >= SAVEGAME_TOURNAMENT_SLOTS) return;
    const int device = s.device;
    const bool custom = CustomCode(s.request.teamSlot);
    s.messagesAllowed = 0;
    uint8_t previous[SAVEINFO_TOURNAMENT_SLOT_BYTES];
    std::memcpy(previous, Entry(n), sizeof previous);
    uint8_t previousInfo[SAVEINFO_BYTES];
    // Kept before any flag is changed, so a failure can undo them all at once.
    std::memcpy(previousInfo, s.saveInfo, SAVEINFO_BYTES);
    if (custom) SaveFlow_SetCareerFlag(s.request.teamSlot, 1);

    SaveMessage m;
    Message(SAVEMSG_SAVING_TOURNAMENT, custom ? SAVEKIND_CUSTOM_SQUAD : SAVEKIND_TOURNAMENTS, s.request.folderKind,
            device, &m);
    // Only the used bit goes; the rest of the entry stays until FillEntry replaces it after the
    // first write.
    LittleEndian_Put32(Entry(n) + SLOTENTRY_PACKED, LittleEndian_U32(Entry(n) + SLOTENTRY_PACKED) & ~SLOTPACK_USED);
    int r = WriteSaveInfo(device, &m);
    if (r == SAVEGAME_OK) FillEntry(Entry(n));
    // The record goes to disk as it will be once saved: unchanged since.
    const int changed = Competition_GetChangedFlag();
    Competition_SetChangedFlag(0);
    if (r == SAVEGAME_OK) r = WriteFile(SAVEKIND_TOURNAMENTS, device, n, GameData::GetTournamentSave(), 1, nullptr);
    // The competition was not saved, so it counts as changed again if it did before.
    if (r != SAVEGAME_OK) Competition_SetChangedFlag(changed);
    // Settings go with each tournament because they carry the progress block, which belongs to the
    // state being saved.
    if (r == SAVEGAME_OK) r = WriteFile(SAVEKIND_SETTINGS, device, 0, GameData::GetSettingsSave(), 1, nullptr);
    bool lost = false;
    if (r == SAVEGAME_OK) {
        Put(s.saveInfo, SAVEINFO_SETTINGS_SAVED, 1);
        if (custom)
            Put(s.saveInfo, SAVEINFO_CUSTOM_SAVED + 4u * (uint32_t)(s.request.teamSlot - SAVEFLOW_TEAM_CUSTOM_FIRST), 1);
        // Runs the progress bar to its end. A device lost here leaves the last SaveInfo write
        // undone and counts as a failed save.
        lost = SaveFlow_ClosePopup() != 0;
        if (!lost) r = WriteSaveInfo(device, nullptr);
    }
    if (r == SAVEGAME_OK && !lost) {
        SaveFlow_ClosePopup();
        SaveFlow_DrawSlotList();
        SaveFlow_DrawSlotInfo();
        Show(SAVEMSG_SAVED);
        Competition_SetChangedFlag(0);
        if (s.request.onDone) s.request.onDone(device, nullptr, 0);
        s.messagesAllowed = 1;
        return;
    }
    // The slot's old file is still whole: its entry goes back, and so does
    // every flag this save had changed.
    std::memcpy(s.saveInfo, previousInfo, SAVEINFO_BYTES);
    std::memcpy(Entry(n), previous, sizeof previous);
    // Tries to put the old record back on the device, which would otherwise keep the slot marked
    // empty. With the device gone there is nothing to write to.
    if (r != SAVEGAME_NO_DEVICE && !lost) WriteSaveInfo(device, nullptr);
    Show(SAVEMSG_SAVE_FAILED);
    if (r == SAVEGAME_NO_DEVICE || lost) {
        ShowPage(SAVEFLOW_LAYER_SLOTS, false);
        SaveFlow_ShowDevicePage();
    }
    ScreenStack_GoBack("SelMemCrd");
    s.messagesAllowed = 1;
}

// Loads the selected slot and opens the screen that fits the competition. The file is read
// straight into the game's tournament record, with no copy in between.
void SaveFlow_LoadTournament()
{
    const int n = s.selectedRow;
    if (n < 0 || n >= SAVEGAME_TOURNAMENT_SLOTS) return;
    const int device = s.device;
    s.messagesAllowed = 0;
    SaveMessage m;
    Message(SAVEMSG_LOADING_TOURNAMENT, SAVEKIND_TOURNAMENTS, SAVEFOLDER_MAIN, device, &m);
    int r = ReadFile(SAVEKIND_TOURNAMENTS, device, n, GameData::GetTournamentSave(), 0, &m);
    if (r == SAVEGAME_OK) {
        // Done between the two reads: the progress must be kept before the settings file replaces
        // it.
        SaveFlow_KeepProgress();
        // Settings that cannot be read do not stop the tournament load; the merge is just left
        // out.
        if (ReadFile(SAVEKIND_SETTINGS, device, 0, GameData::GetSettingsSave(), 1, nullptr) == SAVEGAME_OK)
            SaveFlow_MergeProgress();
    }
    // A device lost while the bar ran out is treated as an unusable save, which leads back to the
    // device page below.
    if (SaveFlow_ClosePopup()) r = SAVEGAME_UNUSABLE;
    if (r == SAVEGAME_OK) {
        // What is in memory now equals the file, so there is nothing to save.
        Competition_SetChangedFlag(0);
        Show(SAVEMSG_LOADED);
        if (s.request.onDone) s.request.onDone(device, nullptr, 0);
        const int kind = Competition_GetKind();
        s.messagesAllowed = 1;
        // These kinds have no table or fixtures to show, so the choice of screen is left to the
        // caller.
        if (kind == SAVEFLOW_KIND_FRIENDLY || kind == SAVEFLOW_KIND_NONE) return;
        Competition_RefreshFromRecord(GameData::GetCompetition());
        // A league, or a cup still in its group stage, has a table to show; the others open on the
        // fixtures.
        if (kind == SAVEFLOW_KIND_LEAGUE || (kind == SAVEFLOW_KIND_CUP && Competition_IsLatestRoundGroup()))
            ScreenStack_GoBack("League");
        else
            ScreenStack_GoBack("Fixtures");
        return;
    }
    if (r == SAVEGAME_UNUSABLE) {
        SaveSpace space;
        FreeSpace(device, &space);
        Show(SAVEMSG_LOAD_FAILED);
        ShowPage(SAVEFLOW_LAYER_SLOTS, false);
        SaveFlow_ShowDevicePage();
    }
    s.messagesAllowed = 1;
}


// ---- replays

namespace {
// Each letter is replaced by exactly one other, so the length does not change. 0xC9 is entry 9 of
// the capitals and gives E; 0xF1 is entry 17 of the small letters and gives n. Codes below 0xC0
// pass unchanged.
char FoldAccent(unsigned char c)
{
    // Latin-1 accented letters to their plain letters.
    static const char kUpper[] = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYPs"; // 0xC0..0xDF
    static const char kLower[] = "aaaaaaaceeeeiiiidnooooo/ouuuuypy"; // 0xE0..0xFF
    if (c >= 0xC0 && c <= 0xDF) return kUpper[c - 0xC0];
    if (c >= 0xE0) return kLower[c - 0xE0];
    return (char)c;
}

// Copies a name with its accents folded, since it becomes part of a folder name. Null gives an
// empty string, and a name that is too long is cut.
void Fold(const char *in, char *out, int size)
{
    int n = 0;
    for (; in && *in && n < size - 1; in++) out[n++] = FoldAccent((unsigned char)*in);
    out[n] = 0;
}

// Tells a row with a replay folder from an empty one by the path that SaveFlow_Run stored.
bool RowHasFolder(int row) { return row >= 0 && row < SAVEFLOW_REPLAY_ROWS && s.replayPaths[row][0]; }
} // namespace

// Builds a replay's title from the scorer: "Ana", "Gómez" and 9 give "A.Gomez 9", and without a
// first name "Gomez 9". A goal time of -1 means that no goal was scored and gives a fixed title.
void SaveFlow_MakeReplayName(int32_t goalTime, const char *firstName, const char *shortName, int32_t number,
                             char *out, int size)
{
    if (!out || size <= 0) return;
    if (goalTime == -1) {
        std::snprintf(out, (size_t)size, "QA Replay");
        return;
    }
    char first[64], last[64];
    Fold(firstName, first, sizeof first);
    Fold(shortName, last, sizeof last);
    if (!first[0] || first[0] == ' ') std::snprintf(out, (size_t)size, "%s %d", last, number);
    else std::snprintf(out, (size_t)size, "%c.%s %d", first[0], last, number);
}

// Creates a folder under the first free title, counting up the number in front of the name. The
// name is put into the slot only on success, and the caller's writes depend on it. With every
// number taken the result is SAVEGAME_FOLDER_EXISTS. The second parameter is not used.
int SaveFlow_CreateReplayFolder(SaveSlot *slot, uint8_t *, const char *name)
{
    if (DeviceState(slot->device) != SAVEGAME_OK) return DeviceState(slot->device);
    SaveMessage m;
    Message(SAVEMSG_SAVING_REPLAY, SAVEKIND_REPLAYS, SAVEFOLDER_REPLAY, slot->device, &m);
    int r = SAVEGAME_FOLDER_EXISTS;
    for (int n = 1; n <= SAVEFLOW_REPLAY_TITLES && r == SAVEGAME_FOLDER_EXISTS; n++) {
        SaveFolderRequest request{};
        request.folderKind = SAVEFOLDER_REPLAY;
        request.device = slot->device;
        std::snprintf(request.name, sizeof request.name, "(%s %d) %s", Str("STR_SAVE_TYPE_REPLAY"), n, name);
        // A title already on the device counts as taken.
        SaveSlot probe = MakeSlot(SAVEKIND_SAVEINFO, SAVEFOLDER_REPLAY, slot->device, request.name, 0, nullptr);
        // Only a folder known to be missing is free; any other answer, errors included, moves on
        // to the next number.
        if (SaveGame_ValidateFolder(&probe) != SAVEGAME_FOLDER_MISSING) continue;
        r = SaveGame_CreateFolder(&request, &m, nullptr);
        if (r == SAVEGAME_OK) std::snprintf(slot->folderName, sizeof slot->folderName, "%s", request.name);
    }
    return r;
}

// Saves the match's replay into a new folder: the replay data first, then a SaveInfo marked
// complete. A row that already held a replay loses its old folder only after that, so a failed
// save leaves the old one in place.
void SaveFlow_SaveReplay()
{
    const int row = s.selectedRow;
    const int device = s.device;
    s.messagesAllowed = 0;
    SaveBuffer info;
    int r = SaveGame_AllocBuffer(&info, SAVEINFO_BYTES);
    // The old folder of the row goes only once the new one is whole.
    char oldFolder[SAVEGAME_NAME_SIZE] = "";
    if (RowHasFolder(row)) std::snprintf(oldFolder, sizeof oldFolder, "%s", s.replayPaths[row]);
    if (r == SAVEGAME_OK) {
        Put(info.payload, SAVEINFO_LATEST_KIND, SAVEKIND_REPLAYS);
        Put(info.payload, SAVEINFO_FOLDER_KIND, SAVEFOLDER_REPLAY);
        // Only an empty row is checked for room here; for an overwritten one, lack of space shows
        // up in the writes.
        if (!oldFolder[0]) {
            SaveSpace space;
            FreeSpace(device, &space);
            if ((space.freeBytes >> 32) == 0 && space.freeBytes < (uint64_t)SAVEGAME_FOLDER_KB_REPLAY * kKb)
                r = SAVEGAME_NO_SPACE;
        }
    }
    GoalEntry goal{};
    int goalIndex = -1, goalTeam = -1;
    TeamStats_GetLastGoal(&goal, &goalIndex, &goalTeam);
    // No goal yet: no index, and the goal time is -1.
    if (goalIndex < 0 || goal.player < 0) goal.minute = -1;
    // Any team number but 1, including -1 for no goal, is taken as side 0; without a goal the
    // scorer is -1 anyway.
    const int side = goalTeam == 1 ? 1 : 0;
    const int32_t scorer = goal.minute >= 0 ? MatchPlayer_GetPlayerId(side, goal.player) : -1;
    char name[SAVEINFO_TEXT_BYTES];
    SaveFlow_MakeReplayName(goal.minute, WorldDb_GetPlayerFirstName(scorer), WorldDb_GetPlayerShortName(scorer),
                            goal.minute >= 0 ? MatchPlayer_GetShirtNumber(side, goal.player) : 0, name, sizeof name);
    // The folder is still unknown and is filled in by SaveFlow_CreateReplayFolder. The slot shares
    // info's payload, so the header written below goes out with it.
    SaveSlot slot = MakeSlot(SAVEKIND_SAVEINFO, SAVEFOLDER_REPLAY, device, nullptr, 0, &info);
    if (r == SAVEGAME_OK) {
        Show(SAVEMSG_SAVING_REPLAY, SAVEKIND_REPLAYS, SAVEFOLDER_REPLAY);
        r = SaveFlow_CreateReplayFolder(&slot, info.payload, name);
    }
    if (r == SAVEGAME_OK) {
        uint8_t *h = info.payload + SAVEINFO_REPLAY_HEADER;
        // Cleared so that text fields and unused words hold zeros and not leftovers.
        std::memset(h, 0, SAVEINFO_REPLAY_HEADER_BYTES);
        std::snprintf(reinterpret_cast<char *>(h + REPLAYHDR_NAME), SAVEINFO_TEXT_BYTES, "%s", name);
        Put(h, REPLAYHDR_DISTANCE, goal.distance);
        Put(h, REPLAYHDR_HOME_GOALS, TeamStats_GetGoals(0));
        Put(h, REPLAYHDR_AWAY_GOALS, TeamStats_GetGoals(1));
        Put(h, REPLAYHDR_HOME_AGG, TeamStats_GetAggregateGoals(0));
        Put(h, REPLAYHDR_AWAY_AGG, TeamStats_GetAggregateGoals(1));
        Put(h, REPLAYHDR_GOAL_TIME, goal.minute);
        const int32_t home = Competition_GetUserTeamClub(0), away = Competition_GetUserTeamClub(1);
        Put(h, REPLAYHDR_HOME_CLUB, home);
        Put(h, REPLAYHDR_AWAY_CLUB, away);
        std::snprintf(reinterpret_cast<char *>(h + REPLAYHDR_HOME_NAME), SAVEINFO_TEXT_BYTES, "%s", WorldDb_GetClubName(home));
        std::snprintf(reinterpret_cast<char *>(h + REPLAYHDR_AWAY_NAME), SAVEINFO_TEXT_BYTES, "%s", WorldDb_GetClubName(away));
        LittleEndian_PutF32(h + REPLAYHDR_SPEED, goal.minute < 0 ? 0.0f : goal.speed);
        Put(h, REPLAYHDR_STADIUM, MatchInfo_GetStadium());
        Put(h, REPLAYHDR_WEATHER, MatchInfo_GetWeather());
        Put(h, REPLAYHDR_TIME_OF_DAY, MatchInfo_GetTimeOfDay());
        Put(h, REPLAYHDR_SCORER, scorer);
        LocalTime(h + REPLAYHDR_DATE);
        // The ids lie side after side: player 3 of side 1 is entry 16 + 3 = 19, 76 bytes into the
        // table. SaveFlow_ApplyReplayTeams reads them in the same order.
        for (int sd = 0; sd < 2; sd++)
            for (int k = 0; k < 16; k++)
                Put(h, REPLAYHDR_PLAYERS + 4u * (uint32_t)(16 * sd + k), MatchPlayer_GetPlayerId(sd, k));
        SaveBuffer *replay = GameData::GetReplaySave();
        // Copied only after the folder exists, so that the data file goes into the same folder as
        // SaveInfo.
        SaveSlot data = slot;
        data.saveKind = SAVEKIND_REPLAYS;
        if (replay && replay->valid) data.buffer = *replay;
        else r = SAVEGAME_WRITE_FAILED;
        if (r == SAVEGAME_OK) r = SaveGame_Write(&data, 1, nullptr, 0, 0);
        if (r == SAVEGAME_OK) {
            // Set only once the replay data is written. SaveFlow_Run reads this flag to tell a
            // whole replay from a damaged one.
            Put(info.payload, SAVEINFO_COMPLETE, 1);
            r = SaveGame_Write(&slot, 1, nullptr, 0, 0);
        }
    }
    // The allocation may have been what failed, so the buffer is freed only if there is one.
    if (info.valid) SaveGame_FreeBuffer(&info);
    if (r != SAVEGAME_OK) {
        Show(r == SAVEGAME_NO_SPACE ? SAVEMSG_NO_SPACE : SAVEMSG_SAVE_FAILED, SAVEKIND_REPLAYS, SAVEFOLDER_REPLAY);
        SaveFlow_ReopenReplayLoad();
        System_SetFileRoot(0);
        s.messagesAllowed = 1;
        return;
    }
    if (oldFolder[0]) {
        // The old folder's result is not checked: the new replay is already stored, and a folder
        // that stays only takes up space.
        SaveSlot old = MakeSlot(SAVEKIND_SAVEINFO, SAVEFOLDER_REPLAY, device, oldFolder, 0, nullptr);
        SaveGame_DeleteFolder(&old);
    }
    Show(SAVEMSG_SAVED, SAVEKIND_REPLAYS, SAVEFOLDER_REPLAY);
    // Every action of the list goes: the saved replay is final.
    constexpr int kListActionAfterDown = 4;
    for (int a : {(int)LAYOUT_ACTION_BACK2, (int)LAYOUT_ACTION_SELECT2, (int)LAYOUT_ACTION_SELECT,
                  (int)LAYOUT_ACTION_LEFT, (int)LAYOUT_ACTION_RIGHT, (int)LAYOUT_ACTION_UP, (int)LAYOUT_ACTION_DOWN,
                  kListActionAfterDown})
        Layout_SetActionHandler(SAVEFLOW_ITEM_LIST, a, nullptr);
    // The list is disabled as well, so it cannot be chosen again before the caller's function
    // moves on.
    Layout_SetItemEnabled(SAVEFLOW_ITEM_LIST, 0);
    if (s.request.onDone) s.request.onDone(device, nullptr, 0);
    s.messagesAllowed = 1;
}

void SaveFlow_ReopenReplayLoad()
{
    // A save goes back to the match's save overlay, which the match owns;
    // a load starts the replay list again.
    if (!s.request.load) return;
    ShowPage(SAVEFLOW_LAYER_DEVICE, false);
    // The same request as a fresh replay load, so the device and its folders are read again from
    // the start.
    s.request = Request{SAVEFLOW_LOAD, SAVEFLOW_RETURN_REPLAY_LOAD, SAVEKIND_REPLAYS, SAVEFOLDER_REPLAY,
                        SAVEFLOW_TEAM_NONE, SaveFlow_StartReplayMatch, SAVEFLOW_GROUP_NONE};
    SaveFlow_ShowDevicePage();
    RememberCurrentScreen();
    Layout_SetMenuContext(SAVEFLOW_CONTEXT, 0, 0, 0);
    SaveFlow_Run();
}

// Reads the selected replay into the game's replay buffer and then calls onDone, which starts the
// match for requests made by SaveFlow_ReopenReplayLoad.
void SaveFlow_LoadReplay()
{
    const int row = s.selectedRow;
    if (!RowHasFolder(row)) return;
    const int device = s.device;
    s.messagesAllowed = 0;
    SaveMessage m;
    Message(SAVEMSG_LOADING_REPLAY, SAVEKIND_REPLAYS, SAVEFOLDER_REPLAY, device, &m);
    SaveBuffer *replay = GameData::GetReplaySave();
    int r = SAVEGAME_READ_FAILED;
    if (replay && replay->valid) {
        SaveSlot slot = MakeSlot(SAVEKIND_REPLAYS, SAVEFOLDER_REPLAY, device, s.replayPaths[row], 0, replay);
        r = Memcard_IsInitialised() ? SaveGame_Read(&slot, 0, &m) : SAVEGAME_NO_DEVICE;
    }
    if (r == SAVEGAME_UNUSABLE) {
        // An unusable file can also come from a device that has gone. That is ruled out first, so
        // the player is not asked about a damaged save when the device is the trouble.
        if (DeviceState(device) != SAVEGAME_OK) {
            Show(SAVEMSG_LOAD_FAILED, SAVEKIND_REPLAYS, SAVEFOLDER_REPLAY);
            SaveFlow_Leave();
        } else if (SaveFlow_OfferDeleteCorrupt(SAVEMSG_ASK_DELETE_CORRUPT, 0) != SAVEFLOW_DECLINED) {
            SaveFlow_Leave();
        }
    } else if (r != SAVEGAME_OK) {
        Show(SAVEMSG_LOAD_FAILED, SAVEKIND_REPLAYS, SAVEFOLDER_REPLAY);
        SaveFlow_Leave();
    } else {
        Show(SAVEMSG_LOADED, SAVEKIND_REPLAYS, SAVEFOLDER_REPLAY);
        if (s.request.onDone) s.request.onDone(device, s.lists, 0);
    }
    s.messagesAllowed = 1;
}

// Sets up the match for the replay just loaded, using the selected row's header and the replay
// buffer. It has the form of an onDone callback, but its arguments are not used.
void SaveFlow_StartReplayMatch(int, SaveFolderList *, int)
{
    const int row = s.selectedRow;
    if (row < 0 || row >= SAVEFLOW_REPLAY_ROWS) return;
    const uint8_t *h = s.replayHeaders[row];
    // A replay is played outside any competition, so the one in hand is reset.
    Competition_Reset();
    const int32_t home = Get(h, REPLAYHDR_HOME_CLUB), away = Get(h, REPLAYHDR_AWAY_CLUB);
    // A custom side plays with the team record stored with the replay (a
    // record that fails the checks leaves the team as it is); the squads are
    // kept to go back to.
    CustomSquad_StoreScratch();
    const SaveBuffer *replay = GameData::GetReplaySave();
    for (int side = 0; side < 2; side++) {
        const int32_t club = side == 0 ? home : away;
        // Normal clubs come from the database; only custom ones need the team stored with the
        // replay.
        if (!CustomSquad_IsCustomTeamId(club) || !replay || !replay->valid) continue;
        CustomSquad_LoadTeamImage(replay->payload + (side == 0 ? REPLAYPAY_HOME_TEAM : REPLAYPAY_AWAY_TEAM),
                                  REPLAYPAY_TEAM_BYTES, club);
    }
    FrontEnd_SetSideTeam(0, home);
    FrontEnd_SetSideTeam(1, away);
    SaveFlow_ApplyReplayTeams();
}

// Sets the venue and all 32 players from the selected replay's header. The ids come from the saved
// match, so the sides are the ones that played then and not the clubs' present line-ups.
void SaveFlow_ApplyReplayTeams()
{
    const int row = s.selectedRow;
    if (row < 0 || row >= SAVEFLOW_REPLAY_ROWS) return;
    const uint8_t *h = s.replayHeaders[row];
    MatchInfo_SetVenue(Get(h, REPLAYHDR_STADIUM), Get(h, REPLAYHDR_WEATHER), Get(h, REPLAYHDR_TIME_OF_DAY));
    for (int side = 0; side < 2; side++)
        for (int slot = 0; slot < 16; slot++)
            MatchPlayer_Fill(side, slot, Get(h, REPLAYHDR_PLAYERS + 4u * (uint32_t)(16 * side + slot)));
}

// ---- settings and edited data

namespace {
// Shared by settings and edited data, which differ only in flag, kind, buffer and messages. The
// continuation runs only after both the file and SaveInfo have been written.
void SaveOne(int device, SaveFlowContinuation continuation, bool settings)
{
    const uint32_t flag = settings ? SAVEINFO_SETTINGS_SAVED : SAVEINFO_EDITED_SAVED;
    const int kind = settings ? SAVEKIND_SETTINGS : SAVEKIND_DATA_EDIT;
    // The flag says that the file was saved before, so a first save goes through without a
    // question.
    if (Get(s.saveInfo, flag)) {
        int answer = Ask(settings ? SAVEMSG_ASK_OVERWRITE_SETTINGS : SAVEMSG_ASK_OVERWRITE, kind, SAVEFOLDER_MAIN);
        if (answer == SAVEFLOW_ANSWER_NO) {
            SaveFlow_ClosePopup();
            ShowPage(SAVEFLOW_LAYER_DEVICE, false);
            ReturnToCaller();
            return;
        }
        // This leaves the lost device: the page stays, and its poll looks for another one.
        if (answer != SAVEFLOW_ANSWER_YES) return;
    }
    if (device == SAVEGAME_DEVICE_NONE) return;
    SaveSpace space;
    FreeSpace(device, &space);
    int r = DeviceState(device);
    if (r == SAVEGAME_OK) {
        // Lists the folders again so that the write uses the main folder of this device and not of
        // one listed earlier.
        r = ListFolders(device, nullptr);
        SaveMessage m;
        Message(settings ? SAVEMSG_SAVING_SETTINGS : SAVEMSG_SAVING_DATAEDIT, kind, SAVEFOLDER_MAIN, device, &m);
        SaveBuffer *buffer = settings ? GameData::GetSettingsSave() : FrontEnd_GetDataEditBuffer();
        if (r == SAVEGAME_OK) r = WriteFile(kind, device, 0, buffer, 0, &m);
        if (r == SAVEGAME_OK) {
            // The flag is set only after the file is written, and SaveInfo then carries it to the
            // device.
            Put(s.saveInfo, flag, 1);
            r = WriteSaveInfo(device, nullptr);
        }
    }
    if (r == SAVEGAME_OK) {
        // The settings now match the file, so leaving the menus need not ask for a save.
        GameSettings_SetDirty(0);
        Show(SAVEMSG_SAVED, kind, SAVEFOLDER_MAIN);
        ShowPage(SAVEFLOW_LAYER_DEVICE, false);
        if (continuation) continuation();
    } else if (r == SAVEGAME_NO_DEVICE) {
        Show(SAVEMSG_SAVE_FAILED, kind, SAVEFOLDER_MAIN);
    } else if (r == SAVEGAME_UNUSABLE) {
        SaveFlow_OfferDeleteCorrupt(SAVEMSG_ASK_DELETE_CORRUPT, 0);
    } else {
        Show(SAVEMSG_SAVE_FAILED, kind, SAVEFOLDER_MAIN);
        ShowPage(SAVEFLOW_LAYER_DEVICE, false);
        ReturnToCaller();
    }
}
} // namespace

void SaveFlow_SaveSettings(int device, SaveFlowContinuation continuation) { SaveOne(device, continuation, true); }
void SaveFlow_SaveDataEdit(int device, SaveFlowContinuation continuation) { SaveOne(device, continuation, false); }

// ---- custom teams

namespace {
// The custom slot of the custom team being edited.
int SelectedCustomSlot()
{
    // Custom team ids go down while slots go up: the first id is slot 0, the id one lower slot 1,
    // and so on. Any other index falls to the last slot.
    switch (CustomTeam_GetSelectedIndex()) {
    case CUSTOMSQUAD_FIRST_TEAM_ID: return 0;
    case CUSTOMSQUAD_FIRST_TEAM_ID - 1: return 1;
    case CUSTOMSQUAD_FIRST_TEAM_ID - 2: return 2;
    default: return SAVEFLOW_CUSTOM_SLOTS - 1;
    }
}

// The flags are one 32-bit word per slot, so slot 2 lies 8 bytes after the base.
uint32_t CustomFlag(uint32_t base, int slot) { return base + 4u * (uint32_t)slot; }
} // namespace

// Saves the squads and the settings, with SaveInfo written before and after. The first write marks
// the folder incomplete and the last one complete, so the flag is right on the device at each
// point in between.
void SaveFlow_SaveCustomTeam(int device)
{
    const int slot = SelectedCustomSlot();
    if (Get(s.saveInfo, CustomFlag(SAVEINFO_CUSTOM_SAVED, slot))) {
        const int answer = Ask(SAVEMSG_ASK_OVERWRITE_SETTINGS, SAVEKIND_CUSTOM_SQUAD, SAVEFOLDER_MAIN);
        if (answer != SAVEFLOW_ANSWER_YES) {
            SaveFlow_ClosePopup();
            return;
        }
    }
    s.messagesAllowed = 0;
    CustomSquad_RestoreTeam(slot);
    SaveMessage m;
    Message(SAVEMSG_SAVING_CUSTOM, SAVEKIND_CUSTOM_SQUAD, SAVEFOLDER_MAIN, device, &m);
    // SaveInfo goes first saying the folder is incomplete, so that a save
    // cut short leaves a folder the next load reports as damaged.
    const int32_t complete = Get(s.saveInfo, SAVEINFO_COMPLETE);
    Put(s.saveInfo, SAVEINFO_COMPLETE, 0);
    int r = WriteSaveInfo(device, &m);
    // Nothing reached the disk: the record in memory stays as the disk has it.
    if (r != SAVEGAME_OK) Put(s.saveInfo, SAVEINFO_COMPLETE, complete);
    // A failure from here on leaves the complete flag at 0 in memory too, which is what the device
    // now holds.
    if (r == SAVEGAME_OK) r = WriteFile(SAVEKIND_CUSTOM_SQUAD, device, 0, CustomSquad_GetSavedSquads(), 1, nullptr);
    if (r == SAVEGAME_OK) r = WriteFile(SAVEKIND_SETTINGS, device, 0, GameData::GetSettingsSave(), 1, nullptr);
    if (r == SAVEGAME_OK) {
        Put(s.saveInfo, SAVEINFO_SETTINGS_SAVED, 1);
        Put(s.saveInfo, CustomFlag(SAVEINFO_CUSTOM_SAVED, slot), 1);
        // A newly saved team has no career yet, so a career flag left by the team that was in this
        // slot is cleared.
        Put(s.saveInfo, CustomFlag(SAVEINFO_CAREER_SAVED, slot), 0);
        Put(s.saveInfo, SAVEINFO_COMPLETE, 1);
        LocalTime(s.saveInfo + SAVEINFO_CUSTOM_TIME);
        r = WriteSaveInfo(device, nullptr);
    }
    SaveFlow_ClosePopup();
    if (r != SAVEGAME_OK) {
        Show(SAVEMSG_SAVE_FAILED, SAVEKIND_CUSTOM_SQUAD, SAVEFOLDER_MAIN);
        s.messagesAllowed = 1;
        return;
    }
    Show(SAVEMSG_SAVED, SAVEKIND_CUSTOM_SQUAD, SAVEFOLDER_MAIN);
    s.messagesAllowed = 1;
    // SaveFlow_SaveCustomTeamStay turns this off for callers that want to keep their own screen.
    if (s.backToManage) ScreenStack_GoBack("ManageCust");
}

// The flag is put back afterwards whatever the save did, so the next plain save returns to career
// management again.
void SaveFlow_SaveCustomTeamStay(int device)
{
    s.backToManage = 0;
    SaveFlow_SaveCustomTeam(device);
    s.backToManage = 1;
}

// Removes a custom team, its career slot and its progress. SaveInfo is written first without the
// flags, so if the rest is cut short the team is already gone from the record.
void SaveFlow_DeleteCustomTeam(int slot)
{
    if (slot < 0 || slot >= SAVEFLOW_CUSTOM_SLOTS) return;
    const int device = s.device;
    s.messagesAllowed = 0;
    Put(s.saveInfo, CustomFlag(SAVEINFO_CUSTOM_SAVED, slot), 0);
    Put(s.saveInfo, CustomFlag(SAVEINFO_CAREER_SAVED, slot), 0);
    uint8_t *entry = Entry(SAVEFLOW_CAREER_SLOT_BASE + slot);
    // Clearing the used bit is enough to free the career slot; the tournament file itself stays on
    // the device.
    LittleEndian_Put32(entry + SLOTENTRY_PACKED, LittleEndian_U32(entry + SLOTENTRY_PACKED) & ~SLOTPACK_USED);
    SaveMessage m;
    Message(SAVEMSG_DELETING_CUSTOM, SAVEKIND_CUSTOM_SQUAD, SAVEFOLDER_MAIN, device, &m);
    int r = WriteSaveInfo(device, &m);
    if (r == SAVEGAME_OK) {
        // The slot is empty again for the custom-team screens.
        if (uint8_t *team = CustomSquad_GetTeam(CUSTOMSQUAD_FIRST_TEAM_ID - slot)) team[CUSTOMSQUAD_TEAM_IN_USE] = 0;
        CustomSquad_RestoreTeam(slot);
        // All squads are in one file, so removing one team means writing the whole file again.
        r = WriteFile(SAVEKIND_CUSTOM_SQUAD, device, 0, CustomSquad_GetSavedSquads(), 1, nullptr);
    }
    if (r == SAVEGAME_OK) {
        // Every custom career's progress goes: the first words of each
        // group after the head (the unlock words at each group's end stay).
        uint8_t *block = GameSettings_GetProgressBlock();
        // Group 1, for example, starts at 6 + 30 = 36: words 36 to 60 are cleared and 61 to 65
        // stay.
        if (block)
            for (int k = 0; k < kProgressGroups; k++)
                for (int i = 0; i < kProgressCareerWords; i++)
                    Put(block, 4u * (uint32_t)(kProgressHead + kProgressGroupStep * k + i), 0);
        r = WriteFile(SAVEKIND_SETTINGS, device, 0, GameData::GetSettingsSave(), 1, nullptr);
    }
    if (r == SAVEGAME_OK) {
        Put(s.saveInfo, SAVEINFO_COMPLETE, 1);
        r = WriteSaveInfo(device, nullptr);
    }
    SaveFlow_ClosePopup();
    Show(r == SAVEGAME_OK ? SAVEMSG_DELETED : SAVEMSG_DELETE_FAILED, SAVEKIND_CUSTOM_SQUAD, SAVEFOLDER_MAIN);
    s.messagesAllowed = 1;
}

// Loads the saved squads and the settings with their progress, then opens the custom game screen.
// Squads that fail their check are refused, while settings that cannot be read are usually
// replaced by the defaults.
void SaveFlow_LoadCustomTeams(int device)
{
    bool any = false;
    for (int slot = 0; slot < SAVEFLOW_CUSTOM_SLOTS; slot++)
        if (Get(s.saveInfo, CustomFlag(SAVEINFO_CUSTOM_SAVED, slot))) any = true;
    // Decided from the record in memory, before the device is touched.
    if (!any) {
        Show(SAVEMSG_NO_SAVE, SAVEKIND_CUSTOM_SQUAD, SAVEFOLDER_MAIN);
        return;
    }
    // Without a device to load from, the screen opens with the squads as they are in memory.
    if (device == SAVEGAME_DEVICE_NONE) {
        ScreenStack_GoBack("NwCstGame");
        return;
    }
    s.messagesAllowed = 0;
    SaveMessage m;
    Message(SAVEMSG_LOADING_CUSTOM, SAVEKIND_CUSTOM_SQUAD, SAVEFOLDER_MAIN, device, &m);
    int r = ListFolders(device, &m);
    if (r == SAVEGAME_OK && s.lists[1].count == 0) r = SAVEGAME_FOLDER_MISSING;
    uint8_t info[SAVEINFO_BYTES];
    if (r == SAVEGAME_OK) r = ReadMainSaveInfo(device, info, 1);
    if (r == SAVEGAME_OK) std::memcpy(s.saveInfo, info, SAVEINFO_BYTES);
    // A custom save that was cut short left this flag at 0, and this is where it is noticed.
    if (r == SAVEGAME_OK && !Get(s.saveInfo, SAVEINFO_COMPLETE)) r = SAVEGAME_UNUSABLE;
    if (r == SAVEGAME_OK) {
        // Read into a clone first: a failed read leaves the squads whole.
        SaveBuffer *saved = CustomSquad_GetSavedSquads();
        SaveBuffer clone{};
        if (!saved || SaveGame_AllocBuffer(&clone, saved->payloadSize) != SAVEGAME_OK) r = SAVEGAME_READ_FAILED;
        if (r == SAVEGAME_OK) r = ReadFile(SAVEKIND_CUSTOM_SQUAD, device, 0, &clone, 1, nullptr);
        // Checked again as it is taken (the working squads stay as they are
        // when it is refused); the ids are recomputed from the teams' places.
        if (r == SAVEGAME_OK) r = CustomSquad_LoadImage(clone.payload, clone.payloadSize);
        if (clone.valid) SaveGame_FreeBuffer(&clone);
        // Kept even if the squads failed, because the settings are read either way.
        SaveFlow_KeepProgress();
        const int settings = ReadFile(SAVEKIND_SETTINGS, device, 0, GameData::GetSettingsSave(), 1, nullptr);
        if (settings == SAVEGAME_OK) {
            SaveFlow_MergeProgress();
            ApplySettings();
            Show(SAVEMSG_LOADED, SAVEKIND_CUSTOM_SQUAD, SAVEFOLDER_MAIN);
            GameSettings_SetDirty(0);
        } else {
            GameSettings_Reset();
            // Only a damaged settings file makes the whole load fail; with another error the reset
            // settings are used and the squads still count as loaded.
            if (settings == SAVEGAME_UNUSABLE) r = settings;
        }
        ApplyVibration();
    }
    SaveFlow_ClosePopup();
    s.messagesAllowed = 1;
    if (r == SAVEGAME_OK) {
        ScreenStack_GoBack("NwCstGame");
        return;
    }
    // Other failures end here and leave the player on the present screen; only a damaged save
    // leads to the question below.
    if (r != SAVEGAME_UNUSABLE) return;
    GameSettings_Reset();
    // Once the damaged folder has been moved aside the player can go on with a new team; after a
    // refusal the screen stays.
    if (SaveFlow_OfferDeleteCorrupt(SAVEMSG_ASK_DELETE_CORRUPT, 0) == SAVEGAME_OK) ScreenStack_GoBack("NwCstGame");
}

// ---- team sheets

namespace {
// Entries 0 to 10 of a sheet are the players on the pitch, and the ones from 11 on the bench.
constexpr int kLineUp = 11;
// The taker kinds are numbered from 0 with the penalty taker last, so this is their count.
constexpr int kTakers = TAKER_PENALTY + 1;

// A side's sheet as it stood before a load during a match. The captain is kept by player id,
// because his place in the sheet can change.
struct KeptSheet {
    int32_t players[TEAMSHEET_ENTRIES];
    int slotOfRow[kLineUp];
    int32_t takers[kTakers];
    int32_t captain;
};

// Notes for each shown row which slot it came from, so that the eleven can be put back by row even
// if the formation orders the slots differently afterwards.
void KeepSheet(int side, KeptSheet *k)
{
    TeamSheet_GetLineup(side, k->players);
    for (int row = 0; row < kLineUp; row++) k->slotOfRow[row] = TeamMgmt_RowToSlot(side, row);
    for (int kind = 0; kind < kTakers; kind++) k->takers[kind] = TeamSheet_GetTaker(side, kind);
    k->captain = TeamSheet_GetCaptain(side);
}

// The kept players go back: the bench as it was, each of the eleven to the
// slot that now shows the row he was shown on, takers as they were and the
// captain found again by his id.
void PutSheetBack(int side, const KeptSheet &k)
{
    for (int i = kLineUp; i < TEAMSHEET_ENTRIES; i++) TeamSheet_SetPlayer(side, i, k.players[i]);
    // If row 3 showed slot 5 before and shows slot 7 now, the player kept from slot 5 goes into
    // slot 7. Rows without a valid slot on either side are skipped.
    for (int row = 0; row < kLineUp; row++) {
        const int from = k.slotOfRow[row], to = TeamMgmt_RowToSlot(side, row);
        if (from >= 0 && from < kLineUp && to >= 0 && to < kLineUp) TeamSheet_SetPlayer(side, to, k.players[from]);
    }
    for (int kind = 0; kind < kTakers; kind++) TeamSheet_SetTaker(side, kind, k.takers[kind]);
    // Runs after all players are back, as the captain is looked for among them by his id.
    for (int i = 0; i < TEAMSHEET_ENTRIES; i++)
        if (TeamSheet_GetPlayer(side, i) == k.captain) TeamSheet_SetCaptainIndex(side, i);
}
} // namespace

void SaveFlow_LoadTeamSheet()
{
    // For a team sheet the request's slot holds the side, so anything but 0 or 1 is refused.
    const int side = s.request.teamSlot;
    if (side < 0 || side > 1) return;
    const int device = s.device;
    const bool inMatch = TeamSheet_IsInMatch() != 0;
    KeptSheet kept{};
    // Players may not be swapped by a load once a match is running, so the sheet is noted here and
    // put back at the end.
    if (inMatch) KeepSheet(side, &kept);
    const int32_t club = TeamSheet_GetClubId(side);
    s.messagesAllowed = 0;
    // A kind without a file of its own (no payload) has nothing to read.
    const int kind = s.request.saveKind;
    const uint32_t bytes = kind >= 0 && kind < SAVEKIND_COUNT ? SAVEGAME_PAYLOAD_BYTES[kind] : 0;
    SaveBuffer buffer{};
    int r = bytes > 0 ? SaveGame_AllocBuffer(&buffer, bytes) : SAVEGAME_READ_FAILED;
    if (r == SAVEGAME_OK) r = ReadFile(kind, device, 0, &buffer, 0, nullptr);
    if (buffer.valid) SaveGame_FreeBuffer(&buffer);
    SaveFlow_ClosePopup();
    if (r != SAVEGAME_OK) {
        // A damaged file leads to the question about setting it aside, but only when the device is
        // still there.
        if (r == SAVEGAME_UNUSABLE && DeviceState(device) == SAVEGAME_OK)
            SaveFlow_OfferDeleteCorrupt(SAVEMSG_ASK_DELETE_CORRUPT, 0);
        Show(SAVEMSG_LOAD_FAILED);
        // With nothing loaded, the club from before gets an automatic line-up, so the side is not
        // left without one.
        TeamSheet_AutoSelect(side, club, 0, 0);
        s.messagesAllowed = 1;
        return;
    }
    Show(SAVEMSG_LOADED);
    // In a match the club is set up again in any case; outside one only when the load has changed
    // it.
    if (inMatch || TeamSheet_GetClubId(side) != club) TeamSheet_SetupForClub(side, TeamSheet_GetClubId(side));
    if (s.request.onDone) s.request.onDone(device, s.lists, 0);
    // Comes after the setup and the caller's function, since both may change the sheet.
    if (inMatch) PutSheetBack(side, kept);
    s.messagesAllowed = 1;
}

// ---- whole-game load

int SaveFlow_LoadGame(int device)
{
    // Loads settings, SaveInfo and edited data at start-up or on request. The files are checked
    // first, so a damaged folder is found before any settings are replaced, and any failure after
    // that resets the settings.
    SaveFlow_KeepProgress();
    if (device == SAVEGAME_DEVICE_NONE) return SAVEGAME_OK;
    const int keptDevice = s.device;
    // Show and SaveFlow_CheckDevice work on s.device, so it has to be the device being loaded; it
    // is put back below if the load fails.
    s.device = device;
    SaveMessage m;
    Message(SAVEMSG_LOADING_GAME, SAVEKIND_SETTINGS, SAVEFOLDER_MAIN, device, &m);
    int r = ListFolders(device, &m);
    if (r == SAVEGAME_OK && s.lists[1].count == 0) r = SAVEGAME_FOLDER_MISSING;
    if (r == SAVEGAME_OK) r = SaveFlow_VerifyGameFolder(device, nullptr);
    if (r == SAVEGAME_OK) {
        if (ReadFile(SAVEKIND_SETTINGS, device, 0, GameData::GetSettingsSave(), 1, nullptr) == SAVEGAME_OK) {
            SaveFlow_MergeProgress();
            GameSettings_ApplyControllerConfigs();
        }
        uint8_t info[SAVEINFO_BYTES];
        r = ReadMainSaveInfo(device, info, 1);
        if (r == SAVEGAME_OK) std::memcpy(s.saveInfo, info, SAVEINFO_BYTES);
        if (r == SAVEGAME_OK && Get(s.saveInfo, SAVEINFO_COMPLETE)) {
            ApplySettings();
            SaveFlow_ClosePopup();
            SaveBuffer *edit = FrontEnd_GetDataEditBuffer();
            // Without a front-end buffer there is nowhere to put the edited data, so it is left
            // out and the load still succeeds.
            if (edit && edit->valid) r = ReadFile(SAVEKIND_DATA_EDIT, device, 0, edit, 1, nullptr);
            if (r == SAVEGAME_OK) {
                // A new folder holds an edited-data file even if nothing was ever edited; the flag
                // tells whether its contents are to be used.
                if (Get(s.saveInfo, SAVEINFO_EDITED_SAVED)) FrontEnd_ApplyDataEdit();
                Show(SAVEMSG_LOADED, SAVEKIND_SETTINGS, SAVEFOLDER_MAIN);
                GameSettings_SetDirty(0);
            } else {
                GameSettings_Reset();
                if (r != SAVEGAME_UNUSABLE) SaveFlow_ClosePopup();
            }
        } else if (r == SAVEGAME_OK) {
            GameSettings_Reset();
            // An incomplete record is treated as damaged from here on, so the question below is
            // asked for it too.
            r = SAVEGAME_UNUSABLE;
        } else {
            GameSettings_Reset();
            if (r != SAVEGAME_UNUSABLE) SaveFlow_ClosePopup();
        }
        // Runs after success and failure alike, so the pads follow either the loaded or the reset
        // settings.
        ApplyVibration();
    }
    if (r == SAVEGAME_UNUSABLE) {
        GameSettings_Reset();
        SaveFlow_OfferDeleteCorrupt(SAVEMSG_ASK_DELETE_CORRUPT, 0);
    }
    // The loaded device becomes the current one only on success.
    s.device = r == SAVEGAME_OK ? device : keptDevice;
    return r;
}

void SaveFlow_LoadGameHere() { SaveFlow_LoadGame(s.device); }

// The function called when the player has picked one of several saves. It goes on to the next
// screen whatever the load gave, as SaveFlow_LoadGame has reported or reset things itself.
void SaveFlow_LoadChosenGame(int device, SaveFolderList *, int)
{
    SaveFlow_LoadGame(device);
    SetText(SAVEFLOW_TEXT_LOADING, 0, Str("STR_LOADING"));
    ScreenStack_GoBack("TestScreen");
}

// Loads the saved game at start-up. It looks at every device: with no save it goes on to the next
// screen, with one it loads it, and with several it lets the player choose. After a failure it
// starts over until a load works or the player goes on without one.
void SaveFlow_AutoLoad()
{
    // The loading line lives on the flow's pages: they exist before it is
    // written.
    BuildPages();
    SetText(SAVEFLOW_TEXT_LOADING, 0, "");
    bool loaded = false;
    int answer = SAVEFLOW_ANSWER_NO;
    do {
        answer = SAVEFLOW_ANSWER_NO;
        SaveMessage m;
        Message(SAVEMSG_CHECKING_ALL, SAVEKIND_NONE, SAVEFOLDER_UNSET, SAVEGAME_DEVICE_HARD_DISK, &m);
        SaveGame_ShowMessage(&m, 0);
        int count = 0, chosen = -1;
        for (int d = 0; d < SAVEGAME_DEVICE_COUNT; d++) {
            SaveSpace space;
            if (FreeSpace(d, &space) != SAVEGAME_OK || space.state != SAVEFLOW_DEVICE_PRESENT) continue;
            if (ListFolders(d, nullptr) != SAVEGAME_OK) continue;
            if (s.lists[1].count == 0 && d == SAVEGAME_DEVICE_HARD_DISK && ListFolders(d, nullptr) != SAVEGAME_OK)
                continue;
            if (s.lists[1].count == 0) continue;
            count++;
            // The first device with a save is taken, but the hard disk replaces it if it has one
            // too. With saves on devices 1 and 2 it is 1; with the hard disk among them, the hard
            // disk.
            if (chosen < 0 || d == SAVEGAME_DEVICE_HARD_DISK) chosen = d;
        }
        SaveFlow_ClosePopup();
        SaveSpace hd;
        FreeSpace(SAVEGAME_DEVICE_HARD_DISK, &hd);
        const int hdState = DeviceState(SAVEGAME_DEVICE_HARD_DISK);
        if (hdState == SAVEGAME_DEVICE_NOT_READY || hdState == SAVEGAME_DEVICE_UNUSABLE)
            answer = Ask(SAVEMSG_ASK_NO_DEVICE, SAVEKIND_SETTINGS, SAVEFOLDER_MAIN);
        if (count == 0) {
            // No save anywhere is the normal first start, so it counts as done and no message is
            // shown.
            ScreenStack_Push("TestScreen");
            loaded = true;
            break;
        }
        if (count > 1) {
            s.device = chosen;
            Show(SAVEMSG_WHICH_SAVE, SAVEKIND_SETTINGS, SAVEFOLDER_MAIN);
            // The choice goes on through the device page and SaveFlow_LoadChosenGame, so this
            // function ends here and does not wait for it.
            SaveFlow_Start(SAVEFLOW_LOAD, SAVEFLOW_RETURN_CALLER, SAVEKIND_SETTINGS, SAVEFOLDER_MAIN, SAVEFLOW_TEAM_NONE,
                           SaveFlow_LoadChosenGame, SAVEFLOW_GROUP_NONE);
            GameSettings_SetDirty(0);
            return;
        }
        int r = SaveFlow_LoadGame(chosen);
        if (r == SAVEGAME_OK) {
            ScreenStack_Push("TestScreen");
            loaded = true;
        } else if (r == SAVEGAME_NO_DEVICE) {
            s.device = chosen;
            // A device that went away during the load is only reported; the loop then searches all
            // devices again.
            Show(SAVEMSG_LOAD_FAILED, SAVEKIND_SETTINGS, SAVEFOLDER_MAIN);
        } else {
            answer = Ask(SAVEMSG_ASK_LOAD_FAILED, SAVEKIND_SETTINGS, SAVEFOLDER_MAIN);
            // Going on without the saved game leads to the main menu; a
            // question nobody could see is taken as going on.
            if (answer == SAVEFLOW_ANSWER_YES || !s.popup.shown) {
                ScreenStack_Push("TestScreen");
                loaded = true;
            }
        }
    } while (!loaded && answer != SAVEFLOW_ANSWER_YES);
    SaveFlow_ClosePopup();
    SetText(SAVEFLOW_TEXT_LOADING, 0, Str("STR_LOADING"));
    // Loading or resetting settings is no change by the player, so nothing is left to be saved.
    GameSettings_SetDirty(0);
}

// Does nothing: it serves as onDone for a replay save that needs no further step.
void SaveFlow_ReplaySaveDone(int, SaveFolderList *, int) {}
