/*
 * Runs an on-screen menu of pages, sections and items through which program variables can be
 * changed live. The hooks have to be set before FxEditor_Init, which fetches the fonts and clears
 * the tree; pages, sections and items are added after it, since their names are measured with
 * those fonts as they arrive. Each input record moves a highlighted/open state down or up the tree
 * and, at an open item, writes straight through the item's target pointer. Rendering reads the
 * same shared state and lays out its columns from the widths gathered during adding. Input and
 * drawing do nothing until the editor is both initialised and shown.
 */
#include "game/world/fx/FxEditor.h"

#include "Core/graphics/Blitter2D.h"
#include "Core/text/Font.h"
#include "game/common/DebugMenu.h"
#include "game/common/MemCheck.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t SHADOW_COLOUR = 0xA0141428;
constexpr uint32_t TITLE_COLOUR = 0xA0FFFFFF;
constexpr uint32_t HEAD_COLOUR = 0xA0D2D2FA;
constexpr uint32_t EMPTY_COLOUR = 0xA0DC96FF;
constexpr uint32_t ROW_COLOURS[3] = {0xA0FFFFFF, 0xA096C8FF, 0xA08A91F2};
constexpr uint32_t OTHER_COLOUR = 0xFFF0F0F0;
constexpr uint32_t LIMIT_EDIT_COLOUR = 0xA096C8FF;
constexpr uint32_t VALUE_EDIT_COLOUR = 0xA0FFBEFF;
constexpr uint32_t BAR_EDGE_COLOUR = 0xA078A0CD;
constexpr uint32_t BAR_BACK_COLOUR = 0xA03264AA;
constexpr uint32_t BAR_FILL_COLOUR = 0xA0FFBEFF;
constexpr uint32_t LINE_COLOUR = 0xFF000000;
constexpr uint32_t PRINT_LEFT = 65;
constexpr uint32_t PRINT_CENTRE = 66;
constexpr uint32_t PRINT_RIGHT = 68;
constexpr uint32_t FONT_STYLE = 2;
constexpr float TOP_ROW_Y = 102.0f;
constexpr float ROW_X = 48.0f;
constexpr float PAGE_ROW_H = 30.0f;
constexpr float SECTION_ROW_H = 26.0f;
constexpr float ITEM_ROW_H = 21.0f;
constexpr float COLUMN_GAP = 30.0f;
constexpr float VALUE_GAP = 15.0f;
// The middle value is printed at an offset of 80, half this width, so the two have to change
// together.
constexpr float VALUE_WIDTH = 160.0f;

// One static record holds the tree, the cursor and the layout widths, so a single memset in
// FxEditor_Init empties the editor. The cursor's section and item count only as far down as the
// page and section are open; the states stored in the tree decide which level the input acts on.
struct State {
    int initialised;
    int shown;
    int32_t debugItem;
    FontRecord *fonts[3]; // pages, sections, items
    uint8_t pageCount;
    uint8_t page, section, item;
    uint8_t widestPage;
    FxEditorPage pages[FXEDITOR_MAX_PAGES];
};
State s;
// Kept outside State so that the memset in FxEditor_Init doesn't wipe hooks set before it.
FxEditorHooks s_hooks;
MemCheckSection s_initSection;

// Expects dst to hold FXEDITOR_NAME_BYTES. A longer name is cut to fit and still terminated, and a
// null name becomes an empty string.
void CopyName(char *dst, const char *src)
{
    snprintf(dst, FXEDITOR_NAME_BYTES, "%s", src ? src : "");
}

// Measures in the same style that Print uses, so the stored column widths match the drawn text.
// Without a font the width is 0, and a negative measurement counts as 0 before the unsigned
// conversion.
uint8_t Width(FontRecord *font, const char *text)
{
    if (!font) return 0;
    Font_SetStyle(font, FONT_STYLE, 0.0f, 1.0f, 1.0f);
    float w = Font_GetStringWidth(font, text, nullptr);
    if (w < 0.0f) w = 0.0f;
    return (uint8_t)(uint32_t)w;
}

