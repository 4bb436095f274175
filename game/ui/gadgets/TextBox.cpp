/*
 * Measures, wraps, cuts and prints a gadget's text on top of the box its base class draws.
 * TextBox_Wrap and TextBox_Cut work on plain strings through a measuring callback; the methods
 * feed them the box's font and put the results in two static buffers shared by all text boxes. A
 * result is therefore good only until the next box wraps or cuts. A box either points at a
 * caller's string or copies into a buffer it owns, and textState holds the flags for this beside
 * the text length.
 */
#include "game/ui/gadgets/TextBox.h"

#include "Core/graphics/Blitter2D.h"
#include "Core/text/Font.h"
#include "Core/text/Language.h"
#include "game/common/Mem.h"
#include "game/ui/frontend/FeFont.h"
#include "game/ui/frontend/ScriptHost.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <typeinfo>

namespace {

// Shared scratch results: an empty s_cut tells Draw and GetDisplayText to use the box's own text
// instead.
char s_wrap[TEXTBOX_WRAP_BUFFER];
char s_cut[TEXTBOX_CUT_BUFFER];
const char kDots[] = "...";

int32_t Part8(float v)
{
    // Written as a negated test so that NaN also gives 0. Fractions are dropped: 127.5 becomes
    // 127.
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    return (int32_t)v;
}

bool IsBreak(char c) { return c == ' ' || c == '\n'; }

// Measures a piece of text without copying it into a terminated buffer
// when it already ends at a terminator.
float MeasureSpan(TextBoxMeasure measure, const void *context, const char *start, int32_t length)
{
    // The callback takes a terminated string and the piece usually sits inside a longer text,
    // hence the copy. A piece too long for the buffer is measured by its leading part.
    char piece[TEXTBOX_WRAP_BUFFER];
    if (length >= (int32_t)sizeof piece) length = (int32_t)sizeof piece - 1;
    std::memcpy(piece, start, (size_t)length);
    piece[length] = 0;
    return measure ? measure(context, piece) : 0.0f;
}

} // namespace

float TextBox_MeasureFont(const void *font, const char *text)
{
    return Font_GetStringWidth(static_cast<const FontRecord *>(font), text, nullptr);
}

const char *TextBox_GetWrapBuffer() { return s_wrap; }
const char *TextBox_GetCutBuffer() { return s_cut; }

// Copies the text token by token, a token being a word with the spaces and newlines after it, and
// adds up the widths. A token that takes the line to the limit is found only after it was copied,
// so breakLine steps back and moves it to the next line. With limit 100 and tokens of 60 and 50,
// the sum of 110 sends the second one down. Returns the length written.
int32_t TextBox_Wrap(const char *text, int32_t limit, TextBoxMeasure measure, const void *context, char *out,
                     int32_t capacity)
{
    if (!out || capacity <= 0) return 0;
    out[0] = 0;
    if (!text) return 0;
    const int32_t room = capacity - 1; // the terminator's byte
    int32_t in = 0, pos = 0;
    // 64 bits, since each token can add up to 1e9.
    int64_t sum = 0;
    int32_t count = 0;
    int32_t tokenIn = 0, tokenOut = 0;
    auto breakLine = [&]() {
        // Rewinds input and output to the start of the last token. A lone token stays where it is,
        // however wide, because moving it would repeat the same line forever.
        if (count > 1) {
            in = tokenIn;
            pos = tokenOut;
        }
        if (pos < room) out[pos++] = '\n';
        sum = 0;
        count = 0;
    };
    while (text[in] != 0) {
        // A full line waits for the next token; a line without tokens always
        // takes one, so the wrap moves on at any limit.
        if (count > 0 && sum >= limit) {
            breakLine();
            continue;
        }
        tokenIn = in;
        tokenOut = pos;
        int32_t end = in;
        while (text[end] != 0 && !IsBreak(text[end])) end++;
        while (text[end] != 0 && IsBreak(text[end])) end++;
        const int32_t length = end - in;
        // Tokens are copied whole or not at all, so a full buffer ends the text between words.
        if (pos + length > room) break; // the buffer is full: the rest is dropped
        std::memcpy(out + pos, text + in, (size_t)length);
        pos += length;
        out[pos] = 0;
        const float w = MeasureSpan(measure, context, text + in, length);
        // Clamped because converting a non-finite or huge float to an integer is undefined. Each
        // width loses its fraction: three tokens of 10.9 add up to 30.
        sum += (int64_t)(std::isfinite(w) ? (w > 1e9f ? 1e9f : (w < -1e9f ? -1e9f : w)) : 0.0f);
        count++;
        in = end;
        if (text[in - 1] == '\n' || text[in] == 0) {
            // A newline in the text or its end closes the line. If the line is too wide, its last
            // token is moved down first, and the rewound input keeps the loop going.
            if (sum < limit) {
                sum = 0;
                count = 0;
            } else {
                const int32_t before = in;
                breakLine();
                // A lone token at the end of the text is finished.
                if (in == before && text[in] == 0) break;
            }
        }
    }
    if (pos > room) pos = room;
    out[pos] = 0;
    return pos;
}

