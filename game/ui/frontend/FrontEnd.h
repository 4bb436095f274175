// The front-end manager: starts the script-described front end (the
// interpreter lives only during the start), steps it at a fixed 1/60 s a
// frame, routes controller, keyboard and mouse input to the current screen,
// keeps the typed characters for text entry, the choices for the next match
// and the current menu section with its colours.
#pragma once
#include <cstdint>

struct SaveBuffer;
struct SquadPick;

constexpr int FRONTEND_CHAR_RING = 128;
constexpr int FRONTEND_SECTIONS = 12;
constexpr int FRONTEND_NO_SECTION = 11;
constexpr float FRONTEND_STEP = 1.0f / 60.0f;
// The data editor's working record.
constexpr uint32_t FRONTEND_DATAEDIT_BYTES = 223240;

struct FrontEndHumanSlot {
    int32_t port; // 0 to 3, -1 none
    int32_t unused;
    int32_t arrowMode;
};

struct FrontEndSide {
    int32_t team;
    uint8_t control;
    uint8_t pad[3];
    FrontEndHumanSlot slots[2];
};

// The choices for the next match; screens index it as 32-bit words.
struct FrontEndMatchChoices {
    FrontEndSide sides[2];
    int32_t homeKit;
    int32_t awayKit;
    int32_t pitch;
    int32_t timeOfDay;
    int32_t matchLength;
    int32_t stadium;
    int32_t extraTime;
    int32_t surface;
    int32_t ball;
    int32_t portConfig[4];
    int32_t scoreEntryWord;
    SquadPick *picks[3];
};

// Life cycle. A second Init while running only brings the start screen back.
void FrontEnd_Init();
void FrontEnd_Update();
// Clears depth, draws every visible screen blended over what is there with
// Z writes off, then puts the four render states back.
void FrontEnd_Render();
void FrontEnd_Shutdown();
// Clears the current viewport's depth (and stencil).
void FrontEnd_ClearDepth();
int FrontEnd_IsRunning();
// The start's script globals: SCREENWIDTH 640, SCREENHEIGHT 512, PLATFORM.
void FrontEnd_SetScriptGlobals();
// Bytes of the interpreter's arena the last start used (before it closed).
uint32_t FrontEnd_GetScriptBytes();
// The input pass of a front-end step.
void FrontEnd_ReadInput();
// The screen input code for a menu action (0 to 22); -1 for none.
int FrontEnd_MapMenuAction(int menuAction);
int FrontEnd_IsTextEditing();
void FrontEnd_SetTextEditing(int on);
int FrontEnd_IsKeyboardNavigation();
bool FrontEnd_IsNavigationKeyActive();
bool FrontEnd_IsPadActive();

// Typed characters: a ring of the 128 newest, taken oldest first.
void FrontEnd_PushChar(int character);
// False when the ring is empty; else the oldest character kept.
bool FrontEnd_PopChar(char *out);
void FrontEnd_ClearChars();

// Match choices. Sides are 0 and 1, slots 0 and 1, ports 0 to 3 (or -1 for
// none); a setter given anything else changes nothing, a getter answers -1.
FrontEndMatchChoices *FrontEnd_GetSideChoices();
void FrontEnd_SetSideTeam(int side, int32_t clubId);
int32_t FrontEnd_GetSideTeam(int side);
void FrontEnd_SetSideControl(int side, int value);
int FrontEnd_GetSideControl(int side);
void FrontEnd_SetSidePlayerPort(int side, int slot, int port);
int FrontEnd_GetSidePlayerPort(int side, int slot);
void FrontEnd_SetSideArrowMode(int side, int slot, int mode);
void FrontEnd_SetHomeKit(int v);
void FrontEnd_SetAwayKit(int v);
void FrontEnd_SetPitch(int v);
void FrontEnd_SetTimeOfDay(int v);
void FrontEnd_SetMatchLength(int v);
void FrontEnd_SetStadium(int v);
void FrontEnd_SetExtraTime(int v);
void FrontEnd_SetSurface(int v);
void FrontEnd_SetBall(int v);
// Arms the score-entry path with the competition's display word: the next
// match launch opens the score-entry screen instead of the match.
void FrontEnd_SetScoreEntryWord(int32_t value);
int FrontEnd_IsScoreEntryArmed();
// The score-entry path is done (the result shown, or the screen left).
void FrontEnd_DisarmScoreEntry();
void FrontEnd_SetPortControllerConfig(int config, int port);
// Creates the squad pickers of sides 0 and 1 (the menu's start-up).
void FrontEnd_CreateSquadPicks();
// Picker 0, 1 or 2; null otherwise or before they were created.
SquadPick *FrontEnd_GetSquadPick(int index);
SquadPick *FrontEnd_SetExtraSquadPick(SquadPick *pick);
void FrontEnd_FreeSquadPicks();
// Assigns the side's human ports in the match information; the side number
// when the side has no human port, else -1.
int FrontEnd_ApplyPortAssignments(int side);
// Turns the choices into the match set-up and starts the match load; -1
// (reported, nothing changed) when there is no next user round.
int FrontEnd_LaunchMatch();

