// The custom player editor "CustPlayEd": one custom player's name and look
// (skin, face, hair style and colour, beard, eyebrows, sideburns, eyes,
// height, weight, boots) on setting buttons beside a turning preview. Team
// mode edits everything; career mode only the look that leaves the build
// alone. Some hair styles and boots stay locked until a competition that
// grants them is won. Also the preview's turn and the "TeamVTeam" panel.
#pragma once
#include <cstdint>

struct PanelItem;
struct Screen;
struct SelectableButton;
struct SettingButton;

constexpr float CUSTPLAYED_DEFAULT_TURN = -0.2f;
constexpr float CUSTPLAYED_TURN_STEP = 0.03f;
constexpr int CUSTPLAYED_TURN_BACK = 1; // direction that turns the other way

enum CustPlayEdMode { CUSTPLAYED_MODE_TEAM = 0, CUSTPLAYED_MODE_CAREER = 1 };

constexpr int CUSTPLAYED_SECTION = 6;
constexpr int CUSTPLAYED_POPUP_CANCEL = 26;
constexpr int CUSTPLAYED_POPUP_UNLOCK = 36;
constexpr int CUSTPLAYED_POPUP_SAVE = 37;
constexpr int CUSTPLAYED_ANSWER_YES = 1;
constexpr int CUSTPLAYED_ANSWER_NO = 2;
constexpr float CUSTPLAYED_POPUP_X = 320.0f, CUSTPLAYED_POPUP_Y = 256.0f;
constexpr int CUSTPLAYED_BAR_DONE = 1;
constexpr int CUSTPLAYED_BAR_RANDOM = 2;
constexpr float CUSTPLAYED_DONE_X = 30.0f, CUSTPLAYED_RANDOM_X = 150.0f;

// The settings of panel "Main", in the order of the team mode's links.
enum CustPlayEdSetting {
    CUSTPLAYED_NAME = 0,
    CUSTPLAYED_SKIN,
    CUSTPLAYED_FACE,
    CUSTPLAYED_HAIRCOL,
    CUSTPLAYED_HAIR,
    CUSTPLAYED_EYEBROWS,
    CUSTPLAYED_EYES,
    CUSTPLAYED_SIDEBURNS,
    CUSTPLAYED_BEARD,
    CUSTPLAYED_HEIGHT,
    CUSTPLAYED_WEIGHT,
    CUSTPLAYED_BOOTS,
    CUSTPLAYED_SETTINGS,
};

constexpr int CUSTPLAYED_SKIN_ITEMS = 14;
constexpr int CUSTPLAYED_SKIN_SHADES = 3; // tone = item / 3, shade = item % 3
constexpr int CUSTPLAYED_SKIN_SHADED_ITEMS = 15; // items below carry a tone and shade
constexpr int CUSTPLAYED_FACE_ITEMS = 20;
constexpr int CUSTPLAYED_HAIR_ITEMS = 47;
constexpr int CUSTPLAYED_HAIR_GROUPS = 5;
constexpr int CUSTPLAYED_HAIRCOL_ITEMS = 15;
constexpr int CUSTPLAYED_BEARD_ITEMS = 36;
constexpr int CUSTPLAYED_BEARD_VARIANTS = 4;
constexpr int CUSTPLAYED_EYEBROW_ITEMS = 12;
constexpr int CUSTPLAYED_SIDEBURN_ITEMS = 6;
constexpr int CUSTPLAYED_SIDEBURNS_NONE = 6; // stored value of item 0
constexpr int CUSTPLAYED_EYE_ITEMS = 12;
constexpr int CUSTPLAYED_CLASS_ITEMS = 5;
constexpr int CUSTPLAYED_BOOTS_ITEMS = 10;
constexpr int CUSTPLAYED_RANDOM_HAIRCOL = 12; // "RANDOM" picks hair colours below this
constexpr int CUSTPLAYED_HAIRCOL_STORED_MAX = 14; // stored colours above are shown at random
constexpr int CUSTPLAYED_HAIRCOL_RANDOM_RANGE = 14;
constexpr int CUSTPLAYED_NAME_CHARS = 16;
constexpr int CUSTPLAYED_SURNAME_CHARS = 15;
constexpr int CUSTPLAYED_STOP_AT = 1; // the name's fixed full stop
constexpr uint32_t CUSTPLAYED_NAME_CHAR_FLAGS = 274;
constexpr float CUSTPLAYED_NAME_WIDTH = 148.0f, CUSTPLAYED_NAME_WIDTH2 = 132.0f;
constexpr int CUSTPLAYED_FACE_PRESETS = 20;
constexpr int CUSTPLAYED_FACE_BYTES = 21;

