// The kit editor: the home and away kits of the selected custom team (shirt
// style and two colours, shorts style and two colours, two sock colours)
// on the preview's first footballer as they change. Special styles stay
// locked until the competition that grants them is won; a locked choice
// shows a padlock and the last allowed style, and cannot be kept. Opened
// from the custom team editor (team mode) and the career hub (career mode).
#pragma once
#include <cstdint>

struct Screen;
struct SelectableButton;
struct SettingButton;
struct SaveFolderList;

enum KitEditorMode : int {
    KITEDITOR_MODE_TEAM = 0,
    KITEDITOR_MODE_CAREER = 1,
};

// The current kit (the `KitType` items).
enum KitEditorKit : int {
    KITEDITOR_KIT_HOME = 0,
    KITEDITOR_KIT_AWAY = 1,
    KITEDITOR_KITS = 2,
};

// Words of a kit record (the custom team record holds the home and the away
// kit, 9 int32 each).
enum KitEditorWord : int {
    KITWORD_SHIRT_STYLE = 0,
    KITWORD_SHIRT_COLOUR1 = 1,
    KITWORD_SHIRT_COLOUR2 = 2,
    KITWORD_UNUSED = 3, // never copied
    KITWORD_SHORTS_STYLE = 4,
    KITWORD_SHORTS_COLOUR1 = 5,
    KITWORD_SHORTS_COLOUR2 = 6,
    KITWORD_SOCK_COLOUR1 = 7,
    KITWORD_SOCK_COLOUR2 = 8,
    KITEDITOR_KIT_WORDS = 9,
};

// The nine setting buttons.
enum KitEditorSetting : int {
    KITSET_KIT_TYPE = 0,
    KITSET_SHIRT_STYLE = 1,
    KITSET_SHIRT_COLOUR1 = 2,
    KITSET_SHIRT_COLOUR2 = 3,
    KITSET_SHORTS_STYLE = 4,
    KITSET_SHORTS_COLOUR1 = 5,
    KITSET_SHORTS_COLOUR2 = 6,
    KITSET_SOCK_COLOUR1 = 7,
    KITSET_SOCK_COLOUR2 = 8,
    KITEDITOR_SETTINGS = 9,
};

constexpr int KITEDITOR_COLOURS = 36;        // kit colour indices 0..35
constexpr int KITEDITOR_RANDOM_COLOURS = 35; // "RANDOM" never picks the last colour
constexpr int KITEDITOR_PLAIN_SHIRTS = 16;   // shirt styles 1..16
constexpr int KITEDITOR_PLAIN_SHORTS = 4;    // shorts styles 2..5
constexpr int KITEDITOR_SPECIALS = 10;       // entries of each lock list
constexpr int KITEDITOR_SHIRT_ITEMS = KITEDITOR_PLAIN_SHIRTS + KITEDITOR_SPECIALS;  // 26
constexpr int KITEDITOR_SHORTS_ITEMS = KITEDITOR_PLAIN_SHORTS + KITEDITOR_SPECIALS; // 14
constexpr int32_t KITEDITOR_SHORTS_NUMBER_BASE = 2; // shorts item i is style number i + 2
constexpr int32_t KITEDITOR_SHORTS_OLD_PLAIN = 1;   // a stored 1 reads as the first plain style
// The special of each list that is always unlocked.
constexpr int32_t KITEDITOR_FREE_SHIRT_SPECIAL = 25;
constexpr int32_t KITEDITOR_FREE_SHORTS_SPECIAL = 11;
// Competition keys of the specials, in list order (the free entry last).
constexpr int KITEDITOR_LOCK_KEYS = KITEDITOR_SPECIALS - 1;
extern const int32_t KitEditor_ShirtLockKeys[KITEDITOR_LOCK_KEYS];
extern const int32_t KitEditor_ShortsLockKeys[KITEDITOR_LOCK_KEYS];
constexpr int KITEDITOR_PICK_MAX = 128;
constexpr int KITEDITOR_STYLE_LABEL = 10; // 9 characters and a terminator

constexpr int KITEDITOR_SECTION = 6;
enum KitEditorPopup : int {
    KITEDITOR_POPUP_LEAVE_SAVE = 1,
    KITEDITOR_POPUP_SAVE = 28,
    KITEDITOR_POPUP_CANCEL = 29,
    KITEDITOR_POPUP_UNLOCK = 36,
};
constexpr int KITEDITOR_ANSWER_YES = 1;
constexpr int KITEDITOR_ANSWER_NO = 2;
constexpr float KITEDITOR_POPUP_X = 320.0f, KITEDITOR_POPUP_Y = 256.0f;
constexpr int KITEDITOR_BAR_DONE = 1;
constexpr int KITEDITOR_BAR_RANDOM = 2;

