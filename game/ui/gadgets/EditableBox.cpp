/*
 * Edits a short line of text in place, by typed characters or by stepping the character under the
 * cursor, and draws it with a blinking cursor. EditBuffer holds the text, the cursor and the rules
 * for each position; EditableBox turns gadget input into calls on it and trims the text to the
 * box's width; EditableSettingButton adds such a box to a setting and records which item was
 * edited. Press starts and ends an edit, and OnBack cancels it. The buffers share one blink timer,
 * made with the first and destroyed with the last.
 */
#include "game/ui/gadgets/EditableBox.h"

#include "Core/system/Timer.h"
#include "Core/text/Font.h"
#include "Core/text/Language.h"
#include "game/ui/frontend/FeFont.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/gadgets/Tooltip.h"

#include <cstdio>
#include <cstring>

namespace {
TimerRecord *s_blinkTimer;
int32_t s_blinkUsers;
// Shared by all buffers: starting an edit elsewhere overwrites it, so just one edit at a time can
// be cancelled.
char s_saveBuffer[EDITBUFFER_SIZE];

// Latin-1 ranges, where a small letter lies 32 above its capital: 97 and 65 for 'a' and 'A', 224
// and 192 for the first accented pair.
bool IsLower(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 224 && c <= 254); }
bool IsUpper(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 192 && c <= 222); }

void CopyText(char *dst, const char *src) { std::snprintf(dst, EDITBUFFER_SIZE, "%s", src ? src : ""); }
} // namespace

const char *EditBuffer_GetSaveBuffer() { return s_saveBuffer; }
TimerRecord *EditBuffer_GetBlinkTimer() { return s_blinkTimer; }

EditBuffer::EditBuffer()
{
    if (s_blinkUsers++ == 0 && !s_blinkTimer) s_blinkTimer = Timer_Create();
}

EditBuffer::~EditBuffer()
{
    if (--s_blinkUsers <= 0) {
        s_blinkUsers = 0;
        if (s_blinkTimer) Timer_Destroy(&s_blinkTimer);
        s_blinkTimer = nullptr;
    }
}

int32_t EditBuffer::Length() const { return (int32_t)strnlen(display, EDITBUFFER_SIZE - 1); }

// Plain letters pass whatever the flags say; their case is settled later, in ApplyCase. Codes 215
// and 247 are the multiplication and division signs amid the accented letters.
bool EditBuffer::IsCharAllowed(uint32_t flags, uint8_t c)
{
    if (c == 0) return false; // the terminator is never a character
    if (flags & EDITCHAR_ANY) return true;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    if ((flags & EDITCHAR_ACCENTED_SMALL) && c >= 224 && c <= 254 && c != 247) return true;
    if ((flags & EDITCHAR_ACCENTED_CAPITALS) && c >= 192 && c <= 222 && c != 215) return true;
    if ((flags & EDITCHAR_DIGITS) && c >= '0' && c <= '9') return true;
    if ((flags & EDITCHAR_SPACE) && c == ' ') return true;
    if ((flags & EDITCHAR_UNDERSCORE) && c == '_') return true;
    if ((flags & EDITCHAR_HYPHEN) && c == '-') return true;
    return false;
}

// Forces the case of one character from its own flags, then from autoCase: a letter after a space
// becomes a capital, another becomes small unless its position has the capital flag. A change at p
// can therefore affect p + 1.
void EditBuffer::ApplyCase(int32_t p)
{
    if (p < 0 || p >= EDITBUFFER_SIZE - 1) return;
    uint8_t c = (uint8_t)display[p];
    if (c == 0) return;
    const uint32_t f = charFlags[p];
    if ((f & EDITCHAR_CAPITAL) && !(f & EDITCHAR_SMALL) && IsLower(c)) c = (uint8_t)(c - 32);
    if (autoCase) {
        if (p > 0 && display[p - 1] == ' ') {
            if (IsLower(c)) c = (uint8_t)(c - 32);
        } else if (!(f & EDITCHAR_CAPITAL) && IsUpper(c)) {
            c = (uint8_t)(c + 32);
        }
    }
    display[p] = (char)c;
}

