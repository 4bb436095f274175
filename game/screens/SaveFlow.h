// The save and load flow: every save and load the player starts from the
// front end, the in-match replay controls or start-up. A screen states its
// request (load or save, save kind, folder kind, team slot, what to run when
// done); the flow shows the storage-device page and the slot page (layout
// context 3), asks its questions in modal popups, performs the reads and
// writes through the save layer in a fixed order, shows the result and
// returns to the screen that started it. It also holds the in-memory copy of
// the main game folder's SaveInfo record for the whole run of the program.
#pragma once
#include "game/data/SaveGame.h"

#include <cstdint>

// ---- request values
constexpr int SAVEFLOW_SAVE = 0;
constexpr int SAVEFLOW_LOAD = 1;
// Return modes: what "back" on the device page does.
enum SaveFlowReturnMode : int {
    SAVEFLOW_RETURN_CALLER = 0,
    SAVEFLOW_RETURN_HIDE_AND_RETURN = 1,
    SAVEFLOW_RETURN_IN_MATCH = 2,
    SAVEFLOW_RETURN_REPLAY_SAVE = 3,
    SAVEFLOW_RETURN_IN_MATCH_OTHER = 4,
    SAVEFLOW_RETURN_REPLAY_LOAD = 5,
    SAVEFLOW_RETURN_NOTHING = 6,
    SAVEFLOW_RETURN_MATCH_HANDBACK = 7,
    SAVEFLOW_RETURN_HIDE = 8,
};
// Team slot codes: none, then custom team slots 0..3 (a custom-team career).
constexpr int SAVEFLOW_TEAM_NONE = 2;
constexpr int SAVEFLOW_TEAM_CUSTOM_FIRST = 3;
constexpr int SAVEFLOW_TEAM_CUSTOM_LAST = 6;
constexpr int SAVEFLOW_GROUP_NONE = 8;
constexpr int SAVEFLOW_CUSTOM_SLOTS = 4;
// Tournament slots 7..10 belong to custom slots 0..3.
constexpr int SAVEFLOW_CAREER_SLOT_BASE = 7;
constexpr int SAVEFLOW_PLAYER_SLOTS = 7;
constexpr int SAVEFLOW_REPLAY_ROWS = 8;
constexpr int SAVEFLOW_TEXT_LINE = 256;

// Flow results beyond the save layer's codes.
constexpr int SAVEFLOW_DECLINED = 23;
// The device's own code for a card that needs formatting (the save layer
// passes it on unnamed).
constexpr int SAVEFLOW_DEVICE_UNFORMATTED = 3;

// ---- SaveInfo fields the flow keeps (offsets from the payload start)
constexpr uint32_t SAVEINFO_CUSTOM_SAVED = 3232;   // 4 ints
constexpr uint32_t SAVEINFO_CAREER_SAVED = 3248;   // 4 ints
constexpr uint32_t SAVEINFO_SETTINGS_SAVED = 3264;
constexpr uint32_t SAVEINFO_EDITED_SAVED = 3268;
constexpr uint32_t SAVEINFO_CUSTOM_TIME = 3272;    // 6 ints
// Tournament slot entry (100 bytes).
constexpr uint32_t SLOTENTRY_DATE = 0;             // day, month, year, hour, minute, second
constexpr uint32_t SLOTENTRY_PACKED = 24;
constexpr uint32_t SLOTENTRY_NAME = 28;            // char[32]
constexpr uint32_t SLOTENTRY_CLUB = 60;
constexpr uint32_t SLOTENTRY_CLUB_NAME = 64;       // char[32]
constexpr uint32_t SLOTENTRY_POSITION = 96;
// Packed word fields.
constexpr uint32_t SLOTPACK_KIND_SHIFT = 0, SLOTPACK_KIND_MASK = 0xF;
constexpr uint32_t SLOTPACK_SKILL_SHIFT = 4, SLOTPACK_SKILL_MASK = 0xF;
constexpr uint32_t SLOTPACK_HUMANS_SHIFT = 8, SLOTPACK_HUMANS_MASK = 0x1F;
constexpr uint32_t SLOTPACK_PLAYED_SHIFT = 13, SLOTPACK_PLAYED_MASK = 0x3F;
constexpr uint32_t SLOTPACK_ROUND_SHIFT = 19, SLOTPACK_ROUND_MASK = 0x7;
constexpr uint32_t SLOTPACK_USED = 1u << 22;
// Round types of a slot entry.
enum SaveRoundType : int {
    SAVEROUND_GROUP = 0,
    SAVEROUND_LEAGUE = 1,
    SAVEROUND_FIRST = 2,
    SAVEROUND_SECOND = 3,
    SAVEROUND_QUARTER = 4,
    SAVEROUND_SEMI = 5,
    SAVEROUND_FINAL = 6,
    SAVEROUND_PLAYED = 7,
};
// Competition kinds the texts tell apart.
constexpr int SAVEFLOW_KIND_FRIENDLY = 0;
constexpr int SAVEFLOW_KIND_LEAGUE = 2;
constexpr int SAVEFLOW_KIND_CUP = 3;
constexpr int SAVEFLOW_KIND_SEASON = 4;
constexpr int SAVEFLOW_KIND_SUPERLEAGUE = 5;
constexpr int SAVEFLOW_KIND_NONE = 8;
constexpr int SAVEFLOW_POSITIONS = 25;

