// The controller selection: every connected controller port shows as a
// controller picture in the middle; each user moves his controller to the
// home (left) or away (right) side, picks how his player arrows show and
// confirms. When every placed controller has confirmed, the human slots go
// into the match choices and the remembered choice, and the match
// conditions screen opens.
#pragma once
#include <cstdint>

struct LastMatchChoice;
struct Panel;
struct Screen;
struct Gadget;

// The record the team-choice screens hand over before pushing the screen.
struct ContSelectChoice {
    const char *title;       // the caller's title text; not read here
    int32_t callerWords[4];  // the caller's; not read here
    int32_t mode;            // ContSelectMode
    int32_t displayType;     // the competition display type, set on entry (0 friendly)
    LastMatchChoice *lastChoice; // set on entry
    int32_t restore;         // 1: a resume puts the side-control bytes back
};

enum ContSelectMode : int32_t {
    CONTSELECT_MODE_MENU = 0,
    CONTSELECT_MODE_CAREER = 1, // the title box in the custom career's colour
};

// Places: first home, first away, second home, second away.
enum ContSelectPlace : int32_t {
    CONTPLACE_HOME_1 = 0,
    CONTPLACE_AWAY_1 = 1,
    CONTPLACE_HOME_2 = 2,
    CONTPLACE_AWAY_2 = 3,
    CONTPLACE_COUNT = 4,
};

enum ContSelectArrowMode : int32_t {
    CONTARROWS_ALWAYS = 0,
    CONTARROWS_IN_POSSESSION = 1,
    CONTARROWS_OFF = 2,
};

constexpr int CONTSELECT_PORTS = 4;
constexpr int CONTSELECT_NO_PORT = 4; // a panel number no port shows
constexpr int CONTSELECT_POPUP_NO_CONTROLLER = 18;
constexpr int CONTSELECT_POPUP_COMPUTER_MATCH = 19;
constexpr float CONTSELECT_HOME_X = 136.0f;
constexpr float CONTSELECT_AWAY_X = 504.0f;
constexpr float CONTSELECT_FIRST_Y = 247.0f;
constexpr float CONTSELECT_SECOND_Y = 407.0f;
constexpr float CONTSELECT_PICTURE_SHIFT = 45.0f;
// The last-match-choice words this screen owns.
constexpr int CONTSELECT_CHOICE_REMEMBERED = 38;
constexpr int CONTSELECT_CHOICE_SLOTS = 39;

void ContSelect_SetMatchChoice(const ContSelectChoice *choice);
void ContSelect_SetMode(int32_t mode);
void ContSelect_SetRestoreFlag(int32_t value);
const ContSelectChoice *ContSelect_GetMatchChoice();
void ContSelect_Bind(Screen *screen);

void ContSelect_OnEnter(Screen *screen);
int ContSelect_InputFilter(Screen *screen, int port, int code);
void ContSelect_OnPopupResult(Screen *screen, int id, int answer);
void ContSelect_OnResume(Screen *screen);
void ContSelect_RefreshPorts();
void ContSelect_Continue();

// Small helpers.
int ContSelect_GetPanelNumber(const Panel *panel);
int ContSelect_IsPortConfirmed(int port);
void ContSelect_SetPortConfirmed(int port, int on);
int ContSelect_CountConfirmed();
// 0..3, -1 when the port (panel) is in no place.
int ContSelect_GetPortPlace(int port);
int ContSelect_GetPanelPlace(const Panel *panel);
// 0..3 for "Controller1" to "Controller4", else -1.
int ContSelect_PanelNumberFromName(const char *name);
// The port placed there, -1 when free.
int ContSelect_GetPlacePort(int place);
int ContSelect_GetPopupPort();
// The panel's `BottomSB` gets the items "CS_A" to "CS_D", coloured as `TopSB`.
void ContSelect_FillBottomSB(Panel *panel);
// Panels `BlkController1` to `BlkController4` go to the four places; their
// `ContImageBlack` sits 45 units outwards of `Controller1`'s picture.
void ContSelect_PlaceBlackPanels(Screen *screen);
// `Controller<n + 1>` for n below 4, else `Controller<n - 3>`; null when absent.
Panel *ContSelect_GetControllerPanel(int number);
// The port that shows controller panel `number`; CONTSELECT_NO_PORT when none.
int ContSelect_GetPanelPort(int number);
// Makes `panel` the port's active panel; the popup port keeps the open popup.
void ContSelect_SetPortActivePanel(int port, Panel *panel);
// State 3 (disabled) when `disabled` is 1, else 0 (normal).
void ContSelect_SetGadgetDisabled(Gadget *gadget, int disabled);