// Gives null for an index out of range, which lets FxEditor_AddItem refuse a bad page or section
// with one test.
FxEditorSection *SectionAt(uint8_t page, uint8_t section)
{
    if (page >= s.pageCount) return nullptr;
    FxEditorPage *p = &s.pages[page];
    return section < p->sectionCount ? &p->sections[section] : nullptr;
}

// The shadow goes first, 1.5 units right and down, so that the text lies over it. A missing font
// draws nothing.
void Print(FontRecord *font, const char *text, float x, float y, uint32_t flags, uint32_t colour)
{
    if (!font) return;
    Font_SetStyle(font, FONT_STYLE, 0.0f, 1.0f, 1.0f);
    Font_Print(font, text, x + 1.5f, y + 1.5f, flags, SHADOW_COLOUR);
    Font_Print(font, text, x, y, flags, colour);
}

// The state is the index into ROW_COLOURS, so the values from FXEDITOR_PLAIN to FXEDITOR_OPEN have
// to stay within 0 to 2. A state outside them gets OTHER_COLOUR rather than a read past the table.
uint32_t StateColour(int32_t state)
{
    return state >= FXEDITOR_PLAIN && state <= FXEDITOR_OPEN ? ROW_COLOURS[state] : OTHER_COLOUR;
}

void Line(float x0, float y0, float x1, float y1, uint32_t colour)
{
    // The record takes both x values before both y values, unlike the parameters of this function.
    Blitter2DLine l = {colour, colour, x0, x1, y0, y1, 0.0f, 0.0f};
    Blitter2D_DrawLines(&l, 1);
}

// Draws the row's text with its part of the tree lines: a short stroke to the left at half a row
// above y, and a vertical one up to the stroke of the row before. For items 21 high, the second
// row at y 123 has its stroke at 112.5 and joins up to 91.5, which is the first row's 102 - 10.5.
void DrawRow(FontRecord *font, const char *text, float x, float y, float h, int32_t state)
{
    Line(x, y - h / 2, x - 15.0f, y - h / 2, LINE_COLOUR);
    // The first row of a column sits exactly at TOP_ROW_Y and has no row above to join.
    if (y > TOP_ROW_Y) Line(x - 15.0f, y - h / 2, x - 15.0f, y - 3.0f * h / 2, LINE_COLOUR);
    Print(font, text, x, y, PRINT_LEFT, StateColour(state));
}

// Formats the item's limits and current value by kind, then draws them across VALUE_WIDTH from xv.
// The value is read through the target on each draw, so changes made elsewhere in the program show
// up too.
void DrawValues(FontRecord *font, const FxEditorItem *it, float xv, float y)
{
    char left[FXEDITOR_NAME_BYTES], middle[FXEDITOR_NAME_BYTES], right[FXEDITOR_NAME_BYTES];
    float value = 0.0f, min = 0.0f, max = 0.0f;
    int bar = 0;
    switch (it->kind) {
    case FXEDITOR_SWITCH:
        snprintf(left, sizeof(left), " ");
        snprintf(middle, sizeof(middle), "%s", *(int32_t *)it->target ? "ON" : "OFF");
        snprintf(right, sizeof(right), " ");
        break;
    case FXEDITOR_SHORT:
    case FXEDITOR_INT: {
        int32_t v = it->kind == FXEDITOR_SHORT ? *(int16_t *)it->target : *(int32_t *)it->target;
        snprintf(left, sizeof(left), "[%d", it->minInt);
        snprintf(middle, sizeof(middle), "%d", v);
        snprintf(right, sizeof(right), "%d]", it->maxInt);
        value = (float)v, min = (float)it->minInt, max = (float)it->maxInt;
        // An integer that moves by 1 gets no bar; ChangeValue steps such an item once per press,
        // while larger steps repeat as long as the slot is held.
        bar = it->stepInt > 1;
        break;
    }
    // Floats come here, as does a kind not named above, so the target is read as a float.
    default:
        snprintf(left, sizeof(left), "[%.1f", it->minFloat);
        snprintf(middle, sizeof(middle), "%.6f", *(float *)it->target);
        snprintf(right, sizeof(right), "%.1f]", it->maxFloat);
        value = *(float *)it->target, min = it->minFloat, max = it->maxFloat;
        bar = 1;
        break;
    }
    uint32_t limitColour = TITLE_COLOUR, valueColour = TITLE_COLOUR;
    // Only an open item shows the editing colours; plain and highlighted ones keep the title
    // colour.
    if (it->state == FXEDITOR_OPEN) limitColour = LIMIT_EDIT_COLOUR, valueColour = VALUE_EDIT_COLOUR;
    else if (it->state != FXEDITOR_PLAIN && it->state != FXEDITOR_HIGHLIGHTED) limitColour = valueColour = OTHER_COLOUR;
    if (it->state == FXEDITOR_OPEN && bar) {
        // Share of the range that is filled: 25 between 0 and 100 gives 0.25, so 40 of the 160
        // units. Equal limits would divide by zero and give an empty bar instead.
        float r = max != min ? (value - min) / (max - min) : 0.0f;
        Line(xv, y, xv + VALUE_WIDTH, y, BAR_EDGE_COLOUR);
        Line(xv, y + 1, xv + VALUE_WIDTH, y + 1, BAR_BACK_COLOUR);
        Line(xv, y + 2, xv + VALUE_WIDTH, y + 2, BAR_BACK_COLOUR);
        Line(xv, y + 3, xv + VALUE_WIDTH, y + 3, BAR_EDGE_COLOUR);
        // Only the two inner lines are filled, over the background just drawn, which leaves the
        // edge lines visible. The text comes afterwards so that it stays on top of the bar.
        Line(xv, y + 1, xv + VALUE_WIDTH * r, y + 1, BAR_FILL_COLOUR);
        Line(xv, y + 2, xv + VALUE_WIDTH * r, y + 2, BAR_FILL_COLOUR);
    }
    Print(font, left, xv, y, PRINT_LEFT, limitColour);
    Print(font, middle, xv + 80.0f, y, PRINT_CENTRE, valueColour);
    Print(font, right, xv + VALUE_WIDTH, y, PRINT_RIGHT, limitColour);
}