void EditBuffer::SetText(const char *text)
{
    const char *t = text ? text : "";
    const int32_t n = (int32_t)strnlen(t, EDITBUFFER_SIZE);
    // A text of up to maxLength characters stays whole and a longer one is cut to maxLength - 1:
    // with 10, ten stay ten and twelve become nine.
    const int32_t keep = n > maxLength ? maxLength - 1 : n;
    const int32_t k = keep < 0 ? 0 : keep > EDITBUFFER_SIZE - 1 ? EDITBUFFER_SIZE - 1 : keep;
    std::memcpy(display, t, (size_t)k);
    display[k] = 0;
}

void EditBuffer::SetCursor(int32_t position)
{
    // Stops one short of the last byte so that cursor + 1 can still take a terminator.
    cursor = position < 0 ? 0 : position > EDITBUFFER_SIZE - 2 ? EDITBUFFER_SIZE - 2 : position;
}

void EditBuffer::SetMaxLength(int32_t n)
{
    if (n > EDITBUFFER_MAX_LENGTH) n = EDITBUFFER_MAX_LENGTH;
    if (n < 1) n = 1;
    maxLength = n;
    display[n] = 0;
    if (cursor > n - 1) cursor = n - 1;
}

void EditBuffer::SetCharFlags(uint32_t flags)
{
    for (uint32_t &f : charFlags) f = flags;
}

void EditBuffer::AddCharFlags(uint32_t bits)
{
    // EDITCHAR_ANY is dropped, as it would let every character through and leave the other bits
    // without effect.
    for (uint32_t &f : charFlags) f = (f | bits) & ~EDITCHAR_ANY;
}

void EditBuffer::ClearCharFlags(uint32_t bits)
{
    for (uint32_t &f : charFlags) f &= ~bits;
}

void EditBuffer::SetCharFlagsAt(uint32_t bits, int32_t p)
{
    if (p >= 0 && p < EDITBUFFER_SIZE) charFlags[p] = (charFlags[p] | bits) & ~EDITCHAR_ANY;
}

void EditBuffer::ClearCharFlagsAt(uint32_t bits, int32_t p)
{
    if (p >= 0 && p < EDITBUFFER_SIZE) charFlags[p] &= ~bits;
}

// A non-zero character is pinned at p: the cursor steps over it and deletion shifts text around
// it. Zero frees the position again and leaves a space there.
void EditBuffer::SetChar(char character, int32_t p)
{
    if (p < 0 || p >= maxLength) return;
    // Positions before it become spaces so the text reaches it.
    for (int32_t i = Length(); i < p; i++) display[i] = ' ', display[i + 1] = 0;
    fixed[p] = character;
    display[p] = character ? character : ' ';
}

void EditBuffer::SetEditing(bool on)
{
    if (on) {
        // This is the copy CancelEdit puts back. An empty text gets one space, so the cursor has a
        // character to stand on.
        if (display[0]) CopyText(s_saveBuffer, display);
        else display[0] = ' ', display[1] = 0;
    } else {
        // Spaces the cursor added at the end during the edit are trimmed again.
        int32_t n = Length();
        while (n > 0 && display[n - 1] == ' ') display[--n] = 0;
    }
    editing = on ? 1 : 0;
    cursor = 0;
    // Characters queued before the switch must not be typed into the text.
    FrontEnd_ClearChars();
}

bool EditBuffer::CancelEdit()
{
    if (!editing) return false;
    SetText(s_saveBuffer);
    editing = 0;
    cursor = 0;
    return true;
}

void EditBuffer::TypeChar()
{
    char c = 0;
    if (!FrontEnd_PopChar(&c)) return;
    TypeCharacter(c);
}