// Replay header (320 bytes at +2912 of a replay folder's SaveInfo).
constexpr uint32_t REPLAYHDR_NAME = 0;
constexpr uint32_t REPLAYHDR_DATE = 32;
constexpr uint32_t REPLAYHDR_SCORER = 56;
constexpr uint32_t REPLAYHDR_GOAL_TIME = 60;
constexpr uint32_t REPLAYHDR_HOME_CLUB = 64;
constexpr uint32_t REPLAYHDR_AWAY_CLUB = 68;
constexpr uint32_t REPLAYHDR_HOME_NAME = 72;
constexpr uint32_t REPLAYHDR_AWAY_NAME = 104;
constexpr uint32_t REPLAYHDR_HOME_GOALS = 136;
constexpr uint32_t REPLAYHDR_AWAY_GOALS = 140;
constexpr uint32_t REPLAYHDR_HOME_AGG = 144;
constexpr uint32_t REPLAYHDR_AWAY_AGG = 148;
constexpr uint32_t REPLAYHDR_DISTANCE = 152;
constexpr uint32_t REPLAYHDR_SPEED = 176;
constexpr uint32_t REPLAYHDR_STADIUM = 180;
constexpr uint32_t REPLAYHDR_WEATHER = 184;
constexpr uint32_t REPLAYHDR_TIME_OF_DAY = 188;
constexpr uint32_t REPLAYHDR_PLAYERS = 192;         // 2 x 16 ints

// Message ids of the save layer that the flow names.
enum SaveFlowMessage : int {
    SAVEMSG_SAVING_SETTINGS = 3,
    SAVEMSG_SAVING_TOURNAMENT = 5,
    SAVEMSG_SAVING_DATAEDIT = 6,
    SAVEMSG_SAVING_REPLAY = 7,
    SAVEMSG_SAVING_CUSTOM = 11,
    SAVEMSG_DELETING_CUSTOM = 12,
    SAVEMSG_LOADING_GAME = 13,
    SAVEMSG_LOADING_TOURNAMENT = 15,
    SAVEMSG_LOADING_REPLAY = 17,
    SAVEMSG_LOADING_CUSTOM = 21,
    SAVEMSG_CHECKING_MAIN = 23,
    SAVEMSG_CHECKING_ALL = 24,
    SAVEMSG_CHECKING_REPLAY = 25,
    SAVEMSG_DELETING_CORRUPT = 26,
    SAVEMSG_SAVED = 28,
    SAVEMSG_LOADED = 29,
    SAVEMSG_NO_SAVE = 33,
    SAVEMSG_CREATE_FAILED = 35,
    SAVEMSG_FORMAT_FAILED = 37,
    SAVEMSG_NO_SPACE = 42,
    SAVEMSG_WHICH_SAVE = 44,
    SAVEMSG_CORRUPT_DELETED = 48,
    SAVEMSG_LOAD_FAILED = 50,
    SAVEMSG_SAVE_FAILED = 51,
    SAVEMSG_CHECK_FAILED = 52,
    SAVEMSG_DELETE_FAILED = 53,
    SAVEMSG_DELETED = 54,
    SAVEMSG_ASK_CREATE = 55,
    SAVEMSG_ASK_OVERWRITE = 58,
    SAVEMSG_ASK_OVERWRITE_SETTINGS = 59,
    SAVEMSG_ASK_NO_DEVICE = 60,
    SAVEMSG_ASK_LOAD_FAILED = 64,
    SAVEMSG_ASK_DELETE_CORRUPT = 65,
    SAVEMSG_OLD_VERSION = 69, // shown by key: a save of another version
};

