/*
 * Turns mouse input into actions on the layout items of the menus. Each read adds a sample to a
 * ring; MenuInput_UpdateMouse then works on the newest sample, so the read has to come first in a
 * frame. Without a drag it scans the items under the mouse and passes each to the handling for its
 * type, which changes the index or scroll place and calls the item's handler; with a drag it
 * follows that one item until the button is released. Element rectangles are in layout units and
 * mouse positions in screen pixels, so comparisons go through the blitter's scale. Samples, hover,
 * drag, row press and repeat all live in one shared state.
 */
#include "game/ui/menu/MenuInput.h"

#include "game/common/DataReport.h"
#include "Core/file/File.h"
#include "Core/graphics/Blitter2D.h"
#include "Core/graphics/Cursor.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/Viewport.h"
#include "Core/input/Keyboard.h"
#include "Core/input/Mouse.h"
#include "Core/math/MathFunctions.h"
#include "Core/system/Heap.h"
#include "Core/system/Destruct.h"
#include "Core/system/Timer.h"
#include "game/common/ConfigPc.h"
#include "game/common/FileTable.h"
#include "game/presentation/Audio.h"
#include "game/ui/layout/Layout.h"
#include "game/ui/layout/PanelTween.h"
#include "game/ui/layout/Text.h"
#include "game/world/screen/Screenshot.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int32_t kF12 = 0x58;
constexpr int kMaxCollected = 8;
constexpr float kRepeatMinimum = 4.0f; // frames between repeats of a held arrow
constexpr float kRowClickSlack = 20.0f; // layout units a row press may move and still select

// Element kinds.
enum {
    // These numbers are the low five bits of an element word, so a kind must stay below 32.
    // Arrows, tracks and thumbs have fixed meanings here, while the item type decides which of
    // them react.
    kPrevArrowA = 0, kPrevArrowB = 1, kNextArrowA = 2, kNextArrowB = 3, kValueArea = 4,
    kBarA = 9, kBarB = 10, kTrack = 13, kThumb = 16, kPrevArrowC = 17, kNextArrowC = 18,
    kValueCell = 21, kTextRow = 6, kOptionCell = 22, kConfirmCell = 23,
};
// Item types as the mouse sees them.
enum { kButton = 0, kSpinner = 1, kWrapList = 2, kSlider = 3, kScrollList = 4, kPlainList = 5 };

// The offset of the pointing spot inside each cursor picture, x then y, indexed by the same image
// number that MenuInput_SetCursor takes.
const int32_t kHotspots[MENUINPUT_CURSORS][2] = {{12, 9}, {12, 7}, {12, 9}, {16, 16}, {16, 16}, {12, 9}};

// A key of LAYOUT_NONE_KEY means no drag. Start and offset are raw mouse pixels, the rectangle is
// in layout units. The starting scroll and index are kept so that each frame computes from the
// start of the drag and rounding does not add up.
struct Drag {
    int32_t key = LAYOUT_NONE_KEY;
    int32_t element = -1;
    MenuRect rect{};            // the dragged element
    int32_t startX = 0, startY = 0;
    int32_t offsetX = 0, offsetY = 0;
    int32_t startScroll = 0, startIndex = 0;
    int32_t frames = 0;
};

// A left press on a row of a scrolling list, waiting for its release. The row is the visible one,
// not the list index, and the position is in raw pixels.
struct RowPress {
    int32_t key = LAYOUT_NONE_KEY;
    int32_t row = -1;
    int32_t x = 0, y = 0;
};

// Members without an initialiser start at zero because the one instance is static.
struct State {
    MenuMouseSample ring[MENUINPUT_RING];
    int index;
    int moved;
    TextureRecord *textures[MENUINPUT_CURSORS];
    int image = MENUINPUT_NO_CURSOR;
    CursorRecord *cursor;
    int32_t hoverKey = LAYOUT_NONE_KEY;
    int hoverElement = -1;
    int hoverRow = -1;
    Drag drag;
    RowPress press;
    const void *repeatTarget;
    int repeatCount;
    float repeatInterval = 32.0f, repeatMinimum;
    int lastMouseAction = MENUINPUT_NO_ACTION;
    int rememberedAction = MENUINPUT_NO_ACTION;
    MenuScreenRect hit{0, 0, 640, 512};
    int enabled;
    int f12Latch;
    TimerRecord *clock;
    uint64_t lastPress;
    int pressSeen;
    int savedElementCount = -1;
};
State s;

const MenuMouseSample &Newest() { return s.ring[s.index]; }

// Gives screen pixels per layout unit. A scale of zero or less becomes 1, which lets callers
// divide by it without a test of their own.
void Scale(float *sx, float *sy)
{
    Blitter2D_GetScale(sx, sy);
    if (*sx <= 0.0f) *sx = 1.0f;
    if (*sy <= 0.0f) *sy = 1.0f;
}

// An element word holds its kind in bits 0 to 4, a number in bits 5 to 15 and its text or sprite
// group in the top 16 bits. For example 0x00030015 is kind 21 of group 3.
int ElementKind(uint32_t element) { return (int)(element & 0x1Fu); }
int32_t ElementGroup(uint32_t element) { return (int32_t)(element >> 16); }
bool IsTextKind(int kind) { return kind == kTextRow || kind == kOptionCell; }
bool IsList(int type) { return type == kScrollList || type == kPlainList; }

// The top four flag bits can hold up to 15; a port outside the table falls back to 0, which keeps
// the handler lookup in MenuInput_CallHandler within bounds.
int ItemPort(const LayoutItem *item)
{
    int port = (int)(item->flags >> 28);
    return port < LAYOUT_PORTS ? port : 0;
}

