/*
 * Draws pad-driven menus and edits the caller's variables in place, all through one state record,
 * s. Building a menu copies its items into heap blocks listed in s, so the framework must be open
 * first, and closing it frees those blocks and leaves the built records unusable. Each update
 * reads the pad against the current menu: it hides, goes back, activates, moves the selection or,
 * with a modifier held, edits the variable behind the selected item. Drawing formats the rows
 * afresh from the same pointers, so an edit from either side shows at the next draw.
 */
#include "game/devtools/DevMenu.h"

#include "Core/graphics/Blitter2D.h"
#include "Core/math/MathFunctions.h"
#include "Core/system/Heap.h"
#include "Core/text/Font.h"
#include "game/characters/AnimBank.h"
#include "game/ui/TextResource.h"
#include "game/ui/menu/PadMap.h"

#include <cstdio>
#include <cstring>

namespace {

// Pad actions the menus read.
constexpr int ACT_BACK = 0, ACT_ACTIVATE = 1, ACT_UP = 2, ACT_DOWN = 3, ACT_VISIBLE = 8;
// While one of these is held, up and down edit the selected value instead of moving the selection.
// IntStep and FloatStep test the same six numbers, so the three must change together.
constexpr int kModifiers[6] = {5, 6, 7, 4, 10, 11};
// Bounds the search for a selectable row, which would otherwise never end in a menu made of
// headings alone.
constexpr int kMaxSkips = 500;

// Angle rows keep radians in the variable but are edited, limited and shown in degrees.
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kRadiansPerDegree = 0.017453292f;

constexpr uint32_t kTextColour = 0xFFF0F0F0u;
constexpr uint32_t kSelectedColour = 0xFFFFFF00u;
constexpr uint32_t kHeadingColour = 0xFFFF8080u;
constexpr uint32_t kThumbColour = 0xFF0000FFu;
constexpr uint32_t kPrintFlags = 17;
constexpr int kFont = 3;

// The current menu is borrowed from its owner, while the listed allocations belong to the
// framework. Only the first allocationCount entries are valid. The text buffer is scratch space
// for one row at a time while drawing.
struct DevMenuState {
    int open;
    int visible;
    DevMenu *current;
    int32_t x, y;
    void *allocations[DEVMENU_MAX_ALLOCATIONS];
    int32_t allocationCount;
    char text[256];
};
DevMenuState s;

// Every block is zeroed and stays listed until DevMenu_Close; there is no earlier release. The
// zeroing matters to choice lists, where an empty first byte marks a name not yet set.
void *Allocate(uint32_t size)
{
    // A block taken while closed would be lost, because DevMenu_Open restarts the count at zero.
    if (!s.open || s.allocationCount >= DEVMENU_MAX_ALLOCATIONS) return nullptr;
    void *p = Heap_Alloc(size);
    if (!p) return nullptr;
    std::memset(p, 0, size);
    s.allocations[s.allocationCount++] = p;
    return p;
}

// Cuts long text to fit and always terminates it, so a 92-byte label keeps at most 91 characters.
// Null becomes an empty string.
void CopyText(char *out, const char *text, size_t size)
{
    std::snprintf(out, size, "%s", text ? text : "");
}

// Starts from a zeroed item, so `second` is 0 unless the caller sets it afterwards. The limits are
// floats for every kind, which holds whole numbers exactly only up to 16777216.
DevMenuItem Item(int32_t kind, const char *label, void *value, float minimum, float maximum)
{
    DevMenuItem item{};
    item.kind = kind;
    CopyText(item.label, label, sizeof item.label);
    item.value.pointer = value;
    item.minimum = minimum;
    item.maximum = maximum;
    return item;
}

// The offset counts 16-bit elements, not bytes: second = 1 reaches the id two bytes after the
// first.
int16_t *Anim16(const DevMenuItem *item) { return static_cast<int16_t *>(item->value.pointer) + item->second; }

// Keeps a stored animation id's slot inside [minimum, maximum] slots.
int32_t ClampAnimId(int32_t id, float minimum, float maximum)
{
    // The limits are slot numbers while the variable holds an id, so the comparison is made on
    // slots and a limit is turned back into an id before it is returned.
    int32_t slot = AnimBank_GetSlot(id);
    if (slot < static_cast<int32_t>(minimum)) return AnimBank_GetAnimId(static_cast<int32_t>(minimum));
    if (slot > static_cast<int32_t>(maximum)) return AnimBank_GetAnimId(static_cast<int32_t>(maximum));
    return id;
}

int Held(const PadActionRecord *pad, int action) { return pad->held[action] != 0; }
int Pressed(const PadActionRecord *pad, int action) { return pad->pressed[action] != 0; }

// The first match in this order wins, so holding 5 together with 11 steps by 1. The result is 0
// when none is held, which leaves an integer where it is apart from clamping.
int32_t IntStep(const PadActionRecord *pad)
{
    if (Held(pad, 5)) return 1;
    if (Held(pad, 6)) return 10;
    if (Held(pad, 4)) return 1000;
    if (Held(pad, 7)) return 100;
    if (Held(pad, 10)) return 10000;
    if (Held(pad, 11)) return 100000;
    return 0;
}

// Uses the same order of precedence as IntStep, but 10 and 11 give finer steps here instead of
// larger ones.
float FloatStep(const PadActionRecord *pad)
{
    if (Held(pad, 5)) return 0.1f;
    if (Held(pad, 6)) return 1.0f;
    if (Held(pad, 4)) return 100.0f;
    if (Held(pad, 7)) return 10.0f;
    if (Held(pad, 10)) return 0.01f;
    if (Held(pad, 11)) return 0.001f;
    return 0.0f;
}


// A step that leaves the slot range is dropped, not clamped: with a maximum of 50, slot 45 plus 10
// gives 55 and the id stays as it was.
void EditAnim(int32_t *id, int32_t step, const DevMenuItem *item)
{
    int32_t slot = AnimBank_GetSlot(*id) + step;
    if (slot >= static_cast<int32_t>(item->minimum) && slot <= static_cast<int32_t>(item->maximum))
        *id = AnimBank_GetAnimId(slot);
}

// Two modifiers combine here: 10 or 11 enlarges the step, and 7, 4, 6 or 5, tested in that order,
// picks the byte. Holding only 10 or 11 therefore changes nothing.
void EditColour(uint32_t *colour, int direction, const PadActionRecord *pad)
{
    int step = 2;
    if (Held(pad, 10)) step = 20;
    else if (Held(pad, 11)) step = 200;
    int byte;
    if (Held(pad, 7)) byte = 3;
    else if (Held(pad, 4)) byte = 1;
    else if (Held(pad, 6)) byte = 0;
    else if (Held(pad, 5)) byte = 2;
    else return;
    int shift = byte * 8;
    // The sum is a signed int so that going below zero can be seen. Clamping before the byte is
    // put back keeps a carry out of the neighbouring channel: 250 + 20 gives 270, stored as 255.
    int channel = static_cast<int>((*colour >> shift) & 0xFFu) + direction * step;
    channel = channel < 0 ? 0 : (channel > 255 ? 255 : channel);
    *colour = (*colour & ~(0xFFu << shift)) | (static_cast<uint32_t>(channel) << shift);
}

// Works on a copy of the item but writes through its pointer, so the caller's variable changes at
// once. It must be called only after an up or down press, since anything other than up counts as
// down.
void Edit(const DevMenuItem *item, const PadActionRecord *pad)
{
    const int direction = Pressed(pad, ACT_UP) ? 1 : -1;
    void *value = item->value.pointer;
    if (!value && item->kind != DEVMENU_HEADING) return;
    switch (item->kind) {
    case DEVMENU_INT: {
        int32_t *v = static_cast<int32_t *>(value);
        // The sum is made in 64 bits so it cannot overflow before the limits are applied. With a
        // maximum of 100, 95 plus a step of 10 gives 105 and is stored as 100.
        int64_t next = static_cast<int64_t>(*v) + static_cast<int64_t>(direction) * IntStep(pad);
        if (next < static_cast<int64_t>(item->minimum)) next = static_cast<int64_t>(item->minimum);
        if (next > static_cast<int64_t>(item->maximum)) next = static_cast<int64_t>(item->maximum);
        *v = static_cast<int32_t>(next);
        break;
    }
    case DEVMENU_UNSIGNED: {
        uint32_t *v = static_cast<uint32_t *>(value);
        uint32_t next = *v + static_cast<uint32_t>(direction * IntStep(pad));
        uint32_t lo = static_cast<uint32_t>(item->minimum), hi = static_cast<uint32_t>(item->maximum);
        *v = next < lo ? lo : (next > hi ? hi : next);
        break;
    }
    case DEVMENU_FLOAT: {
        float step = FloatStep(pad);
        // Narrow ranges get steps a hundred times finer: between 0 and 1, modifier 6 moves the
        // value by 0.01 instead of 1.0, which would cross the whole range.
        if (item->maximum - item->minimum <= 1.0f) step *= 0.01f;
        float *v = static_cast<float *>(value);
        *v = MathFunctions_Clamp(*v + direction * step, item->minimum, item->maximum);
        break;
    }
    case DEVMENU_ANGLE: {
        float *v = static_cast<float *>(value);
        float degrees = *v * kDegreesPerRadian + direction * FloatStep(pad);
        // An edit past a full turn either way is ignored, so 355 degrees plus 10 stays at 355.
        if (degrees >= -360.0f && degrees <= 360.0f) *v = degrees * kRadiansPerDegree;
        break;
    }
    case DEVMENU_ANIM:
        EditAnim(static_cast<int32_t *>(value), direction * IntStep(pad), item);
        break;
    case DEVMENU_ANIM16: {
        // EditAnim writes a 32-bit id, so the 16-bit one goes through a local and is narrowed on
        // the way back. Passing its address directly would overwrite the id beside it.
        int32_t id = *Anim16(item);
        EditAnim(&id, direction * IntStep(pad), item);
        *Anim16(item) = static_cast<int16_t>(id);
        break;
    }
    // Direction and step size play no part: up and down both flip the value, and any nonzero value
    // becomes 0.
    case DEVMENU_TOGGLE: {
        int32_t *v = static_cast<int32_t *>(value);
        *v = *v ? 0 : 1;
        break;
    }
    case DEVMENU_THREE_STATE: {
        int32_t *v = static_cast<int32_t *>(value);
        *v = direction > 0 ? (*v + 1) % 3 : (*v + 2) % 3;
        // The remainder keeps the sign of a negative value: a stored -5 stepped up gives -4 % 3 =
        // -1, which is brought back to 0.
        if (*v < 0) *v = 0;
        break;
    }
    case DEVMENU_CHOICE: {
        DevMenuChoiceList *list = static_cast<DevMenuChoiceList *>(value);
        // The list must have an index variable and at least one name, or wrapping down would store
        // -1. The step size is ignored; with three names, up from 2 gives 3 and wraps to 0.
        if (!list->index || list->count < 1) break;
        int32_t i = *list->index + direction;
        if (i >= list->count) i = 0;
        if (i < 0) i = list->count - 1;
        *list->index = i;
        break;
    }
    case DEVMENU_COLOUR:
        EditColour(static_cast<uint32_t *>(value), direction, pad);
        break;
    default: // headings, actions and sub-menus take no edits
        break;
    }
}

// Moves the selection one row, skipping headings (at most 500 steps).
void MoveSelection(DevMenu *menu, int direction)
{
    // In an empty menu the wrap below would set the selection to -1 and then read an item that
    // does not exist.
    if (menu->itemCount < 1) return;
    for (int i = 0; i < kMaxSkips; ++i) {
        // Moves first and tests afterwards, so the current row is left even when it is selectable.
        // With five items, down from 4 gives 5, which wraps to 0. In a menu of headings alone the
        // selection ends on a heading.
        menu->selected += direction;
        if (menu->selected < 0) menu->selected = menu->itemCount - 1;
        if (menu->selected >= menu->itemCount) menu->selected = 0;
        if (menu->items[menu->selected].kind != DEVMENU_HEADING) break;
    }
}

// The bar has fixed coordinates and does not follow DevMenu_SetPosition. The thumb spans 21 to 26,
// one unit inside the frame's 20 to 27, and DevMenu_GetScrollThumb computes its ends for this
// frame's height.
void DrawScrollBar(const DevMenu *menu)
{
    int32_t top, bottom;
    if (!DevMenu_GetScrollThumb(menu, &top, &bottom)) return;
    const float l = 20.0f, r = 27.0f, t = 120.0f, b = 380.0f;
    Blitter2DLine frame[4] = {
        {kTextColour, kTextColour, l, r, t, t, 0.0f, 0.0f},
        {kTextColour, kTextColour, r, r, t, b, 0.0f, 0.0f},
        {kTextColour, kTextColour, r, l, b, b, 0.0f, 0.0f},
        {kTextColour, kTextColour, l, l, b, t, 0.0f, 0.0f},
    };
    Blitter2D_DrawLines(frame, 4);
    Blitter2DRect thumb{{kThumbColour, kThumbColour, kThumbColour, kThumbColour},
                        21.0f, 26.0f, static_cast<float>(top), static_cast<float>(bottom), 0.0f};
    Blitter2D_DrawRects(&thumb, 1);
}

} // namespace

