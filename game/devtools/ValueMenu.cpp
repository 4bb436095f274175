/*
 * Formats the top menu of a linked stack into one heap buffer and prints it line by line.
 * ValueMenu_Init must run before formatting; a tool then fills a menu with ValueMenu_SetupMenu,
 * pushes it and switches drawing on. ValueMenu_Draw asks ValueMenu_Format for the text, which
 * walks the visible rows and calls each row's formatter on its value. The editors work on the same
 * value pointers but are not called from here, so a tool has to pass them the pad itself. Menus
 * and items belong to the caller, apart from the built-in vector menu.
 */
#include "game/devtools/ValueMenu.h"

#include "Core/math/MathFunctions.h"
#include "Core/system/Heap.h"
#include "Core/text/Font.h"
#include "game/ui/TextResource.h"
#include "game/ui/menu/PadMap.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kFont = 3;
constexpr uint32_t kColour = 0xFFFF8000u;
constexpr uint32_t kPrintFlags = 17;

// The library owns just the text buffer. The vector menu and its items live here because a menu
// stores a pointer to its items, which must stay valid after ValueMenu_EditVector4 returns.
struct ValueMenuState {
    int initialised;
    int enabled;
    int32_t lineWidth;
    int32_t maxRows;
    char *buffer;
    ValueMenu *top;
    ValueMenu *root;
    ValueMenu vectorMenu;
    ValueMenuItem vectorItems[4];
};
ValueMenuState s;

// Appends with the buffer's bound; the text is cut at the end of the buffer.
struct Writer {
    char *out;
    int32_t size;
    int32_t used;
    void Append(const char *text, int32_t length)
    {
        for (int32_t i = 0; i < length && used < size - 1; ++i) out[used++] = text[i];
        out[used] = 0;
    }
    void Append(const char *text) { Append(text, static_cast<int32_t>(std::strlen(text))); }
};

// Bytes between rows: the smaller sizes count words, a word being a pointer.
size_t Stride(int32_t itemSize)
{
    switch (itemSize) {
    case 8: return 2 * sizeof(void *);
    case 12: return 3 * sizeof(void *);
    case 24: return sizeof(ValueMenuItem);
    default: return sizeof(void *);
    }
}

// Writes the name, pads it, and for full items adds the value. Each row size begins with the name
// pointer, which is why it can be read before the size is looked at.
void RowText(const ValueMenu *menu, int32_t row, char *out, int32_t size)
{
    const char *base = static_cast<const char *>(menu->items) + Stride(menu->itemSize) * static_cast<size_t>(row);
    const char *name;
    std::memcpy(&name, base, sizeof name);
    // snprintf answers the length it wanted, which can exceed size; the clamp below brings n back
    // inside the buffer before it is used as an index.
    int n = std::snprintf(out, size, "%s", name ? name : "");
    if (n < 0) n = 0;
    while (n % 4 != 0 && n < size - 1) out[n++] = ' ';
    if (n >= size) n = size - 1;
    out[n] = 0;
    // The shorter rows have no value or formatter fields, so reading on as a ValueMenuItem would
    // run into the next row.
    if (menu->itemSize != 24) return;
    const ValueMenuItem *item = reinterpret_cast<const ValueMenuItem *>(base);
    if (!item->format) return;
    // Formatters read through the pointer without checking it, so a null value is shown as a mark
    // here and never reaches them.
    if (!item->value) {
        std::snprintf(out + n, size - n, " ~");
        return;
    }
    char value[VALUEMENU_VALUE_TEXT];
    item->format(value, sizeof value, item->value);
    std::snprintf(out + n, size - n, " %s", value);
}

int Direction(const PadActionRecord *pad)
{
    if (pad->pressed[3]) return -1;
    if (pad->pressed[2]) return 1;
    return 0;
}

// The last held modifier in this order wins.
constexpr int kModifierOrder[6] = {5, 6, 7, 4, 11, 13};

// With no modifier held the step is 0 and a press changes nothing. Holding 5 and 7 together gives
// 100, as 7 comes later in the order.
int64_t IntStep(const PadActionRecord *pad)
{
    static const int64_t steps[6] = {1, 10, 100, 1000, 10000, 100000};
    int64_t step = 0;
    for (int i = 0; i < 6; ++i)
        if (pad->held[kModifierOrder[i]]) step = steps[i];
    return step;
}

