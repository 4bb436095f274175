/*
 * Stores and loads checked save files in folders under the user's save root and formats the texts
 * shown meanwhile. A write pads the caller's block, puts a header with length and CRC before it,
 * and hands both to an asynchronous worker that is polled until it answers. A read goes through a
 * scratch block and reaches the caller's buffer after length, signature and content have passed.
 * File names carry no folder, so the right folder must be selected first, which folder validation
 * does as a side effect. The wait state, header, message lines and last refusal are shared, so
 * operations must not overlap.
 */
#include "game/data/SaveGame.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "Core/file/Crc.h"
#include "Core/file/File.h"
#include "Core/file/LittleEndian.h"
#include "Core/file/Memcard.h"
#include "Core/system/Clock.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"
#include "Core/text/Language.h"
#include "game/common/FileTable.h"
#include "game/common/Ini.h"
#include "game/common/VersionInfo.h"
#include "game/data/Competition.h"
#include "game/data/CustomSquad.h"

namespace {

// Indexed by save kind. These strings are the start of the names on disk, so changing or
// reordering them makes existing files impossible to find.
const char *const kPrefixes[SAVEKIND_COUNT] = {"Settings",    "SaveInfo",   "Profiles", "Tournaments",
                                               "CustomSquad", "CustomSquA", "DataEdit", "Replays"};

// Indexed by save kind, in the same order as kPrefixes. Settings and the folder record share one
// text, as do the two custom squad kinds.
const char *const kKindTexts[SAVEKIND_COUNT] = {"STR_SETTINGS",       "STR_SETTINGS",       "STR_PROFILE",
                                                "STR_TOURNAMENT",     "CUST_TEAM_FILETYPE", "CUST_TEAM_FILETYPE",
                                                "STR_EDITED_DATA",    "STR_REPLAYCAPS"};

// The size is repeated as the bound in SaveGame_GetDeviceText; both must change together.
const char *const kDeviceTexts[9] = {"STR_XBOX_MEMORYUNITNOTPRESENT",   "STR_XBOXMESSAGE_MEMORYUNIT_UNUSABLE",
                                     "STR_XBOXMESSAGE_HARDDISK_UNUSABLE", "STR_XBOXMESSAGE_MEMORYUNIT",
                                     "STR_XBOXMESSAGE_HARDDISK",          "STR_XBOX_MEMORYCARDGAMEDATANAME",
                                     "STR_REPLAYNAME",                    "STR_MATCHGROVECAPS",
                                     "STR_MATCHGROVELOWER"};

// Message id -> text key. The hard disk is the only device this game sets
// up, so the other devices share its wordings.
const char *const kMessageKeys[SAVEMESSAGE_COUNT] = {
    "STR_PC_MESSAGE_CREATING_HD", "STR_PC_MESSAGE_CREATING_HD", "STR_PC_MESSAGE_CREATING_HD", // 0-2
    "STR_PC_MESSAGE_SAVING_HD", "STR_PC_MESSAGE_SAVING_HD", "STR_PC_MESSAGE_SAVING_HD", // 3-5
    "STR_PC_MESSAGE_SAVING_HD", "STR_PC_MESSAGE_SAVING_HD", "STR_PC_MESSAGE_SAVING_HD", // 6-8
    "STR_PC_MESSAGE_SAVING_HD", "STR_PC_MESSAGE_SAVING_HD", "STR_PC_MESSAGE_SAVING_HD", // 9-11
    "DEL_CUST_SQUAD_XBHD", // 12
    "STR_PC_MESSAGE_LOADING_HD", "STR_PC_MESSAGE_LOADING_HD", "STR_PC_MESSAGE_LOADING_HD", // 13-15
    "STR_PC_MESSAGE_LOADING_HD", "STR_PC_MESSAGE_LOADING_HD", "STR_PC_MESSAGE_LOADING_HD", // 16-18
    "STR_PC_MESSAGE_LOADING_HD", "STR_PC_MESSAGE_LOADING_HD", "STR_PC_MESSAGE_LOADING_HD", // 19-21
    "STR_PC_MESSAGE_FORMATTING", // 22
    "STR_PC_MESSAGE_CHECKING_HD", // 23
    "STR_PC_MESSAGE_CHECKING_ALL_DEVICES", // 24
    "STR_PC_MESSAGE_CHECKING_HD", // 25
    "STR_PC_MESSAGE_DELETINGCORRUPTSAVE_HD", // 26
    "STR_PC_MESSAGE_AUTOLOADED_HD", // 27
    "STR_PC_MESSAGE_SAVED_HD", // 28
    "STR_PC_MESSAGE_LOADED_HD", // 29
    "STR_PC_MESSAGE_FORMATTED", // 30
    "STR_PC_MESSAGE_NOTPRESENT_HD", "STR_PC_MESSAGE_NOTPRESENT_HD", // 31-32
    "STR_PC_MESSAGE_NOSAVEGAME_HD", // 33
    "STR_PC_MESSAGE_HARDDISK_UNUSABLE", // 34
    "STR_PC_MESSAGE_SAVEFAILED_HD", // 35
    "STR_PC_MESSAGE_LOADFAILED_HD", // 36
    "STR_PC_MESSAGE_FORMATFAILED", // 37
    "STR_PC_MESSAGE_CHECKFAILED_HD", // 38
    "STR_PC_MESSAGE_DELETEFAILED_HD", // 39
    "STR_PC_MESSAGE_CREATED_HD", // 40
    "STR_PC_MESSAGE_CREATEFAILED_HD", // 41
    "STR_PC_MESSAGE_INSUFFICIENTSPACE_HD", // 42
    "STR_PC_MESSAGE_OLDVERSION_HD", // 43
    "STR_PC_MESSAGE_WHICHSAVE", // 44
    "STR_PC_MESSAGE_PRIMARY_SAVE_HD", // 45
    "STR_PC_MESSAGE_NOSAVEWARNING", // 46
    "STR_PC_MESSAGE_NOCUSTOMSQUAD_HD", // 47
    "STR_PC_MESSAGE_CORRUPTSAVEDELETED_HD", // 48
    "STR_PC_MESSAGE_CONTROLLEROUT", // 49
    "STR_PC_MESSAGE_LOADFAILED_HD", // 50
    "STR_PC_MESSAGE_SAVEFAILED_HD", // 51
    "STR_PC_MESSAGE_CHECKFAILED_HD", // 52
    "STR_PC_MESSAGE_DELETEFAILED_HD", // 53
    "STR_PC_MESSAGE_DELETESUCESS_HD", // 54
    "STR_PC_QUESTION_NOSAVEGAME_HD", // 55
    "STR_PC_QUESTION_NOSAVEGAMESTARTUP", // 56
    "STR_PC_MESSAGE_HARDDISK_UNUSABLE", // 57
    "STR_PC_QUESTION_OVERWRITE_HD", "STR_PC_QUESTION_OVERWRITE_HD", // 58-59
    "STR_PC_QUESTION_NOMEMORYCARDPRESENTCONTINUE_HD", // 60
    "STR_PC_QUESTION_INSUFFICIENTSPACEONMEMORYCARDCONTINUE_HD", // 61
    "STR_PC_QUESTION_INSUFFICIENTSPACEATSTARTUP", // 62
    "STR_PC_QUESTION_UNFORMATTEDMEMORYCARDCONTINUE_HD", // 63
    "STR_PC_QUESTION_LOADFAILEDCONTINUE_HD", // 64
    "STR_PC_QUESTION_DELETECORRUPTSAVE_HD", "STR_PC_QUESTION_DELETECORRUPTSAVE_HD",
    "STR_PC_QUESTION_DELETECORRUPTSAVE_HD", // 65-67
    "LOAD_CUSTOM_OVERWRITE_XB_HD", // 68
};

// State shared by the write path and the message functions. There is one copy, so a second write
// started during a wait would overwrite the first one's flag and result.
struct SaveState {
    int32_t warn;
    int32_t active;
    // Heap blocks owned here: filled by LoadSaveIcons, freed by SaveGame_Shutdown, null where an
    // icon could not be loaded.
    void *icons[2];
    int32_t iconsLoaded;
    // Raised before a write is posted and dropped by OnWriteDone, or by the waiting side when it
    // gives up.
    volatile int32_t waiting;
    // The status OnWriteDone received; WriteAndWait resets it to 0 for each write.
    int32_t workerResult;
    // The three formatted lines of the latest message or question. SaveGame_GetMessageLine hands
    // out pointers into them.
    char lines[3][256];
};

SaveState s_state = {-1, 0, {nullptr, nullptr}, 0, 0, 0, {}};
// The latest file or folder that was refused and the reason. It is overwritten by the next refusal
// and is not cleared by a later success.
SaveSlot s_lastSlot;
char s_defaultNames[SAVEGAME_LANGUAGE_NAMES][SAVEGAME_DEFAULT_NAME_SIZE];
// A copy of the caller's callbacks. Any of them may be null, so each use tests its pointer first.
SaveGameHooks s_hooks;
void SaveLog(const char *format, ...);

// The tournament record's counts and indices are followed by everything
// that reads it: a loaded record is checked before it is taken.
int CheckTournament(const uint8_t *payload, uint32_t size)
{
    // The return value goes back to ReadChecked, which takes anything but 0 as a refusal.
    int check = Competition_CheckRecord(payload, size);
    if (check != TOURNAMENT_CHECK_OK) SaveLog("save: tournament record refused (check %d)\n", check);
    return check;
}
int CheckSaveInfo(const uint8_t *payload, uint32_t size)
{
    int check = SaveGame_CheckSaveInfo(payload, size);
    if (check != 0) SaveLog("save: folder record refused: a name is not terminated\n");
    return check;
}
// CheckCustomSquads passes the custom squad module's code on unchanged as its own result, so the
// two code sets have to agree on this value.
static_assert(CUSTOMSQUAD_CHECK_UNUSABLE == SAVEGAME_UNUSABLE);
int CheckCustomSquads(const uint8_t *payload, uint32_t size)
{
    int check = CustomSquad_CheckImage(payload, size);
    if (check != CUSTOMSQUAD_CHECK_OK) SaveLog("save: custom squads refused: a name or a player's value is out of range\n");
    return check;
}
// Indexed by save kind. A null entry means that a file of that kind is accepted on length and
// signature alone.
const SaveGamePayloadCheck kDefaultChecks[SAVEKIND_COUNT] = {nullptr,           CheckSaveInfo, nullptr, CheckTournament,
                                                             CheckCustomSquads, nullptr,       nullptr, nullptr};
// The checks in force. They start equal to kDefaultChecks and can be replaced one kind at a time,
// so a new default belongs in both tables.
SaveGamePayloadCheck s_checks[SAVEKIND_COUNT] = {nullptr,           CheckSaveInfo, nullptr, CheckTournament,
                                                 CheckCustomSquads, nullptr,       nullptr, nullptr};
// Applies separately to getting a write accepted and to waiting for its answer, so one write can
// take up to about twice this long before it fails.
uint32_t s_waitTimeoutMs = 30000;
constexpr uint64_t kQuickPollMs = 2;
// Room before a read's scratch block for the header read with it, so the
// block keeps its alignment.
constexpr uint32_t kReadLead = 128;
// ReadChecked places the header in the lead directly before the block; a larger header would begin
// before the allocation.
static_assert(kReadLead >= SAVEGAME_HEADER_BYTES);
// The header stays put while the worker writes it.
uint8_t s_header[SAVEGAME_HEADER_BYTES];

// Every refusal leaves a line saying why.
void SaveLog(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
}

// The filler after a payload: its own generator, so saving never moves the
// game's random streams.
uint32_t s_filler = 0x2545F491u;
// A linear congruential step that relies on 32-bit wrap-around. Bits 16 to 23 are returned because
// the low bits of such a generator repeat after short periods.
uint8_t NextFillerByte()
{
    s_filler = s_filler * 1103515245u + 12345u;
    return (uint8_t)(s_filler >> 16);
}

// Truncates to size - 1 characters and terminates the result; a null source gives an empty string.
// The size must be at least 1 for the terminator to be written.
void CopyName(char *out, const char *in, int size)
{
    std::snprintf(out, (size_t)size, "%s", in ? in : "");
}

// The buffer is deliberately left out of the record: after the clear it holds no block, so the
// record can outlive the slot's memory.
void RecordLastSlot(const SaveSlot *slot, int reason, const char *why)
{
    std::memset(&s_lastSlot, 0, sizeof s_lastSlot);
    s_lastSlot.saveKind = slot->saveKind;
    s_lastSlot.folderKind = slot->folderKind;
    s_lastSlot.device = slot->device;
    s_lastSlot.slotNumber = slot->slotNumber;
    s_lastSlot.reason = reason;
    // The name comes from the folder currently selected on the device, not from the slot, so it
    // shows where the file was really looked for.
    CopyName(s_lastSlot.folderName, Memcard_GetSaveFolder(slot->device), SAVEGAME_NAME_SIZE);
    char name[SAVEGAME_NAME_SIZE];
    SaveGame_MakeFileName(slot, name);
    // SaveGame_MakeFileName leaves the name empty for a kind outside the table, hence the
    // substitute text.
    SaveLog("save: %s in \"%s\" is unusable: %s\n", name[0] ? name : "(no file)", s_lastSlot.folderName, why);
}

int OnWriteDone(void *, uint32_t, int32_t, int32_t, int32_t status)
{
    // The status must be stored before the flag drops, because WaitForWorker reads the result as
    // soon as it sees the flag at zero.
    s_state.workerResult = status;
    s_state.waiting = 0;
    return 0;
}

// Polls the worker's replies until the completion callback has run, keeping
// the screen alive; a worker that never answers fails the wait.
int WaitForWorker()
{
    const uint64_t start = Clock_GetMilliseconds();
    const uint64_t end = start + s_waitTimeoutMs;
    while (s_state.waiting) {
        Memcard_PollReply();
        if (!s_state.waiting) break;
        // This runs while the worker may still be reading s_header or the block, so the hook must
        // not start another save or release the buffer being written.
        if (s_hooks.waitStep) s_hooks.waitStep();
        if (Clock_GetMilliseconds() > end) {
            // Dropping the flag ends the wait from this side; the worker itself has not been
            // stopped, which is why WriteOneFile looks at its busy state afterwards.
            s_state.waiting = 0;
            SaveLog("save: the save worker did not answer\n");
            return SAVEGAME_WRITE_FAILED;
        }
        // A write usually answers well within a millisecond: for the first
        // two, poll again after yielding; then sleep between polls, so a
        // slow disk or a held worker never keeps a core busy.
        Clock_Sleep(Clock_GetMilliseconds() < start + kQuickPollMs ? 0 : 1);
    }
    return s_state.workerResult == MEMCARD_OK ? SAVEGAME_OK : SAVEGAME_WRITE_FAILED;
}

// Posts one write and waits for it.
int WriteAndWait(int32_t slot, const void *data, uint32_t length)
{
    // Both fields are set before the post. Setting them afterwards could wipe out a completion
    // that had already arrived, and the wait would then run to its timeout.
    s_state.workerResult = 0;
    s_state.waiting = 1;
    uint64_t end = Clock_GetMilliseconds() + s_waitTimeoutMs;
    int posted;
    // A busy worker is no failure yet: its replies are polled so that it can finish earlier work,
    // and the post is tried again until the deadline. Any answer other than busy leaves the loop.
    while ((posted = Memcard_Write(slot, data, length, OnWriteDone)) == MEMCARD_BUSY) {
        Memcard_PollReply();
        if (Clock_GetMilliseconds() > end) break;
        Clock_Sleep(1);
    }
    // Covers both a refusal and a deadline reached while still busy. No completion will come for
    // this write, so the flag is dropped here.
    if (posted != MEMCARD_ACCEPTED) {
        s_state.waiting = 0;
        return SAVEGAME_WRITE_FAILED;
    }
    return WaitForWorker();
}

// Writes s_header and then the block to one file, so the caller must have filled s_header and
// selected the folder. The digit replaces the slot number in the file name, which lets one request
// produce a series of files.
int WriteOneFile(const SaveSlot *request, int digit, const uint8_t *block, uint32_t blockSize)
{
    SaveSlot copy = *request;
    copy.slotNumber = digit;
    char name[SAVEGAME_NAME_SIZE];
    SaveGame_MakeFileName(&copy, name);
    int32_t slot = -1;
    uint32_t size = 0;
    if (Memcard_Open(&slot, copy.device, name, &size, MEMCARD_OPEN_WRITE_CREATE, 0) != MEMCARD_OK) {
        SaveLog("save: cannot open %s for writing\n", name);
        return SAVEGAME_OPEN_FAILED;
    }
    int result = WriteAndWait(slot, s_header, SAVEGAME_HEADER_BYTES);
    // The block goes out only after the header has been confirmed, so the two land in the file in
    // that order.
    if (result == SAVEGAME_OK) result = WriteAndWait(slot, block, blockSize);
    if (result != SAVEGAME_OK) {
        SaveLog("save: writing %s failed\n", name);
        // A stuck worker would keep the drain waiting forever; the close
        // below then reports the slot busy and the failure stands.
        if (Memcard_IsBusy(1) == MEMCARD_OK || s_state.workerResult != 0) Memcard_IsBusy(0);
        Memcard_Close(slot);
        return result;
    }
    // A failed close fails the save even though both writes were confirmed.
    if (Memcard_Close(slot) != MEMCARD_OK) {
        SaveLog("save: closing %s failed\n", name);
        return SAVEGAME_CLOSE_FAILED;
    }
    return SAVEGAME_OK;
}

// Reads file 0 of the folder record kind from the currently selected folder. The request shares
// the scratch buffer's block without owning it: the caller frees the scratch once and must not
// free the request's buffer as well.
int ReadSaveInfo(const SaveSlot *folder, SaveBuffer *scratch, SaveSlot *outRequest)
{
    SaveGame_ResetSlot(outRequest);
    outRequest->saveKind = SAVEKIND_SAVEINFO;
    outRequest->folderKind = folder->folderKind;
    outRequest->device = folder->device;
    CopyName(outRequest->folderName, folder->folderName, SAVEGAME_NAME_SIZE);
    outRequest->slotNumber = 0;
    outRequest->buffer = *scratch;
    // The folder check has to be skipped. SaveGame_ValidateFolder gets here itself, so checking
    // again would recurse without end.
    return SaveGame_Read(outRequest, 1, nullptr);
}

// Goes to the root and then to the named folder. Files are afterwards opened by bare name, so this
// decides which save they belong to.
int SelectFolder(int32_t device, const char *name)
{
    if (Memcard_SetSaveFolder(device, "\\") != MEMCARD_OK) return SAVEGAME_SELECT_FAILED;
    if (Memcard_SetSaveFolder(device, name) != MEMCARD_OK) return SAVEGAME_SELECT_FAILED;
    return SAVEGAME_OK;
}

// Empty entries are passed over, so nothing matches until SaveGame_SetDefaultNames has run, and an
// empty name never matches.
bool IsDefaultName(const char *name)
{
    for (int i = 0; i < SAVEGAME_LANGUAGE_NAMES; i++)
        if (s_defaultNames[i][0] && std::strcmp(s_defaultNames[i], name) == 0) return true;
    return false;
}

// Room for a system path (the platform's longest).
constexpr int kNativePathBytes = 4096;

// A walk over every folder directly under the save root.
struct RootWalk {
    // Null until the first search has succeeded; while it is set, the destructor owes it a close.
    FileFindContext context = nullptr;
    int32_t previousRoot = 0;
    bool started = false;
    // Closes the search on every way out, including the early return in FolderExists and the
    // breaks in SaveGame_ListSlots.
    ~RootWalk()
    {
        if (context) File_FindClose(context);
    }
    // Gives the next folder, skipping plain files and the "." and ".." entries. The first call
    // opens the search and later ones continue it; false means the end or an error, which the
    // caller cannot tell apart.
    bool Next(FileFindInfo *info)
    {
        // The file root is a global setting. It is switched and put back within each call, so the
        // body of the caller's loop runs under the root it had before.
        int previous = System_GetFileRoot();
        System_SetFileRoot(FILE_ROOT_USER);
        bool found;
        if (!started) {
            started = true;
            found = File_FindFirst(&context, info, "\\*") == FILE_STATUS_OK;
        } else {
            // After a first search that gave no context, the test of it ends the walk instead of
            // searching on with null.
            found = context && File_FindNext(context, info) == FILE_STATUS_OK;
        }
        while (found && (!(info->attributes & FILE_ATTR_FOLDER) || std::strcmp(info->name, ".") == 0 ||
                         std::strcmp(info->name, "..") == 0))
            found = File_FindNext(context, info) == FILE_STATUS_OK;
        System_SetFileRoot(previous);
        return found;
    }
};

// True when the name, resolved in the save root, is itself (not another
// spelling of it) and a folder: one look-up where walking the root lists and
// examines every entry.
bool FolderResolvesToItself(const char *name)
{
    // These names would lead to the root itself, its parent or a deeper path, none of which is an
    // entry directly under the root.
    if (!name[0] || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0 || std::strpbrk(name, "\\/"))
        return false;
    char path[FILE_MAX_PATH];
    const int n = std::snprintf(path, sizeof path, "\\%s", name);
    // A truncated path could name a different folder, so it counts as no match.
    if (n < 0 || n >= (int)sizeof path) return false;
    const int previous = System_GetFileRoot();
    System_SetFileRoot(FILE_ROOT_USER);
    char native[kNativePathBytes];
    bool same = false;
    if (File_GetOsPath(path, native, (int)sizeof native) == FILE_STATUS_OK) {
        // Compares the last part of the resolved path with the name. If "saves" resolves to a path
        // ending in "/Saves", the result is false and FolderExists goes on to walk the root.
        const char *slash = std::strrchr(native, '/');
        same = std::strcmp(slash ? slash + 1 : native, name) == 0 && File_DirExists(path);
    }
    System_SetFileRoot(previous);
    return same;
}

// Matches the exact spelling, upper and lower case included. The quick look-up can only confirm a
// folder; a no from it is not final.
bool FolderExists(int32_t device, const char *name)
{
    (void)device;
    if (FolderResolvesToItself(name)) return true;
    // Any other case (another spelling, a name not there) is settled by
    // the root's own entries.
    RootWalk walk;
    FileFindInfo info;
    while (walk.Next(&info))
        if (std::strncmp(info.name, name, 256) == 0) return true;
    return false;
}

} // namespace