// Menu sections and their colours.
int FrontEnd_SetMenuSection(int section);
int FrontEnd_GetMenuSection();
const char *FrontEnd_GetSectionArchive();
uint32_t FrontEnd_GetMenuColour();
uint32_t FrontEnd_GetMenuColour1();
uint32_t FrontEnd_GetMenuColour2();
uint32_t FrontEnd_GetMenuColour3();
uint32_t FrontEnd_GetSectionColour(int section, int n);
// Reads the section colours from the script globals (missing ones are 0).
void FrontEnd_LoadMenuColours();
// {r, g, b, a} (each clamped to 0..1) of the global array packed as ARGB.
uint32_t FrontEnd_ReadColour(const char *name);

// Orders two records whose first word is a club id by the clubs' names
// (ignoring case); 0 when either id is -1.
int FrontEnd_CompareClubNames(const void *a, const void *b);
// A stand-alone friendly, club 6144 v 6176, set up without any screen.
void FrontEnd_PrepareDefaultFriendly();

// The player preview, started with the front end and stopped by a launch.
void FrontEnd_StartPreview();
void FrontEnd_StopPreview();

// The data editor's working copy, allocated by the front end's start.
SaveBuffer *FrontEnd_GetDataEditBuffer();
void FrontEnd_FreeDataEditBuffer();
// Null when the buffer is not allocated.
uint8_t *FrontEnd_GetDataEditPayload();
// Replaces the competition table's name keys by their texts (FRONTEND, then
// PLATFORM, each with the GLOBAL fall-back; "!!String Not Found!!" when
// neither has a non-empty text), then refills the data editor's working copy.
void FrontEnd_LocaliseCompetitionNames();
// Fill the working copy from the database and write it back (nothing
// without the buffer).
void FrontEnd_LoadDataEdit();
void FrontEnd_ApplyDataEdit();

// Reads a plain file ("%s%s") or a member of the open archive whole into a
// block from the top of the engine heap; null on failure. Caller frees.
void *FrontEnd_LoadFile(const char *prefix, const char *name, uint32_t *outSize, int fromArchive);
void *FrontEnd_LoadArchiveEntry(int32_t index, uint32_t *outSize);

// The front end's resources' lookup table (nothing is kept in it).
void FrontEnd_FreeResourceTable();

// ---- rewards: what a competition unlocks and how far the player got
enum FrontEndRewardKind : int32_t {
    REWARD_SHIRT = 0,
    REWARD_SHORTS = 1,
    REWARD_BOOTS = 2,
    REWARD_PITCH = 3,
    REWARD_BALL = 4,
    REWARD_HAIRSTYLE = 5,
    REWARD_PLAYER = 6,
    REWARD_NONE = 7,
};
// What the selection word 0 says was chosen.
enum FrontEndRewardSelection : int32_t {
    REWARDSEL_GROUP = 0,  // a first-list entry of a group
    REWARDSEL_TOP = 1,    // a top entry
    REWARDSEL_PLAYER = 2, // a second-list entry of a group
    REWARDSEL_NONE = 3,
};
constexpr int FRONTEND_UNLOCK_WORDS = 7;
constexpr int FRONTEND_PROGRESS_WORDS = 276;

uint8_t *FrontEnd_GetUnlockBlock();
uint8_t *FrontEnd_GetProgressBlock();
uint8_t *FrontEnd_GetCompsTable();
// Selection none and every progress word 0.
void FrontEnd_ResetRewards();
void FrontEnd_UnlockAll();
void FrontEnd_SelectTopReward(int index);
void FrontEnd_SelectGroupReward(int group, int index);
void FrontEnd_SelectPlayerReward(int group, int index, int sub);
// Top entries first, then every group's first list; nothing when absent.
void FrontEnd_SelectRewardByKey(int32_t key);
void FrontEnd_SelectPlayerRewardByKey(int32_t key, int sub);
int FrontEnd_IsPlayerRewardKey(int32_t key);
int32_t FrontEnd_GetRewardKind();
// -1 without a selection.
int32_t FrontEnd_GetRewardKey();
int32_t FrontEnd_GetRewardValue();
void FrontEnd_SetRewardValue(int32_t value);
// "%s_%d" of the kind's name and the entry's number ("BALL_3"), in one
// shared buffer replaced by the next call; null when absent.
const char *FrontEnd_GetRewardNameByKey(int32_t key);
const char *FrontEnd_GetRewardName(int index, int entry, int top);
// The reward kind of the top or first-list entry with the key; REWARD_NONE
// when absent or when its kind is outside the known kinds.
int32_t FrontEnd_GetRewardKindByKey(int32_t key);
// The unlock number of the top or first-list entry with the key and whether
// its progress word is set; 0 when no entry has the key (outputs untouched).
int FrontEnd_GetRewardUnlockByKey(int32_t key, int32_t *number, int32_t *unlocked);
// A second-list selection's player reward byte and word; else 255 and -1.
void FrontEnd_GetPlayerRewardInfo(uint8_t *rewardByte, int32_t *rewardWord);
void FrontEnd_SaveRewardRecord(const int32_t words[3]);
// {-1, -1, -1} when the settings are not loaded.
void FrontEnd_LoadRewardRecord(int32_t out[3]);

// A player preview row's own render set-up before the head is drawn: the
// rows have none yet, so nothing happens.
void FrontEnd_PreviewRowPrepare(int row);
// Nonzero when the row wants the hair drawn again by itself: no row does.
int FrontEnd_PreviewRowHairPass(int row);
