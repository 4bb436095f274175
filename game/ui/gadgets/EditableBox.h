// Typing names in the front end: EditBuffer is a field of at most 31
// characters with a cursor, per-position rules for allowed characters and
// capitals, fixed characters the cursor skips, a blinking cursor and a copy
// of the text from before the edit for cancelling. EditableBox edits its
// text in place; EditableSettingButton lets the user type its value.
#pragma once
#include "game/ui/gadgets/SettingButton.h"

#include <cstdint>

struct FontRecord;

constexpr int32_t EDITBUFFER_SIZE = 32;
constexpr int32_t EDITBUFFER_MAX_LENGTH = 31;
constexpr int32_t EDITBUFFER_BLINK_MS = 500;
constexpr char EDITBUFFER_BACKSPACE = 8;

// Character flags of a position.
constexpr uint32_t EDITCHAR_ANY = 0x1;
constexpr uint32_t EDITCHAR_SMALL = 0x2;
constexpr uint32_t EDITCHAR_CAPITAL = 0x4;
constexpr uint32_t EDITCHAR_DIGITS = 0x8;
constexpr uint32_t EDITCHAR_SPACE = 0x10;
constexpr uint32_t EDITCHAR_UNDERSCORE = 0x20;
constexpr uint32_t EDITCHAR_HYPHEN = 0x40;
constexpr uint32_t EDITCHAR_ACCENTED_CAPITALS = 0x80;
constexpr uint32_t EDITCHAR_ACCENTED_SMALL = 0x100;

// Screen input codes an edit box takes itself while editing.
constexpr int32_t EDITBOX_CLAIM_BACK = 5;
constexpr int32_t EDITBOX_CLAIM_F2 = 7;

struct EditBuffer {
    int32_t cursor = 0;
    int32_t maxLength = EDITBUFFER_MAX_LENGTH;
    char display[EDITBUFFER_SIZE] = {};
    char fixed[EDITBUFFER_SIZE] = {};
    uint32_t charFlags[EDITBUFFER_SIZE] = {};
    int32_t autoCase = 0;
    int32_t blinkPeriod = EDITBUFFER_BLINK_MS;
    int32_t editing = 0;

    EditBuffer();
    ~EditBuffer();
    EditBuffer(const EditBuffer &) = delete;
    EditBuffer &operator=(const EditBuffer &) = delete;

    // A text longer than the max length keeps max length - 1 characters.
    void SetText(const char *text);
    const char *GetText() const { return display; }
    void SetCursor(int32_t position);
    void SetMaxLength(int32_t n);
    void SetCharFlags(uint32_t flags);
    void AddCharFlags(uint32_t bits);
    void ClearCharFlags(uint32_t bits);
    void SetCharFlagsAt(uint32_t bits, int32_t position);
    void ClearCharFlagsAt(uint32_t bits, int32_t position);
    // A fixed character at the position (0: none, shown as a space).
    void SetChar(char character, int32_t position);
    void SetEditing(bool on);
    // Puts back the text from before the edit; false when not editing.
    bool CancelEdit();
    // One character from the typed-character ring.
    void TypeChar();
    void TypeCharacter(char c);
    void DeleteAtCursor();
    bool CursorLeft();
    bool CursorRight();
    bool NextChar();
    bool PreviousChar();
    // Cuts the text until it fits the width (nothing for a width <= 0).
    void FitWidth(const FontRecord *font, float width);
    // Prints at (x, y) aligned by the text box flags; the cursor character
    // blinks while focused and editing.
    void Draw(const FontRecord *font, float x, float y, uint32_t fontFlags, uint32_t colour, float depth, bool focused);
    static bool IsCharAllowed(uint32_t flags, uint8_t c);
    void ApplyCase(int32_t position);
    int32_t Length() const;
    // Which character is left out of the drawn text now (-1 none).
    int32_t HiddenCursorAt(bool focused, uint64_t milliseconds) const;
private:
    bool Cycle(int direction);
};

// The text from before the current edit (one for all buffers).
const char *EditBuffer_GetSaveBuffer();
// The millisecond timer the cursors blink by (null while no buffer lives
// or timers are not running).
struct TimerRecord *EditBuffer_GetBlinkTimer();

typedef void (*EditableBoxCallback)(struct EditableBox *box);

struct EditableBox : SelectableButton {
    EditableBoxCallback backCallback = nullptr;
    EditBuffer buffer;

    EditableBox();
    void Draw(int32_t state, float ox, float oy, int32_t panelLayer, float scale, float alpha, float colourScale,
              uint32_t defaultColour) override;
    bool ClaimsInput(int32_t code) override;
    bool OnLeftPressed() override;
    bool OnRightPressed() override;
    bool OnUpPressed() override;
    bool OnDownPressed() override;
    bool OnDelete() override;
    bool OnBack() override;
    bool IsEditBox() override { return true; }
    void OnFocus() override {}
    void Press() override;
    void UpdateFocused() override;
    void LoadEditText();
    bool IsEditing() const { return buffer.editing != 0; }
private:
    void Fit();
};

struct EditableSettingButton;
typedef void (*EditEndCallback)(EditableSettingButton *button);

struct EditableSettingButton : SettingButtonDualImage {
    char savedName[EDITBUFFER_SIZE] = {};
    int32_t edited = 0;
    int32_t editedItem = -1;
    EditableBox editBox;
    EditEndCallback editEndCallback = nullptr;

    void Release() override;
    void Draw(int32_t state, float ox, float oy, int32_t panelLayer, float scale, float alpha, float colourScale,
              uint32_t defaultColour) override;
    bool ClaimsInput(int32_t code) override { return editBox.ClaimsInput(code); }
    void Prepare() override;
    void SetFont(const char *name) override;
    uint32_t StepLeft() override;
    uint32_t StepRight() override;
    bool OnLeftPressed() override { return editBox.OnLeftPressed(); }
    bool OnRightPressed() override { return editBox.OnRightPressed(); }
    bool OnUpPressed() override { return editBox.OnUpPressed(); }
    bool OnDownPressed() override { return editBox.OnDownPressed(); }
    bool OnDelete() override { return editBox.OnDelete(); }
    bool OnBack() override;
    bool IsEditBox() override { return true; }
    void OnFocus() override { RefreshEditText(); }
    void Press() override;
    void UpdateFocused() override { editBox.UpdateFocused(); }
    bool IsEditing() const { return editBox.IsEditing(); }
    void SetEditEndCallback(EditEndCallback callback) { editEndCallback = callback; }
    void RefreshEditText();
};

// The gadget's tooltip line for editing or not editing, then the line is
// rebuilt. A gadget without a tooltip line is left alone.
void EditableBox_UpdateTooltips(EditableBox *box);
void EditableSettingButton_UpdateTooltips(EditableSettingButton *button);