// Drops bytes from the end until the text fits in the limit less the width of the dots, then
// appends the dots. With limit 100 and dots of 12, text wider than 88 is shortened. If nothing
// fits, only the dots remain. Returns 1 when something was removed.
int32_t TextBox_Cut(const char *text, float limit, TextBoxMeasure measure, const void *context, char *out,
                    int32_t capacity)
{
    if (!out || capacity < 4) return 0;
    out[0] = 0;
    if (!text) return 0;
    const int32_t keep = capacity - 4; // room for "..." and the terminator
    // Looks one byte past what can be kept, enough to tell that the text is too long without
    // scanning all of it.
    int32_t n = (int32_t)strnlen(text, (size_t)keep + 1);
    bool removed = false;
    if (n > keep) {
        n = keep;
        removed = true;
    }
    std::memcpy(out, text, (size_t)n);
    out[n] = 0;
    const float dots = measure ? measure(context, kDots) : 0.0f;
    const float room = limit - dots;
    while (n > 0) {
        const float w = measure ? measure(context, out) : 0.0f;
        if (w <= room) break;
        out[--n] = 0;
        removed = true;
    }
    if (removed) std::memcpy(out + n, kDots, sizeof kDots);
    return removed ? 1 : 0;
}

void Gadget_DrawRect(float x, float y, float w, float h, float depth, uint32_t colour)
{
    // Both colours are equal, so the direction passed makes no difference.
    Gadget_DrawGradientRect(x, y, w, h, depth, colour, colour, 1);
}

void Gadget_DrawGradientRect(float x, float y, float w, float h, float depth, uint32_t colour1, uint32_t colour2,
                             int32_t vertical)
{
    Blitter2DRect r;
    if (vertical == 1) {
        r.colour[0] = colour1, r.colour[1] = colour1, r.colour[2] = colour2, r.colour[3] = colour2;
    } else {
        r.colour[0] = colour1, r.colour[1] = colour2, r.colour[2] = colour1, r.colour[3] = colour2;
    }
    r.xLeft = x, r.xRight = x + w, r.yTop = y, r.yBottom = y + h, r.z = depth;
    Blitter2D_DrawRects(&r, 1);
}

// ---- TextBox

TextBox::~TextBox()
{
    if (OwnsText()) Mem_Delete(ownedBuffer);
}

void TextBox::Release()
{
    if (OwnsText()) {
        Mem_Delete(ownedBuffer);
        // A borrowed string is left in place; only a pointer into the freed buffer is cleared.
        if (text == ownedBuffer) text = nullptr;
    }
    ownedBuffer = nullptr;
    bufferCapacity = 0;
    textState &= ~TEXTBOX_STATE_OWNED;
}

const FontRecord *TextBox::GetFontRecord() const { return font ? font->font : nullptr; }

void TextBox::MeasureText()
{
    // Without a font or text the previous sizes stay.
    if (!font || !text) return;
    float h = 0.0f;
    textWidth = Font_GetStringWidth(font->font, text, &h);
    textHeight = h;
}

// With an owned buffer the value is copied and cut to its capacity. Otherwise only the pointer is
// kept, so the caller's string must outlive its use here.
void TextBox::SetText(const char *value)
{
    const size_t length = value ? std::strlen(value) : 0;
    if (OwnsText() && ownedBuffer) {
        const size_t n = length < (size_t)bufferCapacity ? length : (size_t)bufferCapacity;
        if (value) std::memcpy(ownedBuffer, value, n);
        ownedBuffer[n] = 0;
        text = ownedBuffer;
    } else {
        text = value;
    }
    // Capped so that a long text can't spill into the flag bits. This is the length of the value
    // given, even if the copy was cut.
    const uint32_t stored = length > TEXTBOX_STATE_LENGTH_MASK ? TEXTBOX_STATE_LENGTH_MASK : (uint32_t)length;
    textState = (textState & ~TEXTBOX_STATE_LENGTH_MASK) | stored;
    MeasureText();
}

void TextBox::SetTextByKey(const char *key)
{
    if (!key || !key[0]) SetText("");
    else SetText(Language_GetString(key, LANGUAGE_FRONTEND));
}

