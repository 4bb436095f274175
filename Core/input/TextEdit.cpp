/*
 * Runs single-line text boxes with a history, driven by the keyboard. Boxes come from a fixed
 * pool; each owns one buffer of rows, where row 0 is the line being edited and the higher rows
 * hold earlier lines, the newest first. TextEdit_Update walks the boxes, lets Fires decide which
 * keys act, passes those to HandleKey and reports changed text through the change callback.
 * Keyboard_Update should run once between two calls, or the same key press is counted again. The
 * editing helpers rely on rows being zero-filled after their text.
 */
#include "Core/input/TextEdit.h"

#include "Core/input/Keyboard.h"
#include "Core/system/Clock.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/NodePool.h"
#include "Core/system/System.h"
#include "platform/input/InputDevice.h"
#include "platform/input/InputKeys.h"

#include <cstring>

namespace {
// A held key first repeats once its timer passes 500 ms, then about every 50 ms.
constexpr float REPEAT_DELAY_MS = 500.0f;
constexpr float REPEAT_INTERVAL_MS = 50.0f;
// TextEdit_Update polls codes 1 up to this one, so a key with a higher code never reaches a box.
constexpr int32_t LAST_KEY = KEY_DELETE;

struct TextEditModule {
    TextEditParams params;
    int initialised;
    NodePool pool;
    // The block that holds the boxes themselves; their text buffers are separate allocations.
    void *memory;
    uint64_t lastTime;
};

TextEditModule s_te;

// Rows lie one after another, width bytes each: with a width of 32, row 2 starts at byte 64. The
// row is not checked here.
char *Row(TextEditBox *b, int32_t row) { return b->buffer + (size_t)row * (size_t)b->width; }

// Stops at the width, so a row without a terminating zero is not read past its end.
int32_t Length(TextEditBox *b, int32_t row)
{
    const char *r = Row(b, row);
    int32_t n = 0;
    while (n < b->width && r[n]) n++;
    return n;
}

void DropSelection(TextEditBox *b)
{
    b->noSelection = 1;
    b->selectionAnchor = b->selectionEnd = 0;
}

// The selected span of row 0, kept within its text; 0 when nothing is selected.
int SelectedSpan(TextEditBox *b, int32_t *from, int32_t *to)
{
    // The anchor may lie after the end when the selection was extended to the left: anchor 5 and
    // end 2 give the span [2, 5). Stored positions can also be out of date after the text changed,
    // so they are clamped here, at the point of use.
    if (b->noSelection) return 0;
    int32_t len = Length(b, 0);
    int32_t a = b->selectionAnchor, e = b->selectionEnd;
    if (a > e) {
        int32_t t = a;
        a = e;
        e = t;
    }
    if (a < 0) a = 0;
    if (e > len) e = len;
    if (a >= e) return 0;
    *from = a;
    *to = e;
    return 1;
}

// Removes [from, to) from row 0, zero-filling the rest of the row.
void RemoveSpan(TextEditBox *b, int32_t from, int32_t to)
{
    // Needs 0 <= from <= to <= length. Removing [1, 3) from "abcdef" moves "def" to position 1 and
    // zeroes from 6 - 2 = 4 onwards, leaving "adef" with the cursor at 1. An empty span leaves the
    // text as it is and only sets the cursor.
    char *r = Row(b, 0);
    int32_t len = Length(b, 0);
    memmove(r + from, r + to, (size_t)(len - to));
    memset(r + len - (to - from), 0, (size_t)(b->width - (len - (to - from))));
    b->cursor = from;
}

int RemoveSelection(TextEditBox *b)
{
    int32_t from, to;
    int removed = SelectedSpan(b, &from, &to);
    if (removed) RemoveSpan(b, from, to);
    // Dropped even when nothing was removed, since a stale or empty selection must not outlive the
    // edit.
    DropSelection(b);
    return removed;
}

void ClampCursor(TextEditBox *b)
{
    // Brings the cursor back into 0..length before it is used as an index, as the text may have
    // become shorter since it was set.
    int32_t len = Length(b, 0);
    if (b->cursor > len) b->cursor = len;
    if (b->cursor < 0) b->cursor = 0;
}

void CopyRow(TextEditBox *b, int32_t to, int32_t from)
{
    // Copies the full width, so the zeros after the text come along and nothing of the old row
    // remains.
    memcpy(Row(b, to), Row(b, from), (size_t)b->width);
}

void ClearRow(TextEditBox *b, int32_t row) { memset(Row(b, row), 0, (size_t)b->width); }

void Recall(TextEditBox *b, int32_t row)
{
    // Position 0 stands for a fresh line: row 0 was overwritten when an older line was recalled,
    // so there is nothing to bring back.
    if (row == 0)
        ClearRow(b, 0);
    else
        CopyRow(b, 0, row);
    b->cursor = Length(b, 0);
    DropSelection(b);
}

void MoveCursor(TextEditBox *b, int32_t key, int control, int shift)
{
    int32_t old = b->cursor;
    int32_t len = Length(b, 0);
    const char *r = Row(b, 0);
    int32_t c = old;
    switch (key) {
    case KEY_HOME: c = 0; break;
    case KEY_END: c = len; break;
    case KEY_LEFT:
        // With Control the cursor goes to the start of a word: spaces to the left are skipped
        // first, then the word. In "one two" it moves from 7 to 4, then from 4 to 0.
        if (control) {
            while (c > 0 && r[c - 1] == ' ') c--;
            while (c > 0 && r[c - 1] != ' ') c--;
        } else if (c > 0) {
            c--;
        }
        break;
    case KEY_RIGHT:
        // Here the rest of the word is skipped first and then the spaces, so in "one two" it moves
        // from 0 to 4.
        if (control) {
            while (c < len && r[c] != ' ') c++;
            while (c < len && r[c] == ' ') c++;
        } else if (c < len) {
            c++;
        }
        break;
    default: break;
    }
    b->cursor = c;
    if (shift) {
        // The anchor is set only by the first move with Shift; later moves shift the other end and
        // leave it in place.
        if (b->noSelection) b->selectionAnchor = old;
        b->noSelection = 0;
        b->selectionEnd = c;
    } else {
        DropSelection(b);
    }
}

void TypeChar(TextEditBox *b, char ch)
{
    // Comes before the length check, so that typing over a selection works in a full row.
    RemoveSelection(b);
    int32_t len = Length(b, 0);
    // The last byte of the row stays zero as the terminator: a width of 16 holds 15 characters.
    if (len >= b->width - 1) return;
    ClampCursor(b);
    char *r = Row(b, 0);
    if (b->insertMode) {
        // The tail moves one place right; the byte after it is already zero, so the text stays
        // terminated. In overwrite mode a character typed at the end replaces the first zero and
        // so extends the text.
        memmove(r + b->cursor + 1, r + b->cursor, (size_t)(len - b->cursor));
        r[b->cursor] = ch;
    } else {
        r[b->cursor] = ch;
    }
    b->cursor++;
}

void Enter(TextEditBox *b)
{
    // Called while row 0 still holds the entered line, so any change the callback makes to it goes
    // into the history too.
    if (b->enterCallback) b->enterCallback(b);
    // Runs from the last row up. With 3 rows, row 1 goes to row 2 and then row 0 to row 1; the
    // other direction would spread row 0 over all of them. The oldest line drops out.
    for (int32_t row = b->rows - 1; row >= 1; row--) CopyRow(b, row, row - 1);
    if (!(b->flags & TEXTEDIT_KEEP_AFTER_ENTER)) {
        ClearRow(b, 0);
        b->cursor = 0;
        b->historyPosition = 0;
        DropSelection(b);
    }
    // Counts entered lines without a limit; the Up key also checks the number of rows.
    b->historyCount++;
}

// Handles one key that fired; returns 1 when it changed the text.
int HandleKey(TextEditBox *b, int32_t key)
{
    int control = Keyboard_IsKeyDown(KEY_LEFT_CONTROL) || Keyboard_IsKeyDown(KEY_RIGHT_CONTROL);
    int shift = Keyboard_IsKeyDown(KEY_LEFT_SHIFT) || Keyboard_IsKeyDown(KEY_RIGHT_SHIFT);
    switch (key) {
    case KEY_ESCAPE:
        ClearRow(b, 0);
        b->cursor = 0;
        DropSelection(b);
        return 1;
    case KEY_BACKSPACE:
        ClampCursor(b);
        if (b->cursor > 0) RemoveSpan(b, b->cursor - 1, b->cursor);
        return 1;
    case KEY_TAB:
        if (b->tabCallback) b->tabCallback(b);
        return 0;
    case KEY_RETURN: Enter(b); return 0;
    case KEY_HOME:
    case KEY_END:
    case KEY_LEFT:
    case KEY_RIGHT:
        ClampCursor(b);
        MoveCursor(b, key, control, shift);
        return 0;
    case KEY_UP:
        // Stops at the oldest line that exists: with 4 rows and 2 entered lines the position
        // reaches 2, with 9 entered lines it reaches 3.
        if (b->rows > 1 && b->historyPosition < b->rows - 1 && b->historyPosition < b->historyCount) {
            b->historyPosition++;
            Recall(b, b->historyPosition);
            return 1;
        }
        return 0;
    case KEY_DOWN:
        if (b->historyPosition > 0) {
            b->historyPosition--;
            Recall(b, b->historyPosition);
            return 1;
        }
        return 0;
    case KEY_INSERT:
        b->insertMode = !b->insertMode;
        DropSelection(b);
        return 0;
    case KEY_DELETE: {
        // A selection is deleted as a whole; only without one does the character at the cursor go.
        if (RemoveSelection(b)) return 1;
        ClampCursor(b);
        if (b->cursor < Length(b, 0)) {
            RemoveSpan(b, b->cursor, b->cursor + 1);
            return 1;
        }
        return 0;
    }
    default: break;
    }
    // The shortcuts are tested before the character lookup, which would otherwise type the letter.
    if (control && key == KEY_X) {
        TextEdit_Cut(b);
        return 1;
    }
    if (control && key == KEY_C) {
        TextEdit_Copy(b);
        return 1;
    }
    if (control && key == KEY_V) {
        TextEdit_Paste(b);
        return 1;
    }
    int ch = Keyboard_KeyToChar(key, shift, Keyboard_IsCapsLockOn());
    if (!ch) return 0;
    TypeChar(b, (char)ch);
    return 1;
}

int Fires(TextEditBox *b, int32_t key, float elapsed)
{
    // Shift fires on the press alone and stays away from the repeat timer. The box has just one,
    // and a held Shift would keep taking it from the letter held with it.
    if (key == KEY_LEFT_SHIFT || key == KEY_RIGHT_SHIFT) return Keyboard_IsKeyPressed(key);
    if (Keyboard_IsKeyPressed(key)) {
        b->repeatTimer = 0.0f;
        b->repeatKey = key;
        return 1;
    }
    if (!Keyboard_IsKeyDown(key)) return 0;
    // A held key that does not own the timer takes it over and begins the full delay again,
    // without firing.
    if (b->repeatKey != key) {
        b->repeatKey = key;
        b->repeatTimer = 0.0f;
        return 0;
    }
    b->repeatTimer += elapsed;
    if (b->repeatTimer > REPEAT_DELAY_MS) {
        // Taking off the interval, not resetting, sets the repeat rate: in 10 ms steps the timer
        // reaches 510, fires, drops to 460 and passes 500 again five steps later.
        b->repeatTimer -= REPEAT_INTERVAL_MS;
        return 1;
    }
    return 0;
}

int ValidBox(TextEditBox *b) { return b && b->buffer; }
} // namespace