bool IsExclusive(const LayoutItem *item) { return (item->flags & 4u) != 0; }
// The layer sits in flag bits 10 to 15, giving 0 to 63.
int ItemLayer(const LayoutItem *item) { return (int)(item->flags >> 10 & 0x3Fu); }
int VisibleRows(const LayoutItem *item) { return (int)(item->shape & 0x3Fu); }

// Counters keep their index in the counter fields, lists in the value byte.
int ItemIndex(const LayoutItem *item) { return IsList(Layout_GetItemType(item)) ? item->value : item->counterValue; }
int ItemCount(const LayoutItem *item) { return IsList(Layout_GetItemType(item)) ? item->rowCount : item->counterMax; }

// The stored fields are narrow: a list index has to fit a signed byte, a counter index a signed
// 16-bit number.
void SetItemIndex(LayoutItem *item, int index)
{
    if (IsList(Layout_GetItemType(item))) item->value = (int8_t)index;
    else item->counterValue = (int16_t)index;
}

// The last row a list may show first: never below 0, however few items.
int MaxScroll(const LayoutItem *item)
{
    // For example 12 rows with 5 visible give 7, which puts rows 7 to 11 on screen.
    int most = item->rowCount - VisibleRows(item);
    return most > 0 ? most : 0;
}


// Rows an element covers when hit-testing: a list's text elements one per
// visible row, every other element once.
int RowsOf(const LayoutItem *item, uint32_t element)
{
    if (IsList(Layout_GetItemType(item)) && IsTextKind(ElementKind(element))) return VisibleRows(item);
    return 1;
}

// The element (and row) of the item under the mouse; -1 when none. Later
// elements are drawn over earlier ones (a thumb over its track), so they win.
int FindElementUnderMouse(const LayoutItem *item, int *rowOut)
{
    int count = Layout_GetElementCount(item);
    for (int i = count - 1; i >= 0; i--) {
        int rows = RowsOf(item, item->elements[i]);
        for (int row = 0; row < rows; row++) {
            MenuRect r;
            MenuInput_GetElementRect(item->elements[i], row, &r);
            if (MenuInput_IsMouseIn(&r)) {
                if (rowOut) *rowOut = row;
                return i;
            }
        }
    }
    if (rowOut) *rowOut = -1;
    return -1;
}

// The rectangle of the item's first element of a kind; false when it has none.
bool FindKindRect(const LayoutItem *item, int kind, MenuRect *out)
{
    int count = Layout_GetElementCount(item);
    for (int i = 0; i < count; i++)
        if (ElementKind(item->elements[i]) == kind) {
            MenuInput_GetElementRect(item->elements[i], 0, out);
            return true;
        }
    return false;
}

// All four edges count as inside. MenuInput_IsMouseIn asks here first, so nothing outside this
// area can be hovered or clicked.
bool InsideHitRect()
{
    int32_t x = MenuInput_GetMouseX(), y = MenuInput_GetMouseY();
    return x >= s.hit.x && x <= s.hit.x + s.hit.w && y >= s.hit.y && y <= s.hit.y + s.hit.h;
}

// Steps a counter or list index: 0 down, 1 up; clamped or wrapping.
int Step(LayoutItem *item, int direction, bool wrap)
{
    // With 5 entries, a step up from index 4 gives 0 when wrapping and stays at 4 otherwise. The
    // direction is returned even when the index could not move, because it doubles as the action
    // number for the item's handler.
    int count = ItemCount(item);
    int index = ItemIndex(item);
    if (direction == 1) {
        if (index + 1 < count) index++;
        else if (wrap) index = 0;
    } else {
        if (index > 0) index--;
        else if (wrap && count > 0) index = count - 1;
    }
    // An empty item is put at index 0 whatever it held before.
    SetItemIndex(item, count > 0 ? index : 0);
    return direction;
}

float MouseLayoutX()
{
    float sx, sy;
    Scale(&sx, &sy);
    return (float)MenuInput_GetMouseX() / sx;
}

float MouseLayoutY()
{
    float sx, sy;
    Scale(&sx, &sy);
    return (float)MenuInput_GetMouseY() / sy;
}

// Index from the mouse's place along a slider bar.
int SliderIndex(const LayoutItem *item, const MenuRect &bar)
{
    // The bar is split into equal parts, one per entry. With a bar at x 100, width 200 and 10
    // entries, a mouse at 250 gives 0.75 and index 7. The right edge gives 1.0 and so 10, which
    // the last line brings back to 9.
    int count = ItemCount(item);
    if (count <= 0) return 0;
    float f = bar.w > 0.0f ? (MouseLayoutX() - bar.x) / bar.w : 0.0f;
    f = f < 0.0f ? 0.0f : f > 1.0f ? 1.0f : f;
    int index = (int)(f * (float)count);
    return index > count - 1 ? count - 1 : index;
}

