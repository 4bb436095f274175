/*
 * Builds the text elements of the live scene, keeps them in a table addressed by index, and prints
 * them with shadow and outline. Creation looks up a definition by key, takes a table entry,
 * constructs the element in carved memory and links it to its container; the functions that take
 * an index then forward to that element. An element holds a string number, which drawing and
 * measuring resolve again on each use. The fonts are shared, so an element sets its own style on
 * the font just before it prints or measures. HsdText_Init has to run first, because it fetches
 * those fonts.
 */
#include "game/ui/hsd/HsdText.h"

#include "Core/text/Font.h"
#include "Core/text/Language.h"
#include "game/ui/TextResource.h"
#include "game/ui/layout/LayoutData.h"

#include <cstring>
#include <new>

namespace {

constexpr float TEXT_DEPTH = 1.0f;
constexpr float PERCENT = 100.0f;
// The outline's four prints, one pixel off diagonally.
constexpr float OUTLINE_STEPS[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};

// A value-initialised slot is free and holds an empty string, so assigning StringSlot{} is how a
// slot is released.
struct StringSlot {
    int inUse;
    char text[HSD_STRING_CHARS];
};

int s_initialised;
FontRecord *s_fonts[HSD_TEXT_FONTS];
HsdNode *s_texts[HSD_TEXTS];
HsdRing s_textRing;
StringSlot s_strings[HSD_STRING_SLOTS];
// Where the next search for a free slot begins. It moves past the slot last taken, so a number
// just freed is not handed out again while later slots are free.
int s_nextString;

// One number per slot: slot 0 is 3234 and slot 255 is 3489.
bool IsDynamic(int number) { return number >= HSD_FIRST_DYNAMIC_STRING && number <= HSD_LAST_DYNAMIC_STRING; }

// Replaces the top byte and keeps the RGB part: 0x80112233 with alpha 64 becomes 0x40112233. Only
// the low eight bits of alpha count, so 256 wraps to 0.
uint32_t WithAlpha(uint32_t argb, int alpha) { return (argb & 0x00FFFFFFu) | ((uint32_t)(alpha & 0xFF) << 24); }

FontRecord *FontOf(int font) { return font >= 0 && font < HSD_TEXT_FONTS ? s_fonts[font] : nullptr; }

// Gives the font the scale (both axes) and letter spacing, keeping its flags.
void StyleFont(FontRecord *font, float scale, int spacing)
{
    if (!font) return;
    uint32_t flags = 0;
    float advance = 0.0f;
    // Font_SetStyle takes flags, advance and both scales together, so the first two are read back
    // here and passed on unchanged.
    Font_GetStyle(font, &flags, &advance, nullptr, nullptr);
    Font_SetStyle(font, flags, advance, scale, scale);
    Font_SetLetterSpacing(font, (uint32_t)spacing);
}

// def stays as it was read from the file, while the other fields hold the live values that the
// setters change and Draw uses. GetPosition, GetColourNumber and the wrapping in SetText go by
// def, so a later change of font or scale does not wrap the text again.
class HsdText : public HsdTextBase {
public:
    HsdTextDef def;
    const char *text = nullptr;
    // Negative means no text. A dynamic number is owned by this element, which frees it on
    // replacement and destruction.
    int stringNumber = -1;
    int shadow = 0;
    int outline = 0;
    int printFlags = 0;
    int font = 0;
    uint32_t colour = 0;
    float scale = 1.0f;
    int letterSpacing = 0;
    int maxWidth = 0;

    ~HsdText() override
    {
        // The slot is freed by number alone. After HsdText_Reset, old elements therefore have to
        // be gone before new strings are added, or this would release a slot taken since.
        if (IsDynamic(stringNumber)) HsdText_FreeString(stringNumber);
    }