// Preview camera: a quick jump to the opening preset, then the kit preset.
constexpr int KITEDITOR_CAMERA_OPENING = 15;
constexpr int KITEDITOR_CAMERA_KIT = 4;
constexpr int KITEDITOR_CAMERA_OPENING_FRAMES = 15;
constexpr float KITEDITOR_CAMERA_OPENING_EASING = 0.05f;
constexpr float KITEDITOR_CAMERA_KIT_EASING = 0.15f;
constexpr uint32_t KITEDITOR_CLEAR_DEPTH = 2;
constexpr uint32_t KITEDITOR_CLEAR_COLOUR = 0xFF000000u;

// A disabled colour button's look.
constexpr int KITEDITOR_LIGHTEN = 30;
constexpr int KITEDITOR_LIGHTEN_FULL = 226; // a channel from here becomes 255
constexpr int KITEDITOR_FADE = 100;

// Set by the two callers just before they push "KitEditor".
void KitEditor_SetMode(int mode);
int KitEditor_GetMode();

// Installs the handlers; the entry sets menu section 6.
void KitEditor_Bind(Screen *screen);
void KitEditor_OnEnter(Screen *screen);
void KitEditor_OnUpdate(Screen *screen);
// The ready flag off: no more per-frame work or drawing.
void KitEditor_OnExit(Screen *screen);
// Clears depth and draws preview row 0 lit while ready and no popup shows.
void KitEditor_Draw(Screen *screen);
// Back (code 5) after a change asks "OPTCANCELASK" and is consumed (0);
// back without one plays the back sound and goes on (1), as do other codes.
int KitEditor_FilterInput(Screen *screen, int port, int code);
void KitEditor_OnPopupResult(Screen *screen, int id, int answer);
void KitEditor_SetupTooltip();

// Activation of a setting: the next item with wrap-around (for `KitType`
// followed by the kit switch) and the changed flag.
void KitEditor_CycleSetting(SelectableButton *button);
void KitEditor_OnSettingChanged();
// A locked choice on show refuses the switch ("UNLOCKERROR"); otherwise the
// shown kit is stored from the buttons and the chosen one loaded.
void KitEditor_OnKitTypeChanged();

// Both working kits from the custom team record (words 0..2 and 4..8).
void KitEditor_LoadFromTeam();
// Stores the buttons into the other kit first when asked, then loads the
// chosen kit (home flag 1: home) into the buttons.
void KitEditor_SwitchKit(int home, int storeFirst);
// The nine words of the home (flag 1) or away kit from the buttons.
void KitEditor_StoreButtons(int home);
// The buttons into the current kit, then both kits into the team record.
void KitEditor_Store();
void KitEditor_Randomise();
void KitEditor_OnRandom(SelectableButton *button);
void KitEditor_Done();
void KitEditor_OnDone(SelectableButton *button);
void KitEditor_SaveDone(int device, SaveFolderList *lists, int unused);

// Colour buttons' enabled state from the two style items.
void KitEditor_UpdateEnabled();
// Shows the padlocks for the locked flags; 1 when either shows.
int KitEditor_UpdateLockPictures();
// R, G, B + 30 each (226 and above become 255), alpha kept.
uint32_t KitEditor_Lighten(uint32_t argb);
// Alpha - 100 (below 100 becomes 0), colour kept.
uint32_t KitEditor_Fade(uint32_t argb);

// Style items and stored numbers.
int32_t KitEditor_ShirtItemToNumber(int item);
int KitEditor_ShirtNumberToItem(int32_t number);
int32_t KitEditor_ShortsItemToNumber(int item);
int KitEditor_ShortsNumberToItem(int32_t number);

int KitEditor_IsShirtStyleAllowed(int item);
int KitEditor_IsShortsStyleAllowed(int item);
// Selects one of the button's items for which the predicate holds (at most
// the first 128 are gathered), each with equal chance; nothing when none.
void KitEditor_PickRandomAllowed(SettingButton *button, int (*allowed)(int item));

// For callers and tests.
SettingButton *KitEditor_GetSetting(int setting);
const int32_t *KitEditor_GetKit(int kit); // the working kit's 9 words
int KitEditor_GetCurrentKit();
int KitEditor_IsChanged();
int KitEditor_IsReady();
int KitEditor_IsShirtLocked();
int KitEditor_IsShortsLocked();
// The sorted lock lists built on entry: entry i's item number and state.
int32_t KitEditor_GetShirtSpecial(int index, int32_t *unlocked);
int32_t KitEditor_GetShortsSpecial(int index, int32_t *unlocked);