// Handles spinners and wrapping lists. The index is changed first and the handler called once at
// the end, so the handler finds the new value. Results are 0 for down, 1 for up and 6 for a
// confirmation.
int HandleCounter(LayoutItem *item, int element, int row, bool wrap)
{
    const MenuMouseSample &m = Newest();
    int kind = ElementKind(item->elements[element]);
    int result = MENUINPUT_NO_ACTION;
    switch (kind) {
    case kPrevArrowA: case kPrevArrowB: case kPrevArrowC:
        if (m.leftClick) {
            result = Step(item, 0, wrap);
            // While the button stays down, MenuInput_ReadMouseAt turns this into further left
            // clicks, which arrive here again as new steps.
            MenuInput_StartRepeat(item, kRepeatMinimum);
        }
        break;
    case kNextArrowA: case kNextArrowB: case kNextArrowC:
        if (m.leftClick) {
            result = Step(item, 1, wrap);
            MenuInput_StartRepeat(item, kRepeatMinimum);
        }
        break;
    case kThumb:
        MenuInput_SetCursor(2);
        if (m.leftClick) MenuInput_StartDrag(item, element);
        break;
    case kTrack:
        if (m.leftClick) {
            MenuRect thumb;
            // A click before the thumb steps down, one at or after its left edge steps up. Without
            // a thumb the comparison is against 0.
            float thumbX = FindKindRect(item, kThumb, &thumb) ? thumb.x : 0.0f;
            result = Step(item, MouseLayoutX() < thumbX ? 0 : 1, wrap);
        }
        break;
    case kValueCell:
        // The double click is tested first because its sample also has leftClick set and would
        // otherwise be taken as a plain click.
        if (m.doubleClick) {
            result = 6;
        } else if (m.leftClick) {
            // One past the row, then one step down, lands on the row itself and reports action 0:
            // row 0 sets 1 and steps back to 0.
            SetItemIndex(item, row + 1);
            result = Step(item, 0, wrap);
        }
        break;
    case kConfirmCell:
        if (m.doubleClick) result = 6;
        else if (m.leftClick) result = 0;
        break;
    case kValueArea:
        // The double click on the value area confirms just for a wrapping list with no entries.
        if (wrap && m.doubleClick && ItemCount(item) <= 0) result = 6;
        break;
    case kOptionCell:
        if (wrap && m.leftClick) {
            int index = ItemIndex(item);
            // A click on the entry already chosen confirms it; on another entry it moves the index
            // there and reports the direction of the move.
            if (row == index) {
                result = 6;
            } else {
                result = row > index ? 1 : 0;
                SetItemIndex(item, row);
            }
        }
        break;
    default:
        break;
    }
    if (result != MENUINPUT_NO_ACTION) MenuInput_CallHandler(item, result);
    return result;
}

// Arrow clicks step without wrapping and call the handler here. A press on the bar jumps to the
// mouse and begins a drag, which makes the handler calls from then on.
int HandleSlider(LayoutItem *item, int element)
{
    const MenuMouseSample &m = Newest();
    int kind = ElementKind(item->elements[element]);
    int result = MENUINPUT_NO_ACTION;
    if (kind == kPrevArrowB || kind == kNextArrowB) {
        if (m.leftClick) {
            result = Step(item, kind == kNextArrowB ? 1 : 0, false);
            MenuInput_StartRepeat(item, kRepeatMinimum);
        }
    } else if (kind == kBarA || kind == kBarB) {
        MenuInput_SetCursor(2);
        if (m.leftClick) {
            MenuRect bar;
            MenuInput_GetElementRect(item->elements[element], 0, &bar);
            SetItemIndex(item, SliderIndex(item, bar));
            MenuInput_StartDrag(item, element);
        }
    }
    if (result != MENUINPUT_NO_ACTION) MenuInput_CallHandler(item, result);
    return result;
}

// Moves the visible window alone; the chosen row in the value byte stays where it is.
void ScrollBy(LayoutItem *item, int rows)
{
    item->topRow = (int8_t)MathFunctions_ClampInt(item->topRow + rows, 0, MaxScroll(item));
}

// The two list types share this code. Arrows, track and thumb only scroll and report no action, so
// no navigation sound follows; a text row selects, on the press in a plain list and on the release
// in a scrolling one.
int HandleList(LayoutItem *item, int element, int row, bool scrolling)
{
    const MenuMouseSample &m = Newest();
    int kind = ElementKind(item->elements[element]);
    int32_t key = Layout_GetItemKey(item);
    if (kind == kPrevArrowB || kind == kNextArrowB) {
        if (m.leftClick) {
            ScrollBy(item, kind == kNextArrowB ? 1 : -1);
            if (scrolling) MenuInput_StartRepeat(item, kRepeatMinimum);
        }
        return MENUINPUT_NO_ACTION;
    }
    if (scrolling && kind == kTrack) {
        if (m.leftClick) {
            MenuRect thumb;
            // A track click scrolls one row towards the mouse, up when it is above the thumb's top
            // edge.
            float thumbY = FindKindRect(item, kThumb, &thumb) ? thumb.y : 0.0f;
            ScrollBy(item, MouseLayoutY() < thumbY ? -1 : 1);
        }
        return MENUINPUT_NO_ACTION;
    }
    if (scrolling && kind == kThumb) {
        MenuInput_SetCursor(3);
        if (m.leftClick) MenuInput_StartDrag(item, element);
        return MENUINPUT_NO_ACTION;
    }
    if (!IsTextKind(kind) || row < 0) return MENUINPUT_NO_ACTION;
    // Row 2 on screen with top row 4 is list row 6. The test below drops clicks on blank rows
    // after the end of a short list.
    int chosen = row + item->topRow;
    if (chosen >= item->rowCount) return MENUINPUT_NO_ACTION;
    if (!scrolling) {
        if (!m.leftClick) return MENUINPUT_NO_ACTION;
        item->value = (int8_t)chosen;
        MenuInput_CallHandler(item, 3);
        return 3;
    }
    if (m.doubleClick) {
        // The first click of the pair may have left a press behind; clearing it keeps the coming
        // release from selecting the row as well.
        s.press = RowPress{};
        MenuInput_CallHandler(item, 6);
        return MENUINPUT_NO_ACTION;
    }
    // A row press selects on release, unless the mouse wandered off meanwhile.
    if (m.leftClick) {
        s.press = RowPress{key, row, m.x, m.y};
        return MENUINPUT_NO_ACTION;
    }
    // Only a release over the row that took the press gets this far. The press is cleared whether
    // or not it counts, so it cannot act a second time.
    if (!m.buttonDown && s.press.key == key && s.press.row == row) {
        float sx, sy;
        Scale(&sx, &sy);
        // Pixel distances are divided by the scale to compare with the slack: 30 pixels at scale 2
        // are 15 units and still select.
        float dx = std::fabs((float)(m.x - s.press.x)) / sx, dy = std::fabs((float)(m.y - s.press.y)) / sy;
        s.press = RowPress{};
        if (dx < kRowClickSlack && dy < kRowClickSlack) {
            item->value = (int8_t)chosen;
            return 3;
        }
    }
    return MENUINPUT_NO_ACTION;
}

