// The save layer: the in-memory saveable block (SaveBuffer), the request
// that names one file (SaveSlot), the on-disk file (a 36-byte header with
// the length and a CRC-32 signature, then the block), the save folders with
// their SaveInfo record, free space, and the save and load messages. It sits
// on the engine's save storage (Memcard): it never opens a file itself, and
// writes go through the storage's temporary file, flush and rename, so the
// old file stays whole until the new one is closed.
//
// Results are the SAVEGAME_ codes below (0 success).
#pragma once
#include <cstdint>

// Result codes.
enum SaveGameResult {
    SAVEGAME_OK = 0,
    SAVEGAME_DEVICE_NOT_READY = 1,
    SAVEGAME_DEVICE_UNUSABLE = 2,
    SAVEGAME_NO_DEVICE = 4,
    SAVEGAME_OPEN_FAILED = 5,
    SAVEGAME_READ_FAILED = 6,   // also: formatting a message failed
    SAVEGAME_WRITE_FAILED = 7,  // also: the worker never answered
    SAVEGAME_CLOSE_FAILED = 8,
    SAVEGAME_NO_SPACE = 10,
    SAVEGAME_FOLDER_MISSING = 11,
    SAVEGAME_SELECT_FAILED = 12,
    SAVEGAME_CREATE_FAILED = 15,
    SAVEGAME_FOLDER_EXISTS = 16,
    SAVEGAME_DELETE_FAILED = 17,
    SAVEGAME_UNUSABLE = 18,     // missing, short, damaged, or another version or folder kind
    SAVEGAME_CHECKSUM_FAILED = 20,
    SAVEGAME_WALK_END = 21,     // internal end of a folder walk; also a later signature word differs
    SAVEGAME_SIGNATURE_FIRST_WORD = 22,
};
constexpr int SAVEGAME_SIGNATURE_LATER_WORD = 21;

// Save kinds (the index selects the file-name prefix).
enum SaveKind {
    SAVEKIND_SETTINGS = 0,
    SAVEKIND_SAVEINFO = 1,
    SAVEKIND_PROFILES = 2,
    SAVEKIND_TOURNAMENTS = 3,
    SAVEKIND_CUSTOM_SQUAD = 4,
    SAVEKIND_CUSTOM_SQUAD_RESERVED = 5,
    SAVEKIND_DATA_EDIT = 6,
    SAVEKIND_REPLAYS = 7,
    SAVEKIND_NONE = 8,
};
constexpr int SAVEKIND_COUNT = 8;

// Folder kinds.
enum SaveFolderKind { SAVEFOLDER_REPLAY = 0, SAVEFOLDER_MAIN = 1, SAVEFOLDER_UNSET = 2 };

// Devices: 0..7 memory-unit port x 2 + slot, 8 the hard disk, 9 none.
constexpr int32_t SAVEGAME_DEVICE_HARD_DISK = 8;
constexpr int32_t SAVEGAME_DEVICE_NONE = 9;
constexpr int32_t SAVEGAME_DEVICE_COUNT = 9;

constexpr int SAVEGAME_NAME_SIZE = 260;
constexpr uint32_t SAVEGAME_HEADER_BYTES = 36;
constexpr uint32_t SAVEGAME_UNIT_BYTES = 4096;
constexpr const char *SAVEGAME_MAIN_FOLDER_NAME = "Main Game Save";
constexpr int32_t SAVEGAME_FOLDER_KB_REPLAY = 384;
constexpr int32_t SAVEGAME_FOLDER_KB_MAIN = 1520;
constexpr int SAVEGAME_TOURNAMENT_SLOTS = 11;
constexpr int SAVEGAME_RESERVED_SQUAD_FILES = 4;
constexpr int SAVEGAME_LIST_CAPACITY = 8;
constexpr int SAVEGAME_LANGUAGE_NAMES = 7;
constexpr int SAVEGAME_DEFAULT_NAME_SIZE = 32;

// Payload bytes of each kind (0 for the kind that is never written).
constexpr uint32_t SAVEGAME_PAYLOAD_BYTES[SAVEKIND_COUNT] = {1868, 3312, 0, 82848, 18960, 18960, 223240, 319232};
// Files of each kind that a folder check reads.
constexpr int SAVEGAME_FILES_PER_KIND[SAVEKIND_COUNT] = {0, 0, 0, 11, 1, 4, 0, 0};