// Popups of the flow.
enum SaveFlowPopupType : int {
    SAVEFLOW_POPUP_OK = 0,
    SAVEFLOW_POPUP_YES_NO = 1,
    SAVEFLOW_POPUP_PROGRESS = 2,
    SAVEFLOW_POPUP_PLAIN = 3,
};
enum SaveFlowPopupState : int {
    SAVEFLOW_POPUPSTATE_OPEN = 1,
    SAVEFLOW_POPUPSTATE_CLOSING = 2,
    SAVEFLOW_POPUPSTATE_CLOSED = 3,
};
constexpr int SAVEFLOW_POPUPID_OK = 30;
constexpr int SAVEFLOW_POPUPID_YES_NO = 31;
constexpr int SAVEFLOW_POPUPID_PROGRESS = 32;
constexpr int SAVEFLOW_POPUPID_PLAIN = 33;
constexpr int SAVEFLOW_POPUPID_AUTOSAVE = 41;
// Yes/no answers.
constexpr int SAVEFLOW_ANSWER_YES = 0;
constexpr int SAVEFLOW_ANSWER_NO = 1;
constexpr int SAVEFLOW_ANSWER_LOST = 2;
constexpr int SAVEFLOW_PLAIN_PASSES = 100;
constexpr float SAVEFLOW_PROGRESS_WIDTH = 506.0f;

// Layout keys of the flow's pages (context 3).
constexpr int SAVEFLOW_CONTEXT = 3;
constexpr int SAVEFLOW_SCENE = 3; // the layout file's scene with both pages
constexpr int SAVEFLOW_LAYER_SLOTS = 2;
constexpr int SAVEFLOW_LAYER_DEVICE = 3;
constexpr int SAVEFLOW_LAYER_MATCH = 15;
constexpr int32_t SAVEFLOW_ITEM_DEVICE = 40110;
constexpr int32_t SAVEFLOW_ITEM_LIST = 40000;
constexpr int32_t SAVEFLOW_TEXT_DEVICE_TITLE = 10552;
constexpr int32_t SAVEFLOW_TEXT_DEVICE = 10551;
constexpr int32_t SAVEFLOW_TEXT_PAGE_TITLE = 10543;
constexpr int32_t SAVEFLOW_TEXT_SUBTITLE = 10000;
constexpr int32_t SAVEFLOW_TEXT_NAMES = 10001;
constexpr int32_t SAVEFLOW_TEXT_DATES = 10002;
constexpr int32_t SAVEFLOW_TEXT_LABELS = 10003;
constexpr int32_t SAVEFLOW_TEXT_VALUES = 10004;
constexpr int32_t SAVEFLOW_TEXT_POPUP_FIRST = 10009;
constexpr int32_t SAVEFLOW_TEXT_POPUP_LAST = 10018;
constexpr int32_t SAVEFLOW_TEXT_LOADING = 952;
constexpr int32_t SAVEFLOW_SPRITE_REPLAY_FIRST = 22530;
constexpr int32_t SAVEFLOW_SPRITE_COMP_FIRST = 20014;
constexpr int SAVEFLOW_DETAIL_SPRITES = 5;
constexpr int SAVEFLOW_DETAIL_ROWS = 7;
// Polling periods of the device pages, in frames.
constexpr int SAVEFLOW_POLL_ABSENT = 10;
constexpr int SAVEFLOW_POLL_PRESENT = 5;
// Free-space status of a device.
constexpr int SAVEFLOW_DEVICE_PRESENT = 0;
constexpr int SAVEFLOW_DEVICE_ABSENT = 2;

// Called after a successful operation: (device, the folder listing, 0).
typedef void (*SaveFlowDone)(int device, SaveFolderList *lists, int unused);
// A continuation run after a successful settings or edited-data save.
typedef void (*SaveFlowContinuation)();

// What the flow needs from above its floor, installed at start-up: one
// frame of the render-while-waiting state, and the match hand-back of a
// settings save after a match (return mode 7).
struct SaveFlowHooks {
    void (*frameStep)();
    void (*matchHandBack)();
};
void SaveFlow_SetHooks(const SaveFlowHooks *hooks);
// Installs the flow as the save layer's front end (popups, progress, waits).
void SaveFlow_Install();

// ---- request and main step
int SaveFlow_Start(int load, int returnMode, int saveKind, int folderKind, int teamSlotCode, SaveFlowDone onDone,
                   int group);
void SaveFlow_SetRequest(int load, int returnMode, int saveKind, int folderKind, int teamSlotCode, SaveFlowDone onDone,
                         int group, int selectedRow);
int SaveFlow_Run();
void SaveFlow_ShowDevicePage();
void SaveFlow_DeviceBack();
void SaveFlow_ShowLayer();
void SaveFlow_Leave();
void SaveFlow_SelectRow(int row);
int SaveFlow_GetSelectedRow();
int SaveFlow_ActivateRow();
void SaveFlow_PollDevice();
void SaveFlow_PollSlotPage();
int SaveFlow_HasOtherDevice();
int SaveFlow_GetDevice();
void SaveFlow_CycleDevice(int direction);
void SaveFlow_DrawSlotList();
void SaveFlow_DrawSlotInfo();

