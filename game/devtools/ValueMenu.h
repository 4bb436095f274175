// A text-only developer menu library: the top menu of a stack is formatted
// into one text block (a title line, rows with a cursor mark, values through
// per-type formatters) and printed over the game; per-type editors change a
// value from a pad. Nothing in the game enables it yet: it is here complete
// so that a tool can be wired to it.
#pragma once
#include <cstdint>

struct PadActionRecord;
struct Vector4;

constexpr int VALUEMENU_LINE_WIDTH = 80;
constexpr int VALUEMENU_MAX_ROWS = 28;
constexpr int VALUEMENU_BUFFER_SIZE = 2048;
constexpr int VALUEMENU_VALUE_TEXT = 64;

typedef void (*ValueMenuFormatter)(char *out, int32_t size, const void *value);
typedef void (*ValueMenuEditor)(void *value, const PadActionRecord *pad);

// A row with a value. Rows of the smaller sizes (4, 8 and 12: one, two or
// three words, a word being a pointer here) use only the first word, the name.
struct ValueMenuItem {
    const char *name;
    ValueMenuEditor edit;
    void *value;
    intptr_t spare[2];
    ValueMenuFormatter format;
};

struct ValueMenu {
    ValueMenu *next;
    const char *title;
    int32_t selected;
    int32_t firstVisible;
    int32_t visibleRows;
    int32_t itemCount;
    int32_t itemSize; // 4, 8, 12 or 24 (anything else counts as 4)
    const void *items;
    int32_t user;
};

void ValueMenu_Init();
void ValueMenu_DeInit();
int ValueMenu_IsInitialised();
int ValueMenu_IsEnabled();
// Whoever wires the library to a tool switches it on; nothing in the game does.
void ValueMenu_SetEnabled(int flag);
// The two hooks the match calls (its pad step under developer tool 3); they do nothing.
void ValueMenu_PadStep();
void ValueMenu_Update();

void ValueMenu_SetupMenu(ValueMenu *menu, const char *title, const void *items, int32_t itemCount, int32_t itemSize,
                         int32_t user);
void ValueMenu_Push(ValueMenu *menu);
void ValueMenu_SetRoot(ValueMenu *menu);
void ValueMenu_Pop();
ValueMenu *ValueMenu_GetTop();

// Formats the top menu into the library's buffer and answers it ("" when
// there is no top or the library is not initialised).
const char *ValueMenu_Format();
void ValueMenu_Draw();

// Pushes "Vector4 Edit" over the vector's four components.
void ValueMenu_EditVector4(Vector4 *vector);

// Formatters: out, its size, a pointer to the value.
void ValueMenu_FormatS8(char *out, int32_t size, const void *value);
void ValueMenu_FormatS16(char *out, int32_t size, const void *value);
void ValueMenu_FormatS32(char *out, int32_t size, const void *value);
void ValueMenu_FormatS64(char *out, int32_t size, const void *value);
void ValueMenu_FormatU8(char *out, int32_t size, const void *value);
void ValueMenu_FormatU16(char *out, int32_t size, const void *value);
void ValueMenu_FormatU32(char *out, int32_t size, const void *value);
void ValueMenu_FormatU64(char *out, int32_t size, const void *value);
void ValueMenu_FormatHex8(char *out, int32_t size, const void *value);
void ValueMenu_FormatHex16(char *out, int32_t size, const void *value);
void ValueMenu_FormatHex32(char *out, int32_t size, const void *value);
void ValueMenu_FormatHex64(char *out, int32_t size, const void *value);
void ValueMenu_FormatBool(char *out, int32_t size, const void *value); // 32-bit flag
void ValueMenu_FormatFloat(char *out, int32_t size, const void *value);
void ValueMenu_FormatBlock(char *out, int32_t size, const void *value);
void ValueMenu_FormatPointer(char *out, int32_t size, const void *value); // value points at the pointer
void ValueMenu_FormatVector(char *out, int32_t size, const void *value);
void ValueMenu_FormatShortText(char *out, int32_t size, const void *value);

// Editors: +1 with action 2 pressed, -1 with action 3 (3 wins), by the step
// of the held modifier.
void ValueMenu_EditS8(void *value, const PadActionRecord *pad);
void ValueMenu_EditS16(void *value, const PadActionRecord *pad);
void ValueMenu_EditS32(void *value, const PadActionRecord *pad);
void ValueMenu_EditU8(void *value, const PadActionRecord *pad);
void ValueMenu_EditU16(void *value, const PadActionRecord *pad);
void ValueMenu_EditU32(void *value, const PadActionRecord *pad);
void ValueMenu_EditBool(void *value, const PadActionRecord *pad);
void ValueMenu_EditFloat(void *value, const PadActionRecord *pad);
