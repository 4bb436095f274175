// Single-line text entry boxes driven by the keyboard state: cursor movement
// with word jumps, selection with Shift, insert and overwrite, key repeat,
// cut, copy and paste through the clipboard, a history of entered lines, and
// callbacks for Tab, Enter and every change. Row 0 of a box is the line being
// edited, rows 1 and up the history, newest first. The owner draws the rows.
#pragma once
#include <cstdint>

struct TextEditBox;
typedef void (*TextEditCallback)(TextEditBox *box);

struct TextEditParams {
    int32_t boxCount; // default 2
    int32_t tag;
};

enum TextEditFlag {
    TEXTEDIT_KEEP_AFTER_ENTER = 1, // row 0 keeps its text after Enter
};

struct TextEditState {
    int32_t insertMode; // 1 insert, 0 overwrite
    int32_t cursor;
};

struct TextEditSelection {
    int32_t noSelection; // 1 when nothing is selected
    int32_t start;       // from TextEdit_GetSelection: the smaller end
    int32_t end;         // the larger end
};

struct TextEditBox {
    void *link;
    int32_t flags;
    int32_t insertMode;
    int32_t cursor;
    int32_t noSelection;
    int32_t selectionAnchor, selectionEnd;
    TextEditCallback tabCallback, enterCallback, changeCallback;
    int32_t active;
    int32_t width; // characters per row, terminator included
    int32_t rows;
    int32_t historyPosition;
    int32_t historyCount;
    float repeatTimer; // ms
    int32_t repeatKey;
    char *buffer; // rows x width
};

int32_t TextEdit_GetDefaults(TextEditParams *params);
// Allocates the box pool and pushes TextEdit_DeInit on the main shutdown stack.
void TextEdit_Init(TextEditParams *params);
int TextEdit_IsInitialised();
// Frees every box's buffer and the pool.
void TextEdit_DeInit();

// A zeroed box in insert mode, cursor 0, nothing selected, inactive; null
// when the pool is full, the size is not positive or memory runs out.
TextEditBox *TextEdit_Create(int32_t width, int32_t rows, int32_t flags, TextEditCallback tabCallback);
void TextEdit_Destroy(TextEditBox *box);
// All rows zeroed, insert mode, cursor 0, nothing selected, history and repeat reset.
void TextEdit_Clear(TextEditBox *box);
void TextEdit_SetInactive(TextEditBox *box, int32_t inactive);
int32_t TextEdit_IsInactive(TextEditBox *box);
void TextEdit_SetEnterCallback(TextEditBox *box, TextEditCallback callback);
void TextEdit_SetChangeCallback(TextEditBox *box, TextEditCallback callback);

// The row's text; null for a row outside the box.
const char *TextEdit_GetLine(TextEditBox *box, int32_t row);
// Ignored for a row outside the box; copies at most width - 1 characters (an
// empty or null text clears the row) and pulls the cursor back to the row's
// length when it lies beyond it.
void TextEdit_SetLine(TextEditBox *box, const char *text, int32_t row);
TextEditState TextEdit_GetState(TextEditBox *box);
// The cursor is kept within row 0's text.
void TextEdit_SetState(TextEditBox *box, TextEditState state);
// {no selection, smaller end, larger end}.
void TextEdit_GetSelection(TextEditSelection *out, TextEditBox *box);
void TextEdit_SetSelection(TextEditBox *box, TextEditSelection selection);

// Once per frame, after Keyboard_Update: handles the keys of every active box.
void TextEdit_Update();

// Clipboard operations on row 0: the selection, or the character at the
// cursor when nothing is selected.
void TextEdit_Cut(TextEditBox *box);
void TextEdit_Copy(TextEditBox *box);
void TextEdit_Paste(TextEditBox *box);