int SaveGame_CheckSaveInfo(const uint8_t *payload, uint32_t size)
{
    // The size is tested before anything else because the offsets below are meaningful only within
    // a full record.
    if (!payload || size < SAVEINFO_BYTES) return 1;
    // Searches just the field's own bytes, so a name that runs on into the next field is refused
    // even if a zero follows later.
    auto terminated = [&](uint32_t at) { return std::memchr(payload + at, 0, SAVEINFO_TEXT_BYTES) != nullptr; };
    for (uint32_t n = 0; n < (uint32_t)SAVEGAME_TOURNAMENT_SLOTS; n++) {
        const uint32_t entry = SAVEINFO_TOURNAMENT_SLOTS + n * SAVEINFO_TOURNAMENT_SLOT_BYTES;
        if (!terminated(entry + SAVEINFO_SLOT_COMPETITION_NAME) || !terminated(entry + SAVEINFO_SLOT_CLUB_NAME))
            return 1;
    }
    for (uint32_t at : {SAVEINFO_REPLAY_NAME, SAVEINFO_REPLAY_HOME_NAME, SAVEINFO_REPLAY_AWAY_NAME})
        if (!terminated(SAVEINFO_REPLAY_HEADER + at)) return 1;
    return 0;
}

// The structure is copied, so it need not outlive the call. Null removes all hooks, after which
// waits run without screen updates and questions are answered with 0.
void SaveGame_SetHooks(const SaveGameHooks *hooks)
{
    if (hooks) s_hooks = *hooks;
    else std::memset(&s_hooks, 0, sizeof s_hooks);
}