// Height and weight classes.
enum CustPlayEdClass {
    CUSTPLAYED_CLASS_VERY_LOW = 0,
    CUSTPLAYED_CLASS_LOW = 1,
    CUSTPLAYED_CLASS_AVERAGE = 2,
    CUSTPLAYED_CLASS_HIGH = 3,
    CUSTPLAYED_CLASS_VERY_HIGH = 4,
};
constexpr int CUSTPLAYED_UNKNOWN_HEIGHT_CM = 180;

// Camera presets of preview row 0.
constexpr int CUSTPLAYED_CAMERA_OTHER_HEAD = 1;
constexpr int CUSTPLAYED_CAMERA_NAME = 18;
constexpr int CUSTPLAYED_CAMERA_BODY = 16;
constexpr int CUSTPLAYED_CAMERA_TURN = 5;
constexpr int CUSTPLAYED_CAMERA_TURN_FRAMES = 15;
constexpr float CUSTPLAYED_CAMERA_EASING = 0.05f;
constexpr float CUSTPLAYED_CAMERA_TURN_EASING = 0.15f;
// Port 0's action that turns the preview.
constexpr int CUSTPLAYED_TURN_ACTION = 18;

// Lock lists: competition keys granting hair styles and boots.
constexpr int CUSTPLAYED_HAIR_LOCKS = 10;
constexpr int CUSTPLAYED_BOOTS_LOCKS = 7;
extern const int32_t CUSTPLAYED_HAIR_LOCK_KEYS[CUSTPLAYED_HAIR_LOCKS];
extern const int32_t CUSTPLAYED_BOOTS_LOCK_KEYS[CUSTPLAYED_BOOTS_LOCKS];
// A lock with no competition behind it names no item.
constexpr int32_t CUSTPLAYED_LOCK_NONE = -1;

struct CustPlayEdLock {
    int32_t item;
    int32_t unlocked;
};

// Where the editor keeps a look in the player record's 40 head words
// (beside the words the preview reads: tone 0, shade 2, hair group 4,
// hair index 5 and the tint groups at 6, 15, 20, 26, 31 and 36).
enum CustPlayEdHeadWord {
    CUSTPLAYED_WORD_TONE = 0,
    CUSTPLAYED_WORD_SKIN = 1,
    CUSTPLAYED_WORD_SHADE = 2,
    CUSTPLAYED_WORD_EYES = 3,
    CUSTPLAYED_WORD_HAIR_GROUP = 4,
    CUSTPLAYED_WORD_HAIR_INDEX = 5,
    CUSTPLAYED_WORD_HAIR_TINTS = 15,
    CUSTPLAYED_WORD_EYEBROWS = 14,
    CUSTPLAYED_WORD_SIDEBURNS = 19,
    CUSTPLAYED_WORD_BEARD_TYPE = 24,
    CUSTPLAYED_WORD_BEARD_VARIANT = 25,
};
// Appearance bytes the editor writes (height in cm, weight value, boots).
constexpr int CUSTPLAYED_APPEAR_HEIGHT = 0, CUSTPLAYED_APPEAR_WEIGHT = 4, CUSTPLAYED_APPEAR_BOOTS = 5;
constexpr int CUSTPLAYED_TEAM_PLAYERS = 16;

// The look as the buttons hold it: one item per setting.
struct CustPlayEdLook {
    int32_t skin, face, hair, hairColour, beard, eyebrows, eyes, sideburns, height, weight, boots;
};

// ---- context and modes

// The row's name text, a second text, the player number text ("1".."16"),
// the custom team record and the mode (CUSTPLAYED_MODE_*). The texts are
// copied.
void CustPlayEd_SetContext(const char *name, const char *second, const char *number, uint8_t *team, int mode);
int CustPlayEd_IsCareerMode();
// The edited player's record: the team's player number - 1; null without a
// team or for a number outside 1..16.
uint8_t *CustPlayEd_GetPlayerRecord();

// ---- the preview's turn

void CustPlayEd_Turn(int direction);
// Gives the preview's row-0 footballer the kept angle as his facing.
void CustPlayEd_ApplyTurn();
void CustPlayEd_ResetTurn();
float CustPlayEd_GetTurn();

// ---- look conversions