void ClearDrag() { s.drag = Drag{}; }

// The engine's shutdown frees every clock: reading this one later would
// reach a freed record.
void ForgetClock() { s.clock = nullptr; }

} // namespace

void MenuInput_Init()
{
    // The pictures must be loaded before MenuInput_SetCursor below, which creates its cursor from
    // them.
    MenuInput_LoadCursors();
    // Forgetting the image number makes the later cursor call take effect even when the same image
    // was set before a restart.
    s.image = MENUINPUT_NO_CURSOR;
    s.cursor = nullptr;
    for (MenuMouseSample &m : s.ring) m = MenuMouseSample{};
    s.index = 0;
    s.moved = 0;
    s.hoverKey = LAYOUT_NONE_KEY;
    s.hoverElement = s.hoverRow = -1;
    ClearDrag();
    s.press = RowPress{};
    s.repeatTarget = nullptr;
    s.repeatCount = 0;
    s.repeatInterval = 32.0f;
    s.enabled = 1;
    s.f12Latch = 0;
    s.pressSeen = 0;
    MenuInput_SetCursor(4);
    MenuInput_SetHitRectFromViewport();
    // Runs once per start-up: a clock of an earlier start went with its pool,
    // and this one goes when the engine shuts down.
    s.clock = Timer_IsInitialised() ? Timer_Create() : nullptr;
    // The callback clears the pointer at shutdown, after which MenuInput_ReadMouse uses time 0
    // instead of the clock.
    if (s.clock && Destruct_IsInitialised()) Destruct_Push(Destruct_GetMainStack(), ForgetClock);
}

void MenuInput_LoadCursors()
{
    // Format 21 is preferred; 26 is used when it is not supported or the texture system is not up.
    uint32_t format = Texture_IsInitialised() && Texture_IsFormatSupported(21, 0) ? 21u : 26u;
    for (int i = 0; i < MENUINPUT_CURSORS; i++) {
        s.textures[i] = nullptr;
        // A missing file must not reach the loader, which treats it as fatal.
        if (!Texture_IsInitialised() || !File_IsInitialised() || !FileTable_Exists(FILEID_POINTER + i)) continue;
        uint32_t size = 0;
        void *image = FileTable_LoadFile(FILEID_POINTER + i, &size);
        if (image) {
            char name[24];
            std::snprintf(name, sizeof name, "cursor_texture_%i", i);
            s.textures[i] = Texture_Load(image, size, name, format, 0, 0);
            Heap_Free(image);
        }
        // Missing files were skipped above, so the report covers files that exist but gave no
        // texture.
        if (!s.textures[i])
            DataReport_File("Menu cursors", FileTable_GetName(FILEID_POINTER + i), "refused: not a picture; that cursor is not shown");
    }
}

void MenuInput_SetCursor(int image)
{
    // A repeated request for the current image ends here, which makes it cheap to ask for a cursor
    // every frame.
    if (image < 0 || image >= MENUINPUT_CURSORS || image == s.image) return;
    if (Cursor_IsInitialised()) {
        // Before the menus' first cursor the engine's start-up pointer holds
        // the cursor pool.
        CursorRecord *old = s.cursor ? s.cursor : Cursor_GetCurrent();
        Cursor_Destroy(old);
        Cursor_Select(nullptr);
        // An image without a texture leaves no cursor selected.
        s.cursor = s.textures[image] ? Cursor_Create(s.textures[image], kHotspots[image][0], kHotspots[image][1])
                                     : nullptr;
        Cursor_Select(s.cursor);
    }
    // The number is kept even when the cursor system is not up, so the getter reports the last
    // image asked for.
    s.image = image;
}

CursorRecord *MenuInput_GetCursor() { return s.cursor; }
int MenuInput_GetCursorImage() { return s.image; }

void MenuInput_ReadMouse()
{
    // Without a clock every press has time 0. The gap between presses is then 0, and no double
    // click is seen.
    uint64_t now = s.clock ? Timer_GetElapsed(s.clock, TIMER_MILLISECONDS) : 0;
    MenuInput_ReadMouseAt(now);
}