// A null check restores the default for that kind, which may itself be none. Kinds outside the
// table are ignored.
void SaveGame_SetPayloadCheck(int kind, SaveGamePayloadCheck check)
{
    if (kind >= 0 && kind < SAVEKIND_COUNT) s_checks[kind] = check ? check : kDefaultChecks[kind];
}

void SaveGame_SetWaitTimeoutMs(uint32_t ms) { s_waitTimeoutMs = ms; }

// ---- lifecycle and settings ----

void SaveGame_InitWarn()
{
    // The default is in place before the settings are read, so the value is -1 if the read leaves
    // it alone.
    s_state.warn = -1;
    s_state.active = 1;
    SaveGame_ReadWarn();
}

void SaveGame_ReadWarn() { Ini_GetIntDefault(&s_state.warn, "warn", "warn", -1); }
int32_t SaveGame_GetWarn() { return s_state.warn; }

// Changes the value in memory and returns the old one, so a caller can put it back. Nothing is
// written to the settings here.
int32_t SaveGame_SetWarn(int32_t value)
{
    int32_t previous = s_state.warn;
    s_state.warn = value;
    return previous;
}

int SaveGame_IsActive() { return s_state.active; }
void SaveGame_ClearActive() { s_state.active = 0; }
const char *SaveGame_GetWarnKey() { return "warn"; }