// Replaces the current text with an empty owned buffer, so space must be reserved before the text
// is set. Zero or less just releases the old buffer.
void TextBox::AllocateText(int32_t n)
{
    Release();
    if (n <= 0) return;
    // bufferCapacity is 16 bits wide; the terminator's byte is allocated on top of it.
    if (n > INT16_MAX) n = INT16_MAX;
    ownedBuffer = static_cast<char *>(Mem_New((uint32_t)n + 1));
    if (!ownedBuffer) return;
    std::memset(ownedBuffer, 0, (size_t)n + 1);
    textState |= TEXTBOX_STATE_OWNED;
    bufferCapacity = (int16_t)n;
    text = ownedBuffer;
}

void TextBox::SetMaxTextWidth(float w)
{
    maxTextWidth = w;
    SetMaxWidthFlag(true);
}

void TextBox::SetMaxWidthFlag(bool on) { textState = on ? textState | TEXTBOX_STATE_MAX_WIDTH : textState & ~TEXTBOX_STATE_MAX_WIDTH; }

void TextBox::SetFontEntry(FeFontEntry *entry)
{
    font = entry;
    // Measuring here as well as in SetText lets font and text be set in either order.
    if (font && text) MeasureText();
}

void TextBox::SetTextColour(int32_t r, int32_t g, int32_t b, int32_t a)
{
    // Parts are masked, not clamped: 256 would become 0. ReadKeyword clamps with Part8 beforehand.
    textColour = ((uint32_t)a & 0xFF) << 24 | ((uint32_t)r & 0xFF) << 16 | ((uint32_t)g & 0xFF) << 8 |
                 ((uint32_t)b & 0xFF);
}

void TextBox::SetFont(const char *name) { SetFontEntry(FeFont_Find(name)); }

void TextBox::ApplyMaxWidth()
{
    s_cut[0] = 0;
    if (!HasMaxWidth()) return;
    // Replaces the measured width with the maximum, even when the text is narrower.
    textWidth = maxTextWidth;
    TextBox_Cut(text ? text : "", maxTextWidth, TextBox_MeasureFont, GetFontRecord(), s_cut, TEXTBOX_CUT_BUFFER);
}

const char *TextBox::GetDisplayText()
{
    ApplyMaxWidth();
    return s_cut[0] ? s_cut : text;
}

const char *TextBox::WrapText()
{
    const int32_t limit = Gadget_ToInt(width) - TEXTBOX_WRAP_MARGIN;
    TextBox_Wrap(text, limit, TextBox_MeasureFont, GetFontRecord(), s_wrap, TEXTBOX_WRAP_BUFFER);
    return s_wrap;
}

// Gives the anchor point for the font's own alignment rather than a left edge. For a box at x 50
// and 200 wide, centred text gets 150 and the flag that centres it there.
void TextBox::GetTextPosition(float ox, float oy, float *tx, float *ty, uint32_t *fontFlags) const
{
    float px = 0.0f, py = 0.0f;
    GetAnchoredPosition(ox, oy, &px, &py);
    uint32_t f = 0;
    switch (textJustifyV) {
    case GADGET_JUSTIFY_CENTRE: py += height / 2, f |= TEXTBOX_FONT_VCENTRE; break;
    case GADGET_JUSTIFY_TOP: f |= TEXTBOX_FONT_TOP; break;
    case GADGET_JUSTIFY_BOTTOM: py += height, f |= TEXTBOX_FONT_BOTTOM; break;
    default: break;
    }
    switch (textJustifyH) {
    case GADGET_JUSTIFY_LEFT: px += TEXTBOX_TEXT_MARGIN, f |= TEXTBOX_FONT_LEFT; break;
    case GADGET_JUSTIFY_CENTRE: px += width / 2, f |= TEXTBOX_FONT_HCENTRE; break;
    case GADGET_JUSTIFY_RIGHT: px += width - TEXTBOX_TEXT_MARGIN, f |= TEXTBOX_FONT_RIGHT; break;
    default: break;
    }
    *tx = px, *ty = py, *fontFlags = f;
}