// Builds one sample in a fixed order: position and buttons, double click, drag offset, held-button
// repeat, then the screenshot key. With no mouse the position is carried over and the buttons read
// as up.
void MenuInput_ReadMouseAt(uint64_t nowMs)
{
    bool ready = Mouse_IsInitialised() != 0;
    if (ready) Mouse_Update();
    const MenuMouseSample previous = s.ring[s.index];
    s.index = (s.index + 1) % MENUINPUT_RING;
    MenuMouseSample &m = s.ring[s.index];
    // SDL reports client-area positions: no window offset to add.
    m.x = ready ? Mouse_GetX() : previous.x;
    m.y = ready ? Mouse_GetY() : previous.y;
    m.leftClick = ready ? Mouse_IsButtonPressed(0) : 0;
    m.rightClick = ready ? Mouse_IsButtonPressed(1) : 0;
    m.doubleClick = 0;
    if (m.leftClick) {
        // "No press yet" is kept apart from a press at time 0.
        uint64_t since = nowMs - s.lastPress;
        // Gaps of 11 to 174 milliseconds make a double click: presses at 1000 and 1150 do, presses
        // at 1000 and 1175 do not. The test that time has not gone back guards the unsigned
        // subtraction. Each press becomes the new reference, so a third quick one counts as double
        // again.
        if (s.pressSeen && nowMs >= s.lastPress && since > 10 && since < 175) m.doubleClick = 1;
        s.lastPress = nowMs;
        s.pressSeen = 1;
    }
    // Either button counts as held, for drags and repeats too.
    m.buttonDown = ready && (Mouse_IsButtonDown(0) || Mouse_IsButtonDown(1)) ? 1 : 0;
    m.dx = (float)(m.x - previous.x);
    m.dy = (float)(m.y - previous.y);
    if (m.buttonDown && s.drag.key != LAYOUT_NONE_KEY) {
        // Measured from the start of the drag, not from the last frame, so the drag code can work
        // out absolute places.
        s.drag.offsetX = m.x - s.drag.startX;
        s.drag.offsetY = m.y - s.drag.startY;
    }
    if (s.repeatTarget && m.buttonDown) {
        // The first repeat comes on the 33rd read after the press. The interval then shrinks to
        // 0.6 of itself, 32 to 19.2 to 11.52, down to the minimum. The click is added after the
        // double-click test, so a held arrow never looks like a double click.
        if (++s.repeatCount > (int)s.repeatInterval) {
            float shrunk = s.repeatInterval * 0.6f;
            s.repeatInterval = shrunk > s.repeatMinimum ? shrunk : s.repeatMinimum;
            m.leftClick = 1;
            s.repeatCount = 0;
        }
    } else {
        s.repeatTarget = nullptr;
        s.repeatCount = 0;
    }
    int f12 = Keyboard_IsInitialised() ? Keyboard_IsKeyDown(kF12) : 0;
    // The latch holds the key's state from the last read, so one press takes one picture however
    // long the key is held.
    if (f12 && !s.f12Latch && ConfigPc_GetDisplay()->screenShot) Screenshot();
    s.f12Latch = f12;
    s.moved = (m.x != previous.x || m.y != previous.y || m.buttonDown) ? 1 : 0;
}

const MenuMouseSample *MenuInput_GetSample() { return &s.ring[s.index]; }
int MenuInput_GetRingIndex() { return s.index; }
// Hit tests use this shifted x. Drags and row presses use the raw sample, where only differences
// matter and the shift would cancel out.
int32_t MenuInput_GetMouseX() { return Newest().x - 5; }
int32_t MenuInput_GetMouseY() { return Newest().y; }
float MenuInput_GetMouseDX() { return Newest().dx; }
float MenuInput_GetMouseDY() { return Newest().dy; }
int MenuInput_WasLeftClicked() { return Newest().leftClick; }
int MenuInput_WasRightClicked() { return Newest().rightClick; }
int MenuInput_WasDoubleClicked() { return Newest().doubleClick; }
int MenuInput_IsButtonDown() { return Newest().buttonDown; }

int MenuInput_HasMoved()
{
    const MenuMouseSample &m = Newest();
    // Adding the ring size before subtracting 1 keeps the index from going negative when the
    // newest sample is in slot 0.
    const MenuMouseSample &before = s.ring[(s.index + MENUINPUT_RING - 1) % MENUINPUT_RING];
    // Works the flag out again from the last two samples, replacing anything MenuInput_SetMoved
    // stored.
    s.moved = (m.x != before.x || m.y != before.y || m.buttonDown) ? 1 : 0;
    return s.moved;
}

int MenuInput_GetMoved() { return s.moved; }
void MenuInput_SetMoved(int moved) { s.moved = moved; }

// The interval is reset only when no repeat is running. The clicks made by a repeat call this
// again, and a reset each time would stop the arrow from speeding up. A null target ends the
// repeat.
void MenuInput_StartRepeat(const void *target, float minimumFrames)
{
    if (target && !s.repeatTarget) {
        s.repeatInterval = 32.0f;
        s.repeatMinimum = minimumFrames;
    }
    s.repeatTarget = target;
    s.repeatCount = 0;
}

float MenuInput_GetRepeatInterval() { return s.repeatInterval; }

void MenuInput_SetHitRect(const MenuScreenRect *rect)
{
    if (rect) s.hit = *rect;
}

void MenuInput_GetHitRect(MenuScreenRect *out)
{
    if (out) *out = s.hit;
}

void MenuInput_SetHitRectFromViewport()
{
    // Before there is a viewport the earlier rectangle stays in use, 640 by 512 at start.
    if (!Viewport_IsInitialised()) return;
    MenuScreenRect r = s.hit;
    Viewport_GetRect(Viewport_GetCurrent(), &r.x, &r.y, &r.w, &r.h); // none current: the default one
    s.hit = r;
}

void MenuInput_SetEnabled(int enabled) { s.enabled = enabled ? 1 : 0; }

void MenuInput_UpdateMouse()
{
    if (!s.enabled) return;
    // A drag shuts out the scan, so passing over other items does not hover or click them. In the
    // call that ends the drag nothing is scanned; the next call does that.
    if (s.drag.key != LAYOUT_NONE_KEY) MenuInput_UpdateDrag();
    else MenuInput_ScanItems();
}