namespace {
constexpr FileId FILEID_SAVE_ICONS = 26;

// Entries 0 and 1 of the save-icon archive, each into its own allocation;
// a missing archive or entry leaves that icon empty.
void LoadSaveIcons()
{
    uint32_t count = 0;
    // Opening the archive is the last of the three tests, so this return is never taken with the
    // archive open.
    if (!File_IsInitialised() || !FileTable_Exists(FILEID_SAVE_ICONS) ||
        FileTable_OpenArchive(FILEID_SAVE_ICONS, &count) != 0)
        return;
    // Failures below skip to the next icon instead of returning, so the archive is closed in every
    // case.
    for (uint32_t i = 0; i < 2 && i < count; i++) {
        uint32_t size = 0;
        // A slot that already has an icon is kept, so calling SaveGame_Init twice does not lose
        // the first allocation.
        if (s_state.icons[i] || FileTable_GetEntrySize((int32_t)i, &size) != 0 || size == 0) continue;
        void *icon = Heap_Alloc(size);
        if (!icon) continue;
        if (FileTable_ReadEntry((int32_t)i, icon, size) != 0) {
            Heap_Free(icon);
            continue;
        }
        s_state.icons[i] = icon;
    }
    FileTable_CloseArchive();
}
} // namespace

// Hooks have to be installed before this call for the popup reset to happen. The default names set
// here are what SaveGame_ListSlots later compares folder names with.
void SaveGame_Init()
{
    LoadSaveIcons();
    SaveGame_ResetSlot(&s_lastSlot);
    s_state.waiting = 0;
    SaveGame_SetDefaultNames();
    // Set whether or not an icon was found, so it does not prove that either pointer is non-null.
    s_state.iconsLoaded = 1;
    if (s_hooks.resetPopups) s_hooks.resetPopups();
}

void SaveGame_Shutdown()
{
    // Taken by reference so that the stored pointers become null: a second shutdown then frees
    // nothing, and a later SaveGame_Init loads the icons afresh.
    for (void *&icon : s_state.icons) {
        Heap_FreeIfNotNull(icon);
        icon = nullptr;
    }
    s_state.iconsLoaded = 0;
}

void SaveGame_SetDefaultNames()
{
    for (int i = 0; i < 5; i++) CopyName(s_defaultNames[i], SAVEGAME_MAIN_FOLDER_NAME, SAVEGAME_DEFAULT_NAME_SIZE);
}

const char *SaveGame_GetDefaultName(int language)
{
    if (language < 0 || language >= SAVEGAME_LANGUAGE_NAMES) return "";
    return s_defaultNames[language];
}

// ---- buffers ----

uint32_t SaveGame_GetBlockSize(uint32_t payloadSize)
{
    // Header and payload together are rounded up to whole units, then the header is taken off
    // again. With a 32-byte header and 1024-byte units, say, a payload of 1000 makes 1032, rounds
    // to 2048 and gives a block of 2016. The 64-bit sum keeps a payload near the 32-bit limit from
    // wrapping before it is rounded.
    uint64_t n = (uint64_t)payloadSize + SAVEGAME_HEADER_BYTES;
    if (n % SAVEGAME_UNIT_BYTES != 0) n = (n / SAVEGAME_UNIT_BYTES + 1) * SAVEGAME_UNIT_BYTES;
    return (uint32_t)(n - SAVEGAME_HEADER_BYTES);
}

// Clears the structure first, so on failure it is a valid argument for SaveGame_FreeBuffer. A
// buffer that still owns a block must be freed before it is passed in, since its pointer is
// overwritten.
int SaveGame_AllocBuffer(SaveBuffer *buffer, uint32_t payloadSize)
{
    std::memset(buffer, 0, sizeof *buffer);
    uint32_t size = SaveGame_GetBlockSize(payloadSize);
    uint8_t *block = (uint8_t *)Heap_AllocAligned(size, 128);
    if (!block) return SAVEGAME_NO_SPACE;
    // The payload starts at zero, which SaveGame_CreateFolder relies on for the record fields it
    // does not set.
    std::memset(block, 0, size);
    buffer->valid = 1;
    buffer->block = block;
    buffer->blockSize = size;
    buffer->payload = block;
    buffer->payloadSize = payloadSize;
    return SAVEGAME_OK;
}

// Frees the block only when the valid flag is set, then clears everything, so a second call does
// nothing. Copies of the structure, such as a slot's buffer, are not cleared and must not be used
// afterwards.
void SaveGame_FreeBuffer(SaveBuffer *buffer)
{
    if (!buffer) return;
    if (buffer->valid) Heap_FreeIfNotNull(buffer->block);
    std::memset(buffer, 0, sizeof *buffer);
}

int SaveGame_IsBufferValid(const SaveBuffer *buffer) { return buffer && buffer->valid; }
uint8_t *SaveGame_GetBufferData(const SaveBuffer *buffer) { return buffer ? buffer->payload : nullptr; }
// This is the padded block size, not the payload size the caller asked for.
uint32_t SaveGame_GetBufferSize(const SaveBuffer *buffer) { return buffer ? buffer->blockSize : 0; }

void SaveGame_CopyBufferData(const SaveBuffer *source, SaveBuffer *destination)
{
    if (!source || !destination || !source->payload || !destination->payload) return;
    uint32_t n = source->payloadSize;
    // The limit is the destination's block, so a copy may run past its payload size into the
    // padding. Bytes beyond the copied part and the destination's recorded sizes stay as they
    // were.
    if (n > destination->blockSize) n = destination->blockSize;
    std::memcpy(destination->payload, source->payload, n);
}

// The destination gets a block of its own with the same payload size, and both buffers must be
// freed. Only the payload is copied; the padding stays zero.
int SaveGame_CloneBuffer(SaveBuffer *destination, const SaveBuffer *source)
{
    int result = SaveGame_AllocBuffer(destination, source->payloadSize);
    if (result == SAVEGAME_OK) SaveGame_CopyBufferData(source, destination);
    return result;
}

// ---- signature ----

int SaveGame_SignatureBegin(SaveSignature *signature)
{
    if (!signature) return SAVEGAME_CHECKSUM_FAILED;
    std::memset(signature, 0, sizeof *signature);
    // Starting from all ones and inverting in SaveGame_SignatureEnd is the usual CRC-32 framing.
    // SaveGame_BlockSignature does both in one step and has to give the same number.
    signature->crc = 0xFFFFFFFFu;
    return SAVEGAME_OK;
}

// May be called repeatedly to sign data in pieces. A null pointer is accepted only with a length
// of zero.
int SaveGame_SignatureAdd(SaveSignature *signature, const void *data, uint32_t length)
{
    if (!signature || (!data && length)) return SAVEGAME_CHECKSUM_FAILED;
    signature->crc = Crc_Update(signature->crc, data, length);
    return SAVEGAME_OK;
}

// Stores the inverted CRC in the first four bytes and zero in the rest. The running value is not
// changed.
int SaveGame_SignatureEnd(SaveSignature *signature)
{
    if (!signature) return SAVEGAME_CHECKSUM_FAILED;
    std::memset(signature->bytes, 0, sizeof signature->bytes);
    LittleEndian_Put32(signature->bytes, ~signature->crc);
    return SAVEGAME_OK;
}

// Compares eight 4-byte words and reports whether the first difference is in the word that holds
// the CRC or in one of the later words, which stay zero in signatures built here.
int SaveGame_SignatureCompare(const SaveSignature *a, const SaveSignature *b)
{
    for (int w = 0; w < 8; w++)
        if (std::memcmp(a->bytes + w * 4, b->bytes + w * 4, 4) != 0)
            return w == 0 ? SAVEGAME_SIGNATURE_FIRST_WORD : SAVEGAME_SIGNATURE_LATER_WORD;
    return SAVEGAME_OK;
}

