// The menus' mouse: one sample a menu frame into a ring of 16 (clicks,
// double clicks, hold-to-repeat, drag offsets), the cursor images, F12
// screenshots, and the mouse on the layout menu's items: buttons, spinners,
// wrapping lists, sliders and lists, with drags of thumbs and slider bars.
// Sample positions are screen pixels of the window's client area; item and
// element rectangles are layout units (640 x 512), converted with the 2D
// blitter's scale.
#pragma once
#include <cstdint>

struct CursorRecord;
struct LayoutItem;

// One mouse sample of the menus' ring (screen pixels of the client area).
struct MenuMouseSample {
    int32_t x, y;
    int32_t doubleClick; // left press 11 to 174 ms after the previous one
    int32_t buttonDown;  // left or right held
    float dx, dy;        // from the sample before
    int32_t rightClick, leftClick;
};
constexpr int MENUINPUT_RING = 16;

// Cursor images 0 pointer, 1 finger, 2 horizontal scroll, 3 vertical scroll,
// 4 timer, 5 cross; 6 is none.
constexpr int MENUINPUT_CURSORS = 6;
constexpr int MENUINPUT_NO_CURSOR = 6;
constexpr int32_t MENUINPUT_NO_ACTION = 22;

// A rectangle in layout units.
struct MenuRect {
    float x, y, w, h;
};
// The hit rectangle in screen pixels.
struct MenuScreenRect {
    int32_t x, y, w, h;
};

// At the end of the menu driver's start-up: loads the cursors, clears the
// ring, hover, drag and repeat, turns the mouse on, shows the timer cursor,
// takes the hit rectangle from the current viewport and starts the
// double-click clock.
void MenuInput_Init();
// Each image's file made into the texture "cursor_texture_%i"; a missing
// file leaves its texture empty.
void MenuInput_LoadCursors();

// Once per menu frame: samples the mouse into the ring, on the double-click
// clock the module keeps.
void MenuInput_ReadMouse();
// The same with the double-click clock's reading given (milliseconds).
void MenuInput_ReadMouseAt(uint64_t nowMs);
const MenuMouseSample *MenuInput_GetSample();
int MenuInput_GetRingIndex();
int32_t MenuInput_GetMouseX(); // 5 less than the sample's x
int32_t MenuInput_GetMouseY();
float MenuInput_GetMouseDX();
float MenuInput_GetMouseDY();
int MenuInput_WasLeftClicked();
int MenuInput_WasRightClicked();
int MenuInput_WasDoubleClicked();
int MenuInput_IsButtonDown();
// Recomputes the moved flag (the newest sample's position differs from the
// one before, or a button is down), stores it and returns it.
int MenuInput_HasMoved();
int MenuInput_GetMoved();
void MenuInput_SetMoved(int moved);

// Shows cursor image 0..5 (others are ignored); nothing changes when it is
// the current image already.
void MenuInput_SetCursor(int image);
// The engine cursor record shown (null when its picture is missing).
CursorRecord *MenuInput_GetCursor();
// The image shown, MENUINPUT_NO_CURSOR before the first.
int MenuInput_GetCursorImage();

// Hold-to-repeat on a target (null stops it); the first target starts at 32
// frames, each repeat shrinks the interval by 0.6 down to the minimum.
void MenuInput_StartRepeat(const void *target, float minimumFrames);
float MenuInput_GetRepeatInterval();

void MenuInput_SetHitRect(const MenuScreenRect *rect);
void MenuInput_GetHitRect(MenuScreenRect *out);
void MenuInput_SetHitRectFromViewport();
void MenuInput_SetEnabled(int enabled);

// Once per frame of a layout menu: continues a drag or, without one, scans
// the items under the mouse.
void MenuInput_UpdateMouse();
void MenuInput_ScanItems();
// The mouse on one item: a menu action or 22.
int MenuInput_HandleItem(LayoutItem *item);
void MenuInput_UpdateDrag();
// Starts a drag of the item's element; a null item clears the drag.
void MenuInput_StartDrag(LayoutItem *item, int elementIndex);
// The dragged item's key (LAYOUT_NONE_KEY without a drag) and element index.
void MenuInput_GetDragKey(int32_t *key, int32_t *element);
// The drag's start (x, y) and offset (w, h) in layout units.
void MenuInput_GetDragRect(MenuRect *out);
// The item under the mouse in the last scan (LAYOUT_NONE_KEY when none) and
// the index of its element there (-1 when none).
int32_t MenuInput_GetHoverKey();
int MenuInput_GetHoverElement();

// The item's mouse-enabled flag; clearing it on an item without the
// exclusive flag ends the drag.
void MenuInput_SetItemMouse(int32_t key, int enabled);
// One of two per-item words (which 0 or 1) kept for the team screens.
void MenuInput_SetItemValue(int32_t key, int32_t value, int which);
// Moves the system cursor to (x, y) of the client area.
void MenuInput_WarpCursor(int32_t x, int32_t y);
// Moves it to the centre of the item's arrow elements (kinds 2, 3 and 18).
void MenuInput_WarpToArrows(LayoutItem *item);
// Calls the item's handler for the action (0..21) on the item's port.
void MenuInput_CallHandler(LayoutItem *item, int action);
// Keeps the action unless it is 22.
void MenuInput_RememberAction(int action);
int MenuInput_GetRememberedAction();

// Geometry. An element's rectangle for a row (text elements from their text
// item, others from their layout sprite); zero sizes become 10.
void MenuInput_GetElementRect(uint32_t element, int row, MenuRect *out);
// The union of the item's elements (a list's text elements over its visible rows).
void MenuInput_GetItemRect(const LayoutItem *item, MenuRect *out);
// 1 when the newest sample lies in the rectangle (bounds included) and in
// the hit rectangle.
int MenuInput_IsMouseIn(const MenuRect *rect);
// Bits: 1 above, 2 below, 4 left of, 8 right of the rectangle.
int MenuInput_GetMouseSide(const MenuRect *rect);
void MenuInput_GetRectCentre(const MenuRect *rect, float *x, float *y);
void MenuInput_InflateRect(MenuRect *rect, float dx, float dy);
void MenuInput_ScaleToScreen(MenuRect *rect);
void MenuInput_ScaleFromScreen(MenuRect *rect);
// A filled rectangle (layout units) in the colour.
void MenuInput_DrawRect(const MenuRect *rect, uint32_t colour);
// The item's box outlined in 0xA0A0A0A0 (debug).
void MenuInput_DrawItemOutline(const LayoutItem *item);

// Tools: appends an element (kind, value, 11-bit number), remembering the
// element count before; the restore puts that count back.
void MenuInput_AppendElement(LayoutItem *item, int kind, int value, int number);
void MenuInput_RestoreElementCount(LayoutItem *item);