// Works in two passes: first gather the items under the mouse, then handle them in layout order.
// Which items take part is therefore settled before any handler runs.
void MenuInput_ScanItems()
{
    s.hoverKey = LAYOUT_NONE_KEY;
    s.hoverElement = s.hoverRow = -1;
    LayoutItem *collected[kMaxCollected];
    int count = 0;
    // At most kMaxCollected overlapping items are gathered; later ones get no mouse input in this
    // call.
    for (int i = 0; i < Layout_GetItemCount() && count < kMaxCollected; i++) {
        LayoutItem *item = Layout_GetItemByIndex(i);
        // An item without mouse input still takes part when it is exclusive and its layer is
        // active.
        if (!item->mouseEnabled && !(IsExclusive(item) && PanelTween_IsLayerActive(ItemLayer(item)))) continue;
        MenuRect box;
        MenuInput_GetItemRect(item, &box);
        if (MenuInput_IsMouseIn(&box)) collected[count++] = item;
    }
    int ran = 0, result = MENUINPUT_NO_ACTION;
    bool exclusiveDone = false;
    LayoutItem *last = nullptr;
    for (int i = 0; i < count; i++) {
        LayoutItem *item = collected[i];
        // An exclusive item keeps the mouse from all but mouse-enabled items after it.
        if (exclusiveDone && !item->mouseEnabled) continue;
        result = MenuInput_HandleItem(item);
        last = item;
        ran++;
        if (IsExclusive(item)) exclusiveDone = true;
    }
    if (ran) {
        s.lastMouseAction = result;
        // The sound follows the last item handled, even when an earlier one reported an action.
        if (result != MENUINPUT_NO_ACTION) Layout_PlayNavSound(last, result, 41);
        Audio_Update();
        return;
    }
    // Reached when no item was handled: image 5 outside the hit rectangle, image 0 inside it.
    if (!InsideHitRect()) MenuInput_SetCursor(5);
    else if (s.image != 0) MenuInput_SetCursor(0);
}

int MenuInput_HandleItem(LayoutItem *item)
{
    if (!item) return MENUINPUT_NO_ACTION;
    int32_t key = Layout_GetItemKey(item);
    s.hoverKey = key;
    // Exclusive items take the focus as soon as the mouse is over them, without a click.
    if (!item->mouseEnabled || IsExclusive(item)) Layout_FocusKey(key);
    int row = -1;
    int element = FindElementUnderMouse(item, &row);
    s.hoverElement = element;
    s.hoverRow = row;
    // An item's own mouse handler replaces all the handling below. The hover fields are set before
    // it runs, so it can ask which element is under the mouse.
    if (item->mouseHandler) return item->mouseHandler(item);
    int type = Layout_GetItemType(item);
    // A button reacts anywhere in its bounding box, which is why it comes before the test for an
    // element.
    if (type == kButton) {
        MenuInput_SetCursor(1);
        if (!Newest().leftClick) return MENUINPUT_NO_ACTION;
        MenuInput_CallHandler(item, 6);
        return 6;
    }
    if (element < 0) return MENUINPUT_NO_ACTION;
    switch (type) {
    case kSpinner: return HandleCounter(item, element, row, false);
    case kWrapList: return HandleCounter(item, element, row, true);
    case kSlider: return HandleSlider(item, element);
    case kScrollList: return HandleList(item, element, row, true);
    case kPlainList: return HandleList(item, element, row, false);
    default: return MENUINPUT_NO_ACTION;
    }
}

void MenuInput_UpdateDrag()
{
    // The item is looked up by key on each update, so a drag ends by itself when its item has
    // gone.
    LayoutItem *item = Layout_GetItem(s.drag.key);
    if (!item || !Newest().buttonDown) {
        ClearDrag();
        return;
    }
    float sx, sy;
    Scale(&sx, &sy);
    s.drag.frames++;
    int type = Layout_GetItemType(item);
    if (type == kSlider) {
        // The slider follows the mouse against the bar as it was at the start of the drag. The
        // index moves on every update, while the handler is called on each fifth one, with 1 above
        // zero and 0 at zero.
        int index = SliderIndex(item, s.drag.rect);
        SetItemIndex(item, index);
        if (s.drag.frames % 5 == 0) MenuInput_CallHandler(item, index > 0 ? 1 : 0);
    } else if (type == kScrollList) {
        MenuRect track{}, thumb{};
        FindKindRect(item, kTrack, &track);
        FindKindRect(item, kThumb, &thumb);
        float travel = track.h - thumb.h;
        int range = MaxScroll(item);
        if (travel <= 0.0f) return; // a track no longer than its thumb cannot scroll
        // Example: start row 2, 10 rows of scroll range, travel 150, and a drag of 30 pixels at
        // scale 2. That is 15 units, 15 * 10 / 150 = 1 row, so the top row becomes 3.
        int offset = s.drag.startScroll + (int)((float)s.drag.offsetY / sy * (float)range / travel);
        offset = MathFunctions_ClampInt(offset, 0, range);
        if (offset != item->topRow) {
            // Scrolling down calls action 3 and up action 2, and just when the top row really
            // changed.
            int direction = offset > item->topRow ? 3 : 2;
            item->topRow = (int8_t)offset;
            MenuInput_CallHandler(item, direction);
        }
    } else {
        MenuRect track{}, thumb{};
        FindKindRect(item, kTrack, &track);
        FindKindRect(item, kThumb, &thumb);
        float travel = track.w - thumb.w;
        int count = ItemCount(item);
        if (travel <= 0.0f || count <= 0) return;
        // The same rule sideways for counters: start index 1, 5 entries, travel 100 and a drag of
        // 40 units give 1 + 2 = 3. The clamp holds it at the last entry when dragged past the end.
        int index = s.drag.startIndex + (int)((float)s.drag.offsetX / sx * (float)count / travel);
        index = MathFunctions_ClampInt(index, 0, count - 1);
        if (index != ItemIndex(item)) {
            SetItemIndex(item, index);
            MenuInput_CallHandler(item, index == 0 ? 0 : 1);
        }
    }
}