// Moves a cursor one row up or down among `count` rows, wrapping.
uint8_t Step(uint8_t at, int count, int up)
{
    // With 5 rows, up from 0 goes to 4 and down from 4 goes to 0. No rows gives 0.
    if (count <= 0) return 0;
    if (up) return at == 0 ? (uint8_t)(count - 1) : (uint8_t)(at - 1);
    return at + 1 >= count ? 0 : (uint8_t)(at + 1);
}

// Applies one step to the open item for the decrease or increase slot. It is called for each
// record in which the slot is held, so the speed of a repeating change follows how often records
// arrive.
void ChangeValue(FxEditorItem *it, const FxEditorInput *in, int slot)
{
    int down = slot == FXEDITOR_SLOT_DECREASE;
    int pressed = in->pressed[slot] != 0;
    switch (it->kind) {
    case FXEDITOR_SWITCH: {
        // Acts on the press alone; reacting to the held state would flip the switch again with
        // every record.
        if (!pressed) return;
        int32_t *t = (int32_t *)it->target;
        *t = *t == 0 ? 1 : 0;
        return;
    }
    case FXEDITOR_SHORT:
    case FXEDITOR_INT: {
        if (it->stepInt == 1 && !pressed) return;
        // Worked out in 64 bits so that a step near the end of the int32 range can't overflow
        // before the limit is applied.
        int64_t v = it->kind == FXEDITOR_SHORT ? *(int16_t *)it->target : *(int32_t *)it->target;
        v += down ? -(int64_t)it->stepInt : (int64_t)it->stepInt;
        // Only the limit in the direction of travel is applied. With a maximum of 100 and a step
        // of 10, a value set to 150 elsewhere goes down to 140, while a step up brings it to 100.
        if (down && v < it->minInt) v = it->minInt;
        if (!down && v > it->maxInt) v = it->maxInt;
        if (it->kind == FXEDITOR_SHORT) *(int16_t *)it->target = (int16_t)v;
        else *(int32_t *)it->target = (int32_t)v;
        return;
    }
    default: {
        float *t = (float *)it->target;
        *t += down ? -it->stepFloat : it->stepFloat;
        // Same one-sided limiting as for integers; a float repeats while held whatever its step.
        if (down && *t < it->minFloat) *t = it->minFloat;
        if (!down && *t > it->maxFloat) *t = it->maxFloat;
        return;
    }
    }
}