int32_t TextEdit_GetDefaults(TextEditParams *params)
{
    int32_t tag = System_GetModuleTag("TextEdit.cpp");
    if (params) {
        params->boxCount = 2;
        params->tag = tag;
    }
    return tag;
}

void TextEdit_Init(TextEditParams *params)
{
    if (params)
        s_te.params = *params;
    else
        TextEdit_GetDefaults(&s_te.params);
    // A negative count is treated as 0. With no boxes or a failed allocation the module still
    // counts as initialised, but TextEdit_Create returns null and TextEdit_Update does nothing.
    int32_t n = s_te.params.boxCount < 0 ? 0 : s_te.params.boxCount;
    s_te.memory = n ? Heap_Alloc((uint32_t)(sizeof(TextEditBox) * (size_t)n)) : nullptr;
    if (s_te.memory)
        NodePool_Init(&s_te.pool, (uint32_t)n, sizeof(TextEditBox), s_te.memory, 0);
    else
        memset(&s_te.pool, 0, sizeof s_te.pool);
    s_te.lastTime = Clock_GetMilliseconds();
    Destruct_Push(Destruct_GetMainStack(), TextEdit_DeInit);
    s_te.initialised = 1;
}

int TextEdit_IsInitialised() { return s_te.initialised; }

void TextEdit_DeInit()
{
    if (s_te.memory) {
        // The text buffers have to go first, as the pointers to them lie in the block freed
        // afterwards.
        for (void *n = NodePool_First(&s_te.pool); n; n = NodePool_Next(n)) {
            TextEditBox *b = (TextEditBox *)n;
            Heap_FreeIfNotNull(b->buffer);
            b->buffer = nullptr;
        }
        Heap_Free(s_te.memory);
    }
    s_te.memory = nullptr;
    memset(&s_te.pool, 0, sizeof s_te.pool);
    s_te.initialised = 0;
}