uint32_t SaveGame_BlockSignature(const uint8_t *block, uint32_t blockSize)
{
    // The last byte of the block is outside the signature.
    uint32_t n = blockSize ? blockSize - 1 : 0;
    // ReadChecked signs the same range, blockSize - 1 bytes. Changing the range here alone would
    // make every newly written file fail its check.
    return ~Crc_Update(0xFFFFFFFFu, block, n);
}

// ---- files ----

void SaveGame_ResetSlot(SaveSlot *slot)
{
    std::memset(slot, 0, sizeof *slot);
    // Zero is a usable kind, folder kind and device number, so after the clear these three need
    // their own values for unset.
    slot->saveKind = SAVEKIND_NONE;
    slot->folderKind = SAVEFOLDER_UNSET;
    slot->device = SAVEGAME_DEVICE_NONE;
}

// The output must hold SAVEGAME_NAME_SIZE bytes. The prefix "Profiles" with slot 3 gives
// "Profiles3.dat". A kind outside the table leaves the name empty and still returns SAVEGAME_OK,
// so callers test the first character.
int SaveGame_MakeFileName(const SaveSlot *slot, char *out)
{
    out[0] = 0;
    if (slot->saveKind < 0 || slot->saveKind >= SAVEKIND_COUNT) return SAVEGAME_OK;
    std::snprintf(out, SAVEGAME_NAME_SIZE, "%s%d%s", kPrefixes[slot->saveKind], (int)slot->slotNumber, ".dat");
    return SAVEGAME_OK;
}

// Writes the slot's block to one file, or, with zeroFill, a run of files full of zeros. When the
// folder check is skipped the device state is ignored too, and the caller must have selected the
// folder already.
int SaveGame_Write(const SaveSlot *slot, int skipFolderCheck, SaveMessage *message, int zeroFill, uint32_t byteCount)
{
    if (message) SaveGame_ShowMessage(message, 0);
    int state = SaveGame_GetDeviceState(slot->device);
    if (!skipFolderCheck) {
        if (state != SAVEGAME_OK) return state;
        // Besides checking the folder's record this selects the folder, and the open in
        // WriteOneFile depends on that.
        int valid = SaveGame_ValidateFolder(slot);
        if (valid != SAVEGAME_OK) return valid;
    }
    // A shallow copy: its buffer points to the caller's block, so the padding written below
    // changes the caller's memory although the slot is const.
    SaveSlot copy = *slot;
    const SaveBuffer &buffer = copy.buffer;
    if (!buffer.valid || !buffer.block || buffer.blockSize == 0) return SAVEGAME_WRITE_FAILED;
    uint8_t *block = buffer.block;
    uint8_t *scratch = nullptr;
    int files = 1;
    if (zeroFill) {
        // The zeros go into a separate block, so the caller's payload is left alone and just its
        // block size is used.
        scratch = (uint8_t *)Heap_AllocAligned(buffer.blockSize, 128);
        if (!scratch) return SAVEGAME_WRITE_FAILED;
        std::memset(scratch, 0, buffer.blockSize);
        block = scratch;
        // The division drops a remainder: 10000 bytes with blocks of 4000 make 2 files, numbered 0
        // and 1. The slot's own number is not used in this mode.
        files = (int)(byteCount / buffer.blockSize);
    } else {
        // The filler after the payload is noise, as every save has had.
        for (uint32_t i = buffer.payloadSize; i < buffer.blockSize; i++) block[i] = NextFillerByte();
    }
    std::memset(s_header, 0, sizeof s_header);
    // The stored length covers header and block, so ReadChecked can compare it directly with the
    // size of the file.
    LittleEndian_Put32(s_header, buffer.blockSize + SAVEGAME_HEADER_BYTES);
    // Must follow the padding above, because the signature covers the padding as well as the
    // payload.
    LittleEndian_Put32(s_header + 4, SaveGame_BlockSignature(block, buffer.blockSize));
    int result = SAVEGAME_OK;
    // Stops at the first failure; files already written in the run stay on the device.
    for (int i = 0; i < files && result == SAVEGAME_OK; i++)
        result = WriteOneFile(&copy, zeroFill ? i : copy.slotNumber, block, buffer.blockSize);
    Heap_FreeIfNotNull(scratch);
    return result;
}

namespace {
// A read that checks everything in a scratch block and hands the block to
// the slot's buffer only when `deliver` is set and every check passed.
int ReadChecked(SaveSlot *slot, int skipFolderCheck, SaveMessage *message, bool deliver)
{
    if (message) SaveGame_ShowMessage(message, 0);
    int result = SaveGame_GetDeviceState(slot->device);
    if (!skipFolderCheck && result == SAVEGAME_OK) {
        result = SaveGame_ValidateFolder(slot);
        // Validation has already recorded why the folder is unusable. Going on would overwrite
        // that reason with a less exact one about this file.
        if (result == SAVEGAME_UNUSABLE) return result;
    }
    // A folder that is not there is reported as such and leaves the last recorded refusal
    // untouched.
    if (result == SAVEGAME_FOLDER_MISSING) return result;
    SaveBuffer &buffer = slot->buffer;
    char name[SAVEGAME_NAME_SIZE];
    SaveGame_MakeFileName(slot, name);
    int32_t handle = -1;
    uint32_t size = 0;
    // A delivering read needs a real block to copy into. A mere check needs only the expected
    // size, so SaveGame_Check works on a slot that has no memory attached.
    const bool usable = deliver ? buffer.valid && buffer.block : buffer.blockSize > 0;
    int opened = name[0] && usable
                     ? Memcard_Open(&handle, slot->device, name, &size, MEMCARD_OPEN_READ, 0)
                     : MEMCARD_OPEN_FAILED;
    if (opened != MEMCARD_OK || size < SAVEGAME_HEADER_BYTES || result != SAVEGAME_OK) {
        // The file may have opened and still be refused, for its size or an earlier error, so the
        // handle is closed here.
        if (opened == MEMCARD_OK) Memcard_Close(handle);
        RecordLastSlot(slot, opened != MEMCARD_OK ? SAVEREASON_MISSING : SAVEREASON_SHORT,
                       opened != MEMCARD_OK ? "missing or cannot be opened" : "shorter than its header");
        return SAVEGAME_UNUSABLE;
    }
    // A file of its kind's length (every intact save) comes in one read:
    // header and block together into a scratch block, the block as aligned
    // as the caller's. Any other length reads its header alone, which says
    // what is wrong with it. Everything is checked in the scratch block: a
    // failed load never touches the caller's data.
    const uint32_t whole = buffer.blockSize + SAVEGAME_HEADER_BYTES;
    // Null either because the file has the wrong length or because the heap is full. The tests
    // after the read tell the two apart.
    uint8_t *held = size == whole ? (uint8_t *)Heap_AllocAligned(buffer.blockSize + kReadLead, kReadLead) : nullptr;
    uint8_t *scratch = held ? held + kReadLead : nullptr;
    uint8_t headerOnly[SAVEGAME_HEADER_BYTES];
    // The header lies right before the block, so one read fills both. With a 32-byte header, say,
    // it starts 96 bytes into the allocation and the block at byte 128.
    uint8_t *header = scratch ? scratch - SAVEGAME_HEADER_BYTES : headerOnly;
    if (Memcard_Read(handle, header, scratch ? whole : SAVEGAME_HEADER_BYTES, nullptr) != MEMCARD_OK) {
        Heap_FreeIfNotNull(held);
        Memcard_Close(handle);
        SaveLog(scratch ? "save: reading %s failed\n" : "save: reading the header of %s failed\n", name);
        return SAVEGAME_READ_FAILED;
    }
    uint32_t length = LittleEndian_U32(header);
    // Tested before the kind's length, so a file that contradicts its own header gets that reason.
    // It also runs when the heap was full, as the header was read in any case.
    if (length != size) {
        Heap_FreeIfNotNull(held);
        Memcard_Close(handle);
        RecordLastSlot(slot, SAVEREASON_LENGTH, "its header's length differs from the file");
        return SAVEGAME_UNUSABLE;
    }
    // There is nothing to free on this path: the scratch block was requested only for a matching
    // size.
    if (size != whole) {
        Memcard_Close(handle);
        RecordLastSlot(slot, SAVEREASON_SHORT, "its length is not its kind's");
        return SAVEGAME_UNUSABLE;
    }
    // The length is right here, so a missing scratch block can only mean that the allocation
    // failed. That is a read failure and says nothing against the file.
    if (!scratch) {
        Memcard_Close(handle);
        SaveLog("save: no room to read %s\n", name);
        return SAVEGAME_READ_FAILED;
    }
    uint32_t count = buffer.blockSize;
    result = SAVEGAME_OK;
    SaveSignature stored, computed;
    SaveGame_SignatureBegin(&stored);
    // The rest of the stored signature stays zero from SaveGame_SignatureBegin, matching what
    // SaveGame_SignatureEnd leaves in the computed one.
    std::memcpy(stored.bytes, header + 4, 4);
    int sig = SaveGame_SignatureBegin(&computed);
    if (sig == SAVEGAME_OK) sig = SaveGame_SignatureAdd(&computed, scratch, count - 1);
    if (sig == SAVEGAME_OK) sig = SaveGame_SignatureEnd(&computed);
    // Closed before the verdict, so a failed close also keeps the data from being delivered.
    if (Memcard_Close(handle) != MEMCARD_OK && result == SAVEGAME_OK) result = SAVEGAME_CLOSE_FAILED;
    if (sig != SAVEGAME_OK) {
        result = SAVEGAME_READ_FAILED;
    } else if (result == SAVEGAME_OK && SaveGame_SignatureCompare(&computed, &stored) != SAVEGAME_OK) {
        RecordLastSlot(slot, SAVEREASON_SIGNATURE, "its signature differs");
        result = SAVEGAME_UNUSABLE;
    } else if (result == SAVEGAME_OK && slot->saveKind >= 0 && slot->saveKind < SAVEKIND_COUNT &&
               s_checks[slot->saveKind] && s_checks[slot->saveKind](scratch, buffer.payloadSize) != 0) {
        // The content check runs only after the signature has matched, and sees the payload size
        // without the padding.
        RecordLastSlot(slot, SAVEREASON_CONTENT, "its counts or indices are out of range");
        result = SAVEGAME_UNUSABLE;
    }
    // The whole block is copied, padding included. This is the first point at which the caller's
    // memory changes.
    if (result == SAVEGAME_OK && deliver) std::memcpy(buffer.block, scratch, buffer.blockSize);
    else if (result != SAVEGAME_OK && result != SAVEGAME_UNUSABLE)
        SaveLog("save: reading %s failed (%d)\n", name, result);
    // The allocation begins at held; scratch points into the middle of it and must not be passed
    // to the heap.
    Heap_Free(held);
    return result;
}
} // namespace