// Adapts FxEditor_Toggle, which returns an int, to the callback passed to DebugMenu_BindButton.
void ToggleCallback() { FxEditor_Toggle(); }

uint8_t AddTemplate(uint8_t page, uint8_t section, const char *label, int32_t kind, void *target)
{
    FxEditorItem t;
    memset(&t, 0, sizeof(t));
    CopyName(t.label, label);
    t.kind = kind;
    t.state = FXEDITOR_PLAIN;
    t.target = target;
    return FxEditor_AddItem(&t, page, section);
}

} // namespace

// Copies the record, so the caller needn't keep it; null clears all hooks. The font hook is called
// only in FxEditor_Init, so setting it later has no effect until the next one.
void FxEditor_SetHooks(const FxEditorHooks *hooks)
{
    if (hooks) s_hooks = *hooks;
    else s_hooks = FxEditorHooks{};
}

void FxEditor_Init()
{
    MemCheck_BeginSection(&s_initSection, "FxEditor_Init");
    // Drops all pages and hides the editor, so pages have to be added again after each init.
    memset(&s, 0, sizeof(s));
    for (FontRecord *&f : s.fonts) f = s_hooks.getFont ? s_hooks.getFont(FXEDITOR_FONT) : nullptr;
    s.debugItem = DebugMenu_AddItem(FXEDITOR_DEBUG_BANK, "Toggle Special Effects Editor");
    // A negative item number means there is no menu entry to bind, and FxEditor_DeInit then
    // removes none.
    if (s.debugItem >= 0) DebugMenu_BindButton(s.debugItem, FXEDITOR_DEBUG_BUTTON, ToggleCallback);
    s.initialised = 1;
    MemCheck_EndSection(&s_initSection);
}

// Pages stay in memory until the next init clears them, but FxEditor_IsActive already reports 0,
// which stops input and drawing.
void FxEditor_DeInit()
{
    if (s.initialised && s.debugItem >= 0) DebugMenu_RemoveItem(s.debugItem);
    s.debugItem = -1;
    s.initialised = 0;
    s.shown = 0;
    // The fonts belong to the front end and may go before the next init.
    for (FontRecord *&f : s.fonts) f = nullptr;
}

int FxEditor_IsInitialised() { return s.initialised; }
// Flips the flag even before init, but FxEditor_IsActive masks it and FxEditor_Init resets it.
int FxEditor_Toggle() { return s.shown = !s.shown; }
int FxEditor_IsActive() { return s.initialised ? s.shown : 0; }
int FxEditor_GetPageCount() { return s.pageCount; }
const FxEditorPage *FxEditor_GetPage(int page) { return page >= 0 && page < s.pageCount ? &s.pages[page] : nullptr; }

void FxEditor_GetCursor(int *page, int *section, int *item)
{
    if (page) *page = s.page;
    if (section) *section = s.section;
    if (item) *item = s.item;
}

// The first match wins when names repeat. Stored names are cut to FXEDITOR_NAME_BYTES, so a longer
// name passed here finds nothing; null isn't accepted.
int FxEditor_FindPage(const char *name)
{
    for (int i = 0; i < s.pageCount; i++)
        if (strcmp(s.pages[i].name, name) == 0) return i;
    return -1;
}

// Adds a page together with its "General" section, which the calls without a section argument rely
// on as section 0. Returns FXEDITOR_NONE when the table is full.
uint8_t FxEditor_AddPage(const char *name)
{
    uint8_t index = FXEDITOR_NONE;
    if (s.pageCount < FXEDITOR_MAX_PAGES) {
        // The count has to rise before the section is added, because FxEditor_AddSection refuses a
        // page at or above it.
        index = s.pageCount++;
        FxEditorPage *p = &s.pages[index];
        memset(p, 0, sizeof(*p));
        CopyName(p->name, name);
        uint8_t w = Width(s.fonts[0], p->name);
        if (w > s.widestPage) s.widestPage = w;
        FxEditor_AddSection(index, "General");
    }
    // Runs even when no page was added: the cursor returns to the first page, which becomes
    // highlighted unless it is already open, and the page it leaves turns plain.
    if (s.pageCount > 0) {
        s.pages[0].state = s.pages[0].state == FXEDITOR_OPEN ? FXEDITOR_OPEN : FXEDITOR_HIGHLIGHTED;
        if (s.page != 0 && s.page < s.pageCount) s.pages[s.page].state = FXEDITOR_PLAIN;
        s.page = 0;
    }
    return index;
}