TextEditBox *TextEdit_Create(int32_t width, int32_t rows, int32_t flags, TextEditCallback tabCallback)
{
    if (!s_te.initialised || !s_te.memory || width < 1 || rows < 1) return nullptr;
    // Multiplied in 64 bits so that large sizes cannot wrap: 65536 x 65536 would be 0 in 32 bits.
    uint64_t bytes = (uint64_t)width * (uint64_t)rows;
    if (bytes > 0x7FFFFFFFu) return nullptr;
    // Checked before the buffer is allocated, so that a full pool leaves nothing to undo.
    if (NodePool_GetFreeCount(&s_te.pool) == 0) return nullptr;
    char *buffer = (char *)Heap_Alloc((uint32_t)bytes);
    if (!buffer) return nullptr;
    TextEditBox *b = (TextEditBox *)NodePool_Alloc(&s_te.pool, nullptr);
    // The link is saved across the wipe because the pool's walk steps from node to node through
    // the node itself.
    void *link = b->link;
    memset(b, 0, sizeof *b);
    b->link = link;
    b->buffer = buffer;
    memset(buffer, 0, (size_t)bytes);
    b->width = width;
    b->rows = rows;
    b->flags = flags;
    b->insertMode = 1;
    b->noSelection = 1;
    b->tabCallback = tabCallback;
    // The box is still inactive, as active was zeroed; it takes no keys until TextEdit_SetInactive
    // is called with 0.
    return b;
}