// Calling it again while open changes nothing, so a second user cannot drop the menus and
// allocations of the first. A fresh start is hidden, with no current menu.
void DevMenu_Open()
{
    if (s.open) return;
    s.open = 1;
    s.visible = 0;
    s.current = nullptr;
    s.allocationCount = 0;
    s.x = s.y = 0;
}

// Frees each block once and clears the current menu, so updates and drawing then do nothing.
// Callers' DevMenu records still hold the old pointers and must be built again after the next
// open.
void DevMenu_Close()
{
    if (s.open) {
        for (int32_t i = 0; i < s.allocationCount; ++i) Heap_Free(s.allocations[i]);
        s.open = 0;
    }
    s.allocationCount = 0;
    s.current = nullptr;
    s.visible = 0;
}

int DevMenu_IsOpen() { return s.open; }
int DevMenu_IsVisible() { return s.visible; }
void DevMenu_SetVisible(int flag) { s.visible = flag; }
// Stores only the address, so the record must outlive its time as current menu. Null is accepted
// and turns off updates and drawing. Selection and scroll position live in the record, so a menu
// reappears where it was left.
void DevMenu_SetCurrent(DevMenu *menu) { s.current = menu; }
DevMenu **DevMenu_GetCurrentSlot() { return &s.current; }