// SaveInfoRecord: payload of kind 1, little-endian, offsets from its start.
constexpr uint32_t SAVEINFO_BYTES = 3312;
constexpr uint32_t SAVEINFO_VERSION = 0;
constexpr uint32_t SAVEINFO_COMPLETE = 4;
constexpr uint32_t SAVEINFO_LATEST_KIND = 8;
constexpr uint32_t SAVEINFO_FOLDER_KIND = 12;
constexpr uint32_t SAVEINFO_TOURNAMENT_SLOTS = 16;   // 11 x 100 bytes
constexpr uint32_t SAVEINFO_TOURNAMENT_SLOT_BYTES = 100;
constexpr uint32_t SAVEINFO_SLOT_COUNT_WORD = 2904; // 11 in a main game folder
constexpr uint32_t SAVEINFO_REPLAY_HEADER = 2912;   // 320 bytes
constexpr uint32_t SAVEINFO_REPLAY_HEADER_BYTES = 320;
constexpr uint32_t SAVEINFO_FLAGS = 3232;           // 64 bytes
constexpr uint32_t SAVEINFO_FLAGS_BYTES = 64;
// Texts of 32 characters inside the record, each zero-terminated: the
// tournament slot entries' competition and club names, and the replay
// header's replay, home and away names.
constexpr uint32_t SAVEINFO_TEXT_BYTES = 32;
constexpr uint32_t SAVEINFO_SLOT_COMPETITION_NAME = 28;
constexpr uint32_t SAVEINFO_SLOT_CLUB_NAME = 64;
constexpr uint32_t SAVEINFO_REPLAY_NAME = 0;
constexpr uint32_t SAVEINFO_REPLAY_HOME_NAME = 72;
constexpr uint32_t SAVEINFO_REPLAY_AWAY_NAME = 104;
// 0 when every text of a SaveInfo payload is terminated.
int SaveGame_CheckSaveInfo(const uint8_t *payload, uint32_t size);
struct SaveInfoRecord {
    uint8_t bytes[SAVEINFO_BYTES];
};
static_assert(sizeof(SaveInfoRecord) == 3312);

// A block whose size plus the 36-byte file header fills whole 4096-byte
// units; the payload is the start of the block. Copied freely: the block
// belongs to whoever allocated it.
struct SaveBuffer {
    int32_t valid;
    uint8_t *block;
    uint32_t blockSize;
    uint8_t *payload;
    uint32_t payloadSize;
};

// Why the last read or folder check ended in 18.
enum SaveUnusableReason {
    SAVEREASON_NONE = 0,
    SAVEREASON_MISSING = 1,      // no such file, or it would not open
    SAVEREASON_SHORT = 2,        // shorter than its header or than its kind's length
    SAVEREASON_LENGTH = 3,       // the header's length differs from the file
    SAVEREASON_SIGNATURE = 4,    // the signature differs
    SAVEREASON_CONTENT = 5,      // counts or indices of the payload out of range
    SAVEREASON_VERSION = 6,      // the folder belongs to another version
    SAVEREASON_FOLDER_KIND = 7,  // the folder is of the other kind
};

// A request that names one file; owned by the caller.
struct SaveSlot {
    int32_t saveKind;
    int32_t folderKind;
    int32_t device;
    char folderName[SAVEGAME_NAME_SIZE];
    int32_t corrupt;
    char extraName[2][SAVEGAME_NAME_SIZE];
    int32_t slotNumber;
    SaveBuffer buffer;
    int32_t reason; // SaveUnusableReason, kept in the last slot
};