void TextEdit_Destroy(TextEditBox *box)
{
    if (!ValidBox(box)) return;
    Heap_Free(box->buffer);
    // A null buffer makes ValidBox reject the box.
    box->buffer = nullptr;
    NodePool_Free(&s_te.pool, box);
}

void TextEdit_Clear(TextEditBox *box)
{
    if (!ValidBox(box)) return;
    // Clears the history rows as well; size, flags, callbacks and the active state are kept.
    memset(box->buffer, 0, (size_t)box->width * (size_t)box->rows);
    box->insertMode = 1;
    box->cursor = 0;
    DropSelection(box);
    box->historyPosition = 0;
    box->historyCount = 0;
    box->repeatTimer = 0.0f;
    box->repeatKey = 0;
}

void TextEdit_SetInactive(TextEditBox *box, int32_t inactive)
{
    // The field holds the opposite of the argument. A missing box is reported as inactive below.
    if (box) box->active = inactive ? 0 : 1;
}

int32_t TextEdit_IsInactive(TextEditBox *box) { return box && box->active ? 0 : 1; }

void TextEdit_SetEnterCallback(TextEditBox *box, TextEditCallback callback)
{
    if (box) box->enterCallback = callback;
}

void TextEdit_SetChangeCallback(TextEditBox *box, TextEditCallback callback)
{
    if (box) box->changeCallback = callback;
}

const char *TextEdit_GetLine(TextEditBox *box, int32_t row)
{
    if (!ValidBox(box) || row < 0 || row >= box->rows) return nullptr;
    // Points into the box's own buffer, so the text changes with editing and the pointer ends with
    // the box.
    return Row(box, row);
}

void TextEdit_SetLine(TextEditBox *box, const char *text, int32_t row)
{
    if (!ValidBox(box) || row < 0 || row >= box->rows) return;
    // Cleared before the copy, so text must not point into this same row. Longer text is cut to
    // width - 1 bytes, which keeps the terminator.
    ClearRow(box, row);
    if (text) {
        size_t n = strnlen(text, (size_t)box->width - 1);
        memcpy(Row(box, row), text, n);
    }
    int32_t len = Length(box, row);
    if (box->cursor > len) box->cursor = len;
}

TextEditState TextEdit_GetState(TextEditBox *box)
{
    TextEditState s = {0, 0};
    if (box) {
        s.insertMode = box->insertMode;
        s.cursor = box->cursor;
    }
    return s;
}

void TextEdit_SetState(TextEditBox *box, TextEditState state)
{
    if (!ValidBox(box)) return;
    box->insertMode = state.insertMode;
    box->cursor = state.cursor;
    ClampCursor(box);
}

