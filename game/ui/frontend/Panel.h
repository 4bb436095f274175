// A panel: up to 150 gadgets with one focused, drawn, faded or slid in and
// out together, and linked to neighbouring panels for controller
// navigation. A panel binds a template of "frontend\panels.big" (size,
// tooltips, popup results, handlers). The gadget loader fills a panel from
// its "Gadgets" table, grids of gadgets included.
#pragma once
#include "game/ui/frontend/Screen.h"

struct Gadget;
struct SelectableButton;
struct PanelTemplate;

constexpr int PANEL_GADGETS = 150;
constexpr int PANEL_LAYERS = 7;
constexpr int PANEL_DEFAULT_LAYER = 1;

enum PanelDirection { PANELDIR_UP = 0, PANELDIR_DOWN, PANELDIR_LEFT, PANELDIR_RIGHT, PANELDIR_COUNT };

// Where a timed transition slides from or to.
enum PanelSlide : int32_t {
    PANELSLIDE_TOP = 0,
    PANELSLIDE_BOTTOM = 1,
    PANELSLIDE_LEFT = 2,
    PANELSLIDE_RIGHT = 3,
    PANELSLIDE_NONE = 4,
};

// Justification bytes of a panel (the gadgets' values).
enum PanelJustify : uint8_t {
    PANEL_JUSTIFY_LEFT = 0,
    PANEL_JUSTIFY_CENTRE = 1,
    PANEL_JUSTIFY_RIGHT = 2,
    PANEL_JUSTIFY_TOP = 3,
    PANEL_JUSTIFY_BOTTOM = 4,
};

typedef void (*PanelFocusHandler)(Panel *panel, Gadget *gadget);

struct Panel : PanelItem {
    FeSpriteRecord *highlightSprite;
    PanelTemplate *panelTemplate;
    Gadget *focused;
    int32_t gadgetCount;
    Gadget *gadgets[PANEL_GADGETS];
    float x, y;
    float scale;
    float alpha;
    int32_t slideDirection;
    uint8_t homeComputed;
    float homeX, homeY;
    float originOffsetX, originOffsetY;
    float colourScale;
    int32_t links[PANELDIR_COUNT]; // neighbour panel ids, 0 none
    int32_t defaultGadgetId;
    int32_t layer;
    uint8_t inlinePopup;
    float boundsLeft, boundsRight, boundsTop, boundsBottom;
    uint8_t justifyH, justifyV;
    uint8_t unfocusable; // until a selectable gadget is added (binders may set it again)
    uint8_t closed;      // finished closing
    uint8_t skipNextOpen;
    int32_t noLogo;
    int32_t focusIndex;
    int32_t hitTestable;
    PanelFocusHandler focusChangedHandler;
    PanelFocusHandler focusRestoredHandler;

    // A fresh panel: empty, unnamed, closed, layer 1, hit-testable.
    void Reset();
    void Clear() { Reset(); }
    // The default gadget (or the first selectable one) takes the focus, then
    // the panel opens.
    void Enter();
    // The focused gadget's per-frame step, every gadget's update, then the
    // tick handler.
    void Tick(int active, float dt);
    bool Update(float dt);
    // Nothing once when skip-next-open is set; else back home, opening.
    void Open();
    void DestroyGadgets();
    void OpenTimedFrom(int direction, float speed, float delay);
    void CloseTimedTo(int direction, float speed, float delay);
    void UpdateSlide();
    // Cancels a popup: result -3, then it leaves.
    void Cancel();