void DevMenu_SetPosition(int32_t x, int32_t y)
{
    s.x = x;
    s.y = y;
}

// Copies of the returned record share the same title and item blocks, which remain the
// framework's. The source array may be a local of the caller. The selection starts at row 0, even
// if that is a heading.
DevMenu DevMenu_Build(const char *title, DevMenu *parent, DevMenuAction back, const DevMenuItem *items, int32_t count)
{
    DevMenu menu{};
    if (title && title[0]) {
        size_t n = std::strlen(title) + 1;
        menu.title = static_cast<char *>(Allocate(static_cast<uint32_t>(n)));
        if (menu.title) std::memcpy(menu.title, title, n);
    }
    if (items && count > 0) {
        menu.items = static_cast<DevMenuItem *>(Allocate(static_cast<uint32_t>(sizeof(DevMenuItem) * count)));
        if (menu.items) {
            std::memcpy(menu.items, items, sizeof(DevMenuItem) * count);
            // The count is set only once the items exist. If the allocation fails the menu has no
            // rows, and updating and drawing cope with that without touching the null pointer.
            menu.itemCount = count;
        }
    }
    menu.parent = parent;
    menu.back = back;
    return menu;
}

DevMenuItem DevMenu_ItemHeading(const char *label) { return Item(DEVMENU_HEADING, label, nullptr, 0, 0); }