// The steps do not rise with the order: the last two modifiers are the fine ones, so holding 13
// gives 0.001 whatever else is held.
float FloatStep(const PadActionRecord *pad)
{
    static const float steps[6] = {0.1f, 1.0f, 10.0f, 100.0f, 0.01f, 0.001f};
    float step = 0.0f;
    for (int i = 0; i < 6; ++i)
        if (pad->held[kModifierOrder[i]]) step = steps[i];
    return step;
}

// Adds in the value's own width, wrapping.
template <typename T> void EditInt(void *value, const PadActionRecord *pad)
{
    if (!value || !pad) return;
    T v;
    std::memcpy(&v, value, sizeof v);
    // Summed as unsigned 64-bit so that overflow is defined, then cut to T. A uint8_t of 250 plus
    // 10 makes 260 and is stored as 4; 0 minus 1 is stored as 255.
    uint64_t sum = static_cast<uint64_t>(v) + static_cast<uint64_t>(Direction(pad) * IntStep(pad));
    v = static_cast<T>(sum);
    std::memcpy(value, &v, sizeof v);
}

// Copies the bytes out, so the value needs no particular alignment or declared type, but sizeof(T)
// bytes must be readable there.
template <typename T> T Read(const void *value)
{
    T v;
    std::memcpy(&v, value, sizeof v);
    return v;
}

} // namespace

// Can be called again: the buffer is reused, while the stack, the root and the enabled flag are
// cleared. If the allocation fails the library still counts as initialised, and ValueMenu_Format
// checks the buffer separately.
void ValueMenu_Init()
{
    if (!s.buffer) s.buffer = static_cast<char *>(Heap_Alloc(VALUEMENU_BUFFER_SIZE));
    if (s.buffer) s.buffer[0] = 0;
    s.lineWidth = VALUEMENU_LINE_WIDTH;
    s.maxRows = VALUEMENU_MAX_ROWS;
    s.enabled = 0;
    s.top = nullptr;
    s.root = nullptr;
    s.initialised = 1;
}

void ValueMenu_DeInit()
{
    // Freed before the state is wiped, as the wipe drops the only pointer to it. The null left
    // behind makes the next ValueMenu_Init allocate again.
    Heap_FreeIfNotNull(s.buffer);
    s = ValueMenuState{};
}

int ValueMenu_IsInitialised() { return s.initialised; }
int ValueMenu_IsEnabled() { return s.enabled; }
void ValueMenu_SetEnabled(int flag) { s.enabled = flag; }
void ValueMenu_PadStep() {}
void ValueMenu_Update() {}

// Resets the whole menu, including its cursor, scroll position and link to the menu below, so call
// it before pushing. The items and title are kept by pointer and must outlive the menu.
void ValueMenu_SetupMenu(ValueMenu *menu, const char *title, const void *items, int32_t itemCount, int32_t itemSize,
                         int32_t user)
{
    if (!menu) return;
    *menu = ValueMenu{};
    menu->title = title;
    menu->items = items;
    menu->itemCount = itemCount < 0 ? 0 : itemCount;
    menu->itemSize = (itemSize == 8 || itemSize == 12 || itemSize == 24) ? itemSize : 4;
    // Shows all rows up to the limit: 5 items give 5 visible rows, 40 give 28. A negative count
    // has already become 0.
    menu->visibleRows = menu->itemCount < VALUEMENU_MAX_ROWS ? menu->itemCount : VALUEMENU_MAX_ROWS;
    menu->user = user;
}

// Null hides the display but keeps the stack. Pushing does not switch drawing on; that needs
// ValueMenu_SetEnabled.
void ValueMenu_Push(ValueMenu *menu)
{
    if (!menu) {
        s.enabled = 0;
        return;
    }
    // Pushing the menu directly below the top works as a step back: the top lets go of it, so the
    // two do not point at each other. Pushing the current top changes no link, and the root goes
    // on top without being linked to what was there.
    if (s.top && menu != s.root) {
        if (s.top->next == menu) s.top->next = nullptr;
        else if (menu != s.top) menu->next = s.top;
    }
    s.top = menu;
}

void ValueMenu_SetRoot(ValueMenu *menu) { s.root = menu; }

// Popping the last menu also switches drawing off, so a later push needs enabling again.
void ValueMenu_Pop()
{
    if (s.top) s.top = s.top->next;
    if (!s.top) s.enabled = 0;
}

ValueMenu *ValueMenu_GetTop() { return s.top; }