uint8_t FxEditor_AddSection(uint8_t page, const char *name)
{
    // Also catches a failed FxEditor_FindPage passed on as the page: -1 turns into 255 as uint8_t,
    // which is never below the count.
    if (page >= s.pageCount) return FXEDITOR_NONE;
    FxEditorPage *p = &s.pages[page];
    if (p->sectionCount >= FXEDITOR_MAX_SECTIONS) return FXEDITOR_NONE;
    uint8_t index = p->sectionCount++;
    FxEditorSection *sec = &p->sections[index];
    memset(sec, 0, sizeof(*sec));
    CopyName(sec->name, name);
    uint8_t w = Width(s.fonts[1], sec->name);
    if (w > p->widestSection) p->widestSection = w;
    return index;
}

// Copies the item, so the caller's record may be a local, but the target pointer is kept and used
// by later drawing and editing. The variable behind it has to live as long as the item.
uint8_t FxEditor_AddItem(const FxEditorItem *item, uint8_t page, uint8_t section)
{
    FxEditorSection *sec = SectionAt(page, section);
    if (!sec || !item || sec->itemCount >= FXEDITOR_MAX_ITEMS) return FXEDITOR_NONE;
    uint8_t index = sec->itemCount++;
    sec->items[index] = *item;
    // A record filled in by the caller may lack a terminator, and the measuring below needs one.
    sec->items[index].label[FXEDITOR_NAME_BYTES - 1] = 0;
    uint8_t w = Width(s.fonts[2], sec->items[index].label);
    if (w > sec->widestLabel) sec->widestLabel = w;
    return index;
}

uint8_t FxEditor_AddSectionSwitch(uint8_t page, uint8_t section, const char *label, int32_t *target)
{
    return AddTemplate(page, section, label, FXEDITOR_SWITCH, target);
}

// The limits come as maximum, then minimum, then step. Values are cast to int16_t when stored, so
// both limits have to fit that type.
uint8_t FxEditor_AddSectionShort(uint8_t page, uint8_t section, const char *label, int16_t *target, int32_t max,
                                 int32_t min, int32_t step)
{
    FxEditorItem t;
    memset(&t, 0, sizeof(t));
    CopyName(t.label, label);
    t.kind = FXEDITOR_SHORT, t.target = target, t.maxInt = max, t.minInt = min, t.stepInt = step;
    return FxEditor_AddItem(&t, page, section);
}

uint8_t FxEditor_AddSectionInt(uint8_t page, uint8_t section, const char *label, int32_t *target, int32_t max,
                               int32_t min, int32_t step)
{
    FxEditorItem t;
    memset(&t, 0, sizeof(t));
    CopyName(t.label, label);
    t.kind = FXEDITOR_INT, t.target = target, t.maxInt = max, t.minInt = min, t.stepInt = step;
    return FxEditor_AddItem(&t, page, section);
}

uint8_t FxEditor_AddSectionFloat(uint8_t page, uint8_t section, const char *label, float *target, float max,
                                 float min, float step)
{
    FxEditorItem t;
    memset(&t, 0, sizeof(t));
    CopyName(t.label, label);
    t.kind = FXEDITOR_FLOAT, t.target = target, t.maxFloat = max, t.minFloat = min, t.stepFloat = step;
    return FxEditor_AddItem(&t, page, section);
}

// This and the three calls below add to section 0, the "General" section made with the page.
uint8_t FxEditor_AddSwitch(uint8_t page, const char *label, int32_t *target)
{
    return FxEditor_AddSectionSwitch(page, 0, label, target);
}
uint8_t FxEditor_AddShort(uint8_t page, const char *label, int16_t *target, int32_t max, int32_t min, int32_t step)
{
    return FxEditor_AddSectionShort(page, 0, label, target, max, min, step);
}
uint8_t FxEditor_AddInt(uint8_t page, const char *label, int32_t *target, int32_t max, int32_t min, int32_t step)
{
    return FxEditor_AddSectionInt(page, 0, label, target, max, min, step);
}
uint8_t FxEditor_AddFloat(uint8_t page, const char *label, float *target, float max, float min, float step)
{
    return FxEditor_AddSectionFloat(page, 0, label, target, max, min, step);
}

