// The script-described screens: each is a record from "frontend\screens.big"
// made of panels of gadgets, with its open/close transition, its stacked
// popups (copied into spare panel records), the focus of each controller
// port and the default input handling.
#pragma once
#include "Core/system/Heap.h"

#include <cstdint>
#include <cstring>

struct Screen;
struct Panel;
struct PanelItem;
struct Gadget;
struct FeSpriteRecord;

// Transition states of a panel item.
enum PanelItemState : int32_t {
    PANELITEM_OPENING = 0,
    PANELITEM_CLOSING = 1,
    PANELITEM_OPEN = 2,
    PANELITEM_CLOSED = 3,
    PANELITEM_TIMED_OPENING = 4,
    PANELITEM_TIMED_CLOSING = 5,
    PANELITEM_TIMED_OPENED = 6,
};

constexpr int SCREEN_INPUT_CODES = 12;
constexpr int SCREEN_NAME_LENGTH = 20;
constexpr int PANEL_NAME_LENGTH = 25;
// Progress per second of a plain open or close (1/8 s each).
constexpr float PANELITEM_PLAIN_RATE = 8.0f;
constexpr int SCREEN_MAX_POPUPS = 5;
// Panels a screen can hold, popup records included (a 6-bit count).
constexpr int SCREEN_MAX_PANELS = 63;

// (screen, port, code) -> 1 run the default handling, 0 consumed.
typedef int (*ScreenInputFilter)(Screen *screen, int port, int code);
typedef void (*PanelItemTickHandler)(PanelItem *item, int kind, float value);
typedef void (*PanelItemHandler)(PanelItem *item);

// What panel templates, panels and screens share: the handlers a binder
// attaches and the open/close transition. Records are plain (zeroed tables);
// the kind bytes route each operation to the screen's or panel's own.
struct PanelItem {
    char name[PANEL_NAME_LENGTH + 1];
    int32_t id;
    uint8_t isScreen;
    uint8_t isPanel;
    uint8_t exiting;
    uint8_t stackedPopup;
    PanelItemTickHandler tickHandler;
    PanelItemHandler enterHandler;
    PanelItemHandler exitDoneHandler;
    PanelItemHandler coverDoneHandler;
    PanelItemHandler resumeHandler;
    ScreenInputFilter inputFilter; // screens only
    int32_t state;
    float progress; // 0 invisible .. 1 fully shown
    float speed;    // progress per second of the timed transitions
    float delay;    // seconds before a timed transition moves
    float timer;    // seconds waited so far
    // Popup fields.
    Screen *owner;
    int32_t resultKind;
    int32_t result; // -1 until chosen, -3 when closed by the program
    int32_t resultMap[SCREEN_INPUT_CODES];
    // The item's tooltip line (the script's "tooltips"), when it has one;
    // zeroed records have none.
    uint8_t hasTooltipLine;
    int32_t tooltipLine;

    // Closed, no handlers, every number 0.
    void Reset();
    void Enter();
    void OnExitDone();
    void OnCoverDone();
    void Resume();
    void Exit();
    void Tick(int kind, float value);
    void Input(int port, int code);
    // Steps the transition; true while the item is not closed.
    bool Update(float dt);
    void Open();
    void Close();
    void OpenTimed(float speed, float delay);
    void CloseTimed(float speed, float delay);
    bool IsTransitioning() const;
    bool IsScreen() const { return isScreen != 0; }
    bool IsVisible() const { return state != PANELITEM_CLOSED; }
    // Tick, enter, exit-done and input filter from a template; its enter
    // handler also resumes.
    void CopyHandlers(const PanelItem *from);

    // The shared steps, whatever the kind.
    void ItemEnter();
    void ItemResume();
    void ItemExit();
    bool ItemUpdate(float dt);
    void ItemOpen() { state = PANELITEM_OPENING; }
    void ItemClose() { state = PANELITEM_CLOSING; }
};

// A binder's drawing step around the screen's panels.
typedef void (*ScreenDrawHandler)(Screen *screen);

typedef void (*ScreenPopupClosedHandler)(Screen *screen, int resultKind, int result);