// The answer points into the shared buffer and is overwritten by the next call; ValueMenu_DeInit
// frees it.
const char *ValueMenu_Format()
{
    if (!s.initialised || !s.buffer) return "";
    Writer w{s.buffer, VALUEMENU_BUFFER_SIZE, 0};
    s.buffer[0] = 0;
    const ValueMenu *menu = s.top;
    if (!menu) return s.buffer;

    char line[VALUEMENU_LINE_WIDTH + 8];
    int n = std::snprintf(line, sizeof line, "=%s", menu->title ? menu->title : "");
    // The title is cut or padded to exactly the line width. The local array is 8 bytes longer, so
    // the terminator at index 80 fits.
    if (n > s.lineWidth) n = s.lineWidth;
    while (n < s.lineWidth) line[n++] = ' ';
    line[n] = 0;
    w.Append(line);

    const int32_t end = menu->firstVisible + menu->visibleRows;
    for (int32_t row = menu->firstVisible; row < end && row < menu->itemCount; ++row) {
        if (row < 0) continue;
        char text[256];
        RowText(menu, row, text, sizeof text);
        char full[260];
        int len = std::snprintf(full, sizeof full, "%s%s", row == menu->selected ? ">>" : "  ", text);
        // The two mark characters count towards the width, leaving 78 of the 80 columns for name
        // and value.
        if (len > s.lineWidth) len = s.lineWidth;
        if (len < 0) len = 0;
        w.Append("\n");
        w.Append(full, len);
    }
    w.Append("\n");
    return s.buffer;
}

void ValueMenu_Draw()
{
    if (!s.enabled || !s.top) return;
    const char *text = ValueMenu_Format();
    FontRecord *font = TextResource_GetFont(kFont);
    if (!font) return;
    uint32_t flags = 0;
    float advance = 1.0f, xScale = 1.0f, yScale = 1.0f;
    Font_GetStyle(font, &flags, &advance, &xScale, &yScale);
    // Flags and advance are passed back as they were read; only the two scales are replaced.
    Font_SetStyle(font, flags, advance, 0.8f, 0.6f);
    int lineNumber = 0;
    for (const char *p = text; *p;) {
        const char *end = std::strchr(p, '\n');
        size_t len = end ? static_cast<size_t>(end - p) : std::strlen(p);
        // A line too long for the local copy is not printed, but it still takes its row, so the
        // lines below keep their place. Rows are 10 units apart: the title at 68, the first item
        // at 78.
        if (len < 255) {
            char line[256];
            std::memcpy(line, p, len);
            line[len] = 0;
            Font_Print(font, line, 200.0f, 68.0f + 10.0f * lineNumber, kPrintFlags, kColour);
        }
        ++lineNumber;
        p += len + (end ? 1 : 0);
    }
}

void ValueMenu_EditVector4(Vector4 *vector)
{
    static const char *const kNames[4] = {"x", "y", "z", "w"};
    // Refilled on every call, so each call edits the vector it is given.
    float *components = vector ? &vector->x : nullptr;
    for (int i = 0; i < 4; ++i) {
        // A null vector gives null values, which show as the mark for no value and which the
        // editor ignores. Otherwise the four components are addressed as consecutive floats from
        // x.
        s.vectorItems[i] = ValueMenuItem{kNames[i], ValueMenu_EditFloat, components ? components + i : nullptr,
                                         {0, 0}, ValueMenu_FormatFloat};
    }
    if (s.top == &s.vectorMenu) return; // already showing: now over the new vector
    ValueMenu_SetupMenu(&s.vectorMenu, "Vector4 Edit", s.vectorItems, 4, 24, 0);
    ValueMenu_Push(&s.vectorMenu);
}