// A request for a message; owned by the caller.
struct SaveMessage {
    int32_t messageId; // 0..68; 69: textKey is used directly
    const char *textKey;
    int32_t device;
    int32_t sizeKb;    // 22 bits used
    int16_t numbers[2];
    int32_t folderKindWord; // for "_A": 0 replay, 1 main game data, 2 none
    int32_t saveKind;       // for "_F"
};
constexpr int32_t SAVEMESSAGE_DIRECT = 69;
constexpr int32_t SAVEMESSAGE_COUNT = 69;
constexpr int32_t SAVEMESSAGE_FIRST_POPUP = 27;
constexpr int32_t SAVEMESSAGE_AUTOLOADED = 27;
constexpr int32_t SAVEMESSAGE_CONTROLLER_OUT = 49;
constexpr int32_t SAVEMESSAGE_SPACE_AT_STARTUP = 62;
// Popup kinds of the save flow.
enum SavePopupKind { SAVEPOPUP_MESSAGE = 0, SAVEPOPUP_YES_NO = 1, SAVEPOPUP_AUTOLOADED = 3 };

// The folder request of SaveGame_CreateFolder.
struct SaveFolderRequest {
    int32_t folderKind;
    char name[SAVEGAME_NAME_SIZE]; // wanted; receives the created folder's name
    int32_t device;
};

// Free space of a device.
struct SaveSpace {
    int32_t state;
    char path[SAVEGAME_NAME_SIZE];
    uint64_t freeBytes;
};

// One list of SaveGame_ListSlots (index = folder kind).
struct SaveFolderList {
    int32_t count;
    struct {
        char name[SAVEGAME_NAME_SIZE];
        int32_t corrupt;
    } entries[SAVEGAME_LIST_CAPACITY];
};

// What the save layer calls above its floor; installed by the front end.
// Any entry may be null.
struct SaveGameHooks {
    // One step while waiting for the save worker (progress popup, a frame of
    // the render-while-loading state).
    void (*waitStep)();
    // Shows the three lines as a popup of the given kind; closes it at once
    // when `close` is set. Returns the popup's answer (0, 1 or 2 for yes/no).
    int (*popup)(int kind, const char *const lines[3], int close);
    // Runs the progress popup to its end: 0, or 4 when the device was lost.
    int (*runProgress)();
    void (*closePopup)();
    void (*stepProgress)();
    // Resets the save flow's popup state.
    void (*resetPopups)();
    // One controller update at the end of a folder walk.
    void (*updateControllers)();
};
void SaveGame_SetHooks(const SaveGameHooks *hooks);

// Checks a payload of a kind after its signature passed (counts, indices,
// terminated names): 0 when usable. One per kind; null restores the kind's
// own check (the tournament record's counts and indices for kind 3).
typedef int (*SaveGamePayloadCheck)(const uint8_t *payload, uint32_t size);
void SaveGame_SetPayloadCheck(int kind, SaveGamePayloadCheck check);

// How long a wait for the save worker may take before it fails with 7.
void SaveGame_SetWaitTimeoutMs(uint32_t ms);

// ---- lifecycle and settings ----
// At start-up: value -1, active, then "warn"/"warn" of the developer settings.
void SaveGame_InitWarn();
void SaveGame_ReadWarn();
int32_t SaveGame_GetWarn();
// Returns the previous value.
int32_t SaveGame_SetWarn(int32_t value);
int SaveGame_IsActive();
void SaveGame_ClearActive();
const char *SaveGame_GetWarnKey();
// Resets the last slot and the waiting flag, fills the default folder names,
// resets the save flow's popups. The game does not call it.
void SaveGame_Init();
void SaveGame_Shutdown();
// Fills every supported language's default folder name with "Main Game Save".
void SaveGame_SetDefaultNames();
// The default folder name of a language ("" when unfilled or out of range).
const char *SaveGame_GetDefaultName(int language);

// ---- buffers ----
// The block size of a payload: n = payload + 36 rounded up to a multiple of
// 4096, minus 36.
uint32_t SaveGame_GetBlockSize(uint32_t payloadSize);
// Allocates a zeroed block for the payload; 0, or 10 when the arena has no
// room (the buffer is then left all zero).
int SaveGame_AllocBuffer(SaveBuffer *buffer, uint32_t payloadSize);
// Frees a valid buffer's block and clears the record.
void SaveGame_FreeBuffer(SaveBuffer *buffer);
int SaveGame_IsBufferValid(const SaveBuffer *buffer);
uint8_t *SaveGame_GetBufferData(const SaveBuffer *buffer);
uint32_t SaveGame_GetBufferSize(const SaveBuffer *buffer);
// Copies the source's payload size of bytes (at most the destination's
// block) into the destination's payload.
void SaveGame_CopyBufferData(const SaveBuffer *source, SaveBuffer *destination);
// Allocates a buffer of the source's payload size and copies the payload.
int SaveGame_CloneBuffer(SaveBuffer *destination, const SaveBuffer *source);