struct Screen : PanelItem {
    uint8_t selectPressed;
    uint8_t visible;        // the screen or one of its panels is still showing
    int32_t loaderCursor;   // panel being filled while loading (-1 before the first)
    const char *title;      // localised "title", null when none
    const char *subtitle;
    int32_t panelCount;     // panels of the script's "Panels" table
    Panel *records;         // the loaded panels and the spare popup records (owned)
    int32_t recordCount;
    Panel *panels[SCREEN_MAX_PANELS]; // drawing and navigation order, popups last
    int32_t panelRecordCount;
    PanelItem *popups[SCREEN_MAX_POPUPS]; // the stacked popups, oldest first
    int32_t popupCount;
    int32_t launchPending; // 1 while a match launch it asked for is being prepared
    ScreenDrawHandler preDraw; // before anything of the screen
    ScreenDrawHandler midDraw; // before the top pass (the tooltip line)
    ScreenPopupClosedHandler popupClosedHandler;
    Panel *portPanels[4];      // each port's active panel, or null
    Panel *savedPortPanels[4]; // the port panels as they were when the first popup opened
    uint8_t hideOthersUnderPopup; // only stacked popups draw while one is open
    uint8_t noPanelMoves;  // the focus never leaves a panel
    uint8_t keepTooltip;   // input leaves the tooltip line as it is
    uint8_t useAllControllers; // one active panel shared by all four ports (loaded screens: on)
    uint8_t inUseControllers;  // the shared panel covers only the ports marked in use
    uint32_t colour;           // default ARGB of every gadget draw
    const char *backgroundName;      // the script's "background" text, null when none
    FeSpriteRecord *backgroundSprite; // the sprite showing the background, null when none

    // Panels enter, then the screen; its background picture loads.
    void Enter();
    void OnExitDone();
    void OnCoverDone();
    void Resume();
    void Exit();
    void Tick(int kind, float value);
    // Steps the screen and its panels; stacked popups that finished closing
    // are closed, and the screen's exit-done or cover-done runs once it is
    // no longer visible. True while visible.
    bool Update(float dt);
    // Every panel but stacked popups opens; the screen opens.
    void Open();
    void Close();
    bool IsTransitioning() const;
    void OpenTimedAll();
    void CloseTimedAll();

    void Input(int port, int code);
    // Popup result maps of the stacked popups; true when one took the code.
    bool ApplyPopupResultMap(int port, int code);
    void Select(int port);
    void Back(int port);
    // The focus moves within the port's panel, else on to the neighbouring
    // panel in that direction (skipping panels that refuse the port).
    void MoveUp(int port);
    void MoveDown(int port);
    void MoveLeft(int port);
    void MoveRight(int port);
    // The delete input: the focused selectable gadget of port 0's panel.
    void GadgetAction();
    // 0, or 1 when the screen already holds SCREEN_MAX_PANELS panels (or null).
    int AddPanel(Panel *panel);
    Panel *FindPanel(const char *panelName);
    Panel *FindPanelById(int32_t panelId);
    // The first panel of exactly that name, then its gadget of that name.
    Gadget *FindPanelGadget(const char *panelName, const char *gadgetName);
    Gadget *FindGadget(const char *gadgetName);
    // The gadget with that id in any of the screen's panels, or null.
    Gadget *FindGadgetById(uint32_t gadgetId);
    // The focused gadget of port 0's active panel, or null.
    Gadget *GetFocusedGadget();
    bool IsPortPanel(const Panel *panel) const;
    // Makes the panel the port's active one (in shared mode every covered
    // port's): 0 accepted, 1 refused (an unfocusable or closed panel, or one
    // without a gadget that can take the focus; in shared mode the last
    // port's answer), 2 for a bad port. Null always succeeds.
    int SetPortPanel(Panel *panel, int port);
    // Port -1 clears all four.
    void ClearPortPanel(int port);
    void SetBackgroundName(const char *text) { backgroundName = text; }
    const char *GetBackgroundName() const { return backgroundName; }
    void SetBackgroundSprite(FeSpriteRecord *sprite) { backgroundSprite = sprite; }
    void SetColour(int r, int g, int b, int a);
    void SetColourRaw(uint32_t argb) { colour = argb; }
    void SetUseAllControllers(bool on) { useAllControllers = on; }
    void SetInUseControllers(bool on) { inUseControllers = on; }
    void SetNoPanelMoves(bool on) { noPanelMoves = on; }
    void SetKeepTooltip(bool on) { keepTooltip = on; }
    // The panel at the loader cursor (the first when the cursor is -1).
    Panel *GetLoaderPanel();
    // The gadget under the pointer (screen pixels, turned into layout units
    // by the 2D scale), searched from the last panel to the first among
    // hit-testable, focusable panels whose content holds the point: a
    // selectable, visible, enabled gadget, else one whose left, then right
    // arrow holds it (that flag set). It becomes port 0's focus. The search
    // stops at port 0's panel when that is a stacked popup.
    Gadget *MouseHitTest(float x, float y, int *leftArrow = nullptr, int *rightArrow = nullptr);
    // Hit test; an arrow steps the gadget's value that way, a plain hit sets
    // the select-pressed flag and selects in port 0's panel. 1 when something was hit.
    int MouseSelect(float x, float y);
    // The port's panel record when no popup is stacked over it, else null.
    Panel *GetPortPanelRecord(int port);
    bool HasPopup() const { return popupCount > 0; }
    // The port's active panel: the newest stacked popup, else the port's
    // panel record, else the screen itself when its script has panels, else null.
    PanelItem *GetPortPanel(int port);
    // Copies a free instance of the layout into a spare record as a stacked
    // popup at (x, y); null when there is no such layout, no free instance,
    // no spare record or 5 popups are open.
    Panel *OpenPopup(float x, float y, const char *layout, int resultKind, const char *text, const char *text2,
                     const char *focusGadget, int port, int textIsLiteral, PanelItemTickHandler inputHandler,
                     int progressTotal);
    PanelItem *OpenPopup(const char *layout, int resultKind, int port);
    // Copies a popup instance into the next spare panel record, owned by this
    // screen; null when 5 popups are open or no record is spare.
    Panel *AddPopupPanel(const Panel *instance);
    // A popup drawn inside the screen, not put on the screen stack.
    Panel *OpenInlinePopup(float x, float y, const char *layout, int resultKind, const char *text, const char *text2,
                           const char *focusGadget, int port, int textIsLiteral);
    // A requested popup's text, focus gadget and progress total, after the
    // stack opened it.
    void SetPopupText(Panel *popup, const char *text, const char *focusGadget, int textIsLiteral, int progressTotal);
    void ClosePopup(PanelItem *popup);
    void RemoveInlinePopup(Panel *popup);
    // Background (when named: nothing until its picture is in), then the
    // panels by panel layer and gadget layer; the mid-draw handler and a
    // depth clear come before the "Tooltip" panel, so it is above everything.
    void Draw();
};