    void Draw() override
    {
        const HsdLayer *l = HsdUi_GetLayer(layer);
        FontRecord *f = FontOf(font);
        const char *shown = Shown();
        // Leaves before the viewport or the shared font is touched when there is nothing to print.
        if (!visible || !l || !l->visible || !shown || !f) return;
        HsdUi_SelectLayerViewport(layer);
        StyleFont(f, scale, letterSpacing);
        const float px = x + l->offsetX - l->clipOriginX, py = y + l->offsetY - l->clipOriginY;
        // A layer alpha of 256 leaves the text's own alpha as it is; 128 halves it, so 255 becomes
        // 127.
        const int alpha = (int)(colour >> 24) * l->alpha / 256;
        // Shadow and outline take the same combined alpha as the text, so they fade together with
        // it.
        const uint32_t black = WithAlpha(HSD_SHADOW_COLOUR, alpha);
        if (shadow > 0)
            Font_PrintEx(f, shown, px + (float)shadow, py + (float)shadow, (uint32_t)printFlags, black, TEXT_DEPTH);
        if (outline)
            for (const auto &step : OUTLINE_STEPS)
                Font_PrintEx(f, shown, px + step[0], py + step[1], (uint32_t)printFlags, black, TEXT_DEPTH);
        // Printed last so that it covers the shadow and outline. With both on, the string is
        // printed six times: one shadow, four outline steps and the text.
        Font_PrintEx(f, shown, px, py, (uint32_t)printFlags, WithAlpha(colour, alpha), TEXT_DEPTH);
    }
    void GetPosition(float *px, float *py) const override
    {
        *px = (float)def.x;
        *py = (float)def.y;
    }
    // The characters shown: a freed dynamic string shows nothing.
    const char *Shown() const { return stringNumber >= 0 ? HsdText_GetString(stringNumber) : nullptr; }

    void SetText(const char *t) override
    {
        // A text that cannot be kept is refused before the old one is let go.
        if (!t || std::strlen(t) >= (size_t)HSD_STRING_CHARS) return;
        // Freeing first lets a text be replaced even when all 256 slots are in use. The new text
        // has to lie outside this element's own slot, which is cleared here.
        if (IsDynamic(stringNumber)) HsdText_FreeString(stringNumber);
        // From here on a failure leaves the element without a text, and the freed number cannot be
        // freed a second time.
        stringNumber = -1;
        text = nullptr;
        int number = HsdText_AddString(t);
        if (number < 0) return;
        FontRecord *f = FontOf(def.font);
        // A maximum width of 0 means the text is not wrapped.
        if (f && def.maxWidth != 0) {
            StyleFont(f, (float)def.scale / PERCENT, def.letterSpacing);
            // A text exactly as wide as the limit enters this branch too, but HsdText_WordWrap
            // breaks only lines wider than the limit and returns it unchanged.
            if (Font_GetStringWidth(f, HsdText_GetString(number), nullptr) >= (float)def.maxWidth) {
                char wrapped[HSD_STRING_CHARS];
                std::memcpy(wrapped, HsdText_GetString(number), sizeof wrapped);
                HsdText_WordWrap(wrapped, f, (float)def.maxWidth);
                // Wrapping turns spaces into line breaks and keeps the length, so the copy still
                // fits. Freeing the unwrapped string first guarantees a slot for the wrapped one.
                HsdText_FreeString(number);
                number = HsdText_AddString(wrapped);
                if (number < 0) return;
            }
        }
        stringNumber = number;
        text = HsdText_GetString(number);
    }
    void SetPosition(float nx, float ny) override
    {
        x = nx;
        y = ny;
    }
    void MoveBy(float dx, float dy) override
    {
        x += dx;
        y += dy;
    }
    void SetColour(uint32_t argb) override { colour = argb; }
    void SetPaletteColour(int c) override
    {
        // Takes the palette entry whole, so an alpha set earlier is replaced by the palette's;
        // call SetAlpha afterwards to keep one.
        if (c >= 0 && c < HSD_TEXT_PALETTE_COLOURS) colour = Layout_GetPaletteColour(c);
    }
    void SetAlpha(int alpha) override { colour = WithAlpha(colour, alpha); }
    void SetShadow(int offset) override
    {
        if (offset >= 0 && offset <= HSD_MAX_SHADOW) shadow = offset;
    }
    void SetOutline(int on) override { outline = on; }
    void SetPrintFlags(int flags) override
    {
        if (flags >= 0 && flags <= HSD_MAX_PRINT_FLAGS) printFlags = flags;
    }
    void SetScale(float s) override { scale = s; }
    void SetLetterSpacing(int pixels) override { letterSpacing = pixels; }
    void SetFont(int f) override
    {
        if (f >= 0 && f < HSD_TEXT_FONTS) font = f;
    }
    const char *GetText() const override { return Shown(); }
    float GetScale() const override { return scale; }
    int GetMaxWidth() const override { return maxWidth; }
    float GetTextWidth() const override
    {
        FontRecord *f = FontOf(font);
        const char *shown = Shown();
        if (!f || !shown) return 0.0f;
        // Another element may have left its own scale and spacing on the shared font.
        StyleFont(f, scale, letterSpacing);
        return Font_GetStringWidth(f, shown, nullptr);
    }
    int GetColourNumber() const override { return def.colour; }
};

// The downcast holds because HsdText_AddFromDefinition is what fills the table, and it builds
// HsdText objects.
HsdText *TextAt(uint16_t index) { return index < HSD_TEXTS ? static_cast<HsdText *>(s_texts[index]) : nullptr; }

} // namespace