void FxEditor_HandleInput()
{
    if (!FxEditor_IsActive() || !s_hooks.getInput) return;
    FxEditorInput in;
    memset(&in, 0, sizeof(in));
    // A non-zero result from the hook means there is no record to act on.
    if (s_hooks.getInput(&in) != 0) return;
    FxEditor_HandleInputRecord(&in);
}

// Handles select, back, up or down, and change in that order within one record, each seeing the
// states left by the one before. A select that opens an item can therefore be followed by a change
// of its value in the same call.
void FxEditor_HandleInputRecord(const FxEditorInput *in)
{
    if (!FxEditor_IsActive() || !in || s.pageCount == 0) return;
    FxEditorPage *p = &s.pages[s.page];
    FxEditorSection *sec = s.section < p->sectionCount ? &p->sections[s.section] : nullptr;
    FxEditorItem *it = sec && s.item < sec->itemCount ? &sec->items[s.item] : nullptr;

    // Select.
    if (in->pressed[FXEDITOR_SLOT_SELECT]) {
        // Select goes one level deeper and highlights the first row there; on an item it switches
        // between highlighted and open.
        if (p->state == FXEDITOR_HIGHLIGHTED) {
            p->state = FXEDITOR_OPEN;
            s.section = 0;
            sec = p->sectionCount ? &p->sections[0] : nullptr;
            if (sec) sec->state = FXEDITOR_HIGHLIGHTED;
            it = nullptr;
        } else if (p->state == FXEDITOR_OPEN && sec && sec->state == FXEDITOR_HIGHLIGHTED) {
            sec->state = FXEDITOR_OPEN;
            s.item = 0;
            // An empty section still opens, with no item, so up, down and change do nothing in it
            // and only back leads out.
            it = sec->itemCount ? &sec->items[0] : nullptr;
            if (it) it->state = FXEDITOR_HIGHLIGHTED;
        } else if (p->state == FXEDITOR_OPEN && sec && sec->state == FXEDITOR_OPEN && it) {
            it->state = it->state == FXEDITOR_HIGHLIGHTED ? FXEDITOR_OPEN : FXEDITOR_HIGHLIGHTED;
        }
    }
    // Back.
    if (in->pressed[FXEDITOR_SLOT_BACK] && p->state == FXEDITOR_OPEN) {
        // Back undoes one level per press: first the item, then the section, then the page.
        if (sec && sec->state == FXEDITOR_OPEN && it && it->state == FXEDITOR_OPEN) {
            it->state = FXEDITOR_HIGHLIGHTED;
        } else if (sec && sec->state == FXEDITOR_OPEN) {
            if (it) it->state = FXEDITOR_PLAIN;
            s.item = 0;
            sec->state = FXEDITOR_HIGHLIGHTED;
        } else {
            if (sec) sec->state = FXEDITOR_PLAIN;
            s.section = 0;
            p->state = FXEDITOR_HIGHLIGHTED;
        }
        // The cursor may have moved to another row, so both pointers are fetched again for the
        // steps below.
        sec = s.section < p->sectionCount ? &p->sections[s.section] : nullptr;
        it = sec && s.item < sec->itemCount ? &sec->items[s.item] : nullptr;
    }
    // Up or down.
    int up = in->pressed[FXEDITOR_SLOT_UP] != 0;
    if (up || in->pressed[FXEDITOR_SLOT_DOWN]) {
        // The cursor moves only at the level that is highlighted; once an item is open, up and
        // down are ignored until it is closed.
        if (p->state == FXEDITOR_HIGHLIGHTED) {
            p->state = FXEDITOR_PLAIN;
            s.page = Step(s.page, s.pageCount, up);
            // The section and item pointers still belong to the old page here. The change step
            // doesn't use them, as it needs an open page and this one is only highlighted.
            p = &s.pages[s.page];
            p->state = FXEDITOR_HIGHLIGHTED;
        } else if (p->state == FXEDITOR_OPEN && sec && sec->state == FXEDITOR_HIGHLIGHTED) {
            sec->state = FXEDITOR_PLAIN;
            s.section = Step(s.section, p->sectionCount, up);
            sec = &p->sections[s.section];
            sec->state = FXEDITOR_HIGHLIGHTED;
        } else if (p->state == FXEDITOR_OPEN && sec && sec->state == FXEDITOR_OPEN && it &&
                   it->state == FXEDITOR_HIGHLIGHTED) {
            it->state = FXEDITOR_PLAIN;
            s.item = Step(s.item, sec->itemCount, up);
            it = &sec->items[s.item];
            it->state = FXEDITOR_HIGHLIGHTED;
        }
    }
    // Change.
    int slot = in->held[FXEDITOR_SLOT_DECREASE] ? FXEDITOR_SLOT_DECREASE
               : in->held[FXEDITOR_SLOT_INCREASE] ? FXEDITOR_SLOT_INCREASE
                                                  : -1;
    // All three levels have to be open, and an item without a target is skipped.
    if (slot >= 0 && p->state == FXEDITOR_OPEN && sec && sec->state == FXEDITOR_OPEN && it &&
        it->state == FXEDITOR_OPEN && it->target)
        ChangeValue(it, in, slot);
}