void EditBuffer::TypeCharacter(char c)
{
    if (c == EDITBUFFER_BACKSPACE) {
        DeleteAtCursor();
        return;
    }
    if (cursor < 0 || cursor >= maxLength) return;
    if (!IsCharAllowed(charFlags[cursor], (uint8_t)c)) return;
    const bool atEnd = display[cursor] == 0;
    display[cursor] = c;
    if (atEnd) display[cursor + 1] = 0;
    ApplyCase(cursor);
    // Typing overwrites, and the next character's case depends on what was written: under autoCase
    // an 'a' typed over the space of "Ann Lee" gives "Annalee".
    if (display[cursor + 1]) ApplyCase(cursor + 1);
    CursorRight();
}

// Moves each later free character into the free position before it, while fixed ones stay. With
// '/' fixed in "12/34" and the cursor at 0, the 2 goes to 0, the 3 skips the slash to 1 and the 4
// goes to 3: "23/4".
void EditBuffer::DeleteAtCursor()
{
    if (cursor < 0 || cursor >= maxLength) return;
    const int32_t len = Length();
    for (int32_t p = cursor; p < len; p++) {
        if (fixed[p]) continue;
        int32_t q = p + 1;
        while (q < len && fixed[q]) q++;
        display[p] = q < len ? display[q] : 0;
        if (!display[p]) break;
    }
    bool freeBefore = false;
    for (int32_t p = 0; p < cursor; p++)
        if (!fixed[p]) freeBefore = true;
    // Steps back only if a free position lies before the cursor; otherwise the walk would end on a
    // fixed character.
    if (freeBefore)
        while (cursor > 0 && (fixed[cursor] || cursor > Length())) cursor--;
    // Deleting the b of "ab" leaves "a " with the cursor still at 1, on a new space.
    if (!display[cursor]) {
        display[cursor] = ' ';
        display[cursor + 1] = 0;
    }
    ApplyCase(cursor);
}

bool EditBuffer::CursorLeft()
{
    if (!editing) return false;
    int32_t p = cursor - 1;
    while (p >= 0 && fixed[p]) p--;
    if (p >= 0) cursor = p;
    return true;
}

bool EditBuffer::CursorRight()
{
    if (!editing) return false;
    if (cursor >= maxLength - 1) return true;
    int32_t p = cursor + 1;
    while (p < maxLength - 1 && fixed[p]) p++;
    if (fixed[p]) return true;
    cursor = p;
    // Moving past the end lengthens the text with spaces, which SetEditing trims when the edit
    // ends.
    int32_t len = Length();
    while (len < cursor) display[len++] = ' ';
    if (!display[cursor]) {
        display[cursor] = ' ';
        display[cursor + 1] = 0;
    }
    return true;
}

bool EditBuffer::Cycle(int direction)
{
    if (!editing) return false;
    if (cursor < 0 || cursor >= maxLength) return true;
    const uint32_t own = charFlags[cursor];
    uint32_t f = own;
    // After a space autoCase wants capitals, so the small flags are swapped for capital ones
    // during this step. ApplyCase reads them from charFlags, hence the store and the restore at
    // the end.
    if (autoCase && cursor > 0 && display[cursor - 1] == ' ') {
        if (f & EDITCHAR_SMALL) f = (f & ~EDITCHAR_SMALL) | EDITCHAR_CAPITAL;
        if (f & EDITCHAR_ACCENTED_SMALL) f = (f & ~EDITCHAR_ACCENTED_SMALL) | EDITCHAR_ACCENTED_CAPITALS;
    }
    charFlags[cursor] = f;
    const uint8_t start = (uint8_t)display[cursor];
    uint8_t c = start;
    // Counts in eight bits, so the search wraps and ends at the latest back at start. At a
    // small-letter position with spaces but no accents allowed, up from 'z' passes 255 and 0 to
    // the space; the next step finds 'A', which autoCase turns into 'a'.
    do {
        c = (uint8_t)(c + direction);
    } while (c != start && !IsCharAllowed(f, c));
    if (c != 0) {
        const bool atEnd = display[cursor] == 0;
        display[cursor] = (char)c;
        if (atEnd) display[cursor + 1] = 0;
    }
    ApplyCase(cursor);
    if (display[cursor + 1]) ApplyCase(cursor + 1);
    charFlags[cursor] = own;
    return true;
}