// The small integers are promoted to int when passed to snprintf, so an int8_t prints as a number
// and not as a character.
void ValueMenu_FormatS8(char *out, int32_t size, const void *v) { std::snprintf(out, size, "%d", Read<int8_t>(v)); }
void ValueMenu_FormatS16(char *out, int32_t size, const void *v) { std::snprintf(out, size, "%d", Read<int16_t>(v)); }
void ValueMenu_FormatS32(char *out, int32_t size, const void *v) { std::snprintf(out, size, "%d", Read<int32_t>(v)); }
void ValueMenu_FormatS64(char *out, int32_t size, const void *v)
{
    std::snprintf(out, size, "%" PRId64, Read<int64_t>(v));
}
void ValueMenu_FormatU8(char *out, int32_t size, const void *v) { std::snprintf(out, size, "%u", Read<uint8_t>(v)); }
void ValueMenu_FormatU16(char *out, int32_t size, const void *v) { std::snprintf(out, size, "%u", Read<uint16_t>(v)); }
void ValueMenu_FormatU32(char *out, int32_t size, const void *v) { std::snprintf(out, size, "%u", Read<uint32_t>(v)); }
void ValueMenu_FormatU64(char *out, int32_t size, const void *v)
{
    std::snprintf(out, size, "%" PRIu64, Read<uint64_t>(v));
}
void ValueMenu_FormatHex8(char *out, int32_t size, const void *v) { std::snprintf(out, size, "$%x", Read<uint8_t>(v)); }
void ValueMenu_FormatHex16(char *out, int32_t size, const void *v) { std::snprintf(out, size, "$%x", Read<uint16_t>(v)); }
void ValueMenu_FormatHex32(char *out, int32_t size, const void *v) { std::snprintf(out, size, "$%x", Read<uint32_t>(v)); }
void ValueMenu_FormatHex64(char *out, int32_t size, const void *v)
{
    std::snprintf(out, size, "$%" PRIx64, Read<uint64_t>(v));
}
// Reads four bytes, so it must not be pointed at a one-byte bool. Any nonzero value shows as TRUE.
void ValueMenu_FormatBool(char *out, int32_t size, const void *v)
{
    std::snprintf(out, size, "%s", Read<int32_t>(v) ? "TRUE" : "FALSE");
}
void ValueMenu_FormatFloat(char *out, int32_t size, const void *v)
{
    std::snprintf(out, size, "%.4f", static_cast<double>(Read<float>(v)));
}
void ValueMenu_FormatBlock(char *out, int32_t size, const void *v)
{
    std::snprintf(out, size, "$%p=%u bytes.", v, static_cast<unsigned>(reinterpret_cast<uintptr_t>(v)));
}
void ValueMenu_FormatPointer(char *out, int32_t size, const void *v)
{
    const void *p = Read<const void *>(v);
    if (p) std::snprintf(out, size, "%p", p);
    else std::snprintf(out, size, "NULL");
}
void ValueMenu_FormatVector(char *out, int32_t size, const void *v)
{
    const float *f = static_cast<const float *>(v);
    std::snprintf(out, size, "(%f,%f,%f)[%f]", static_cast<double>(f[0]), static_cast<double>(f[1]),
                  static_cast<double>(f[2]), static_cast<double>(f[3]));
}
// Here the value pointer is the text itself. The precision stops the read after 15 characters, so
// a longer text needs no terminator within them.
void ValueMenu_FormatShortText(char *out, int32_t size, const void *v)
{
    std::snprintf(out, size, "%.15s", static_cast<const char *>(v));
}

void ValueMenu_EditS8(void *value, const PadActionRecord *pad) { EditInt<int8_t>(value, pad); }
void ValueMenu_EditS16(void *value, const PadActionRecord *pad) { EditInt<int16_t>(value, pad); }
void ValueMenu_EditS32(void *value, const PadActionRecord *pad) { EditInt<int32_t>(value, pad); }
void ValueMenu_EditU8(void *value, const PadActionRecord *pad) { EditInt<uint8_t>(value, pad); }
void ValueMenu_EditU16(void *value, const PadActionRecord *pad) { EditInt<uint16_t>(value, pad); }
void ValueMenu_EditU32(void *value, const PadActionRecord *pad) { EditInt<uint32_t>(value, pad); }

// Adds the step like an integer editor, then folds every nonzero result to 1. From 1, down by 1
// gives 0; from 0, down by 1 gives -1, stored as 1; from 1, down by 10 gives -9, also stored as 1.
void ValueMenu_EditBool(void *value, const PadActionRecord *pad)
{
    if (!value || !pad) return;
    int32_t v = Read<int32_t>(value);
    v = static_cast<int32_t>(static_cast<uint32_t>(v) + static_cast<uint32_t>(Direction(pad) * IntStep(pad)));
    if (v) v = 1;
    std::memcpy(value, &v, sizeof v);
}

// There is no range limit. With modifier 6 held, pressing down takes 1.5 to 0.5.
void ValueMenu_EditFloat(void *value, const PadActionRecord *pad)
{
    if (!value || !pad) return;
    float v = Read<float>(value) + static_cast<float>(Direction(pad)) * FloatStep(pad);
    std::memcpy(value, &v, sizeof v);
}