DevMenuItem DevMenu_ItemAction(const char *label, DevMenuAction action)
{
    DevMenuItem item = Item(DEVMENU_ACTION, label, nullptr, 0, 0);
    // An action goes into the other member of the union, so the item's kind decides which member
    // may be read.
    item.value.action = action;
    return item;
}

// Building the item already forces the variable into range. A null variable is allowed: the row
// shows only its label and ignores edits until DevMenu_SetItemValue supplies a pointer.
DevMenuItem DevMenu_ItemFloat(const char *label, float *variable, float minimum, float maximum)
{
    if (variable) *variable = MathFunctions_Clamp(*variable, minimum, maximum);
    return Item(DEVMENU_FLOAT, label, variable, minimum, maximum);
}

DevMenuItem DevMenu_ItemToggle(const char *label, int32_t *variable)
{
    return Item(DEVMENU_TOGGLE, label, variable, 0, 0);
}

DevMenuItem DevMenu_ItemThreeState(const char *label, int32_t *variable)
{
    return Item(DEVMENU_THREE_STATE, label, variable, 0, 0);
}

DevMenuItem DevMenu_ItemInt(const char *label, int32_t *variable, int32_t minimum, int32_t maximum)
{
    if (variable) *variable = *variable < minimum ? minimum : (*variable > maximum ? maximum : *variable);
    return Item(DEVMENU_INT, label, variable, static_cast<float>(minimum), static_cast<float>(maximum));
}