bool EditBuffer::NextChar() { return Cycle(1); }
bool EditBuffer::PreviousChar() { return Cycle(-1); }

void EditBuffer::FitWidth(const FontRecord *font, float width)
{
    if (!(width > 0.0f)) return;
    for (;;) {
        int32_t n = Length();
        if (n <= 1) break;
        char measured[EDITBUFFER_SIZE];
        std::memcpy(measured, display, (size_t)n + 1);
        // A trailing space is measured as an 'A', keeping room for a letter that may replace it.
        if (measured[n - 1] == ' ') measured[n - 1] = 'A';
        if (Font_GetStringWidth(font, measured, nullptr) <= width) break;
        display[n - 1] = 0;
    }
    const int32_t last = Length() - 1;
    if (last >= 0 && cursor > last) cursor = last;
}

int32_t EditBuffer::HiddenCursorAt(bool focused, uint64_t ms) const
{
    if (!focused || !editing || blinkPeriod <= 0) return -1;
    const uint64_t p = (uint64_t)blinkPeriod;
    // Hidden in the second half of each period: with 500 ms the cursor shows from 0 to 250 and is
    // hidden from 251 to 499.
    return 2 * (ms % p) > p ? cursor : -1;
}

void EditBuffer::Draw(const FontRecord *font, float x, float y, uint32_t fontFlags, uint32_t colour, float depth,
                      bool focused)
{
    if (!font) return;
    char shown[EDITBUFFER_SIZE];
    std::memcpy(shown, display, sizeof shown);
    shown[EDITBUFFER_SIZE - 1] = 0;
    const int32_t len = (int32_t)std::strlen(shown);
    const int32_t c = cursor < 0 ? 0 : cursor;
    if (editing && c < len && shown[c] == ' ') shown[c] = '_';
    const int32_t hidden = HiddenCursorAt(focused, s_blinkTimer ? Timer_GetElapsed(s_blinkTimer, TIMER_MILLISECONDS) : 0);
    // Pieces: up to and including the cursor character, and the rest.
    const int32_t cut = c < len ? c + 1 : len;
    char first[EDITBUFFER_SIZE], second[EDITBUFFER_SIZE];
    std::memcpy(first, shown, (size_t)cut);
    first[cut] = 0;
    std::snprintf(second, sizeof second, "%s", shown + cut);
    // Both widths are taken before the cursor character is removed, so the text does not shift as
    // it blinks.
    const float p = Font_GetStringWidth(font, first, nullptr);
    const float r = Font_GetStringWidth(font, shown, nullptr) - p;
    float w = 0.0f;
    if (hidden >= 0 && hidden < cut) {
        char one[2] = {first[hidden], 0};
        w = Font_GetStringWidth(font, one, nullptr);
        first[hidden] = 0; // the cursor is the piece's last character
    }
    const uint32_t vertical = fontFlags & (TEXTBOX_FONT_TOP | TEXTBOX_FONT_VCENTRE | TEXTBOX_FONT_BOTTOM);
    if (fontFlags & TEXTBOX_FONT_LEFT) {
        Font_PrintEx(font, first, x, y, TEXTBOX_FONT_LEFT | vertical, colour, depth);
        Font_PrintEx(font, second, x + p, y, TEXTBOX_FONT_LEFT | vertical, colour, depth);
    } else if (fontFlags & TEXTBOX_FONT_HCENTRE) {
        // Each piece is centred on its own middle. With p 60 and r 40 the line starts at x - 50:
        // the first piece centres at x - 20, or, when a cursor 10 wide is hidden, is 50 wide and
        // centres at x - 25, so its left edge holds.
        Font_PrintEx(font, first, x - (w + r) / 2, y, TEXTBOX_FONT_HCENTRE | vertical, colour, depth);
        Font_PrintEx(font, second, x + p / 2, y, TEXTBOX_FONT_HCENTRE | vertical, colour, depth);
    }
}