// ---- flags of the in-memory SaveInfo
void SaveFlow_SetCareerFlag(int teamSlotCode, int value);
int SaveFlow_GetCareerFlag(int customSlot);
uint8_t *SaveFlow_GetSaveInfo(); // the 3312-byte in-memory record
// Checks a SaveInfo payload before its fields are used: texts terminated,
// positions -1..24, replay player ids in range. 0 when usable.
int SaveFlow_CheckSaveInfo(const uint8_t *payload, uint32_t size);

// ---- popups
void SaveFlow_InitPopup();
int SaveFlow_ShowPopup(int type, const char *line1, const char *line2, const char *line3, int progressTotal);
int SaveFlow_ClosePopup();
int SaveFlow_StepProgress();
int SaveFlow_GetProgress();
int SaveFlow_GetPopupState();
int SaveFlow_GetPopupAnswer();
void SaveFlow_SetPopupAnswer(int answer);
const char *SaveFlow_GetPopupLine(int line);
int SaveFlow_CheckDevice();
// The same check without reading the pads first: for a screen's per-frame
// step, where a second read of the devices would take the menu's presses.
int SaveFlow_IsDeviceReady();

// ---- operations
void SaveFlow_SaveTournament();
void SaveFlow_LoadTournament();
void SaveFlow_SaveSettings(int device, SaveFlowContinuation continuation);
void SaveFlow_SaveDataEdit(int device, SaveFlowContinuation continuation);
// Custom teams: the selected custom team's save (the custom editors'
// on-done, back to career management after it; the Stay form returns to
// its caller), a custom slot's deletion (0..3) and the load of the saved
// custom teams with the settings.
void SaveFlow_SaveCustomTeam(int device);
void SaveFlow_SaveCustomTeamStay(int device);
void SaveFlow_DeleteCustomTeam(int slot);
void SaveFlow_LoadCustomTeams(int device);
// Run by the next load of the custom teams once it has read the SaveInfo
// record and the squads, before they replace what is in memory; a load that
// fails never runs it. Taken by that load whatever its outcome (null: none).
void SaveFlow_SetCustomLoadReset(SaveFlowContinuation reset);
// Clears the custom-career progress words of every country group of the
// settings' progress block.
void SaveFlow_ClearCareerProgress();
// Loads a team sheet for the side held in the request's team slot code; a
// failed load rebuilds the side's sheet automatically. In a match the
// side's line-up, takers and captain are kept through it.
void SaveFlow_LoadTeamSheet();
int SaveFlow_LoadGame(int device);
void SaveFlow_LoadGameHere();
void SaveFlow_LoadChosenGame(int device, SaveFolderList *lists, int unused);
void SaveFlow_AutoLoad();
int SaveFlow_CreateGameFolder(int device);
int SaveFlow_OfferNewGameFolder(int device);
int SaveFlow_VerifyGameFolder(int device, SaveSlot *slot);
int SaveFlow_OfferDeleteCorrupt(int message, int returnAfter);
void SaveFlow_KeepProgress();
uint8_t *SaveFlow_MergeProgress();
// Replays: the selected row's save and load, the way back to the replay
// list, the on-done of a replay load, and the venue and players of the
// replay being watched.
void SaveFlow_SaveReplay();
void SaveFlow_LoadReplay();
void SaveFlow_ReopenReplayLoad();
void SaveFlow_StartReplayMatch(int device, SaveFolderList *lists, int unused);
void SaveFlow_ApplyReplayTeams();
// Creates a replay folder titled "(<replay> n) <name>" for n = 1.. while the
// title is taken, up to 8; the slot receives the folder's name.
int SaveFlow_CreateReplayFolder(SaveSlot *slot, uint8_t *saveInfo, const char *name);
// The replay's name: "QA Replay" without a goal (goal time -1), else the
// scorer as "%c.%s %d" (initial, short name, shirt number) or "%s %d" when
// the first name is empty or starts with a space; accented letters folded.
void SaveFlow_MakeReplayName(int32_t goalTime, const char *firstName, const char *shortName, int32_t number,
                             char *out, int size);
constexpr int SAVEFLOW_REPLAY_TITLES = 8;

// The texts of a tournament slot entry for the list (name, date) and for the
// details (7 labels and values); exposed for the screens and tests.
void SaveFlow_FormatSlotName(const uint8_t *entry, char *name, int nameSize, char *date, int dateSize);
// Completion step of a replay save started from the match overlay; nothing
// to finish until the replay save screens are built.
void SaveFlow_ReplaySaveDone(int device, SaveFolderList *lists, int unused);