void MenuInput_StartDrag(LayoutItem *item, int elementIndex)
{
    // An element number out of range also cancels a drag already running.
    if (!item || elementIndex < 0 || elementIndex >= Layout_GetElementCount(item)) {
        ClearDrag();
        return;
    }
    const MenuMouseSample &m = Newest();
    Drag d;
    d.key = Layout_GetItemKey(item);
    d.element = elementIndex;
    MenuInput_GetElementRect(item->elements[elementIndex], 0, &d.rect);
    d.startX = m.x;
    d.startY = m.y;
    d.startScroll = item->topRow;
    // Scroll place and index are both stored; the item's type decides later which one the drag
    // uses.
    d.startIndex = ItemIndex(item);
    s.drag = d;
}

void MenuInput_GetDragKey(int32_t *key, int32_t *element)
{
    if (key) *key = s.drag.key;
    if (element) *element = s.drag.element;
}

// Position is where the drag began, and width and height are how far it has gone, in layout units.
// Both can be negative when the mouse moved left or up.
void MenuInput_GetDragRect(MenuRect *out)
{
    if (!out) return;
    float sx, sy;
    Scale(&sx, &sy);
    *out = MenuRect{(float)s.drag.startX / sx, (float)s.drag.startY / sy, (float)s.drag.offsetX / sx,
                    (float)s.drag.offsetY / sy};
}

int32_t MenuInput_GetHoverKey() { return s.hoverKey; }
int MenuInput_GetHoverElement() { return s.hoverElement; }

void MenuInput_SetItemMouse(int32_t key, int enabled)
{
    LayoutItem *item = Layout_GetItem(key);
    if (!item) return;
    item->mouseEnabled = enabled ? 1 : 0;
    // Switching off an item that is not exclusive also ends the drag in progress.
    if (!enabled && !IsExclusive(item)) ClearDrag();
}

void MenuInput_SetItemValue(int32_t key, int32_t value, int which)
{
    LayoutItem *item = Layout_GetItem(key);
    if (item && (which == 0 || which == 1)) item->mouseWords[which] = value;
}

void MenuInput_WarpCursor(int32_t x, int32_t y)
{
    if (Mouse_IsInitialised()) Mouse_SetPosition(x, y);
}

// Puts the pointer at the centre of the box around the item's next arrows. With arrows from x 300
// to 320 at scale 2 it warps to 620 + 5 = 625, which MenuInput_GetMouseX reads back as 620.
// Without such an arrow the pointer stays.
void MenuInput_WarpToArrows(LayoutItem *item)
{
    if (!item) return;
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (int i = 0; i < Layout_GetElementCount(item); i++) {
        int kind = ElementKind(item->elements[i]);
        if (kind != kNextArrowA && kind != kNextArrowB && kind != kNextArrowC) continue;
        MenuRect r;
        MenuInput_GetElementRect(item->elements[i], 0, &r);
        if (!any || r.x < x0) x0 = r.x;
        if (!any || r.y < y0) y0 = r.y;
        if (!any || r.x + r.w > x1) x1 = r.x + r.w;
        if (!any || r.y + r.h > y1) y1 = r.y + r.h;
        any = true;
    }
    if (!any) return;
    float sx, sy;
    Scale(&sx, &sy);
    // The mouse readers take 5 off x: put it back so the centre reads true.
    MenuInput_WarpCursor((int32_t)((x0 + x1) * 0.5f * sx) + 5, (int32_t)((y0 + y1) * 0.5f * sy));
}

// Handlers take no arguments, so callers must store the item's new state before calling. An action
// out of range or an empty handler slot does nothing.
void MenuInput_CallHandler(LayoutItem *item, int action)
{
    if (!item || action < 0 || action >= LAYOUT_ACTIONS) return;
    if (LayoutHandler handler = item->handlers[ItemPort(item)][action]) handler();
}

void MenuInput_RememberAction(int action)
{
    // A frame without an action does not erase the one remembered earlier.
    if (action != MENUINPUT_NO_ACTION) s.rememberedAction = action;
}

int MenuInput_GetRememberedAction() { return s.rememberedAction; }

// Gives one element's box in layout units. Text positions are anchors, so the box is shifted by
// the alignment; a sprite's position is used as its top left corner.
void MenuInput_GetElementRect(uint32_t element, int row, MenuRect *out)
{
    if (!out) return;
    MenuRect r{};
    int kind = ElementKind(element);
    int32_t group = ElementGroup(element);
    if (IsTextKind(kind)) {
        r.x = Text_GetItemX(group, row);
        r.y = Text_GetItemY(group, row);
        Text_GetItemExtent(group, row, &r.w, &r.h);
        // The text items' print flags: right-aligned (20) carries 4, centred
        // (18) carries 2.
        const uint32_t align = (uint32_t)Text_GetItemAlignment(group, row);
        // A text 80 wide at x 300 covers 220 to 300 when right-aligned and 260 to 340 when
        // centred.
        if (align & 4u) r.x -= r.w;
        else if (align & 2u) r.x -= r.w * 0.5f;
        // The same vertically: 0x40 puts the anchor at the bottom edge, 0x20 at the middle.
        if (align & 0x40u) r.y -= r.h;
        else if (align & 0x20u) r.y -= r.h * 0.5f;
    } else {
        int slot = Layout_GetSpriteIndex(group, row);
        Layout_GetSpritePosition(slot, &r.x, &r.y);
        Layout_GetSpriteSize(slot, &r.w, &r.h);
    }
    // An element with no size yet gets 10 units so that the mouse can hit it. This follows the
    // alignment, so the anchor is not moved by the stand-by size.
    if (r.w == 0.0f) r.w = 10.0f;
    if (r.h == 0.0f) r.h = 10.0f;
    *out = r;
}