int SaveGame_Read(SaveSlot *slot, int skipFolderCheck, SaveMessage *message)
{
    return ReadChecked(slot, skipFolderCheck, message, true);
}

// Runs the same tests as SaveGame_Read without copying anything out. The slot's buffer must carry
// the expected block and payload sizes.
int SaveGame_Check(SaveSlot *slot, int skipFolderCheck) { return ReadChecked(slot, skipFolderCheck, nullptr, false); }

// Succeeds when the folder exists, its record reads correctly and both version and kind match. The
// folder is left selected from then on, even when its record is refused, and callers that go on to
// open files rely on it.
int SaveGame_ValidateFolder(const SaveSlot *slot)
{
    if (!FolderExists(slot->device, slot->folderName)) return SAVEGAME_FOLDER_MISSING;
    if (SelectFolder(slot->device, slot->folderName) != SAVEGAME_OK) return SAVEGAME_SELECT_FAILED;
    SaveBuffer scratch;
    if (SaveGame_AllocBuffer(&scratch, SAVEINFO_BYTES) != SAVEGAME_OK) return SAVEGAME_READ_FAILED;
    SaveSlot request;
    int result = ReadSaveInfo(slot, &scratch, &request);
    if (result == SAVEGAME_OK) {
        int32_t version = (int32_t)LittleEndian_U32(scratch.payload + SAVEINFO_VERSION);
        int32_t folderKind = (int32_t)LittleEndian_U32(scratch.payload + SAVEINFO_FOLDER_KIND);
        // The version is compared first, so a folder that differs in both is reported under its
        // version.
        if (version != VersionInfo_GetSaveVersion()) {
            RecordLastSlot(slot, SAVEREASON_VERSION, "the folder belongs to another version");
            result = SAVEGAME_UNUSABLE;
        } else if (folderKind != slot->folderKind) {
            RecordLastSlot(slot, SAVEREASON_FOLDER_KIND, "the folder is of another kind");
            result = SAVEGAME_UNUSABLE;
        }
    }
    SaveGame_FreeBuffer(&scratch);
    return result;
}

// Creates the folder, or reuses an existing one of that name, and writes a fresh record into it.
// The request's name may be changed to the one actually created. If the scratch allocation fails,
// outInfo is zeroed; otherwise it gets the record as far as it was filled, even when a later step
// failed.
int SaveGame_CreateFolder(SaveFolderRequest *request, SaveMessage *message, SaveInfoRecord *outInfo)
{
    SaveBuffer scratch;
    int result = SaveGame_AllocBuffer(&scratch, SAVEINFO_BYTES);
    if (result != SAVEGAME_OK) {
        if (outInfo) std::memset(outInfo, 0, sizeof *outInfo);
        return result;
    }
    bool spaceOk = false;
    if (SaveGame_GetDeviceState(request->device) == SAVEGAME_OK) {
        SaveSpace space;
        SaveGame_GetFreeSpace(request->device, &space);
        uint64_t needed = (uint64_t)SaveGame_GetFolderSizeKb(request->folderKind) * 1024u;
        // Anything in the upper 32 bits means at least 4 GiB free, which is taken as enough
        // without comparing.
        spaceOk = (space.freeBytes >> 32) != 0 || space.freeBytes >= needed;
        if (!spaceOk) result = SAVEGAME_NO_SPACE;
    } else {
        result = SaveGame_GetDeviceState(request->device);
    }
    if (spaceOk) {
        if (message) SaveGame_ShowMessage(message, 0);
        if (Memcard_SetSaveFolder(request->device, "\\") != MEMCARD_OK) result = SAVEGAME_SELECT_FAILED;
        char created[FILE_MAX_PATH] = "";
        if (result == SAVEGAME_OK && !FolderExists(request->device, request->name)) {
            int st = Memcard_CreateSaveFolder(request->device, request->name, created, 0, MEMCARD_FOLDER_CREATE);
            if (st == MEMCARD_EXISTS) result = SAVEGAME_FOLDER_EXISTS;
            else if (st != MEMCARD_OK) result = SAVEGAME_CREATE_FAILED;
        } else if (result == SAVEGAME_OK) {
            // An existing folder takes the same way on as a new one, so its record is overwritten
            // below.
            CopyName(created, request->name, FILE_MAX_PATH);
        }
        if (result == SAVEGAME_OK) {
            // Only the first part of the reported path is kept. It replaces the requested name, so
            // the selection and the record's slot use the name that was really created.
            char *cut = std::strchr(created, '\\');
            if (cut) *cut = 0;
            if (created[0]) CopyName(request->name, created, SAVEGAME_NAME_SIZE);
            if (Memcard_SetSaveFolder(request->device, request->name) != MEMCARD_OK) result = SAVEGAME_SELECT_FAILED;
        }
        uint8_t *info = scratch.payload;
        LittleEndian_Put32(info + SAVEINFO_VERSION, (uint32_t)VersionInfo_GetSaveVersion());
        LittleEndian_Put32(info + SAVEINFO_COMPLETE, 0);
        if (result == SAVEGAME_OK) {
            if (request->folderKind == SAVEFOLDER_MAIN) {
                LittleEndian_Put32(info + SAVEINFO_FOLDER_KIND, 1);
                LittleEndian_Put32(info + SAVEINFO_SLOT_COUNT_WORD, SAVEGAME_TOURNAMENT_SLOTS);
                std::memset(info + SAVEINFO_FLAGS, 0, 16);
            } else {
                LittleEndian_Put32(info + SAVEINFO_FOLDER_KIND, 0);
            }
            SaveSlot slot;
            SaveGame_ResetSlot(&slot);
            slot.saveKind = SAVEKIND_SAVEINFO;
            slot.folderKind = request->folderKind;
            slot.device = request->device;
            CopyName(slot.folderName, request->name, SAVEGAME_NAME_SIZE);
            // The slot borrows the scratch block, which is freed once at the end of the function.
            slot.buffer = scratch;
            // The folder check is skipped because the record it would read is the one being
            // written; the folder was selected a few steps earlier.
            result = SaveGame_Write(&slot, 1, nullptr, 0, 0);
        }
    }
    if (outInfo) std::memcpy(outInfo->bytes, scratch.payload, SAVEINFO_BYTES);
    SaveGame_FreeBuffer(&scratch);
    return result;
}

