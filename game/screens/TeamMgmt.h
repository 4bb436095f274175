// The in-game team-management state (game state 10): both sides of a match
// rework their team on one shared layout-menu page, each through six panels
// (line-up, formation, set plays, ready, order, menu) whose operations come
// from one table. It edits the match's team-management tables and, once the
// sides with a controller are ready, commits the result to the team sheets
// and the match. Nothing in play selects the state; the shell's game-state
// table registers it.
#pragma once
#include <cstdint>

constexpr int TEAMMGMT_GAME_STATE = 10;

enum TeamMgmtPanel {
    TEAMMGMT_PANEL_LINEUP = 0,
    TEAMMGMT_PANEL_FORMATION = 1,
    TEAMMGMT_PANEL_SET_PLAYS = 2,
    TEAMMGMT_PANEL_READY = 3,
    TEAMMGMT_PANEL_ORDER = 4,
    TEAMMGMT_PANEL_MENU = 5,
    TEAMMGMT_PANEL_NONE = 6,
};

// The menu panel's main page.
enum TeamMgmtMenuEntry {
    TEAMMGMT_MENU_LINEUP = 0,
    TEAMMGMT_MENU_FORMATION = 1,
    TEAMMGMT_MENU_CUSTOM = 2,
    TEAMMGMT_MENU_SET_PLAYS = 3,
    TEAMMGMT_MENU_POSITIONS = 4,
    TEAMMGMT_MENU_CAPTAIN = 5,
    TEAMMGMT_MENU_TAKERS = 6,
    TEAMMGMT_MENU_MARKING = 7,
    TEAMMGMT_MENU_CONFIRM = 8,
    TEAMMGMT_MENU_WARNING = 9,
    TEAMMGMT_MENU_READY = 10,
    TEAMMGMT_MENU_ENTRIES = 11,
};

// The side's sub-state inside the menu panel: the main page, or the page or
// list a main-page entry opened.
enum TeamMgmtSubState {
    TEAMMGMT_SUB_MAIN = 0,
    TEAMMGMT_SUB_CUSTOM = 2,
    TEAMMGMT_SUB_POSITIONS = 4,
    TEAMMGMT_SUB_CAPTAIN = 5,
    TEAMMGMT_SUB_TAKERS = 6,
    TEAMMGMT_SUB_MARKING = 7,
    TEAMMGMT_SUB_CONFIRM = 8,
    TEAMMGMT_SUB_WARNING = 9,
    TEAMMGMT_SUB_CUSTOM_BASE = 11,
    TEAMMGMT_SUB_TAKER_LIST = 12,
    TEAMMGMT_SUB_CUSTOM_PLAYERS = 13,
};

// Entry modes of the state (its setter has no callers: it stays 0). Modes 4
// to 7 hand result 3 back to the game after the commit.
enum TeamMgmtEntryMode {
    TEAMMGMT_MODE_DEFAULT = 0,
    TEAMMGMT_MODE_OUTSIDE_MATCH = 2,
    TEAMMGMT_MODE_ORDER = 4,
    TEAMMGMT_MODE_RETURN_FIRST = 4,
    TEAMMGMT_MODE_RETURN_LAST = 7,
};
constexpr int TEAMMGMT_RETURN_RESULT = 3;
// Entry modes 4 and 5 show the pitch through this match camera.
constexpr int TEAMMGMT_MODE_CAMERA_LAST = 5;
constexpr int TEAMMGMT_CAMERA_PRESET = 28;
constexpr int TEAMMGMT_NO_PORT = -1;
constexpr int TEAMMGMT_KIND_PRACTICE = 7;  // competition kind of a custom practice
constexpr int32_t TEAMMGMT_CREATED_PLAYER = -1000;
constexpr float TEAMMGMT_STICK_THRESHOLD = 0.2f;
constexpr int TEAMMGMT_SET_PLAY_ENTRIES = 9;
constexpr int TEAMMGMT_FORMATION_ENTRIES = 14;
constexpr int TEAMMGMT_TAKER_KINDS = 5;
constexpr int TEAMMGMT_NAME_WIDTH = 100;
constexpr int TEAMMGMT_OPPONENT_WIDTH = 67;

// ---- the game state -----------------------------------------------------------
// 0 (the state's init, deinit, update and render).
int TeamMgmt_Init();
int TeamMgmt_Update();
int TeamMgmt_Render();
// Does nothing unless init ran.
int TeamMgmt_DeInit();

// ---- what the state shows and holds -------------------------------------------
int TeamMgmt_IsStateActive();
int TeamMgmt_IsCommitPending();
int TeamMgmt_GetSidePort(int side);
// The side's current panel (TeamMgmtPanel), sub-state and first pick (-1).
int TeamMgmt_GetSidePanel(int side);
int TeamMgmt_GetSideSubState(int side);
int TeamMgmt_GetFirstPick(int side);
int TeamMgmt_IsSideReady(int side);
// The team-sheet index the row's player was loaded from (swaps carry it);
// -1 out of range.
int TeamMgmt_GetRowSheetIndex(int side, int row);
int TeamMgmt_GetCaptainRow(int side);
int TeamMgmt_GetTakerRow(int side, int kind);
// The set-play entry waiting for its stick direction (-1 none).
int TeamMgmt_GetWaitingRoutine(int side);
// The list key of the side's panels.
int32_t TeamMgmt_GetSideList(int side);

// ---- operations (the runtime's handlers call them; so may a test) -------------
void TeamMgmt_SwitchPanel(int side, int panel);
void TeamMgmt_Back(int side);
// A select on the side's list at its cursor row.
void TeamMgmt_SelectRow(int side, int row);
// The set-play assignment of a stick push: the direction slot (0..3) the
// axes pick, or -1 when neither exceeds 0.2.
int TeamMgmt_StickSlot(float x, float y);
// The side's stick as the update reads it from its port: while a set play
// waits for its direction, a push past 0.2 assigns it to the slot (a slot
// that held it before takes the slot's previous routine). The slot, or -1.
int TeamMgmt_PushStick(int side, float x, float y);

// "%c.%s" of the first name's first letter and the upper-cased surname (the
// surname alone when the first name is empty or begins with a blank); the
// surname cut to 15 characters and the whole to 17.
void TeamMgmt_FormatRowName(const char *firstName, const char *surname, char *out, int size);
// Shortens a name from its end, its last remaining character replaced by
// ".", until `measure` of it is at most `width` (a name of two characters
// or fewer is left as it is).
void TeamMgmt_FitName(char *name, float width, float (*measure)(const char *text, void *context), void *context);