void FxEditor_Render()
{
    if (!FxEditor_IsActive()) return;
    FontRecord *pageFont = s.fonts[0], *sectionFont = s.fonts[1], *itemFont = s.fonts[2];
    if (pageFont) {
        Font_SetStyle(pageFont, FONT_STYLE, 0.0f, 1.0f, 1.0f);
        Font_Print(pageFont, "Special FX Editor", 20.0f, 80.0f, PRINT_LEFT, SHADOW_COLOUR);
        Font_Print(pageFont, "Special FX Editor", 18.0f, 78.0f, PRINT_LEFT, TITLE_COLOUR);
    }
    // Each column starts after the widest text of the one before: a widest page name of 100 puts
    // the sections at 48 + 100 + 30 = 178.
    float xs = ROW_X + s.widestPage + COLUMN_GAP;
    for (int i = 0; i < s.pageCount; i++) {
        const FxEditorPage *p = &s.pages[i];
        DrawRow(pageFont, p->name, ROW_X, TOP_ROW_Y + PAGE_ROW_H * i, PAGE_ROW_H, p->state);
        if (p->state != FXEDITOR_OPEN) continue;
        float xi = xs + p->widestSection + COLUMN_GAP;
        for (int j = 0; j < p->sectionCount; j++) {
            const FxEditorSection *sec = &p->sections[j];
            float ys = TOP_ROW_Y + SECTION_ROW_H * j;
            DrawRow(sectionFont, sec->name, xs, ys, SECTION_ROW_H, sec->state);
            if (sec->state != FXEDITOR_OPEN) continue;
            // The message takes the place of the item rows, level with the section's own row.
            if (sec->itemCount == 0) {
                Print(itemFont, "No editable values for item", xi, ys, PRINT_LEFT, EMPTY_COLOUR);
                continue;
            }
            // Values line up behind the section's longest label, so they share one column whatever
            // the length of each label.
            float xv = xi + sec->widestLabel + VALUE_GAP;
            Print(itemFont, "MIN", xv, 81.0f, PRINT_LEFT, HEAD_COLOUR);
            Print(itemFont, "ACTUAL", xv + 80.0f, 81.0f, PRINT_CENTRE, HEAD_COLOUR);
            Print(itemFont, "MAX", xv + VALUE_WIDTH, 81.0f, PRINT_RIGHT, HEAD_COLOUR);
            for (int k = 0; k < sec->itemCount; k++) {
                const FxEditorItem *it = &sec->items[k];
                float y = TOP_ROW_Y + ITEM_ROW_H * k;
                DrawRow(itemFont, it->label, xi, y, ITEM_ROW_H, it->state);
                DrawValues(itemFont, it, xv, y);
            }
        }
    }
}