void HsdText_Init()
{
    s_textRing = HsdRing{0, 0};
    for (int i = 0; i < HSD_TEXT_FONTS; i++)
        s_fonts[i] = TextResource_GetFont(i);
    for (HsdNode *&t : s_texts) t = nullptr;
    for (StringSlot &s : s_strings) s = StringSlot{};
    s_nextString = 0;
    s_initialised = 1;
}

// Clears the flag alone; the table and strings keep their contents until HsdText_Init or
// HsdText_Reset.
void HsdText_DeInit() { s_initialised = 0; }
int HsdText_IsInitialised() { return s_initialised; }

void HsdText_Reset()
{
    // The nodes themselves are destroyed with the scene.
    for (HsdNode *&t : s_texts) t = nullptr;
    s_textRing = HsdRing{0, 0};
    // Strings added directly through HsdText_AddString go too, so HsdText_GetString returns null
    // for numbers kept from before.
    for (StringSlot &s : s_strings) s = StringSlot{};
    s_nextString = 0;
}

int HsdText_AddFromDefinition(const HsdFound *found, HsdScene *container)
{
    const HsdTextDef def = HsdFile_ReadText(found->record);
    // Checked before an entry or memory is taken, so there is nothing to undo.
    if (def.bucket >= HSD_BUCKETS) return -1;
    const int slot = HsdRing_Take(&s_textRing, s_texts, HSD_TEXTS);
    if (slot < 0) return -1;
    void *at = HsdUi_Carve(sizeof(HsdText));
    if (!at) {
        HsdRing_GiveBack(&s_textRing, slot);
        return -1;
    }
    HsdText *t = new (at) HsdText();
    t->kind = HSD_NODE_TEXT;
    t->def = def;
    // A definition directly in the scene brings its own layer; one reached through a group takes
    // the layer of the reference that placed it.
    t->layer = found->group == HSD_IN_SCENE ? def.layer : found->layer;
    t->key = def.key;
    // With a definition x of 100 in a group placed at 40, the text starts at 140, while
    // GetPosition goes on reporting 100.
    t->x = (float)(def.x + found->x);
    t->y = (float)(def.y + found->y);
    t->visible = 1;
    t->shadow = def.shadow;
    t->outline = def.outline;
    t->printFlags = def.printFlags;
    t->font = def.font < HSD_TEXT_FONTS ? def.font : 0;
    t->colour = WithAlpha(Layout_GetPaletteColour(def.colour), def.alpha);
    // Percent to factor: 150 becomes 1.5.
    t->scale = (float)def.scale / PERCENT;
    t->letterSpacing = def.letterSpacing;
    t->maxWidth = def.maxWidth;
    // Without a container (its group is not placed) it is registered but drawn nowhere.
    if (container && HsdUi_AddNode(container, def.bucket, t) != 0) {
        // The object was built by placement new in carved memory, so its destructor is called
        // directly and delete must not be used.
        t->~HsdText();
        HsdRing_GiveBack(&s_textRing, slot);
        return -1;
    }
    // Entered only after the last step that can fail.
    s_texts[slot] = t;
    return slot;
}