// The last port that moved the focus sideways (-1 before any).
int Screen_GetLastSidewaysPort();
void Screen_ResetLastSidewaysPort();

// The screen's launch-pending query (0 for null).
int Screen_IsLaunchPending(Screen *screen);
void Screen_SetLaunchPending(Screen *screen, int pending);

// Screens table: built from "frontend\screens.big"; each screen is bound by
// name. A member whose script fails keeps an empty record (id 0).
int Screen_LoadAll();
// Frees any previous table and makes `count` empty screens.
int Screen_AllocAll(int count);
// Frees every screen's panels (their gadgets destroyed), then the table.
void Screen_FreeAll();
int Screen_GetCount();
Screen *Screen_GetByIndex(int index);
Screen *Screen_FindByName(const char *name);
Screen *Screen_FindById(int32_t id);
// Steps every screen's transition (not only those on the stack).
void Screen_UpdateAll(float dt);
// Draws every visible screen (one still fading counts), in table order.
void Screen_DrawAll();

// Hands the screen to the binder of its name; returns the binder's place in
// the table (1 to 47), or 0 when the name matches none (the screen keeps
// the default behaviour).
int Screen_Dispatch(Screen *screen);
// Names a panel item and sets its id (the hash of the name); the name is
// cut to SCREEN_NAME_LENGTH - 1 characters.
void Screen_SetItemName(PanelItem *item, const char *name);
// The name of member `index` of the open archive up to its first '.', at
// most 19 characters (empty when there is no such member).
void Screen_ReadMemberName(int32_t index, char *out);
// Runs member `index` of the open archive; true with the table the script
// left under its name pushed.
bool Screen_RunMemberScript(int32_t index, const char *name);
// A zeroed table of `count` records from the arena; null for 0 or when the
// arena is full.
template <class T> T *Screen_AllocTable(uint32_t count)
{
    if (count == 0) return nullptr;
    T *table = static_cast<T *>(Heap_Alloc(count * (uint32_t)sizeof(T)));
    if (table) std::memset(static_cast<void *>(table), 0, count * sizeof(T));
    return table;
}