void TextEdit_GetSelection(TextEditSelection *out, TextEditBox *box)
{
    if (!out) return;
    if (!box) {
        out->noSelection = 1;
        out->start = out->end = 0;
        return;
    }
    out->noSelection = box->noSelection;
    int32_t a = box->selectionAnchor, e = box->selectionEnd;
    // Returned in ascending order, but not clamped to the text.
    out->start = a < e ? a : e;
    out->end = a < e ? e : a;
}

void TextEdit_SetSelection(TextEditBox *box, TextEditSelection selection)
{
    if (!box) return;
    // Stored as given; order and range are put right when SelectedSpan reads them. The cursor does
    // not move.
    box->noSelection = selection.noSelection;
    box->selectionAnchor = selection.start;
    box->selectionEnd = selection.end;
}

void TextEdit_Update()
{
    if (!s_te.initialised || !s_te.memory) return;
    uint64_t now = Clock_GetMilliseconds();
    // A clock that went backwards counts as a full second, and longer gaps are cut to one: 400 ms
    // back or 5 s forward both give 1000.
    uint64_t passed = now < s_te.lastTime ? 1000 : now - s_te.lastTime;
    if (passed > 1000) passed = 1000;
    s_te.lastTime = now;
    float elapsed = (float)passed;
    for (void *n = NodePool_First(&s_te.pool); n; n = NodePool_Next(n)) {
        TextEditBox *b = (TextEditBox *)n;
        if (!b->active || !b->buffer) continue;
        // Keys that fire in the same frame are handled in the order of their codes, and the change
        // callback runs once for each that reports a change.
        for (int32_t key = 1; key <= LAST_KEY; key++) {
            if (!Fires(b, key, elapsed)) continue;
            if (HandleKey(b, key) && b->changeCallback) b->changeCallback(b);
        }
    }
}

void TextEdit_Copy(TextEditBox *box)
{
    if (!ValidBox(box)) return;
    ClampCursor(box);
    int32_t from, to;
    if (!SelectedSpan(box, &from, &to)) {
        // Without a selection the character at the cursor is taken; at the end of the text the
        // span is empty.
        from = box->cursor;
        to = from < Length(box, 0) ? from + 1 : from;
    }
    // Placed as a zero-padded block one byte longer than a row.
    size_t size = (size_t)box->width + 1;
    char *text = (char *)Heap_Alloc((uint32_t)size);
    if (!text) return;
    memset(text, 0, size);
    memcpy(text, Row(box, 0) + from, (size_t)(to - from));
    InputDevice_ClipboardSet(text);
    Heap_Free(text);
}

void TextEdit_Cut(TextEditBox *box)
{
    if (!ValidBox(box)) return;
    TextEdit_Copy(box);
    int32_t from, to;
    // Finds the same span that was just copied: TextEdit_Copy has clamped the cursor and left the
    // selection alone, which is why it is dropped only afterwards.
    if (!SelectedSpan(box, &from, &to)) {
        from = box->cursor;
        to = from < Length(box, 0) ? from + 1 : from;
    }
    RemoveSpan(box, from, to);
    DropSelection(box);
}

void TextEdit_Paste(TextEditBox *box)
{
    if (!ValidBox(box)) return;
    // The selection goes before the room is worked out, so its space is available to the pasted
    // text.
    RemoveSelection(box);
    ClampCursor(box);
    size_t size = (size_t)box->width + 1;
    char *clip = (char *)Heap_Alloc((uint32_t)size);
    if (!clip) return;
    int32_t n = InputDevice_ClipboardGet(clip, (int32_t)size);
    if (n > 0) {
        // Cuts the count at the first zero, since a zero inside the row would end the text there.
        n = (int32_t)strnlen(clip, (size_t)n);
        char *r = Row(box, 0);
        int32_t len = Length(box, 0);
        // Inserting may fill the row up to its terminator, while overwriting stays within the
        // existing text. With width 16, length 10 and cursor 4 there is room for 5 bytes or 6;
        // overwriting at the end pastes nothing.
        int32_t room = box->insertMode ? box->width - 1 - len : len - box->cursor;
        if (n > room) n = room;
        if (n > 0) {
            if (box->insertMode) memmove(r + box->cursor + n, r + box->cursor, (size_t)(len - box->cursor));
            memcpy(r + box->cursor, clip, (size_t)n);
            box->cursor += n;
        }
    }
    Heap_Free(clip);
}
