// The simplest gadgets: PlainBox (a box drawn exactly as the root draws it)
// and TextBox (a box with one line or a block of localised text in a
// front-end font: justified, word-wrapped to the box width, or cut to a
// maximum width with "..."). Also the two rectangle helpers through which a
// gadget without a sprite is drawn.
#pragma once
#include "game/ui/gadgets/Gadget.h"

#include <cstdint>

struct FeFontEntry;
struct FontRecord;

enum TextBoxFormat : int32_t { TEXTBOX_FORMAT_NONE = 0, TEXTBOX_FORMAT_WRAP = 1, TEXTBOX_FORMAT_CLIP = 2 };

// Text state bits: the length of the text last set, the max-width flag and
// the owned-buffer flag.
constexpr uint32_t TEXTBOX_STATE_LENGTH_MASK = 0xFFFFFF;
constexpr uint32_t TEXTBOX_STATE_MAX_WIDTH = 0x1000000;
constexpr uint32_t TEXTBOX_STATE_OWNED = 0x2000000;

// Font flags the text is printed with (the font draws right- and
// bottom-aligned when neither left/centre nor top/centre is given).
constexpr uint32_t TEXTBOX_FONT_LEFT = 0x01;
constexpr uint32_t TEXTBOX_FONT_HCENTRE = 0x02;
constexpr uint32_t TEXTBOX_FONT_RIGHT = 0x04;
constexpr uint32_t TEXTBOX_FONT_TOP = 0x10;
constexpr uint32_t TEXTBOX_FONT_VCENTRE = 0x20;
constexpr uint32_t TEXTBOX_FONT_BOTTOM = 0x40;

// The two shared draw buffers and the wrap's margin inside the box.
constexpr int32_t TEXTBOX_WRAP_BUFFER = 4096;
constexpr int32_t TEXTBOX_CUT_BUFFER = 128;
constexpr int32_t TEXTBOX_WRAP_MARGIN = 16;
// The text's inset from a left or right box edge.
constexpr float TEXTBOX_TEXT_MARGIN = 4.0f;

// Width of a text in layout units (a line break starts a new line).
typedef float (*TextBoxMeasure)(const void *context, const char *text);

struct PlainBox : Gadget {};

struct TextBox : Gadget {
    float maxTextWidth = -1.0f;
    const char *text = nullptr; // not owned unless TEXTBOX_STATE_OWNED
    uint32_t textColour = 0xFFFFFFFFu;
    FeFontEntry *font = nullptr;
    int32_t textFormat = TEXTBOX_FORMAT_NONE;
    float textWidth = 0.0f, textHeight = 0.0f;
    uint32_t textState = 0;
    int16_t bufferCapacity = 0;
    uint8_t textJustifyH = GADGET_JUSTIFY_CENTRE, textJustifyV = GADGET_JUSTIFY_CENTRE;
    char *ownedBuffer = nullptr;

    TextBox() = default;
    TextBox(const TextBox &) = delete;
    TextBox &operator=(const TextBox &) = delete;
    ~TextBox() override;
    void Release() override;
    void Draw(int32_t state, float ox, float oy, int32_t panelLayer, float scale, float alpha, float colourScale,
              uint32_t defaultColour) override;
    void CopyFrom(const Gadget *other) override;
    void ReadKeyword(const char *key) override;
    virtual void SetTextColour(int32_t r, int32_t g, int32_t b, int32_t a);
    // The font of that name (none when it is not loaded); text is measured again.
    virtual void SetFont(const char *name);

    // Copies into an owned buffer (cut to its capacity) or keeps the pointer.
    void SetText(const char *value);
    // "" sets the empty text without a lookup.
    void SetTextByKey(const char *key);
    const char *GetText() const { return text; }
    // An owned, zeroed buffer of n characters (n <= 0: none); frees the old one.
    void AllocateText(int32_t n);
    void SetMaxTextWidth(float w);
    bool HasMaxWidth() const { return (textState & TEXTBOX_STATE_MAX_WIDTH) != 0; }
    void SetMaxWidthFlag(bool on);
    bool OwnsText() const { return (textState & TEXTBOX_STATE_OWNED) != 0; }
    int32_t GetTextLength() const { return (int32_t)(textState & TEXTBOX_STATE_LENGTH_MASK); }
    // The text cut to the max text width with "...", or the text itself.
    const char *GetDisplayText();
    // Wraps the text into the shared wrap buffer and answers it.
    const char *WrapText();
    // Fills the shared cut buffer (emptied without the max-width flag).
    void ApplyMaxWidth();
    void SetTextColourRaw(uint32_t argb) { textColour = argb; }
    void SetTextJustify(uint8_t h, uint8_t v) { textJustifyH = h, textJustifyV = v; }
    void SetFontEntry(FeFontEntry *entry);
    void MeasureText();
    // Where the text is printed and with which font flags.
    void GetTextPosition(float ox, float oy, float *tx, float *ty, uint32_t *fontFlags) const;
    const FontRecord *GetFontRecord() const;
};

void Gadget_DrawRect(float x, float y, float w, float h, float depth, uint32_t colour);
// Corner colours {c1, c1, c2, c2} when vertical, else {c1, c2, c1, c2}.
void Gadget_DrawGradientRect(float x, float y, float w, float h, float depth, uint32_t colour1, uint32_t colour2,
                             int32_t vertical);

// Word wrap of `text` at `limit` into out (capacity bytes, always
// terminated): tokens are words with their trailing spaces and newlines; a
// line takes tokens until their widths reach the limit, the last one moving
// to the next line unless it stands alone. A limit of 0 or below puts one
// token on each line. Answers the bytes written (without the terminator).
int32_t TextBox_Wrap(const char *text, int32_t limit, TextBoxMeasure measure, const void *context, char *out,
                     int32_t capacity);
// The longest beginning of `text` that fits limit - width("...") followed by
// "...", or the text unchanged when it fits; "..." alone when nothing fits.
// out holds capacity bytes (at least 4); answers 1 when the text was cut.
int32_t TextBox_Cut(const char *text, float limit, TextBoxMeasure measure, const void *context, char *out,
                    int32_t capacity);
// The engine font as a measure (context: a FontRecord).
float TextBox_MeasureFont(const void *font, const char *text);
// The shared wrap and cut buffers (contents valid until the next draw).
const char *TextBox_GetWrapBuffer();
const char *TextBox_GetCutBuffer();
