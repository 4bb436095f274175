// The special effects editor: a tree of pages, sections and items drawn over
// the match, each item editing a live tuning value of an effect module in
// place (switches, 16-bit and 32-bit integers, floats with limits and a
// step). Shown and hidden through an item of the developer debug menu;
// nothing it changes is saved.
#pragma once
#include <cstdint>

struct FontRecord;

constexpr int FXEDITOR_MAX_PAGES = 8;
constexpr int FXEDITOR_MAX_SECTIONS = 14;
constexpr int FXEDITOR_MAX_ITEMS = 20;
constexpr int FXEDITOR_NAME_BYTES = 32;
// Returned by an add operation that found its table full: nothing was added.
constexpr uint8_t FXEDITOR_NONE = 0xFF;

enum FxEditorKind {
    FXEDITOR_SWITCH = 0,
    FXEDITOR_SHORT = 1,
    FXEDITOR_INT = 2,
    FXEDITOR_FLOAT = 3,
};

enum FxEditorState {
    FXEDITOR_PLAIN = 0,
    FXEDITOR_HIGHLIGHTED = 1,
    FXEDITOR_OPEN = 2,
};

// Action slots of the editor's controls.
enum FxEditorSlot {
    FXEDITOR_SLOT_DECREASE = 0,
    FXEDITOR_SLOT_INCREASE = 1,
    FXEDITOR_SLOT_UP = 2,
    FXEDITOR_SLOT_DOWN = 3,
    FXEDITOR_SLOT_BACK = 4,
    FXEDITOR_SLOT_SELECT = 6,
};
constexpr int FXEDITOR_SLOTS = 20;

// Front-end font 3 draws every row.
constexpr int FXEDITOR_FONT = 3;
// The debug-menu bank of the editor's toggle and its button.
constexpr int FXEDITOR_DEBUG_BANK = 1;
constexpr int FXEDITOR_DEBUG_BUTTON = 6;

struct FxEditorItem {
    char label[FXEDITOR_NAME_BYTES];
    int32_t kind;
    int32_t state;
    void *target;
    int32_t maxInt, minInt, stepInt;
    float maxFloat, minFloat, stepFloat;
};

struct FxEditorSection {
    char name[FXEDITOR_NAME_BYTES];
    int32_t state;
    FxEditorItem items[FXEDITOR_MAX_ITEMS];
    uint8_t itemCount;
    uint8_t widestLabel;
};

struct FxEditorPage {
    char name[FXEDITOR_NAME_BYTES];
    int32_t state;
    FxEditorSection sections[FXEDITOR_MAX_SECTIONS];
    uint8_t sectionCount;
    uint8_t widestSection;
};

// One frame of the layout menu's primary port: held and pressed per slot.
struct FxEditorInput {
    int32_t held[FXEDITOR_SLOTS];
    int32_t pressed[FXEDITOR_SLOTS];
};

// The fonts and the pads belong to the front end, above this layer: the game
// installs them at start-up. Without a font nothing is printed; without
// input the editor does not move.
struct FxEditorHooks {
    FontRecord *(*getFont)(int index);
    int (*getInput)(FxEditorInput *out); // 0 when the record was filled
};
void FxEditor_SetHooks(const FxEditorHooks *hooks);

void FxEditor_Init();
// Removes the debug-menu item; the pages stay until the next init.
void FxEditor_DeInit();
int FxEditor_IsInitialised();
// Flips the shown flag and returns it (the debug-menu callback).
int FxEditor_Toggle();
// The shown flag while initialised, else 0.
int FxEditor_IsActive();
// One frame of the editor's input (only while shown), from the hook's record.
void FxEditor_HandleInput();
// The same with a given record.
void FxEditor_HandleInputRecord(const FxEditorInput *input);
// Draws the tree over the picture (only while shown).
void FxEditor_Render();

// Building the tree. Each returns the new index, or FXEDITOR_NONE when the
// table is full (the item is dropped rather than filed under another page).
uint8_t FxEditor_AddPage(const char *name);
uint8_t FxEditor_AddSection(uint8_t page, const char *name);
uint8_t FxEditor_AddSwitch(uint8_t page, const char *label, int32_t *target);
uint8_t FxEditor_AddShort(uint8_t page, const char *label, int16_t *target, int32_t max, int32_t min, int32_t step);
uint8_t FxEditor_AddInt(uint8_t page, const char *label, int32_t *target, int32_t max, int32_t min, int32_t step);
uint8_t FxEditor_AddFloat(uint8_t page, const char *label, float *target, float max, float min, float step);
uint8_t FxEditor_AddSectionSwitch(uint8_t page, uint8_t section, const char *label, int32_t *target);
uint8_t FxEditor_AddSectionShort(uint8_t page, uint8_t section, const char *label, int16_t *target, int32_t max,
                                 int32_t min, int32_t step);
uint8_t FxEditor_AddSectionInt(uint8_t page, uint8_t section, const char *label, int32_t *target, int32_t max,
                               int32_t min, int32_t step);
uint8_t FxEditor_AddSectionFloat(uint8_t page, uint8_t section, const char *label, float *target, float max,
                                 float min, float step);
uint8_t FxEditor_AddItem(const FxEditorItem *item, uint8_t page, uint8_t section);

struct FxDeformMesh;
struct FxSheetSet;
uint8_t FxEditor_AddMeshSection(uint8_t page, const char *name, FxDeformMesh *mesh);
uint8_t FxEditor_AddSheetSection(uint8_t page, const char *name, FxSheetSet *sheets);
void FxEditor_AddMeshItems(uint8_t page, uint8_t section, FxDeformMesh *mesh);
void FxEditor_AddSheetItems(uint8_t page, uint8_t section, FxSheetSet *sheets);

// Read access for the drawing and for checks.
int FxEditor_GetPageCount();
const FxEditorPage *FxEditor_GetPage(int page);
void FxEditor_GetCursor(int *page, int *section, int *item);
// Finds a page by name; -1 when absent.
int FxEditor_FindPage(const char *name);