// ---- EditableBox

EditableBox::EditableBox()
{
    // Position 0 is capital and the rest small, and autoCase raises letters after a space: "john
    // smith" becomes "John Smith" as it is typed.
    buffer.SetCharFlags(EDITCHAR_SPACE | EDITCHAR_SMALL);
    buffer.charFlags[0] = EDITCHAR_SPACE | EDITCHAR_CAPITAL;
    buffer.autoCase = 1;
}

void EditableBox::Draw(int32_t state, float ox, float oy, int32_t panelLayer, float scale, float alpha,
                       float colourScale, uint32_t defaultColour)
{
    if (IsHidden()) return;
    const bool disabled = IsDisabled();
    const bool focused = state == GADGET_STATE_FOCUSED;
    float a = alpha;
    // The dimmed alpha sits in textColour only during the draw; left there, it would be dimmed
    // again each time. From 255, a disabled box gets 76 and an unfocused one 153.
    const uint32_t kept = textColour;
    uint32_t ta = textColour >> 24;
    if (disabled) ta = (uint32_t)((float)ta * 0.3f);
    else if (!focused) ta = (uint32_t)((float)ta * 0.6f);
    textColour = (textColour & 0xFFFFFFu) | (ta & 0xFF) << 24;
    Gadget::Draw(disabled ? GetState() : GADGET_STATE_NORMAL, ox, oy, panelLayer, scale, a, colourScale, defaultColour);
    if (font) {
        float tx = 0.0f, ty = 0.0f;
        uint32_t f = 0;
        GetTextPosition(ox, oy, &tx, &ty, &f);
        buffer.Draw(font->font, tx, ty, f, Gadget_ScaleColour(textColour, alpha, colourScale), GetDepth(panelLayer, 1),
                    focused);
    }
    textColour = kept;
}

bool EditableBox::ClaimsInput(int32_t code)
{
    return code == EDITBOX_CLAIM_BACK || code == EDITBOX_CLAIM_F2 ? buffer.editing != 0 : false;
}

void EditableBox::Fit()
{
    if (maxTextWidth > 0.0f) buffer.FitWidth(GetFontRecord(), maxTextWidth);
}

bool EditableBox::OnLeftPressed() { return buffer.CursorLeft(); }

bool EditableBox::OnRightPressed()
{
    const bool r = buffer.CursorRight();
    Fit();
    return r;
}

bool EditableBox::OnUpPressed()
{
    const bool r = buffer.NextChar();
    Fit();
    return r;
}

bool EditableBox::OnDownPressed()
{
    const bool r = buffer.PreviousChar();
    Fit();
    return r;
}

bool EditableBox::OnDelete()
{
    if (!buffer.editing) return false;
    buffer.DeleteAtCursor();
    return true;
}

bool EditableBox::OnBack()
{
    const bool cancelled = buffer.CancelEdit();
    if (backCallback) backCallback(this);
    return cancelled;
}

void EditableBox::Press()
{
    // Runs before the toggle, so what it calls still sees the old editing state.
    SelectableButton::Press();
    buffer.SetEditing(!buffer.editing);
    buffer.cursor = 0;
    FrontEnd_SetTextEditing(buffer.editing ? 1 : 0);
}

void EditableBox::UpdateFocused()
{
    if (!buffer.editing) return;
    buffer.TypeChar();
    // A box without a positive max text width keeps its whole text.
    buffer.FitWidth(GetFontRecord(), maxTextWidth);
}

void EditableBox::LoadEditText() { buffer.SetText(text ? text : ""); }

// ---- EditableSettingButton

void EditableSettingButton::Release()
{
    editBox.Release();
    SelectableButton::Release();
}

void EditableSettingButton::SetFont(const char *name)
{
    SettingButtonDualImage::SetFont(name);
    editBox.SetFont(name);
}

void EditableSettingButton::Prepare()
{
    editBox.SetMaxTextWidth(maxTextWidth);
    itemBox.SetMaxTextWidth(maxTextWidth);
    CopyText(savedName, editBox.buffer.GetText());
    SettingButtonDualImage::Prepare();
}