// The new element has no string yet and draws nothing until its text is set.
uint16_t HsdText_Create(uint32_t key)
{
    HsdFound found;
    const int scene = HsdUi_GetCurrentScene();
    if (scene == HSD_NO_SCENE || HsdUi_FindDefinition(scene, HSD_LIST_TEXTS, key, &found) == 0) return HSD_NO_TEXT;
    const int slot = HsdText_AddFromDefinition(&found, HsdUi_GetContainer(found.group));
    return slot < 0 ? HSD_NO_TEXT : (uint16_t)slot;
}

uint16_t HsdText_CreateWithText(uint32_t key, const char *text)
{
    const uint16_t index = HsdText_Create(key);
    // The index is returned even if the text is refused, for example for being too long; the
    // element then exists without a text.
    if (index != HSD_NO_TEXT) HsdText_SetText(index, text);
    return index;
}

uint16_t HsdText_FindByKey(uint32_t key)
{
    // If two elements share a key, the one with the lower index is found.
    for (int i = 0; i < HSD_TEXTS; i++)
        if (s_texts[i] && s_texts[i]->key == key) return (uint16_t)i;
    return HSD_NO_TEXT;
}

HsdTextBase *HsdText_Get(uint16_t index) { return TextAt(index); }

void HsdText_SetText(uint16_t index, const char *text)
{
    if (HsdText *t = TextAt(index)) t->SetText(text);
}
void HsdText_SetPosition(uint16_t index, float x, float y)
{
    if (HsdText *t = TextAt(index)) t->SetPosition(x, y);
}
void HsdText_MoveBy(uint16_t index, float dx, float dy)
{
    if (HsdText *t = TextAt(index)) t->MoveBy(dx, dy);
}
void HsdText_SetColour(uint16_t index, uint32_t argb)
{
    if (HsdText *t = TextAt(index)) t->SetColour(argb);
}
void HsdText_SetPaletteColour(uint16_t index, int colour)
{
    if (HsdText *t = TextAt(index)) t->SetPaletteColour(colour);
}
void HsdText_SetAlpha(uint16_t index, int alpha)
{
    if (HsdText *t = TextAt(index)) t->SetAlpha(alpha);
}
void HsdText_SetShadow(uint16_t index, int offset)
{
    if (HsdText *t = TextAt(index)) t->SetShadow(offset);
}
void HsdText_SetOutline(uint16_t index, int on)
{
    if (HsdText *t = TextAt(index)) t->SetOutline(on);
}
void HsdText_SetScale(uint16_t index, float scale)
{
    if (HsdText *t = TextAt(index)) t->SetScale(scale);
}
void HsdText_SetFont(uint16_t index, int font)
{
    if (HsdText *t = TextAt(index)) t->SetFont(font);
}

void HsdText_GetPosition(uint16_t index, float *x, float *y)
{
    float px = 0.0f, py = 0.0f;
    if (HsdText *t = TextAt(index)) t->GetPosition(&px, &py);
    if (x) *x = px;
    if (y) *y = py;
}

// Unlike HsdText_GetPosition, this includes the group's offset and later moves.
void HsdText_GetCurrentPosition(uint16_t index, float *x, float *y)
{
    const HsdText *t = TextAt(index);
    if (x) *x = t ? t->x : 0.0f;
    if (y) *y = t ? t->y : 0.0f;
}

uint32_t HsdText_GetColour(uint16_t index)
{
    const HsdText *t = TextAt(index);
    return t ? t->colour : 0;
}

const char *HsdText_GetShownText(uint16_t index)
{
    const HsdText *t = TextAt(index);
    return t ? t->GetText() : nullptr;
}