int SaveGame_DeleteFolder(const SaveSlot *slot)
{
    // Only the exact name, and only a folder directly under the save root:
    // a partial match could take another save with it.
    const char *name = slot->folderName;
    if (!name[0] || std::strchr(name, '\\') || std::strchr(name, '/') || std::strcmp(name, ".") == 0 ||
        std::strcmp(name, "..") == 0) {
        SaveLog("save: refusing to delete the folder \"%s\"\n", name);
        return SAVEGAME_DELETE_FAILED;
    }
    if (Memcard_SetSaveFolder(slot->device, "\\") != MEMCARD_OK) return SAVEGAME_SELECT_FAILED;
    // The name must match in upper and lower case too, so another spelling of an existing folder
    // ends here.
    if (!FolderExists(slot->device, name)) return SAVEGAME_DELETE_FAILED;
    return Memcard_DeleteSaveFolder(slot->device, name) == MEMCARD_OK ? SAVEGAME_OK : SAVEGAME_DELETE_FAILED;
}

// Sorts the save folders into lists[1] for main folders and lists[0] for the others, by the kind
// in each record. An unusable folder is listed as corrupt and the walk goes on; any other read
// error ends it after listing that folder. Entries gathered before an error stay in the lists.
int SaveGame_ListSlots(int32_t device, SaveFolderList lists[2], SaveMessage *message)
{
    std::memset(lists, 0, 2 * sizeof(SaveFolderList));
    int state = SaveGame_GetDeviceState(device);
    if (state != SAVEGAME_OK) return state;
    if (message && device != SAVEGAME_DEVICE_HARD_DISK) SaveGame_ShowMessage(message, 1);
    SaveBuffer scratch;
    if (SaveGame_AllocBuffer(&scratch, SAVEINFO_BYTES) != SAVEGAME_OK) return SAVEGAME_READ_FAILED;
    // Marks a walk that met no error. It is replaced before returning, by the error that stopped
    // the walk or by the final device state.
    int result = SAVEGAME_WALK_END;
    RootWalk walk;
    FileFindInfo info;
    while (walk.Next(&info)) {
        if (SelectFolder(device, info.name) != SAVEGAME_OK) {
            result = SAVEGAME_SELECT_FAILED;
            break;
        }
        // Each folder starts from a clear record: a read that fails early
        // must not list this folder under the previous one's kind.
        std::memset(scratch.block, 0, scratch.blockSize);
        SaveSlot folder;
        SaveGame_ResetSlot(&folder);
        folder.device = device;
        // A guess from the name, needed before the record has been read. The list is chosen by the
        // stored kind, not by this.
        folder.folderKind = IsDefaultName(info.name) ? SAVEFOLDER_MAIN : SAVEFOLDER_REPLAY;
        CopyName(folder.folderName, info.name, SAVEGAME_NAME_SIZE);
        SaveSlot request;
        int read = ReadSaveInfo(&folder, &scratch, &request);
        // A failed read leaves the cleared block as it was, so the kind is then 0 and the folder
        // goes to lists[0].
        uint32_t kind = LittleEndian_U32(scratch.payload + SAVEINFO_FOLDER_KIND);
        SaveFolderList &list = lists[kind == SAVEFOLDER_MAIN ? 1 : 0];
        // A full list ends the whole walk, including for the other list, and is not treated as an
        // error.
        if (list.count >= SAVEGAME_LIST_CAPACITY) break;
        CopyName(list.entries[list.count].name, info.name, SAVEGAME_NAME_SIZE);
        list.entries[list.count].corrupt = read != SAVEGAME_OK;
        list.count++;
        if (read != SAVEGAME_OK && read != SAVEGAME_UNUSABLE) {
            result = read;
            break;
        }
    }
    // The loop leaves the last folder selected, so the root is selected again before returning.
    Memcard_SetSaveFolder(device, "\\");
    if (result == SAVEGAME_WALK_END) {
        if (s_hooks.updateControllers) s_hooks.updateControllers();
        // The device is asked again because it may have gone away during the walk.
        result = SaveGame_GetDeviceState(device) == SAVEGAME_NO_DEVICE ? SAVEGAME_NO_DEVICE : SAVEGAME_OK;
    }
    SaveGame_FreeBuffer(&scratch);
    return result;
}

// Gives a copy without a block, so there is nothing to free.
void SaveGame_GetLastSlot(SaveSlot *out) { *out = s_lastSlot; }

// ---- devices and space ----

int SaveGame_GetDeviceState(int32_t device)
{
    if (device < 0 || device >= SAVEGAME_DEVICE_COUNT) return SAVEGAME_NO_DEVICE;
    switch (Memcard_GetStatus(device)) {
    case MEMCARD_OK:
    // A device reported as new counts as ready, the same as one already known.
    case MEMCARD_NEW_DEVICE: return SAVEGAME_OK;
    case MEMCARD_NO_DEVICE: return SAVEGAME_NO_DEVICE;
    case MEMCARD_UNUSABLE: return SAVEGAME_DEVICE_UNUSABLE;
    default: return SAVEGAME_DEVICE_NOT_READY;
    }
}

// Returns SAVEGAME_OK in every case. When the query fails, or for a device other than the hard
// disk, freeBytes stays 0, so callers see no room rather than an error.
int SaveGame_GetFreeSpace(int32_t device, SaveSpace *out)
{
    std::memset(out, 0, sizeof *out);
    if (device != SAVEGAME_DEVICE_HARD_DISK) {
        out->state = 2;
        return SAVEGAME_OK;
    }
    out->state = 0;
    int previous = System_GetFileRoot();
    System_SetFileRoot(FILE_ROOT_USER);
    CopyName(out->path, File_GetRootFolder(), SAVEGAME_NAME_SIZE);
    System_SetFileRoot(previous);
    uint64_t available = 0;
    if (Memcard_GetFreeSpace(device, &available) == MEMCARD_OK) out->freeBytes = available;
    return SAVEGAME_OK;
}

int SaveGame_CycleDevice(int direction, int32_t *device, SaveSpace *out)
{
    int32_t d = *device;
    // An unknown starting device counts as 0 before the step is taken, so moving forward from it
    // gives 1.
    if (d < 0 || d > SAVEGAME_DEVICE_HARD_DISK) d = 0;
    // Adding the count before subtracting keeps the left side from going negative: backwards from
    // 0 gives the last device.
    d = direction == 0 ? (d + 1) % SAVEGAME_DEVICE_COUNT : (d + SAVEGAME_DEVICE_COUNT - 1) % SAVEGAME_DEVICE_COUNT;
    *device = d;
    return SaveGame_GetFreeSpace(d, out);
}

int32_t SaveGame_GetFolderSizeKb(int32_t folderKind)
{
    return folderKind == SAVEFOLDER_MAIN ? SAVEGAME_FOLDER_KB_MAIN : SAVEGAME_FOLDER_KB_REPLAY;
}

// ---- messages ----

void SaveGame_InitMessage(SaveMessage *message)
{
    std::memset(message, 0, sizeof *message);
    // With this id the text comes from textKey, which is still null after the clear. The caller
    // has to set one of the two before formatting.
    message->messageId = SAVEMESSAGE_DIRECT;
    message->device = SAVEGAME_DEVICE_NONE;
    message->folderKindWord = SAVEFOLDER_UNSET;
    message->saveKind = SAVEKIND_NONE;
}

const char *SaveGame_GetKindText(int kind)
{
    if (kind < 0 || kind >= SAVEKIND_COUNT) return "";
    return Language_GetString(kKindTexts[kind], LANGUAGE_FRONTEND);
}

const char *SaveGame_GetDeviceText(int index)
{
    if (index < 0 || index >= 9) return "";
    return Language_GetString(kDeviceTexts[index], LANGUAGE_FRONTEND);
}

