// The controllers page: gives each of the four players a device (the
// keyboard for player one, no device for the others, or one of the listed
// pads) and opens the keyboard or joystick page for a player. Every choice
// goes straight into the settings store. The window is a view over this
// record: four lists, their labels and Configure buttons.
#pragma once
#include "launcher/JoystickPage.h"
#include "launcher/Settings.h"

#include <cstdint>

constexpr int PLAYERPAGE_ROWS = 4;
constexpr int PLAYERPAGE_MAX_PADS = 8;
constexpr int PLAYERPAGE_MAX_ENTRIES = 1 + PLAYERPAGE_MAX_PADS;
constexpr int PLAYERPAGE_TEXT = 256;
constexpr int PLAYERPAGE_TIMER_MS = 1000;

// Entry kinds (the low byte of an entry's item value; the high byte is the
// pad's index among the pad pages).
enum PlayerPageKind {
    PLAYERPAGE_KIND_KEYBOARD = 1,
    PLAYERPAGE_KIND_PAD = 2,
    PLAYERPAGE_KIND_NONE = 3,
};

enum PlayerPageControl {
    PLAYERPAGE_LIST_FIRST = 1047,
    PLAYERPAGE_LABEL_FIRST = 1051,
    PLAYERPAGE_REFRESH = 1055,
    PLAYERPAGE_CONFIGURE_FIRST = 1056,
    PLAYERPAGE_SET_DEFAULTS = 1060,
};

struct PlayerPageList {
    char texts[PLAYERPAGE_MAX_ENTRIES][PLAYERPAGE_TEXT];
    int32_t values[PLAYERPAGE_MAX_ENTRIES];
    int32_t count;
    int32_t selected; // -1 none
    int32_t enabled;
};

struct PlayerPage {
    PlayerPageList lists[PLAYERPAGE_ROWS] = {};
    char labels[PLAYERPAGE_ROWS][PLAYERPAGE_TEXT] = {};
    int32_t configureEnabled[PLAYERPAGE_ROWS] = {};
    JoystickPage padPages[PLAYERPAGE_MAX_PADS];
    int32_t padCount = 0;
};

// The page's opening: pads enumerated again, texts, lists, bound to the store.
void PlayerPage_Init(PlayerPage *page);
// The page's 1000 ms timer, started with its window: the page has nothing
// to poll, so a tick changes nothing.
void PlayerPage_Tick(PlayerPage *page);
void PlayerPage_FillLists(PlayerPage *page);
// Chooses every player's entry from the store's devices.
void PlayerPage_Bind(PlayerPage *page);
// Selects entry `entry` of a row's list (the user's choice) and applies it.
void PlayerPage_Select(PlayerPage *page, int row, int entry);
// Applies a row's selected entry to the store.
void PlayerPage_Apply(PlayerPage *page, int row);
// Takes a pad away from every row but `row`.
void PlayerPage_ReleaseDevice(PlayerPage *page, const SettingsGuid *guid, int row);
// The listed pad page of that instance GUID, or null.
JoystickPage *PlayerPage_FindPadPage(PlayerPage *page, const SettingsGuid *guid);
// Configure: runs the keyboard or joystick page for the row's player.
void PlayerPage_Configure(PlayerPage *page, int row);
void PlayerPage_SetDefaults(PlayerPage *page);
// Refresh: the pads enumerated again and the lists rebuilt.
void PlayerPage_Refresh(PlayerPage *page);
// Leaving the page: 1, or 0 after telling the user player one needs a device.
int PlayerPage_CanLeave(const PlayerPage *page);
// The kind of a row's selected entry; 0 without a selection.
int PlayerPage_SelectedKind(const PlayerPage *page, int row);