DevMenuItem DevMenu_ItemSubMenu(const char *label, DevMenu *menu) { return Item(DEVMENU_SUB_MENU, label, menu, 0, 0); }

DevMenuItem DevMenu_ItemAngle(const char *label, float *radians)
{
    // The limit is applied in degrees and converted back: 7 radians is about 401 degrees, so it is
    // stored as 360 degrees, about 6.283 radians. The item carries no limits because Edit has the
    // same range built in.
    if (radians) *radians = MathFunctions_Clamp(*radians * kDegreesPerRadian, -360.0f, 360.0f) * kRadiansPerDegree;
    return Item(DEVMENU_ANGLE, label, radians, 0, 0);
}

DevMenuItem DevMenu_ItemAnim(const char *label, int32_t *animId, int32_t minimumSlot, int32_t maximumSlot)
{
    float lo = static_cast<float>(minimumSlot), hi = static_cast<float>(maximumSlot);
    if (animId) *animId = ClampAnimId(*animId, lo, hi);
    return Item(DEVMENU_ANIM, label, animId, lo, hi);
}

DevMenuItem DevMenu_ItemAnim16(const char *label, int16_t *variable, int32_t second, int32_t minimumSlot,
                               int32_t maximumSlot)
{
    DevMenuItem item = Item(DEVMENU_ANIM16, label, variable, static_cast<float>(minimumSlot),
                            static_cast<float>(maximumSlot));
    // Must come before the clamp below, because Anim16 uses it to find the id. Otherwise the first
    // id would be clamped whichever one was asked for.
    item.second = second;
    if (variable) *Anim16(&item) = static_cast<int16_t>(ClampAnimId(*Anim16(&item), item.minimum, item.maximum));
    return item;
}

DevMenuItem DevMenu_ItemColour(const char *label, uint32_t *colour) { return Item(DEVMENU_COLOUR, label, colour, 0, 0); }

DevMenuItem DevMenu_ItemUnsigned(const char *label, uint32_t *variable, uint32_t minimum, uint32_t maximum)
{
    if (variable) *variable = *variable < minimum ? minimum : (*variable > maximum ? maximum : *variable);
    return Item(DEVMENU_UNSIGNED, label, variable, static_cast<float>(minimum), static_cast<float>(maximum));
}

DevMenuItem DevMenu_ItemChoice(const char *label, DevMenuChoiceList *list) { return Item(DEVMENU_CHOICE, label, list, 0, 0); }

DevMenuChoiceList *DevMenu_NewChoiceList(int32_t *index, int32_t count)
{
    if (count < 0) count = 0;
    // Header and names share one block, so a list uses a single allocation entry. Three names add
    // 3 * 92 = 276 bytes to the header.
    uint32_t size = static_cast<uint32_t>(sizeof(DevMenuChoiceList) + static_cast<size_t>(count) * DEVMENU_LABEL_SIZE);
    DevMenuChoiceList *list = static_cast<DevMenuChoiceList *>(Allocate(size));
    if (!list) return nullptr;
    list->index = index;
    list->count = count;
    list->names = reinterpret_cast<char(*)[DEVMENU_LABEL_SIZE]>(list + 1);
    return list;
}

void DevMenu_SetChoiceName(DevMenuChoiceList *list, int32_t index, const char *name)
{
    // The first nonempty name given to an index stays; later calls for it are ignored.
    if (!list || index < 0 || index >= list->count || list->names[index][0]) return;
    CopyText(list->names[index], name, DEVMENU_LABEL_SIZE);
}