    void SetName(const char *text);
    PanelTemplate *BindTemplate(const char *templateName);
    float GetTemplateWidth() const;
    float GetTemplateHeight() const;
    void SetTemplateSize(float w, float h);
    // False when the panel already holds 150 gadgets (or the gadget is null).
    bool AddGadget(Gadget *gadget);
    Gadget *FindGadgetById(int32_t id);
    Gadget *FindGadget(const char *name);
    Gadget *GetGadget(int index) { return index >= 0 && index < gadgetCount ? gadgets[index] : nullptr; }
    int GetIndexDistance(const Gadget *gadget, const Gadget *from) const;
    int SetCursorIndex(const Gadget *gadget);
    void PrepareGadgets();
    void SetUpLink(const char *panelName);
    void SetDownLink(const char *panelName);
    void SetLeftLink(const char *panelName);
    void SetRightLink(const char *panelName);
    void SetLink(int direction, const char *panelName);
    void SetDefaultGadget(const char *gadgetName);
    void SetHighlightSprite(const char *spriteName);
    Gadget *GetFocused() { return focused; }
    // The focused gadget when it is selectable, else null.
    SelectableButton *GetFocusedSelectable();
    // Nothing for null or a gadget that is not selectable.
    void SetFocus(Gadget *gadget);
    void FocusById(int32_t id);
    // 0 when the focused gadget can take focus (or nothing is focused); else
    // the focus skips forward past disabled or hidden gadgets, 1 when none remains.
    int EnsureFocus();
    bool HasNoSelectableGadget();
    // 1 when nothing happened (the screen then tries the neighbouring panel),
    // 0 when the focus moved or the gadget used the input.
    int FocusMove(int direction);
    int FocusUp() { return FocusMove(PANELDIR_UP); }
    int FocusDown() { return FocusMove(PANELDIR_DOWN); }
    int FocusLeft() { return FocusMove(PANELDIR_LEFT); }
    int FocusRight() { return FocusMove(PANELDIR_RIGHT); }
    // The focused selectable gadget is pressed and selected; in a popup a
    // gadget with a popup result answers it: a stacked popup then leaves the
    // stack, an inline one exits.
    void Select();

    void GetOrigin(float *ox, float *oy) const;
    void ExtendBounds(float bx, float by, float w, float h);
    void ExtendBoundsByGadget(const Gadget *gadget);
    void ExtendBoundsByAllGadgets();
    // The union of the gadget rectangles (hidden ones included); with no
    // gadgets the minima stay 1000 and the maxima -1000, so nothing is inside.
    void GetContentBounds(float *right, float *left, float *bottom, float *top);
    bool ContentContains(float px, float py);
    void GetBounds(float *right, float *left, float *bottom, float *top) const;
    float GetBoundsWidth() const { return boundsRight - boundsLeft; }
    float GetBoundsHeight() const { return boundsBottom - boundsTop; }
    void SetPosition(float px, float py) { x = px, y = py; }
    void SetHome(float px, float py) { homeX = px, homeY = py; }

    // Gadget layer -1 draws layers 0 to 6 in order.
    void Draw(int active, uint32_t colour, int gadgetLayer);
    // Returns whether the gadget was drawn focused.
    bool DrawGadget(int index, int active, uint32_t colour);
    // The same with the panel's origin already known.
    bool DrawGadgetAt(int index, int active, uint32_t colour, float ox, float oy);
};

// ---- panel templates of "frontend\panels.big"

struct PanelTemplate : PanelItem {
    int32_t tooltipsId;
    uint8_t sized;
    float width, height;
};

constexpr int PANELTEMPLATE_NAME_LENGTH = 20;

// The gadget loader: walks the table on top of the script stack (a panel's
// "Gadgets") into the panel. Entries whose family is unknown are skipped.
void Panel_LoadGadgets(Panel *panel);
// The gadget the loader added last (null before any).
Gadget *Panel_GetLastLoadedGadget();
// Resets the grid values kept between gadgets ({0, 0} gaps).
void Panel_ResetLoader();
// A panel the screen's opening would open again stays closed (null: nothing).
void Panel_KeepClosed(Panel *panel);
// Undoes Panel_KeepClosed and opens the panel if it is closed (null: nothing).
void Panel_Show(Panel *panel);