// ---- files and folders ----
void SaveGame_ResetSlot(SaveSlot *slot);
// "<prefix><slot>.dat"; empty for a kind outside 0..7. Always 0.
int SaveGame_MakeFileName(const SaveSlot *slot, char *out);
// Writes the slot's buffer (zeroFill 0) or byteCount / block size zeroed
// files with digits 0, 1, ... (zeroFill 1) into the device's current folder.
int SaveGame_Write(const SaveSlot *slot, int skipFolderCheck, SaveMessage *message, int zeroFill, uint32_t byteCount);
// Reads the slot's file into its buffer. Everything is checked in a scratch
// block first: on any failure the buffer is unchanged.
int SaveGame_Read(SaveSlot *slot, int skipFolderCheck, SaveMessage *message);
// Checks the slot's file as SaveGame_Read does (same results and reasons)
// without handing its contents over: only the buffer's sizes are used, its
// block may be null and is never written.
int SaveGame_Check(SaveSlot *slot, int skipFolderCheck);
// Finds, selects and checks the slot's folder by its SaveInfo.
int SaveGame_ValidateFolder(const SaveSlot *slot);
int SaveGame_CreateFolder(SaveFolderRequest *request, SaveMessage *message, SaveInfoRecord *outInfo);
// Deletes the save-root folder of exactly the slot's folder name, with its
// contents: 0, 17 not there or not deleted (also an empty or unsafe name),
// 12 when the root cannot be selected.
int SaveGame_DeleteFolder(const SaveSlot *slot);
// Walks every folder under the save root into lists[0] (replay folders)
// and lists[1] (the main game folder).
int SaveGame_ListSlots(int32_t device, SaveFolderList lists[2], SaveMessage *message);
void SaveGame_GetLastSlot(SaveSlot *out);

// ---- signature steps ----
struct SaveSignature {
    uint32_t crc;
    uint8_t bytes[32];
};
int SaveGame_SignatureBegin(SaveSignature *signature);
int SaveGame_SignatureAdd(SaveSignature *signature, const void *data, uint32_t length);
int SaveGame_SignatureEnd(SaveSignature *signature);
// 0 equal, 22 first word differs, 21 a later word differs.
int SaveGame_SignatureCompare(const SaveSignature *a, const SaveSignature *b);
// The signature of a block as the file header stores it.
uint32_t SaveGame_BlockSignature(const uint8_t *block, uint32_t blockSize);

// ---- devices and space ----
// 0 ready, 4 no such device, 2 or 1 otherwise.
int SaveGame_GetDeviceState(int32_t device);
int SaveGame_GetFreeSpace(int32_t device, SaveSpace *out);
// direction 0 next, else previous, over 0..8 wrapping.
int SaveGame_CycleDevice(int direction, int32_t *device, SaveSpace *out);
int32_t SaveGame_GetFolderSizeKb(int32_t folderKind);

// ---- messages ----
void SaveGame_InitMessage(SaveMessage *message);
// Line `line` (0..2) of the message's text, codes replaced; always
// terminated. 0, or 6 for a bad request.
int SaveGame_FormatMessage(const SaveMessage *message, int line, char *out, int size);
// The KB a message reports: the folder size, 0 when the device is not
// ready, or the KB still missing when the device has less.
int32_t SaveGame_GetMissingKb(const SaveMessage *message);
int SaveGame_ShowMessage(SaveMessage *message, int close);
int SaveGame_AskYesNo(SaveMessage *message, int32_t *outAnswer);
int SaveGame_FormatDeviceText(int32_t device, char *out, int size);
int SaveGame_PopupControl(int operation);
void SaveGame_StepProgress();
const char *SaveGame_GetKindText(int kind);
const char *SaveGame_GetDeviceText(int index);
// Cuts a text longer than width - 2 characters at width with "..".
void SaveGame_FitText(char *text, int width);
// The three lines of the latest SaveGame_ShowMessage.
const char *SaveGame_GetMessageLine(int line);