void DevMenu_SetItemLabel(DevMenu *menu, int32_t index, const char *text)
{
    if (!menu || index < 0 || index >= menu->itemCount) return;
    CopyText(menu->items[index].label, text, DEVMENU_LABEL_SIZE);
}

// The pointer is stored unchecked and the new variable is not clamped, so its type must match the
// item's kind. The limits first apply at the next edit.
void DevMenu_SetItemValue(DevMenu *menu, int32_t index, void *pointer)
{
    if (!menu || index < 0 || index >= menu->itemCount) return;
    menu->items[index].value.pointer = pointer;
}

int DevMenu_IsModifierHeld(const PadActionRecord *pad)
{
    for (int a : kModifiers)
        if (Held(pad, a)) return 1;
    return 0;
}

// Menu and item are taken at the start, so a press that switches menus does not redirect the rest
// of this step. The record must therefore survive its own callbacks: its selection is read again
// after they return.
void DevMenu_Update(const PadActionRecord *pad)
{
    DevMenu *menu = s.current;
    if (!pad || !menu || menu->itemCount < 1) return;
    const DevMenuItem item = menu->items[menu->selected];

    if (Pressed(pad, ACT_VISIBLE)) {
        s.visible = !s.visible;
        // Hiding ends the step, so other presses in the same step have no effect. Showing the menu
        // carries on with them.
        if (!s.visible) return;
    }
    // A parent takes precedence over the back callback, and a menu with neither is hidden but
    // stays current.
    if (Pressed(pad, ACT_BACK)) {
        if (menu->parent) s.current = menu->parent;
        else if (menu->back) menu->back();
        else s.visible = 0;
    }
    if (Pressed(pad, ACT_ACTIVATE)) {
        if (item.kind == DEVMENU_ACTION && item.value.action) item.value.action();
        else if (item.kind == DEVMENU_SUB_MENU && item.value.pointer) s.current = static_cast<DevMenu *>(item.value.pointer);
    }
    if (Pressed(pad, ACT_UP)) {
        if (DevMenu_IsModifierHeld(pad)) Edit(&item, pad);
        else MoveSelection(menu, -1);
    }
    if (Pressed(pad, ACT_DOWN)) {
        if (DevMenu_IsModifierHeld(pad)) Edit(&item, pad);
        else MoveSelection(menu, 1);
    }
    // Scrolls just far enough to keep the selection in view. With the first visible row at 0,
    // selecting row 13 passes the last visible row, 12, and moves the first to 1. Wrapping to the
    // top is handled by the first test.
    if (menu->selected < menu->firstVisible) menu->firstVisible = menu->selected;
    if (menu->selected > menu->firstVisible + DEVMENU_VISIBLE_ROWS - 1)
        menu->firstVisible = menu->selected - (DEVMENU_VISIBLE_ROWS - 1);
}

void DevMenu_FormatToggle(const DevMenuItem *item, char *out, int32_t size)
{
    const int32_t *v = static_cast<const int32_t *>(item->value.pointer);
    std::snprintf(out, size, "%s = %s", item->label, v && *v ? "ON" : "OFF");
}

void DevMenu_FormatThreeState(const DevMenuItem *item, char *out, int32_t size)
{
    static const char *const kNames[3] = {"Normal", "TRUE", "FALSE"};
    const int32_t *v = static_cast<const int32_t *>(item->value.pointer);
    // A null variable becomes -1, so it prints the same error text as a value outside 0 to 2.
    int32_t state = v ? *v : -1;
    std::snprintf(out, size, "%s = %s", item->label, state >= 0 && state < 3 ? kNames[state] : "ERROR!!!");
}

void DevMenu_FormatColour(const DevMenuItem *item, char *out, int32_t size)
{
    const uint32_t *v = static_cast<const uint32_t *>(item->value.pointer);
    uint32_t c = v ? *v : 0;
    std::snprintf(out, size, "%s = R%d, G%d, B%d, A%d", item->label, static_cast<int>((c >> 16) & 0xFF),
                  static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>(c >> 24));
}