// Shortens a text in place so that it has at most width characters, two of them dots. The array
// needs width + 1 bytes. With a width of 18, 16 characters stay as they are and 17 or more become
// the first 16 and "..".
void SaveGame_FitText(char *text, int width)
{
    if (!text || width < 2) return;
    if ((int)std::strlen(text) > width - 2) {
        text[width - 2] = '.';
        text[width - 1] = '.';
        text[width] = 0;
    }
}

int SaveGame_FormatMessage(const SaveMessage *message, int line, char *out, int size)
{
    if (!out || size <= 0) return SAVEGAME_READ_FAILED;
    out[0] = 0;
    if (!message || line < 0 || line > 2) return SAVEGAME_READ_FAILED;
    const char *key = message->textKey;
    if (message->messageId != SAVEMESSAGE_DIRECT) {
        if (message->messageId < 0 || message->messageId >= SAVEMESSAGE_COUNT) return SAVEGAME_READ_FAILED;
        key = kMessageKeys[message->messageId];
    }
    if (!key) return SAVEGAME_READ_FAILED;
    const char *text = Language_GetString(key, LANGUAGE_FRONTEND);
    // Each pass moves behind the next separator. A text with fewer lines than asked for gives an
    // empty line and still succeeds.
    for (int k = 0; k < line && text; k++) {
        text = std::strstr(text, "_N");
        if (text) text += 2;
    }
    if (!text) return SAVEGAME_OK;
    int n = 0;
    auto put = [&](const char *piece) {
        for (; piece && *piece && n < size - 1; piece++) out[n++] = *piece;
    };
    for (const char *p = text; *p && n < size - 1; p++) {
        // An underscore at the very end has no code after it and is copied as it stands.
        if (p[0] != '_' || !p[1]) {
            out[n++] = *p;
            continue;
        }
        if (p[1] == 'N') break;
        char piece[64] = "";
        // The codes for texts write straight to the output, while the others fill the small piece
        // added after the switch. An unknown code prints nothing, but both of its characters are
        // consumed.
        switch (p[1]) {
        case '1':
        case '2': std::snprintf(piece, sizeof piece, "%d", (int)message->numbers[p[1] - '1']); break;
        case 'A':
            if (message->folderKindWord == SAVEFOLDER_REPLAY) put(Language_GetString("STR_REPLAYNAME", LANGUAGE_FRONTEND));
            else if (message->folderKindWord == SAVEFOLDER_MAIN)
                put(Language_GetString("STR_XBOX_MEMORYCARDGAMEDATANAME", LANGUAGE_FRONTEND));
            break;
        case 'B': std::snprintf(piece, sizeof piece, "%d", (int)(message->sizeKb & 0x3FFFFF)); break;
        case 'F':
            if (message->saveKind != SAVEKIND_SAVEINFO) put(SaveGame_GetKindText(message->saveKind));
            break;
        case 'G': put(Language_GetString("STR_MATCHGROVECAPS", LANGUAGE_FRONTEND)); break;
        case 'g': put(Language_GetString("STR_MATCHGROVELOWER", LANGUAGE_FRONTEND)); break;
        case 'P': std::snprintf(piece, sizeof piece, "%d", (int)(message->device / 2 + 1)); break;
        case 'S':
            if (message->device != SAVEGAME_DEVICE_HARD_DISK && message->device >= 0 &&
                message->device < SAVEGAME_DEVICE_HARD_DISK) {
                // Two devices share a number and differ by letter: device 3 gives 3 / 2 + 1 = 2
                // and 'A' + 1, so "2B".
                std::snprintf(piece, sizeof piece, "%d%c", (int)(message->device / 2 + 1), 'A' + message->device % 2);
                char name[FILE_MAX_PATH] = "";
                if (Memcard_GetDeviceName(message->device, name) == MEMCARD_OK && name[0]) {
                    char fitted[24];
                    // The copy keeps at most 18 characters, so the name with its brackets fits
                    // into the 64-byte piece.
                    CopyName(fitted, name, 19);
                    SaveGame_FitText(fitted, 18);
                    size_t used = std::strlen(piece);
                    std::snprintf(piece + used, sizeof piece - used, " (%s)", fitted);
                }
            }
            break;
        case 'n': piece[0] = '\n'; piece[1] = 0; break;
        default: break;
        }
        put(piece);
        // Skips the code character; the loop's own step skips the underscore.
        p++;
    }
    out[n] = 0;
    return SAVEGAME_OK;
}

int32_t SaveGame_GetMissingKb(const SaveMessage *message)
{
    int32_t kb = message->saveKind == SAVEKIND_REPLAYS ? SAVEGAME_FOLDER_KB_REPLAY : SAVEGAME_FOLDER_KB_MAIN;
    if (SaveGame_GetDeviceState(message->device) != SAVEGAME_OK) return 0;
    SaveSpace space;
    SaveGame_GetFreeSpace(message->device, &space);
    // Four GiB or more becomes a flat 4194304 KB; less is divided down, so 10 MiB gives 10240.
    uint64_t freeKb = (space.freeBytes >> 32) ? (4ull << 20) : space.freeBytes / 1024;
    if (freeKb < (uint64_t)kb) kb -= (int32_t)freeKb;
    return kb;
}

// The lines are formatted even when no popup follows, so SaveGame_GetMessageLine works for every
// message. The popup hook is called just for ids from the first popup message on, and not for
// direct texts.
int SaveGame_ShowMessage(SaveMessage *message, int close)
{
    // The startup space message brings its own size; for all others the field is overwritten here,
    // so setting it beforehand has no effect.
    if (message->messageId != SAVEMESSAGE_SPACE_AT_STARTUP) message->sizeKb = SaveGame_GetMissingKb(message);
    for (int i = 0; i < 3; i++) SaveGame_FormatMessage(message, i, s_state.lines[i], (int)sizeof s_state.lines[i]);
    if (message->messageId >= SAVEMESSAGE_FIRST_POPUP && message->messageId != SAVEMESSAGE_DIRECT && s_hooks.popup) {
        const char *const lines[3] = {s_state.lines[0], s_state.lines[1], s_state.lines[2]};
        int kind = message->messageId == SAVEMESSAGE_AUTOLOADED ? SAVEPOPUP_AUTOLOADED : SAVEPOPUP_MESSAGE;
        s_hooks.popup(kind, lines, close);
    }
    return SAVEGAME_OK;
}

// The return value does not carry the answer; that goes to outAnswer. Without a popup hook nobody
// can be asked and the answer is 0.
int SaveGame_AskYesNo(SaveMessage *message, int32_t *outAnswer)
{
    if (message->messageId != SAVEMESSAGE_SPACE_AT_STARTUP) message->sizeKb = SaveGame_GetMissingKb(message);
    for (int i = 0; i < 3; i++) SaveGame_FormatMessage(message, i, s_state.lines[i], (int)sizeof s_state.lines[i]);
    int answer = 0;
    if (s_hooks.popup) {
        const char *const lines[3] = {s_state.lines[0], s_state.lines[1], s_state.lines[2]};
        answer = s_hooks.popup(SAVEPOPUP_YES_NO, lines, 0);
        if (s_hooks.closePopup) s_hooks.closePopup();
    }
    if (outAnswer) *outAnswer = answer;
    return SAVEGAME_OK;
}

int SaveGame_FormatDeviceText(int32_t device, char *out, int size)
{
    SaveMessage message;
    SaveGame_InitMessage(&message);
    message.textKey = "STR_XBOXMESSAGE_MEMORYUNIT";
    message.device = device;
    return SaveGame_FormatMessage(&message, 0, out, size);
}

// Operation 1 runs the progress hook and returns its result, or SAVEGAME_OK without one. Any other
// value closes the popup.
int SaveGame_PopupControl(int operation)
{
    if (operation == 1) return s_hooks.runProgress ? s_hooks.runProgress() : SAVEGAME_OK;
    if (s_hooks.closePopup) s_hooks.closePopup();
    return SAVEGAME_OK;
}

void SaveGame_StepProgress()
{
    if (s_hooks.stepProgress) s_hooks.stepProgress();
}

// The pointer leads into shared storage that the next message or question overwrites, so a caller
// that needs the text longer must copy it.
const char *SaveGame_GetMessageLine(int line) { return line >= 0 && line < 3 ? s_state.lines[line] : ""; }