void HsdText_Show(uint16_t index)
{
    if (HsdText *t = TextAt(index)) t->visible = 1;
}
void HsdText_Hide(uint16_t index)
{
    if (HsdText *t = TextAt(index)) t->visible = 0;
}

float HsdText_GetTextWidth(uint16_t index)
{
    const HsdText *t = TextAt(index);
    // 65535 marks a missing element, whereas an element without a text measures 0.
    return t ? t->GetTextWidth() : (float)HSD_NO_TEXT;
}

int HsdText_GetColourNumber(uint16_t index)
{
    const HsdText *t = TextAt(index);
    return t ? t->GetColourNumber() : 0;
}

// Read from the definition, so no live element is needed and changes made by HsdText_SetAlpha do
// not show.
int HsdText_GetDefinitionAlpha(uint32_t key)
{
    HsdFound found;
    const int scene = HsdUi_GetCurrentScene();
    if (scene == HSD_NO_SCENE || !HsdUi_FindDefinition(scene, HSD_LIST_TEXTS, key, &found)) return 0;
    return HsdFile_ReadText(found.record).alpha;
}

int HsdText_GetDefinitionRepeatStepY(uint32_t key)
{
    HsdFound found;
    const int scene = HsdUi_GetCurrentScene();
    if (scene == HSD_NO_SCENE || !HsdUi_FindDefinition(scene, HSD_LIST_TEXTS, key, &found)) return 0;
    return HsdFile_ReadText(found.record).stepY;
}

int HsdText_AddString(const char *text)
{
    if (!text || std::strlen(text) >= (size_t)HSD_STRING_CHARS) return -1;
    // Every slot in use: refused like a text that is too long.
    for (int n = 0; n < HSD_STRING_SLOTS; n++) {
        // Searches once round the slots. If the search starts at 255 and that slot is taken, slot
        // 0 is tried next and gives number 3234.
        const int slot = (s_nextString + n) % HSD_STRING_SLOTS;
        if (s_strings[slot].inUse) continue;
        s_strings[slot].inUse = 1;
        std::strcpy(s_strings[slot].text, text);
        s_nextString = (slot + 1) % HSD_STRING_SLOTS;
        return HSD_FIRST_DYNAMIC_STRING + slot;
    }
    return -1;
}

void HsdText_FreeString(int number)
{
    if (!IsDynamic(number)) return;
    s_strings[number - HSD_FIRST_DYNAMIC_STRING] = StringSlot{};
}

const char *HsdText_GetString(int number)
{
    if (number >= 0 && number < HSD_FIRST_DYNAMIC_STRING) return Language_GetCoreString(number);
    if (!IsDynamic(number)) return nullptr;
    // The pointer leads into the slot itself, so its characters last only until the slot is freed.
    const StringSlot &s = s_strings[number - HSD_FIRST_DYNAMIC_STRING];
    return s.inUse ? s.text : nullptr;
}

// Works greedily: each line keeps as many words as fit. At 10 units a character and a width of 50,
// "AA BB CC" breaks after "BB", whose line is exactly 50, and the result is 2 lines. The font must
// already carry the style the text will be printed in.
int HsdText_WordWrap(char *text, FontRecord *font, float width)
{
    if (!text || !font) return 0;
    int lines = 1;
    char *line = text;
    while (Font_GetStringWidth(font, line, nullptr) > width) {
        // The last space whose line up to it fits.
        char *cut = nullptr;
        // Goes backwards from the end, so the first fit is the longest one. The line's first
        // character is not tried, which avoids making an empty line.
        for (char *p = line + std::strlen(line) - 1; p > line && !cut; --p) {
            if (*p != ' ') continue;
            *p = '\0';
            // The space is a terminator for the moment, so only the part before it is measured.
            if (Font_GetStringWidth(font, line, nullptr) <= width) cut = p;
            *p = ' ';
        }
        if (!cut) break; // no space to break at: the text keeps the breaks made so far
        *cut = '\n';
        lines++;
        line = cut + 1;
    }
    return lines;
}