void DevMenu_FormatRow(const DevMenuItem *item, char *out, int32_t size)
{
    const void *value = item->value.pointer;
    const bool numeric = item->kind != DEVMENU_HEADING && item->kind != DEVMENU_ACTION && item->kind != DEVMENU_SUB_MENU;
    // The cases below read through the pointer, so this test has to come first.
    if (numeric && !value) {
        std::snprintf(out, size, "%s", item->label);
        return;
    }
    switch (item->kind) {
    case DEVMENU_FLOAT:
        std::snprintf(out, size, "%s = %f", item->label, static_cast<double>(*static_cast<const float *>(value)));
        break;
    case DEVMENU_TOGGLE:
        DevMenu_FormatToggle(item, out, size);
        break;
    case DEVMENU_THREE_STATE:
        DevMenu_FormatThreeState(item, out, size);
        break;
    case DEVMENU_INT:
    case DEVMENU_ANIM:
        std::snprintf(out, size, "%s = %d", item->label, *static_cast<const int32_t *>(value));
        break;
    case DEVMENU_UNSIGNED:
        std::snprintf(out, size, "%s = %d", item->label, static_cast<int32_t>(*static_cast<const uint32_t *>(value)));
        break;
    case DEVMENU_ANGLE:
        std::snprintf(out, size, "%s = %f deg", item->label,
                      static_cast<double>(*static_cast<const float *>(value) * kDegreesPerRadian));
        break;
    case DEVMENU_ANIM16:
        std::snprintf(out, size, "%s = %d", item->label, static_cast<int>(*Anim16(item)));
        break;
    case DEVMENU_COLOUR:
        DevMenu_FormatColour(item, out, size);
        break;
    case DEVMENU_CHOICE: {
        const DevMenuChoiceList *list = static_cast<const DevMenuChoiceList *>(value);
        // A list without an index variable shows entry 0. An index outside the list prints an
        // empty name but still shows its number.
        int32_t i = list->index ? *list->index : 0;
        const char *name = i >= 0 && i < list->count ? list->names[i] : "";
        std::snprintf(out, size, "%s = %s (%d)", item->label, name, i);
        break;
    }
    default:
        std::snprintf(out, size, "%s", item->label);
        break;
    }
}

// Maps rows onto a track from 121 to 379, just inside the frame. With 26 items and row 13 first,
// the top is 13 / 26 * 258 + 121 = 250 and the bottom 250 + 129 = 379. The 13.0f must match
// DEVMENU_VISIBLE_ROWS.
int DevMenu_GetScrollThumb(const DevMenu *menu, int32_t *top, int32_t *bottom)
{
    if (!menu || menu->itemCount <= DEVMENU_VISIBLE_ROWS) return 0;
    const float count = static_cast<float>(menu->itemCount);
    int32_t t = static_cast<int32_t>(static_cast<float>(menu->firstVisible) / count * 258.0f + 121.0f);
    int32_t b = static_cast<int32_t>(static_cast<float>(t) + 13.0f / count * 258.0f);
    if (top) *top = t;
    if (bottom) *bottom = b;
    return 1;
}

void DevMenu_Draw(const DevMenu *menu)
{
    if (!menu) return;
    const FontRecord *font = TextResource_GetFont(kFont);
    if (!font) return;
    const float x = static_cast<float>(s.x), y = static_cast<float>(s.y);
    if (menu->title) Font_Print(font, menu->title, x + 20.0f, y + 100.0f, kPrintFlags, kTextColour);
    int32_t end = menu->firstVisible + DEVMENU_VISIBLE_ROWS;
    if (end > menu->itemCount) end = menu->itemCount;
    // Here n counts lines on screen from 1, so the first row is drawn 20 units below the title
    // wherever the menu is scrolled to.
    for (int32_t row = menu->firstVisible, n = 1; row < end; ++row, ++n) {
        const DevMenuItem *item = &menu->items[row];
        DevMenu_FormatRow(item, s.text, sizeof s.text);
        // Selection is tested before kind, so a selected heading is drawn in the selection colour.
        uint32_t colour = row == menu->selected ? kSelectedColour
                          : item->kind == DEVMENU_HEADING ? kHeadingColour
                                                          : kTextColour;
        Font_Print(font, s.text, x + 40.0f, y + 100.0f + 20.0f * n, kPrintFlags, colour);
    }
    DrawScrollBar(menu);
}

void DevMenu_Render()
{
    if (s.current && s.visible) DevMenu_Draw(s.current);
}