// The text is prepared before the box is drawn, since automatic resizing changes the height that
// both the text position and the base class use. It is printed last, with its own depth step.
void TextBox::Draw(int32_t state, float ox, float oy, int32_t panelLayer, float scale, float alpha, float colourScale,
                   uint32_t defaultColour)
{
    const char *print = nullptr;
    uint32_t colourValue = 0;
    if (text && font) {
        colourValue = Gadget_ScaleColour(textColour, alpha, colourScale);
        if (textFormat == TEXTBOX_FORMAT_WRAP) {
            const size_t clear = (size_t)GetTextLength() + 20;
            std::memset(s_wrap, 0, clear < sizeof s_wrap ? clear : sizeof s_wrap);
            print = WrapText();
            if (IsAutoResize()) {
                float h = 0.0f;
                Font_GetStringWidth(font->font, print, &h);
                height = h + 6.0f;
            }
        } else {
            ApplyMaxWidth();
            print = s_cut[0] ? s_cut : text;
        }
    }
    float tx = 0.0f, ty = 0.0f;
    uint32_t fontFlags = 0;
    if (text) GetTextPosition(ox, oy, &tx, &ty, &fontFlags);
    Gadget::Draw(state, ox, oy, panelLayer, scale, alpha, colourScale, defaultColour);
    if (print && !IsHidden())
        Font_PrintEx(font->font, print, tx, ty, fontFlags, colourValue, GetDepth(panelLayer, 1));
}

void TextBox::CopyFrom(const Gadget *other)
{
    const TextBox *o = dynamic_cast<const TextBox *>(other);
    // Copying from itself is skipped because AllocateText would free the text before it was read.
    if (o && o != this) {
        font = o->font;
        // An owning source gives this box a buffer of its own of equal capacity, so the two never
        // free the same memory. The font is already set, so SetText measures with the right one.
        if (o->OwnsText()) AllocateText(o->bufferCapacity);
        SetText(o->text);
        textJustifyH = o->textJustifyH, textJustifyV = o->textJustifyV;
        maxTextWidth = o->maxTextWidth;
        textColour = o->textColour;
        textFormat = o->textFormat;
    }
    Gadget::CopyFrom(other);
}

void TextBox::ReadKeyword(const char *key)
{
    if (!key) return;
    if (!std::strcmp(key, "text")) {
        const char *value = nullptr;
        if (ScriptHost_GetString(nullptr, 0, &value)) SetTextByKey(value);
    } else if (!std::strcmp(key, "textformat")) {
        const char *value = nullptr;
        if (!ScriptHost_GetString(nullptr, 0, &value)) return;
        if (!std::strcmp(value, "none")) textFormat = TEXTBOX_FORMAT_NONE;
        else if (!std::strcmp(value, "wrap")) textFormat = TEXTBOX_FORMAT_WRAP;
        else if (!std::strcmp(value, "clip")) textFormat = TEXTBOX_FORMAT_CLIP;
    } else if (!std::strcmp(key, "font")) {
        const char *value = nullptr;
        if (ScriptHost_GetString(nullptr, 0, &value)) SetFont(value);
    } else if (!std::strcmp(key, "textspace")) {
        float v = 0.0f;
        if (ScriptHost_GetNumber(nullptr, 0, &v) && v > 0.0f) AllocateText(Gadget_ToInt(v));
    } else if (!std::strcmp(key, "textcolour")) {
        float v[4] = {0, 0, 0, 0};
        int32_t n = 0;
        // Script colours run from 0 to 1 and are scaled to bytes.
        if (ScriptHost_GetNumbers(nullptr, 0, v, 4, &n))
            SetTextColour(Part8(v[0] * 255.0f), Part8(v[1] * 255.0f), Part8(v[2] * 255.0f), Part8(v[3] * 255.0f));
    } else if (!std::strcmp(key, "justifytext")) {
        const char *words[2] = {nullptr, nullptr};
        int32_t n = 0;
        if (!ScriptHost_GetStrings(nullptr, 0, words, 2, &n)) return;
        // The first word sets the horizontal and the second the vertical placement; an unknown
        // word leaves its setting unchanged.
        if (words[0]) {
            if (!std::strcmp(words[0], "left")) textJustifyH = GADGET_JUSTIFY_LEFT;
            else if (!std::strcmp(words[0], "center")) textJustifyH = GADGET_JUSTIFY_CENTRE;
            else if (!std::strcmp(words[0], "right")) textJustifyH = GADGET_JUSTIFY_RIGHT;
        }
        if (words[1]) {
            if (!std::strcmp(words[1], "top")) textJustifyV = GADGET_JUSTIFY_TOP;
            else if (!std::strcmp(words[1], "center")) textJustifyV = GADGET_JUSTIFY_CENTRE;
            else if (!std::strcmp(words[1], "bottom")) textJustifyV = GADGET_JUSTIFY_BOTTOM;
        }
    } else if (!std::strcmp(key, "maxtextwidth")) {
        float v = 0.0f;
        if (ScriptHost_GetNumber(nullptr, 0, &v) && std::isfinite(v)) SetMaxTextWidth(v);
    } else {
        Gadget::ReadKeyword(key);
    }
}
