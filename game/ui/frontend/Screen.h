// Stands in for the script-described screens until their gadgets and panels
// are built: a screen is a named record from "frontend\screens.big" with its
// open/close transition, its stacked popups and the default input handling.
// Every item keeps the transition calls it received, in order.
#pragma once
#include "Core/system/Heap.h"

#include <cstdint>
#include <cstring>

struct Screen;
struct Panel;
struct Gadget;
struct FeSpriteRecord;

// The transition calls a panel item receives.
enum PanelItemCall : uint8_t {
    PANELCALL_ENTER = 1,
    PANELCALL_CLOSE,
    PANELCALL_EXIT,
    PANELCALL_RESUME,
    PANELCALL_COVER_DONE,
    PANELCALL_EXIT_DONE,
};

enum PanelItemState : int32_t {
    PANELITEM_CLOSED,
    PANELITEM_OPENING,
    PANELITEM_OPEN,
    PANELITEM_CLOSING,
};

constexpr int PANELITEM_CALL_LOG = 32;
constexpr int SCREEN_INPUT_CODES = 12;
constexpr int SCREEN_NAME_LENGTH = 20;
// Seconds a fade in or out takes.
constexpr float PANELITEM_FADE_SECONDS = 0.25f;
constexpr int SCREEN_MAX_POPUPS = 5;
constexpr int SCREEN_MAX_PANELS = 16;

struct PanelItem {
    char name[SCREEN_NAME_LENGTH + 6];
    int32_t id;
    uint8_t isScreen;
    uint8_t exiting;
    uint8_t stackedPopup;
    int32_t state;
    float timer; // seconds left of the current fade
    uint8_t calls[PANELITEM_CALL_LOG];
    int32_t callCount;
    // Popup fields.
    Screen *owner;
    int32_t resultKind;
    int32_t result; // -1 until chosen, -3 when closed by the program
    int32_t resultMap[SCREEN_INPUT_CODES];
    // The item's tooltip line (the script's "tooltips"), when it has one;
    // zeroed records have none.
    uint8_t hasTooltipLine;
    int32_t tooltipLine;

    void Reset();
    void Enter();
    void Close();
    void Exit();
    void Resume();
    // Steps the fade; a finished fade out calls the cover-done or exit-done step.
    void Update(float dt);
    // The per-frame event (a screen clears its select-pressed flag).
    void Tick(int kind, float value);
    // The screen's input operation; nothing for a popup panel.
    void Input(int port, int code);
    bool IsScreen() const { return isScreen != 0; }
    bool IsTransitioning() const { return state == PANELITEM_OPENING || state == PANELITEM_CLOSING; }
    bool IsVisible() const { return state != PANELITEM_CLOSED; }
    void Record(PanelItemCall call);
};

// (screen, port, code) -> 1 run the default handling, 0 consumed.
typedef int (*ScreenInputFilter)(Screen *screen, int port, int code);
// A binder's drawing step around the screen's panels.
typedef void (*ScreenDrawHandler)(Screen *screen);

struct Screen : PanelItem {
    uint8_t selectPressed;
    int32_t panelCount; // panels of the script's "Panels" table
    PanelItem *popups[SCREEN_MAX_POPUPS];
    int32_t popupCount;
    ScreenInputFilter inputFilter;
    int32_t launchPending; // 1 while a match launch it asked for is being prepared
    ScreenDrawHandler preDraw; // before anything of the screen
    ScreenDrawHandler midDraw; // before the top pass (the tooltip line)
    Panel *panels[SCREEN_MAX_PANELS]; // the screen's own panels (not owned)
    int32_t panelRecordCount;
    Panel *portPanels[4]; // each port's active panel among them, or null
    uint8_t noPanelMoves;  // the focus never leaves a panel
    uint8_t keepTooltip;   // input leaves the tooltip line as it is
    uint8_t useAllControllers; // one active panel shared by all four ports (loaded screens: on)
    uint8_t inUseControllers;  // the shared panel covers only the ports marked in use
    const char *backgroundName;      // the script's "background" text, null when none
    FeSpriteRecord *backgroundSprite; // the sprite showing the background, null when none

    // Starts the opening transition (no enter step runs).
    void Open();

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
    // 0, or 1 when the screen already holds its 16 panels (or null).
    int AddPanel(Panel *panel);
    Panel *FindPanelById(int32_t panelId);
    // The gadget with that id in any of the screen's panels, or null.
    Gadget *FindGadgetById(uint32_t gadgetId);
    // Makes the panel the port's active one (in shared mode every covered
    // port's): 0 accepted, 1 refused (an unfocusable or closed panel, or one
    // without a gadget that can take the focus; in shared mode the last
    // port's answer), 2 for a bad port. Null always succeeds.
    int SetPortPanel(Panel *panel, int port);
    // The gadget under the pointer (screen pixels, turned into layout units
    // by the 2D scale), searched from the last panel to the first among
    // hit-testable, focusable panels whose content holds the point: a
    // selectable, visible, enabled gadget, else one whose left, then right
    // arrow holds it (that flag set). It becomes port 0's focus. Null when
    // none, or when a popup is stacked (it holds the pointer).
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
    // Copies a free instance of the layout in as a stacked popup; null when
    // there is no such layout, no free instance or 5 popups are open.
    PanelItem *OpenPopup(const char *layout, int resultKind, int port);
    void ClosePopup(PanelItem *popup);
    // Pre-draw handler, the panels, then the mid-draw handler and a depth
    // clear before the top pass, so the tooltip line is above everything.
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