// Loads the current item's text into the edit box and forgets an earlier edit. LoadEditText comes
// after the copy because it fills the buffer from the box's own text.
void EditableSettingButton::RefreshEditText()
{
    itemBox.SetText(FormatValue(true));
    editBox.TextBox::CopyFrom(&itemBox);
    editBox.LoadEditText();
    editBox.SetState(GetState() == GADGET_STATE_FOCUSED ? GADGET_STATE_FOCUSED : GADGET_STATE_NORMAL);
    editBox.buffer.cursor = 0;
    edited = 0;
    editedItem = -1;
}

uint32_t EditableSettingButton::StepLeft()
{
    SettingButton::StepLeft();
    RefreshEditText();
    return 0;
}

uint32_t EditableSettingButton::StepRight()
{
    SettingButton::StepRight();
    RefreshEditText();
    return 0;
}

bool EditableSettingButton::OnBack()
{
    const bool r = editBox.OnBack();
    if (editEndCallback) editEndCallback(this);
    return r;
}

void EditableSettingButton::Press()
{
    const bool wasEditing = editBox.IsEditing();
    editBox.Press();
    // Only a press that ends an edit records the name and its item; cancelling through OnBack
    // leaves both as they were.
    if (wasEditing && !editBox.IsEditing()) {
        CopyText(savedName, editBox.buffer.GetText());
        editedItem = selectedItem;
        edited = 1;
    }
}

void EditableSettingButton::Draw(int32_t state, float ox, float oy, int32_t panelLayer, float scale, float alpha,
                                 float colourScale, uint32_t defaultColour)
{
    if (IsHidden()) return;
    state = PrepareDraw(state);
    itemBox.SetColourRaw((itemBoxColour & 0xFFFFFFu) | ((uint32_t)itemAlpha & 0xFF) << 24);
    editBox.SetPosition(x + width + gap, y);
    editBox.Draw(state, ox, oy, panelLayer, scale, alpha, colourScale, defaultColour);
    SelectableButton::Draw(state, ox, oy, panelLayer, scale, alpha, colourScale, defaultColour);
    // Keeps the item text equal to what has been typed so far.
    itemBox.SetText(editBox.buffer.GetText());
    if (!editBox.IsEditing()) {
        uint32_t arrowColour = textColour;
        if (state != GADGET_STATE_FOCUSED) arrowColour = (textColour & 0xFFFFFFu) | ((uint32_t)itemAlpha & 0xFF) << 24;
        DrawArrows(arrowColour, ox, oy, panelLayer + 2, scale, alpha, defaultColour);
    }
}

namespace {
// The entries are changed in place and hold the language strings' pointers, not copies. The
// refresh comes last so that it finds the new entries.
void UpdateLine(int32_t line, bool editing)
{
    const char **entries = Tooltip_GetLine(line);
    if (!entries) return;
    if (editing) {
        entries[TOOLTIPKEY_SELECT] = Language_GetString("OK", LANGUAGE_FRONTEND);
        entries[TOOLTIPKEY_F2] = Language_GetString("TT_DELETE", LANGUAGE_FRONTEND);
        entries[TOOLTIPKEY_BACK] = Language_GetString("TT_CANCELEDIT", LANGUAGE_FRONTEND);
    } else {
        entries[TOOLTIPKEY_SELECT] = Language_GetString("EDIT_NAME_TT", LANGUAGE_FRONTEND);
        entries[TOOLTIPKEY_F2] = nullptr;
        entries[TOOLTIPKEY_BACK] = nullptr;
    }
    Tooltip_Refresh(0);
}
} // namespace

void EditableBox_UpdateTooltips(EditableBox *box)
{
    if (box) UpdateLine(box->GetTooltipLine(), box->IsEditing());
}

void EditableSettingButton_UpdateTooltips(EditableSettingButton *button)
{
    if (button) UpdateLine(button->GetTooltipLine(), button->IsEditing());
}