// Joins the boxes of all elements and rows into one. The first box sets the bounds instead of
// being compared with zero, which would stretch the result to the origin. An item without elements
// gives an all-zero rectangle.
void MenuInput_GetItemRect(const LayoutItem *item, MenuRect *out)
{
    if (!out) return;
    *out = MenuRect{};
    if (!item) return;
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (int i = 0; i < Layout_GetElementCount(item); i++) {
        int rows = RowsOf(item, item->elements[i]);
        for (int row = 0; row < rows; row++) {
            MenuRect r;
            MenuInput_GetElementRect(item->elements[i], row, &r);
            if (!any || r.x < x0) x0 = r.x;
            if (!any || r.y < y0) y0 = r.y;
            if (!any || r.x + r.w > x1) x1 = r.x + r.w;
            if (!any || r.y + r.h > y1) y1 = r.y + r.h;
            any = true;
        }
    }
    if (any) *out = MenuRect{x0, y0, x1 - x0, y1 - y0};
}

int MenuInput_IsMouseIn(const MenuRect *rect)
{
    if (!rect || !InsideHitRect()) return 0;
    float sx, sy;
    Scale(&sx, &sy);
    // The rectangle is scaled up to pixels for the test, and its edges count as inside.
    float x = (float)MenuInput_GetMouseX(), y = (float)MenuInput_GetMouseY();
    return x >= rect->x * sx && x <= (rect->x + rect->w) * sx && y >= rect->y * sy && y <= (rect->y + rect->h) * sy;
}

int MenuInput_GetMouseSide(const MenuRect *rect)
{
    if (!rect) return 0;
    float sx, sy;
    Scale(&sx, &sy);
    float x = (float)MenuInput_GetMouseX(), y = (float)MenuInput_GetMouseY();
    // Bits say where the mouse lies: 1 above, 2 below, 4 left, 8 right. Above and to the left
    // gives 5, and 0 means within the rectangle. The hit rectangle plays no part here.
    int side = 0;
    if (y < rect->y * sy) side |= 1;
    if (y > (rect->y + rect->h) * sy) side |= 2;
    if (x < rect->x * sx) side |= 4;
    if (x > (rect->x + rect->w) * sx) side |= 8;
    return side;
}

void MenuInput_GetRectCentre(const MenuRect *rect, float *x, float *y)
{
    if (!rect) return;
    if (x) *x = rect->x + rect->w * 0.5f;
    if (y) *y = rect->y + rect->h * 0.5f;
}

void MenuInput_InflateRect(MenuRect *rect, float dx, float dy)
{
    if (!rect) return;
    // The far edges move out as well because the size grows by twice the amount: x 100 and width
    // 50 with dx 5 become 95 and 60, with the same centre. Negative amounts shrink it.
    rect->x -= dx;
    rect->y -= dy;
    rect->w += 2.0f * dx;
    rect->h += 2.0f * dy;
}

void MenuInput_ScaleToScreen(MenuRect *rect)
{
    if (!rect) return;
    float sx, sy;
    Scale(&sx, &sy);
    *rect = MenuRect{rect->x * sx, rect->y * sy, rect->w * sx, rect->h * sy};
}

void MenuInput_ScaleFromScreen(MenuRect *rect)
{
    if (!rect) return;
    float sx, sy;
    Scale(&sx, &sy);
    *rect = MenuRect{rect->x / sx, rect->y / sy, rect->w / sx, rect->h / sy};
}

void MenuInput_DrawRect(const MenuRect *rect, uint32_t colour)
{
    if (!rect || !Blitter2D_IsInitialised()) return;
    Blitter2DPlainQuad q{};
    for (uint32_t &c : q.colour) c = colour;
    // Corners go top left, top right, bottom left, bottom right; the two arrays must keep the same
    // order.
    const float xs[4] = {rect->x, rect->x + rect->w, rect->x, rect->x + rect->w};
    const float ys[4] = {rect->y, rect->y, rect->y + rect->h, rect->y + rect->h};
    for (int i = 0; i < 4; i++) {
        q.x[i] = xs[i];
        q.y[i] = ys[i];
    }
    Blitter2D_DrawPlainQuads(&q, 1);
}

void MenuInput_DrawItemOutline(const LayoutItem *item)
{
    MenuRect box;
    MenuInput_GetItemRect(item, &box);
    // Four strips one unit thick, all lying inside the box, so the outline does not reach beyond
    // the item's area.
    const MenuRect edges[4] = {{box.x, box.y, box.w, 1.0f}, {box.x, box.y + box.h - 1.0f, box.w, 1.0f},
                               {box.x, box.y, 1.0f, box.h}, {box.x + box.w - 1.0f, box.y, 1.0f, box.h}};
    for (const MenuRect &e : edges) MenuInput_DrawRect(&e, 0xA0A0A0A0u);
}

// Adds an element at the end of the item's list and keeps the old count for
// MenuInput_RestoreElementCount. There is one saved count for all items, so restore this item
// before appending to another. A full item is left as it is.
void MenuInput_AppendElement(LayoutItem *item, int kind, int value, int number)
{
    if (!item) return;
    int count = Layout_GetElementCount(item);
    if (count >= LAYOUT_MAX_ELEMENTS) return;
    s.savedElementCount = count;
    // Kind 4, number 2 and value 7 pack to 0x00070044. Values too large for their field are cut to
    // it, so they cannot spill into the next.
    item->elements[count] = ((uint32_t)kind & 0x1Fu) | ((uint32_t)number & 0x7FFu) << 5 | ((uint32_t)value & 0xFFFFu) << 16;
    Layout_SetElementCount(item, count + 1);
}

void MenuInput_RestoreElementCount(LayoutItem *item)
{
    // A saved count of -1 means nothing was appended yet. The count is not cleared afterwards, so
    // a second call sets the same number again.
    if (item && s.savedElementCount >= 0) Layout_SetElementCount(item, s.savedElementCount);
}
