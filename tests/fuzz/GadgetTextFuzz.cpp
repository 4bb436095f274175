// The gadgets' text handling on arbitrary bytes and widths: the word wrap
// and the cut with "..." stay inside their buffers and always end the
// text; an edit buffer fed random typing, cursor moves, character cycling,
// deletes and edit switches keeps its text terminated and its cursor inside
// the field.
#include "game/ui/gadgets/EditableBox.h"
#include "game/ui/gadgets/TextBox.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Glyph widths from the byte, a newline starting a new line.
float Measure(const void *, const char *text)
{
    float widest = 0.0f, line = 0.0f;
    for (const unsigned char *p = (const unsigned char *)text; *p; p++) {
        if (*p == '\n') {
            line = 0.0f;
            continue;
        }
        line += (float)(*p % 13);
        if (line > widest) widest = line;
    }
    return widest;
}

int16_t Read16(const uint8_t *data, size_t size, size_t at)
{
    return at + 1 < size ? (int16_t)(data[at] | data[at + 1] << 8) : 0;
}

void CheckEnds(const char *buffer, size_t capacity)
{
    if (!std::memchr(buffer, 0, capacity)) abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const int32_t wrapLimit = Read16(data, size, 0);
    const float cutLimit = (float)Read16(data, size, 2);
    const uint32_t flags = size > 5 ? (uint32_t)(data[4] | (data[5] & 1) << 8) : 0;
    const int32_t maxLength = size > 6 ? data[6] % 40 : 31;
    const std::string text(size > 7 ? (const char *)data + 7 : "", size > 7 ? size - 7 : 0);
    const char *c = text.c_str(); // stops at the first 0 byte, as texts do

    // Wrap and cut into buffers with guard bytes after them.
    for (int32_t capacity : {1, 9, 128, TEXTBOX_WRAP_BUFFER}) {
        std::vector<char> out((size_t)capacity + 8, '\x5A');
        const int32_t n = TextBox_Wrap(c, wrapLimit, Measure, nullptr, out.data(), capacity);
        if (n < 0 || n >= capacity || out[(size_t)n] != 0) abort();
        for (size_t i = (size_t)capacity; i < out.size(); i++)
            if (out[i] != '\x5A') abort();
        CheckEnds(out.data(), (size_t)capacity);
    }
    for (int32_t capacity : {4, 5, TEXTBOX_CUT_BUFFER}) {
        std::vector<char> out((size_t)capacity + 8, '\x5A');
        TextBox_Cut(c, cutLimit, Measure, nullptr, out.data(), capacity);
        for (size_t i = (size_t)capacity; i < out.size(); i++)
            if (out[i] != '\x5A') abort();
        CheckEnds(out.data(), (size_t)capacity);
    }

    // The edit buffer: each byte of the text is one user action.
    EditBuffer b;
    b.SetMaxLength(maxLength);
    b.SetCharFlags(flags);
    b.autoCase = flags & 1;
    b.SetText(c);
    for (size_t i = 7; i < size; i++) {
        const uint8_t v = data[i];
        switch (v % 11) {
        case 0: b.SetEditing(!b.editing); break;
        case 1: b.CursorLeft(); break;
        case 2: b.CursorRight(); break;
        case 3: b.NextChar(); break;
        case 4: b.PreviousChar(); break;
        case 5: b.DeleteAtCursor(); break;
        case 6: b.CancelEdit(); break;
        case 7: b.SetChar((char)(v / 11), v % 37); break;
        case 8: b.SetCursor(v / 8); break;
        default: b.TypeCharacter((char)(v ^ 0x55)); break;
        }
        CheckEnds(b.display, sizeof b.display);
        if (b.cursor < 0 || b.cursor >= EDITBUFFER_SIZE - 1) abort();
        if ((int32_t)std::strlen(b.display) > EDITBUFFER_MAX_LENGTH) abort();
    }
    return 0;
}