void CustPlayEd_GetFacePreset(int preset, uint8_t *out);
// Hair item 0..46 <-> head group and index within it.
void CustPlayEd_HairToGroup(int item, int32_t *group, int32_t *index);
int CustPlayEd_GroupToHair(int32_t group, int32_t index);
// Beard item 0..35 <-> type and variant (item 0 none).
void CustPlayEd_BeardToType(int item, int32_t *type, int32_t *variant);
int CustPlayEd_TypeToBeard(int32_t type, int32_t variant);
// Sideburn item 0..5 <-> stored value (item 0 = 6 none, item k = k - 1).
int32_t CustPlayEd_SideburnsToStored(int item);
int CustPlayEd_StoredToSideburns(int32_t stored);
// Stored height in cm and weight value of a class (unknown height class 180).
int32_t CustPlayEd_HeightForClass(int cls);
int32_t CustPlayEd_WeightForClass(int cls);
// The preview model's height in metres and body blend b (pairs (b, 1 - b)).
float CustPlayEd_ModelHeight(int cls);
float CustPlayEd_BodyBlend(int cls);
// Class byte and stored value into a player record (nothing for null).
void CustPlayEd_SetHeightClass(uint8_t *record, int cls);
void CustPlayEd_SetWeightClass(uint8_t *record, int cls);
void CustPlayEd_SetFacePreset(uint8_t *record, int preset);
// The record's own height class, weight class and face preset applied to
// its height, body and face values (the default teams' look).
void CustPlayEd_ApplyClasses(uint8_t *record);
// The hair colour the preview shows for a stored colour: itself up to 14,
// above that one below 14 from a generator seeded with it.
int CustPlayEd_ShownHairColour(int colour);

// Splits a typed name: the first character is the initial, the surname is
// the text from the third character on without trailing spaces. A name of
// fewer than two characters has an empty surname. Outputs hold 2 and
// CUSTPLAYED_NAME_CHARS bytes; null parts are skipped.
void CustPlayEd_SplitName(const char *name, char *initial, char *surname);

// The look of a player record, and a look (with a typed name) into one.
void CustPlayEd_Load(const uint8_t *record, CustPlayEdLook *look);
void CustPlayEd_StoreLook(uint8_t *record, const CustPlayEdLook *look, const char *name);

// ---- locks

// Builds the hair and boots locks from the competition table and the
// progress words.
void CustPlayEd_BuildLocks();
int CustPlayEd_IsItemAllowed(int32_t number, const CustPlayEdLock *locks, int count);
int CustPlayEd_IsHairAllowed(int item);
// Boots item b is listed as number b + 1.
int CustPlayEd_IsBootsAllowed(int item);
const CustPlayEdLock *CustPlayEd_GetHairLocks();
const CustPlayEdLock *CustPlayEd_GetBootsLocks();

// "RANDOM" on a look: career mode keeps skin, face, height and weight;
// hair and boots only among the allowed items.
void CustPlayEd_RandomLook(CustPlayEdLook *look, int careerMode);

// ---- the screen

void CustPlayEd_Bind(Screen *screen);
void CustPlayEd_OnEnter(Screen *screen);
void CustPlayEd_OnUpdate(Screen *screen);
void CustPlayEd_Draw(Screen *screen);
void CustPlayEd_OnExit(Screen *screen);
int CustPlayEd_FilterInput(Screen *screen, int port, int code);
void CustPlayEd_OnPopupResult(Screen *screen, int id, int answer);
void CustPlayEd_Done(SelectableButton *button);
void CustPlayEd_Random(SelectableButton *button);
void CustPlayEd_OnNameEntered();
// The buttons' look and name into the player record.
void CustPlayEd_Store();
SettingButton *CustPlayEd_GetSetting(int which);
// The look the buttons show now.
void CustPlayEd_GetLook(CustPlayEdLook *look);
int CustPlayEd_IsChanged();
int CustPlayEd_IsHairLocked();
int CustPlayEd_IsBootsLocked();
// What the preview shows: the choice, or while it is locked the last
// allowed one.
int CustPlayEd_GetShownHair();
int CustPlayEd_GetShownBoots();
// Kept by the custom team editor on its resume: the editor asks for its
// preview to stay when it goes back.
int CustPlayEd_IsKeepPreview();
void CustPlayEd_ClearKeepPreview();

// ---- the "TeamVTeam" panel

// Enter and resume (the template dispatcher installs it): the two sides'
// team names and, for a human side, "PLAYER" beneath.
void TeamVTeam_OnEnter(PanelItem *panel);
void TeamVTeam_HideLabels(int hide);
void TeamVTeam_SetWidth(float width);
