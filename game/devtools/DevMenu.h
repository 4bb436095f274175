// Small on-screen menus that the developer test beds draw over the match: a
// title, up to 13 visible rows, a scroll bar, values a pad edits in place.
// One menu is current at a time; menus lead to sub-menus and back. Every
// menu built while the framework is open is freed when it closes.
#pragma once
#include <cstdint>

struct PadActionRecord;

enum DevMenuItemKind : int32_t {
    DEVMENU_HEADING = 0,
    DEVMENU_ACTION = 1,
    DEVMENU_FLOAT = 2,
    DEVMENU_TOGGLE = 3,
    DEVMENU_THREE_STATE = 4,
    DEVMENU_INT = 5,
    DEVMENU_SUB_MENU = 6,
    DEVMENU_ANGLE = 7,
    DEVMENU_ANIM = 8,
    DEVMENU_ANIM16 = 9,
    DEVMENU_COLOUR = 10,
    DEVMENU_UNSIGNED = 11,
    DEVMENU_CHOICE = 12,
};

constexpr int DEVMENU_LABEL_SIZE = 92;
constexpr int DEVMENU_VISIBLE_ROWS = 13;
constexpr int DEVMENU_MAX_ALLOCATIONS = 1000;

typedef void (*DevMenuAction)();

struct DevMenu;

struct DevMenuChoiceList {
    int32_t *index;
    int32_t count;
    char (*names)[DEVMENU_LABEL_SIZE]; // follows the header in one allocation
};

struct DevMenuItem {
    int32_t kind;
    char label[DEVMENU_LABEL_SIZE];
    // The edited variable, the action, the sub-menu or the choice list.
    union {
        void *pointer;
        DevMenuAction action;
    } value;
    int32_t second; // 16-bit animation rows only (which id it designates)
    float minimum, maximum;
};

struct DevMenu {
    char *title;
    DevMenuAction back;
    DevMenu *parent;
    int32_t firstVisible;
    int32_t selected;
    int32_t itemCount;
    DevMenuItem *items;
    int32_t user;
};

void DevMenu_Open();
void DevMenu_Close();
int DevMenu_IsOpen();
int DevMenu_IsVisible();
void DevMenu_SetVisible(int flag);
void DevMenu_SetCurrent(DevMenu *menu);
DevMenu **DevMenu_GetCurrentSlot();
void DevMenu_SetPosition(int32_t x, int32_t y);

// Copies the title (when not empty) and the items into allocations of the
// open framework and answers the menu; the caller copies the record.
DevMenu DevMenu_Build(const char *title, DevMenu *parent, DevMenuAction back, const DevMenuItem *items, int32_t count);

DevMenuItem DevMenu_ItemHeading(const char *label);
DevMenuItem DevMenu_ItemAction(const char *label, DevMenuAction action);
DevMenuItem DevMenu_ItemFloat(const char *label, float *variable, float minimum, float maximum);
DevMenuItem DevMenu_ItemToggle(const char *label, int32_t *variable);
DevMenuItem DevMenu_ItemThreeState(const char *label, int32_t *variable);
DevMenuItem DevMenu_ItemInt(const char *label, int32_t *variable, int32_t minimum, int32_t maximum);
DevMenuItem DevMenu_ItemSubMenu(const char *label, DevMenu *menu);
DevMenuItem DevMenu_ItemAngle(const char *label, float *radians);
DevMenuItem DevMenu_ItemAnim(const char *label, int32_t *animId, int32_t minimumSlot, int32_t maximumSlot);
// `second` picks which of the 16-bit ids behind `variable` the row shows and
// edits (0 the first).
DevMenuItem DevMenu_ItemAnim16(const char *label, int16_t *variable, int32_t second, int32_t minimumSlot,
                               int32_t maximumSlot);
DevMenuItem DevMenu_ItemColour(const char *label, uint32_t *colour);
DevMenuItem DevMenu_ItemUnsigned(const char *label, uint32_t *variable, uint32_t minimum, uint32_t maximum);
DevMenuItem DevMenu_ItemChoice(const char *label, DevMenuChoiceList *list);

// A zeroed list of `count` names over the index variable; null when the
// framework is closed, its allocations are used up or memory runs out.
DevMenuChoiceList *DevMenu_NewChoiceList(int32_t *index, int32_t count);
// Sets the name when the index is inside the list and the name still empty.
void DevMenu_SetChoiceName(DevMenuChoiceList *list, int32_t index, const char *name);

void DevMenu_SetItemLabel(DevMenu *menu, int32_t index, const char *text);
void DevMenu_SetItemValue(DevMenu *menu, int32_t index, void *pointer);

// The owner's pad step while the menu is visible.
void DevMenu_Update(const PadActionRecord *pad);
int DevMenu_IsModifierHeld(const PadActionRecord *pad);

// The row's text as drawn ("Speed = 1.500000").
void DevMenu_FormatRow(const DevMenuItem *item, char *out, int32_t size);
// The per-kind formatters the drawer uses for toggles, three-states, colours.
void DevMenu_FormatToggle(const DevMenuItem *item, char *out, int32_t size);
void DevMenu_FormatThreeState(const DevMenuItem *item, char *out, int32_t size);
void DevMenu_FormatColour(const DevMenuItem *item, char *out, int32_t size);
// Whether the menu has a scroll bar (14 rows or more) and where its thumb is.
int DevMenu_GetScrollThumb(const DevMenu *menu, int32_t *top, int32_t *bottom);

void DevMenu_Draw(const DevMenu *menu);
// Draws the current menu when there is one and it is visible.
void DevMenu_Render();
